/*
 * Prepares cells and power points for a run and puts the saved cell fields back afterwards. The
 * save lives in one file-wide buffer, so a restore needs a save before it, and a second save
 * replaces the first. Saving and restoring share one visitor, which keeps their order and bounds
 * equal. Map positions go straight into the power-point table, those of sources first, then those
 * of transformer secondaries.
 */
#include "engine/simulation/run_preparation.h"

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/rung_usage.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/record_codec.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace rw16 {
namespace {

struct SavedCell {
    uint8_t frame = 0;
    uint8_t defect = 0;
};

// Frames and defects of rungs 0..rungs, planes 0..1, columns 0..columns,
// rung fastest; kept from power-on to power-off.
struct SavedCells {
    // With -1 in both bounds the buffer counts as empty: the visitor's loops do not run and `at`
    // answers null for every address.
    int32_t rungs = -1;
    int32_t columns = -1;
    std::vector<SavedCell> cells;

    SavedCell* at(CellAddress a)
    {
        if (a.rung < 0 || a.rung > rungs || a.plane < 0 || a.plane > 1 || a.column < 0 || a.column > columns)
            return nullptr;
        // The stride is rungs + 1 because rung 0 has a slot too. With rungs = 10, cell (3, 1, 2)
        // lies at 3 + 11 * (1 + 2 * 2) = 58.
        const auto rungCount = static_cast<size_t>(rungs + 1);
        return &cells[static_cast<size_t>(a.rung) + rungCount * (static_cast<size_t>(a.plane) +
                                                                 2 * static_cast<size_t>(a.column))];
    }
};

SavedCells saved;

// Visits rungs 1..rungs, both planes, columns 1..columns of the saved area.
template <typename Visit>
void forEachSavedCell(Visit visit)
{
    // The loops stay inside the saved bounds, so `at` cannot answer null here; only the ladder
    // cell needs a test.
    for (int32_t r = 1; r <= saved.rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= saved.columns; ++c)
                if (PackedCell* cell = ladderCell(r, p, c)) visit(*cell, *saved.at({r, p, c}));
}

// Without a map point the record keeps the position it had.
void setPowerPointMapPosition(rw::POWERPOINT& record, std::optional<MapPoint> p)
{
    if (!p) return;
    record.MapY = p->row;
    record.MapX = p->column;
}

void setSourceMapPositions()
{
    const int32_t sets = powerPoints().upper() / kPointsPerPowerSet;
    for (int32_t s = 1; s <= sets; ++s) {
        if (!isSourcePowerType(powerSetType(s))) continue;
        // Sets count from 1 and take consecutive entries: with three points to a set, set 2 would
        // be entries 4 to 6.
        for (int32_t n = kPointsPerPowerSet * (s - 1) + 1; n <= kPointsPerPowerSet * s; ++n) {
            rw::POWERPOINT* record = powerPoints().at(n);
            if (record && record->Active != 0)
                setPowerPointMapPosition(*record,
                                         mapPointOfCode(kSymbolCentre, {record->Rung, record->Plane, record->Column}));
        }
    }
}

void setTransformerMapPositions()
{
    EngineArray<rw::XfmrPacked>& table = transformers();
    for (int32_t k = 1; k <= table.upper(); ++k) {
        rw::XFMR transformer{};
        rw::widen(*table.at(k), transformer);
        const TransformerCells t = transformerCells(transformer);
        // The three secondary terminals take consecutive power points from FirstPowerPoint on, in
        // the order of the transformer's cells.
        for (int32_t i = 0; i < 3; ++i)
            if (rw::POWERPOINT* record = powerPoints().at(transformer.FirstPowerPoint + i))
                setPowerPointMapPosition(*record, mapPointOfCode(t.secondaryCode, t.cells[static_cast<size_t>(i)]));
    }
}

} // namespace

void resetLoadStates(int32_t rungs, int32_t columns)
{
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= columns; ++c) {
                PackedCell* cell = ladderCell(r, p, c);
                if (!cell) continue;
                const int32_t symbol = cellValue(*cell, cellfield::kSymbolCode);
                // The class is looked up only for a positive symbol code; other cells are left as
                // they are.
                if (symbol <= 0 || !ISALOADCLASS(symbolClassTypeOf(symbol))) continue;
                setCellValue(*cell, cellfield::kFrame, 0);
                setCellValue(*cell, cellfield::kRunState, 0);
            }
}

void saveFramesAndDefects()
{
    // A negative extent would turn into a huge size in the unsigned arithmetic below; clamped to 0
    // it leaves nothing to visit.
    const int32_t rungs = std::max(0, rungUsageWord(0, rungusage::kBottomRung));
    const int32_t columns = std::max(0, rungUsageWord(0, rungusage::kRightmostColumn));
    saved = {};
    try {
        saved.cells.assign(static_cast<size_t>(rungs + 1) * 2 * static_cast<size_t>(columns + 1), SavedCell{});
    } catch (const std::bad_alloc&) {
        // The bounds are still -1 here, so after a failed allocation the later restore changes
        // nothing.
        return;
    }
    saved.rungs = rungs;
    saved.columns = columns;
    forEachSavedCell([](const PackedCell& cell, SavedCell& s) {
        s.frame = static_cast<uint8_t>(cellValue(cell, cellfield::kFrame));
        s.defect = static_cast<uint8_t>(cellValue(cell, cellfield::kDefective));
    });
}

void restoreFramesAndDefects()
{
    forEachSavedCell([](PackedCell& cell, const SavedCell& s) {
        // The symbol code is tested as it stands at the restore, not as it was at the save.
        if (cellValue(cell, cellfield::kSymbolCode) == kMultiCellPart) return;
        setCellValue(cell, cellfield::kFrame, s.frame);
        setCellValue(cell, cellfield::kDefective, s.defect);
    });
    // Besides freeing the memory this resets the bounds, so a second restore in a row does
    // nothing.
    saved = {};
}

void setAllPowerPointMapPositions()
{
    setSourceMapPositions();
    setTransformerMapPositions();
}

} // namespace rw16

using namespace rw16;

void RESETLOADSTATUSTOOFF(int32_t rungs, int32_t columns) { resetLoadStates(rungs, columns); }
void SETLADINDEXRESETVALUES() { saveFramesAndDefects(); }
void RESETLADINDEXRESETVALUES() { restoreFramesAndDefects(); }
void SETALLPOWERPOINTMAPPOSITIONS() { setAllPowerPointMapPositions(); }

void SETMOTORSTATUSBITSPROCEDURE(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return;
    int32_t status = cellValue(*cell, cellfield::kRunState);
    SETMOTORSTATUSBITS(status, value);
    // The status was changed in a local copy, so it reaches the cell only through this write.
    setCellValue(*cell, cellfield::kRunState, status);
}
