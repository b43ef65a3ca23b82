// The relay testers, one transition table per kind: each row sets the source
// masks at the relay's connection points and the clock, runs the kind's
// tester once, consumes the pending contact bits as the pass's contact step
// would after a change, and checks status word, frame and result.

#include "engine/model/model_services.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/relay_testers.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/test_points.h"
#include "engine/model/sound_channels.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "tests/engine/simulation/compile_fixture.h"
#include "tests/engine/simulation/simulation_log_list.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rw16::testing {
namespace {

ClockReading fakeNow{2026, 3, 7, 0};
ClockReading fakeClock() { return fakeNow; }
// Rounds to the nearest millisecond instead of cutting off, so 1004.5 s becomes 1004500 ms.
void setNow(float seconds) { fakeNow.millisecondsOfDay = static_cast<int32_t>(std::lround(seconds * 1000.0f)); }

constexpr int64_t kL = int64_t{1} << 1; // wire 1 of power set 1
constexpr int64_t kN = int64_t{1} << 2; // wire 2 of power set 1
// 0x1FE is 510, the sum of 2 to 256. In the tables, bits 1 to 4 belong to the instant contacts and
// bits 5 to 8 to the delayed ones; odd bits move contacts over and even bits return them.
constexpr int32_t kPendingBits = 0x1FE;  // bits 1..8

const CellAddress kRelayCell{1, 1, 2};
constexpr int32_t kRelaySymbol = 1;

// The masks at connection points 1, 3, 5 and 6 for one pass.
struct Masks {
    // Points 2 and 4 have no member because setMasks leaves them dead in each pass.
    int64_t p1 = 0, p3 = 0, p5 = 0, p6 = 0;
};
constexpr Masks kDead{};
constexpr Masks kCoil{0, 0, kL, kN};
constexpr Masks kCoilAndPowerTrigger{kL, 0, kL, kN}; // 3-wire: terminals 1 and 6
constexpr Masks kCoilAndClosedContact{kL, kL, kL, kN}; // 4-wire: 1 and 3 share a source
constexpr Masks kCoilAndOpenContact{kL, 0, kL, kN};
// Line at 1 and neutral at 6 power the second coil of a 3-wire relay, while the dead point 5
// leaves the first coil off.
constexpr Masks kResetCoil{kL, 0, 0, kN};
constexpr Masks kPowerTrigger{kL, kN, kL, kN}; // 4-wire power trigger across 1 and 3

struct Row {
    float time;
    Masks masks;
    // The status word adds up bit 0 for energized, bits 1 to 8 for pending contact moves, bit 9
    // (512) for a running delay and, for the interval relay, bit 10 (1024) once its interval is
    // over. 523 = 512 + 8 + 2 + 1 is an energized relay whose delay runs and whose instant
    // contacts are about to move.
    int32_t status; // after the tester
    int32_t frame;
    // 1 means that contacts or the picture have to be brought up to date, 2 that something changed
    // while no contact is to move yet, and 0 that nothing changed.
    int32_t result;
};

struct Shown {
    float remaining;
    int32_t colour;
};

class RelayTesters : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        savedClock_ = setClockReader(&fakeClock);
        // Saved before the list is created and the log enabled, so TearDown gets back the
        // untouched settings.
        savedLog_ = logSettings(kSimulationLogIndex);
        log_.emplace();
        logSettings(kSimulationLogIndex).enabled = -1;
        setNow(1000);
        // The log counts from this reset at 1000 s, so a line written in a row at 1002 s reads
        // s2.00.
        RESETLOGTIMER(0);
        makeDiagram(2, 4);
        prepareMapsFor(2, 4);
        sizePowerSets(1);
        setPowerType(1, 1);
        // The hook records what would be drawn. It captures this fixture, so TearDown resets the
        // hooks before anything else goes.
        runHooks().showRemainingDelay = [this](CellAddress, float remaining, float, int32_t colour) {
            shown_.push_back({remaining, colour});
            return 1;
        };
        runHooks().updateActiveSymbolStatus = [this] { ++statusRedraws_; };
    }
    void TearDown() override
    {
        resetRunHooks();
        // The list goes before the saved settings return, so whatever its end does to the log is
        // overwritten by them.
        log_.reset();
        logSettings(kSimulationLogIndex) = savedLog_;
        setClockReader(savedClock_);
        CompileFixture::TearDown();
    }

    // The relay of the class in its list, with every connection point present.
    void placeRelay(int32_t list, int32_t classType, int32_t symbolClass, float property1 = 0, float property2 = 0)
    {
        defineSymbol(kRelaySymbol, classType, symbolClass);
        placeSymbol(kRelayCell, kRelaySymbol);
        layLines(kRelayCell);
        // 0x55 sets bits 0, 2, 4 and 6, one for each of the four points.
        setField(kRelayCell, cellfield::kShortBits, 0x55); // extra lines: connection points 1..4
        // Without this, a second placement would start with the status, frame and defect of the
        // relay before it.
        for (const CellField f : {cellfield::kRunState, cellfield::kFrame, cellfield::kBitProperty, cellfield::kDefective})
            setField(kRelayCell, f, 0);
        // Both properties are delays in seconds for most kinds, but some kinds also read a sign or
        // a plain choice from property 1.
        setCellFloat(cell(kRelayCell), rw::LadIndexOffset::Property1, property1);
        setCellFloat(cell(kRelayCell), rw::LadIndexOffset::Property2, property2);
        updateRungUsage(0, 0);
        // The cell, its lines and the rung usage are in place before the test points are ordered.
        setAllTestPointOrders();
        EngineArray<CircuitRunRecord>& records = *circuitRunList(list);
        // The list has one relay, record 1. Its first three fields are rung, plane and column and
        // have to name the same cell as kRelayCell.
        records.dim(0, 1);
        *records.at(1) = {1, 1, 2, static_cast<int16_t>(symbolClass), 0, 0, 0, 0};
        log_->clear();
    }
    // All six points are written in each pass, so no mask is left over from the row before. The
    // pointer is used unchecked, which relies on placeRelay having made every point present.
    void setMasks(const Masks& m)
    {
        const int64_t masks[] = {m.p1, 0, m.p3, 0, m.p5, m.p6};
        for (int32_t point = 1; point <= 6; ++point)
            setFlowMask(*connectionMapPoint(kRelayCell, point), masks[point - 1]);
    }
    // One pass of the tester; the pending bits go as the contact step takes them.
    int32_t pass(int32_t (*tester)(), float time, const Masks& masks)
    {
        setNow(time);
        setMasks(masks);
        const int32_t result = tester();
        // Taken before the pending bits go, because the tables check what the tester itself left.
        statusAfterTester_ = status();
        // Only result 1 consumes the bits. After result 2 they stay in the word and show up in the
        // next row: the one-shot relay turns 523 into 171 = 1 + 10 + 160, where the 10 is still
        // waiting from before.
        if (result == 1) setField(kRelayCell, cellfield::kRunState, status() & ~kPendingBits);
        return result;
    }
    // The rows are steps of one story: each starts from the state the row before left, so their
    // order and times matter. A wrong value is reported with its row and the remaining rows still
    // run.
    void runTable(int32_t (*tester)(), const std::vector<Row>& rows)
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const int32_t result = pass(tester, row.time, row.masks);
            EXPECT_EQ(statusAfterTester_, row.status) << "row " << i;
            EXPECT_EQ(frame(), row.frame) << "row " << i;
            EXPECT_EQ(result, row.result) << "row " << i;
        }
    }

    static int32_t status() { return field(kRelayCell, cellfield::kRunState); }
    static int32_t frame() { return field(kRelayCell, cellfield::kFrame); }
    // The run record placeRelay made, where the tester keeps values between passes, such as the
    // delay shown last.
    static CircuitRunRecord& record(int32_t list) { return *circuitRunList(list)->at(1); }
    std::vector<std::string> logLines() const { return log_->lines(); }

    std::vector<Shown> shown_;
    int32_t statusRedraws_ = 0;
    int32_t statusAfterTester_ = 0;
    std::optional<log_test::SimulationLogList> log_;
    ClockReader savedClock_ = nullptr;
    LogSettings savedLog_;
};

