// Load, push-to-test indicator, meter and motor testers: switching by supply
// with logs, frames, status words and sounds; shared sound channels; the
// motors' start, run and coast hand-over, phase loss, wye-delta windings and
// locked rotor.

#include "engine/model/constants.h"
#include "engine/model/model_services.h"
#include "engine/simulation/contact_operations.h"
#include "engine/simulation/device_testers.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/simulation_pass.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16convert/rw16convert.h"
#include "run_fixture.h"

#include <functional>
#include <initializer_list>

namespace rw16::testing {
namespace {

// Feeds wire masks straight into the connection points of loads, indicators, meters and motors,
// calls their testers and checks run state, frame, log lines and sounds. In a mask, bit n stands
// for wire n, so this helper turns {1} into 2 and {2} into 4. A tester that switches a device
// leaves a state for the switch step to take up, and the tests often write that step's result by
// hand. The last fixture instead compiles a whole diagram, powers it on and follows a short to a
// blown fuse or a tripped breaker.
int64_t bits(std::initializer_list<int32_t> numbers)
{
    uint64_t mask = 0;
    for (int32_t n : numbers) mask |= uint64_t{1} << n;
    return static_cast<int64_t>(mask);
}

constexpr int32_t kDeviceSymbol = 8;

class DeviceTesters : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        savedFrames_ = modelServices().classMaxFrames;
        // Four frames, because the push-to-test indicator uses 0 to 3.
        modelServices().classMaxFrames = [](int32_t) { return 4; };
        makeDiagram(2, 4);
        sizePowerSets(1);
    }
    void TearDown() override
    {
        modelServices().classMaxFrames = savedFrames_;
        RunFixture::TearDown();
    }

    // Devices of the class at the cells, with every connection point, in run
    // list `list`; maps and test points ready.
    void placeDevices(int32_t list, int32_t classType, int32_t symbolClass, std::initializer_list<CellAddress> cells)
    {
        defineSymbol(kDeviceSymbol, classType, symbolClass);
        for (const CellAddress at : cells) {
            placeSymbol(at, kDeviceSymbol);
            layLines(at);
            setField(at, cellfield::kShortBits, 0x55);
        }
        // The far corner cell is filled so that the used area, which prepareMaps works out from
        // the cells, takes in the whole 2 by 4 diagram.
        placeSymbol({2, 1, 4}, -1);
        // This resets the test map, so any feed has to come after placeDevices or its masks are
        // lost.
        prepareMaps();
        SETALLTESTPOINTPTRS();
        runListOf(list, cells, static_cast<int16_t>(symbolClass));
    }
    static void feed(CellAddress at, int32_t connection, int64_t mask)
    {
        setFlowMask(*connectionMapPoint(at, connection), mask);
    }
    static void unfeed(CellAddress at)
    {
        for (int32_t n = 1; n <= 6; ++n) feed(at, n, 0);
    }
    static int32_t status(CellAddress at) { return field(at, cellfield::kRunState); }
    static int32_t frame(CellAddress at) { return field(at, cellfield::kFrame); }
    static float property(CellAddress at, size_t offset) { return cellFloat(cell(at), offset); }
    static int32_t motorStatus(std::initializer_list<int32_t> codes, int32_t energized)
    {
        // The codes are applied in turn to one word, so {1, 2} gives a word with the moves of
        // both; bit 0 is the energized flag.
        int32_t s = 0;
        for (int32_t code : codes) SETMOTORSTATUSBITS(s, code);
        return s | energized;
    }

    std::function<int32_t(int32_t)> savedFrames_;
};

const CellAddress kA{1, 1, 2}, kB{1, 1, 3};

} // namespace

