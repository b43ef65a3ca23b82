// The poll in the real main window: input events, focus, the repeat timer
// and the pointers of the drawing surfaces.

#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/drawing_tool_state.h"
#include "app/input/diagram_poll_driver.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/clip_grab.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/user/qt_services.h"
#include "platform/user/user.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

using namespace relaywright;

namespace {

using event_pump::settle;
using event_pump::waitMs;

// The main window's services, recording the handlers they would call.
class RecordingServices : public MainWindowPollServices {
public:
    using MainWindowPollServices::MainWindowPollServices;
    // Handler names in call order. take() empties the list, so an expectation sees what came since
    // the last take().
    std::vector<std::string> calls;
    // The services report one selected object unless a test changes this, so Delete and the arrows
    // have something to act on.
    int32_t selected = 1;
    // Set by a test to pretend an editor is open. endInPlaceTextEdits() clears it again, as
    // closing a real editor would.
    bool editor = false;

    void diagramEditMouseDown(int32_t, const gdi::POINT&, int32_t, int32_t) override
    {
        calls.push_back("DiagramEditMouseDown");
    }
    int32_t selectedDrawingObjects() override { return selected; }
    bool inPlaceEditorOpen() override { return editor; }
    void endInPlaceTextEdits() override
    {
        calls.push_back("EndInPlaceTextEdits");
        // Without this the next Escape would find the editor still open and end it again instead
        // of reaching the selection.
        editor = false;
    }
    void clearSelectionAndRedraw() override { calls.push_back("ClearSelectionAndRedraw"); }
    void deleteSelectionCommand() override { calls.push_back("DeleteSelectionCommand"); }
    // The direction alone goes into the text and the second argument is dropped, so a right arrow
    // reads "Nudge 4".
    void nudgeDrawingObjects(int32_t direction, int32_t) override
    {
        calls.push_back("Nudge " + std::to_string(direction));
    }
};

// Builds a real main window for each test, but with recorded handlers. Events go straight to a
// widget and settle() then lets the tick they asked for run, so a test can check take() right
// after sending one.
class PointerInput : public ::testing::Test {
protected:
    // The shared state is reset before the window is built, because it outlives each window. The
    // recording services go in before the window is shown, so that ticks caused by showing it
    // already find them. The bitmaps and scroll bars follow once the window has its size.
    void SetUp() override
    {
        user::InstallQtServices();
        user::ResetKeyState();
        pollState() = PollState{};
        ClipGrabMode() = ClipGrabModeState{};
        resetEngineToEmptyDiagram();
        SETGLBPOWERSWITCH(0);
        window_ = std::make_unique<frmmain>();
        services_ = std::make_unique<RecordingServices>(*window_);
        window_->pollDriver().useServices(*services_);
        window_->resize(640, 480);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        settle();
        for (int32_t n = 0; n <= 1; ++n) window_->CreateDisplayBitmap(n);
        window_->SetAllScrollBarValues();
        diagramDisplay().DisplayReady = true;
        // key() sends to the focused widget, so the tests start with the keyboard on surface 0.
        surface().setFocus();
        settle();
        // A fatal failure here makes GoogleTest skip the test body, since focus and key results
        // mean little in an inactive window.
        ASSERT_TRUE(window_->isActiveWindow());
    }
    void TearDown() override
    {
        // The window goes first because its poll driver was handed a reference to the services.
        // Left to the destructor, the order would be the reverse: services_ is declared last and
        // would be destroyed first.
        window_.reset();
        services_.reset();
        diagramDisplay() = DiagramDisplayState{};
        // A test's clock may be a lambda that refers to a local variable of its body, so it must
        // not stay installed for the next test.
        user::SetTickCountSource(nullptr);
        user::ResetKeyState();
    }

    DiagramSurfaceWidget& surface() { return window_->picwindow(0); }

