/*
 * Runs TESTALL, one pass of the simulation, against fakes that append a line of text to a shared
 * list whenever the pass calls them. A test sets what the fakes return, runs the pass, then checks
 * its result or the recorded calls, so a missing, extra or misplaced call shows up. The flag,
 * steps and testers are global state, so the fixture swaps them before each test and puts them
 * back after it. A test that compares the list over several passes has to clear it between them.
 */
#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/simulation_pass.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace rw16 {
namespace {

// Fake testers and steps record what the pass called, in order.
std::array<int32_t, kTesterSlotCount> testerResults{};
std::vector<std::string> calls;
int32_t shortAfterList = 0; // the list whose closing step reports a short
int32_t switchStepResult = 0;
int32_t probeResult = 0;

// One function is generated per slot, so a tester that takes no argument still knows which number
// to record and which result to return.
template <int32_t Slot>
int32_t fakeTester()
{
    calls.push_back("test " + std::to_string(Slot));
    return testerResults[Slot];
}

// The fold over the comma operator makes one setDeviceTester call per index, from 0 to
// kTesterSlotCount - 1.
template <size_t... Slots>
void installFakeTesters(std::index_sequence<Slots...>)
{
    (setDeviceTester(static_cast<TesterSlot>(Slots), &fakeTester<static_cast<int32_t>(Slots)>), ...);
}

PassSteps fakeSteps()
{
    PassSteps steps;
    steps.openContacts = [](int32_t list) { calls.push_back("open " + std::to_string(list)); };
    steps.closeContacts = [](int32_t list, int32_t& shortFlag) {
        calls.push_back("close " + std::to_string(list));
        // The flag belongs to the caller: it becomes -1 only for the chosen list and is otherwise
        // left as it was.
        if (list == shortAfterList) shortFlag = -1;
    };
    steps.openSwitches = [](int32_t list, float) {
        calls.push_back("open switches " + std::to_string(list));
        return switchStepResult;
    };
    steps.closeSwitches = [](int32_t list, float, int32_t& shortFlag) {
        calls.push_back("close switches " + std::to_string(list));
        if (list == shortAfterList) shortFlag = -1;
        return 0;
    };
    steps.openMotorSwitches = [] {
        calls.push_back("open motor switches");
        return 0;
    };
    steps.closeMotorSwitches = [](int32_t&) {
        calls.push_back("close motor switches");
        return 0;
    };
    steps.testProbe = [] {
        calls.push_back("probe");
        return probeResult;
    };
    steps.refreshProbes = [] { calls.push_back("refresh probes"); };
    steps.refreshJumpers = [] { calls.push_back("refresh jumpers"); };
    steps.refreshDrawingObjects = [] { calls.push_back("refresh drawing objects"); };
    steps.refreshAllScreens = [] { calls.push_back("refresh all screens"); };
    return steps;
}

class SimulationPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These reads must come before the fakes go in, or TearDown would restore the fakes.
        savedFlag_ = testAllFlag();
        savedSteps_ = passSteps();
        for (int32_t s = 0; s < kTesterSlotCount; ++s) savedTesters_[s] = deviceTester(static_cast<TesterSlot>(s));
        installFakeTesters(std::make_index_sequence<kTesterSlotCount>());
        passSteps() = fakeSteps();
        testerResults.fill(0);
        calls.clear();
        shortAfterList = 0;
        switchStepResult = 0;
        probeResult = 0;
        // With the flag at 0 TESTALL returns at once and records nothing. Tests that loop over
        // TESTALL set it only here and rely on it staying set from pass to pass.
        testAllFlag() = 1;
    }
    void TearDown() override
    {
        testAllFlag() = savedFlag_;
        passSteps() = savedSteps_;
        for (int32_t s = 0; s < kTesterSlotCount; ++s) setDeviceTester(static_cast<TesterSlot>(s), savedTesters_[s]);
    }
    // Compares whole entries, so "probe" does not match "refresh probes".
    static bool called(const std::string& what) { return std::find(calls.begin(), calls.end(), what) != calls.end(); }

    int32_t savedFlag_ = 0;
    PassSteps savedSteps_{};
    std::array<DeviceTester, kTesterSlotCount> savedTesters_{};
};

TEST_F(SimulationPass, DoesNothingUntilTheFlagIsSet)
{
    testAllFlag() = 0;
    // A pass that ran would also return kPassDone when quiet, so the empty list is what proves
    // that no tester was reached.
    testerResults.fill(1);
    EXPECT_EQ(TESTALL(), kPassDone);
    EXPECT_TRUE(calls.empty());
    SETTESTALLFLAG();
    EXPECT_EQ(testAllFlag(), 1);
}

TEST_F(SimulationPass, QuietDiagramRunsEveryTesterInOrderThenTheProbeAndDoesNotRepaint)
{
    std::vector<std::string> expected;
    for (int32_t s = 0; s < kTesterSlotCount; ++s) expected.push_back("test " + std::to_string(s));
    expected.push_back("probe");
    EXPECT_EQ(TESTALL(), kPassDone);
    EXPECT_EQ(calls, expected);
}