TEST_F(DeviceTesters, LampSwitchesOnAndOffWithItsSupply)
{
    setPowerType(1, kSinglePhaseTwoWire);
    placeDevices(kLoadList, 3, 4, {kA});
    feed(kA, 5, bits({1}));
    feed(kA, 6, bits({2}));
    EXPECT_EQ(TESTLOADS(), kDeviceChanged);
    EXPECT_EQ(status(kA), kLoadJustEnergized);
    EXPECT_EQ(frame(kA), 1);
    // Property1 records the time of the change, from which the load's switches count their delays;
    // switching off at 105 replaces it.
    EXPECT_FLOAT_EQ(property(kA, rw::LadIndexOffset::Property1), 100.0f);
    EXPECT_FLOAT_EQ(property(kA, rw::LadIndexOffset::Property2), 100.0f);
    EXPECT_NE(newestLine().find("Energized"), std::string::npos);
    EXPECT_EQ(TESTLOADS(), kDelayRunning); // its switches have yet to move
    // Stands in for the switch step, which would bring the load from just energized to on; until
    // then a pass reports a running delay.
    setField(kA, cellfield::kRunState, kLoadOn);
    EXPECT_EQ(TESTLOADS(), kNothingChanged);

    setNow(105.0f);
    unfeed(kA);
    EXPECT_EQ(TESTLOADS(), kDeviceChanged);
    EXPECT_EQ(status(kA), kLoadJustDeEnergized);
    EXPECT_EQ(frame(kA), 0);
    EXPECT_FLOAT_EQ(property(kA, rw::LadIndexOffset::Property1), 105.0f);
    EXPECT_NE(newestLine().find("DeEnergized"), std::string::npos);
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(TESTLOADS(), kDelayRunning);
    setField(kA, cellfield::kRunState, kLoadOff);
    EXPECT_EQ(TESTLOADS(), kNothingChanged);

    // An open or shorted lamp never lights, whatever its supply.
    feed(kA, 5, bits({1}));
    feed(kA, 6, bits({2}));
    for (const int32_t defect : {kDefectOpen, kDefectShorted}) {
        setField(kA, cellfield::kDefective, defect);
        EXPECT_EQ(TESTLOADS(), kNothingChanged);
        EXPECT_EQ(status(kA), kLoadOff);
    }
}

TEST_F(DeviceTesters, HornsSharingAChannelStopItsSoundWithTheLast)
{
    setPowerType(1, kSinglePhaseTwoWire);
    placeDevices(kLoadList, 3, 4, {kA, kB});
    loadChannel(5);
    for (const CellAddress at : {kA, kB}) {
        // Both horns use channel 5, whose sound is started for each but may stop only when no horn
        // on it is energized.
        setField(at, cellfield::kSoundEffectIndex, 5);
        feed(at, 5, bits({1}));
        feed(at, 6, bits({2}));
    }
    TESTLOADS();
    // An entry reads channel, sound number, start position. takeSounds also empties the list, so
    // each check sees only what came since the last one.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play 5 1 @0", "play 5 1 @0"}));
    unfeed(kA);
    TESTLOADS();
    EXPECT_TRUE(takeSounds().empty()); // the other horn still sounds
    unfeed(kB);
    TESTLOADS();
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"stop 5 1"}));
}

TEST_F(DeviceTesters, PushToTestIndicatorLightsThroughItsTestPoints)
{
    setPowerType(1, kSinglePhaseTwoWire);
    placeDevices(kPushToTestIndicatorList, 5, 58, {kA});
    // A frame combines two facts: 1 is added when lit, 2 when pushed. Pushing chooses which
    // circuit counts, so frame 2 with the test circuit live becomes 3, while frame 3 with only the
    // lamp circuit live drops to 2. Frame 4 is past the last frame and ends at 3.
    struct Case {
        int32_t frame;     // 0/1 released, 2/3 pushed
        bool lampCircuit;  // test points 5 and 6
        bool testCircuit;  // test points 1 and 6
        int32_t target;
        int32_t status;
    };
    const Case cases[] = {
        {0, true, false, 1, kLoadJustEnergized},
        {1, false, true, 0, kLoadJustDeEnergized},
        {0, false, true, 0, -1}, // released: the test circuit does not count
        {2, false, true, 3, kLoadJustEnergized}, // pushed on a dead lamp circuit
        {3, true, false, 2, kLoadJustDeEnergized},
        {4, false, true, 3, kLoadJustEnergized},
    };
    for (const Case& c : cases) {
        setField(kA, cellfield::kFrame, c.frame);
        // -1 marks the word as untouched, so the row that changes nothing can be told from one
        // that writes a status.
        setField(kA, cellfield::kRunState, -1);
        feed(kA, 1, c.testCircuit ? bits({1}) : 0);
        feed(kA, 5, c.lampCircuit ? bits({1}) : 0);
        feed(kA, 6, bits({2}));
        const int32_t result = TESTINDICATORSPUSHTOTEST();
        EXPECT_EQ(frame(kA), c.target) << "frame " << c.frame;
        EXPECT_EQ(status(kA), c.status) << "frame " << c.frame;
        EXPECT_EQ(result, c.frame == c.target ? kNothingChanged : kDeviceChanged) << "frame " << c.frame;
    }
    // Unchanged, it waits while its switch moves are pending.
    EXPECT_EQ(TESTINDICATORSPUSHTOTEST(), kDelayRunning);
}

