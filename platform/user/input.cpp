// Cursor, key state, message boxes and the tick count.

#include "platform/user/user.h"
#include "platform/gdi/code_page_text.h"

#include <QDebug>

#include <array>
#include <chrono>

namespace user {

using gdi::detail::fromCodePage;

namespace {

// The position starts at (0, 0) and changes only through setPosition, so it does not follow the
// real cursor.
class StoredPointer : public Pointer {
public:
    QPoint position() const override { return position_; }
    void setPosition(const QPoint& position) override { position_ = position; }

private:
    QPoint position_;
};

// The two flags are independent: a key pressed and released between two readings has `down` false
// but `pressedSinceRead` true, and so reads as 1.
struct KeyState {
    bool down = false;
    bool pressedSinceRead = false;
};

struct Services {
    std::shared_ptr<Pointer> pointer = std::make_shared<StoredPointer>();
    std::array<KeyState, 256> keys{};
    bool escapeCancelRequest = false;
    MessageBoxHandler messageBoxes;
    std::function<std::uint32_t()> ticks;
};

Services& services()
{
    static Services* instance = new Services; // never destroyed, like the registry
    return *instance;
}

// Null for a code outside 0 to 255. The callers test for it, so the -1 given for an unmapped mouse
// button or Qt key is ignored.
KeyState* keyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= static_cast<int>(services().keys.size())) return nullptr;
    return &services().keys[static_cast<std::size_t>(virtualKey)];
}

// Moves a point between screen and client coordinates of a window.
BOOL shiftByClientOrigin(HWND window, POINT* point, int sign)
{
    Window* w = FindWindowById(window);
    if (!w || !point) return 0;
    const QPoint origin = w->clientOrigin();
    // With a client origin of (100, 50), the screen point (130, 70) becomes (30, 20) for sign -1;
    // sign 1 turns it back.
    point->x += sign * origin.x();
    point->y += sign * origin.y();
    return 1;
}

} // namespace

void SetPointer(std::shared_ptr<Pointer> pointer)
{
    services().pointer = pointer ? std::move(pointer) : std::make_shared<StoredPointer>();
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) return 0;
    const QPoint position = services().pointer->position();
    *point = POINT{position.x(), position.y()};
    return 1;
}

BOOL SetCursorPos(int x, int y)
{
    services().pointer->setPosition(QPoint(x, y));
    return 1;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    return shiftByClientOrigin(window, point, -1);
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    return shiftByClientOrigin(window, point, 1);
}

std::int16_t GetAsyncKeyState(int virtualKey)
{
    KeyState* key = keyState(virtualKey);
    if (!key) return 0;
    const bool cancelRequest = virtualKey == VK_ESCAPE && services().escapeCancelRequest;
    // A held key with a fresh press gives 0x8001. Bit 15 is the sign bit of the 16-bit result, so
    // a held key reads as a negative number.
    const int state = (key->down || cancelRequest ? 0x8000 : 0) | (key->pressedSinceRead ? 1 : 0);
    key->pressedSinceRead = false;
    return static_cast<std::int16_t>(state);
}

void NotifyKeyDown(int virtualKey)
{
    if (KeyState* key = keyState(virtualKey)) {
        key->down = true;
        // A repeated press of a held key sets this again, so such a key can show a new press after
        // each reading.
        key->pressedSinceRead = true;
    }
}

void NotifyKeyUp(int virtualKey)
{
    // `pressedSinceRead` stays, or a press shorter than the polling interval would be lost.
    if (KeyState* key = keyState(virtualKey)) key->down = false;
}

void ResetKeyState()
{
    services().keys.fill(KeyState{});
}

void SetEscapeCancelRequest(bool raised) { services().escapeCancelRequest = raised; }

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(services().messageBoxes, std::move(handler));
}

int MessageBoxA(HWND owner, const char* text, const char* caption, std::uint32_t type)
{
    const MessageBoxRequest request{owner, fromCodePage(text), fromCodePage(caption), type};
    if (services().messageBoxes) return services().messageBoxes(request);
    qWarning().noquote() << "message box without a handler:" << request.caption << "-" << request.text;
    return 0;
}

std::uint32_t GetTickCount()
{
    if (services().ticks) return services().ticks();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which wrap about every 49.7 days. An unsigned difference
    // stays right across one wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetTickCountSource(std::function<std::uint32_t()> source)
{
    services().ticks = std::move(source);
}

} // namespace user
