// The diagram-window poll and the keyboard poll over fake services and the
// platform's key state.

#include "app/input/diagram_polling.h"
#include "app/input/keyboard.h"
#include "poll_test_support.h"

#include <gtest/gtest.h>

using namespace relaywright;
using namespace relaywright::testing;
using Calls = std::vector<std::string>;

namespace {

// Drives the polls one tick at a time over fake services that record the calls made on them. Key
// state and poll state are shared by the whole process, so both ends of a test reset them;
// otherwise a key still held would count in the next test.
class Poll : public ::testing::Test {
protected:
    void SetUp() override { resetInput(); }
    void TearDown() override { resetInput(); }
    // One tick, with the calls it made in order. Tests that care about the closing Tail call use
    // take(true) instead, which shows it.
    Calls tick()
    {
        PollDiagramWindows(s);
        return s.take();
    }
    // -99 means that no pointer was set yet and is kept apart from -1, which is a hover result.
    int32_t lastCursor() const { return s.cursorKinds.empty() ? -99 : s.cursorKinds.back(); }
    FakePollServices s;
};

} // namespace

TEST_F(Poll, FunctionKeysSwitchMomentaryModesByTheLowestHeldKey)
{
    // A held F3 starts connecting lines for as long as it is down. The last number in the recorded
    // call is the key, and the pointer becomes 15.
    hold(functionKey(3));
    EXPECT_EQ(tick(), (Calls{"SetInterfaceMode 1 1 3", "Hover 0", "ClearHoverStatus", "ConnectingLineModeMouseMove 0",
                             "ClearHoverWhenIdle"}));
    EXPECT_EQ(lastCursor(), 15);
    EXPECT_TRUE(pollState().FollowUpTick);

    // F2 joins F3: F2 is the lowest held, so connecting lines end first, then
    // assignment starts on the next tick.
    hold(functionKey(2));
    EXPECT_EQ(tick(), (Calls{"Editing"}));
    EXPECT_EQ(tick(), (Calls{"SetInterfaceMode 2 1 2", "Hover 0", "ClearHoverStatus"}));
    EXPECT_EQ(s.mode, 2);
    // Both keys go up before the next tick, so the mode ends straight in editing and F3 does not
    // take over again.
    release(functionKey(2));
    release(functionKey(3));
    EXPECT_EQ(tick().front(), "Editing");
    EXPECT_EQ(s.mode, 0);
    // The mode change itself asks for one more tick; this one finds nothing left to change and
    // clears the request.
    tick();
    EXPECT_FALSE(pollState().FollowUpTick) << "a settled mode asks for no further tick";
}

TEST_F(Poll, AToolbarModeAndTheFunctionKeysOfTheOtherMode)
{
    // Assignment chosen on the toolbar: F3 switches to momentary connecting
    // lines, and its release returns to editing, not to assignment.
    s.mode = 2;
    hold(functionKey(3));
    EXPECT_EQ(tick().front(), "SetInterfaceMode 1 1 3");
    release(functionKey(3));
    EXPECT_EQ(tick().front(), "Editing");
    EXPECT_EQ(s.mode, 0);

    // Connecting lines chosen on the toolbar: F2 and F12 do nothing.
    s.mode = 1;
    // Neither key may replace a mode that was chosen on the toolbar: the mode and its pointer 15
    // stay as they are while the key is held.
    for (int key : {2, 12}) {
        hold(functionKey(key));
        tick();
        EXPECT_EQ(s.mode, 1) << "F" << key;
        EXPECT_EQ(lastCursor(), 15);
        release(functionKey(key));
    }
}

TEST_F(Poll, EscapeInAssignmentModeFirstCancelsThePickThenLeavesTheMode)
{
    // Assignment mode with a parent already picked, so there are two things for ESC to undo, one
    // press each.
    s.mode = 2;
    s.parentKind = 14;
    s.esc = true;
    EXPECT_EQ(tick(), (Calls{"CancelAssignmentPick", "Redraw"}));
    EXPECT_EQ(lastCursor(), 40);
    EXPECT_EQ(s.mode, 2);
    tick();
    EXPECT_EQ(s.mode, 2) << "a held ESC acts once";
    s.esc = false;
    // ESC has to be seen up for a tick before it counts as a new press.
    tick();
    s.esc = true;
    EXPECT_EQ(tick(), (Calls{"Editing"})) << "no parent picked: back to editing";
    EXPECT_EQ(s.mode, 0);
}

