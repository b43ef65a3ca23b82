// The simulation on the generated 500-rung x 20-column diagram: the power-on
// compile, TESTALL passes in steady state and passes while a start button
// toggles (each such pass follows the operator's press or release, which
// re-flows and runs its own pass between the break and the make; the
// repaints these ask for go to the diagram windows in use, and this bench
// has none, so no figure holds a repaint). A press that does not move the
// button fails the run: nothing was toggled.
// The references, measured in the same run: a memcpy sweep of the diagram's
// flow-test map (one 64-bit mask per map point) and, for the toggling pass,
// the steady pass (a press costs what it changes: at most 3 steady passes).
// The same passes on a 2,000-rung diagram, and the re-flow alone after the
// start button's conductor opens or closes on both diagrams, show that a
// press costs what it reaches, not the size of the map: the re-flow takes
// as long on the larger map. Also counts the heap allocations of the steady
// passes, which must be none.
// simulation_pass_bench [seconds per figure]

#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocations{0};

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;

// The reference: a memcpy of as many bytes as the flow-test map holds while
// powered (one 64-bit mask per map point), each copy feeding the next.
class FlowMapSweep {
public:
    FlowMapSweep()
    {
        int32_t lastRow = 0, lastColumn = 0;
        GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
        bytes_ = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
        from_.assign(bytes_, 1);
        to_.assign(bytes_, 0);
    }
    void operator()()
    {
        std::memcpy(to_.data(), from_.data(), bytes_);
        from_[0] = to_[bytes_ - 1];
    }
    size_t bytes() const { return bytes_; }

private:
    size_t bytes_ = 0;
    std::vector<unsigned char> from_, to_;
};

// Steady passes, passes with a toggling start button and re-flows after
// the start button's conductor alone opened or closed, per second.
struct PassRates {
    double steady = 0;
    double toggling = 0;
    double reflows = 0;
    bool buttonMoves = false; // a press or release changed the button's frame
};

