// The window registry and the calls that work on registered windows.

#include "platform/user/user.h"
#include "platform/gdi/code_page_text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace user {

using gdi::detail::fromCodePage;
using gdi::detail::toCodePage;

namespace {

// The map shares ownership, so a registered window lives at least until UnregisterWindow, even
// when the program has let go of its own pointer.
struct Registry {
    std::map<HWND, std::shared_ptr<Window>> windows;
    // Raised before use: the first id is 0x101, and 0 stays free as the answer for no window.
    HWND lastId = 0x100;
};

Registry& registry()
{
    // Never destroyed: windows may still be released while the process exits.
    static Registry* instance = new Registry;
    return *instance;
}

// Copies what fits and a terminating zero; the count of characters copied.
int copyOut(const std::string& text, char* buffer, int capacity)
{
    // Without room for the terminating zero nothing is written at all.
    if (!buffer || capacity < 1) return 0;
    // One place is kept for the zero: 8 characters into a capacity of 5 copy 4.
    const int count = std::min(static_cast<int>(text.size()), capacity - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

// Null for an unknown id as well as for a window of another kind, so a list-box call on a plain
// window fails like one with a bad handle.
template <class T> T* windowAs(HWND window)
{
    return dynamic_cast<T*>(FindWindowById(window));
}

bool validItem(const ListBox& list, int index)
{
    return index >= 0 && index < list.count();
}

} // namespace

HWND RegisterWindow(std::shared_ptr<Window> window)
{
    if (!window) return 0;
    Registry& r = registry();
    const HWND id = ++r.lastId;
    r.windows.emplace(id, std::move(window));
    return id;
}

// Drops only the registry's share. If it was the last one the window is destroyed here, and
// pointers got from FindWindowById dangle.
void UnregisterWindow(HWND window)
{
    registry().windows.erase(window);
}

Window* FindWindowById(HWND window)
{
    const auto& windows = registry().windows;
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
}

BOOL IsWindow(HWND window)
{
    return FindWindowById(window) ? 1 : 0;
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    Window* w = FindWindowById(window);
    if (!w) return 0;
    w->setText(fromCodePage(text));
    return 1;
}

int GetWindowTextA(HWND window, char* buffer, int capacity)
{
    Window* w = FindWindowById(window);
    if (!w) {
        // Leaves an empty string, so a caller that ignores the result does not read old contents
        // of the buffer.
        copyOut("", buffer, capacity);
        return 0;
    }
    return copyOut(toCodePage(w->text()), buffer, capacity);
}

int GetWindowTextLengthA(HWND window)
{
    Window* w = FindWindowById(window);
    // Counted after the conversion to the code page and without the terminating zero; a buffer for
    // the whole text needs one more.
    return w ? static_cast<int>(toCodePage(w->text()).size()) : 0;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = FindWindowById(window);
    if (!w) return 0;
    w->move(QRect(x, y, std::max(0, width), std::max(0, height)), repaint != 0);
    return 1;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    Window* w = FindWindowById(window);
    if (!w || !rect) return 0;
    const QSize size = w->clientSize();
    *rect = RECT{0, 0, size.width(), size.height()};
    return 1;
}

gdi::HDC GetDC(HWND window)
{
    Window* w = FindWindowById(window);
    return w ? w->deviceContext() : 0;
}

int ReleaseDC(HWND window, gdi::HDC dc)
{
    return IsWindow(window) && dc != 0 ? 1 : 0;
}

void SetWindowFont(HWND window, gdi::HFONT font, BOOL redraw)
{
    if (Window* w = FindWindowById(window)) w->setFont(font, redraw != 0);
}

gdi::HFONT GetWindowFont(HWND window)
{
    Window* w = FindWindowById(window);
    return w ? w->font() : 0;
}

int ListBox_GetCount(HWND list)
{
    ListBox* box = windowAs<ListBox>(list);
    return box ? box->count() : LB_ERR;
}

int ListBox_AddString(HWND list, const char* text)
{
    ListBox* box = windowAs<ListBox>(list);
    // Returns the new line's index, which is the count before the call.
    return box ? ListBox_InsertString(list, box->count(), text) : LB_ERR;
}

int ListBox_InsertString(HWND list, int index, const char* text)
{
    ListBox* box = windowAs<ListBox>(list);
    if (!box) return LB_ERR;
    // -1 appends, like an index one past the end.
    if (index == -1) index = box->count();
    // Unlike validItem this admits count() itself, the place after the last line.
    if (index < 0 || index > box->count()) return LB_ERR;
    box->insert(index, fromCodePage(text));
    return index;
}

int ListBox_DeleteString(HWND list, int index)
{
    ListBox* box = windowAs<ListBox>(list);
    if (!box || !validItem(*box, index)) return LB_ERR;
    box->remove(index);
    // The answer is the number of lines left, so 0 after deleting the only line is a success;
    // failure is -1.
    return box->count();
}

int ListBox_GetTextLen(HWND list, int index)
{
    ListBox* box = windowAs<ListBox>(list);
    if (!box || !validItem(*box, index)) return LB_ERR;
    return static_cast<int>(toCodePage(box->item(index)).size());
}

int ListBox_GetText(HWND list, int index, char* buffer, int capacity)
{
    ListBox* box = windowAs<ListBox>(list);
    // The buffer is tested here since copyOut answers 0 for an unusable one, which could not be
    // told from an empty line.
    if (!box || !validItem(*box, index) || !buffer || capacity < 1) return LB_ERR;
    const std::string text = toCodePage(box->item(index));
    copyOut(text, buffer, capacity);
    // Not the count copied: a line of 10 characters with a capacity of 5 puts 4 in the buffer and
    // returns 10, which shows the caller that it was cut.
    return static_cast<int>(text.size());
}

BOOL ListBox_ResetContent(HWND list)
{
    ListBox* box = windowAs<ListBox>(list);
    if (!box) return 0;
    box->clear();
    return 1;
}

int Edit_GetLineCount(HWND edit)
{
    WrappingTextWindow* box = windowAs<WrappingTextWindow>(edit);
    return box ? box->lineCount() : 0;
}

int Edit_LineIndex(HWND edit, int line)
{
    WrappingTextWindow* box = windowAs<WrappingTextWindow>(edit);
    return box ? box->lineIndex(line) : -1;
}

int Edit_LineLength(HWND edit, int characterIndex)
{
    WrappingTextWindow* box = windowAs<WrappingTextWindow>(edit);
    return box ? box->lineLength(characterIndex) : 0;
}

BackBuffer CreateBackBuffer(HWND window)
{
    const gdi::HDC windowDc = GetDC(window);
    RECT client;
    if (windowDc == 0 || !GetClientRect(window, &client)) return {};
    BackBuffer buffer;
    buffer.bitmap = gdi::CreateCompatibleBitmap(windowDc, client.right, client.bottom);
    buffer.dc = gdi::CreateCompatibleDC(windowDc);
    if (buffer.bitmap == 0 || buffer.dc == 0) {
        // One of the two may exist; DeleteBackBuffer skips the zero handles and frees the other.
        DeleteBackBuffer(buffer);
        return {};
    }
    buffer.previous = gdi::SelectObject(buffer.dc, buffer.bitmap);
    gdi::SetBkMode(buffer.dc, gdi::TRANSPARENT);
    return buffer;
}

void DeleteBackBuffer(BackBuffer& buffer)
{
    // The bitmap must leave the context before it is deleted, since GDI does not allow deleting a
    // bitmap that is still selected.
    if (buffer.dc != 0 && buffer.previous != 0) gdi::SelectObject(buffer.dc, buffer.previous);
    if (buffer.dc != 0) gdi::DeleteDC(buffer.dc);
    if (buffer.bitmap != 0) gdi::DeleteObject(buffer.bitmap);
    // The zeroed record makes a second call do nothing.
    buffer = BackBuffer{};
}

} // namespace user
