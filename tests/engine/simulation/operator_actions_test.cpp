// Operator actions during a run: push buttons, multi-position heads, manual
// contacts (the class table of CONTACTSTATECHANGED), push-to-test indicators,
// switch and breaker groups; break before make with a pass between, logs and
// the short check after a closing.

#include "engine/simulation/operator_actions.h"
#include "engine/simulation/simulation_pass.h"
#include "tests/engine/simulation/run_fixture.h"

#include <array>
#include <functional>

namespace rw16::testing {
namespace {

// The names tell how the cells are used in the first test; in the multi-position test kNC holds an
// NO contact too. All lie side by side in rung 1, plane 1.
const CellAddress kHead{1, 1, 1}, kNC{1, 1, 2}, kNO{1, 1, 3}, kOther{1, 1, 4};

// What each pass saw: the centre conductors of kNC and kNO as "NC/NO" digits.
std::vector<std::string>* passLog = nullptr;
// Sits in the Loads tester slot, so it runs within each pass and appends what the map holds at
// that moment. passLog links this free function to the running fixture; while it is null nothing
// is recorded.
int32_t recordPass()
{
    if (passLog) {
        const auto bit = [](CellAddress a) {
            return std::to_string(flowMap().valueAt(*mapPointOfCode(kSymbolCentre, a)));
        };
        passLog->push_back(bit(kNC) + bit(kNO));
    }
    return 0;
}

class OperatorActions : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        makeDiagram(2, 6);
        savedTester_ = deviceTester(TesterSlot::Loads);
        setDeviceTester(TesterSlot::Loads, &recordPass);
        passLog = &passes_;
        SETGLBPOWERSWITCH(kPowerOn);
    }
    void TearDown() override
    {
        passLog = nullptr;
        setDeviceTester(TesterSlot::Loads, savedTester_);
        RunFixture::TearDown();
    }
    // Symbol n of class c (class type 2 for all: the type plays no part here).
    void symbols(std::initializer_list<std::pair<int32_t, int32_t>> classes)
    {
        for (const auto& [n, c] : classes) defineSymbol(n, 2, c);
    }
    // Call it after the symbols are placed: it looks at their codes, and only symbol 10 is made
    // conducting. Other contacts closed at rest, such as the breakers, are set by their tests.
    void ready()
    {
        prepareMaps();
        // An NC contact conducts at rest.
        for (CellAddress a : {kNC, kNO, kOther})
            if (field(a, cellfield::kSymbolCode) == kNCContactSymbol) setConductor(a, kConductor);
    }
    // A short whenever the cell's centre conducts.
    void shortWhenClosed(CellAddress a)
    {
        // The map is read when the hook is asked, not here, so the short appears only once the
        // action under test has closed the contact.
        runHooks().circuitShorted = [a] { return conductor(a) == kConductor ? 1 : 0; };
    }

    static constexpr int32_t kNCContactSymbol = 10, kNOContactSymbol = 11;
    std::vector<std::string> passes_;
    DeviceTester savedTester_ = nullptr;
};

TEST_F(OperatorActions, MomentaryPushButtonOpensItsNCContactBeforeClosingItsNO)
{
    symbols({{1, 32}, {kNCContactSymbol, 23}, {kNOContactSymbol, 24}});
    placeSymbol(kHead, 1);
    placeSymbol(kNC, kNCContactSymbol);
    placeSymbol(kNO, kNOContactSymbol);
    assign({{kHead, {{kNC}, {kNO}}}});
    ready();

    // The map goes from 10 at rest to 00, where the pass runs, and then to 01. Making before
    // breaking would show as 11 in the pass log. The flag starts at 7 so that the 0 below proves
    // it was written.
    int32_t shortFlag = 7;
    EXPECT_EQ(PUSHBUTTONCONTROLHEADPRESSED(1, 1, 1, shortFlag), 0);
    EXPECT_EQ(shortFlag, 0);
    EXPECT_EQ(passes_, (std::vector<std::string>{"00"})); // one pass, between break and make
    EXPECT_EQ(conductor(kNO), kConductor);
    EXPECT_EQ(conductor(kHead), kConductor); // an NO head closes its own contact
    EXPECT_EQ(frame(kHead), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"Pressed"}));
    EXPECT_EQ(troubleLines(), (std::vector<std::string>{"Pushbutton pressed"}));

    EXPECT_EQ(PUSHBUTTONCONTROLHEADRELEASED(1, 1, 1, shortFlag), 0);
    EXPECT_EQ(passes_, (std::vector<std::string>{"00", "00"})); // NO opened before the pass
    EXPECT_EQ(conductor(kNC), kConductor);
    EXPECT_EQ(conductor(kHead), kNoConductor);
    EXPECT_EQ(frame(kHead), 0);
    EXPECT_EQ(events().back(), "Released");
    EXPECT_EQ(PUSHBUTTONCONTROLHEADRELEASED(1, 1, 1, shortFlag), 0); // already at rest
    EXPECT_EQ(passes_.size(), 2u);
}