TEST_F(Poll, EscapeInConnectingLinesModeReturnsToEditing)
{
    s.mode = 1;
    s.esc = true;
    EXPECT_EQ(tick(), (Calls{"Editing"}));
    // With a selection the keyboard's ESC clears it and the mode stays.
    s.esc = false;
    // This tick sees ESC up. Without it the next ESC would be the old press still held and would
    // do nothing.
    tick();
    s.mode = 1;
    s.selected = 2;
    s.esc = true;
    EXPECT_EQ(tick().front(), "ClearSelectionAndRedraw");
    EXPECT_EQ(s.mode, 1);
}

TEST_F(Poll, CtrlChoosesTheZoomOrSynchronisePointerAndPressesGoToEditing)
{
    // Ctrl alone gives pointer 16. With Shift added, window 1 shows 13, and the press goes to the
    // editing handler although connecting lines is the current mode.
    s.mode = 1;
    s.window = 1;
    hold(user::VK_CONTROL);
    tick();
    EXPECT_EQ(lastCursor(), 16);
    hold(user::VK_SHIFT);
    s.button = 1;
    EXPECT_EQ(tick(), (Calls{"HideHoverBorder", "DiagramEditMouseDown"}));
    EXPECT_EQ(lastCursor(), 13) << "window 1's synchronise pointer";
}

TEST_F(Poll, APressGoesToTheFirstMatchingHandler)
{
    struct Row {
        const char* what;
        int32_t mode, key;
        bool ctrl, clip;
        int32_t handle;
        bool block, shift;
        const char* handler;
    };
    // The rows run in order of precedence, and many also set a condition of a later row, so a
    // changed order shows up. The first has clip grab and a block on, yet the wiring handler gets
    // the press; clip grab in turn beats handle 5 and the block. Ctrl takes assignment mode out of
    // the way. The numbers in the expected calls come from the row: handle 5, block hit 2.
    const Row rows[] = {
        {"connecting lines", 1, 0, false, true, 0, true, false, "ConnectingLineModeMouseDown"},
        {"F11 held", 0, 11, false, false, 0, false, false, "ConnectingLineModeMouseDown"},
        {"assignment", 2, 0, false, true, 0, false, false, "AssignmentModeMouseDown"},
        {"F12 held", 0, 12, false, false, 0, false, false, "AssignmentModeMouseDown"},
        {"Ctrl in assignment, clip grab", 2, 0, true, true, 0, false, false, "CaptureDiagramArea"},
        {"clip grab", 0, 0, false, true, 5, true, false, "CaptureDiagramArea"},
        {"resize handle", 0, 0, false, false, 5, false, false, "DrawingLayerMouseDown 5 1"},
        {"no block", 0, 0, false, false, 0, false, false, "DiagramEditMouseDown"},
        {"block and Shift", 0, 0, false, false, 0, true, true, "DiagramEditMouseDown"},
        {"block", 0, 0, false, false, 0, true, false, "HighlightedAreaMouseDown 2"},
    };
    for (const Row& row : rows) {
        // Each row needs fresh state, because held keys and the remembered button would otherwise
        // carry over from the row before.
        resetInput();
        s = FakePollServices{};
        s.mode = row.mode;
        s.clip = row.clip;
        s.handle = row.handle;
        s.drawingLayer = true;
        s.block = row.block;
        s.blockHit = row.block ? 2 : 0;
        if (row.key) hold(functionKey(row.key));
        if (row.ctrl) hold(user::VK_CONTROL);
        if (row.shift) hold(user::VK_SHIFT);
        // The tick that first sees the point only remembers it (modes 1 and 2).
        tick();
        s.button = 1;
        const Calls pressed = tick();
        // Looks at the last call, since a mode started by a function key records other calls ahead
        // of it.
        EXPECT_EQ(pressed.empty() ? std::string() : pressed.back(), row.handler) << row.what;
    }
}

