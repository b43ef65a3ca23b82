// The relay testers: one walk per circuit-run list, one state machine per
// relay kind. A relay's whole state is its status word, its frame and its
// circuit-run record; every decision reads the status word as it was when the
// relay's turn began.

#include "engine/simulation/relay_testers.h"

#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/simulation_pass.h"
#include "engine/simulation/static_map.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16se/rw16se.h"
#include "shared/records/ladindex.h"
#include "shared/vbmath.h"

#include <cmath>

namespace rw16 {
namespace {

namespace sp = statuspattern;

// Simulation log events of the relays.
enum RelayEvent : int32_t {
    // These numbers pass unchanged through Relay::logLine to ADDLINETOSIMULATIONLOG, so
    // renumbering one changes what is logged.
    kEnergizedEvent = 1,
    kDeEnergizedEvent = 2,
    kResetEnergizedEvent = 14,
    kResetDeEnergizedEvent = 15,
    kSetEnergizedEvent = 22,
    kSetDeEnergizedEvent = 23,
    kResetEvent = 24,
    kLatchedEvent = 26,
    kTriggerEnergizedEvent = 29,
    kTriggerDeEnergizedEvent = 30,
    kActivatedEvent = 31,
    kDeActivatedEvent = 32,
    kDelayInitiatedEvent = 33,
    kDelayStartedEvent = 35,
    kDelayCompletedEvent = 36,
};

// Colour indexes of a remaining delay towards activation and de-activation.
constexpr int32_t kTowardsActivation = 2;
constexpr int32_t kTowardsDeactivation = 12;

constexpr int32_t kEnergizedSound = 1;
constexpr int32_t kDeEnergizedSound = 2;

// Stuck codes of contact set 1 that leave a coil without power.
constexpr int32_t kOpenCoil = 3;
constexpr int32_t kShortedCoil = 4;

// Connection points of the coil or supply, and of the 4-wire trigger.
constexpr int32_t kSupplyStart = 5;
constexpr int32_t kSupplyEnd = 6;
constexpr int32_t kTriggerStart = 1;
constexpr int32_t kTriggerEnd = 3;

constexpr int32_t kDryContactTriggerClass = 22;
constexpr int32_t kPowerTriggerClass = 63;
// The scratch bit the continuity test of a dead dry contact floods with.
constexpr int32_t kContinuityBit = 1;

bool hasBit(int32_t word, int32_t bit) { return ((word >> bit) & 1) != 0; }

// One relay during its tester's walk: its inputs as the flow map gives them,
// and the steps its transitions are made of.
class Relay {
public:
    // The status word is copied once, while the record, the cell and the list result are held by
    // reference. A Relay must therefore not outlive its step of the walk, and what it writes lands
    // directly in the engine's data.
    Relay(CircuitRunRecord& record, PackedCell& cell, float now, int32_t& listResult)
        : record_(record), cell_(cell), at_{record.rung, record.plane, record.column}, now_(now),
          status_(cellValue(cell, cellfield::kRunState)), listResult_(listResult)
    {
    }

    CircuitRunRecord& record() { return record_; }
    // This is the word from the start of the turn: after store(), status(), bit(), energized() and
    // timing() still answer with the old state. frame(), the properties and the options are read
    // from the cell at each call and do show changes made during the turn.
    int32_t status() const { return status_; }
    bool bit(int32_t n) const { return hasBit(status_, n); }
    bool energized() const { return bit(relaybit::kEnergized); }
    bool timing() const { return bit(relaybit::kDelayRunning); }
    int32_t frame() const { return cellValue(cell_, cellfield::kFrame); }
    float property1() const { return cellFloat(cell_, rw::LadIndexOffset::Property1); }
    float property2() const { return cellFloat(cell_, rw::LadIndexOffset::Property2); }
    bool hasOption(int32_t n) const { return hasBit(cellValue(cell_, cellfield::kBitProperty), n); }
    void setOption(int32_t n, bool on)
    {
        // The other option bits are kept. With bits 5 and n = 1, switching on gives 7 and
        // switching off again gives 5.
        const int32_t bits = cellValue(cell_, cellfield::kBitProperty);
        setCellValue(cell_, cellfield::kBitProperty, on ? bits | (1 << n) : bits & ~(1 << n));
    }
    bool defective() const { return cellValue(cell_, cellfield::kDefective) != 0; }

    // A coil between two connection points: powered when a source lies across
    // it and no defect opens or shorts it.
    bool coilPowered(int32_t a, int32_t b) const
    {
        // The defect test short-circuits the flow map lookup, so a coil stuck open or shorted
        // counts as unpowered whatever lies across its points. Triggers use powerAcross instead
        // and are not affected by the stuck code.
        const int32_t stuck = firstDefectField(cell_);
        return stuck != kOpenCoil && stuck != kShortedCoil && powerAcross(a, b);
    }
    bool powerAcross(int32_t a, int32_t b) const { return twoPointPowerSourceResult(mask(a), mask(b)) != 0; }
    // The connection point at which the symbol's terminal t lies.
    int32_t terminal(int32_t t) const { return testPointOrder(at_)[static_cast<size_t>(t - 1)]; }

