// Grab a diagram clip: the freeze and its restoring over fake controls, and
// the whole mode in the started program (command, pointers, ESC, the drag
// and the bitmap file).

#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/display/pointers.h"
#include "app/mainwindow/clip_grab.h"
#include "app/options/file_browser.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "tests/app/editing/program_press_support.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;

// Controls that keep their states in maps and record what happened.
class FakeControls : public ClipGrabControls {
public:
    bool library = false, positionWindow = false, toolBar = true;
    std::map<std::pair<int, int32_t>, bool> states;
    // Both items start pressed so that releaseSyncItem leaves a visible change.
    std::map<int32_t, bool> syncPressed{{0, true}, {1, true}};
    std::vector<std::string> calls;

    // Menus share one enumerator and differ only by id, so the key needs both; without the id,
    // menu 7 disabled before the freeze would be mixed up with menu 1.
    static std::pair<int, int32_t> key(const ClipGrabControlRef& c) { return {static_cast<int>(c.control), c.id}; }
    void endEditing() override { calls.push_back("endEditing"); }
    bool libraryVisible() override { return library; }
    void showLibrary(bool show) override
    {
        library = show;
        calls.push_back(show ? "showLibrary" : "hideLibrary");
    }
    bool positionWindowOpen() override { return positionWindow; }
    void showPositionWindow(bool show) override
    {
        positionWindow = show;
        calls.push_back(show ? "showPosition" : "hidePosition");
    }
    bool toolBarDisplayed() override { return toolBar; }
    void placeToolBar() override { calls.push_back("placeToolBar"); }
    // A control missing from the map counts as enabled, so a test only has to set the ones that
    // were disabled beforehand.
    bool enabled(const ClipGrabControlRef& c) override
    {
        const auto found = states.find(key(c));
        return found == states.end() || found->second;
    }
    void setEnabled(const ClipGrabControlRef& c, bool on) override { states[key(c)] = on; }
    void releaseSyncItem(int32_t window) override { syncPressed[window] = false; }
};

// Each window is open in one round and closed in the other, and the two are never alike, so a
// freeze that swapped their saved flags would fail. Menu 7 is disabled first and must come out of
// freeze and restore still disabled, unlike the drawing toolbar, which starts enabled.
TEST(ClipGrabFreeze, WindowsComeBackOnlyIfOpenAndDisabledControlsStayDisabled)
{
    for (const bool open : {false, true}) {
        FakeControls controls;
        controls.library = open;
        controls.positionWindow = !open;
        const ClipGrabControlRef menu7{ClipGrabControl::Menu, 7};
        const ClipGrabControlRef drawing{ClipGrabControl::DrawingToolbar};
        controls.setEnabled(menu7, false);
        ClipGrabSavedState saved{};
        freezeInterfaceForClipGrab(controls, saved);
        // Editing has to end before a window is hidden or the toolbar placed. setEnabled leaves no
        // entry in the list, so its place in the order is not checked here.
        EXPECT_EQ(controls.calls.front(), "endEditing");
        EXPECT_FALSE(controls.library);
        EXPECT_FALSE(controls.positionWindow);
        for (int32_t i = kFirstControlFlag; i <= kLastControlFlag; ++i)
            EXPECT_FALSE(controls.enabled(clipGrabControlOf(i))) << i;
        EXPECT_FALSE(controls.syncPressed[0]);
        EXPECT_FALSE(controls.syncPressed[1]);
        // A true state is saved as -1 and a false one as 0. With open true the library gives -1
        // and the position window 0; the toolbar, displayed in both rounds, gives -1.
        EXPECT_EQ(saved[0], open ? -1 : 0);
        EXPECT_EQ(saved[1], open ? 0 : -1);
        EXPECT_EQ(saved[2], -1);

        restoreInterfaceAfterClipGrab(controls, saved);
        EXPECT_EQ(controls.library, open);
        EXPECT_EQ(controls.positionWindow, !open);
        EXPECT_FALSE(controls.enabled(menu7)) << "disabled before, disabled after";
        EXPECT_TRUE(controls.enabled(drawing));
        EXPECT_TRUE(controls.enabled(ClipGrabControlRef{ClipGrabControl::Menu, 1}));
        EXPECT_FALSE(controls.syncPressed[0]) << "the synchronise items stay released";
        // The list still holds the calls of the freeze, so 2 is the total of freeze and restore.
        EXPECT_EQ(std::count(controls.calls.begin(), controls.calls.end(), "placeToolBar"), 2);
    }
}

