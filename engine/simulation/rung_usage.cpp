/*
 * Keeps a summary of which columns each rung uses, so that other code can walk the occupied part
 * of the diagram without scanning every cell. Data moves in three layers: cells give the per-plane
 * words, these give a rung's overall words, and the overall words of all rungs give the extent in
 * entry 0. Each layer reads what the one before it has stored, so the order of the updates
 * matters. GETLEFTCOL and GETRIGHTCOL scan the cells afresh, while the other getters answer from
 * the table and are only as current as its last update.
 */
#include "engine/simulation/rung_usage.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"

#include <vector>

namespace rw16 {

using namespace rungusage;

namespace {

bool validPlane(int32_t plane) { return plane == kVerticalPlane || plane == kHorizontalPlane; }

bool isUsed(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    return cell && isOccupied(*cell);
}

int32_t lastRung() { return rungUsageTable().upper(); }

// The words `word` of rungs 1..last that are above 0.
template <typename Pick>
int32_t pickOverRungs(size_t word, Pick pick)
{
    // 0 stands for nothing found yet and never enters the comparison, so words 0, 3 and 2 with a
    // minimum give 2, not 0.
    int32_t result = 0;
    for (int32_t r = 1; r <= lastRung(); ++r) {
        const int32_t value = rungUsageWord(r, static_cast<int32_t>(word));
        if (value > 0) result = result > 0 ? pick(result, value) : value;
    }
    return result;
}

// The first (or last) rung whose last used column is above 0.
int32_t rungWithColumns(bool fromTop)
{
    int32_t found = 0;
    for (int32_t r = 1; r <= lastRung(); ++r) {
        if (rungUsageWord(r, kLastOverall) <= 0) continue;
        // From the top the first hit ends the loop; otherwise each later hit overwrites the
        // earlier one, which leaves the bottom rung.
        found = r;
        if (fromTop) break;
    }
    return found;
}

// The smaller (or larger) of the two values above 0; 0 when neither is.
int32_t combinePositive(int32_t a, int32_t b, bool smaller)
{
    // An empty plane must not win the minimum: firsts 0 and 4 give 4. Lasts -1 and 7 give 7, and
    // -1 twice gives 0, so an empty rung's overall last is 0 although its plane lasts are -1.
    if (a > 0 && b > 0) return smaller ? std::min(a, b) : std::max(a, b);
    if (a > 0) return a;
    return b > 0 ? b : 0;
}

// With a first of 0 and a last of -1, a loop from first to last over an empty plane runs no times.
int16_t orMinusOne(int32_t value) { return static_cast<int16_t>(value == 0 ? -1 : value); }

// A plane's first and last used column (0 for none) into a rung's record.
void storePlane(RungUsage& record, int32_t plane, int32_t first, int32_t last)
{
    const size_t p = static_cast<size_t>(plane);
    record[kFirstOfPlane + p] = static_cast<int16_t>(first);
    record[kLastOfPlane + p] = orMinusOne(last);
}

void updatePlane(RungUsage& record, int32_t rung, int32_t plane)
{
    storePlane(record, plane, firstUsedColumn(rung, plane), lastUsedColumn(rung, plane));
}

// The used columns of every rung, both planes, read column by column: a
// column's cells lie together in the table, where a rung's lie apart.
void updateEveryRungsPlanes(EngineArray<RungUsage>& table)
{
    const int32_t rungs = table.upper();
    // Two places per rung, rung 0 included so that a rung number indexes directly: 3 rungs need 8
    // places, and rung 3 in plane 1 uses place 7.
    const auto places = 2 * static_cast<size_t>(rungs + 1);
    std::vector<int32_t> first(places, 0), last(places, 0);
    forEachCellInTableOrder(1, rungs, 1, scanExtent().columns, [&](CellAddress a, const PackedCell& cell) {
        if (!isOccupied(cell)) return;
        const size_t i = 2 * static_cast<size_t>(a.rung) + static_cast<size_t>(a.plane);
        // Relies on a rung's columns arriving in ascending order: used columns 2, 5 and 6 set
        // first once to 2 and move last on to 6.
        if (first[i] == 0) first[i] = a.column;
        last[i] = a.column;
    });
    for (int32_t r = 1; r <= rungs; ++r) {
        RungUsage* record = table.at(r);
        if (!record) continue;
        for (int32_t p = kVerticalPlane; p <= kHorizontalPlane; ++p) {
            const size_t i = 2 * static_cast<size_t>(r) + static_cast<size_t>(p);
            // Rungs without a used cell are written too, which replaces their earlier words with 0
            // and -1.
            storePlane(*record, p, first[i], last[i]);
        }
    }
}

void updateOverall(RungUsage& record)
{
    const auto combine = [&](size_t first, bool smaller) {
        return static_cast<int16_t>(combinePositive(record[first], record[first + 1], smaller));
    };
    record[kFirstOverall] = combine(kFirstOfPlane, true);
    record[kLastOverall] = combine(kLastOfPlane, false);
}

void updateExtent(RungUsage& extent)
{
    // The four getters read words 0 and 1 of rungs 1 and up, so every changed rung must have had
    // updateOverall before this runs.
    extent[kTopRung] = static_cast<int16_t>(GETTOPRUNG());
    extent[kBottomRung] = orMinusOne(GETBOTTOMRUNG());
    extent[kLeftmostColumn] = static_cast<int16_t>(GETABSLEFTCOL());
    extent[kRightmostColumn] = orMinusOne(GETABSRIGHTCOL());
}

int32_t planeWord(int32_t rung, size_t first, int32_t plane)
{
    // Without the plane check, plane 2 added to kFirstOfPlane would read word 4, the last column
    // of plane 0.
    return validPlane(plane) ? rungUsageWord(rung, static_cast<int32_t>(first) + plane) : 0;
}

} // namespace

int32_t firstUsedColumn(int32_t rung, int32_t plane)
{
    const int32_t columns = scanExtent().columns;
    for (int32_t c = 1; c <= columns; ++c)
        if (isUsed(rung, plane, c)) return c;
    return 0;
}

int32_t lastUsedColumn(int32_t rung, int32_t plane)
{
    for (int32_t c = scanExtent().columns; c >= 1; --c)
        if (isUsed(rung, plane, c)) return c;
    return 0;
}

void updateRungUsage(int32_t rung, int32_t plane)
{
    EngineArray<RungUsage>& table = rungUsageTable();
    RungUsage* extent = table.at(0);
    if (!extent) return;
    if (rung >= 1) {
        RungUsage* record = table.at(rung);
        if (!record || !validPlane(plane)) return;
        // Only the given plane is scanned again; the other keeps its stored words. A change that
        // touches both planes of a rung needs a call for each, or one call with a rung below 1.
        updatePlane(*record, rung, plane);
        updateOverall(*record);
    } else {
        updateEveryRungsPlanes(table);
        for (int32_t r = 1; r <= table.upper(); ++r)
            if (RungUsage* record = table.at(r)) updateOverall(*record);
    }
    updateExtent(*extent);
}

int32_t rungUsageWord(int32_t rung, int32_t word)
{
    const RungUsage* record = rungUsageTable().at(rung);
    return record && word >= 0 && word <= 5 ? (*record)[static_cast<size_t>(word)] : 0;
}

void setAllStatusWords(int32_t classType, int32_t value)
{
    forEachUsedCell([&](CellAddress, PackedCell& cell) {
        // A cell can count as used through its line code alone, so the symbol is tested before its
        // class is looked up.
        const int32_t symbol = cellValue(cell, cellfield::kSymbolCode);
        if (symbol > 0 && modelServices().symbolClassType(symbol) == classType)
            setCellValue(cell, cellfield::kRunState, value);
    });
}

} // namespace rw16