TEST_F(OperatorActions, MaintainedPushButtonStaysPressedAndAnswersTwoWhenPressedAgain)
{
    for (const bool bySymbol : {true, false}) {
        SCOPED_TRACE(bySymbol ? "symbol option" : "cell option");
        // Either source makes the button maintained: the second symbol option set to 1, or 1 << 3,
        // that is 8, in the cell's field. Each round switches on just one of them.
        defineSymbol(1, 2, 32, {0, static_cast<int16_t>(bySymbol ? 1 : 0), 0});
        placeSymbol(kHead, 1);
        setField(kHead, cellfield::kFrame, 0);
        setField(kHead, cellfield::kDefective, bySymbol ? 0 : 1 << 3); // contact-set-2 code 1
        ready();
        int32_t shortFlag = 0;
        EXPECT_EQ(PUSHBUTTONCONTROLHEADPRESSED(1, 1, 1, shortFlag), 1);
        EXPECT_EQ(frame(kHead), 1);
        clearLogs();
        // A press that latches answers 1; a press on the latched head answers 2 without moving or
        // logging anything.
        EXPECT_EQ(PUSHBUTTONCONTROLHEADPRESSED(1, 1, 1, shortFlag), 2);
        EXPECT_EQ(frame(kHead), 1);
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(OperatorActions, PressingIntoAShortReportsItAndSkipsTheRepaint)
{
    symbols({{1, 32}, {kNOContactSymbol, 24}});
    placeSymbol(kHead, 1);
    placeSymbol(kNO, kNOContactSymbol);
    assign({{kHead, {{kNO}}}});
    ready();
    shortWhenClosed(kNO);
    int32_t shortFlag = 0;
    // The return value is 0, as for a press without a short; the short comes back only through the
    // flag, as -1.
    EXPECT_EQ(PUSHBUTTONCONTROLHEADPRESSED(1, 1, 1, shortFlag), 0);
    EXPECT_EQ(shortFlag, -1);
    EXPECT_EQ(conductor(kNO), kConductor); // what moved stays moved
}

TEST_F(OperatorActions, MultiPositionHeadReturnsTheOldPositionsContactsFirst)
{
    multiPositionClass_ = 43;
    symbols({{1, 43}, {kNCContactSymbol, 23}, {kNOContactSymbol, 24}});
    placeSymbol(kHead, 1);
    placeSymbol(kNC, kNOContactSymbol); // closed in position 0
    placeSymbol(kNO, kNOContactSymbol); // closed in position 1
    // The last number of each contact is a mask with one bit per position: 1 << 0 closes kNC in
    // position 0, 1 << 1 closes kNO in position 1.
    assign({{kHead, {{kNC, 0, 1 << 0}, {kNO, 0, 1 << 1}}}});
    ready();
    setField(kNC, cellfield::kFrame, 1);
    setConductor(kNC, kConductor);

    int32_t shortFlag = 0;
    // Direction 2 steps from frame 0 to frame 1, which the logs call position 2 since they count
    // from one. The old contact opens and a pass runs before the new one closes, so the passes
    // read 00 and 01 without an 11 between.
    EXPECT_EQ(MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(2, 1, 1, 1, shortFlag), 2);
    EXPECT_EQ(passes_, (std::vector<std::string>{"00", "01"})); // return, pass, operate, pass
    EXPECT_EQ(frame(kNC), 0);
    EXPECT_EQ(frame(kNO), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"Changed To Position 2"}));
    EXPECT_EQ(troubleLines().back(), "Multi-Position Switch changed to position  2");

    setField(kHead, cellfield::kFrame, 3); // the last position
    clearLogs();
    EXPECT_EQ(MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(2, 1, 1, 1, shortFlag), 0);
    EXPECT_EQ(MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(3, 1, 1, 1, shortFlag), 0); // no such direction
    EXPECT_TRUE(events().empty());
}

