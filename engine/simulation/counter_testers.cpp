// The standard (class 55) and up/down (class 56) counter testers. A counter
// counts rising edges of its count input, shows its count under the symbol,
// trips at its preset (every activation pending) and resets from its reset
// input. Each counter takes at most one step per pass; every step reads the
// status bits as they were when the counter's turn began.

#include "engine/simulation/counter_testers.h"

#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/device_events.h"
#include "engine/simulation/device_testers.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/phase_monitor_tester.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/simulation_pass.h"
#include "shared/records/ladindex.h"
#include "shared/vbmath.h"

#include <optional>

namespace rw16 {
namespace {

// Status bits of a counter (the pending contact moves are bits 1-8).
constexpr int32_t kCountInputBit = 0; // the count (count-up) input was supplied
constexpr int32_t kResetInputBit = 11;
constexpr int32_t kTrippedBit = 13;
constexpr int32_t kCountDownInputBit = 14;
constexpr int32_t kEveryActivation = (1 << 1) | (1 << 3) | (1 << 5) | (1 << 7);
constexpr int32_t kEveryDeactivation = 340; // bits 2, 4, 6, 8

// Terminals of the inputs.
constexpr int32_t kResetTerminal = 1;
constexpr int32_t kCountUpTerminal = 2;
constexpr int32_t kCountTerminal = 5; // the count-down input of an up/down counter
constexpr int32_t kCommonTerminal = 6;

// Log events.
constexpr int32_t kDeEnergized = 2;
constexpr int32_t kCountingUp = 12;
constexpr int32_t kCountingDown = 13;
constexpr int32_t kResetEnergized = 14;
constexpr int32_t kResetDeEnergized = 15;
constexpr int32_t kCountUpEnergized = 16;
constexpr int32_t kCountUpDeEnergized = 17;
constexpr int32_t kCountDownEnergized = 18;
constexpr int32_t kCountDownDeEnergized = 19;
constexpr int32_t kCounterReset = 20;
constexpr int32_t kCounterTripped = 21;

// Reset modes: 0 counts only while the reset input is supplied and resets when
// it is released; 1 counts regardless and resets when it becomes supplied.
constexpr int32_t kResetOnRelease = 0;
constexpr int32_t kResetOnSupply = 1;

constexpr int32_t kCountSound = 1;
constexpr int32_t kCountColour = 0;

enum class CounterKind { Standard, UpDown };

// One counter's turn: its cell, its run record (whose first float holds the
// count), the status copy of the turn's start and its inputs.
struct Counter {
    CellAddress at;
    PackedCell& cell;
    CircuitRunRecord& record;
    CounterKind kind;
    int32_t status;
    float preset;
    int32_t resetMode;
    bool countsDown; // standard counters: show preset minus count
    int32_t resetResult;
    bool resetSupplied;

    float& count() { return record.delayStart; }
    bool was(int32_t bit) const { return ((status >> bit) & 1) != 0; }
    void set(int32_t bit) { setStatus(liveStatus() | (1 << bit)); }
    void clear(int32_t bit) { setStatus(liveStatus() & ~(1 << bit)); }
    int32_t liveStatus() const { return cellValue(cell, cellfield::kRunState); }
    void setStatus(int32_t value) { setCellValue(cell, cellfield::kRunState, value); }
    bool supplied(int32_t terminal) const
    {
        return terminalPairResult(at, terminal, kCommonTerminal) != 0 && !inputsHeldOff(cell);
    }
    bool mayCount() const { return resetResult + resetMode != 0; }

    void log(int32_t event) { logDeviceEvent(cell, event); }
    void show(float value)
    {
        runHooks().showCounterValue(at, rw::roundHalfEven(value), kCountColour);
    }
    void setFrame(int32_t frame)
    {
        setCellValue(cell, cellfield::kFrame, frame);
        repaintTestSpots(at);
    }
    float shownCount() { return countsDown ? preset - count() : count(); }

