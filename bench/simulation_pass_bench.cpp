// Times TESTALL passes on a generated 500-rung x 20-column diagram, compiled
// as at power-on, beside memcpy sweeps of the same diagram's flow-test map
// (one 64-bit mask per map point). Also counts the heap allocations the passes
// make, which must be none. simulation_pass_bench [seconds per figure]

#include "engine/rw16.h"
#include "engine/model/symbol_table.h"
#include "engine/simulation/rung_usage.h"
#include "shared/records/symbol.h"
#include "engine/simulation/clock.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <atomic>
#include <chrono>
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

void defineSymbol(int32_t n, int32_t classType, int32_t symbolClass)
{
    rw::LadSymbolPacked& entry = *rw16::symbolTable().at(n);
    entry.fill(0);
    entry[rw::LadSymbolOffset::ClassType] = static_cast<uint8_t>(classType);
    entry[rw::LadSymbolOffset::Class] = static_cast<uint8_t>(symbolClass);
}

// Every horizontal cell holds a wire, a relay coil or an indicator, every
// other vertical cell a line.
void buildDiagram()
{
    rw16::symbolTable().dim(0, 2);
    defineSymbol(1, 7, 7);
    defineSymbol(2, 5, 5);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
    SIZELADINDEXARRAY(kRungs, kColumns);
    SIZELADXOVERARRAY(kRungs, kColumns);
    SIZERUNGUSAGEARRAY();
    for (int32_t r = 1; r <= kRungs; ++r)
        for (int32_t c = 1; c <= kColumns; ++c) {
            SETLADINDEXSYMBOLPTR(r, 1, c, (r + c) % 3 == 0 ? 1 + (r + c) % 2 : -1);
            if (c % 2 == 0) SETLADINDEXLTLINE(r, 0, c, 1);
        }
    rw16::updateRungUsage(0, 0);
    RESETFLOWMAPARRAY();
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    BUILDALLCIRCUITRUNARRAYS();
    SETTESTALLFLAG();
}

using Clock = std::chrono::steady_clock;

template <typename Work>
double timesPerSecond(double seconds, Work work)
{
    long count = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    do {
        for (int i = 0; i < 64; ++i) work();
        count += 64;
        now = Clock::now();
    } while (now < end);
    return static_cast<double>(count) / std::chrono::duration<double>(now - start).count();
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

    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    const size_t bytes = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    const long before = allocations.load();
    int32_t results = 0;
    const double passes = timesPerSecond(seconds, [&] { results += TESTALL(); });
    const long passAllocations = allocations.load() - before;
    const double sweeps = timesPerSecond(seconds, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[0] = to[bytes - 1];
    });
    startstop::powerOff(rungs);
    startstop::clearCircuit();

    std::printf("relay circuit %d copies (%d relays, %d rungs x %d), settled: %s\n", kCopies, 3 * kCopies, rungs,
                startstop::kColumns, settled ? "yes" : "NO");
    std::printf("TESTALL passes/s      %14.0f\n", passes);
    std::printf("memcpy map sweeps/s   %14.0f\n", sweeps);
    std::printf("passes per sweep      %14.3f\n", passes / sweeps);
    std::printf("heap allocations in passes: %ld (results %d)\n", passAllocations, results);
    return settled ? passAllocations : 1;
}

} // namespace relaycircuit

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    buildDiagram();

    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    const size_t bytes = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
    std::vector<unsigned char> from(bytes, 1), to(bytes);

    const long before = allocations.load();
    int32_t results = 0;
    const double passes = timesPerSecond(seconds, [&] { results += TESTALL(); });
    const long passAllocations = allocations.load() - before;
    const double sweeps = timesPerSecond(seconds, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[0] = to[bytes - 1];
    });

    std::printf("diagram %d x %d, flow-test map %zu bytes\n", kRungs, kColumns, bytes);
    std::printf("TESTALL passes/s      %14.0f\n", passes);
    std::printf("memcpy map sweeps/s   %14.0f\n", sweeps);
    std::printf("passes per sweep      %14.3f\n", passes / sweeps);
    std::printf("heap allocations in passes: %ld (results %d)\n", passAllocations, results);
    const long circuitAllocations = relaycircuit::timeSteadyPasses(seconds, argv[0]);
    return passAllocations == 0 && circuitAllocations == 0 ? 0 : 1;
}