TEST_F(Poll, AWiringPressNeedsADiagramThatMayChange)
{
    struct Row {
        const char* what;
        int32_t mode, key;
    };
    const Row rows[] = {{"connecting lines", 1, 0}, {"F3 held", 0, 3}, {"assignment", 2, 0}, {"F2 held", 0, 2}};
    for (const Row& row : rows) {
        resetInput();
        s = FakePollServices{};
        s.mode = row.mode;
        s.canChange = false;
        if (row.key) hold(functionKey(row.key));
        tick();
        s.button = 1;
        // Looks for "MouseDown" in any call, so the press must not fall through to the editing
        // handler either.
        for (const std::string& call : tick()) EXPECT_EQ(call.find("MouseDown"), std::string::npos) << row.what;
    }
}

TEST_F(Poll, OnePressIsOneDispatch)
{
    s.button = 1;
    EXPECT_EQ(tick(), (Calls{"Hover 1", "ClearHoverStatus", "DiagramEditMouseDown"}));
    EXPECT_EQ(tick(), (Calls{"Hover 1", "ClearHoverStatus"})) << "the button still held";
    // The release has to be seen by a tick; then the other button counts as a new press.
    s.button = 0;
    tick();
    s.button = 2;
    EXPECT_EQ(tick().back(), "DiagramEditMouseDown");
}

TEST_F(Poll, APressThatBeganElsewhereOrADocumentViewDoesNothing)
{
    // The button is down in both halves. First the press does not belong to the diagram; then it
    // does, but the window shows a document view.
    s.button = 1;
    s.belongs = false;
    EXPECT_EQ(tick(), Calls{});
    EXPECT_TRUE(s.calls.empty()) << "not even the tail";
    s.belongs = true;
    s.displayType = 2;
    PollDiagramWindows(s);
    EXPECT_TRUE(s.take(true).empty());
}

TEST_F(Poll, OutsideTheWindowsOnlyTheTailRuns)
{
    // A window index of -1 means that the pointer is over no diagram window.
    s.window = -1;
    PollDiagramWindows(s);
    EXPECT_EQ(s.take(true), (Calls{"Tail"}));
    EXPECT_EQ(DiagramWindowIndex(), -1);
}

TEST_F(Poll, TheEditingPointerComesFromWhatLiesUnderThePoint)
{
    struct Row {
        const char* what;
        bool shift;
        int32_t handle, lastUsed;
        bool block;
        int32_t objectUnder, hover;
        const char* module;
        int32_t kind;
    };
    // A handle's number is the pointer kind, 3 here, but just while lastUsed matches the window;
    // with lastUsed 1 the same handle gives the plain pointer 0. A drawing object gives 11 even
    // though the cell below it would give 14.
    const Row rows[] = {
        {"nothing", false, 0, 0, false, 0, -1, "", 0},
        {"Shift", true, 0, 0, false, 0, -1, "", 11},
        {"handle in the last used window", false, 3, 0, false, 0, -1, "", 3},
        {"handle elsewhere", false, 3, 1, false, 0, -1, "", 0},
        {"block", false, 0, 0, true, 0, -1, "", 9},
        {"drawing object", false, 0, 0, false, 7, 14, "", 11},
        {"empty cell", false, 0, 0, false, 0, 14, "", 14},
        {"module", false, 0, 0, false, 0, -1, "Terminal Strip Module (TB1)", 11},
    };
    for (const Row& row : rows) {
        resetInput();
        s = FakePollServices{};
        s.drawingLayer = true;
        if (row.shift) hold(user::VK_SHIFT);
        s.handle = row.handle;
        s.lastUsed = row.lastUsed;
        s.block = row.block;
        s.blockHit = row.block ? 1 : 0;
        s.objectUnder = row.objectUnder;
        s.hoverKind = row.hover;
        s.moduleText = row.module;
        tick();
        EXPECT_EQ(lastCursor(), row.kind) << row.what;
    }
}