// CONTACTSTATECHANGED after the main program set the frame: conductor,
// simulation-log events and troubleshooting line by class.
TEST_F(OperatorActions, ContactStateChangedFollowsTheClassTable)
{
    struct Case {
        int32_t symbolClass;
        int32_t frame;
        int conductor; // -1: not a centre conductor
        std::vector<std::string> events;
        bool troubleLine;
    };
    // Classes 2, 23, 31, 66 and 69 conduct in frame 0, classes 3, 24 and 32 in frame 1. The rows
    // with -1 have no centre state to compare, so they are judged by their one pass and their
    // events.
    const std::vector<Case> cases{
        {2, 0, 1, {"Closed"}, false},           {2, 1, 0, {"Opened"}, false},
        {23, 0, 1, {"Closed"}, false},          {31, 1, 0, {"Opened"}, false},
        {69, 0, 1, {"Breaker Closed"}, true},   {69, 1, 0, {"Breaker Opened"}, true},
        {66, 0, 1, {"Fuse Closed"}, false},     {66, 1, 0, {"Fuse Opened"}, false},
        {3, 1, 1, {"Closed"}, true},            {3, 0, 0, {"Opened"}, true},
        {24, 1, 1, {"Closed"}, true},           {32, 0, 0, {"Opened"}, true},
        {27, 1, -1, {"Toggled"}, true},         {60, 0, -1, {"Toggled"}, true},
        {72, 1, -1, {"Opened", "Closed"}, false}, {71, 0, -1, {"Opened"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.symbolClass * 10 + k.frame);
        defineSymbol(1, 2, k.symbolClass);
        placeSymbol(kHead, 1);
        setField(kHead, cellfield::kFrame, k.frame);
        ready();
        // The conductor starts in the opposite state to the expected one, so a call that leaves it
        // alone fails.
        setConductor(kHead, k.conductor == 0 ? kConductor : kNoConductor);
        clearLogs();
        passes_.clear();
        EXPECT_EQ(CONTACTSTATECHANGED(1, 1, 1, 0, 1), 0);
        if (k.conductor >= 0) EXPECT_EQ(conductor(kHead), k.conductor);
        else EXPECT_EQ(passes_.size(), 1u); // break, pass, make
        EXPECT_EQ(events(), k.events);
        EXPECT_EQ(troubleLines().size(), k.troubleLine ? 1u : 0u);
    }
}

TEST_F(OperatorActions, ContactStateChangedHonoursStuckCodesOnlyWhenAsked)
{
    symbols({{1, 24}, {2, 7}});
    placeSymbol(kHead, 1);
    placeSymbol(kOther, 2);
    setField(kHead, cellfield::kFrame, 1);
    setField(kHead, cellfield::kDefective, 2); // contact set 1 held
    ready();
    // The last argument asks for the stuck codes to be honoured. The contact then stays open, yet
    // Closed is logged; with 0 in its place the same contact conducts.
    EXPECT_EQ(CONTACTSTATECHANGED(1, 1, 1, 0, 1), 0);
    EXPECT_EQ(conductor(kHead), kNoConductor);
    EXPECT_EQ(events(), (std::vector<std::string>{"Closed"}));
    EXPECT_EQ(CONTACTSTATECHANGED(1, 1, 1, 0, 0), 0);
    EXPECT_EQ(conductor(kHead), kConductor);

    // A relay coil shorted during the run conducts, and the short is reported.
    setField(kOther, cellfield::kDefective, 4);
    shortWhenClosed(kOther);
    EXPECT_EQ(CONTACTSTATECHANGED(1, 1, 4, 0, 1), -1);
    EXPECT_EQ(conductor(kOther), kConductor);
}

TEST_F(OperatorActions, ClosingAManualContactIntoAShortAnswersMinusOneWithClosedLogged)
{
    defineSymbol(1, 2, 3);
    placeSymbol(kHead, 1);
    setField(kHead, cellfield::kFrame, 1);
    ready();
    shortWhenClosed(kHead);
    // The short changes the answer and not the log: the contact's event is there although the call
    // reports -1.
    EXPECT_EQ(CONTACTSTATECHANGED(1, 1, 1, 0, 1), -1);
    EXPECT_EQ(events(), (std::vector<std::string>{"Closed"}));
}

TEST_F(OperatorActions, PushToTestIndicatorLeavesItsMarks)
{
    defineSymbol(1, 2, 5);
    placeSymbol(kHead, 1);
    ready();
    int32_t unused = 9;
    EXPECT_EQ(INDICATORPUSHTOTESTRELEASED(1, 1, 1, unused), 0);
    // An action is answered with 1 only from the other state: the first press gives 1, a second 0,
    // the release 1, and the release above, with no press before it, 0. Releasing leaves frame 5,
    // not the starting frame.
    EXPECT_EQ(INDICATORPUSHTOTESTPRESSED(1, 1, 1, unused), 1);
    EXPECT_EQ(frame(kHead), 4);
    EXPECT_EQ(passes_.size(), 1u);
    EXPECT_EQ(INDICATORPUSHTOTESTPRESSED(1, 1, 1, unused), 0);
    EXPECT_EQ(INDICATORPUSHTOTESTRELEASED(1, 1, 1, unused), 1);
    EXPECT_EQ(frame(kHead), 5);
    EXPECT_EQ(unused, 9);
}

TEST_F(OperatorActions, SwitchGroupInFrameOneIsDeactivatedWholeNOSwitchesFirst)
{
    symbols({{kNCContactSymbol, 2}, {kNOContactSymbol, 3}});
    placeSymbol(kNC, kNCContactSymbol);
    placeSymbol(kNO, kNOContactSymbol);
    group(GroupKind::Switch, {kNC, kNO});
    ready();
    // A group in frame 1 has its NC switch open and its NO switch closed, so the map reads 01. The
    // call opens the NO switch, passes with 00, closes the NC switch and passes with 10.
    for (CellAddress a : {kNC, kNO}) setField(a, cellfield::kFrame, 1);
    setConductor(kNC, kNoConductor);
    setConductor(kNO, kConductor);

    int32_t shortFlag = 7;
    EXPECT_EQ(GROUPPRESSED(2, 1, 1, 3, shortFlag), 2);
    EXPECT_EQ(shortFlag, 0);
    EXPECT_EQ(passes_, (std::vector<std::string>{"00", "10"}));
    EXPECT_EQ(frame(kNC), 0);
    EXPECT_EQ(frame(kNO), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"Group DeActivated"}));
    EXPECT_EQ(troubleLines(), (std::vector<std::string>{"SPST Switch and group deactivated"}));
}

