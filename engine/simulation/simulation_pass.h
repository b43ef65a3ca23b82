#pragma once
// One simulation pass (TESTALL): the eighteen device testers in their fixed
// order, the contact and switch steps after the testers that report a change,
// the probe test and the repaint rule. Testers and steps are slots that their
// modules fill; an empty tester slot answers 0 (nothing changed), an empty
// step does nothing, so the pass runs whole on any diagram today.

#include <array>
#include <cstdint>

namespace rw16 {

// The testers in the order the pass runs them.
enum class TesterSlot : int32_t {
    TwoWireStandardRelays,
    TwoWireIntervalRelays,
    TwoWireRecycleRelays,
    TwoWireLatchingRelays,
    TwoWireAlternatingRelays,
    ThreeWireLatchingRelays,
    ThreeWireAlternatingRelays,
    ThreeWireStandardRelays,
    FourWireStandardRelays,
    FourWireOneShotRelays,
    FourWireRecycleRelays,
    Loads,
    PushToTestIndicators,
    Meters,
    Motors,
    StandardCounters,
    UpDownCounters,
    PhaseMonitors,
};
inline constexpr int32_t kTesterSlotCount = 18;

// Result of a device tester over its whole list.
inline constexpr int32_t kNothingChanged = 0;
inline constexpr int32_t kDeviceChanged = 1;   // contact or switch moves may be pending
inline constexpr int32_t kDelayRunning = 2;    // or only a picture changed

// Results of the pass.
inline constexpr int32_t kPassDone = 0;
inline constexpr int32_t kPassShorted = -1;
inline constexpr int32_t kPassProbeLampChanged = -2;
inline constexpr int32_t kPassProbeTouchesLive = -3;

using DeviceTester = int32_t (*)();

// The steps and services the pass calls; each entry is replaced by the module
// that builds it. Short flags are 0 or the short found after closing.
struct PassSteps {
    void (*openContacts)(int32_t list);
    void (*closeContacts)(int32_t list, int32_t& shortFlag);
    int32_t (*openSwitches)(int32_t list, float time);
    int32_t (*closeSwitches)(int32_t list, float time, int32_t& shortFlag);
    int32_t (*openMotorSwitches)();
    int32_t (*closeMotorSwitches)(int32_t& shortFlag);
    int32_t (*testProbe)();
    void (*refreshProbes)();
    void (*refreshJumpers)();
    void (*refreshDrawingObjects)();
    void (*refreshAllScreens)();
};

// The installed tester of a slot (nullptr: empty); installing nullptr empties it.
DeviceTester deviceTester(TesterSlot slot);
void setDeviceTester(TesterSlot slot, DeviceTester tester);
PassSteps& passSteps();
// The steps with which the engine loads: the contact and switch steps, the
// probe test and the repaints.
PassSteps defaultPassSteps();

// 0 until the first SETTESTALLFLAG; TESTALL does nothing while it is 0.
int32_t& testAllFlag();

// The pass itself, whatever the flag.
int32_t runSimulationPass();

// What the last pass did (GETLASTPASSACTIVITY): changed something, left only
// delays or pending moves running, or found the circuit settled.
inline constexpr int32_t kPassSettled = 0;
inline constexpr int32_t kPassChanged = 1;
inline constexpr int32_t kPassTiming = 2;
int32_t& lastPassActivity();

// The repaint rule over one pass's results: repaint when a tester whose
// change shows reported 1, or one whose delays show reported anything.
struct PassResults {
    std::array<int32_t, kTesterSlotCount> testers{};
    int32_t openMotorSwitches = 0;
    int32_t closeMotorSwitches = 0;
    int32_t lastOpenSwitches = 0;
    int32_t lastCloseSwitches = 0;
};
bool passNeedsRepaint(const PassResults& results);

} // namespace rw16