TEST_F(RelayTesters, TwoWireStandardOnDelayMovesInstantContactsFirstAndLogsTheDelay)
{
    placeRelay(kTwoWireStandardRelayList, 7, 7, 2.0f, 0.0f);
    // With a 2 s on-delay, 523 moves the instant contacts at once, 513 waits with the bits
    // consumed, and 161 = 1 + 32 + 128 moves the delayed ones at 1002 s. Without an off-delay, 340
    // returns all the contacts together.
    runTable(&TEST2WIRESTANDARDRELAYS, {
                                           {1000.0f, kCoil, 523, 1, 1},
                                           {1001.0f, kCoil, 513, 1, 2},
                                           {1002.0f, kCoil, 161, 2, 1},
                                           {1003.0f, kCoil, 1, 2, 0},
                                           {1004.0f, kDead, 340, 0, 1},
                                           {1005.0f, kDead, 0, 0, 0},
                                       });
    ASSERT_EQ(shown_.size(), 1u);
    // One second into a 2 s delay leaves 1 s to show; the passes that start and end the delay show
    // nothing.
    EXPECT_FLOAT_EQ(shown_[0].remaining, 1.0f);
    EXPECT_EQ(shown_[0].colour, 2);
    EXPECT_FLOAT_EQ(record(kTwoWireStandardRelayList).lastShownDelay, 1.0f);
    // The first time counts from the reset of the log timer and the second from the line before.
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "<No Component Description>, Energized, h0:m0:s0.00 / h0:m0:s0.00",
                              "<No Component Description>, Delay Cycle Started [ 2 Seconds ], h0:m0:s0.00 / h0:m0:s0.00",
                              "<No Component Description>, Delay Cycle Completed, h0:m0:s2.00 / h0:m0:s2.00",
                              "<No Component Description>, DeEnergized, h0:m0:s4.00 / h0:m0:s2.00",
                          }));
}

