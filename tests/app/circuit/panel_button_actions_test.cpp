// Panel-button actions on the real engine: two start/stop copies operated by
// hand, with a switch group in the second copy's START and STOP cells and
// two breakers beside the first copy's seal-in; and the push-button circuit
// under the run's passes for a held head and a repeating right button.

#include "app/circuit/assignment_links.h"
#include "app/circuit/panel_button_actions.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "tests/app/circuit/run_fixture.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::frame;

// The three extra symbols take the indexes directly after the circuit's motor symbol.
// kBreaker66Symbol has to stay the highest of them, because SetUp sizes the symbol array by it.
constexpr int32_t kSwitchSymbol = startstop::kMotorSymbol + 1;
constexpr int32_t kBreaker69Symbol = kSwitchSymbol + 1, kBreaker66Symbol = kSwitchSymbol + 2;
constexpr int32_t kRungs = 2 * startstop::kRungsPerCopy;
// Class types as a record's ClassType holds them; they decide which kind of operation an entry can
// make.
constexpr int32_t kContact = 10, kSwitch = 2, kBreaker = 16, kPushButton = 14;
constexpr int32_t kNOSwitchClass = 3;

struct Entry {
    int32_t classType;
    Cell cell;
    int32_t code;
};

// Slots count from 1: the index is raised before the entry is written, so slot 0 stays zero. Two
// entries fill slots 1 and 2 and give an EntryCount of 2.
rw::PBASSIGNMENT panelRecord(std::initializer_list<Entry> entries)
{
    rw::PBASSIGNMENT record{};
    size_t i = 0;
    for (const Entry& e : entries) {
        ++i;
        record.ClassType[i] = e.classType;
        record.Rung[i] = e.cell.rung;
        record.Plane[i] = e.cell.plane;
        record.Column[i] = e.cell.column;
        record.Action[i] = e.code;
    }
    record.EntryCount = static_cast<int32_t>(i);
    return record;
}

// The engine keeps its circuit, groups, power and access flag in global state, so SetUp builds all
// of it and TearDown has to undo it for the next test.
class PanelButtonActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper returns only from the helper; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        startstop::buildCircuit(2);
        // Groups left from elsewhere would shift the numbering, and one test expects the switches
        // in group 1.
        emptyGroups();
        const startstop::Copy first = startstop::copyAt(0), second = startstop::copyAt(1);
        for (const startstop::Copy& c : {first, second}) // START open: nothing runs at power-on
            SYMBOLPREVIOUSFRAME(c.start().rung, c.start().plane, c.start().column);
        // The array must reach the highest new index before the three symbols are defined.
        SIZELADSYMBOLARRAY(kBreaker66Symbol, 1);
        startstop::defineSymbol(kSwitchSymbol, kSwitch, kNOSwitchClass);
        startstop::defineSymbol(kBreaker69Symbol, kBreaker, 69);
        startstop::defineSymbol(kBreaker66Symbol, kBreaker, 66);
        startstop::place(switchA_, kSwitchSymbol);
        startstop::place(switchB_, kSwitchSymbol);
        startstop::place(breaker69_, kBreaker69Symbol);
        startstop::place(breaker66_, kBreaker66Symbol);
        // Both cells must hold their switch before they join. They are given the same class and
        // number, so a press on either one moves both.
        ASSERT_EQ(AddSwitchToGroup(switchA_.rung, switchA_.plane, switchA_.column, kNOSwitchClass, 1), 0);
        ASSERT_EQ(AddSwitchToGroup(switchB_.rung, switchB_.plane, switchB_.column, kNOSwitchClass, 1), 0);
        // The second copy's motor becomes a wire: closing its timed contact shorts the rails.
        startstop::place(second.m(), startstop::kWire);
        SETRUNGUSAGEARRAY(0, 0);
        powerSwitchServices().UpdateInterfaceState = nullptr;
        // Power comes on last, once the cells and groups are in place. The check for 1 then proves
        // that the altered circuit starts without a trip, which would read 2.
        startstop::powerOn(kRungs);
        ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
    }
    void TearDown() override
    {
        // Troubleshooting access is global, so it is cleared here too, in case a test ends before
        // clearing it itself.
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        resetRunLoop();
        resetPowerSwitchServices();
        // The power goes off while the circuit is still there; the cells are cleared last.
        startstop::powerOff(kRungs);
        emptyGroups();
        startstop::clearCircuit();
    }
    static void emptyGroups()
    {
        for (const int32_t table : {0, 1}) {
            SIZELADGROUPARRAY(table, 0, 0);
            SIZELADGROUPPTRSARRAY(table, 0, 0);
        }
    }

    testing::MessageRecorder messages_;
    // Members are initialised in the order of their declaration, and the switch cells are taken
    // from second_, so this line must stay above theirs.
    const startstop::Copy first_ = startstop::copyAt(0), second_ = startstop::copyAt(1);
    const Cell switchA_ = second_.start(), switchB_ = second_.stop();
    const Cell breaker69_{2, startstop::kHorizontal, 3}, breaker66_{2, startstop::kHorizontal, 4};
};