TEST_F(Poll, ADrawingToolTakesEveryTickAndItsPressOnce)
{
    // With a tool chosen the drawing layer is called on each tick, pressed or held. Its second
    // number is 1 on the tick of the press and 0 while the button stays down.
    s.toolType = 2;
    s.button = 1;
    EXPECT_EQ(tick(), (Calls{"DrawingLayerMouseDown 0 1"}));
    EXPECT_EQ(tick(), (Calls{"DrawingLayerMouseDown 0 0"}));
    EXPECT_EQ(lastCursor(), 0);
}

TEST_F(Poll, TheIdleCheckRunsOnceUntilAModeChangeMovesThePoint)
{
    // The first tick runs the idle check and marks it as done; the second, with the point unmoved,
    // leaves it out.
    EXPECT_EQ(tick().back(), "ClearHoverWhenIdle");
    EXPECT_NE(tick().back(), "ClearHoverWhenIdle");
    // ESC in connecting-lines mode does not remember the point: a moved
    // pointer re-arms the check.
    s.mode = 1;
    s.esc = true;
    // The new point differs from the remembered one, so the mark goes back to 0 and the next tick
    // runs the check again.
    s.point = gdi::POINT{41, 30};
    tick();
    EXPECT_EQ(pollState().IdleHandled, 0);
    s.esc = false;
    EXPECT_EQ(tick().back(), "ClearHoverWhenIdle");
}

// ---------------------------------------------------------------------------
TEST_F(Poll, EscapeActsOnTheFirstOfEditorClipGrabSelectionAndTool)
{
    struct Row {
        bool editor, clip;
        int32_t selected, tool;
        Calls expected;
    };
    // Each row takes away the condition that won the row before, which brings out the next in
    // line: editor, clip grab, selection, tool, and then nothing.
    const Row rows[] = {
        {true, true, 1, 1, {"EndInPlaceTextEdits"}},
        {false, true, 1, 1, {"EndClipGrabMode"}},
        {false, false, 1, 1, {"ClearSelectionAndRedraw", "ResetDiagramCursors"}},
        {false, false, 0, 1,
         {"CancelDrawingTool 1", "UpdateDrawingPropertiesPanel", "ReleaseDrawingToolButtons",
          "ReleaseScriptToolbarItem"}},
        {false, false, 0, 0, {}},
    };
    for (const Row& row : rows) {
        s = FakePollServices{};
        s.editor = row.editor;
        s.clip = row.clip;
        s.selected = row.selected;
        s.toolType = row.tool;
        PollKeyboard(s, true);
        EXPECT_EQ(s.take(), row.expected);
        // The state is unchanged but ESC is up, so none of the four actions may run.
        PollKeyboard(s, false);
        EXPECT_EQ(s.take(), Calls{});
    }
}

TEST_F(Poll, DeleteActsOncePerPressAndOnlyWhenTheDiagramMayChange)
{
    s.selected = 1;
    hold(user::VK_DELETE);
    // Two polls with the key held make one command.
    PollKeyboard(s, false);
    PollKeyboard(s, false);
    EXPECT_EQ(s.take(), (Calls{"DeleteSelectionCommand"}));
    release(user::VK_DELETE);
    PollKeyboard(s, false);

    struct Row {
        const char* what;
        bool canChange, keepsKeys, documents, inFront;
    };
    // A selection is still there in each row, and each row has one reason to ignore the key. With
    // canChange true, no field keeping keys, no document focus and the window in front, the same
    // press deletes.
    for (const Row& row : {Row{"locked, powered or troubleshooting", false, false, false, true},
                           Row{"focus in a text field", true, true, false, true},
                           Row{"focus in a log list", true, false, true, true},
                           Row{"main window behind", true, false, false, false}}) {
        s.canChange = row.canChange;
        s.keepsKeys = row.keepsKeys;
        s.documentsFocused = row.documents;
        s.inFront = row.inFront;
        hold(user::VK_DELETE);
        PollKeyboard(s, false);
        // The release must be polled too. Otherwise the next row's key would look held over from
        // this one, and its empty result would prove nothing.
        release(user::VK_DELETE);
        PollKeyboard(s, false);
        EXPECT_EQ(s.take(), Calls{}) << row.what;
    }
}

