/*
 * Sorts the used ladder cells that hold a symbol into numbered lists of run records, choosing the
 * list by class type or class. The full build takes one snapshot of the cells, sizes the lists
 * from it and then fills them from the same snapshot. The single-list build walks the cells twice
 * instead, once to count and once to append, and enlarges its list when needed. Both end in the
 * same append step, which writes only into slots that already exist, so sizing has to come before
 * filling. The lists are shared state that lasts between calls, and the exported functions at the
 * end only pass their arguments on.
 */
#include "engine/simulation/circuit_runs.h"

#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace rw16 {
namespace {

constexpr int32_t kNone = -1;

// What fills a list: a class type or a class (kNone matches nothing).
struct RunKey {
    int32_t classType;
    int32_t symbolClass;
};

// Each list with its keys; a second key fills after the first.
struct RunListSource {
    CircuitRunList list;
    RunKey first;
    RunKey second;
};

constexpr RunKey kNoKey{kNone, kNone};
constexpr RunKey classTypeKey(int32_t classType) { return {classType, kNone}; }
constexpr RunKey classKey(int32_t symbolClass) { return {kNone, symbolClass}; }

// The two keys are filled in separate passes, so key order outranks cell order: in the one-shot
// list, a class 63 cell comes after every class 22 cell even if it is visited first.
constexpr std::array<RunListSource, kCircuitRunListCount> kRunListSources{{
    {kLoadList, classTypeKey(3), classKey(5)},
    {kMeterList, classTypeKey(17), kNoKey},
    {kMotorList, classTypeKey(18), kNoKey},
    {kTwoWireStandardRelayList, classKey(7), kNoKey},
    {kTwoWireIntervalRelayList, classKey(10), kNoKey},
    {kTwoWireRecycleRelayList, classKey(11), kNoKey},
    {kTwoWireLatchingRelayList, classKey(13), kNoKey},
    {kTwoWireAlternatingRelayList, classKey(12), kNoKey},
    {kThreeWireStandardRelayList, classKey(68), kNoKey},
    {kThreeWireLatchingRelayList, classKey(15), kNoKey},
    {kThreeWireAlternatingRelayList, classKey(14), kNoKey},
    {kFourWireStandardRelayList, classKey(61), kNoKey},
    {kFourWireOneShotRelayList, classKey(22), classKey(63)},
    {kFourWireRecycleRelayList, classKey(70), kNoKey},
    {kStandardCounterList, classKey(55), kNoKey},
    {kUpDownCounterList, classKey(56), kNoKey},
    {kPushToTestIndicatorList, classKey(58), kNoKey},
    {kPhaseMonitorList, classTypeKey(21), kNoKey},
}};

struct RunListState {
    // Bounds 1 to 0 make an empty array, so a list can be searched before any build.
    EngineArray<CircuitRunRecord> entries{1, 0};
    int32_t written = 0; // entries filled so far
};
std::array<RunListState, kCircuitRunListCount> lists;

RunListState* listState(int32_t list)
{
    // List numbers start at 1 and array positions at 0: list 18 uses position 17, while 0 and 19
    // give nullptr.
    if (list < 1 || list > kCircuitRunListCount) return nullptr;
    return &lists[static_cast<size_t>(list - 1)];
}

bool matches(RunKey key, int32_t symbol)
{
    // The kNone guards keep an unset half of a key from matching a symbol whose own lookup yields
    // -1.
    return (key.classType != kNone && symbolClassTypeOf(symbol) == key.classType) ||
           (key.symbolClass != kNone && symbolClassOf(symbol) == key.symbolClass);
}

// Visits the used cells (symbol pointer above 0) the key matches.
template <typename Visit>
void forEachMatchingCell(RunKey key, Visit visit)
{
    forEachUsedCell([&](CellAddress at, const PackedCell& cell) {
        const int32_t symbol = cellValue(cell, cellfield::kSymbolCode);
        if (symbol > 0 && matches(key, symbol)) visit(at, symbolClassOf(symbol));
    });
}

int32_t countMatching(RunKey key)
{
    int32_t count = 0;
    forEachMatchingCell(key, [&](CellAddress, int32_t) { ++count; });
    return count;
}

// Dimensions the list to `count` zeroed entries; none when out of memory.
void dimList(RunListState& state, int32_t count)
{
    try {
        state.entries.dim(1, count);
    } catch (const std::bad_alloc&) {
        // Falls back to an empty list, where later appends find no slot and a search finds
        // nothing.
        state.entries.dim(1, 0);
    }
    state.written = 0;
}

void appendEntry(RunListState& state, CellAddress at, int32_t symbolClass)
{
    CircuitRunRecord* entry = state.entries.at(state.written + 1);
    // Without a slot the entry is dropped and `written` stays put, so it counts filled entries
    // only.
    if (!entry) return;
    *entry = CircuitRunRecord{};
    // The record was cleared first because a restarted list reuses its slots, and an old delay or
    // tester state would otherwise pass to the new device.
    entry->rung = static_cast<int16_t>(at.rung);
    entry->plane = static_cast<int16_t>(at.plane);
    entry->column = static_cast<int16_t>(at.column);
    entry->symbolClass = static_cast<int16_t>(symbolClass);
    ++state.written;
}

void appendMatching(RunListState& state, RunKey key)
{
    forEachMatchingCell(key, [&](CellAddress at, int32_t symbolClass) { appendEntry(state, at, symbolClass); });
}

// A used cell holding a symbol, with the class type and class read once.
struct SymbolCell {
    CellAddress at;
    int32_t classType;
    int32_t symbolClass;