PassRates timePasses(const bench::GeneratedDiagram& diagram, double seconds, int32_t& results)
{
    PassRates rates;
    rates.steady = bench::medianTimesPerSecond(5, seconds, 64, [&] { results += TESTALL(); });
    const bench::CellAt button = diagram.startButtons.empty() ? bench::CellAt{} : diagram.startButtons.front();
    rates.toggling = bench::medianTimesPerSecond(5, seconds, 64, [&] {
        bench::toggleButton(button);
        results += TESTALL();
    });
    const int32_t frame = GETLADINDEXFRAME(button.rung, button.plane, button.column);
    bench::toggleButton(button);
    results += TESTALL();
    rates.buttonMoves = !diagram.startButtons.empty() &&
                        GETLADINDEXFRAME(button.rung, button.plane, button.column) != frame;
    int32_t row = 0, column = 0;
    LADDERTOMAPPOS(1, button.rung, button.plane, button.column, row, column);
    const int32_t conductor = GETFLOWMAPFLAGVALUE(row, column);
    rates.reflows = bench::medianTimesPerSecond(5, seconds, 64, [&] {
        SETFLOWMAPFLAG(row, column, GETFLOWMAPFLAGVALUE(row, column) == 0 ? 1 : 0);
        REPAINTMAJORPOWERFLOWAREAS();
    });
    SETFLOWMAPFLAG(row, column, conductor);
    REPAINTMAJORPOWERFLOWAREAS();
    return rates;
}

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// --- The start/stop relay circuit (tests/engine/simulation/start_stop_circuit.h)
// replicated down 1000 rungs: powered on as the program does it, run until
// every coil has pulled in and every timer has closed its contact, then timed
// in that steady state on the wall clock, beside memcpy sweeps of its map.
namespace relaycircuit {

constexpr int32_t kCopies = 250;

rw16::ClockReading settleNow{2026, 3, 7, 36000000};
rw16::ClockReading settleClock() { return settleNow; }

// Answers the heap allocations of the timed passes.
long timeSteadyPasses(double seconds, const char* program)
{
    const std::string folder = std::filesystem::absolute(program).parent_path().string();
    if (LOADDLLDATAFILE((folder + "/RW16KZTXYDLL.DAT").c_str()) != 1) {
        std::printf("relay circuit: the class data file is missing beside the benchmark\n");
        return 1;
    }
    startstop::buildCircuit(kCopies);
    const int32_t rungs = kCopies * startstop::kRungsPerCopy;
    rw16::setClockReader(&settleClock);
    startstop::powerOn(rungs);
    for (const int32_t ms : {0, 250, 2250, 2500}) {
        settleNow.millisecondsOfDay = 36000000 + ms;
        TESTALL();
    }
    rw16::setClockReader(nullptr);
    const startstop::Copy last = startstop::copyAt(kCopies - 1);
    const bool settled = GETLADINDEXFRAME(last.m().rung, last.m().plane, last.m().column) == 2;

    FlowMapSweep sweep;
    const long before = allocations.load();
    int32_t results = 0;
    const double passes = bench::medianTimesPerSecond(5, seconds, 64, [&] { results += TESTALL(); });
    const long passAllocations = allocations.load() - before;
    const double sweeps = bench::medianTimesPerSecond(5, seconds, 64, sweep);
    startstop::powerOff(rungs);
    startstop::clearCircuit();

    std::printf("relay circuit %d copies (%d relays, %d rungs x %d), settled: %s\n", kCopies, 3 * kCopies, rungs,
                startstop::kColumns, settled ? "yes" : "NO");
    bench::printFigure("relay circuit pass, steady", 1e6 / passes, "us", sweeps / passes, "sweeps",
                       ">= 2000/s, <= 10 sweeps", passes >= 2000.0 && sweeps / passes <= 10.0);
    std::printf("heap allocations in relay circuit passes: %ld (results %d)\n", passAllocations, results);
    return settled ? passAllocations : 1;
}

} // namespace relaycircuit

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const bool classes = bench::loadShippedClassData(argv[0]);
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(kRungs, kColumns);

    // The compile, repeated with the power off in between.
    bench::powerOn(diagram);
    FlowMapSweep sweep;
    bench::powerOff(diagram);
    const double compiles = bench::medianTimesPerSecond(5, seconds, 1, [&] {
        bench::powerOn(diagram);
        bench::powerOff(diagram);
    });
    // Where the compile's time goes, step by step.
    std::vector<double> stepSeconds(bench::powerOnSteps().size());
    constexpr int kStepRepeats = 5;
    for (int k = 0; k < kStepRepeats; ++k) {
        for (size_t i = 0; i < stepSeconds.size(); ++i)
            stepSeconds[i] += bench::secondsOf(1, [&] { bench::powerOnSteps()[i].run(diagram); });
        bench::powerOff(diagram);
    }
    bench::powerOn(diagram);
    // The first pass after power-on is not steady: it repaints, and the first
    // repaint of the process builds the drawing layer's object table once.
    int32_t results = TESTALL();

    const long before = allocations.load();
    const double passes = bench::medianTimesPerSecond(5, seconds, 64, [&] { results += TESTALL(); });
    const long passAllocations = allocations.load() - before;
    const PassRates at500 = timePasses(diagram, seconds, results);
    const double togglePasses = at500.toggling;
    const double sweeps = bench::medianTimesPerSecond(5, seconds, 64, sweep);
    bench::powerOff(diagram);

    // Four times the rungs: the steady pass grows with the devices, the
    // press should not.
    constexpr int16_t kLargerRungs = 2000;
    const bench::GeneratedDiagram larger = bench::buildLargeDiagram(kLargerRungs, kColumns);
    bench::powerOn(larger);
    results += TESTALL();
    const PassRates at2000 = timePasses(larger, seconds, results);
    bench::powerOff(larger);

    std::printf("diagram %d x %d: %d blocks, %d symbols, %d transformer(s); class data %s\n", diagram.rungs,
                diagram.columns, diagram.blocks, diagram.symbols, diagram.transformers,
                classes ? "loaded" : "not found");
    bench::printLoadAverage();
    std::printf("flow-test map %zu bytes; memcpy sweep %10.3f us\n", sweep.bytes(), 1e6 / sweeps);
    bench::printFigure("power-on compile", 1e3 / compiles, "ms", (1.0 / compiles) / (1.0 / sweeps), "sweeps",
                       "< 50 ms", 1e3 / compiles < 50.0);
    bench::printFigure("TESTALL pass, steady", 1e6 / passes, "us", sweeps / passes, "sweeps",
                       ">= 2000/s, <= 10 sweeps", passes >= 2000.0 && sweeps / passes <= 10.0);
    bench::printFigure("pass with a toggling button", 1e6 / togglePasses, "us", sweeps / togglePasses, "sweeps",
                       ">= 2000/s, <= 10 sweeps", togglePasses >= 2000.0 && sweeps / togglePasses <= 10.0);
    const double perSteady = at500.steady / togglePasses;
    bench::printFigure("toggling pass / steady pass", 1e6 / togglePasses, "us", perSteady, "steady",
                       "<= 3 steady passes", perSteady <= 3.0);
    const double perSteadyAt2000 = at2000.steady / at2000.toggling;
    bench::printFigure("the same at 2000 rungs", 1e6 / at2000.toggling, "us", perSteadyAt2000, "steady",
                       "<= 3 steady passes", perSteadyAt2000 <= 3.0);
    bench::printFigure("re-flow after a contact moved", 1e6 / at500.reflows, "us", sweeps / at500.reflows, "sweeps",
                       "<= 0.1 sweeps", sweeps / at500.reflows <= 0.1);
    const double growth = at500.reflows / at2000.reflows;
    bench::printFigure("the same at 2000 rungs", 1e6 / at2000.reflows, "us", growth, "at 500",
                       "<= 1.5 x (the map: 4 x)", growth <= 1.5);
    for (size_t i = 0; i < stepSeconds.size(); ++i)
        std::printf("  compile step %-36s %9.3f ms\n", bench::powerOnSteps()[i].name,
                    stepSeconds[i] / kStepRepeats * 1e3);
    std::printf("passes/s steady %.0f, toggling %.0f; at %d rungs steady %.0f, toggling %.0f\n", passes,
                togglePasses, kLargerRungs, at2000.steady, at2000.toggling);
    std::printf("heap allocations in steady passes: %ld (results %d)\n", passAllocations, results);
    const bool toggled = at500.buttonMoves && at2000.buttonMoves;
    if (!toggled) std::fprintf(stderr, "simulation_pass_bench: a press or release did not move the start button\n");
    const long circuitAllocations = relaycircuit::timeSteadyPasses(seconds, argv[0]);
    return passAllocations == 0 && circuitAllocations == 0 && toggled ? 0 : 1;
}