// Slots 0 to 2 of the saved state hold the two windows and the toolbar, so the controls begin at
// 3. Menu numbers do not run along with the slots: 8 is menu 10, 9 is menu 7 and 13 is menu 9. The
// table pins these jumps, which a formula from slot to menu would miss.
TEST(ClipGrabFreeze, TheSavedIndexesNameTheirControls)
{
    using C = ClipGrabControl;
    const std::vector<std::pair<int32_t, ClipGrabControlRef>> rows = {
        {3, {C::Menu, 1}},  {7, {C::Menu, 5}},       {8, {C::Menu, 10}},    {9, {C::Menu, 7}},
        {10, {C::Menu, 8}}, {11, {C::DrawingToolbar}}, {12, {C::EditToolbar}}, {13, {C::Menu, 9}},
        {14, {C::WirePanel}}, {15, {C::SyncItem, 0}}, {16, {C::SyncItem, 1}}, {17, {C::Menu, 6}},
    };
    for (const auto& [index, expected] : rows) {
        const ClipGrabControlRef c = clipGrabControlOf(index);
        EXPECT_EQ(c.control, expected.control) << index;
        EXPECT_EQ(c.id, expected.id) << index;
    }
}

// ---------------------------------------------------------------------------
class ClipGrabInProgram : public press_test::ProgramWindowPresses {
protected:
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so this check keeps
        // the redraw from running on a program that did not start.
        if (HasFatalFailure()) return;
        RedrawDiagramWindows();
        settle();
    }
    void TearDown() override
    {
        // The handler goes first because the tests install lambdas that refer to their own locals,
        // which are gone by now. The mode is then ended while its state is still intact, and only
        // afterwards is that state overwritten. All of it comes before the base class tears the
        // program down.
        SetFileBrowserHandler(nullptr);
        EndClipGrabMode();
        ClipGrabMode() = ClipGrabModeState{};
        programState().BitmapBackgroundColor = -1;
        ProgramWindowPresses::TearDown();
    }
    void tapEscape()
    {
        // The target is chosen once, so the release goes to the same widget as the press even if
        // handling the press moves the focus. Without a focus widget the main window takes the
        // key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main_;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
            settle();
        }
    }
    std::string bitmapPath(const std::string& name) { return ::testing::TempDir() + name; }
};

TEST_F(ClipGrabInProgram, TheCommandFreezesOnceAndEscapeGivesTheInterfaceBack)
{
    // Menu 7 is the case that simply enabling everything at the end would get wrong; menu 6 is its
    // enabled counterpart.
    SetMainMenuItemEnabled(7, false);
    ASSERT_TRUE(IsMainMenuItemEnabled(6));
    StartClipGrab();
    EXPECT_EQ(ClipGrabMode().Active, 1);
    EXPECT_EQ(ClipGrabMode().Purpose, 1);
    EXPECT_FALSE(IsMainMenuItemEnabled(1));
    EXPECT_FALSE(IsMainMenuItemEnabled(6));
    EXPECT_FALSE(main_->commandBars().editToolbar().isEnabled());
    EXPECT_FALSE(main_->windowToolbarItem(0, 7)->isEnabled()) << "the synchronise item";
    EXPECT_EQ(diagramPointers().shown(0).custom, kClipGrabPicture);
    EXPECT_EQ(diagramPointers().shown(1).custom, kClipGrabPicture);

    // The command again changes nothing: what was saved stays.
    const ClipGrabSavedState saved = clipGrabSavedState();
    StartClipGrab();
    // A second freeze would find the controls already disabled and save that, and Escape would
    // then leave them disabled for good. Equal saved states show that none was taken.
    EXPECT_EQ(clipGrabSavedState(), saved);

    surface().setFocus();
    tapEscape();
    EXPECT_EQ(ClipGrabMode().Active, 0);
    EXPECT_TRUE(IsMainMenuItemEnabled(1));
    EXPECT_TRUE(IsMainMenuItemEnabled(6));
    EXPECT_FALSE(IsMainMenuItemEnabled(7)) << "a menu disabled before stays disabled";
    EXPECT_TRUE(main_->commandBars().editToolbar().isEnabled());
    EXPECT_EQ(diagramPointers().shown(0).custom, 0);
    SetMainMenuItemEnabled(7, true);
}