TEST_F(DeviceTesters, MeterShowsTheKindOfSupplyItWasSwitchedOnWith)
{
    setPowerType(1, kSinglePhaseThreeWire); // wire 2 is the neutral
    placeDevices(kMeterList, 17, 30, {kA});
    feed(kA, 5, bits({1}));
    feed(kA, 6, bits({2}));
    EXPECT_EQ(TESTMETERS(), kDeviceChanged);
    EXPECT_EQ(frame(kA), 1);
    EXPECT_EQ(status(kA), 6);
    feed(kA, 6, bits({3})); // line to line, without a break
    EXPECT_EQ(TESTMETERS(), kNothingChanged);
    // The supply went from line to neutral to line to line, but the meter was supplied throughout,
    // so it keeps the frame chosen at switch-on.
    EXPECT_EQ(frame(kA), 1);
    unfeed(kA);
    EXPECT_EQ(TESTMETERS(), kDeviceChanged);
    EXPECT_EQ(frame(kA), 0);
    EXPECT_EQ(status(kA), 0);
    EXPECT_EQ(TESTMETERS(), kNothingChanged);
}

TEST_F(DeviceTesters, SingleMotorCoastsDownAsLongAsItHadRunUp)
{
    setPowerType(1, kSinglePhaseTwoWire);
    placeDevices(kMotorList, 18, 35, {kA});
    loadChannel(2);
    setField(kA, cellfield::kSoundEffectIndex, 2);
    const auto supply = [&] {
        feed(kA, 5, bits({1}));
        feed(kA, 6, bits({2}));
    };
    supply();
    EXPECT_EQ(TESTMOTORS(), kDeviceChanged);
    EXPECT_EQ(status(kA), motorStatus({1}, 1));
    // state1 holds the number of the sound phase: 1 start, 2 run, 3 coast. With a locked rotor 4,
    // 5 and 6 take these places, and 7 is labouring.
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 1);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play 2 1 @0"}));

    // Cut after 400 bytes of the start: the coast enters 400 bytes before its end.
    recorder_->setPosition(voice(2, 1), 400);
    unfeed(kA);
    EXPECT_EQ(TESTMOTORS(), kDeviceChanged);
    // No switch step ran since the start, so the moves of code 1 are still pending beside those of
    // code 2; bit 0 is clear because the supply is gone.
    EXPECT_EQ(status(kA), motorStatus({1, 2}, 0));
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 3);
    EXPECT_EQ(takeSounds(),
              (std::vector<std::string>{"stop 2 1", "play 2 3 @" + std::to_string(soundLength(3) - 400)}));

    // Restarted while 600 bytes of the coast have played: the start picks up
    // where the coast had brought it down to.
    recorder_->setPosition(voice(2, 3), 600);
    supply();
    TESTMOTORS();
    EXPECT_EQ(takeSounds(),
              (std::vector<std::string>{"stop 2 3", "play 2 1 @" + std::to_string(soundLength(1) - 600)}));
    // Once the start has played, the run sound follows.
    EXPECT_EQ(TESTMOTORS(), kDelayRunning);
    EXPECT_TRUE(takeSounds().empty());
    recorder_->finish(voice(2, 1));
    TESTMOTORS();
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 2);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play 2 2 @0"}));
}

TEST_F(DeviceTesters, ThreePhaseMotorOnTwoPhasesLaboursUntilTheThirdReturns)
{
    setPowerType(1, kThreePhase);
    placeDevices(kMotorList, 18, 36, {kA});
    feed(kA, 1, bits({1}));
    feed(kA, 2, bits({2}));
    EXPECT_EQ(TESTMOTORS(), kDeviceChanged);
    EXPECT_EQ(status(kA), motorStatus({5}, 1));
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 7);
    EXPECT_EQ(runRecord(kMotorList, 1).state2, 2);
    // Only bit 0 stays, as after the switch step: energized, with no moves pending.
    setField(kA, cellfield::kRunState, 1); // the switches moved
    EXPECT_EQ(TESTMOTORS(), kNothingChanged);

    feed(kA, 5, bits({3}));
    TESTMOTORS();
    EXPECT_EQ(status(kA), motorStatus({4}, 1));
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 7); // until the next pass
    // The pass that sees the third phase changes the status word; this next one ends the labouring
    // and goes to run.
    TESTMOTORS();
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 2);
}

