// The phase-monitor tester (TESTPHASEMONITORS, classes 64 and 65): a monitor
// energizes its contacts when all three phases of its supply are present
// (after its on-delay) and releases them (after its off-delay) when a phase
// is lost or the supply goes away. A class-65 monitor latches a phase fault
// until its reset loop between connection points 4 and 6 is opened.

#include "engine/simulation/phase_monitor_tester.h"

#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/device_events.h"
#include "engine/simulation/device_testers.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/simulation_pass.h"
#include "shared/records/ladindex.h"
#include "shared/vbmath.h"

#include <array>

namespace rw16 {
namespace {

constexpr int32_t kLatchingMonitorClass = 65;

// Status bits and the patterns stored whole.
constexpr int32_t kEnergizedBit = 0;
// Bit 9 is set while a delay runs, and bit 0 tells which one: 523 = 512 + 11 has it set and is the
// on-delay, 532 = 512 + 20 has it clear and is the off-delay.
constexpr int32_t kDelayRunningBit = 9;
// Without a delay the instant and the delayed contacts move together, so the pattern joins both
// halves: 171 holds the bits of 11 and 161, and 340 = 20 + 320. With a delay the instant half is
// stored when it starts and the delayed half when it ends.
constexpr int32_t kEnergizedAllActivations = 171;
constexpr int32_t kEnergizedOnDelayRunning = 523;
constexpr int32_t kEnergizedDelayedActivations = 161;
constexpr int32_t kEnergizedInstantActivations = 11;
constexpr int32_t kAllDeactivations = 340;
constexpr int32_t kOffDelayRunning = 532;
constexpr int32_t kDelayedDeactivations = 320;
constexpr int32_t kInstantDeactivations = 20;

// Frames.
constexpr int32_t kFrameOff = 0;
constexpr int32_t kFrameTiming = 1;
constexpr int32_t kFrameOn = 2;
constexpr int32_t kFramePhaseFault = 3;

// Log events.
constexpr int32_t kEnergized = 1;
constexpr int32_t kDeEnergized = 2;
constexpr int32_t kPhaseLoss = 34;
constexpr int32_t kDelayStarted = 35;
constexpr int32_t kDelayCompleted = 36;

constexpr int32_t kOnSound = 1;
constexpr int32_t kOffSound = 2;
constexpr int32_t kActivationDelayColour = 2;
constexpr int32_t kDeactivationDelayColour = 12;

// What the monitor sees of its supply.
enum class Supply { None = 0, PhaseFault = 1, Healthy = 2 };

// One monitor during one pass. The cell and the run record are references, so writes reach the
// device itself, but status is a copy: store() leaves it alone, and was() keeps answering for the
// state the pass began with.
struct Monitor {
    CellAddress at;
    PackedCell& cell;
    CircuitRunRecord& record;
    int32_t status;
    int32_t result = kNothingChanged;
    int32_t sound = 0;

