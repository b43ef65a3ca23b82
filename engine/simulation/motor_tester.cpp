// TESTMOTORS: single-phase, three-phase and wye-delta motors. A motor's sound
// phase (state word 1 of its run record) follows it through start, run and
// coast-down; the start and stop sounds hand over at matching points, so a
// start cut short coasts down only as long as it had run up. Defect kind 1 is
// a locked rotor (1) or an overloaded motor (2).

#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/device_testers.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/simulation_pass.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>

namespace rw16 {
namespace {

constexpr int32_t kSinglePhaseMotor = 35;
constexpr int32_t kThreePhaseMotor = 36;
constexpr int32_t kWyeDeltaMotor = 62;

// `MotorSoundPhase`; the sound of each phase has the same number.
enum MotorPhase : int16_t {
    kStopped = 0,
    kStarting = 1,
    kRunning = 2,
    kCoasting = 3,
    kStartingLocked = 4,
    kStalled = 5,
    kCoastingLocked = 6,
    kLabouring = 7,
};

// `MotorStatusCode` for SETMOTORSTATUSBITS.
constexpr int32_t kCodeStart = 1;
constexpr int32_t kCodeStop = 2;
constexpr int32_t kCodeFullSupplyBack = 4;
constexpr int32_t kCodeLabouring = 5;
constexpr int32_t kCodeLockedRotor = 6;

constexpr int32_t kEnergizedMask = 1;
constexpr int32_t kTwoPhases = 2;
constexpr int32_t kThreePhases = 3;

struct Motor {
    const TestedDevice& d;
    DeviceSound sound;
    int32_t defect;