    int32_t reset()
    {
        playDeviceSound(cell, kCountSound);
        log(kCounterReset);
        count() = 0;
        show(kind == CounterKind::Standard && countsDown ? preset : 0.0f);
        setFrame(0);
        return kDeviceChanged;
    }
    int32_t trip()
    {
        log(kCounterTripped);
        setStatus(liveStatus() | (1 << kTrippedBit) | kEveryActivation);
        setFrame(1);
        return kDeviceChanged;
    }
    // Counts one up; trips at the preset.
    int32_t countUp()
    {
        playDeviceSound(cell, kCountSound);
        count() += 1;
        log(countsDown ? kCountingDown : kCountingUp);
        show(shownCount());
        return preset == count() ? trip() : kNothingChanged;
    }
};

// The reset input's steps (1 to 4); nullopt when none applies. `countBits`
// are the input bits to set when the reset input becomes supplied.
std::optional<int32_t> resetStep(Counter& c, int32_t countBits)
{
    if (c.resetMode != kResetOnRelease && c.resetMode != kResetOnSupply) return std::nullopt;
    const bool held = c.was(kResetInputBit);
    if (held && !c.resetSupplied) {
        c.log(kResetDeEnergized);
        if (c.resetMode == kResetOnSupply) {
            c.clear(kResetInputBit);
            return kNothingChanged;
        }
        c.setStatus(kEveryDeactivation);
        return c.reset();
    }
    if (held || !c.resetSupplied) return std::nullopt;
    c.log(kResetEnergized);
    if (c.resetMode == kResetOnSupply) c.setStatus(kEveryDeactivation);
    c.setStatus(c.liveStatus() | (1 << kResetInputBit) | countBits);
    return c.resetMode == kResetOnSupply ? c.reset() : kNothingChanged;
}

int32_t inputBit(bool powered, int32_t bit) { return powered ? 1 << bit : 0; }

int32_t standardCounterStep(Counter& c)
{
    const int32_t countResult = terminalPairResult(c.at, kCountTerminal, kCommonTerminal);
    if (const auto result = resetStep(c, inputBit(countResult != 0, kCountInputBit))) return *result;
    const bool countSupplied = c.supplied(kCountTerminal);
    if (!c.was(kCountInputBit) && countSupplied) {
        c.log(c.countsDown ? kCountDownEnergized : kCountUpEnergized);
        int32_t result = kNothingChanged;
        if (c.mayCount() && !c.was(kTrippedBit)) result = c.countUp();
        c.set(kCountInputBit);
        return result;
    }
    if (c.was(kCountInputBit) && !countSupplied) {
        c.log(kDeEnergized);
        c.clear(kCountInputBit);
    }
    return kNothingChanged;
}

// One count down; leaving the preset un-trips the counter.
int32_t countDown(Counter& c)
{
    playDeviceSound(c.cell, kCountSound);
    c.log(kCountingDown);
    c.count() -= 1;
    c.show(c.count());
    if (c.count() != c.preset - 1) return kNothingChanged;
    c.setStatus((c.liveStatus() & ~(1 << kTrippedBit)) | kEveryDeactivation);
    c.setFrame(0);
    return kDeviceChanged;
}

int32_t upDownCounterStep(Counter& c)
{
    const int32_t upBit = inputBit(terminalPairResult(c.at, kCountUpTerminal, kCommonTerminal) != 0, kCountInputBit);
    const int32_t downBit =
        inputBit(terminalPairResult(c.at, kCountTerminal, kCommonTerminal) != 0, kCountDownInputBit);
    if (const auto result = resetStep(c, upBit | downBit)) return *result;
    const bool upSupplied = c.supplied(kCountUpTerminal);
    const bool downSupplied = c.supplied(kCountTerminal);
    if (!c.was(kCountInputBit) && upSupplied) {
        c.log(kCountUpEnergized);
        int32_t result = kNothingChanged;
        if (c.mayCount() && !c.was(kCountDownInputBit) && !c.was(kTrippedBit)) result = c.countUp();
        c.set(kCountInputBit);
        return result;
    }
    if (!c.was(kCountDownInputBit) && downSupplied) {
        c.log(kCountDownEnergized);
        int32_t result = kNothingChanged;
        if (c.mayCount() && !c.was(kCountInputBit) && c.count() > 0) result = countDown(c);
        c.set(kCountDownInputBit);
        return result;
    }
    if (c.was(kCountInputBit) && !upSupplied) {
        c.log(kCountUpDeEnergized);
        c.clear(kCountInputBit);
    } else if (c.was(kCountDownInputBit) && !downSupplied) {
        c.log(kCountDownDeEnergized);
        c.clear(kCountDownInputBit);
    }
    return kNothingChanged;
}

int32_t testCounters(int32_t list, CounterKind kind)
{
    int32_t result = kNothingChanged;
    forEachTestedDevice(list, [&](const TestedDevice& d) {
        const CellAddress at = d.at;
        PackedCell* cell = &d.cell;
        const float preset = cellFloat(*cell, rw::LadIndexOffset::Property1);
        if (preset == 0) return;
        const int32_t resetResult = terminalPairResult(at, kResetTerminal, kCommonTerminal);
        Counter c{at,
                  *cell,
                  d.run,
                  kind,
                  cellValue(*cell, cellfield::kRunState),
                  preset,
                  symbolWord(*cell, 1),
                  kind == CounterKind::Standard && symbolWord(*cell, 2) != 0,
                  resetResult,
                  resetResult != 0 && !inputsHeldOff(*cell)};
        const int32_t step = kind == CounterKind::Standard ? standardCounterStep(c) : upDownCounterStep(c);
        if (step == kDeviceChanged) result = kDeviceChanged;
    });
    return result;
}

} // namespace

int32_t testStandardCounters() { return testCounters(kStandardCounterList, CounterKind::Standard); }
int32_t testUpDownCounters() { return testCounters(kUpDownCounterList, CounterKind::UpDown); }

void setUpCounterAndPhaseMonitorTesters()
{
    setDeviceTester(TesterSlot::StandardCounters, &testStandardCounters);
    setDeviceTester(TesterSlot::UpDownCounters, &testUpDownCounters);
    setDeviceTester(TesterSlot::PhaseMonitors, &testPhaseMonitors);
}

} // namespace rw16

int32_t TESTSTANDARDCOUNTERS() { return rw16::testStandardCounters(); }
int32_t TESTUPDOWNCOUNTERS() { return rw16::testUpDownCounters(); }