TEST_F(RelayTesters, TwoWireStandardDropsOutDuringItsDelaysAndRoundsTheLoggedLength)
{
    placeRelay(kTwoWireStandardRelayList, 7, 7, 2.5f, 3.5f);
    // The on-delay begun at 1003 s ends at 1005.5 s, so it is over in the pass at 1006 s. In the
    // last row the off-delay starts afresh at 1010 s, after the coil came back at 1009 s.
    runTable(&TEST2WIRESTANDARDRELAYS, {
                                           {1000.0f, kCoil, 523, 1, 1},
                                           {1001.0f, kDead, 20, 0, 1}, // only the instant contacts return
                                           {1002.0f, kDead, 0, 0, 0},
                                           {1003.0f, kCoil, 523, 1, 1},
                                           {1006.0f, kCoil, 161, 2, 1},
                                           {1007.0f, kDead, 532, 1, 1}, // off-delay
                                           {1008.0f, kDead, 512, 1, 2},
                                           {1009.0f, kCoil, 11, 2, 1}, // re-energized during it
                                           {1010.0f, kDead, 532, 1, 1},
                                       });
    setField(kRelayCell, cellfield::kDefective, 0x40); // a defect that holds no coil
    // 1010 s + 3.5 s is 1013.5 s: a delay is over at the exact moment it has run out. The status
    // 320 = 256 + 64 returns the delayed contacts.
    runTable(&TEST2WIRESTANDARDRELAYS, {{1013.5f, kDead, 320, 0, 1}});
    EXPECT_EQ(statusRedraws_, 1); // labels redrawn instead of the box erased
    const std::vector<std::string> lines = logLines();
    // A half rounds to the even number in the log, 2.5 to 2 and 3.5 to 4; the delay itself keeps
    // its exact length.
    EXPECT_NE(lines[1].find("[ 2 Seconds ]"), std::string::npos) << lines[1];
    EXPECT_NE(lines[7].find("[ 4 Seconds ]"), std::string::npos) << lines[7];
}