TEST_F(ClipGrabInProgram, TheClickThatChoseTheCommandIsNotTakenAsTheGrab)
{
    // The command chosen by a press on the menu bar whose release comes later.
    QWidget& bar = *main_->menuBar();
    send(bar, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(GETMOUSEBUTTON(), 0);
    // The release is only queued, so it can arrive only if StartClipGrab lets events run while it
    // waits. Sent directly before the call, it would leave no held button to wait for.
    QTimer::singleShot(0, &bar, [&] { send(bar, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton); });
    StartClipGrab();
    EXPECT_EQ(GETMOUSEBUTTON(), 0) << "the command waited for the release";
    settle();
    EXPECT_EQ(ClipGrabMode().Active, 1) << "still waiting for the press in a diagram window";
}

TEST_F(ClipGrabInProgram, AGrabWritesTheWindowPixelsAsABitmap)
{
    const std::string path = bitmapPath("clip_grab.bmp");
    // A file left by an earlier run would let the checks below pass without a write.
    std::remove(path.c_str());
    int browsed = 0;
    SetFileBrowserHandler([&](const FileBrowserRequest& request) {
        ++browsed;
        EXPECT_EQ(request.mode, browsermode::kSaveBitmap);
        FileBrowserAnswer answer;
        answer.cancelled = false;
        answer.folder = ::testing::TempDir();
        answer.name = "clip_grab.bmp";
        return answer;
    });
    StartClipGrab();
    // Taken after the freeze but before the drag, so it can show whether the band drawn during the
    // drag is gone again. Both ends of the drag belong to the picture: 10 to 109 is 100 pixels and
    // 10 to 69 is 60, the size of this rectangle.
    const QImage before = surface().pixels().copy(QRect(10, 10, 100, 60));
    gesture({QPoint(10, 10), QPoint(60, 40), QPoint(109, 69)});
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(ClipGrabMode().Active, 0) << "the capture ends the mode";
    EXPECT_TRUE(IsMainMenuItemEnabled(1));
    const QImage saved(QString::fromStdString(path));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(100, 60));
    const QImage window = surface().pixels().copy(QRect(10, 10, 100, 60)).convertToFormat(QImage::Format_RGB32);
    // Both sides are in RGB32 because QImage's comparison also looks at the format, and the file
    // may load in another one.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), window);
    EXPECT_EQ(before.convertToFormat(QImage::Format_RGB32), window) << "the band leaves nothing behind";
    EXPECT_EQ(programSettings().fileLocations[13].name, "clip_grab.bmp");

    // A file that cannot be written: the message, and the mode ends all the same.
    messages_.shown.clear();
    SetFileBrowserHandler([&](const FileBrowserRequest&) {
        FileBrowserAnswer answer;
        answer.cancelled = false;
        answer.folder = ::testing::TempDir() + "no such folder";
        answer.name = "clip.bmp";
        return answer;
    });
    StartClipGrab();
    gesture({QPoint(20, 20), QPoint(80, 60)});
    ASSERT_EQ(messages_.shown.size(), 1u);
    // Only the closing part of the message is compared; the error text in front of the quote is
    // left open.
    EXPECT_NE(messages_.shown[0].text.find("' has occurred while saving the bitmap file."), std::string::npos)
        << messages_.shown[0].text;
    EXPECT_EQ(ClipGrabMode().Active, 0);
}

TEST_F(ClipGrabInProgram, LightGreyTakesTheCommandLinesBackgroundColour)
{
    const std::string path = bitmapPath("clip_colour.bmp");
    programState().BitmapBackgroundColor = 0x00FF0000; // blue, as 0x00BBGGRR
    // Starts at a value other than 0, so the 0 checked below must have been written by the call.
    int32_t error = -5;
    std::string description;
    // The last four numbers are corners that both belong to the area: 0 to 39 and 0 to 29 give 40
    // by 30 pixels, the same as QRect(0, 0, 40, 30) below.
    SaveDiagramAreaBitmap(error, description, path, 0, 0, 0, 39, 29);
    ASSERT_EQ(error, 0) << description;
    const QImage window = surface().pixels().copy(QRect(0, 0, 40, 30)).convertToFormat(QImage::Format_RGB32);
    const QImage saved = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), window.size());
    int grey = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const bool isGrey = window.pixel(x, y) == qRgb(192, 192, 192);
            grey += isGrey;
            // 0x00FF0000 has FF in its blue byte, so a window pixel of (192, 192, 192) must be (0,
            // 0, 255) in the file, while a pixel of another colour is copied as it is.
            EXPECT_EQ(saved.pixel(x, y), isGrey ? qRgb(0, 0, 255) : window.pixel(x, y)) << x << "," << y;
        }
    // Without a grey pixel the loop would only have compared plain copies.
    EXPECT_GT(grey, 0) << "the window's background is light grey";

    // A folder that does not exist: an error, and nothing written.
    SaveDiagramAreaBitmap(error, description, ::testing::TempDir() + "no such folder/clip.bmp", 0, 0, 0, 9, 9);
    // The first save left 0 in error, so another value here comes from the second call.
    EXPECT_NE(error, 0);
    EXPECT_FALSE(description.empty());
}

TEST_F(ClipGrabInProgram, TheGrabPointerPicture)
{
    StartClipGrab();
    // grab() renders the widgets without the mouse pointer, so the pointer's picture is painted in
    // by hand.
    QImage shot = main_->grab().toImage();
    const QImage pointer = pointerImage(kClipGrabPicture).scaled(64, 64);
    const QPoint at = surface().mapTo(main_, QPoint(200, 150));
    QPainter p(&shot);
    // The hot spot is doubled along with the enlarged picture, so that it lands on the surface's
    // point (200, 150).
    p.drawImage(at - pointerHotSpot(kClipGrabPicture) * 2, pointer);
    // The painter has to let go of the image before it is saved.
    p.end();
    ASSERT_TRUE(shot.save(QString::fromStdString(::testing::TempDir() + "clip_grab_pointer.png")));
}

} // namespace
} // namespace relaywright