class BreakerGroups : public OperatorActions {
protected:
    void SetUp() override
    {
        OperatorActions::SetUp();
        defineSymbol(1, 2, 69);
        for (CellAddress a : {kNC, kNO, kOther}) placeSymbol(a, 1);
        group(GroupKind::Breaker, {kNC, kNO, kOther});
        ready();
        setField(kOther, cellfield::kDefective, 1); // damaged: left alone
        // ready() closes only symbol 10, so the breakers, which are symbol 1, are made conducting
        // here. Frame 0 with a conductor is a closed breaker.
        for (CellAddress a : {kNC, kNO, kOther}) setConductor(a, kConductor);
    }
    void openAll()
    {
        for (CellAddress a : {kNC, kNO, kOther}) {
            setField(a, cellfield::kFrame, 1);
            setConductor(a, kNoConductor);
        }
    }
};

TEST_F(BreakerGroups, OpeningAndClosingLeaveADefectiveBreakerAlone)
{
    int32_t shortFlag = 7;
    // The same call opens a closed group and, further down, closes an open one; both answer 2, so
    // the frames and the events tell which happened.
    EXPECT_EQ(GROUPPRESSED(1, 1, 1, 2, shortFlag), 2);
    EXPECT_EQ(frame(kNC), 1);
    EXPECT_EQ(conductor(kNO), kNoConductor);
    EXPECT_EQ(frame(kOther), 0);
    EXPECT_EQ(conductor(kOther), kConductor);
    EXPECT_EQ(events(), (std::vector<std::string>{"Breaker Group Opened"}));
    EXPECT_EQ(passes_.size(), 1u);

    // The damaged breaker is opened by hand, so that a closing that reached it would show up as a
    // conductor.
    setConductor(kOther, kNoConductor);
    EXPECT_EQ(GROUPPRESSED(1, 1, 1, 2, shortFlag), 2);
    EXPECT_EQ(shortFlag, 0);
    EXPECT_EQ(conductor(kNC), kConductor);
    EXPECT_EQ(conductor(kOther), kNoConductor);
    EXPECT_EQ(events().back(), "Breaker Group Closed");
}

TEST_F(BreakerGroups, ClosingIntoAShortSetsTheFlagAndATripOfAnOpenGroupDoesNothing)
{
    openAll();
    shortWhenClosed(kNO);
    int32_t shortFlag = 0;
    // The second argument tells a trip from a press. kNC is pressed and the short waits at kNO, so
    // the flag also shows that the other member closed.
    EXPECT_EQ(breakerGroupPressed(kNC, false, shortFlag), 2);
    EXPECT_EQ(shortFlag, -1);

    openAll();
    clearLogs();
    shortFlag = 5;
    EXPECT_EQ(breakerGroupPressed(kNC, true, shortFlag), 0);
    EXPECT_EQ(shortFlag, 5); // written only when a group closes
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(frame(kNC), 1);
}

TEST_F(BreakerGroups, ATripOpensAClosedGroup)
{
    int32_t shortFlag = 0;
    // A trip at one breaker opens its undamaged partner as well. It differs from a press in its
    // log texts and in that it does not close an open group.
    EXPECT_EQ(breakerGroupPressed(kNO, true, shortFlag), 2);
    EXPECT_EQ(frame(kNC), 1);
    EXPECT_EQ(frame(kNO), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"Breaker Group Tripped"}));
    EXPECT_EQ(troubleLines(), (std::vector<std::string>{"Circuit Breaker tripped"}));
}

} // namespace
} // namespace rw16::testing
