#pragma once
// Window services in the manner of the Windows user interface calls the engine
// makes: a registry of window ids that the program fills, window text, list-box
// and edit-box operations, cursor position and screen/client mapping, the
// asynchronous mouse-button and ESC state, message boxes and the tick count.
//
// The program registers its windows (Qt adapters) at start-up; tests register
// the plain windows of standard_windows.h or fakes of their own. Nothing here
// depends on widgets. Texts crossing these calls are in the system code page.

#include "platform/gdi/gdi.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace user __attribute__((visibility("default"))) {

using HWND = std::int32_t;
using gdi::BOOL;
using gdi::POINT;
using gdi::RECT;

constexpr int LB_ERR = -1;

// Virtual key codes read by GetAsyncKeyState.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_ESCAPE = 0x1B;
// The keys the diagram windows' keyboard tests read.
constexpr int VK_TAB = 0x09;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70; // F1..F12 are VK_F1 + 0..11
constexpr int VK_F12 = 0x7B;

// Message box style and results.
constexpr std::uint32_t MB_OK = 0x00;
constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr std::uint32_t MB_TASKMODAL = 0x2000;
constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// Retry/Cancel questions and error boxes.
constexpr std::uint32_t MB_RETRYCANCEL = 0x05;
constexpr std::uint32_t MB_ICONHAND = 0x10;
constexpr int IDRETRY = 4;

// A window the program registers. Every operation has a harmless default, so
// an implementation supplies only what its kind of window needs.
class Window {
public:
    virtual ~Window() = default;
    virtual QString text() const { return {}; }
    virtual void setText(const QString&) {}
    virtual QSize clientSize() const { return {}; }
    // Screen position of the client area's top-left corner.
    virtual QPoint clientOrigin() const { return {}; }
    // Position (in the parent's client coordinates) and size.
    virtual void move(const QRect&, bool /*repaint*/) {}
    // The font is the caller's; a window keeps what it needs of it.
    virtual void setFont(gdi::HFONT, bool /*redraw*/) {}
    virtual gdi::HFONT font() const { return 0; }
    // The device context of a window that is drawn on; 0 for other windows.
    virtual gdi::HDC deviceContext() { return 0; }
};

// A window holding a list of lines (the log windows).
class ListBox : public Window {
public:
    virtual int count() const = 0;
    // Inserts before `index`; an index equal to count() appends.
    virtual void insert(int index, const QString& text) = 0;
    virtual QString item(int index) const = 0;
    virtual void remove(int index) = 0;
    virtual void clear() = 0;
};

// A window that wraps its text into lines (the hidden formatting text box).
class WrappingTextWindow : public Window {
public:
    virtual int lineCount() const = 0;
    // Character index of the first character of `line`; -1 past the last line.
    virtual int lineIndex(int line) const = 0;
    // Length of the line holding the character at `index`, line break excluded.
    virtual int lineLength(int index) const = 0;
};

// Registry. Ids are positive 32-bit values, never reused while the process runs.
HWND RegisterWindow(std::shared_ptr<Window> window);
void UnregisterWindow(HWND window);
Window* FindWindowById(HWND window);
BOOL IsWindow(HWND window);

// Window calls. A bad handle does nothing and answers 0.
BOOL SetWindowTextA(HWND window, const char* text);
// Copies at most capacity - 1 characters and a terminating zero; returns the count copied.
int GetWindowTextA(HWND window, char* buffer, int capacity);
int GetWindowTextLengthA(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND window, RECT* rect);
// The window's own device context, valid while the window is registered;
// ReleaseDC leaves it alone.
gdi::HDC GetDC(HWND window);
int ReleaseDC(HWND window, gdi::HDC dc);
void SetWindowFont(HWND window, gdi::HFONT font, BOOL redraw);
gdi::HFONT GetWindowFont(HWND window);

// List boxes. Results are LB_ERR for a bad handle or index.
int ListBox_GetCount(HWND list);
int ListBox_AddString(HWND list, const char* text);
int ListBox_InsertString(HWND list, int index, const char* text);
int ListBox_DeleteString(HWND list, int index);
int ListBox_GetTextLen(HWND list, int index);
// Copies at most capacity - 1 characters and a terminating zero; returns the
// full length of the line (as ListBox_GetTextLen), LB_ERR when nothing fits.
int ListBox_GetText(HWND list, int index, char* buffer, int capacity);
BOOL ListBox_ResetContent(HWND list);

// Text wrapping of a multi-line edit box.
int Edit_GetLineCount(HWND edit);
int Edit_LineIndex(HWND edit, int line);
int Edit_LineLength(HWND edit, int characterIndex);

// Cursor and screen/client mapping.
class Pointer {
public:
    virtual ~Pointer() = default;
    virtual QPoint position() const = 0;
    virtual void setPosition(const QPoint& position) = 0;
};
// Replaces the pointer (nullptr restores a plain stored position).
void SetPointer(std::shared_ptr<Pointer> pointer);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);

// Asynchronous key state: bit 15 while the key is down, bit 0 when it was
// pressed since the previous reading of that key (the reading clears it).
std::int16_t GetAsyncKeyState(int virtualKey);
// What the program's input events report.
void NotifyKeyDown(int virtualKey);
void NotifyKeyUp(int virtualKey);
// Every key up, nothing pressed (focus lost, or a test's fresh start).
void ResetKeyState();
// A cancel request raised without a key event: while it is raised the ESC
// key reads as held down, so a loop polling ESC stops, but no window gets a
// key. The shut-down raises it; a reset of the key state keeps it.
void SetEscapeCancelRequest(bool raised);

// Message boxes go to the handler the program installs.
struct MessageBoxRequest {
    HWND owner = 0;
    QString text;
    QString caption;
    std::uint32_t type = MB_OK;
};
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
// Returns the handler it replaces. Without a handler a message is logged and 0 returned.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
int MessageBoxA(HWND owner, const char* text, const char* caption, std::uint32_t type);

// Milliseconds of a steady clock, wrapping at 32 bits; a test may supply its
// own source (nullptr restores the clock).
std::uint32_t GetTickCount();
void SetTickCountSource(std::function<std::uint32_t()> source);

// A diagram window's back buffer: a bitmap of the client size selected into a
// memory device context with a transparent background, and the object the
// bitmap replaced there.
struct BackBuffer {
    gdi::HBITMAP bitmap = 0;
    gdi::HDC dc = 0;
    gdi::HGDIOBJ previous = 0;
};
// All zero when the window has no device context or no size.
BackBuffer CreateBackBuffer(HWND window);
// Selects the previous object back, deletes context and bitmap, zeroes the record.
void DeleteBackBuffer(BackBuffer& buffer);

} // namespace user