TEST_F(Poll, CtrlTabSelectsTheNextObjectOncePerPress)
{
    hold(user::VK_CONTROL);
    hold(user::VK_TAB);
    PollKeyboard(s, false);
    PollKeyboard(s, false);
    // Shift turns the step backwards, recorded as -1. Tab is let go and pressed again because a
    // held Tab acts once.
    hold(user::VK_SHIFT);
    release(user::VK_TAB);
    PollKeyboard(s, false);
    hold(user::VK_TAB);
    PollKeyboard(s, false);
    EXPECT_EQ(s.take(), (Calls{"SelectNextDrawingObject 0", "SelectNextDrawingObject -1"}));
}

TEST_F(Poll, ArrowsActAtPressAfterTheFirstDelayThenEvery16Milliseconds)
{
    hold(user::VK_RIGHT);
    // The press acts at 1000 and the first repeat comes 150 ms later: 1149 is too early, 1150
    // acts. After that 16 ms must pass, so 1160 does nothing, 1166 acts, 1170 does nothing and
    // 1182 acts.
    const uint32_t times[] = {1000, 1100, 1149, 1150, 1160, 1166, 1170, 1182};
    std::vector<uint32_t> actedAt;
    for (uint32_t t : times) {
        s.now = t;
        PollKeyboard(s, false);
        if (!s.take().empty()) actedAt.push_back(t);
    }
    EXPECT_EQ(actedAt, (std::vector<uint32_t>{1000, 1150, 1166, 1182}));
    release(user::VK_RIGHT);
    PollKeyboard(s, false);
    EXPECT_EQ(pollState().ArrowPhase, ArrowRepeat::Idle);

    struct Row {
        int key;
        bool shift, ctrl, canChange, keepsKeys;
        Calls expected;
    };
    // The first number is the arrow: Up 1, Down 2, Left 3, Right 4. Ctrl makes the second number
    // -1, and Shift resizes instead of moving.
    const Row rows[] = {
        {user::VK_UP, false, false, true, false, {"Nudge 1 0"}},
        {user::VK_LEFT, false, true, true, false, {"Nudge 3 -1"}},
        {user::VK_DOWN, true, false, true, false, {"Resize 2"}},
        {user::VK_RIGHT, false, false, false, false, {}},
        {user::VK_RIGHT, false, false, true, true, {}},
    };
    for (const Row& row : rows) {
        resetInput();
        s = FakePollServices{};
        s.canChange = row.canChange;
        s.keepsKeys = row.keepsKeys;
        hold(row.key);
        if (row.shift) hold(user::VK_SHIFT);
        if (row.ctrl) hold(user::VK_CONTROL);
        PollKeyboard(s, false);
        EXPECT_EQ(s.take(), row.expected) << row.key;
        if (row.keepsKeys) {
            EXPECT_EQ(pollState().ArrowPhase, ArrowRepeat::Idle) << "the repeat clock resets";
        }
    }
}

