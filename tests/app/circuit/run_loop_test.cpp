// The run on the start/stop circuit with push buttons and the real engine:
// presses as the diagram windows' events bring them, held and clicked
// buttons, the contact defect cycle and the troubleshooting limits,
// multi-position heads and the coils operated with Shift, the script lines,
// the space bar, gestures, the hover and the tripped state.

#include "tests/app/circuit/run_fixture.h"

#include "app/circuit/run_script_lines.h"
#include "app/display/cell_context.h"
#include "tests/app/message_recorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace relaywright::runtest {
namespace {

using RunLoop = RunFixture;

TEST(RunScriptLines, DescriptionsBecomeOneTrimmedLine)
{
    // Each run of line breaks, together with the spaces around it, becomes one space, so the two
    // breaks and four spaces between A and B leave a single one; text made only of blanks and
    // breaks becomes empty.
    EXPECT_EQ(singleLineText("  MOTOR\r\nSTARTER  "), "MOTOR STARTER");
    EXPECT_EQ(singleLineText("A  \n\n  B\rC"), "A B C");
    EXPECT_EQ(singleLineText(" \r\n "), "");
    // Description index 0 stands for no description, so the fallback comes back unchanged, angle
    // brackets included.
    EXPECT_EQ(GetDescriptionSingleLine(0, "<Contact>"), "<Contact>");
}

TEST_F(RunLoop, ClickOnStartSealsInAndStopDropsIt)
{
    const startstop::Copy c = copyAt(0);
    // SetUp already ran the passes of the first 50 ms. A pass clears the due time before it runs
    // and only the loop's own request sets it again, so a count of 0 means the loop asked for
    // nothing more.
    EXPECT_EQ(runUntil(1000), 0) << "a settled circuit runs no pass";

    // button_ stays 0 here, so the loop learns of the press from NoteRunPress alone and finds the
    // button already up when it asks; both lines must still be recorded within 20 ms.
    click(c.start());
    EXPECT_TRUE(energized(c.cr())) << "a click whose release came with the press still works the button";
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_EQ(actions(), (std::vector<int32_t>{2, 1})) << "a press and a release line";

    click(c.stop(), kLeftButton, 50);
    EXPECT_FALSE(energized(c.cr()));
    // The context is whatever the last press left behind, so this must follow the click on STOP,
    // not the one on START.
    const CellContext& context = currentCellContext();
    EXPECT_EQ(context.symbolReference, startstop::kNCPushButtonSymbol) << "the context menus see the pressed cell";
    EXPECT_EQ(context.descriptionText, startstop::kStopText);
}

TEST_F(RunLoop, APressThatEndsTheRunInsideTheEventFilterIsSafe)
{
    // Ends the run from inside a service the loop is calling, while its event filter is still on
    // the call stack; -1 then reports no window. TearDown's resetRunServices takes this
    // replacement out again.
    runServices().windowUnderCursor = [](gdi::POINT&) {
        resetRunLoop();
        return -1;
    };
    QWidget target;
    // sendEvent passes the event through the application's event filters before it returns, so the
    // run has already ended when the next line checks it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    EXPECT_FALSE(RunActive());
    QApplication::sendEvent(&target, &press); // the filter is out of the way
    // The release too, so no button stays down for the tests after this one.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
    // No event loop runs here to carry out deleteLater requests, so they are delivered by hand
    // before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RunLoop, HeldStartStaysPressedWithPassesUntilRelease)
{
    const startstop::Copy c = copyAt(0);
    // Must be set before the click: the passes ask mouseButton for the current state, and a 0
    // there would count as a release.
    button_ = kLeftButton;
    click(c.start(), kLeftButton, 500);
    EXPECT_EQ(frame(c.start()), 1) << "held";
    // The release is only a changed answer from the fixture; no Qt release event is sent, so the
    // loop has to find it by asking.
    button_ = 0;
    NoteRunInput();
    runUntil(now_ + 20);
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_TRUE(energized(c.cr())) << "sealed in";
}

TEST_F(RunLoop, HeldButtonRunsAPassEveryTenMilliseconds)
{
    button_ = kLeftButton;
    // Sets the area and notes the press directly instead of using click, which would run the
    // passes itself and drop the count needed below.
    area_ = {copyAt(0).start().rung, startstop::kHorizontal, 2, 1};
    NoteRunPress(0, kLeftButton, false);
    const int32_t passes = runUntil(now_ + 500);
    // 500 ms at one pass every 10 ms makes about 50 passes; the bounds leave room for a few more
    // or fewer at the start.
    EXPECT_GE(passes, 45);
    EXPECT_LE(passes, 60);
}

TEST_F(RunLoop, ScriptLinesNameTheCellAndFollowTheSelectedLine)
{
    const startstop::Copy c = copyAt(0);
    // The fake keeps answering 4 however many lines are recorded, so the press goes to 4 + 1 = 5,
    // and the release can reach 6 only if the loop counts on from the press's own line.
    selectedLine_ = 4;
    click(c.start());
    ASSERT_EQ(recorded_.size(), 2u);
    EXPECT_EQ(recorded_[0].description, "START");
    EXPECT_EQ(recorded_[0].classType, 14);
    EXPECT_EQ(recorded_[0].insertPosition, 5) << "after the selected line";
    EXPECT_EQ(recorded_[1].insertPosition, 6) << "the release after the press's line";

    // With -1 no line is selected, which the loop turns into insert position 0.
    selectedLine_ = -1;
    SETLADINDEXDESCRIPTIONPTR(c.sealIn().rung, c.sealIn().plane, c.sealIn().column, 0);
    // A right click on a contact records one line and no release line, so the total goes from 2 to
    // 3.
    click(c.sealIn(), kRightButton);
    ASSERT_EQ(recorded_.size(), 3u);
    EXPECT_EQ(recorded_[2].description, "<type 10>") << "no description: the class type's name";
    EXPECT_EQ(recorded_[2].insertPosition, 0) << "appended";
}

TEST_F(RunLoop, RightClickCyclesContactDefectsOnlyInNormalAccess)
{
    const Cell seal = copyAt(0).sealIn();
    // The contact starts without a defect (code 0), so three right clicks walk the whole cycle and
    // end where it began.
    for (const int32_t expected : {1, 2, 0}) {
        click(seal, kRightButton);
        EXPECT_EQ(defect(seal), expected);
    }
    // The cycle stands at 0 again, so a click that still worked would show as 1. The flag is
    // global to the engine; TearDown sets it back to 0.
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    click(seal, kRightButton);
    EXPECT_EQ(defect(seal), 0) << "troubleshooting access cycles no defect";
}

// A symbol of class type `classType` and class `symbolClass` in the free
// vertical cell of rung 3, column 4 (off the circuit's paths).
Cell placeExtraSymbol(int32_t classType, int32_t symbolClass)
{
    // The new symbol takes the index after kMotorSymbol, and the array has to be sized to reach
    // that index before defineSymbol fills the entry.
    constexpr int32_t kExtraSymbol = startstop::kMotorSymbol + 1;
    SIZELADSYMBOLARRAY(kExtraSymbol, 1);
    startstop::defineSymbol(kExtraSymbol, classType, symbolClass);
    const Cell cell{3, startstop::kVertical, 4};
    SETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column, kExtraSymbol);
    return cell;
}

TEST_F(RunLoop, MultiPositionHeadStepsOnWithRightAndBackWithLeft)
{
    const Cell head = placeExtraSymbol(19, 38); // a 3-position selector head
    click(head, kRightButton);
    click(head, kRightButton);
    EXPECT_EQ(frame(head), 2);
    click(head, kRightButton);
    EXPECT_EQ(frame(head), 2) << "no position past the last";
    click(head, kLeftButton);
    EXPECT_EQ(frame(head), 1);
    // Four clicks move the frame 0, 1, 2, 2, 1, so only three leave a line: action 2 for a step on
    // and 1 for a step back.
    EXPECT_EQ(actions(), (std::vector<int32_t>{2, 2, 1})) << "a line for each move, none for the refused one";
}

TEST_F(RunLoop, ShiftPressOnALatchingCoilRequestsAResetOnEveryPassWhileHeld)
{
    const Cell coil = placeExtraSymbol(7, 13);
    // Reads bit 10 of RunState and clears it in the same call. Without the clearing, the first
    // request would still be there at the second check and would prove nothing about later passes.
    const auto resetRequested = [&] {
        rw::LADINDEX cell{};
        GETLADINDEX(coil.rung, coil.plane, coil.column, cell);
        const bool requested = (cell.RunState >> 10) & 1;
        cell.RunState &= ~(1 << 10);
        SETLADINDEX(coil.rung, coil.plane, coil.column, cell);
        return requested;
    };
    shift_ = true;
    button_ = kLeftButton;
    // 15 ms is longer than the 10 ms between the passes of a held button, so each of these windows
    // holds at least one pass.
    click(coil, kLeftButton, 15);
    EXPECT_TRUE(resetRequested());
    runUntil(now_ + 15);
    EXPECT_TRUE(resetRequested()) << "again while held";
    button_ = 0;
    NoteRunInput();
    runUntil(now_ + 15);
    // The previous check cleared the bit, so a set bit here could only come from a pass after the
    // release.
    EXPECT_FALSE(resetRequested());
    EXPECT_TRUE(recorded_.empty()) << "no script line";
}

TEST_F(RunLoop, ShiftPressesSetTheAlternatingCoilsOptions)
{
    const Cell coil = placeExtraSymbol(8, 14);
    const auto options = [&] {
        rw::LADINDEX cell{};
        GETLADINDEX(coil.rung, coil.plane, coil.column, cell);
        return cell.BitProperty;
    };
    shift_ = true;
    // The options start at 0. Left turns on bit 0, giving 0b01; right turns on bit 1 and clears
    // bit 0, giving 0b10; a second right press turns bit 1 off again.
    click(coil, kLeftButton);
    EXPECT_EQ(options(), 0b01);
    click(coil, kRightButton);
    EXPECT_EQ(options(), 0b10);
    click(coil, kRightButton);
    EXPECT_EQ(options(), 0b00);
}

TEST_F(RunLoop, SpaceBarAnswersAWaitingPrompt)
{
    space_ = true;
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_EQ(promptAnswers_, 0) << "no prompt waiting";
    // The space bar stays held throughout. The fake clears promptWaiting_ when it answers, so a
    // count of 1 means one answer for one prompt.
    promptWaiting_ = true;
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_EQ(promptAnswers_, 1);
}

TEST_F(RunLoop, CtrlOrSyncPressStartsAGestureAfterThePassAndOperatesNothing)
{
    const startstop::Copy c = copyAt(0);
    ctrl_ = true;
    click(c.start());
    EXPECT_TRUE(gestures_.empty()) << "not inside the pass";
    // The loop hands the gesture to runAfterPass, and the fixture only stores it; nothing reaches
    // gestures_ until the stored work is run here.
    runAfterPassWork();
    EXPECT_EQ(gestures_, (std::vector<Gesture>{{0, kLeftButton, 1}}));
    EXPECT_EQ(cursors_[0], 16);
    ctrl_ = false;
    sync_ = true;
    click(c.start(), kRightButton);
    runAfterPassWork();
    EXPECT_EQ(gestures_.size(), 2u);
    // cursors_ keeps the last kind for each window, so the 12 of the sync press has replaced the
    // 16 of the Ctrl press.
    EXPECT_EQ(cursors_[0], 12);
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_FALSE(energized(c.cr()));
    EXPECT_TRUE(recorded_.empty());
}

TEST_F(RunLoop, HoverFollowsTheCursorAndClearsOnceWhenItRests)
{
    // The passes in SetUp may already have counted, so the checks compare with these starting
    // values.
    const int32_t updates = hoverUpdates_, clears = idleClears_;
    moveTo(40, 60);
    EXPECT_EQ(hoverUpdates_, updates + 1);
    EXPECT_EQ(idleClears_, clears + 1) << "the pass after the move finds it resting";
    EXPECT_EQ(runUntil(now_ + 1000), 0) << "then nothing until the next input";
    NoteRunInput();
    runUntil(now_ + 20);
    EXPECT_EQ(hoverUpdates_, updates + 1);
    EXPECT_EQ(idleClears_, clears + 1) << "cleared once per rest";
}

TEST_F(RunLoop, EscStopsProbePlacingThenClipPlacing)
{
    SetProbePlacingMode(2, 0);
    SetJumperPlacingMode(3, 0);
    // ESC stays down through both inputs: the first ends probe mode 2 and leaves clip mode 3
    // alone, the second ends the clip mode.
    esc_ = true;
    NoteRunInput();
    runUntil(now_ + 1);
    EXPECT_EQ(ProbePlacingMode(), 0);
    EXPECT_EQ(JumperPlacingMode(), 3) << "one placing mode per ESC";
    NoteRunInput();
    runUntil(now_ + 1);
    EXPECT_EQ(JumperPlacingMode(), 0);
    EXPECT_GE(redraws_, 2);
}

TEST_F(RunLoop, TrippedStateFollowsHoverGesturesAndClipGrabOnly)
{
    testing::MessageRecorder messages;
    const startstop::Copy c = copyAt(0);
    // The trip takes effect with the next input: the run ends and the tripped state takes over,
    // still fed by NoteRunInput and NoteRunPress.
    TripMainBreaker();
    NoteRunInput();
    runUntil(now_ + 10);
    EXPECT_FALSE(RunActive());
    EXPECT_TRUE(TrippedStateActive());

    EXPECT_EQ(runUntil(now_ + 1000), 0) << "no pass of its own";
    click(c.start());
    EXPECT_EQ(frame(c.start()), 0) << "nothing is operated";
    clipGrab_ = true;
    click(c.start());
    // Clip grab is still on, yet a press with Ctrl becomes a gesture and not a second capture, so
    // each list ends with one entry. The gesture carries power state 0, where the running circuit
    // gives 1.
    ctrl_ = true;
    click(c.start());
    runAfterPassWork();
    EXPECT_EQ(captures_, std::vector<int32_t>{0});
    EXPECT_EQ(gestures_, (std::vector<Gesture>{{0, kLeftButton, 0}}));
    ctrl_ = false;
    const int32_t updates = hoverUpdates_;
    moveTo(70, 80);
    EXPECT_EQ(hoverUpdates_, updates + 1);
    esc_ = true;
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_FALSE(clipGrab_) << "ESC leaves the clip grab";

    SETGLBPOWERSWITCH(kPowerOff);
    // No pass is run before the check: noting the input must itself notice that the switch is off
    // and end the tripped state.
    NoteRunInput();
    EXPECT_FALSE(TrippedStateActive());
    SETGLBPOWERSWITCH(kPowerOn); // the tear-down's power-off
}

TEST_F(RunLoop, TheFirstEventAfterTheBreakerIsResetEndsTheTrippedStateInItsOwnFilter)
{
    testing::MessageRecorder messages;
    TripMainBreaker();
    NoteRunInput();
    runUntil(now_ + 10);
    ASSERT_TRUE(TrippedStateActive());
    SETGLBPOWERSWITCH(kPowerOff);
    QWidget target;
    // Unlike the test above, which calls NoteRunInput directly, this sends a real Qt event, so the
    // state has to end inside the filter before sendEvent returns.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&target, &key); // the run's filter removes itself while it handles the key
    EXPECT_FALSE(TrippedStateActive());
    SETGLBPOWERSWITCH(kPowerOn); // the tear-down's power-off
}

TEST_F(RunLoop, PowerOffEndsTheRun)
{
    EXPECT_TRUE(RunActive());
    SETGLBPOWERSWITCH(0);
    NoteRunInput();
    runUntil(now_ + 10);
    EXPECT_FALSE(RunActive());
    // A pass left pending would wake the loop again after the run has ended.
    EXPECT_FALSE(runScheduler().passPending());
    SETGLBPOWERSWITCH(1); // the tear-down's power-off
}

} // namespace
} // namespace relaywright::runtest