using namespace rw16;

void SETRUNGUSAGEARRAY(int32_t rung, int32_t plane) { updateRungUsage(rung, plane); }

int32_t GETLEFTCOL(int32_t rung, int32_t plane) { return validPlane(plane) ? firstUsedColumn(rung, plane) : 0; }
int32_t GETRIGHTCOL(int32_t rung, int32_t plane) { return validPlane(plane) ? lastUsedColumn(rung, plane) : 0; }

int32_t GETTOPRUNG() { return rungWithColumns(true); }
int32_t GETBOTTOMRUNG() { return rungWithColumns(false); }
int32_t GETABSLEFTCOL() { return pickOverRungs(kFirstOverall, [](int32_t a, int32_t b) { return std::min(a, b); }); }
int32_t GETABSRIGHTCOL() { return pickOverRungs(kLastOverall, [](int32_t a, int32_t b) { return std::max(a, b); }); }

int32_t GETRUNGUSAGESTART(int32_t rung, int32_t plane) { return planeWord(rung, kFirstOfPlane, plane); }
// Answers -1 for an empty plane but 0 for an invalid plane or a rung outside the table, whereas
// GETRIGHTCOL answers 0 in all these cases.
int32_t GETRUNGUSAGEEND(int32_t rung, int32_t plane) { return planeWord(rung, kLastOfPlane, plane); }
int32_t GETRUNGUSAGEMIN(int32_t rung) { return rungUsageWord(rung, kFirstOverall); }
int32_t GETRUNGUSAGEMAX(int32_t rung) { return rungUsageWord(rung, kLastOverall); }
int32_t GETRUNGUSAGEARRAYUBOUND() { return rungUsageTable().upper(); }
