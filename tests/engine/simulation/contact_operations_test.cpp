// Moving assigned contacts and switches: break before make over a relay list,
// stuck contacts, frame limits, changeover contacts, timed load switches,
// switch groups and the short check after the make step.

#include "engine/model/assignments.h"
#include "engine/model/model_services.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/contact_operations.h"
#include "engine/simulation/run_hooks.h"
#include "shared/records/record_codec.h"
#include "tests/engine/simulation/compile_fixture.h"

#include <functional>
#include <vector>

namespace rw16::testing {
namespace {

// Runs the break and make routines for relay contacts and load switches on a small diagram and
// checks what moved. A test places symbols, links parents to children with assign, enters the
// parents in a run list and puts pending moves or a load state in the parent's kRunState. The OPEN
// routine has to run before the CLOSE routine, since both work on the same parent words. Results
// are read back from each child's kFrame and from the conductor byte at its symbol centre.
constexpr int32_t kParentSymbol = 1;
constexpr int32_t kNCContact = 2, kNOContact = 3, kChangeover = 4, kNCSwitch = 5, kNOSwitch = 6;

class ContactOperations : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        makeDiagram(2, 8);
        defineSymbol(kParentSymbol, 7, 7);
        defineSymbol(kNCContact, 3, 23);
        defineSymbol(kNOContact, 3, 24);
        defineSymbol(kChangeover, 3, 60);
        defineSymbol(kNCSwitch, 2, 2);
        defineSymbol(kNOSwitch, 2, 3);
        savedFrames_ = modelServices().classMaxFrames;
        modelServices().classMaxFrames = [](int32_t) { return 2; };
        // The cells are still empty here, so the used area is given as rung 2, column 8 instead of
        // being worked out from them.
        prepareMapsFor(2, 8);
        runHooks().showRemainingDelay = [this](CellAddress, float remaining, float, int32_t colour) {
            shown_.push_back({remaining, colour});
            return 1;
        };
    }
    void TearDown() override
    {
        // The hook set in SetUp captures this fixture, so it has to go before the fixture does; a
        // later test would otherwise call into a dead object.
        resetRunHooks();
        modelServices().classMaxFrames = savedFrames_;
        // The base TearDown does not clear the assignment and switch group tables, so rows left
        // here would still be there for the next test.
        assignmentTable() = {};
        assignmentRanges() = {};
        groupMembers(GroupKind::Switch) = {};
        groupRanges(GroupKind::Switch) = {};
        CompileFixture::TearDown();
    }


    // Puts all members in group 1. The tables count from 1 and entry 0 stays unused: three members
    // give the range {1, 3}, and each member cell gets group number 1.
    static void switchGroup(const std::vector<CellAddress>& members)
    {
        groupMembers(GroupKind::Switch).dim(0, static_cast<int32_t>(members.size()));
        groupRanges(GroupKind::Switch).dim(0, 1);
        *groupRanges(GroupKind::Switch).at(1) = {1, static_cast<int16_t>(members.size())};
        for (size_t i = 0; i < members.size(); ++i) {
            *groupMembers(GroupKind::Switch).at(static_cast<int32_t>(i + 1)) = {0, members[i].rung, members[i].plane,
                                                                             members[i].column};
            setField(members[i], cellfield::kDeviceGroup, 1);
        }
    }