TEST_F(RelayTesters, DefectiveCoilIsNeverEnergizedAndDropsOutWhenItBecomesDefective)
{
    // Kinds 3 and 4 are the open and the shorted coil, and both keep the relay from being
    // energized.
    for (const int32_t stuck : {3, 4}) {
        placeRelay(kTwoWireStandardRelayList, 7, 7);
        setField(kRelayCell, cellfield::kDefective, stuck);
        runTable(&TEST2WIRESTANDARDRELAYS, {{1000.0f, kCoil, 0, 0, 0}});
        setField(kRelayCell, cellfield::kDefective, 0);
        // Without delays all the contacts move in one pass: 171 = 1 + 10 + 160.
        runTable(&TEST2WIRESTANDARDRELAYS, {{1001.0f, kCoil, 171, 2, 1}});
        setField(kRelayCell, cellfield::kDefective, stuck);
        // The masks still power the coil, so the defect alone makes the relay drop out.
        runTable(&TEST2WIRESTANDARDRELAYS, {{1002.0f, kCoil, 340, 0, 1}});
        setField(kRelayCell, cellfield::kDefective, 0);
        setField(kRelayCell, cellfield::kRunState, 0);
    }
}

TEST_F(RelayTesters, TwoWireIntervalRunsOnceAfterItsDelayUntilTheCoilDropsOut)
{
    placeRelay(kTwoWireIntervalRelayList, 7, 10, 1.0f, 2.0f);
    // The delay of 1 s ends at 1001 s, where 672 = 512 + 160 starts the 2 s interval and bit 0
    // goes out. At 1003 s, 1364 = 1024 + 340 ends it, and the remaining 1024 blocks a second run
    // until the coil drops out.
    runTable(&TEST2WIREINTERVALRELAYS, {
                                           {1000.0f, kCoil, 523, 1, 1},
                                           {1001.0f, kCoil, 672, 2, 1},
                                           {1002.0f, kCoil, 512, 2, 2},
                                           {1003.0f, kCoil, 1364, 3, 1},
                                           {1010.0f, kCoil, 1024, 3, 0}, // over: nothing until it drops out
                                           {1011.0f, kDead, 340, 0, 1},
                                           {1012.0f, kDead, 0, 0, 0},
                                       });
    // The remaining interval is shown in colour 12, unlike the on-delay of the standard relay,
    // which uses 2.
    EXPECT_EQ(shown_.back().colour, 12);
    placeRelay(kTwoWireIntervalRelayList, 7, 10, 0.0f, 2.0f);
    // With no delay the interval starts in the first pass: 682 = 512 + 170 moves instant and
    // delayed contacts together.
    runTable(&TEST2WIREINTERVALRELAYS, {{1020.0f, kCoil, 682, 2, 1}, {1022.0f, kCoil, 1364, 3, 1}});
}

TEST_F(RelayTesters, RecyclingRelaysStartWithTheCycleTheSignOfPropertyOneChooses)
{
    placeRelay(kTwoWireRecycleRelayList, 7, 11, -3.0f, 2.0f);
    // The on cycle lasts 3 s, the size of property 1, and the off cycle 2 s: on from 1000 s, off
    // from 1003 s, on again from 1005 s. 673 = 512 + 161 and 832 = 512 + 320 mark the two changes.
    runTable(&TEST2WIRERECYCLERELAYS, {
                                          {1000.0f, kCoil, 673, 1, 1}, // on cycle first
                                          {1002.0f, kCoil, 513, 1, 2},
                                          {1003.0f, kCoil, 832, 2, 1},
                                          {1005.0f, kCoil, 673, 1, 1},
                                          {1006.0f, kDead, 320, 0, 1},
                                      });
    // The sign just chooses the first cycle; the log names the length without it.
    EXPECT_NE(logLines()[1].find("[ 3 Seconds ]"), std::string::npos) << logLines()[1];
    placeRelay(kTwoWireRecycleRelayList, 7, 11, 3.0f, 2.0f);
    // A positive property 1 begins with the off cycle. No contact has to move for it, yet the
    // result is 1 because the frame changes.
    runTable(&TEST2WIRERECYCLERELAYS, {{1010.0f, kCoil, 512, 2, 1}, {1012.0f, kCoil, 673, 1, 1}});

    placeRelay(kFourWireRecycleRelayList, 9, 70, -3.0f, 2.0f);
    // The 4-wire kind waits in frame 1 until the contact closes and then cycles between frames 2
    // and 3. Opening the contact at 1005 s stops it in the middle of the off cycle.
    runTable(&TEST4WIRERECYCLERELAYS, {
                                          {1000.0f, kCoilAndOpenContact, 0, 1, 1},
                                          {1001.0f, kCoilAndClosedContact, 673, 2, 1},
                                          {1004.0f, kCoilAndClosedContact, 832, 3, 1},
                                          {1005.0f, kCoilAndOpenContact, 320, 1, 1},
                                          {1006.0f, kDead, 320, 0, 1},
                                      });
}