TEST_F(DeviceTesters, WyeDeltaMotorRunsOnlyWithItsWindingsConnected)
{
    sizePowerSets(2);
    setPowerType(1, kThreePhase);
    // Points 1, 2 and 5 carry wires 1, 2 and 3 in every row; the far masks are for points 3, 4 and
    // 6. Delta has wires 2, 3, 1 there. The shorted row has the same three wires as 1, 3, 2 and
    // must not run, so it matters which wire reaches which end. In the star row the three ends
    // share bit 5, which is none of the feeding wires.
    struct Case {
        const char* name;
        int64_t far3, far4, far6;
        bool joinByWiring;
        bool runs;
    };
    const Case cases[] = {
        {"open", 0, 0, 0, false, false},
        {"joined by wiring", 0, 0, 0, true, true},
        {"star point", bits({5}), bits({5}), bits({5}), false, true},
        {"delta", bits({2}), bits({3}), bits({1}), false, true},
        {"winding shorted", bits({1}), bits({3}), bits({2}), false, false},
        {"two ends joined", bits({3}), bits({3}), bits({1}), false, false},
    };
    for (const Case& c : cases) {
        // Called again for each row, which resets the maps, so the joining line of one row does
        // not reach the next. For the same reason the line has to be laid after this call.
        placeDevices(kMotorList, 18, 62, {kA});
        // A conductor line across the cell at along 7 joins the far ends on the map while their
        // masks stay 0.
        if (c.joinByWiring) layMapLine(mapPointByPosition(7, 1, kA, 0), mapPointByPosition(7, 5, kA, 0));
        feed(kA, 1, bits({1}));
        feed(kA, 2, bits({2}));
        feed(kA, 5, bits({3}));
        feed(kA, 3, c.far3);
        feed(kA, 4, c.far4);
        feed(kA, 6, c.far6);
        TESTMOTORS();
        EXPECT_EQ(status(kA) & 1, c.runs ? 1 : 0) << c.name;
        EXPECT_EQ(flowMapTest().valueAt(mapPointByPosition(7, 3, kA, 0)), 0) << c.name; // the join test is cleared
        // The next row must find the motor de-energized, whatever this one did.
        setField(kA, cellfield::kRunState, 0);
    }
}

TEST_F(DeviceTesters, LockedRotorStartsStallsAndCoastsWithItsOwnSounds)
{
    setPowerType(1, kSinglePhaseTwoWire);
    placeDevices(kMotorList, 18, 35, {kA});
    loadChannel(2);
    setField(kA, cellfield::kSoundEffectIndex, 2);
    setField(kA, cellfield::kDefective, kMotorLockedRotor);
    feed(kA, 5, bits({1}));
    feed(kA, 6, bits({2}));
    TESTMOTORS();
    EXPECT_EQ(status(kA), motorStatus({6}, 1));
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 4);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play 2 4 @0"}));
    TESTMOTORS();
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 4); // sound 4 still plays
    recorder_->finish(voice(2, 4));
    TESTMOTORS();
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 5);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play 2 5 @0"}));
    unfeed(kA);
    TESTMOTORS();
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 6);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"stop 2 5", "play 2 6 @0"}));

    // An overloaded motor (defect 2) labours from its start.
    setField(kA, cellfield::kDefective, kMotorOverloaded);
    setField(kA, cellfield::kRunState, 0);
    // The last coast left phase 6; 0 makes the overloaded motor start afresh.
    runRecord(kMotorList, 1).state1 = 0;
    feed(kA, 5, bits({1}));
    feed(kA, 6, bits({2}));
    TESTMOTORS();
    EXPECT_EQ(status(kA), motorStatus({5}, 1));
    EXPECT_EQ(runRecord(kMotorList, 1).state1, 7);
}

TEST_F(DeviceTesters, PassRunsTheInstalledTesters)
{
    for (const TesterSlot slot : {TesterSlot::Loads, TesterSlot::PushToTestIndicators, TesterSlot::Meters,
                                  TesterSlot::Motors})
        EXPECT_NE(deviceTester(slot), nullptr);
}