    // Replaces the whole run list with the given devices in records 1..n, filling in only their
    // positions. The order given is the order of the records.
    static void listOf(int32_t list, const std::vector<CellAddress>& devices)
    {
        EngineArray<CircuitRunRecord>& records = *circuitRunList(list);
        records.dim(0, static_cast<int32_t>(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i) {
            CircuitRunRecord& r = *records.at(static_cast<int32_t>(i + 1));
            r.rung = static_cast<int16_t>(devices[i].rung);
            r.plane = static_cast<int16_t>(devices[i].plane);
            r.column = static_cast<int16_t>(devices[i].column);
        }
    }

    static uint8_t conductor(CellAddress a) { return byteAt(*mapPointOfCode(kSymbolCentre, a)); }
    static void setConductor(CellAddress a, uint8_t v) { setFlowByte(*mapPointOfCode(kSymbolCentre, a), v); }
    static int32_t frame(CellAddress a) { return field(a, cellfield::kFrame); }
    static int32_t status(CellAddress a) { return field(a, cellfield::kRunState); }
    static void setFloat(CellAddress a, size_t offset, float v) { setCellFloat(cell(a), offset, v); }

    struct Shown {
        float remaining;
        int32_t colour;
    };
    std::vector<Shown> shown_;
    std::function<int32_t(int32_t)> savedFrames_;
};

const CellAddress kRelay{1, 1, 1};
const CellAddress kNC{1, 1, 2}, kNO{1, 1, 3}, kStuckNO{1, 1, 4}, kOther{1, 1, 5};

TEST_F(ContactOperations, RelayListOpensEverythingBeforeClosingAndConsumesItsBits)
{
    placeSymbol(kRelay, kParentSymbol);
    placeSymbol(kNC, kNCContact);
    placeSymbol(kNO, kNOContact);
    placeSymbol(kStuckNO, kNOContact);
    setField(kStuckNO, cellfield::kDefective, 2); // contact set 1 held (stuck open)
    // The closed state of the NC contact is drawn by hand, because no compile runs in this test;
    // the NO contacts start open with the freshly reset map.
    setConductor(kNC, kConductor);
    assign({{kRelay, {{kNC}, {kNO}, {kStuckNO}}}});
    listOf(kTwoWireStandardRelayList, {kRelay});
    // The word starts at 2 + 8 = 10. The break step takes bit 1 and leaves 8, the make step takes
    // bit 3 and leaves 0.
    setField(kRelay, cellfield::kRunState, (1 << 1) | (1 << 3)); // activate NC and NO, instantaneous

    OPENCONTACTS(kTwoWireStandardRelayList);
    EXPECT_EQ(conductor(kNC), kNoConductor);
    EXPECT_EQ(frame(kNC), 1);
    EXPECT_EQ(conductor(kNO), kNoConductor); // nothing closed in the break step
    EXPECT_EQ(frame(kNO), 0);
    EXPECT_EQ(status(kRelay), 1 << 3);

    // An odd starting value shows that the routine writes the flag itself, even when it finds no
    // short.
    int32_t shortFlag = -7;
    CLOSECONTACTS(kTwoWireStandardRelayList, shortFlag);
    EXPECT_EQ(shortFlag, 0);
    EXPECT_EQ(conductor(kNO), kConductor);
    EXPECT_EQ(frame(kNO), 1);
    EXPECT_EQ(frame(kStuckNO), 1); // the picture moves,
    EXPECT_EQ(conductor(kStuckNO), kNoConductor); // the conductor is held
    EXPECT_EQ(status(kRelay), 0);
}

TEST_F(ContactOperations, ContactsThatCannotMoveAreLeftAloneAndNotCounted)
{
    placeSymbol(kRelay, kParentSymbol);
    placeSymbol(kNO, kNOContact);
    placeSymbol(kOther, kChangeover);
    // Both children keep the default reaction 0, the instantaneous kind; the last argument of the
    // calls below picks instantaneous (0) or delayed (1) children.
    assign({{kRelay, {{kNO}, {kOther}}}});
    setField(kNO, cellfield::kFrame, 1); // already at its last frame
    setField(kOther, cellfield::kFrame, 1);
    EXPECT_EQ(ACTIVATENOAUXCONTACTS(1, 1, 1, 0), 0);
    EXPECT_EQ(conductor(kNO), kNoConductor);
    EXPECT_EQ(frame(kNO), 1);

    setField(kNO, cellfield::kFrame, 0);
    setField(kOther, cellfield::kFrame, 0);
    setConductor(kNO, kConductor);
    EXPECT_EQ(DEACTIVATENCAUXCONTACTS(1, 1, 1, 0), 0); // an NO contact and a changeover at rest
    EXPECT_EQ(frame(kOther), 0);
    EXPECT_EQ(ACTIVATENOAUXCONTACTS(1, 1, 1, 1), 0); // no delayed children
    EXPECT_EQ(ACTIVATENCAUXCONTACTS(1, 1, 6, 0), 0); // no parent there
}

TEST_F(ContactOperations, MakeStepReportsAShortEvenWhenTheLastDeviceMovedNothing)
{
    const CellAddress second{2, 1, 1};
    placeSymbol(kRelay, kParentSymbol);
    placeSymbol(second, kParentSymbol);
    placeSymbol(kNO, kNOContact);
    // The second relay has no children, so the last device in the list moves nothing; the move
    // made for the first must still lead to the short check.
    assign({{kRelay, {{kNO}}}, {second, {}}});
    listOf(kTwoWireStandardRelayList, {kRelay, second});
    setField(kRelay, cellfield::kRunState, 1 << 3);
    // Reports 3 for as long as the NO contact conducts, which it still does at the second call;
    // the 0 expected there can thus only come from skipping the check.
    runHooks().circuitShorted = [] { return conductor(kNO) == kConductor ? 3 : 0; };
    int32_t shortFlag = 0;
    CLOSECONTACTS(kTwoWireStandardRelayList, shortFlag);
    EXPECT_EQ(shortFlag, 3);
    // Nothing moved: no check, no short.
    CLOSECONTACTS(kTwoWireStandardRelayList, shortFlag);
    EXPECT_EQ(shortFlag, 0);
}

// A load at (1, 1, 1) whose change started at t = 100 s, with one switch.
class LoadSwitches : public ContactOperations {
protected:
    // Cell kNC holds whichever switch is passed, NC or NO. Property1 of the load is the time its
    // change began, whereas Property1 and Property2 of the switch are its activation and
    // deactivation delays.
    void placeLoad(int32_t switchSymbol, float activation, float deactivation, int32_t state)
    {
        placeSymbol(kRelay, kParentSymbol);
        placeSymbol(kNC, switchSymbol);
        assign({{kRelay, {{kNC}}}});
        listOf(kLoadList, {kRelay});
        setFloat(kRelay, rw::LadIndexOffset::Property1, 100.0f);
        setFloat(kNC, rw::LadIndexOffset::Property1, activation);
        setFloat(kNC, rw::LadIndexOffset::Property2, deactivation);
        setField(kRelay, cellfield::kRunState, state);
    }
    // One switch step of the pass at time `now`: the load's state after the
    // break step and after the make step.
    std::pair<int32_t, int32_t> pass(float now)
    {
        OPENSWITCHES(kLoadList, now);
        const int32_t afterBreak = status(kRelay);
        int32_t shortFlag = 0;
        CLOSESWITCHES(kLoadList, now, shortFlag);
        return {afterBreak, status(kRelay)};
    }
};

TEST_F(LoadSwitches, TwoSecondActivationDelayRunsThenTheLoadGoesThroughElevenToOn)
{
    struct Case {
        int32_t symbol;
        uint8_t closedBefore;
    };
    for (const Case c : {Case{kNOSwitch, kNoConductor}, Case{kNCSwitch, kConductor}}) {
        placeLoad(c.symbol, 2.0f, 0.0f, kLoadJustEnergized);
        // Both cases use the same cell, so the frame and status left operated by the first have to
        // be put back for the second.
        setField(kNC, cellfield::kFrame, 0);
        setField(kNC, cellfield::kRunState, 0);
        setConductor(kNC, c.closedBefore);
        shown_.clear();
        EXPECT_EQ(pass(100.5f), std::make_pair(kLoadJustEnergized, kLoadJustEnergized)) << c.symbol;
        EXPECT_EQ(pass(101.5f), std::make_pair(kLoadJustEnergized, kLoadJustEnergized)) << c.symbol;
        ASSERT_EQ(shown_.size(), 2u) << c.symbol; // the switch of its step shows the time left
        // The delay ends at 100 + 2 = 102 s, so 1.5 s are left at 100.5; the pass at 102.5 is the
        // first one past the end.
        EXPECT_FLOAT_EQ(shown_[0].remaining, 1.5f);
        EXPECT_EQ(shown_[0].colour, 2);
        EXPECT_EQ(status(kNC), 1); // the timing switch's status word
        EXPECT_EQ(frame(kNC), 0);
        EXPECT_EQ(conductor(kNC), c.closedBefore);

        // An NC switch moves in the break step, an NO switch in the make step.
        EXPECT_EQ(pass(102.5f), std::make_pair(kLoadNCOperated, kLoadOn)) << c.symbol;
        EXPECT_EQ(frame(kNC), 1);
        EXPECT_EQ(conductor(kNC), c.closedBefore == kConductor ? kNoConductor : kConductor);
    }
}

TEST_F(LoadSwitches, NegativeDeactivationDelayKeepsTheSwitchOperated)
{
    // The NO switch would open in the break step. With a delay of -1 it stays put, yet the load
    // still moves on through kLoadNOReturned to kLoadOff.
    placeLoad(kNOSwitch, 0.0f, -1.0f, kLoadJustDeEnergized);
    setField(kNC, cellfield::kFrame, 1);
    setConductor(kNC, kConductor);
    EXPECT_EQ(pass(100.5f), std::make_pair(kLoadNOReturned, kLoadOff));
    EXPECT_EQ(frame(kNC), 1);
    EXPECT_EQ(conductor(kNC), kConductor);
}

TEST_F(LoadSwitches, GroupedSwitchOperatesItsWholeGroupInTheSameCall)
{
    placeLoad(kNOSwitch, 0.0f, 0.0f, kLoadJustEnergized);
    placeSymbol(kNO, kNOSwitch);
    placeSymbol(kStuckNO, kNCSwitch); // an NC switch of the group waits for the NC routine
    // Only the switch in kNC is assigned to the load; the other two can be reached through group 1
    // alone.
    switchGroup({kNC, kNO, kStuckNO});
    EXPECT_EQ(ACTIVATENOSWITCH(1, 1, 1, 0, 100.5f), kSwitchMoved);
    EXPECT_EQ(frame(kNC), 1);
    EXPECT_EQ(frame(kNO), 1);
    EXPECT_EQ(conductor(kNO), kConductor);
    EXPECT_EQ(frame(kStuckNO), 0);
}

} // namespace
} // namespace rw16::testing