TEST_F(RelayTesters, TwoWireLatchingKeepsItsContactsUntilAResetRequest)
{
    placeRelay(kTwoWireLatchingRelayList, 7, 13);
    // The request is there from the start; the first row shows that the energized coil drops it
    // without a reset.
    setField(kRelayCell, cellfield::kRunState, 1 << relaybit::kResetRequest); // ignored while powered
    runTable(&TEST2WIRELATCHINGRELAYS, {
                                           {1000.0f, kCoil, 171, 2, 1},
                                           {1001.0f, kDead, 0, 2, 2}, // latched: no contact moves
                                           {1002.0f, kDead, 0, 2, 0},
                                       });
    EXPECT_EQ(logLines()[1], "<No Component Description>, Latched"); // without times
    setField(kRelayCell, cellfield::kRunState, 1 << relaybit::kResetRequest);
    // 320 returns just the delayed contacts: the latched state kept no instant move to undo, and
    // the frame goes back to 0.
    runTable(&TEST2WIRELATCHINGRELAYS, {{1003.0f, kDead, 320, 0, 1}});
    // The 2.00 counts from the Latched line at 1001 s, so a line printed without times still moves
    // that mark.
    EXPECT_EQ(logLines().back(), "<No Component Description>, Reset, h0:m0:s3.00 / h0:m0:s2.00");
}

TEST_F(RelayTesters, TwoWireAlternatingTakesTurnsBetweenItsContactSets)
{
    placeRelay(kTwoWireAlternatingRelayList, 7, 12);
    // The first pull-in moves one set, 11 = 1 + 2 + 8, and the next the other, 161 = 1 + 32 + 128.
    // Each drop-out returns everything with 340, and the turn survives it.
    runTable(&TEST2WIREALTERNATINGRELAYS, {
                                              {1000.0f, kCoil, 11, 1, 1},
                                              {1001.0f, kDead, 340, 0, 1},
                                              {1002.0f, kCoil, 161, 2, 1},
                                              {1003.0f, kDead, 340, 0, 1},
                                              {1004.0f, kCoil, 11, 1, 1},
                                          });
    placeRelay(kTwoWireAlternatingRelayList, 7, 12, 1.0f); // the delayed set first
    // The pass without power comes first and leaves the relay at rest; then property 1 makes it
    // begin with the second set.
    runTable(&TEST2WIREALTERNATINGRELAYS, {{1000.0f, kDead, 0, 0, 0}, {1001.0f, kCoil, 161, 2, 1}});
}

TEST_F(RelayTesters, ThreeWireLatchingSetsAndResetsThroughItsTwoCoils)
{
    placeRelay(kThreeWireLatchingRelayList, 8, 15, 1.0f);
    // The 1 s delay applies both ways. Setting moves the instant contacts at 1000 s and the
    // delayed ones at 1001 s; resetting returns them at 1004 s and 1005 s.
    runTable(&TEST3WIRELATCHINGRELAYS, {
                                           {1000.0f, kCoil, 523, 1, 1},
                                           {1001.0f, kCoil, 161, 2, 1},
                                           {1002.0f, kDead, 0, 2, 2},
                                           {1003.0f, kCoilAndPowerTrigger, 0, 2, 0}, // both coils: left alone
                                           {1004.0f, kResetCoil, 532, 1, 1},
                                           {1005.0f, kResetCoil, 320, 0, 1},
                                           {1006.0f, kDead, 0, 0, 0},
                                       });
    EXPECT_EQ(logLines()[0], "<No Component Description>, Set Energized, h0:m0:s0.00 / h0:m0:s0.00");
    // Two lines of the set, one for latching and three of the reset come before it; like Latched,
    // this one carries no times.
    EXPECT_EQ(logLines()[6], "<No Component Description>, Reset");
}