namespace {

// A compiled three-rung diagram: wire 1 of set 1 at (1, 1, 1), wire 2 at
// (1, 1, 4), rails down the vertical lines of columns 2 and 4, a horn on
// rung 2 and on rung 3 either a fuse or a plain wire straight across.
class ShortedDiagram : public DeviceTesters {
protected:
    void compile(int32_t rungThreeSymbol)
    {
        makeDiagram(3, 4);
        setPowerType(1, kSinglePhaseTwoWire);
        powerPoint(1).PointCount = 2;
        defineSymbol(kDeviceSymbol, 3, 4);
        defineSymbol(kFuseSymbol, 16, 66);
        placeSymbol({1, 1, 1}, kPowerPointSymbol);
        placeSymbol({1, 1, 4}, kPowerPointSymbol);
        placeTerminalInCell(1, {1, 1, 1});
        placeTerminalInCell(2, {1, 1, 4});
        setField({1, 1, 1}, cellfield::kRBLine, 1);
        setField({1, 1, 4}, cellfield::kLTLine, 1);
        for (const CellAddress rail : {CellAddress{2, 0, 2}, CellAddress{3, 0, 2}, CellAddress{2, 0, 4},
                                       CellAddress{3, 0, 4}}) {
            placeSymbol(rail, kWireCell);
            layLines(rail);
        }
        // Rungs 2 and 3 lie between the same two rails, so the horn is a load across wires 1 and
        // 2, and rung 3 is a direct path beside it.
        const std::pair<CellAddress, int32_t> rungs[] = {{kHorn, kDeviceSymbol},
                                                         {{2, 1, 3}, kWireCell},
                                                         {kRungThree, rungThreeSymbol},
                                                         {{3, 1, 3}, kWireCell}};
        for (const auto& [at, symbol] : rungs) {
            placeSymbol(at, symbol);
            layLines(at);
        }
        // What the main program does at power on.
        updateRungUsage(0, 0);
        SETALLINITIALMAPVALUES(0);
        prepareMaps();
        SETMAPDLL(0);
        SETALLTESTPOINTPTRS();
        BUILDALLCIRCUITRUNARRAYS();
        // Placing a terminal in a cell leaves its map position open; this call fills it in, and
        // the next one needs those positions to start the wires from.
        SETALLPOWERPOINTMAPPOSITIONS();
        FLOWMAPPOWERPOINTS(0);
        SETGLBPOWERSWITCH(kPowerOn);
        SETTESTALLFLAG();
    }
    void TearDown() override
    {
        // The power switch and the pass flag are shared by all tests, so they go back to off
        // before the diagram is taken down.
        SETGLBPOWERSWITCH(kPowerOff);
        testAllFlag() = 0;
        DeviceTesters::TearDown();
    }
    // The main program's check after the power went on.
    static void checkShortAndTrip()
    {
        // ISCIRCUITSHORTED deals with fuses as it tests: with a fuse in rung 3 it blows it and
        // returns 0, and only a short that remains trips the power.
        if (ISCIRCUITSHORTED() != 0) SETGLBPOWERSWITCH(kPowerTripped);
    }

    static constexpr int32_t kFuseSymbol = 9;
    static constexpr CellAddress kHorn{2, 1, 2};
    static constexpr CellAddress kRungThree{3, 1, 2};
};

} // namespace

TEST_F(ShortedDiagram, FuseBlowsAndTheRestOfTheCircuitKeepsWorking)
{
    compile(kFuseSymbol);
    ASSERT_EQ(GETCIRCUITSHORTEDVALUE(), 1);
    checkShortAndTrip();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    EXPECT_EQ(frame(kRungThree), 1);
    // The pass after the fuse blew switched the horn on.
    const std::vector<std::string> lines = logLines();
    // The newest line comes first: the horn went on after the fuse blew, so it stands at 0 and the
    // fuse at 1.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Fuse Blown"), std::string::npos) << lines[1];
    EXPECT_NE(lines[0].find("Energized"), std::string::npos) << lines[0];
    EXPECT_EQ(TESTALL(), kPassDone);
    EXPECT_EQ(frame(kHorn), 1);
    EXPECT_GE(status(kHorn), kLoadOn); // energized; its switch step has run
}

TEST_F(ShortedDiagram, ShortWithoutAFuseTripsTheMainBreaker)
{
    compile(kWireCell);
    checkShortAndTrip();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    // The highlight keeps rung 3 and drops the horn's rung, a dead end.
    HIGHLIGHTSHORTEDAREA();
    const MapPoint rungThree = *mapPointOfCode(kSymbolCentre, kRungThree);
    // Wires 1 and 2 both reach the plain wire, which is what makes this a short.
    EXPECT_TRUE(hasBit(rungThree, 1));
    EXPECT_TRUE(hasBit(rungThree, 2));
    EXPECT_EQ(maskAt(*mapPointOfCode(kStartSidePoint, kHorn)), 0);
    EXPECT_EQ(maskAt(*mapPointOfCode(kEndSidePoint, kHorn)), 0);
}

} // namespace rw16::testing