    bool was(int32_t bit) const { return ((status >> bit) & 1) != 0; }
    int32_t frame() const { return cellValue(cell, cellfield::kFrame); }
    void store(int32_t pattern) { setCellValue(cell, cellfield::kRunState, pattern); }
    void log(int32_t event, int32_t number = 0) { logDeviceEvent(cell, event, number); }
    void setFrame(int32_t frame)
    {
        setCellValue(cell, cellfield::kFrame, frame);
        repaintTestSpots(at);
        result = kDeviceChanged;
    }
    void startDelay(float length)
    {
        // The log gets a whole number with halves going to the even one (2.5 is logged as 2); the
        // delay itself is measured with the unrounded length.
        log(kDelayStarted, rw::roundHalfEven(length));
        record.delayStart = timeOfDay();
    }
    // Shows the remaining time of a running delay; answers true when it is over.
    bool delayOver(float length, int32_t colour)
    {
        float remaining = 0;
        if (ELAPSED(record.delayStart, length, remaining) != 0) return true;
        // lastShownDelay moves on only when the hook answers nonzero; otherwise the next pass
        // hands over the same earlier value again.
        if (runHooks().showRemainingDelay(at, remaining, record.lastShownDelay, colour) != 0)
            record.lastShownDelay = remaining;
        if (result != kDeviceChanged) result = kDelayRunning;
        return false;
    }
    void eraseDelayBox() { eraseRunningStatusBox(at); }
};

// The reset loop between connection points 4 and 6 is closed; with neither
// powered, source bit 1 is flooded from one side to see whether it reaches
// the other, and cleared again.
bool resetLoopClosed(const Monitor& m)
{
    std::array<int64_t, 6> masks{};
    GETPOWERFLOWFLAGS(m.at.rung, m.at.plane, m.at.column, masks.data());
    // Entries 3 and 5 are points 4 and 6, counted from zero. Only an answer of -1 leaves the
    // question open and needs the trial flood.
    const int32_t compared = compareSourceMasks(masks[3], masks[5]);
    if (compared != -1) return compared != 0;
    const int32_t rotated = cellValue(m.cell, cellfield::kRotated);
    const MapPoint from = mapPointByPosition(5, 3, m.at, rotated);
    const MapPoint to = mapPointByPosition(5, 5, m.at, rotated);
    // The trial bit goes into the shared flow map, so it must be read before it is erased, and
    // erased before anything else judges the map.
    floodSourceBit(1, from);
    const bool closed = flowMapTest().valueAt(to) != 0;
    eraseSourceBit(-1, from);
    return closed;
}

Supply supplyOf(const Monitor& m)
{
    // The answer is 3, 2 or 0. A single live phase counts as 0 and so ends as no supply, not as a
    // phase fault.
    const int32_t phases = threePointPowerSourceResult(terminalMask(m.at, 1), terminalMask(m.at, 2),
                                                       terminalMask(m.at, 5), true);
    const bool heldOff = inputsHeldOff(m.cell);
    const bool latched = m.record.symbolClass == kLatchingMonitorClass && m.record.state2 != 0;
    if (phases == 3 && !heldOff && !latched) return Supply::Healthy;
    // A latched class-65 monitor stays in fault although all three phases are back, even with its
    // inputs held off. Two phases with the inputs held off give None instead.
    if ((phases == 3 && latched) || (phases == 2 && !heldOff)) return Supply::PhaseFault;
    return Supply::None;
}

void onHealthySupply(Monitor& m)
{
    const float onDelay = cellFloat(m.cell, rw::LadIndexOffset::Property1);
    const bool energized = m.was(kEnergizedBit);
    const bool timing = m.was(kDelayRunningBit);
    if (!energized && !timing) {
        m.log(kEnergized);
        if (onDelay == 0) {
            m.store(kEnergizedAllActivations);
            m.setFrame(kFrameOn);
            m.sound = kOnSound;
        } else {
            m.startDelay(onDelay);
            m.store(kEnergizedOnDelayRunning);
            m.setFrame(kFrameTiming);
        }
    } else if (!energized) { // an off-delay was running
        m.log(kEnergized);
        // The off-delay had released only the instant contacts and the delayed ones were still
        // waiting, so the instant pattern alone restores the monitor and no new on-delay is
        // started.
        m.store(kEnergizedInstantActivations);
        m.eraseDelayBox();
        m.setFrame(kFrameOn);
        m.sound = kOnSound;
    } else if (timing && m.delayOver(onDelay, kActivationDelayColour)) {
        m.log(kDelayCompleted);
        m.store(kEnergizedDelayedActivations);
        m.eraseDelayBox();
        m.setFrame(kFrameOn);
        m.sound = kOnSound;
    }
}

void onLostSupply(Monitor& m, Supply supply)
{
    const bool fault = supply == Supply::PhaseFault;
    const int32_t event = fault ? kPhaseLoss : kDeEnergized;
    const int32_t restFrame = fault ? kFramePhaseFault : kFrameOff;
    const float offDelay = cellFloat(m.cell, rw::LadIndexOffset::Property2);
    const bool energized = m.was(kEnergizedBit);
    const bool timing = m.was(kDelayRunningBit);
    const bool wholeDefectClear = cellValue(m.cell, cellfield::kDefective) == 0;
    if (energized && !timing) {
        m.log(event);
        if (offDelay == 0) {
            m.store(kAllDeactivations);
            m.setFrame(restFrame);
            m.sound = kOffSound;
        } else if (m.frame() != kFrameTiming) {
            m.startDelay(offDelay);
            m.store(kOffDelayRunning);
            m.setFrame(kFrameTiming);
        } else {
            repaintTestSpots(m.at);
            m.result = kDeviceChanged;
        }
    } else if (energized) { // the on-delay was running
        if (!fault) m.log(kDeEnergized);
        // The delayed contacts had not moved yet, so only the instant ones go back, at once and
        // without an off-delay.
        m.store(kInstantDeactivations);
        if (wholeDefectClear) m.eraseDelayBox();
        m.setFrame(restFrame);
        m.sound = kOffSound;
    } else if (timing) {
        // On a class-64 monitor a phase that returns in time makes the supply healthy and cuts the
        // off-delay short; a latched class-65 monitor keeps coming here until the delay is over.
        if (m.delayOver(offDelay, kDeactivationDelayColour)) {
            m.log(kDelayCompleted);
            m.store(kDelayedDeactivations);
            if (wholeDefectClear) m.eraseDelayBox();
            else runHooks().updateActiveSymbolStatus();
            m.setFrame(restFrame);
            m.sound = kOffSound;
        }
    } else if (m.frame() != restFrame && !(fault && inputsHeldOff(m.cell))) {
        // The contacts are already released, so only log and picture follow, as when a monitor
        // showing a phase fault loses its supply altogether. Once the frame matches, nothing is
        // logged again.
        m.log(event);
        m.setFrame(restFrame);
    }
    // Written on every path, also when the off-delay has only just started, so the next pass
    // already finds the latch. A supply that is gone altogether writes 0 and clears it.
    m.record.state2 = fault ? 1 : 0;
}

int32_t testMonitor(Monitor& m)
{
    // The reset comes before the supply is judged, so opening the loop with all phases present can
    // energize the monitor in this same pass.
    if (!resetLoopClosed(m)) m.record.state2 = 0;
    const Supply supply = supplyOf(m);
    if (supply == Supply::Healthy) onHealthySupply(m);
    else onLostSupply(m, supply);
    if (m.sound != 0) playDeviceSound(m.cell, m.sound);
    return m.result;
}

} // namespace

int32_t testPhaseMonitors()
{
    int32_t result = kNothingChanged;
    forEachTestedDevice(kPhaseMonitorList, [&](const TestedDevice& d) {
        Monitor m{d.at, d.cell, d.run, cellValue(d.cell, cellfield::kRunState)};
        combineResult(result, testMonitor(m));
    });
    return result;
}

} // namespace rw16

int32_t TESTPHASEMONITORS() { return rw16::testPhaseMonitors(); }