TEST_F(RelayTesters, ThreeWireAlternatingTogglesOnTheChosenTriggerEdgeAndServesRequests)
{
    placeRelay(kThreeWireAlternatingRelayList, 8, 14);
    // Frame 2 shows the trigger under power and frame 1 the trigger at rest. The toggles come at
    // 1002 s and 1004 s, when power leaves the trigger: 171 moves the contacts over, and 341 = 340
    // + 1 returns them with the coil still on.
    runTable(&TEST3WIREALTERNATINGRELAYS, {
                                              {1000.0f, kCoil, 1, 1, 2},
                                              {1001.0f, kCoilAndPowerTrigger, 1, 2, 2},
                                              {1002.0f, kCoil, 171, 1, 1}, // toggles on power removed
                                              {1003.0f, kCoilAndPowerTrigger, 1, 2, 2},
                                              {1004.0f, kCoil, 341, 1, 1},
                                              {1005.0f, kDead, 340, 0, 1},
                                          });
    placeRelay(kThreeWireAlternatingRelayList, 8, 14);
    setField(kRelayCell, cellfield::kBitProperty, 1 << alternatingbit::kTogglesOnPowerApplied);
    // With the bit set, the toggle comes in the pass where the trigger gets power, so 171 goes
    // with frame 2.
    runTable(&TEST3WIREALTERNATINGRELAYS, {{1000.0f, kCoil, 1, 1, 2}, {1001.0f, kCoilAndPowerTrigger, 171, 2, 1}});
    // The toggle has added one bit to the property; serving the request below clears bit 3 and
    // leaves bit 2.
    EXPECT_EQ(field(kRelayCell, cellfield::kBitProperty), 0b1100);
    setField(kRelayCell, cellfield::kRunState, 1 | (1 << relaybit::kDeactivateAllRequest));
    // The coil is dead in this pass, but the request is served first: bit 0 and frame 2 are still
    // there in 341.
    runTable(&TEST3WIREALTERNATINGRELAYS, {{1002.0f, kDead, 341, 2, 1}});
    EXPECT_EQ(field(kRelayCell, cellfield::kBitProperty), 0b0100);
}

// The 3-wire (power trigger) and 4-wire (dry contact) standard relays share
// their transitions.
TEST_F(RelayTesters, TriggeredStandardRelaysActivateAfterTheirDelaysWhileTriggered)
{
    // Holds what differs between the two kinds: list, classes, tester, and the masks that count as
    // triggered and not triggered.
    struct Kind {
        int32_t list, classType, symbolClass;
        int32_t (*tester)();
        Masks on, off;
    };
    for (const Kind& k : {Kind{kThreeWireStandardRelayList, 8, 68, &TEST3WIRESTANDARDRELAYS, kCoilAndPowerTrigger, kCoil},
                          Kind{kFourWireStandardRelayList, 9, 61, &TEST4WIRESTANDARDRELAYS, kCoilAndClosedContact,
                               kCoilAndOpenContact}}) {
        // Adds the symbol class to each failure, since both kinds report the same row numbers.
        SCOPED_TRACE(k.symbolClass);
        placeRelay(k.list, k.classType, k.symbolClass, 2.0f, 1.0f);
        // Activation takes 2 s and de-activation 1 s. A trigger that returns at 1004.5 s moves the
        // instant contacts back with 11, and the next release gets its full second, from 1005 s to
        // 1006 s. Loss of the supply at 1012 s returns everything at once, without a delay.
        runTable(k.tester, {
                               {1000.0f, k.off, 0, 1, 1},
                               {1001.0f, k.on, 523, 2, 1},
                               {1002.0f, k.on, 513, 2, 2},
                               {1003.0f, k.on, 161, 3, 1},
                               {1004.0f, k.off, 532, 2, 1},
                               {1004.5f, k.on, 11, 3, 1}, // the de-activation delay cut short
                               {1005.0f, k.off, 532, 2, 1},
                               {1006.0f, k.off, 320, 1, 1},
                               {1007.0f, k.on, 523, 2, 1},
                               {1008.0f, k.off, 20, 1, 1}, // the activation delay cut short
                               {1009.0f, k.on, 523, 2, 1},
                               {1011.0f, k.on, 161, 3, 1},
                               {1012.0f, kDead, 340, 0, 1},
                           });
        // The 0.00 shows that another line was written in the same pass just before this one.
        EXPECT_EQ(logLines().back(), "<No Component Description>, DeActivated, h0:m0:s12.00 / h0:m0:s0.00");
    }
}

