// The counter testers: edges, presets, the two reset modes, the count-down
// display, up/down un-tripping and the floor at 0.

#include "engine/simulation/counter_testers.h"
#include "engine/simulation/simulation_pass.h"
#include "shared/le_codec.h"
#include "tests/engine/simulation/run_fixture.h"

namespace rw16::testing {
namespace {

// Drives standard and up/down counters through supplied or dead input terminals and checks count,
// frame, status word, shown counts and event log. A test places one counter, sets the inputs, then
// runs a pass. Edges are found against bits kept in kRunState, such as bit 0 for the count input
// and bit 11 for the reset input. An input must therefore go dead for a pass before it can count
// again, which is why pulse runs two passes. Tripping sets bit 13 and the odd bits among 1 to 8 as
// pending moves, resetting sets the even ones.
constexpr int32_t kStandardSymbol = 1, kUpDownSymbol = 2;
const CellAddress kCounter{1, 1, 2};

constexpr int32_t kTripped = (1 << 13) | (1 << 1) | (1 << 3) | (1 << 5) | (1 << 7);
constexpr int32_t kEveryDeactivation = (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8);

class Counters : public RunFixture {
protected:
    // A counter of the kind with its preset, reset mode and count-down flag.
    void placeCounter(bool upDown, float preset, int16_t resetMode, int16_t countDown = 0)
    {
        makeDiagram(2, 4);
        defineSymbol(kStandardSymbol, 20, 55, {resetMode, countDown, 0});
        defineSymbol(kUpDownSymbol, 20, 56, {resetMode, 0, 0});
        placeDevice(kCounter, upDown ? kUpDownSymbol : kStandardSymbol);
        setProperty(kCounter, rw::LadIndexOffset::Property1, preset);
        prepareRun();
        runListOf(upDown ? kUpDownCounterList : kStandardCounterList, {kCounter});
        upDown_ = upDown;
        // Terminal 6 holds L2 for the whole test, so an input counts as supplied when L1 is put on
        // its own terminal.
        powerTerminal(kCounter, 6, kL2);
    }
    // The inputs for the next pass: reset (terminal 1), count-up (2), count or count-down (5).
    static void inputs(bool reset, bool count, bool countUp = false)
    {
        powerTerminal(kCounter, 1, reset ? kL1 : 0);
        powerTerminal(kCounter, 5, count ? kL1 : 0);
        powerTerminal(kCounter, 2, countUp ? kL1 : 0);
    }
    int32_t pass() const { return upDown_ ? testUpDownCounters() : testStandardCounters(); }
    // The count is kept in the run record's delayStart, not in the cell.
    float count() const { return runRecord(upDown_ ? kUpDownCounterList : kStandardCounterList, 1).delayStart; }
    // One rising and falling edge of the count input (standard) or the given input.
    void pulse(bool reset, bool countDown = false)
    {
        if (upDown_) inputs(reset, countDown, !countDown);
        else inputs(reset, true);
        // Counting and tripping happen on the rising pass, so its result is kept; the second pass
        // just lets the input fall so that the next pulse makes an edge.
        lastResult_ = pass();
        inputs(reset, false);
        pass();
    }
    bool upDown_ = false;
    int32_t lastResult_ = 0;
};

TEST_F(Counters, StandardCounterTripsAtItsPresetAndIgnoresEdgesUntilReset)
{
    placeCounter(false, 3, 1);
    for (int32_t n = 1; n <= 2; ++n) {
        pulse(false);
        EXPECT_EQ(lastResult_, kNothingChanged);
        EXPECT_EQ(count(), n);
    }
    pulse(false);
    EXPECT_EQ(lastResult_, kDeviceChanged);
    EXPECT_EQ(frame(kCounter), 1);
    EXPECT_EQ(status(kCounter) & kTripped, kTripped);
    EXPECT_EQ(shownCounts_, (std::vector<int32_t>{1, 2, 3}));
    // The falling edge writes the last event, so the trip stands one before it.
    EXPECT_EQ(events().at(events().size() - 2), "Counter Tripped");

    pulse(false);
    EXPECT_EQ(count(), 3); // tripped: the edge is logged, not counted
    EXPECT_EQ(events().at(events().size() - 2), "Count Up Energized");

    clearLogs();
    inputs(true, false);
    EXPECT_EQ(pass(), kDeviceChanged); // mode 1 resets as the reset input becomes supplied
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(frame(kCounter), 0);
    // 4 + 16 + 64 + 256 for the moves plus 2048 for the held reset input gives 2388; the
    // activation bits set by the trip are gone.
    EXPECT_EQ(status(kCounter), kEveryDeactivation | (1 << 11));
    EXPECT_EQ(shownCounts_.back(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"Reset Energized", "Counter Reset"}));
    inputs(false, false);
    EXPECT_EQ(pass(), kNothingChanged); // releasing it only clears the bit
    EXPECT_EQ(status(kCounter) & (1 << 11), 0);
}

TEST_F(Counters, ResetModeZeroCountsOnlyWhileTheResetInputIsSuppliedAndResetsOnRelease)
{
    placeCounter(false, 5, 0);
    // With mode 0 the reset input acts as an enable: this pulse comes while it is dead and is
    // lost.
    pulse(false);
    EXPECT_EQ(count(), 0);
    inputs(true, false);
    EXPECT_EQ(pass(), kNothingChanged);
    EXPECT_EQ(events().back(), "Reset Energized");
    pulse(true);
    pulse(true);
    EXPECT_EQ(count(), 2);
    clearLogs();
    inputs(false, false);
    EXPECT_EQ(pass(), kDeviceChanged);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(status(kCounter), kEveryDeactivation);
    EXPECT_EQ(events(), (std::vector<std::string>{"Reset DeEnergized", "Counter Reset"}));
}

TEST_F(Counters, AResetAndACountEdgeInOnePassHandleOnlyTheReset)
{
    placeCounter(false, 5, 1);
    inputs(true, true); // both rise together
    EXPECT_EQ(pass(), kDeviceChanged);
    EXPECT_EQ(count(), 0);
    EXPECT_NE(status(kCounter) & 1, 0); // the reset step saw the count input
    pass();
    EXPECT_EQ(count(), 0); // so its edge is gone
    // The count input falls and rises while the reset input stays supplied. Mode 1 resets on the
    // rising edge alone, so the held input does not stop the count.
    inputs(true, false);
    pass();
    inputs(true, true);
    pass();
    EXPECT_EQ(count(), 1);
}

TEST_F(Counters, CountDownDisplayShowsThePresetLessTheCount)
{
    placeCounter(false, 5, 1, 1);
    inputs(true, false);
    pass();
    inputs(false, false);
    pass();
    pulse(false);
    pulse(false);
    // The reset shows the full preset, then the two pulses give 5 - 1 = 4 and 5 - 2 = 3.
    EXPECT_EQ(shownCounts_, (std::vector<int32_t>{5, 4, 3}));
    EXPECT_EQ(events().at(events().size() - 3), "Count Down Energized");
    EXPECT_EQ(events().at(events().size() - 2), "Counting Down");
}

TEST_F(Counters, UpDownCounterUnTripsOnTheFirstCountDownAndTripsAgain)
{
    placeCounter(true, 2, 1);
    pulse(false);
    pulse(false);
    EXPECT_EQ(lastResult_, kDeviceChanged);
    EXPECT_EQ(status(kCounter) & kTripped, kTripped);
    pulse(false);
    EXPECT_EQ(count(), 2); // counting up stops at the preset

    // 0x1FE masks bits 1 to 8, the pending moves. Bit 13 stays set, so the counter is still
    // tripped when the count-down arrives.
    setField(kCounter, cellfield::kRunState, status(kCounter) & ~0x1FE); // the contact step took the moves
    pulse(false, true);
    EXPECT_EQ(lastResult_, kDeviceChanged);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(frame(kCounter), 0);
    EXPECT_EQ(status(kCounter) & (1 << 13), 0);
    EXPECT_EQ(status(kCounter) & 0x1FE, kEveryDeactivation);

    pulse(false);
    EXPECT_EQ(lastResult_, kDeviceChanged);
    EXPECT_EQ(frame(kCounter), 1);
    // The third pulse, ignored at the preset, shows nothing; then the count goes down to 1 and up
    // to 2.
    EXPECT_EQ(shownCounts_, (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST_F(Counters, UpDownCounterNeverCountsBelowZeroNorWhileTheOtherInputIsHeld)
{
    placeCounter(true, 3, 1);
    pulse(false, true);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"Count Down Energized", "Count Down DeEnergized"}));

    inputs(false, true, false); // count-down held
    pass();
    inputs(false, true, true); // count-up rises meanwhile
    pass();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(shownCounts_.empty());
}

TEST_F(Counters, PresetZeroAndInputsHeldOffByADefectCountNothing)
{
    placeCounter(false, 0, 1);
    pulse(false);
    EXPECT_TRUE(events().empty());

    // A preset of 3 would allow counting, so only the defect can now keep the count at 0.
    setProperty(kCounter, rw::LadIndexOffset::Property1, 3);
    setField(kCounter, cellfield::kDefective, 3); // defect kind 1 = 3
    pulse(false);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(Counters, ThePassRunsTheCountersAndCarriesOutTheTrip)
{
    placeCounter(false, 1, 1);
    SETTESTALLFLAG();
    inputs(false, true);
    EXPECT_EQ(TESTALL(), kPassDone);
    EXPECT_EQ(frame(kCounter), 1);
    // 8192 + 1 = 8193: tripped, with the count input still supplied.
    EXPECT_EQ(status(kCounter), (1 << 13) | 1); // the contact step consumed every pending move
}

} // namespace
} // namespace rw16::testing
