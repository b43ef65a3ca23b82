/*
 * Holds the power-point, transformer, common-point and common-point range tables and the routines
 * that size, read and write them by number. Transformers and common points are stored packed, so
 * they are widened on the way out and narrowed on the way in, while the other two tables are
 * copied as they are. The lookups written out here check that the entry exists: without one, value
 * getters return 0 and setters change nothing.
 */
#include "engine/model/circuit_tables.h"

#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/table_records.h"
#include "engine/rw16.h"

#include <algorithm>

namespace rw16 {
namespace {

EngineArray<rw::POWERPOINT> powerPointTable;
EngineArray<rw::XfmrPacked> transformerTable;
EngineArray<rw::CommonPointPacked> commonPointTable;
EngineArray<rw::PTRRANGE> commonPointRangeTable;

// The caller adds these values up as a count, which relies on the field being 0 or 1. A terminal
// without a cell counts as not highlighted.
int32_t highlightOfTerminal(const rw::POWERPOINT& point)
{
    const PackedCell* cell = ladderCell(point.Rung, point.Plane, point.Column);
    return cell ? cellValue(*cell, cellfield::kHighlight) : 0;
}

} // namespace

EngineArray<rw::POWERPOINT>& powerPoints() { return powerPointTable; }
EngineArray<rw::XfmrPacked>& transformers() { return transformerTable; }
EngineArray<rw::CommonPointPacked>& commonPoints() { return commonPointTable; }
EngineArray<rw::PTRRANGE>& commonPointRanges() { return commonPointRangeTable; }

} // namespace rw16

using namespace rw16;

// --- power points -------------------------------------------------------------

void SIZEPOWERPOINTARRAY(int32_t n) { sizeTable(powerPoints(), n, false); }
// Passes true where SIZEPOWERPOINTARRAY passes false; this is the flag that the common-point
// routines take as `keep`.
void RESIZEPOWERPOINTARRAY(int32_t n) { sizeTable(powerPoints(), n, true); }
int32_t GETUBPOWERPOINT() { return powerPoints().upper(); }
void GETPOWERPOINTSTRUCTURE(int32_t n, rw::POWERPOINT& record) { copyRecordOut(powerPoints(), n, record); }
void SETPOWERPOINTSTRUCTURE(int32_t n, const rw::POWERPOINT& record) { copyRecordIn(powerPoints(), n, record); }

int32_t GETPOWERPOINTPOWERTYPE(int32_t n)
{
    const rw::POWERPOINT* point = powerPoints().at(n);
    return point ? point->PowerType : 0;
}

int32_t GETPOWERPOINTFLOWCOLOR(int32_t n)
{
    const rw::POWERPOINT* point = powerPoints().at(n);
    return point ? point->FlowColour : 0;
}

void SETPOWERPOINTFLOWCOLOR(int32_t n, int32_t colour)
{
    if (rw::POWERPOINT* point = powerPoints().at(n)) point->FlowColour = colour;
}

// Returns the number of the first record in the first set that is highlighted only in part, or 0
// when there is none: if that is set 2, the result is 5.
int32_t ISPOWERPOINTSETPARTIALLYHIGHLIGHTED()
{
    const EngineArray<rw::POWERPOINT>& points = powerPoints();
    // Only whole sets are tested, so the reads below stay inside the table. With an upper bound of
    // 10, the sets at 1 and 5 are tested; the one at 9 would need record 12.
    for (int32_t first = 1; first + kPointsPerPowerSet - 1 <= points.upper(); first += kPointsPerPowerSet) {
        const rw::POWERPOINT& head = *points.at(first);
        // Sets that belong to a transformer are left out.
        if (head.XfmrNumber != 0) continue;
        // Capped at the set size so that the loop can't run on into the next set.
        const int32_t used = std::min(head.PointCount, kPointsPerPowerSet);
        int32_t highlighted = 0;
        for (int32_t t = 0; t < used; ++t) highlighted += highlightOfTerminal(*points.at(first + t));
        // With 3 points in use, a sum of 1 or 2 is partial; 0 and 3 are not.
        if (highlighted > 0 && highlighted < head.PointCount) return first;
    }
    return 0;
}

// --- transformers -------------------------------------------------------------

void SIZEXFMRARRAY(int32_t n) { sizeTable(transformers(), n, false); }
void RESIZEXFMRARRAY(int32_t n) { sizeTable(transformers(), n, true); }
int32_t GETUBXFMR() { return transformers().upper(); }

// A `write` of 0 reads into `record`, and any other value stores it. When the entry doesn't exist,
// `record` keeps what the caller put there.
void ACCESSXFMRSTRUCTURE(int32_t n, rw::XFMR& record, int32_t write)
{
    rw::XfmrPacked* entry = transformers().at(n);
    if (!entry) return;
    if (write == 0)
        rw::widen(*entry, record);
    else
        rw::narrow(record, *entry);
}

// --- common points ------------------------------------------------------------

void SIZECOMMONPOINTARRAY(int32_t n, int32_t keep) { sizeTable(commonPoints(), n, keep != 0); }
int32_t GETUBCOMMONPOINTS() { return commonPoints().upper(); }

void GETCOMMONPOINTSTRUCTURE(int32_t n, rw::COMMONPOINT& record)
{
    if (const rw::CommonPointPacked* entry = commonPoints().at(n)) rw::widen(*entry, record);
}

// Stores the record in place without sorting, so the caller has to keep the table in group order.
void SETCOMMONPOINTSTRUCTURE(int32_t n, const rw::COMMONPOINT& record)
{
    if (rw::CommonPointPacked* entry = commonPoints().at(n)) rw::narrow(record, *entry);
}

void SIZECOMMONPOINTPTRARRAY(int32_t n, int32_t keep) { sizeTable(commonPointRanges(), n, keep != 0); }
int32_t GETUBCOMMONPOINTPTR() { return commonPointRanges().upper(); }
void GETCOMMONPOINTPTRSTRUCTURE(int32_t g, rw::PTRRANGE& range) { copyRecordOut(commonPointRanges(), g, range); }
void SETCOMMONPOINTPTRSTRUCTURE(int32_t g, const rw::PTRRANGE& range) { copyRecordIn(commonPointRanges(), g, range); }
// The start and end routines share their helpers and differ only in the member they pass. Setting
// one end leaves the other as it is, so a caller moving a range must set both.
int32_t GETCOMMONPOINTPTRSTART(int32_t g) { return rangeFieldOf(commonPointRanges(), g, &rw::PTRRANGE::First); }
void SETCOMMONPOINTPTRSTART(int32_t g, int32_t index) { setRangeFieldOf(commonPointRanges(), g, &rw::PTRRANGE::First, index); }
int32_t GETCOMMONPOINTPTREND(int32_t g) { return rangeFieldOf(commonPointRanges(), g, &rw::PTRRANGE::Last); }
void SETCOMMONPOINTPTREND(int32_t g, int32_t index) { setRangeFieldOf(commonPointRanges(), g, &rw::PTRRANGE::Last, index); }