    // The buttons argument is the state after the event, as Qt defines it: LeftButton for a press
    // or a drag, NoButton for a release. The button that caused the event is worked out here, and
    // a move has none.
    void mouse(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
        settle();
    }
    // Settles after each event, so a press gets its tick before the release is sent. With no
    // focused widget the event goes to the window itself.
    void key(QEvent::Type type, int qtKey)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QKeyEvent event(type, qtKey, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        settle();
    }
    void tap(int qtKey)
    {
        key(QEvent::KeyPress, qtKey);
        key(QEvent::KeyRelease, qtKey);
    }
    // Hands over the list and leaves an empty one behind.
    std::vector<std::string> take() { return std::exchange(services_->calls, {}); }

    std::unique_ptr<frmmain> window_;
    std::unique_ptr<RecordingServices> services_;
};

} // namespace

// The first half presses, drags and releases on the surface and expects one entry, so a held
// button does not dispatch again on the move. The second half drags in from the scroll bar with
// the button down and expects none.
TEST_F(PointerInput, APressOnTheDiagramDispatchesOnceAndOneBegunOnAScrollBarNever)
{
    mouse(surface(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
    EXPECT_EQ(DiagramWindowIndex(), 0);
    mouse(surface(), QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton);
    mouse(surface(), QEvent::MouseMove, QPoint(52, 41), Qt::LeftButton);
    mouse(surface(), QEvent::MouseButtonRelease, QPoint(52, 41), Qt::NoButton);
    EXPECT_EQ(take(), std::vector<std::string>{"DiagramEditMouseDown"});

    DiagramScrollBar& bar = window_->VScrollWindow(0);
    mouse(bar, QEvent::MouseButtonPress, QPoint(5, 30), Qt::LeftButton);
    // The surface gets the focus and then the pointer, as in the first half, so what differs is
    // where the press began.
    surface().setFocus();
    // A point 30 pixels left of the bar, taken through global coordinates because the bar and the
    // surface each have their own origin.
    const QPoint inside = surface().mapFromGlobal(bar.mapToGlobal(QPoint(-30, 30)));
    mouse(surface(), QEvent::MouseMove, inside, Qt::LeftButton);
    // Moves 5 pixels on, because a pointer that stays where it was asks for no tick.
    mouse(surface(), QEvent::MouseMove, inside + QPoint(-5, 0), Qt::LeftButton);
    mouse(surface(), QEvent::MouseButtonRelease, inside + QPoint(-5, 0), Qt::NoButton);
    EXPECT_TRUE(take().empty());
}

TEST_F(PointerInput, EscapeCommitsTheEditorFirstThenClearsTheSelection)
{
    mouse(surface(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
    services_->editor = true;
    tap(Qt::Key_Escape);
    EXPECT_EQ(take(), std::vector<std::string>{"EndInPlaceTextEdits"});
    tap(Qt::Key_Escape);
    EXPECT_EQ(take(), std::vector<std::string>{"ClearSelectionAndRedraw"});
}

TEST_F(PointerInput, DeleteAndArrowsBelongToAFocusedTextField)
{
    // The window is the parent and so owns the field, which is deleted along with it in
    // TearDown().
    auto* field = new QLineEdit(window_.get());
    field->show();
    field->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    tap(Qt::Key_Delete);
    tap(Qt::Key_Right);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(QApplication::focusWidget(), field);

    surface().setFocus();
    settle();
    tap(Qt::Key_Delete);
    tap(Qt::Key_Right);
    EXPECT_EQ(take(), (std::vector<std::string>{"DeleteSelectionCommand", "Nudge 4"}));

    // Focus and selection are the same as for the two calls just recorded, so the switch alone
    // accounts for the empty list.
    SETGLBPOWERSWITCH(1); // running: the diagram may not change
    tap(Qt::Key_Delete);
    tap(Qt::Key_Right);
    EXPECT_TRUE(take().empty());
    SETGLBPOWERSWITCH(0);
}

// A quick tap, let go before the tick its press asked for runs (both key
// events come first), acts as a key still held would: Delete, an arrow, ESC.
TEST_F(PointerInput, AKeyLetGoBeforeTheTickActsAsOneHeld)
{
    mouse(surface(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
    // Drops whatever the move recorded, so the final list holds the three taps alone.
    take();
    for (const Qt::Key k : {Qt::Key_Delete, Qt::Key_Right, Qt::Key_Escape}) {
        // key() would settle between press and release and let the tick see the key down, so the
        // pair is sent through QTest and settled afterwards.
        QTest::keyPress(&surface(), k);
        QTest::keyRelease(&surface(), k);
        settle();
    }
    EXPECT_EQ(take(), (std::vector<std::string>{"DeleteSelectionCommand", "Nudge 4", "ClearSelectionAndRedraw"}));
}

// The clock stands at 5000 for the press, which acts at once. Nothing comes at 5100, a repeat at
// 5150, nothing at 5160 and the next repeat at 5166, 16 ms after the last one.
TEST_F(PointerInput, AHeldArrowRepeatsByTheClockWhileNothingElseHappens)
{
    uint32_t now = 5000;
    // Ticks still come from the real timer, but the time they read moves only when the test adds
    // to now.
    user::SetTickCountSource([&] { return now; });
    // Waits for two ticks of the repeat timer (no other event comes).
    const auto repeatTicks = [&] {
        const int64_t start = window_->pollDriver().ticksRun();
        event_pump::waitUntil([&] { return window_->pollDriver().ticksRun() >= start + 2; }, 3000);
        return window_->pollDriver().ticksRun() - start;
    };
    key(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(take().size(), 1u) << "acts at the press";
    now += 100;
    // Proves that ticks did run, so the empty list below is due to the clock and not to a stopped
    // timer.
    EXPECT_GE(repeatTicks(), 2);
    EXPECT_TRUE(take().empty());
    now += 50;
    repeatTicks();
    EXPECT_EQ(take().size(), 1u) << "0.15 s after the press";
    now += 10;
    repeatTicks();
    EXPECT_TRUE(take().empty());
    now += 6;
    repeatTicks();
    EXPECT_EQ(take().size(), 1u) << "16 ms later";
    // X11 repeats a held key as release/press pairs: the key stays held.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    // Sent directly because key() builds events without the auto-repeat flag, the last argument
    // above.
    QApplication::sendEvent(&surface(), &repeatRelease);
    settle();
    EXPECT_NE(pollState().ArrowPhase, ArrowRepeat::Idle);
    key(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(pollState().ArrowPhase, ArrowRepeat::Idle);
    const int64_t ticks = window_->pollDriver().ticksRun();
    waitMs(60); // proves nothing happens: several 15 ms poll periods pass
    EXPECT_EQ(window_->pollDriver().ticksRun(), ticks) << "no ticks once the key is up";
}

// Qt repeats a resting pointer's move and enter whenever a widget under it
// changes, as a tick's own hover text and pointer do: no tick for those.
TEST_F(PointerInput, APointerRestingWhereItWasAsksForNoTick)
{
    mouse(surface(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
    const int64_t ticks = window_->pollDriver().ticksRun();
    for (int i = 0; i < 5; ++i) {
        mouse(surface(), QEvent::MouseMove, QPoint(50, 40), Qt::NoButton);
        // The three positions are local, in the window and global. The local and global ones name
        // the same resting point as the move.
        QEnterEvent enter(QPointF(50, 40), QPointF(50, 40), QPointF(surface().mapToGlobal(QPoint(50, 40))));
        QApplication::sendEvent(&surface(), &enter);
        settle();
    }
    EXPECT_EQ(window_->pollDriver().ticksRun(), ticks);
    mouse(surface(), QEvent::MouseMove, QPoint(51, 40), Qt::NoButton);
    EXPECT_EQ(window_->pollDriver().ticksRun(), ticks + 1) << "a move elsewhere asks for one";
}

TEST_F(PointerInput, PollingCanBeSwitchedOffAndTheTailAsked)
{
    EXPECT_TRUE(PollTickWouldReachTail());
    // Returns the earlier setting, which is put back below because the switch is not part of the
    // window.
    const bool previous = SetDiagramPolling(false);
    EXPECT_TRUE(previous);
    EXPECT_FALSE(PollTickWouldReachTail());
    mouse(surface(), QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton);
    mouse(surface(), QEvent::MouseButtonRelease, QPoint(50, 40), Qt::NoButton);
    EXPECT_TRUE(take().empty()) << "no tick while polling is off";
    SetDiagramPolling(previous);
    mouse(surface(), QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton);
    // The press has been settled but not released, so the button still counts as down. The release
    // below makes the tail reachable again.
    EXPECT_FALSE(PollTickWouldReachTail()) << "a press is under way";
    mouse(surface(), QEvent::MouseButtonRelease, QPoint(50, 40), Qt::NoButton);
    EXPECT_TRUE(PollTickWouldReachTail());
}

TEST_F(PointerInput, APointerPictureIsMadeOncePerWindowAndNumber)
{
    programSettings().app.ActiveMouseCursor = true;
    // Kind 14 is set three times with kind 0 in between, yet one picture is made: it survives the
    // change to another pointer.
    for (int32_t kind : {14, 14, 0, 14}) SetWindowCursor(0, kind);
    EXPECT_EQ(diagramPointers().picturesMade(0), 1);
    EXPECT_EQ(diagramPointers().customCursorId(0), 4);
    EXPECT_EQ(surface().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(surface().cursor().hotSpot(), QPoint(8, 23));
    SetWindowCursor(1, 14);
    // Window 1 has its own count, so the picture made for window 0 does not serve it.
    EXPECT_EQ(diagramPointers().picturesMade(1), 1);
    SetWindowCursor(0, 17);
    SetWindowCursor(0, 41);
    // Kinds 17 and 41 together raise the count by one, from 1 to 2.
    EXPECT_EQ(diagramPointers().picturesMade(0), 2);
    EXPECT_EQ(diagramPointers().customCursorId(0), 7);

    programSettings().app.ActiveMouseCursor = false;
    SetWindowCursor(0, 14);
    EXPECT_EQ(surface().cursor().shape(), Qt::ArrowCursor);
    programSettings().app.ActiveMouseCursor = true;
    ACCESSPERMISSIONFLAG(1, 10, 1); // troubleshooting access mode
    // Pictures are switched on again here, so the arrow comes from the access flag and not from
    // the setting.
    SetWindowCursor(0, 15);
    EXPECT_EQ(surface().cursor().shape(), Qt::ArrowCursor);
    ACCESSPERMISSIONFLAG(1, 10, 0);

    SetWindowCursor(0, 9);
    ResetDiagramCursors();
    EXPECT_EQ(surface().cursor().shape(), Qt::CrossCursor);
    // The setting outlives the window and SetUp() does not touch it, so the test switches it off
    // itself.
    programSettings().app.ActiveMouseCursor = false;
}

TEST_F(PointerInput, EndingTheClipGrabAndTheDrawingToolResetThePointers)
{
    ClipGrabMode().Active = 1;
    EndClipGrabMode();
    EXPECT_EQ(ClipGrabMode().Active, 0);
    EXPECT_EQ(surface().cursor().shape(), Qt::ArrowCursor);
    // Any tool number other than 0 would do, as the check is that cancelling brings it back to 0.
    drawingToolState().ToolType = 3;
    CancelDrawingTool(1);
    EXPECT_EQ(drawingToolState().ToolType, 0);
    EXPECT_EQ(window_->picwindow(1).cursor().shape(), Qt::CrossCursor);
}