    // Closed when both trigger points carry a common source; with both dead,
    // when a flood from one side reaches the other.
    bool dryContactClosed() const
    {
        // A result of -1 is the case of two dead points, which the masks alone cannot decide. Any
        // other result settles it without touching the map.
        const int32_t common = compareSourceMasks(mask(kTriggerStart), mask(kTriggerEnd));
        if (common != -1) return common == 1;
        const int32_t rotated = cellValue(cell_, cellfield::kRotated);
        const MapPoint start = mapPointByPosition(3, 1, at_, rotated);
        // The far point is tested for any bit at all, which works because both trigger points were
        // just found dead: whatever appears there comes from this flood. The value must be read
        // before the erase, and the erase must run on both outcomes, or the scratch bit would look
        // like a source to later readings.
        floodSourceBit(kContinuityBit, start);
        const bool closed = flowMapTest().valueAt(mapPointByPosition(5, 1, at_, rotated)) != 0;
        eraseSourceBit(-1, start);
        return closed;
    }

    void store(int32_t pattern) { setCellValue(cell_, cellfield::kRunState, pattern); }
    void clearLiveBit(int32_t n)
    {
        // The cell's present word is used, not the copy from the start of the turn. A pattern
        // stored earlier in the same turn would otherwise be overwritten by the old state.
        setCellValue(cell_, cellfield::kRunState, cellValue(cell_, cellfield::kRunState) & ~(1 << n));
    }
    void setFrame(int32_t frame) { setCellValue(cell_, cellfield::kFrame, frame); }

    void log(int32_t event, int32_t number = 0) const { logLine(event, number, -1); }
    void logWithoutTimes(int32_t event) const { logLine(event, 0, 0); }
    void logDelay(float length) const { log(kDelayStartedEvent, rw::roundHalfEven(length)); }
    void sound(int32_t n) const
    {
        if (soundEffectsInfo().SoundsOn == 0) return;
        STARTSOUND(soundChannelSet(kDiagramChannelSet), cellValue(cell_, cellfield::kSoundEffectIndex), n, 0);
    }

    // The start is the walk's clock reading, the same one delayOver measures against. Each phase
    // thus counts from the pass that noticed the change, and a sequence of phases can slip by up
    // to a pass at each step.
    void startTiming() { record_.delayStart = now_; }
    // Whether the running delay of `length` is over; otherwise its remaining
    // time is shown in the colour and the list reports a running delay.
    bool delayOver(float length, int32_t colour)
    {
        // Asking has side effects while the delay runs: the display may be updated and the list
        // result raised. Callers therefore test the relay's state first and call this last in a
        // condition, so that a relay that is not timing reports no delay. The shown value is
        // remembered when the hook answers nonzero, and is what the hook is given to compare with
        // next time.
        float remaining = 0;
        if (delayElapsed(now_, record_.delayStart, length, remaining) != 0) return true;
        if (runHooks().showRemainingDelay(at_, remaining, record_.lastShownDelay, colour) != 0)
            record_.lastShownDelay = remaining;
        raise(kDelayRunning);
        return false;
    }
    void eraseBox() const { eraseRunningStatusBox(at_); }
    void eraseBoxUnlessDefective() const
    {
        if (!defective()) eraseBox();
    }
    // After a delay towards de-activation ends: a defective relay has its
    // status labels redrawn, any other its box erased.
    void clearDelayDisplay() const
    {
        if (defective())
            runHooks().updateActiveSymbolStatus();
        else
            eraseBox();
    }

    // The end of a transition: the relay's test spots repainted and the
    // list's result raised.
    void changed() { finish(kDeviceChanged); }
    // The test spots are repainted just as for changed(), but the list reports the weaker result,
    // for steps that shift the relay's state without asking for contact moves now.
    void changedWithoutMoves() { finish(kDelayRunning); }
    // A transition that shows nothing of its own (a request served).
    void raise(int32_t result)
    {
        // A device change outranks everything, and a weaker result replaces kNothingChanged alone.
        // If three relays raise kDelayRunning, kDeviceChanged and kDelayRunning, the list returns
        // kDeviceChanged.
        if (result == kDeviceChanged)
            listResult_ = kDeviceChanged;
        else if (listResult_ == kNothingChanged)
            listResult_ = result;
    }

private:
    int64_t mask(int32_t point) const
    {
        // A terminal without a connection point, or one the symbol lacks, counts as dead rather
        // than as an error. The tests can so ask about a point without checking that it exists.
        if (point < 1 || !hasConnectionPoint(cell_, point)) return 0;
        const std::optional<MapPoint> p = connectionMapPoint(at_, point);
        return p ? flowMapTest().valueAt(*p) : 0;
    }
    void logLine(int32_t event, int32_t number, int32_t withTimes) const
    {
        ADDLINETOSIMULATIONLOG(cellValue(cell_, cellfield::kDescriptionText), event, number, withTimes, now_);
    }
    void finish(int32_t result)
    {
        // Transitions call this last, once the cell holds its new status word and frame.
        repaintTestSpots(at_);
        raise(result);
    }