    // Same test as the free `matches`, but on the stored values; the two must agree or the full
    // and single builds would select different cells.
    bool matches(RunKey key) const
    {
        return (key.classType != kNone && classType == key.classType) ||
               (key.symbolClass != kNone && symbolClass == key.symbolClass);
    }
};

// The used cells holding a symbol, in the order of `forEachUsedCell`.
std::vector<SymbolCell> usedSymbolCells()
{
    std::vector<SymbolCell> cells;
    forEachUsedCell([&](CellAddress at, const PackedCell& cell) {
        const int32_t symbol = cellValue(cell, cellfield::kSymbolCode);
        if (symbol > 0) cells.push_back({at, symbolClassTypeOf(symbol), symbolClassOf(symbol)});
    });
    return cells;
}

int32_t countMatching(const std::vector<SymbolCell>& cells, RunKey key)
{
    return static_cast<int32_t>(
        std::count_if(cells.begin(), cells.end(), [&](const SymbolCell& c) { return c.matches(key); }));
}

void appendMatching(RunListState& state, const std::vector<SymbolCell>& cells, RunKey key)
{
    for (const SymbolCell& c : cells)
        if (c.matches(key)) appendEntry(state, c.at, c.symbolClass);
}

} // namespace

EngineArray<CircuitRunRecord>* circuitRunList(int32_t list)
{
    RunListState* state = listState(list);
    return state ? &state->entries : nullptr;
}

void buildAllCircuitRunLists()
{
    // One walk over the used cells serves all eighteen lists.
    std::vector<SymbolCell> cells;
    try {
        cells = usedSymbolCells();
    } catch (const std::bad_alloc&) {
        // With no cells each count is 0, so the lists come out empty rather than partly filled.
        cells.clear();
    }
    for (const RunListSource& source : kRunListSources)
        dimList(*listState(source.list), countMatching(cells, source.first) + countMatching(cells, source.second));
    // The passes repeat the two counts added up above, so each list has exactly the slots it
    // needs.
    for (const RunListSource& source : kRunListSources) {
        appendMatching(*listState(source.list), cells, source.first);
        appendMatching(*listState(source.list), cells, source.second);
    }
}

void buildCircuitRunList(int32_t list, int32_t classType, int32_t symbolClass, bool restart)
{
    RunListState* state = listState(list);
    if (!state) return;
    // Only the fill position goes back; the array keeps its size.
    if (restart) state->written = 0;
    // Both tests share one key here, so a cell meeting both is added once, in cell order.
    const RunKey key{classType, symbolClass};
    // A list filled on its own grows to hold what it is given.
    const int32_t needed = state->written + countMatching(key);
    // With 4 entries written and 3 matches, 7 are needed: an upper bound of 5 grows to 7, one of
    // 10 stays.
    if (needed > state->entries.upper()) {
        try {
            state->entries.redimPreserve(needed);
        } catch (const std::bad_alloc&) {
            // Leaves before appending, so none of this call's matches are added.
            return;
        }
    }
    appendMatching(*state, key);
}

void resetAllCircuitRunLists()
{
    for (RunListState& state : lists) dimList(state, 0);
}

int32_t circuitRunIndexAt(int32_t list, int32_t rung, int32_t plane, int32_t column)
{
    const EngineArray<CircuitRunRecord>* entries = circuitRunList(list);
    if (!entries) return 0;
    for (int32_t i = 1; i <= entries->upper(); ++i) {
        const CircuitRunRecord& e = *entries->at(i);
        // The lowest index wins if a cell is listed twice.
        if (e.rung == rung && e.plane == plane && e.column == column) return i;
    }
    return 0;
}

} // namespace rw16

using namespace rw16;

void BUILDALLCIRCUITRUNARRAYS() { buildAllCircuitRunLists(); }
void BUILDCIRCUITRUNARRAY(int32_t list, int32_t classType, int32_t symbolClass, int32_t restart)
{
    // Only 1 restarts the list; another nonzero value, such as -1, continues it.
    buildCircuitRunList(list, classType, symbolClass, restart == 1);
}
void RESETALLCIRCUITRUNARRAYS() { resetAllCircuitRunLists(); }
int32_t GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(int32_t list, int32_t rung, int32_t plane, int32_t column)
{
    return circuitRunIndexAt(list, rung, plane, column);
}