TEST_F(RelayTesters, DeadDryContactIsTestedForContinuityAndTheFloodIsErased)
{
    placeRelay(kFourWireStandardRelayList, 9, 61);
    // Neither terminal 1 nor 3 has a source, so the masks cannot tell whether the contact is
    // closed; a path between them has to be searched.
    runTable(&TEST4WIRESTANDARDRELAYS, {{1000.0f, kCoil, 0, 1, 1}}); // open: nothing joins 1 and 3
    const MapPoint from = mapPointByPosition(3, 1, kRelayCell, 0);
    const MapPoint to = mapPointByPosition(5, 1, kRelayCell, 0);
    // The line on the map joins the two terminals, as a closed contact wired between them would.
    layMapLine(from, to);
    runTable(&TEST4WIRESTANDARDRELAYS, {{1001.0f, kCoil, 171, 3, 1}});
    // The search marks the points it reaches. Both ends must read 0 again, or the marks would pass
    // for real flow in the next test.
    EXPECT_EQ(maskAt(from), 0);
    EXPECT_EQ(maskAt(to), 0);
}

TEST_F(RelayTesters, OneShotFiresOncePerSupplyCycleUnlessItCanBeRetriggered)
{
    placeRelay(kFourWireOneShotRelayList, 9, 22, 1.0f, 2.0f);
    // The trigger at 1001 s starts the 1 s delay, and the shot runs on although the contact opens
    // again. Result 2 keeps the pending moves: 532 at 1003 s holds 20, which joins the 320 at 1005
    // s to make 340. A second trigger at 1006 s does nothing until the supply has been off.
    runTable(&TEST4WIREONESHOTRELAYS, {
                                          {1000.0f, kCoilAndOpenContact, 0, 1, 1},
                                          {1001.0f, kCoilAndClosedContact, 523, 2, 2}, // moves wait on purpose
                                          {1002.0f, kCoilAndOpenContact, 171, 3, 1},
                                          {1003.0f, kCoilAndOpenContact, 532, 3, 2},
                                          {1005.0f, kCoilAndOpenContact, 340, 1, 1},
                                          {1006.0f, kCoilAndClosedContact, 0, 1, 0}, // fired already
                                          {1007.0f, kDead, 340, 0, 1},
                                          {1008.0f, kCoilAndOpenContact, 0, 1, 1},
                                          {1009.0f, kCoilAndClosedContact, 523, 2, 2}, // a new supply cycle
                                      });
    placeRelay(kFourWireOneShotRelayList, 9, 63);
    setField(kRelayCell, cellfield::kBitProperty, 1 << kOneShotRetriggerBit);
    // The trigger stays powered through the last three rows, so with this bit the relay fires
    // again by itself as soon as a shot has ended.
    runTable(&TEST4WIREONESHOTRELAYS, {
                                          {1000.0f, kCoil, 0, 1, 1},
                                          {1001.0f, kPowerTrigger, 171, 3, 1},
                                          {1002.0f, kPowerTrigger, 340, 1, 1},
                                          {1003.0f, kPowerTrigger, 171, 3, 1}, // re-triggered
                                      });
}