    CircuitRunRecord& record_;
    PackedCell& cell_;
    CellAddress at_;
    float now_;
    int32_t status_;
    // Shared by the relays of one walk: each adds to the same result through raise().
    int32_t& listResult_;
};

// Walks a circuit-run list in order, one clock reading for the whole walk.
template <typename Test>
int32_t walkRelays(int32_t list, Test test)
{
    EngineArray<CircuitRunRecord>* records = circuitRunList(list);
    // A missing or empty list returns before the clock is read.
    if (!records || records->upper() < 1) return kNothingChanged;
    const float now = timeOfDay();
    int32_t result = kNothingChanged;
    // The list counts from 1 and upper() is itself a valid index. An entry whose cell is missing
    // is skipped and the walk goes on. Each relay gets a fresh Relay, so its status is read after
    // the relays before it have had their turn.
    for (int32_t i = 1; i <= records->upper(); ++i) {
        CircuitRunRecord& record = *records->at(i);
        PackedCell* cell = ladderCell(record.rung, record.plane, record.column);
        if (!cell) continue;
        Relay relay(record, *cell, now, result);
        test(relay);
    }
    return result;
}

// Energizing with an optional delay: the instantaneous contacts at once and
// the delayed ones after the delay, or all at once. True when all moved.
bool activateAfter(Relay& r, float delay, int32_t delayFrame, int32_t activeFrame)
{
    // With a delay this stores the start of the on-delay and returns false; the caller finishes
    // with changed() in both cases. The return value tells whether the energizing sound is due now
    // or has to wait for the end of the delay.
    if (delay != 0) {
        r.logDelay(delay);
        r.store(sp::kOnDelayStarted);
        r.setFrame(delayFrame);
        r.startTiming();
        return false;
    }
    r.store(sp::kAllActivate);
    r.setFrame(activeFrame);
    return true;
}

// The end of an on-delay: the delayed contacts activate.
void completeOnDelay(Relay& r, int32_t activeFrame)
{
    // The caller still has to call changed(), and to play the sound if its relay kind has one.
    r.log(kDelayCompletedEvent);
    r.store(sp::kDelayedActivate);
    r.eraseBox();
    r.setFrame(activeFrame);
}

// ---------------------------------------------------------------------------
// 2-wire relays: the coil between connection points 5 and 6.

bool twoWireCoilPowered(const Relay& r) { return r.coilPowered(kSupplyStart, kSupplyEnd); }

void testTwoWireStandard(Relay& r)
{
    // The energized and timing bits together name the state: neither is off, both is the on-delay,
    // energized alone is on, timing alone is the off-delay. At most one transition happens per
    // turn. With property 1 = 3 and power arriving at time 10, frame 1 shows until a pass finds
    // the 3 elapsed, then frame 2 follows with the sound.
    constexpr int32_t kOff = 0, kDelay = 1, kOn = 2;
    if (twoWireCoilPowered(r)) {
        if (!r.energized() && !r.timing()) {
            r.log(kEnergizedEvent);
            if (activateAfter(r, r.property1(), kDelay, kOn)) r.sound(kEnergizedSound);
            r.changed();
        } else if (!r.energized()) { // re-energized during the off-delay
            // The delayed contacts have not dropped yet, so the instantaneous ones alone have to
            // come back. No new on-delay runs.
            r.log(kEnergizedEvent);
            r.store(sp::kInstantActivate);
            r.eraseBox();
            r.setFrame(kOn);
            r.sound(kEnergizedSound);
            r.changed();
        } else if (r.timing() && r.delayOver(r.property1(), kTowardsActivation)) {
            completeOnDelay(r, kOn);
            r.sound(kEnergizedSound);
            r.changed();
        }
        return;
    }
    if (r.energized() && !r.timing()) {
        r.log(kDeEnergizedEvent);
        // The sound belongs to the final drop: with an off-delay it is left to the branch that
        // completes the delay.
        if (r.property2() != 0) {
            r.logDelay(r.property2());
            r.store(sp::kOffDelayStarted);
            r.setFrame(kDelay);
            r.startTiming();
        } else {
            r.store(sp::kAllDeactivate);
            r.setFrame(kOff);
            r.sound(kDeEnergizedSound);
        }
        r.changed();
    } else if (r.energized()) { // dropped out during the on-delay
        // The delayed contacts had not moved, so the instantaneous ones alone return. The relay
        // goes straight to off without an off-delay.
        r.store(sp::kInstantDeactivate);
        r.eraseBoxUnlessDefective();
        r.log(kDeEnergizedEvent);
        r.setFrame(kOff);
        r.sound(kDeEnergizedSound);
        r.changed();
    } else if (r.timing() && r.delayOver(r.property2(), kTowardsDeactivation)) {
        r.log(kDelayCompletedEvent);
        r.store(sp::kDelayedDeactivate);
        r.clearDelayDisplay();
        r.setFrame(kOff);
        r.sound(kDeEnergizedSound);
        r.changed();
    }
}

void testTwoWireInterval(Relay& r)
{
    constexpr int32_t kOff = 0, kDelay = 1, kInterval = 2, kOver = 3;
    if (!twoWireCoilPowered(r)) {
        // The whole word is tested, not the energized bit, because the relay can be in its
        // interval, timing without being energized, when power goes. Such a relay must be switched
        // off too.
        if (r.status() == 0) return;
        r.log(kDeEnergizedEvent);
        r.store(sp::kAllDeactivate);
        r.eraseBoxUnlessDefective();
        r.setFrame(kOff);
        r.changed();
        return;
    }
    // A set kResetRequest bit blocks a start even when the relay is neither energized nor timing.
    if (!r.energized() && !r.timing() && !r.bit(relaybit::kResetRequest)) {
        r.log(kEnergizedEvent);
        if (r.property1() != 0) {
            r.logDelay(r.property1());
            r.store(sp::kOnDelayStarted);
            r.setFrame(kDelay);
        } else {
            r.store(sp::kAllActivateInterval);
            r.setFrame(kInterval);
        }
        // The clock starts on both paths: it measures property 1 when there is a delay, and
        // otherwise property 2, as the interval has already begun. With property 1 = 2, property 2
        // = 5 and power at time 10, the interval runs from about 12 to about 17, then frame 3
        // stays until power goes.
        r.startTiming();
        r.changed();
    } else if (r.energized() && r.timing()) {
        if (!r.delayOver(r.property1(), kTowardsActivation)) return;
        r.log(kDelayCompletedEvent);
        r.logDelay(r.property2());
        r.store(sp::kIntervalStarted);
        r.eraseBox();
        r.setFrame(kInterval);
        r.startTiming();
        r.changed();
    } else if (r.timing()) {
        if (!r.delayOver(r.property2(), kTowardsDeactivation)) return;
        r.log(kDelayCompletedEvent);
        r.store(sp::kIntervalOver);
        r.eraseBox();
        r.setFrame(kOver);
        r.changed();
    }
}

// The frames a recycling relay shows for its on and off cycles.
struct CycleFrames {
    // Two-wire relays pass {1, 2}; four-wire ones pass {2, 3}, because they need frames 0 and 1
    // for no supply and supplied.
    int32_t on;
    int32_t off;
};

// The first cycle: the on cycle when property 1 is negative, else the off cycle.
void startCycling(Relay& r, CycleFrames frames)
{
    r.log(kEnergizedEvent);
    // The sign of property 1 chooses the first cycle and its magnitude is the on time. With -4 and
    // property 2 = 6 the relay starts on for 4, then off for 6, and so on; with +4 it starts with
    // the 6 off.
    if (r.property1() < 0) {
        r.logDelay(-r.property1());
        r.store(sp::kCycleOn);
        r.setFrame(frames.on);
    } else {
        if (r.property2() != 0) r.logDelay(r.property2());
        r.store(sp::kCycleOff);
        r.setFrame(frames.off);
    }
    r.startTiming();
    r.changed();
}

void runOnCycle(Relay& r, CycleFrames frames)
{
    // The sign has done its work in startCycling, so the length is taken without it.
    const float length = std::fabs(r.property1());
    if (!r.delayOver(length, kTowardsDeactivation)) return;
    if (length > 0) r.log(kDelayCompletedEvent);
    if (r.property2() != 0) {
        r.logDelay(r.property2());
        r.store(sp::kOffCycleStarted);
        r.setFrame(frames.off);
    } else {
        // With no off time there is nothing to change to: the on cycle is stored again, the frame
        // stays, and the timer restarts below.
        r.store(sp::kCycleOn);
    }
    r.startTiming();
    r.changed();
}

void runOffCycle(Relay& r, CycleFrames frames)
{
    if (!r.delayOver(r.property2(), kTowardsActivation)) return;
    if (r.property2() > 0) r.log(kDelayCompletedEvent);
    if (r.property1() != 0) {
        r.logDelay(std::fabs(r.property1()));
        r.store(sp::kCycleOn);
        r.setFrame(frames.on);
    } else {
        // The mirror case: a relay with no on time starts another off cycle and keeps its frame.
        r.store(sp::kCycleOff);
    }
    r.startTiming();
    r.changed();
}

void testTwoWireRecycle(Relay& r)
{
    constexpr int32_t kOff = 0;
    constexpr CycleFrames kFrames{1, 2};
    if (!twoWireCoilPowered(r)) {
        // During the off cycle the relay is timing but not energized, so the whole word has to be
        // tested to catch a power loss in either cycle.
        if (r.status() == 0) return;
        r.log(kDeEnergizedEvent);
        r.store(sp::kDelayedDeactivate);
        r.eraseBoxUnlessDefective();
        r.setFrame(kOff);
        r.changed();
        return;
    }
    if (!r.energized() && !r.timing())
        startCycling(r, kFrames);
    else if (r.energized() && r.timing())
        runOnCycle(r, kFrames);
    else if (r.timing())
        runOffCycle(r, kFrames);
}

void testTwoWireLatching(Relay& r)
{
    // The frame remembers the latch. Once the coil loses power the status word no longer tells a
    // latched relay from a released one, so the frame must be kept correct on every path.
    constexpr int32_t kReleased = 0, kDelay = 1, kLatched = 2;
    if (twoWireCoilPowered(r)) {
        if (!r.energized() && !r.timing()) {
            r.log(kEnergizedEvent);
            r.logWithoutTimes(kLatchedEvent);
            // The result is dropped because this relay kind plays no sound.
            activateAfter(r, r.property1(), kDelay, kLatched);
            r.changed();
        } else if (r.energized() && r.timing() && r.delayOver(r.property1(), kTowardsActivation)) {
            completeOnDelay(r, kLatched);
            r.changed();
        }
        // A reset request is ignored while the coil is powered.
        r.clearLiveBit(relaybit::kResetRequest);
        return;
    }
    if (r.energized()) { // the contacts stay latched
        r.log(kDeEnergizedEvent);
        // Clearing the word asks for no contact moves, so the contacts hold. The frame then
        // separates two cases: an unfinished delay falls back to released, while a completed latch
        // stays at kLatched, which the reset below looks for.
        r.store(0);
        r.eraseBoxUnlessDefective();
        if (r.frame() == kDelay) r.setFrame(kReleased);
        r.changedWithoutMoves();
    } else if (r.bit(relaybit::kResetRequest) && r.frame() == kLatched) {
        r.log(kResetEvent);
        r.store(sp::kDelayedDeactivate);
        r.setFrame(kReleased);
        r.changed();
    }
}

// The alternation memory lives in the record's delay start from the first
// pass on (0: the instantaneous contacts act next), seeded from property 1.
void testTwoWireAlternating(Relay& r)
{
    constexpr int32_t kOff = 0, kFirstSet = 1, kSecondSet = 2;
    CircuitRunRecord& record = r.record();
    // lastShownDelay serves here as the mark that the seeding is done. Since delayStart holds the
    // memory, startTiming and delayOver must not be used for this relay kind: they would overwrite
    // or misread it.
    if (record.lastShownDelay == 0) {
        record.delayStart = r.property1();
        record.lastShownDelay = 1;
    }
    const bool powered = twoWireCoilPowered(r);
    if (powered && !r.energized()) {
        r.log(kEnergizedEvent);
        if (record.delayStart != 0) {
            r.store(sp::kDelayedActivate);
            r.setFrame(kSecondSet);
        } else {
            r.store(sp::kInstantActivate);
            r.setFrame(kFirstSet);
        }
        r.sound(kEnergizedSound);
        r.changed();
    } else if (!powered && r.energized()) {
        r.log(kDeEnergizedEvent);
        r.store(sp::kAllDeactivate);
        r.setFrame(kOff);
        // The memory flips on dropout, so the choice stays fixed while the coil is powered. Seeded
        // with 0, the first pickup uses the instantaneous contacts and frame 1, the dropout writes
        // 1, the second pickup uses the delayed contacts and frame 2, and the next dropout writes
        // 0 again. Any nonzero seed counts as 1.
        record.delayStart = record.delayStart == 0 ? 1.0f : 0.0f;
        r.sound(kDeEnergizedSound);
        r.changed();
    }
}

// ---------------------------------------------------------------------------
// 3-wire relays: terminals 5 and 6 (and 1) where the test-point order puts them.

void testThreeWireLatching(Relay& r)
{
    constexpr int32_t kReleased = 0, kDelay = 1, kLatched = 2;
    // Terminal 6 is common to both coils: set lies across 5 and 6, reset across 1 and 6. Property
    // 1 is the delay length for both directions.
    const bool set = r.coilPowered(r.terminal(5), r.terminal(6));
    const bool reset = r.coilPowered(r.terminal(1), r.terminal(6));
    // With both coils powered the relay holds its state. Running delays are not checked either, so
    // they neither complete nor update their display in such a pass.
    if (set && reset) return;
    if (reset) {
        // A reset begins from a latched relay whose energized bit is clear, that is, after a turn
        // that saw the set coil without power.
        if (!r.energized() && r.frame() == kLatched) {
            r.log(kResetEnergizedEvent);
            r.logWithoutTimes(kResetEvent);
            if (r.property1() != 0) {
                r.logDelay(r.property1());
                r.store(sp::kOffDelayStarted);
                r.setFrame(kDelay);
                r.startTiming();
            } else {
                r.store(sp::kAllDeactivate);
                r.setFrame(kReleased);
            }
            r.changed();
        } else if (r.frame() == kDelay && r.delayOver(r.property1(), kTowardsActivation)) {
            r.log(kDelayCompletedEvent);
            r.store(sp::kDelayedDeactivate);
            r.eraseBox();
            r.setFrame(kReleased);
            r.changed();
        }
        return;
    }
    if (set) {
        // Requiring the released frame makes a relay that is already latched ignore further power
        // on its set coil.
        if (!r.energized() && !r.timing() && r.frame() == kReleased) {
            r.log(kSetEnergizedEvent);
            r.logWithoutTimes(kLatchedEvent);
            activateAfter(r, r.property1(), kDelay, kLatched);
            r.changed();
        } else if (r.energized() && r.timing() && r.delayOver(r.property1(), kTowardsActivation)) {
            completeOnDelay(r, kLatched);
            r.changed();
        }
        return;
    }
    // Neither coil has power, so a running delay is abandoned and the frame returns to where it
    // began: a cut-short set goes back to released, a cut-short reset to latched. Clearing the
    // word leaves the contacts alone, hence the weaker result.
    if (r.energized()) {
        r.log(kSetDeEnergizedEvent);
        r.store(0);
        r.eraseBoxUnlessDefective();
        if (r.frame() == kDelay) r.setFrame(kReleased);
        r.changedWithoutMoves();
    } else if (r.timing()) {
        r.store(0);
        r.eraseBoxUnlessDefective();
        if (r.frame() == kDelay) r.setFrame(kLatched);
        r.changedWithoutMoves();
    } else if (r.bit(relaybit::kResetRequest)) {
        r.log(kResetDeEnergizedEvent);
        r.store(sp::kDelayedDeactivate);
        r.setFrame(kReleased);
        r.changed();
    }
}

void testThreeWireAlternating(Relay& r)
{
    using namespace alternatingbit;
    constexpr int32_t kOff = 0, kSupplied = 1, kTriggered = 2;
    // Bit 0 of the pattern is replaced by bit 0 of the relay's present word, so a request moves
    // contacts without changing whether the relay is energized. Pattern 5 with status 0 gives 4;
    // pattern 4 with status 1 gives 5.
    const auto keepEnergized = [&](int32_t pattern) { return (pattern & ~1) | (r.status() & 1); };
    const auto toggle = [&] {
        // The present state is kept as an option bit in the cell, apart from the status word,
        // which the stored patterns overwrite.
        const bool second = !r.hasOption(kSecondState);
        r.setOption(kSecondState, second);
        r.store(second ? sp::kAllActivate : sp::kAllDeactivateEnergized);
        r.changed();
    };
    // Requests come before the coil test, so they are served with or without a supply. The frame
    // and the test spots stay as they are, which is why raise() is used instead of changed().
    if (r.bit(relaybit::kActivateAllRequest)) {
        r.log(kEnergizedEvent);
        r.store(keepEnergized(sp::kAllActivate));
        r.setOption(kSecondState, true);
        r.raise(kDeviceChanged);
        return;
    }
    if (r.bit(relaybit::kDeactivateAllRequest)) {
        r.log(kEnergizedEvent);
        r.store(keepEnergized(sp::kAllDeactivateEnergized));
        r.setOption(kSecondState, false);
        r.raise(kDeviceChanged);
        return;
    }
    // Either lock makes the relay ignore its trigger, and its box is left in place when the supply
    // goes.
    const bool locked = r.hasOption(kLockedFirst) || r.hasOption(kLockedSecond);
    if (!r.coilPowered(r.terminal(5), r.terminal(6))) {
        if (!r.energized()) return;
        r.log(kDeEnergizedEvent);
        r.store(sp::kAllDeactivate);
        if (!r.defective() && !locked) r.eraseBox();
        r.setFrame(kOff);
        r.changed();
        return;
    }
    const bool trigger = r.powerAcross(r.terminal(1), r.terminal(6));
    if (!r.energized()) {
        r.log(kEnergizedEvent);
        // Each new supply starts in the first state. For a relay locked in the second, the
        // supplied pattern is replaced by kAllActivate in the same turn. A trigger already on is
        // picked up in the next pass, when the frame is kSupplied.
        r.store(sp::kSupplied);
        r.setOption(kSecondState, false);
        r.setFrame(kSupplied);
        if (r.hasOption(kLockedSecond)) {
            r.log(kTriggerEnergizedEvent);
            r.setOption(kSecondState, true);
            r.store(sp::kAllActivate);
            r.changed();
        } else {
            r.changedWithoutMoves();
        }
    } else if (trigger && r.frame() == kSupplied && !locked) {
        // The frame remembers the trigger's last level, so a held trigger acts once. Both edges
        // change the frame, but one of them toggles: with kTogglesOnPowerApplied the contacts move
        // when the trigger comes on, otherwise when it goes off.
        r.log(kTriggerEnergizedEvent);
        r.setFrame(kTriggered);
        if (r.hasOption(kTogglesOnPowerApplied))
            toggle();
        else
            r.changedWithoutMoves();
    } else if (!trigger && r.frame() == kTriggered && !locked) {
        r.log(kTriggerDeEnergizedEvent);
        r.setFrame(kSupplied);
        if (!r.hasOption(kTogglesOnPowerApplied))
            toggle();
        else
            r.changedWithoutMoves();
    }
}

// The 3-wire and 4-wire standard relays: a supply, and a trigger that
// activates the relay after property 1 and de-activates it property 2 after
// it goes off.
void testTriggeredStandard(Relay& r, bool trigger)
{
    constexpr int32_t kNoSupply = 0, kSupplied = 1, kDelay = 2, kActivated = 3;
    if (!r.coilPowered(kSupplyStart, kSupplyEnd)) {
        // The frame tells whether a supply was present. The status word cannot, because a supplied
        // relay waiting for its trigger has a word of 0.
        if (r.frame() == kNoSupply) return;
        r.log(kDeEnergizedEvent);
        if (r.frame() == kActivated) r.log(kDeActivatedEvent);
        if (r.frame() == kDelay) r.eraseBox();
        r.store(sp::kAllDeactivate);
        r.setFrame(kNoSupply);
        r.changed();
        return;
    }
    const bool on = r.energized(), timing = r.timing();
    // Frames 0 and 1 both qualify, so a supply and a trigger that arrive together start the relay
    // in one turn without passing through kSupplied.
    if (r.frame() < kDelay && !timing && trigger) {
        r.log(kEnergizedEvent);
        if (r.property1() != 0) {
            r.log(kDelayInitiatedEvent);
            r.store(sp::kOnDelayStarted);
            r.setFrame(kDelay);
            r.startTiming();
        } else {
            r.log(kActivatedEvent);
            r.store(sp::kAllActivate);
            r.setFrame(kActivated);
        }
        r.changed();
    } else if (r.frame() == kNoSupply && !timing && !trigger) {
        r.log(kEnergizedEvent);
        r.store(0);
        r.setFrame(kSupplied);
        r.changed();
    } else if (!on && timing && trigger) { // the de-activation delay cut short
        // The delayed contacts are still activated, so restoring the instantaneous ones is enough.
        // With property 2 = 3 and the trigger lost at 20, a trigger back at 21 keeps the relay
        // activated, and the next loss counts a full 3 again.
        r.store(sp::kInstantActivate);
        r.eraseBox();
        r.setFrame(kActivated);
        r.changed();
    } else if (on && timing && !trigger) {
        // The activation delay cut short: the instantaneous contacts, which
        // moved when it began, return (a bare 0 would leave them activated).
        r.store(sp::kInstantDeactivate);
        r.eraseBox();
        r.setFrame(kSupplied);
        r.changed();
    } else if (on && !timing && !trigger) {
        if (r.property2() != 0) {
            r.log(kDelayInitiatedEvent);
            r.store(sp::kOffDelayStarted);
            r.setFrame(kDelay);
            r.startTiming();
        } else {
            r.log(kDeActivatedEvent);
            r.store(sp::kAllDeactivate);
            r.setFrame(kSupplied);
        }
        r.changed();
    } else if (on && timing) {
        // The trigger is on here, since the branch for a lost trigger was tested earlier. Likewise
        // it is off in the next branch, so a delay completes while the trigger still agrees with
        // its direction.
        if (!r.delayOver(r.property1(), kTowardsActivation)) return;
        r.log(kActivatedEvent);
        r.store(sp::kDelayedActivate);
        r.eraseBox();
        r.setFrame(kActivated);
        r.changed();
    } else if (!on && timing) {
        if (!r.delayOver(r.property2(), kTowardsDeactivation)) return;
        r.log(kDeActivatedEvent);
        r.store(sp::kDelayedDeactivate);
        r.clearDelayDisplay();
        r.setFrame(kSupplied);
        r.changed();
    }
}

// ---------------------------------------------------------------------------
// 4-wire relays: the supply between points 5 and 6, the trigger between 1 and 3.

bool oneShotTriggered(const Relay& r, int32_t symbolClass)
{
    // The symbol class selects how the trigger is sensed: by contact closure or by voltage. A
    // class other than these two does not trigger.
    if (symbolClass == kDryContactTriggerClass) return r.dryContactClosed();
    if (symbolClass == kPowerTriggerClass) return r.powerAcross(kTriggerStart, kTriggerEnd);
    return false;
}

// A one-shot relay fires once per supply cycle (unless it can be re-triggered).
// Its delays begin with result 2 on purpose: the pending contact moves wait
// for a pass in which another relay of the list changed, or for the end of
// the phase, which replaces them.
void testFourWireOneShot(Relay& r)
{
    constexpr int32_t kNoSupply = 0, kSupplied = 1, kDelay = 2, kActivated = 3;
    CircuitRunRecord& record = r.record();
    if (!r.coilPowered(kSupplyStart, kSupplyEnd)) {
        if (r.frame() == kNoSupply) return;
        r.log(kDeEnergizedEvent);
        if (r.frame() == kActivated) r.log(kDeActivatedEvent);
        if (r.frame() == kDelay) r.eraseBox();
        r.store(sp::kAllDeactivate);
        r.setFrame(kNoSupply);
        // state1 records that the relay has fired during this supply cycle. Losing the supply is
        // what clears it here.
        record.state1 = 0;
        r.changed();
        return;
    }
    const bool trigger = oneShotTriggered(r, record.symbolClass);
    const bool on = r.energized(), timing = r.timing();
    if (r.frame() == kNoSupply && !timing && !trigger) {
        r.log(kEnergizedEvent);
        r.store(0);
        r.setFrame(kSupplied);
        r.changed();
    } else if (r.frame() < kDelay && !timing && trigger) {
        // The trigger is judged by its level, not by its edge. Without the retrigger option a
        // trigger still on after the shot finds state1 set and does nothing; with the option it
        // starts another shot.
        if (record.state1 != 0 && !r.hasOption(kOneShotRetriggerBit)) return;
        record.state1 = 1;
        r.log(kEnergizedEvent);
        if (r.property1() != 0) {
            r.logDelay(r.property1());
            r.store(sp::kOnDelayStarted);
            r.setFrame(kDelay);
            r.startTiming();
            r.changedWithoutMoves();
        } else {
            r.log(kActivatedEvent);
            r.store(sp::kAllActivate);
            r.setFrame(kActivated);
            r.changed();
        }
    } else if (on && timing) {
        // Once the shot has begun, neither delay looks at the trigger again; it runs to its end
        // unless the supply goes.
        if (!r.delayOver(r.property1(), kTowardsActivation)) return;
        r.log(kDelayCompletedEvent);
        r.log(kActivatedEvent);
        // Both contact sets are named here, because the moves stored when the delay began may
        // still be waiting.
        r.store(sp::kAllActivate);
        r.eraseBox();
        r.setFrame(kActivated);
        r.changed();
    } else if (timing) {
        if (!r.delayOver(r.property2(), kTowardsDeactivation)) return;
        r.log(kDelayCompletedEvent);
        r.log(kDeActivatedEvent);
        r.store(sp::kAllDeactivate);
        r.clearDelayDisplay();
        r.setFrame(kSupplied);
        r.changed();
    } else if (r.frame() == kActivated) {
        // Reached on the turn after activation, whether or not the trigger is still on, so
        // property 2 is the length of the shot. The frame stays at kActivated during the delay;
        // the timing branches must therefore be tested before this one, or each pass would restart
        // the clock.
        if (r.property2() != 0) {
            r.logDelay(r.property2());
            r.store(sp::kOffDelayStarted);
            r.startTiming();
            r.changedWithoutMoves();
        } else {
            r.log(kDeActivatedEvent);
            r.store(sp::kAllDeactivate);
            r.setFrame(kSupplied);
            r.changed();
        }
    }
}

void testFourWireRecycle(Relay& r)
{
    constexpr int32_t kNoSupply = 0, kSupplied = 1;
    constexpr CycleFrames kFrames{2, 3};
    if (!r.coilPowered(kSupplyStart, kSupplyEnd)) {
        if (r.frame() == kNoSupply) return;
        r.log(kDeEnergizedEvent);
        r.store(sp::kDelayedDeactivate);
        r.eraseBoxUnlessDefective();
        r.setFrame(kNoSupply);
        r.changed();
        return;
    }
    const bool trigger = r.dryContactClosed();
    // Frames tell the stages apart here: 0 and 1 wait for the trigger, 2 and 3 are the cycles. A
    // closed trigger starts cycling from either waiting frame, and opening it in either cycle
    // returns the relay to kSupplied.
    if (r.frame() <= kSupplied && trigger) {
        startCycling(r, kFrames);
    } else if (r.frame() == kFrames.on && r.timing() && trigger) {
        runOnCycle(r, kFrames);
    } else if (r.frame() == kFrames.off && r.timing() && trigger) {
        runOffCycle(r, kFrames);
    } else if (r.frame() > kSupplied && !trigger) {
        r.log(kDeActivatedEvent);
        r.store(sp::kDelayedDeactivate);
        r.setFrame(kSupplied);
        r.changed();
    } else if (r.frame() == kNoSupply && !trigger) {
        r.log(kEnergizedEvent);
        r.store(0);
        r.setFrame(kSupplied);
        r.changed();
    }
}

} // namespace

int32_t testTwoWireStandardRelays() { return walkRelays(kTwoWireStandardRelayList, testTwoWireStandard); }
int32_t testTwoWireIntervalRelays() { return walkRelays(kTwoWireIntervalRelayList, testTwoWireInterval); }
int32_t testTwoWireRecycleRelays() { return walkRelays(kTwoWireRecycleRelayList, testTwoWireRecycle); }
int32_t testTwoWireLatchingRelays() { return walkRelays(kTwoWireLatchingRelayList, testTwoWireLatching); }
int32_t testTwoWireAlternatingRelays() { return walkRelays(kTwoWireAlternatingRelayList, testTwoWireAlternating); }
int32_t testThreeWireLatchingRelays() { return walkRelays(kThreeWireLatchingRelayList, testThreeWireLatching); }
int32_t testThreeWireAlternatingRelays()
{
    return walkRelays(kThreeWireAlternatingRelayList, testThreeWireAlternating);
}
int32_t testThreeWireStandardRelays()
{
    // The trigger is worked out before the supply is looked at, for every relay in the list. Here
    // it is voltage across terminals 1 and 6; the 4-wire variant below uses a dry contact, whose
    // test may flood and clear the map even for a relay without supply.
    return walkRelays(kThreeWireStandardRelayList,
                      [](Relay& r) { testTriggeredStandard(r, r.powerAcross(r.terminal(1), r.terminal(6))); });
}
int32_t testFourWireStandardRelays()
{
    return walkRelays(kFourWireStandardRelayList, [](Relay& r) { testTriggeredStandard(r, r.dryContactClosed()); });
}
int32_t testFourWireOneShotRelays() { return walkRelays(kFourWireOneShotRelayList, testFourWireOneShot); }
int32_t testFourWireRecycleRelays() { return walkRelays(kFourWireRecycleRelayList, testFourWireRecycle); }

void setUpRelayTesters()
{
    // Each slot must receive the tester that walks the matching list, because a tester applies its
    // own state machine to whatever records that list holds.
    setDeviceTester(TesterSlot::TwoWireStandardRelays, &testTwoWireStandardRelays);
    setDeviceTester(TesterSlot::TwoWireIntervalRelays, &testTwoWireIntervalRelays);
    setDeviceTester(TesterSlot::TwoWireRecycleRelays, &testTwoWireRecycleRelays);
    setDeviceTester(TesterSlot::TwoWireLatchingRelays, &testTwoWireLatchingRelays);
    setDeviceTester(TesterSlot::TwoWireAlternatingRelays, &testTwoWireAlternatingRelays);
    setDeviceTester(TesterSlot::ThreeWireLatchingRelays, &testThreeWireLatchingRelays);
    setDeviceTester(TesterSlot::ThreeWireAlternatingRelays, &testThreeWireAlternatingRelays);
    setDeviceTester(TesterSlot::ThreeWireStandardRelays, &testThreeWireStandardRelays);
    setDeviceTester(TesterSlot::FourWireStandardRelays, &testFourWireStandardRelays);
    setDeviceTester(TesterSlot::FourWireOneShotRelays, &testFourWireOneShotRelays);
    setDeviceTester(TesterSlot::FourWireRecycleRelays, &testFourWireRecycleRelays);
}

} // namespace rw16

int32_t TEST2WIRESTANDARDRELAYS() { return rw16::testTwoWireStandardRelays(); }
int32_t TEST2WIREINTERVALRELAYS() { return rw16::testTwoWireIntervalRelays(); }
int32_t TEST2WIRERECYCLERELAYS() { return rw16::testTwoWireRecycleRelays(); }
int32_t TEST2WIRELATCHINGRELAYS() { return rw16::testTwoWireLatchingRelays(); }
int32_t TEST2WIREALTERNATINGRELAYS() { return rw16::testTwoWireAlternatingRelays(); }
int32_t TEST3WIRELATCHINGRELAYS() { return rw16::testThreeWireLatchingRelays(); }
int32_t TEST3WIREALTERNATINGRELAYS() { return rw16::testThreeWireAlternatingRelays(); }
int32_t TEST3WIRESTANDARDRELAYS() { return rw16::testThreeWireStandardRelays(); }
int32_t TEST4WIRESTANDARDRELAYS() { return rw16::testFourWireStandardRelays(); }
int32_t TEST4WIREONESHOTRELAYS() { return rw16::testFourWireOneShotRelays(); }
int32_t TEST4WIRERECYCLERELAYS() { return rw16::testFourWireRecycleRelays(); }
