// The phase-monitor tester: energizing with and without an on-delay, phase
// loss and supply loss, and the latch of a class-65 monitor.

#include "engine/simulation/phase_monitor_tester.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/simulation_pass.h"
#include "tests/engine/simulation/run_fixture.h"

namespace rw16::testing {
namespace {

// Feeds a single phase monitor by writing source masks straight to its connection points, then
// calls testPhaseMonitors and checks the return code, status, frame and events. No contact step
// runs here, so tests that go on to a second change clear the pending moves by hand. Delays follow
// the test clock, which stands at 100 when a test begins.
constexpr int32_t kMonitorSymbol = 1, kLatchingSymbol = 2;
const CellAddress kMonitor{1, 1, 2};

class PhaseMonitors : public RunFixture {
protected:
    // Builds a new diagram on each call, so one test can run several monitors in turn. Property1
    // takes the on-delay and Property2 the off-delay, and both are set before prepareRun. The
    // class given to runListOf has to match the symbol's, 64 or 65.
    void placeMonitor(bool latching, float onDelay = 0, float offDelay = 0)
    {
        makeDiagram(2, 4);
        defineSymbol(kMonitorSymbol, 21, 64);
        defineSymbol(kLatchingSymbol, 21, 65);
        placeDevice(kMonitor, latching ? kLatchingSymbol : kMonitorSymbol);
        setProperty(kMonitor, rw::LadIndexOffset::Property1, onDelay);
        setProperty(kMonitor, rw::LadIndexOffset::Property2, offDelay);
        sizePowerSets(1);
        setPowerType(1, kThreePhase);
        prepareRun();
        runListOf(kPhaseMonitorList, {kMonitor}, latching ? 65 : 64);
    }
    static void phases(int64_t a, int64_t b, int64_t c)
    {
        powerTerminal(kMonitor, 1, a);
        powerTerminal(kMonitor, 2, b);
        powerTerminal(kMonitor, 5, c);
    }
    // The reset loop reads as closed while connection points 4 and 6 share a source.
    static void resetLoop(bool closed)
    {
        for (int32_t connection : {4, 6})
            setFlowMask(*connectionMapPoint(kMonitor, connection), closed ? kL1 : 0);
    }
};

TEST_F(PhaseMonitors, OnDelayRunsThenStoresTheDelayedActivations)
{
    placeMonitor(false, 2.0f);
    phases(kL1, kL2, kL3);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    EXPECT_EQ(frame(kMonitor), 1);
    // 523 is 512 + 8 + 2 + 1. Without a delay the status is 171, which has the same 8 + 2 + 1 plus
    // 128 + 32; those last two arrive only when the delay ends, as 161.
    EXPECT_EQ(status(kMonitor), 523);
    EXPECT_EQ(events(), (std::vector<std::string>{"Energized", "Delay Cycle Started [ 2 Seconds ]"}));

    setNow(101);
    EXPECT_EQ(testPhaseMonitors(), kDelayRunning);
    ASSERT_EQ(shownDelays_.size(), 1u);
    // One second of the two has passed since the start at 100.
    EXPECT_FLOAT_EQ(shownDelays_[0].remaining, 1.0f);
    EXPECT_EQ(shownDelays_[0].colour, 2);
    EXPECT_FLOAT_EQ(runRecord(kPhaseMonitorList, 1).lastShownDelay, 1.0f);

    // Just past 100 + 2, so rounding in the float clock cannot leave the delay unfinished.
    setNow(102.01f);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    EXPECT_EQ(status(kMonitor), 161);
    EXPECT_EQ(frame(kMonitor), 2);
    EXPECT_EQ(events().back(), "Delay Cycle Completed");
    // A repeated call with the same supply must not report the completion again.
    EXPECT_EQ(testPhaseMonitors(), kNothingChanged);
}

TEST_F(PhaseMonitors, LossOfAPhaseOrOfTheSupplyReleasesTheContacts)
{
    struct Case {
        int64_t c;
        int32_t frame;
        const char* event;
    };
    // The -1 is a marker for losing all three phases, not a mask. Both losses give status 340 and
    // differ in the frame and the event.
    for (const Case& k : {Case{0, 3, "Phase Loss"}, Case{-1, 0, "DeEnergized"}}) {
        SCOPED_TRACE(k.event);
        placeMonitor(false);
        phases(kL1, kL2, kL3);
        EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
        EXPECT_EQ(status(kMonitor), 171);
        EXPECT_EQ(frame(kMonitor), 2);
        // Leaves bit 0 set, so the monitor still counts as energized when the supply changes.
        setField(kMonitor, cellfield::kRunState, 1); // the contact step took the moves
        if (k.c == -1) phases(0, 0, 0);
        else phases(kL1, kL2, 0);
        EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
        EXPECT_EQ(status(kMonitor), 340);
        EXPECT_EQ(frame(kMonitor), k.frame);
        EXPECT_EQ(events().back(), k.event);
        // Keeps the first case's events out of the second.
        clearLogs();
    }
}

TEST_F(PhaseMonitors, OffDelayHoldsTheContactsThenReleasesThem)
{
    placeMonitor(false, 0, 3.0f);
    phases(kL1, kL2, kL3);
    testPhaseMonitors();
    setField(kMonitor, cellfield::kRunState, 1);
    phases(0, 0, 0);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    // 532 is 512 + 16 + 4; the remaining 256 + 64 of an undelayed release, 340, follow as 320 when
    // the delay ends.
    EXPECT_EQ(status(kMonitor), 532);
    EXPECT_EQ(frame(kMonitor), 1);
    // Keeps bit 9, the 512 that is present while a delay runs.
    setField(kMonitor, cellfield::kRunState, 1 << 9); // instantaneous moves taken
    setNow(101);
    EXPECT_EQ(testPhaseMonitors(), kDelayRunning);
    EXPECT_EQ(shownDelays_.back().colour, 12);
    // Past the end of the off-delay at 100 + 3.
    setNow(103.5f);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    EXPECT_EQ(status(kMonitor), 320);
    EXPECT_EQ(frame(kMonitor), 0);
}

TEST_F(PhaseMonitors, LatchingMonitorHoldsAPhaseFaultUntilItsResetLoopOpens)
{
    placeMonitor(true);
    // The loop must be closed before the fault, since an open loop clears the latch.
    resetLoop(true);
    phases(kL1, kL2, 0);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged); // not energized yet: shows the fault
    EXPECT_EQ(frame(kMonitor), 3);
    EXPECT_EQ(runRecord(kPhaseMonitorList, 1).state2, 1);

    phases(kL1, kL2, kL3); // the phase returns
    EXPECT_EQ(testPhaseMonitors(), kNothingChanged);
    EXPECT_EQ(frame(kMonitor), 3);

    resetLoop(false); // opening the loop clears the latch
    // All three phases are already back, so the call that clears the latch also energizes the
    // monitor.
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    EXPECT_EQ(frame(kMonitor), 2);
    EXPECT_EQ(status(kMonitor), 171);

    // A class-64 monitor does not latch.
    placeMonitor(false);
    // Same closed loop and same fault as above, so only the class can explain the different
    // outcome.
    resetLoop(true);
    phases(kL1, kL2, 0);
    testPhaseMonitors();
    phases(kL1, kL2, kL3);
    EXPECT_EQ(testPhaseMonitors(), kDeviceChanged);
    EXPECT_EQ(frame(kMonitor), 2);
}

} // namespace
} // namespace rw16::testing