// Rung 99 lies beyond the diagram. Its entry must neither fail nor end the list: the START entry
// after it still takes the contact from frame 0 to 1, which pulls CR in.
TEST_F(PanelButtonActions, AContactActionStartsTheCircuitAndEntriesOutsideTheDiagramAreSkipped)
{
    PerformPanelButtonActions(panelRecord({{kContact, {99, 1, 2}, 0}, {kContact, first_.start(), 2}}));
    EXPECT_EQ(frame(first_.start()), 1);
    EXPECT_TRUE(startstop::energized(first_.cr()));
    EXPECT_EQ(GETGLBPOWERSWITCH(), 1);
}

// Code 0 toggles. The first entry takes the whole group from 0 to 1, and the second finds its
// group already pressed. Code 1 through the other member then brings both back to 0, so either
// cell can stand for the group.
TEST_F(PanelButtonActions, TwoMembersOfOneSwitchGroupPressTheGroupOnce)
{
    ASSERT_EQ(GETLADINDEXASSIGNMENT2PTR(switchA_.rung, switchA_.plane, switchA_.column), 1);
    PerformPanelButtonActions(panelRecord({{kSwitch, switchA_, 0}, {kSwitch, switchB_, 0}}));
    EXPECT_EQ(frame(switchA_), 1) << "pressed twice would have put it back";
    EXPECT_EQ(frame(switchB_), 1);
    PerformPanelButtonActions(panelRecord({{kSwitch, switchB_, 1}}));
    EXPECT_EQ(frame(switchA_), 0);
    EXPECT_EQ(frame(switchB_), 0);
}

// Code 1 opens a breaker (frame 1) and code 0 closes it (frame 0). The same two-entry record is
// performed with the access flag set and then cleared, so the flag alone explains why the class 66
// breaker moves only the second time.
TEST_F(PanelButtonActions, BreakerActionsInTroubleshootingAccessOperateClass69Only)
{
    const rw::PBASSIGNMENT open = panelRecord({{kBreaker, breaker69_, 1}, {kBreaker, breaker66_, 1}});
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    PerformPanelButtonActions(open);
    EXPECT_EQ(frame(breaker69_), 1);
    EXPECT_EQ(frame(breaker66_), 0);
    // A contact entry does nothing in troubleshooting access either.
    PerformPanelButtonActions(panelRecord({{kContact, first_.start(), 2}}));
    EXPECT_EQ(frame(first_.start()), 0);

    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
    PerformPanelButtonActions(open);
    EXPECT_EQ(frame(breaker66_), 1);
    PerformPanelButtonActions(panelRecord({{kBreaker, breaker69_, 0}}));
    EXPECT_EQ(frame(breaker69_), 0);
}

