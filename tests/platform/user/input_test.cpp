// Cursor, asynchronous key state, message boxes and the tick count.

#include "platform/user/qt_services.h"
#include "platform/user/standard_windows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace user;

namespace {

// The key state is shared by the whole process, so it is cleared on both sides of each test.
class KeyStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKeyState(); }
    void TearDown() override { ResetKeyState(); }
};

TEST_F(KeyStateTest, DownBitWhileHeldPressedBitUntilRead)
{
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    NotifyKeyDown(VK_LBUTTON);
    // 0x8000 means held now, 1 means pressed since the last reading. The mask removes the sign
    // extension of the negative 16-bit result before the comparison.
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0xFFFF, 0x8001);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0xFFFF, 0x8000) << "the pressed bit goes with the reading";
    NotifyKeyUp(VK_LBUTTON);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    NotifyKeyDown(VK_ESCAPE);
    EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0) << "bit 15 makes the value negative";
}

TEST_F(KeyStateTest, AClickBetweenTwoReadingsStillShows)
{
    NotifyKeyDown(VK_RBUTTON);
    NotifyKeyUp(VK_RBUTTON);
    // The key is already up, so only the pressed bit is left, and this reading uses it up.
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_MBUTTON), 0);
    // Key codes outside the table give 0 instead of an error.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(999), 0);
}

TEST_F(KeyStateTest, QtEventsFeedTheKeyState)
{
    InstallQtServices();
    // A bare QObject does nothing with these events, so a changed key state comes from what
    // InstallQtServices() set up.
    QObject target;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0xFFFF, 0x8001);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
    // Plain 0, not 1, because the reading after the press already took the pressed bit.
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &escape);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE) & 0x8000, 0x8000);
    SetPointer(nullptr);
}

TEST_F(KeyStateTest, TheDiagramKeysAreKeptAndARepeatedKeyStaysHeld)
{
    InstallQtServices();
    QObject target;
    const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                          bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(&target, &event);
    };
    // Looks only at the held bit; the pressed bit that comes along is lost with the reading.
    const auto down = [](int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; };
    // Qt reports Shift+Tab as Key_Backtab, so two rows lead to VK_TAB. Each key is released before
    // the next row, which keeps those rows apart.
    const std::pair<int, int> keys[] = {
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Space, VK_SPACE}, {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
        {Qt::Key_F1, VK_F1},           {Qt::Key_F12, VK_F12},     {Qt::Key_Backtab, VK_TAB},
    };
    for (const auto& [qtKey, virtualKey] : keys) {
        send(QEvent::KeyPress, qtKey);
        EXPECT_TRUE(down(virtualKey)) << qtKey;
        send(QEvent::KeyRelease, qtKey);
        EXPECT_FALSE(down(virtualKey)) << qtKey;
    }
    // A key outside the kept set gives -1, a code for which GetAsyncKeyState() answers 0.
    EXPECT_EQ(virtualKeyOfQtKey(Qt::Key_A), -1);

    // X11 repeats a held F3 as release/press pairs marked as repeats.
    send(QEvent::KeyPress, Qt::Key_F3);
    send(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier, true);
    // Function key codes are consecutive, so VK_F1 + 2 is F3. The release marked as a repeat must
    // not let it go; only the unmarked one below does.
    EXPECT_TRUE(down(VK_F1 + 2));
    send(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, true);
    send(QEvent::KeyRelease, Qt::Key_F3);
    EXPECT_FALSE(down(VK_F1 + 2));

    // A pointer event without Ctrl mends a Ctrl release that went elsewhere;
    // losing the focus releases everything.
    send(QEvent::KeyPress, Qt::Key_Control);
    send(QEvent::KeyPress, Qt::Key_Right);
    // The local and global positions differ on purpose: the cursor must take the global one, 321
    // and 123.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(321, 123), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    EXPECT_FALSE(down(VK_CONTROL));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 321) << "the cursor is where the last pointer event put it";
    EXPECT_EQ(cursor.y, 123);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(&target, &deactivate);
    // No release was sent for the Right key, so the deactivation has to clear it.
    EXPECT_FALSE(down(VK_RIGHT));
    SetPointer(nullptr);
}

TEST(Cursor, ScreenAndClientMappingUsesTheClientOrigin)
{
    auto window = std::make_shared<MemoryWindow>();
    // With the client area at (100, 50), the screen point (130, 75) becomes (30, 25), and mapping
    // back adds the origin again.
    window->origin = QPoint(100, 50);
    const HWND id = RegisterWindow(window);
    SetCursorPos(130, 75);
    POINT point;
    ASSERT_TRUE(GetCursorPos(&point));
    ASSERT_TRUE(ScreenToClient(id, &point));
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 25);
    ASSERT_TRUE(ClientToScreen(id, &point));
    EXPECT_EQ(point.x, 130);
    // Window 0 is no registered window, so the call reports failure.
    EXPECT_FALSE(ScreenToClient(0, &point));
    UnregisterWindow(id);
}

TEST(MessageBoxes, GoToTheInstalledHandler)
{
    std::vector<MessageBoxRequest> shown;
    // The handler refers to the local vector, so the previous one must be put back before this
    // test returns.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return IDOK;
    });
    EXPECT_EQ(MessageBoxA(0, "Too many symbols \x96 limit 200", "The Relaywright", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("The Relaywright"));
    // The program's text is in Windows-1252, where byte 0x96 is an en dash; in UTF-8 that is E2 80
    // 93.
    EXPECT_EQ(shown[0].text, QString::fromUtf8("Too many symbols \xE2\x80\x93 limit 200"));
    // MB_OK is 0 and MB_ICONEXCLAMATION is 0x30, so the combined type is 48.
    EXPECT_EQ(shown[0].type, 48u);
    SetMessageBoxHandler(previous);
}

TEST(MessageBoxes, WithoutAHandlerAnswerZero)
{
    const MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    // 0 is not the number of any button, so a caller can tell it from a real answer such as IDOK.
    EXPECT_EQ(MessageBoxA(0, "text", "caption", MB_OK), 0);
    SetMessageBoxHandler(previous);
}

TEST(TickCount, ATestMaySupplyTheClock)
{
    SetTickCountSource([] { return 123456u; });
    EXPECT_EQ(GetTickCount(), 123456u);
    // A null source goes back to the real clock. The source is shared by the process, so leaving
    // the fixed one in place would freeze time for later tests.
    SetTickCountSource(nullptr);
    EXPECT_NE(GetTickCount(), 123456u);
}

} // namespace
