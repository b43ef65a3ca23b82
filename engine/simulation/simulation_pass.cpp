// TESTALL and SETTESTALLFLAG: one simulation pass over the device testers.

#include "engine/simulation/simulation_pass.h"

#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/contact_operations.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/probes.h"

namespace rw16 {
namespace {

// What follows a tester: the break-then-make contact step on its list (after a
// change), the switch steps whose delays run inside them (after any result),
// the motor switch steps, or nothing.
enum class FollowingStep { Contacts, Switches, MotorSwitches, None };
// Which results repaint: only a change, or a running delay as well.
enum class RepaintOn { Change, AnyResult };

struct SlotRule {
    int32_t list;
    FollowingStep step;
    RepaintOn repaint;
};

// The position is the link: rule i belongs to tester i and result i, and it also sets the running
// order. An entry that is added or moved must match the slot numbering.
constexpr std::array<SlotRule, kTesterSlotCount> kSlotRules{{
    {kTwoWireStandardRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kTwoWireIntervalRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kTwoWireRecycleRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kTwoWireLatchingRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kTwoWireAlternatingRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kThreeWireLatchingRelayList, FollowingStep::Contacts, RepaintOn::Change},
    {kThreeWireAlternatingRelayList, FollowingStep::Contacts, RepaintOn::AnyResult},
    {kThreeWireStandardRelayList, FollowingStep::Contacts, RepaintOn::AnyResult},
    {kFourWireStandardRelayList, FollowingStep::Contacts, RepaintOn::AnyResult},
    {kFourWireOneShotRelayList, FollowingStep::Contacts, RepaintOn::AnyResult},
    {kFourWireRecycleRelayList, FollowingStep::Contacts, RepaintOn::AnyResult},
    {kLoadList, FollowingStep::Switches, RepaintOn::Change},
    {kPushToTestIndicatorList, FollowingStep::Switches, RepaintOn::Change},
    {kMeterList, FollowingStep::None, RepaintOn::AnyResult},
    {kMotorList, FollowingStep::MotorSwitches, RepaintOn::Change},
    {kStandardCounterList, FollowingStep::Contacts, RepaintOn::Change},
    {kUpDownCounterList, FollowingStep::Contacts, RepaintOn::Change},
    {kPhaseMonitorList, FollowingStep::Contacts, RepaintOn::AnyResult},
}};

// A slot without a tester counts as nothing changed, so a pass can run with only some of them
// installed.
std::array<DeviceTester, kTesterSlotCount> testers{};
// Starts at 0, so TESTALL runs no pass until SETTESTALLFLAG or a write through testAllFlag.
int32_t flag = 0;

// The current steps; passSteps hands out a reference, so a replaced step takes effect from its
// next call.
PassSteps steps = defaultPassSteps();

size_t indexOf(TesterSlot slot) { return static_cast<size_t>(slot); }

} // namespace

PassSteps defaultPassSteps()
{
    // The entries are matched by position, so their order must follow the members of PassSteps.
    return {&openContacts,    &closeContacts,    &openSwitches,         &closeSwitches,
            &openMotorSwitches, &closeMotorSwitches, &testProbe,      &refreshProbes,
            &refreshJumpers, &REFRESHDRAWINGOBJECTS, &refreshAllScreens};
}

DeviceTester deviceTester(TesterSlot slot) { return testers[indexOf(slot)]; }
void setDeviceTester(TesterSlot slot, DeviceTester tester) { testers[indexOf(slot)] = tester; }
PassSteps& passSteps() { return steps; }
int32_t& testAllFlag() { return flag; }

bool passNeedsRepaint(const PassResults& results)
{
    for (size_t i = 0; i < kSlotRules.size(); ++i) {
        const int32_t result = results.testers[i];
        // A running delay repaints only for the AnyResult slots; for the others the result must be
        // exactly kDeviceChanged.
        if (kSlotRules[i].repaint == RepaintOn::AnyResult ? result != 0 : result == kDeviceChanged) return true;
    }
    return results.openMotorSwitches == 1 || results.closeMotorSwitches == 1 || results.lastOpenSwitches == 1 ||
           results.lastCloseSwitches == 1;
}

namespace {

// Runs the step that follows one tester; answers true when a short remains.
bool runFollowingStep(const SlotRule& rule, int32_t result, PassResults& results)
{
    // Only the closing steps receive this flag, as closing is what can join two wires; after an
    // opening step alone it stays 0.
    int32_t shortFlag = 0;
    switch (rule.step) {
    case FollowingStep::Contacts:
        // Contacts move only on a change, whereas the switch steps below also run during a delay,
        // because they do the timing themselves.
        if (result != kDeviceChanged) return false;
        steps.openContacts(rule.list);
        steps.closeContacts(rule.list, shortFlag);
        break;
    case FollowingStep::Switches: {
        if (result == kNothingChanged) return false;
        // Read once, so that the opening and closing steps measure their delays against the same
        // moment.
        const float now = timeOfDay();
        // Two lists use this step and share these fields, so the results of the later run are the
        // ones kept.
        results.lastOpenSwitches = steps.openSwitches(rule.list, now);
        results.lastCloseSwitches = steps.closeSwitches(rule.list, now, shortFlag);
        break;
    }
    case FollowingStep::MotorSwitches:
        if (result == kNothingChanged) return false;
        results.openMotorSwitches = steps.openMotorSwitches();
        results.closeMotorSwitches = steps.closeMotorSwitches(shortFlag);
        break;
    case FollowingStep::None: break;
    }
    return shortFlag != 0;
}

int32_t passResultOfProbe(int32_t probe)
{
    // Any probe value other than -1 and -2 lets the pass count as done.
    if (probe == -1) return kPassProbeLampChanged;
    if (probe == -2) return kPassProbeTouchesLive;
    return kPassDone;
}

void repaintAfterPass()
{
    steps.refreshProbes();
    steps.refreshJumpers();
    steps.refreshDrawingObjects();
    steps.refreshAllScreens();
}

} // namespace

int32_t& lastPassActivity()
{
    // Settled until the first pass has run.
    static int32_t activity = kPassSettled;
    return activity;
}

namespace {

int32_t passActivity(const PassResults& results)
{
    int32_t activity = kPassSettled;
    const auto note = [&activity](int32_t result) {
        // A change outranks a delay, and a delay outranks nothing: delay, change, delay ends as
        // kPassChanged, because the last delay no longer finds the activity settled.
        if (result == kDeviceChanged) activity = kPassChanged;
        else if (result != kNothingChanged && activity == kPassSettled) activity = kPassTiming;
    };
    for (const int32_t result : results.testers) note(result);
    for (const int32_t result : {results.openMotorSwitches, results.closeMotorSwitches, results.lastOpenSwitches,
                                 results.lastCloseSwitches})
        note(result);
    return activity;
}

} // namespace

int32_t runSimulationPass()
{
    PassResults results;
    // Set before the testers run because the return at a short skips the assignment at the end.
    lastPassActivity() = kPassChanged; // a pass that stops at a short changed the circuit
    for (size_t i = 0; i < kSlotRules.size(); ++i) {
        const int32_t result = testers[i] ? testers[i]() : kNothingChanged;
        results.testers[i] = result;
        // A remaining short ends the pass at once: later testers, the probe and the repaint are
        // skipped.
        if (runFollowingStep(kSlotRules[i], result, results)) return kPassShorted;
    }
    // The probe is tested after all the testers and their steps, so it meets the circuit as this
    // pass leaves it.
    const int32_t passResult = passResultOfProbe(steps.testProbe());
    if (passNeedsRepaint(results)) repaintAfterPass();
    // A probe result other than done counts as a change, even when every tester was quiet.
    lastPassActivity() = passResult == kPassDone ? passActivity(results) : kPassChanged;
    return passResult;
}

} // namespace rw16

void SETTESTALLFLAG() { rw16::testAllFlag() = 1; }

int32_t GETLASTPASSACTIVITY() { return rw16::lastPassActivity(); }

// With the flag at 0 nothing runs and lastPassActivity keeps the value of the previous pass. A
// pass does not clear the flag, so later calls run as well.
int32_t TESTALL() { return rw16::testAllFlag() == 0 ? rw16::kPassDone : rw16::runSimulationPass(); }