TEST_F(SimulationPass, ProbeResultsMapToPassResults)
{
    // Negative probe results come back one lower, -1 as -2 and -2 as -3, while 0 and 1 both give
    // 0.
    for (const auto& [probe, pass] : {std::pair{0, 0}, {1, 0}, {-1, -2}, {-2, -3}}) {
        probeResult = probe;
        EXPECT_EQ(TESTALL(), pass) << probe;
    }
}

TEST_F(SimulationPass, ContactStepsFollowAChangeButNotARunningDelay)
{
    // Of these two relay slots only the changed one gets contact steps, on list 14. Loads and
    // Motors report just a running delay, yet the switch and motor switch steps still run.
    testerResults[static_cast<size_t>(TesterSlot::TwoWireIntervalRelays)] = kDelayRunning;
    testerResults[static_cast<size_t>(TesterSlot::FourWireRecycleRelays)] = kDeviceChanged;
    testerResults[static_cast<size_t>(TesterSlot::Loads)] = kDelayRunning;
    testerResults[static_cast<size_t>(TesterSlot::Meters)] = kDeviceChanged;
    testerResults[static_cast<size_t>(TesterSlot::Motors)] = kDelayRunning;
    TESTALL();
    std::vector<std::string> steps = calls;
    // Drops tester and refresh entries; "probe" stays because it starts with neither word.
    std::erase_if(steps, [](const std::string& c) { return c.starts_with("test") || c.starts_with("refresh"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"open 14", "close 14", "open switches 1", "close switches 1",
                                               "open motor switches", "close motor switches", "probe"}));
}

TEST_F(SimulationPass, AShortEndsThePassAtOnce)
{
    struct Case {
        TesterSlot slot;
        int32_t result;
        int32_t list;
        const char* lastCall;
    };
    for (const Case& c : {Case{TesterSlot::TwoWireStandardRelays, 1, kTwoWireStandardRelayList, "close 4"},
                          Case{TesterSlot::PushToTestIndicators, 2, kPushToTestIndicatorList, "close switches 17"},
                          Case{TesterSlot::PhaseMonitors, 1, kPhaseMonitorList, "close 18"}}) {
        calls.clear();
        testerResults.fill(0);
        testerResults[static_cast<size_t>(c.slot)] = c.result;
        shortAfterList = c.list;
        EXPECT_EQ(TESTALL(), kPassShorted);
        ASSERT_FALSE(calls.empty());
        // The closing step that reported the short must be the last entry, so no later tester,
        // probe or refresh ran.
        EXPECT_EQ(calls.back(), c.lastCall);
        EXPECT_FALSE(called("probe"));
    }
}

TEST_F(SimulationPass, RepaintsForChangesEverywhereAndForDelaysOnlyWhereTheyShow)
{
    const std::vector<TesterSlot> delaysShow{TesterSlot::ThreeWireAlternatingRelays,
                                             TesterSlot::ThreeWireStandardRelays, TesterSlot::FourWireStandardRelays,
                                             TesterSlot::FourWireOneShotRelays, TesterSlot::FourWireRecycleRelays,
                                             TesterSlot::Meters, TesterSlot::PhaseMonitors};
    const std::vector<std::string> repaint{"refresh probes", "refresh jumpers", "refresh drawing objects",
                                           "refresh all screens"};
    for (int32_t s = 0; s < kTesterSlotCount; ++s) {
        for (int32_t result : {kDeviceChanged, kDelayRunning}) {
            const auto slot = static_cast<TesterSlot>(s);
            calls.clear();
            testerResults.fill(0);
            // One slot reports at a time, so a repaint can be traced to that slot and result.
            testerResults[s] = result;
            TESTALL();
            // The size check keeps calls.end() - 4 inside the list; the four refreshes must be the
            // final entries, in this order.
            const bool repainted = calls.size() >= 4 && std::equal(repaint.begin(), repaint.end(), calls.end() - 4);
            const bool expected =
                result == kDeviceChanged || std::find(delaysShow.begin(), delaysShow.end(), slot) != delaysShow.end();
            EXPECT_EQ(repainted, expected) << "slot " << s << " result " << result;
        }
    }
}

TEST_F(SimulationPass, AMovedSwitchRepaintsAfterAWaitingLoad)
{
    testerResults[static_cast<size_t>(TesterSlot::Loads)] = kDelayRunning;
    // A waiting load alone does not repaint; the 1 returned by the switch step makes the
    // difference.
    switchStepResult = 1;
    TESTALL();
    EXPECT_TRUE(called("refresh all screens"));

    // The fake motor switch steps can only return 0, so the rule is checked directly: 1 asks for a
    // repaint, 2 does not.
    PassResults results;
    results.closeMotorSwitches = 1;
    EXPECT_TRUE(passNeedsRepaint(results));
    results.closeMotorSwitches = 2;
    EXPECT_FALSE(passNeedsRepaint(results));
}

} // namespace
} // namespace rw16
