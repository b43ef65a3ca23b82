// TESTLOADS, TESTINDICATORSPUSHTOTEST and TESTMETERS: loads (class type 3 and
// indicators), push-to-test indicators and meters switched by their supply.

#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/contact_operations.h"
#include "engine/simulation/device_testers.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/power_sources.h"
#include "engine/model/setup.h"
#include "engine/simulation/simulation_pass.h"

namespace rw16 {
namespace {

// A load's sound phase while it is on: its sound 1 plays.
constexpr int16_t kLoadSoundPhaseOn = 1;
constexpr int32_t kLoadSound = 1;

// Frames of a push-to-test indicator: 0 dark, 1 lit, 2 pushed and dark, 3
// pushed and lit; 2 to 4 count as pushed.
constexpr int32_t kFirstPushedFrame = 2;
constexpr int32_t kLastPushedFrame = 4;

// Run-state values of a meter, not frames: the frame it shows is the supply kind found by
// testMeter.
constexpr int32_t kMeterOff = 0;
constexpr int32_t kMeterOn = 6;

int32_t status(const TestedDevice& d) { return cellValue(d.cell, cellfield::kRunState); }
void setStatus(const TestedDevice& d, int32_t value) { setCellValue(d.cell, cellfield::kRunState, value); }
void setFrame(const TestedDevice& d, int32_t value) { setCellValue(d.cell, cellfield::kFrame, value); }

// Zero means no supply between the two masks. The load and indicator testers only ask whether the
// result is nonzero, while testMeter also uses the value itself as a frame number.
int32_t supplyAcross(int64_t a, int64_t b) { return twoPointPowerSourceResult(a, b); }

// Acts on the edges only: the stored run state is compared with the supply found now, and each
// state from kLoadOn upwards counts as on. A switch reports kDeviceChanged. Later passes report
// kDelayRunning as long as the state still is one of the two "just" values.
int32_t testLoad(const TestedDevice& d)
{
    const std::array<int64_t, 6> masks = connectionMasks(d.at);
    const bool supplied = supplyAcross(masks[4], masks[5]) != 0 && defectAllowsSupply(d.cell);
    const int32_t state = status(d);
    const DeviceSound sound(d.cell);
    if (supplied && state < kLoadOn) {
        logSwitch(d, true);
        stampSwitchTime(d, timeOfDay());
        setStatus(d, kLoadJustEnergized);
        SYMBOLNEXTFRAME(d.at.rung, d.at.plane, d.at.column);
        repaintTestSpots(d.at);
        // The phase is set beside the start of the sound because the switch-off branch counts
        // loads by this phase when it decides whether a sound channel is still in use.
        d.run.state1 = kLoadSoundPhaseOn;
        sound.start(kLoadSound, 0);
        return kDeviceChanged;
    }
    if (supplied) return state == kLoadJustEnergized ? kDelayRunning : kNothingChanged;
    if (state >= kLoadOn) {
        logSwitch(d, false);
        stampSwitchTime(d, timeOfDay());
        setStatus(d, kLoadJustDeEnergized);
        SYMBOLPREVIOUSFRAME(d.at.rung, d.at.plane, d.at.column);
        repaintTestSpots(d.at);
        // The phase is cleared before the sharers are counted, so this load no longer stands as
        // sounding. The sound stops only at a count of 0; otherwise one load going off would
        // silence others on the same channel.
        d.run.state1 = 0;
        if (countSoundChannelSharers(kLoadList, kLoadSoundPhaseOn, sound.channel(), d.index) == 0)
            sound.stop(kLoadSound);
        return kDeviceChanged;
    }
    return state == kLoadJustDeEnergized ? kDelayRunning : kNothingChanged;
}

// Works out the frame the indicator should show and switches when the present one differs, so the
// frame, not the run state, decides. Frame 4 counts as pushed but is never a target, so it moves
// to 2 or 3 at the next test.
int32_t testPushToTestIndicator(const TestedDevice& d)
{
    const int32_t frame = cellValue(d.cell, cellfield::kFrame);
    const bool pushed = frame >= kFirstPushedFrame && frame <= kLastPushedFrame;
    const std::array<int64_t, 6> masks = connectionMasks(d.at);
    // Pushing moves the feed from test point 5 to test point 1; the return stays at 6 in both
    // positions.
    const int64_t feed = testPointMask(d.at, masks, pushed ? 1 : 5);
    const bool supplied = defectAllowsSupply(d.cell) && supplyAcross(feed, testPointMask(d.at, masks, 6)) != 0;
    // Pushed adds 2 and supplied adds 1: a pushed indicator with supply gets 2 + 1 = 3, a released
    // one without supply gets 0.
    const int32_t target = (pushed ? 2 : 0) + (supplied ? 1 : 0);
    if (frame != target) {
        setStatus(d, supplied ? kLoadJustEnergized : kLoadJustDeEnergized);
        stampSwitchTime(d, timeOfDay());
        logSwitch(d, supplied);
        setFrame(d, target);
        repaintTestSpots(d.at);
        return kDeviceChanged;
    }
    const int32_t state = status(d);
    return state == kLoadJustEnergized || state == kLoadJustDeEnergized ? kDelayRunning : kNothingChanged;
}

// A meter shows the kind of supply it was switched on with.
int32_t testMeter(const TestedDevice& d)
{
    const std::array<int64_t, 6> masks = connectionMasks(d.at);
    const int32_t kind = supplyAcross(masks[4], masks[5]);
    const bool supplied = kind != 0 && defectAllowsSupply(d.cell);
    const int32_t state = status(d);
    // Nothing to do when supplied and already on, or unsupplied and already off. A meter has no
    // "just switched" state, so unlike the loads it never reports kDelayRunning.
    if (supplied ? state == kMeterOn : state == kMeterOff) return kNothingChanged;
    logSwitch(d, supplied);
    setStatus(d, supplied ? kMeterOn : kMeterOff);
    // The supply kind is the frame number, so the meter's pictures must stand in the order of the
    // values supplyAcross returns.
    setFrame(d, supplied ? kind : 0);
    repaintTestSpots(d.at);
    return kDeviceChanged;
}

// Runs one tester over each device of a list and folds the answers into one result, starting from
// kNothingChanged, which is also the answer for an empty list.
template <typename Test>
int32_t testList(int32_t list, Test test)
{
    int32_t result = kNothingChanged;
    forEachTestedDevice(list, [&](const TestedDevice& d) { combineResult(result, test(d)); });
    return result;
}

} // namespace
} // namespace rw16

using namespace rw16;

int32_t TESTLOADS() { return testList(kLoadList, testLoad); }
int32_t TESTINDICATORSPUSHTOTEST() { return testList(kPushToTestIndicatorList, testPushToTestIndicator); }
int32_t TESTMETERS() { return testList(kMeterList, testMeter); }

void rw16::setUpLoadAndMotorTesters()
{
    setDeviceTester(TesterSlot::Loads, &TESTLOADS);
    setDeviceTester(TesterSlot::PushToTestIndicators, &TESTINDICATORSPUSHTOTEST);
    setDeviceTester(TesterSlot::Meters, &TESTMETERS);
    setDeviceTester(TesterSlot::Motors, &TESTMOTORS);
}