TEST_F(Poll, AnArrowPressedSinceTheLastTickActsOnceEvenWhenLetGo)
{
    // Pressed and let go before the tick: one step, no repeat after it.
    s.now = 1000;
    // Marks a key-down that came in between two ticks. The key state itself shows no arrow held,
    // so without this mark the short press would be lost.
    pollState().ArrowPressed = 4;
    PollKeyboard(s, false);
    EXPECT_EQ(s.take(), Calls{"Nudge 4 0"});
    EXPECT_EQ(pollState().ArrowPhase, ArrowRepeat::Idle);
    EXPECT_EQ(pollState().ArrowPressed, 0) << "the tick took it";
    // 200 ms on, past the first delay: a press that was already let go must not repeat.
    s.now = 1200;
    PollKeyboard(s, false);
    EXPECT_TRUE(s.take().empty());

    // A second press of a key still seen held acts at once, not after the repeat delay.
    hold(user::VK_RIGHT);
    pollState().ArrowPressed = 4;
    PollKeyboard(s, false);
    // 30 ms after the step at 1200 is inside the 150 ms delay, so a key that is just held gives
    // nothing more.
    s.now = 1230;
    PollKeyboard(s, false);
    EXPECT_EQ(s.take(), Calls{"Nudge 4 0"}) << "held: the repeat waits";
    // Still inside that delay at 1240, but a new press is marked, so it acts at once.
    pollState().ArrowPressed = 4;
    s.now = 1240;
    PollKeyboard(s, false);
    EXPECT_EQ(s.take(), Calls{"Nudge 4 0"});

    // A field that keeps its keys drops the press.
    release(user::VK_RIGHT);
    // The press is used up as well as ignored; left standing, it would move the object once the
    // focus leaves the field.
    s.keepsKeys = true;
    pollState().ArrowPressed = 1;
    PollKeyboard(s, false);
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(pollState().ArrowPressed, 0);
}

TEST(KeyTests, TheFirstArrowAndTheLowestFunctionKeyWin)
{
    // These are plain tests without the fixture, so the shared key state is reset by hand at the
    // start and at the end.
    user::ResetKeyState();
    EXPECT_EQ(GetArrowKeyDown(), 0);
    EXPECT_EQ(GetFunctionKeyDown(), 0);
    user::NotifyKeyDown(user::VK_RIGHT);
    // Right went down first, yet Down is reported: the order of the arrow numbers decides, 2
    // before 4, not the order of pressing.
    user::NotifyKeyDown(user::VK_DOWN);
    EXPECT_EQ(GetArrowKeyDown(), 2);
    user::NotifyKeyDown(user::VK_F12);
    EXPECT_EQ(GetFunctionKeyDown(), 12);
    // Four past F1 is F5, which wins over the F12 still held.
    user::NotifyKeyDown(user::VK_F1 + 4);
    EXPECT_EQ(GetFunctionKeyDown(), 5);
    user::NotifyKeyDown(user::VK_SPACE);
    EXPECT_TRUE(IsSpaceKeyDown());
    EXPECT_FALSE(IsTabKeyDown());
    user::ResetKeyState();
}

TEST(HoverPointer, KindsOfWhatLiesUnderThePointer)
{
    struct Row {
        const char* what;
        HoverInputs in;
        int32_t kind;
    };
    // The first field is the interface mode, and 1 settles the result whatever the rest holds. The
    // third field blocks the pointer at 1 but not at 3, as the empty symbol box shows. The last
    // field decides for an empty cell, 14 against -1, while a symbol gives 11 even with it at 0.
    const Row rows[] = {
        {"connecting lines", {1, false, 0, false, 0, 0, 0, 0, 0}, 15},
        {"troubleshooting", {0, true, 0, false, 2, 2, 1, 9, 1}, -1},
        {"editor open", {0, false, 0, true, 2, 2, 1, 9, 1}, -1},
        {"powered", {0, false, 1, false, 2, 2, 1, 9, 1}, -1},
        {"no cell", {0, false, 0, false, 0, 3, 1, 0, 1}, -1},
        {"empty symbol box", {0, false, 3, false, 2, 2, 1, 0, 1}, 14},
        {"empty stub", {0, false, 0, false, 2, 2, 8, 0, 1}, 15},
        {"empty, flag 0", {0, false, 0, false, 2, 2, 1, 0, 0}, -1},
        {"description", {0, false, 0, false, 2, 2, 2, 9, 1}, 17},
        {"wire id box", {0, false, 0, false, 2, 2, 19, -1, 0}, 17},
        {"crossover", {0, false, 0, false, 2, 2, 9, -1, 1}, 11},
        {"symbol", {0, false, 0, false, 2, 2, 1, 9, 0}, 11},
    };
    for (const Row& row : rows) EXPECT_EQ(hoverPointerKind(row.in), row.kind) << row.what;
}