// Closing the timed contact puts the wire across the rails and the power goes from 1 to 2. The
// START entry is valid and lies in the other copy, so its frame staying 0 shows that the list was
// abandoned after the trip.
TEST_F(PanelButtonActions, AShortTripsTheBreakerAndSkipsTheLaterActions)
{
    PerformPanelButtonActions(panelRecord({{kContact, second_.trContact(), 0}, {kContact, first_.start(), 2}}));
    EXPECT_EQ(GETGLBPOWERSWITCH(), 2);
    EXPECT_EQ(frame(first_.start()), 0);
    EXPECT_EQ(messages_.shown.size(), 1u) << "the trip is reported";
}

// The push-button circuit under the run's passes (a fake clock).
class PanelButtonsWhileRunning : public runtest::RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // The size is given as the last button index: buttons count from 0 to 19.
        SIZEPANELBUTTONASSIGNMENTARRAY(19);
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
    }
    void TearDown() override
    {
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
        // The held flags outlive the window code that sets them. One left at 1 would turn the next
        // press of that button into a no-op.
        panelButtonHeldFlags().fill(0);
        RunFixture::TearDown();
    }
    const startstop::Copy c_ = startstop::copyAt(0);
};

// START goes to frame 1 at once and stays there through 60 units of the fake clock, because
// button_ still reports the left button. After the release the head falls back to 0 while CR holds
// itself through the seal-in.
TEST_F(PanelButtonsWhileRunning, APressedHeadStaysInWhileTheMouseButtonIsDown)
{
    SETPANELBUTTONSTRUCTURE(3, panelRecord({{kPushButton, c_.start(), 2}}));
    button_ = kLeftButton;
    PanelButtonPress(3);
    EXPECT_EQ(frame(c_.start()), 1);
    runUntil(now_ + 60);
    EXPECT_EQ(frame(c_.start()), 1) << "held while the button is down";
    EXPECT_TRUE(energized(c_.cr()));
    button_ = 0;
    // A change of button_ during the run is followed by this call before the clock moves on, so
    // that the passes take notice of it.
    NoteRunInput();
    runUntil(now_ + 30);
    EXPECT_EQ(frame(c_.start()), 0);
    EXPECT_TRUE(energized(c_.cr())) << "sealed in";

    SETPANELBUTTONSTRUCTURE(4, panelRecord({{kPushButton, c_.stop(), 2}}));
    panelButtonHeldFlags()[4] = 1; // a press being handled: the next is a no-op
    PanelButtonPress(4);
    runUntil(now_ + 30);
    EXPECT_TRUE(energized(c_.cr()));
    panelButtonHeldFlags()[4] = 0;
    // With the flag cleared the same press works. The mouse button is already up, so STOP is only
    // tapped, yet CR stays out because its seal-in has opened.
    PanelButtonPress(4);
    runUntil(now_ + 30);
    EXPECT_FALSE(energized(c_.cr()));
    // Both presses must have cleared their own flags, or those buttons would stay dead.
    EXPECT_EQ(panelButtonHeldFlags(), (std::array<int32_t, kPanelButtonCount>{}));
}

// The callback has to run once in a pass, neither more nor less, so its count is compared with the
// number of passes that runUntil returns.
TEST_F(PanelButtonsWhileRunning, ActionsRepeatOncePerPassWhileTheRightButtonIsDown)
{
    int32_t runs = 0;
    button_ = kRightButton;
    RepeatWhileRightButtonDown([&runs] { ++runs; });
    const int32_t passes = runUntil(now_ + 35);
    // Without this lower bound the comparison below would also hold for zero runs in zero passes.
    EXPECT_GE(runs, 3);
    EXPECT_EQ(runs, passes);
    button_ = 0;
    NoteRunInput();
    runUntil(now_ + 30);
    // The count is taken after the passes that notice the release, so only a revived repeat could
    // raise it later.
    const int32_t afterRelease = runs;
    button_ = kRightButton; // down again: the repeat was dropped for good
    NoteRunInput();
    runUntil(now_ + 30);
    EXPECT_EQ(runs, afterRelease);
}

} // namespace
} // namespace relaywright