// Sounds 1 and 2 of the relay's channel on the diagram's channel set, only
// while sound effects are on.
TEST_F(RelayTesters, StandardRelayPlaysItsChannelsSoundsWhenSoundsAreOn)
{
    constexpr int32_t kChannel = 3;
    auto backend = std::make_unique<rw16se::RecordingBackend>(true);
    // Taken before the ownership moves into installBackend; valid until the back end is replaced
    // at the end of the test.
    rw16se::RecordingBackend* recorder = backend.get();
    rw16se::installBackend(std::move(backend));
    QTemporaryDir dir;
    std::vector<rw16se::LibraryRecord> records(1);
    records[0].header = {"Relay", "", ""};
    // Two waves are enough: the test expects sound 1 when the relay pulls in and sound 2 when it
    // drops out.
    records[0].waves.resize(2);
    for (auto& w : records[0].waves) w.samples.assign(64, 0);
    ASSERT_EQ(rw16se::writeLibrary(dir.path().toStdString() + "/Relay.sel", records), rw16se::SelStatus::Ok);
    rw::SoundChannelRecord channel{};
    std::memset(channel.LibraryFile, ' ', sizeof channel.LibraryFile);
    std::memset(channel.SoundName, ' ', sizeof channel.SoundName);
    // The nine characters of Relay.sel, followed by the spaces already there; the field has no
    // terminating zero.
    std::memcpy(channel.LibraryFile, "Relay.sel", 9);
    channel.SoundNumber = 1;
    channel.Volume = 100;
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, kChannel, channel);
    char* error = LOADSOUNDEFFECTCHANNEL(kDiagramChannelSet, dir.path().toStdString().c_str(), kChannel, 1);
    EXPECT_STREQ(error, "");
    RW16_FREESTRING(error);
    // A copy, not a reference, so the changes to SoundsOn below leave it alone.
    const rw::SoundEffectsInfo savedInfo = soundEffectsInfo();

    // Returns the sounds started on the relay's channel since the last call and empties the
    // record, so each check covers its own passes.
    const auto played = [&] {
        std::vector<int32_t> sounds;
        for (const rw16se::SoundEvent& e : recorder->events())
            if (e.kind == rw16se::SoundEvent::Kind::Play && e.tag.channel == kChannel) sounds.push_back(e.tag.sound);
        recorder->clearEvents();
        return sounds;
    };
    placeRelay(kTwoWireStandardRelayList, 7, 7, 1.0f);
    setField(kRelayCell, cellfield::kSoundEffectIndex, kChannel);
    soundEffectsInfo().SoundsOn = -1;
    runTable(&TEST2WIRESTANDARDRELAYS, {{1000.0f, kCoil, 523, 1, 1}});
    EXPECT_TRUE(played().empty()); // not while the on-delay runs
    // The pull-in sound belongs to the end of the on-delay, when frame 2 appears; the drop-out
    // sound follows without a delay.
    runTable(&TEST2WIRESTANDARDRELAYS, {{1001.0f, kCoil, 161, 2, 1}, {1002.0f, kDead, 340, 0, 1}});
    EXPECT_EQ(played(), (std::vector<int32_t>{1, 2}));
    soundEffectsInfo().SoundsOn = 0;
    // The same moves as before, now silent: the switch affects the sound and leaves status, frame
    // and result as they were.
    runTable(&TEST2WIRESTANDARDRELAYS, {{1003.0f, kCoil, 523, 1, 1}, {1004.0f, kCoil, 161, 2, 1}});
    EXPECT_TRUE(played().empty());

    soundEffectsInfo() = savedInfo;
    CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, kChannel);
    rw::SoundChannelRecord none{};
    // Writes an empty record over the channel, so its library name does not outlive the temporary
    // directory.
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, kChannel, none);
    rw16se::installBackend(nullptr);
}

TEST_F(RelayTesters, EmptyListsAnswerNothingChanged)
{
    // No relay has been placed, so each of the eleven testers has nothing to walk through and must
    // answer 0.
    for (auto tester : {&TEST2WIRESTANDARDRELAYS, &TEST2WIREINTERVALRELAYS, &TEST2WIRERECYCLERELAYS,
                        &TEST2WIRELATCHINGRELAYS, &TEST2WIREALTERNATINGRELAYS, &TEST3WIRELATCHINGRELAYS,
                        &TEST3WIREALTERNATINGRELAYS, &TEST3WIRESTANDARDRELAYS, &TEST4WIRESTANDARDRELAYS,
                        &TEST4WIREONESHOTRELAYS, &TEST4WIRERECYCLERELAYS})
        EXPECT_EQ(tester(), 0);
}

} // namespace
} // namespace rw16::testing