    int16_t phase() const { return d.run.state1; }
    void setPhase(int16_t p) const { d.run.state1 = p; }
    int32_t status() const { return cellValue(d.cell, cellfield::kRunState); }
    void setStatus(int32_t s) const { setCellValue(d.cell, cellfield::kRunState, s); }
    void applyCode(int32_t code) const
    {
        int32_t s = status();
        SETMOTORSTATUSBITS(s, code);
        setStatus(s);
    }
    bool energized() const { return (status() & kEnergizedMask) != 0; }
    bool threePhase() const { return d.run.symbolClass == kThreePhaseMotor || d.run.symbolClass == kWyeDeltaMotor; }
    int32_t defectByte() const { return d.cell[rw::LadIndexOffset::Defective]; }
    int32_t sharers(int16_t p) const { return countSoundChannelSharers(kMotorList, p, sound.channel(), d.index); }
    // Stops the phase's sound unless another motor on the channel plays it.
    void releaseSound(int16_t p) const
    {
        if (sharers(p) == 0) sound.stop(p);
    }
    // Where a start sound begins: where it plays now, or, when it does not
    // play and its coast-down sound does, as far into the start as the coast
    // had left to run (the coast-down sound stops).
    int32_t startOffset(int16_t start, int16_t coast) const
    {
        int32_t offset = sound.position(start);
        if (offset != 0) return offset;
        const int32_t coasted = sound.position(coast);
        if (coasted <= 0) return offset;
        sound.stop(coast);
        return std::max(0, sound.length(start) - coasted);
    }
    // A start cut short: the coast-down sound enters as far before its end
    // as the start sound had played.
    void coastFrom(int16_t start, int16_t coast) const
    {
        setPhase(coast);
        const int32_t played = sound.position(start);
        if (played > 0 && sharers(start) == 0) {
            sound.stop(start);
            sound.start(coast, std::max(0, sound.length(coast) - played));
        } else {
            sound.start(coast, 0);
        }
    }
};

// Three points of a wye-delta motor's map window along 7, across 1, 3 and 5,
// as the cell's rotation turns them.
std::array<MapPoint, 3> farEndJoinPoints(const TestedDevice& d)
{
    const int32_t rotated = cellValue(d.cell, cellfield::kRotated);
    return {mapPointByPosition(7, 1, d.at, rotated), mapPointByPosition(7, 3, d.at, rotated),
            mapPointByPosition(7, 5, d.at, rotated)};
}

// Whether the far winding ends are joined by wiring: a flood from the first
// reaches both others. The flood is cleared again.
bool farEndsJoined(const TestedDevice& d)
{
    const std::array<MapPoint, 3> p = farEndJoinPoints(d);
    floodSourceBit(1, p[0]);
    const bool joined = flowMapTest().valueAt(p[1]) != 0 && flowMapTest().valueAt(p[2]) != 0;
    eraseSourceBit(-1, p[0]);
    return joined;
}

// The windings run from test point 1 to 3, 2 to 4 and 5 to 6. The supply
// stays only when the far ends form a star point or a delta.
int32_t checkWyeDeltaWindings(const TestedDevice& d, const std::array<int64_t, 6>& masks, int32_t supply)
{
    const auto tp = [&](int32_t n) { return testPointMask(d.at, masks, n); };
    const int64_t m3 = tp(3), m4 = tp(4), m6 = tp(6);
    const auto shortedWinding = [](int64_t a, int64_t b) { return a == b && a != 0; };
    if (shortedWinding(tp(1), m3) || shortedWinding(tp(2), m4) || shortedWinding(tp(5), m6)) return 0;
    if (m3 == 0 && m4 == 0 && m6 == 0) return farEndsJoined(d) ? supply : 0;
    const bool star = m3 == m4 && m4 == m6;
    const bool delta = m3 != 0 && m4 != 0 && m6 != 0 && m3 != m4 && m4 != m6 && m3 != m6;
    return star || delta ? supply : 0;
}

int32_t supplyOf(const TestedDevice& d)
{
    const std::array<int64_t, 6> masks = connectionMasks(d.at);
    if (d.run.symbolClass == kSinglePhaseMotor) return twoPointPowerSourceResult(masks[4], masks[5]);
    if (d.run.symbolClass != kThreePhaseMotor && d.run.symbolClass != kWyeDeltaMotor) return 0;
    const int32_t supply = threePointPowerSourceResult(testPointMask(d.at, masks, 1), testPointMask(d.at, masks, 2),
                                                       testPointMask(d.at, masks, 5), true);
    if (d.run.symbolClass == kWyeDeltaMotor && (supply == kTwoPhases || supply == kThreePhases))
        return checkWyeDeltaWindings(d, masks, supply);
    return supply;
}

void startMotor(const Motor& m, int32_t supply)
{
    logSwitch(m.d, true);
    if (m.defect == kMotorOverloaded || (m.threePhase() && supply == kTwoPhases)) {
        m.applyCode(kCodeLabouring);
        if (m.phase() != kLabouring) {
            m.setPhase(kLabouring);
            m.sound.start(kLabouring, 0);
        }
    } else if (m.defect == kMotorLockedRotor) {
        m.applyCode(kCodeLockedRotor);
        if (m.phase() != kStartingLocked) {
            m.setPhase(kStartingLocked);
            m.sound.start(kStartingLocked, m.startOffset(kStartingLocked, kCoastingLocked));
        }
    } else {
        m.applyCode(kCodeStart);
        if (m.phase() != kStarting) {
            m.setPhase(kStarting);
            m.sound.start(kStarting, m.startOffset(kStarting, kCoasting));
        }
    }
    m.setStatus(m.status() | kEnergizedMask);
    stampSwitchTime(m.d, timeOfDay());
    SYMBOLNEXTFRAME(m.d.at.rung, m.d.at.plane, m.d.at.column);
    repaintTestSpots(m.d.at);
}

void stopMotor(const Motor& m)
{
    logSwitch(m.d, false);
    m.applyCode(kCodeStop);
    m.setStatus(m.status() & ~kEnergizedMask);
    stampSwitchTime(m.d, timeOfDay());
    SYMBOLPREVIOUSFRAME(m.d.at.rung, m.d.at.plane, m.d.at.column);
    repaintTestSpots(m.d.at);
    switch (m.phase()) {
    case kStarting: m.coastFrom(kStarting, kCoasting); break;
    case kRunning:
        m.releaseSound(kRunning);
        m.setPhase(kCoasting);
        m.sound.start(kCoasting, 0);
        break;
    case kStartingLocked: m.coastFrom(kStartingLocked, kCoastingLocked); break;
    case kStalled:
        m.releaseSound(kStalled);
        m.setPhase(kCoastingLocked);
        m.sound.start(kCoastingLocked, 0);
        break;
    case kLabouring:
        m.setPhase(kStopped);
        m.sound.stop(kLabouring);
        break;
    default: break;
    }
}

// A three-phase motor lost a phase: it labours on two.
void losePhase(const Motor& m, int16_t lastSupply)
{
    if (lastSupply == kTwoPhases || m.phase() == kLabouring) return;
    m.applyCode(kCodeLabouring);
    if (m.phase() == kRunning || m.phase() == kStalled) m.releaseSound(m.phase());
    m.setPhase(kLabouring);
    m.sound.start(kLabouring, 0);
    if (m.defectByte() == 0) stampSwitchTime(m.d, timeOfDay());
}

// The lost phase is back; the motor leaves labouring on the next pass.
void regainPhase(const Motor& m)
{
    if (m.phase() != kLabouring) return;
    m.applyCode(kCodeFullSupplyBack);
    m.releaseSound(kLabouring);
    setCellFloat(m.d.cell, rw::LadIndexOffset::Property2, timeOfDay());
    if (m.defect == kMotorLockedRotor) m.applyCode(kCodeLockedRotor);
    else if (m.defect == kMotorOverloaded) m.applyCode(kCodeLabouring);
}

// Running into a locked rotor: the start sound hands over to the locked
// start at the same point, then the stall follows once that has played.
void stallOnLockedRotor(const Motor& m)
{
    const int16_t phase = m.phase();
    if (phase == kRunning || phase == kLabouring) m.releaseSound(phase);
    if (phase == kStarting) {
        const int32_t at = m.sound.position(kStarting);
        m.sound.stop(kStarting);
        m.setPhase(kStartingLocked);
        m.sound.start(kStartingLocked, at);
        return;
    }
    if (phase == kRunning || phase == kLabouring || (phase == kStartingLocked && !m.sound.playing(kStartingLocked))) {
        m.setPhase(kStalled);
        m.sound.start(kStalled, 0);
    }
}

void labourOverloaded(const Motor& m)
{
    if (m.phase() == kRunning || m.phase() == kStalled) m.releaseSound(m.phase());
    m.setPhase(kLabouring);
    m.sound.start(kLabouring, 0);
}

// No defect: back to the normal start at the same point, then the run.
void runFreely(const Motor& m)
{
    const int16_t phase = m.phase();
    if (phase == kStalled || phase == kLabouring) m.releaseSound(phase);
    if (phase == kStartingLocked) {
        const int32_t at = m.sound.position(kStartingLocked);
        m.sound.stop(kStartingLocked);
        m.setPhase(kStarting);
        m.sound.start(kStarting, at);
        return;
    }
    if (phase == kStalled || phase == kLabouring || (phase == kStarting && !m.sound.playing(kStarting))) {
        m.setPhase(kRunning);
        m.sound.start(kRunning, 0);
    }
}

int32_t keepRunning(const Motor& m, int32_t supply)
{
    const int32_t result = m.status() > 1 ? kDelayRunning : kNothingChanged;
    const int16_t lastSupply = m.d.run.state2;
    if (m.threePhase() && supply == kTwoPhases) losePhase(m, lastSupply);
    else if (m.threePhase() && supply == kThreePhases && lastSupply == kTwoPhases) regainPhase(m);
    else if (m.defect == kMotorLockedRotor && m.phase() != kStalled) stallOnLockedRotor(m);
    else if (m.defect == kMotorOverloaded && m.phase() != kLabouring) labourOverloaded(m);
    else if (m.defectByte() == 0) runFreely(m);
    return result;
}

int32_t testMotor(const TestedDevice& d)
{
    const int32_t supply = supplyOf(d);
    const Motor m{d, DeviceSound(d.cell), defectKind1(d.cell)};
    const bool supplied = supply != 0 && defectAllowsSupply(d.cell);
    int32_t result = kNothingChanged;
    if (supplied && !m.energized()) {
        startMotor(m, supply);
        result = kDeviceChanged;
    } else if (!supplied && m.energized()) {
        stopMotor(m);
        result = kDeviceChanged;
    } else if (!supplied) {
        result = m.status() > 1 ? kDelayRunning : kNothingChanged;
    } else {
        result = keepRunning(m, supply);
    }
    d.run.state2 = static_cast<int16_t>(supply);
    return result;
}

} // namespace
} // namespace rw16

using namespace rw16;

int32_t TESTMOTORS()
{
    int32_t result = kNothingChanged;
    forEachTestedDevice(kMotorList, [&](const TestedDevice& d) { combineResult(result, testMotor(d)); });
    return result;
}
