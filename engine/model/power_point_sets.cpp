/*
 * Places, converts and deletes sets of power points. A set is always four consecutive records, of
 * which two to four, depending on the power type, have a ladder cell. SETPOWERPOINTS takes the
 * caller's cells or searches for empty ones, then appends a set and fills records and cells
 * together. A conversion keeps the first two terminals and adds or erases the third and fourth.
 * Records are found by arithmetic on the set number, so a deletion has to renumber the later sets
 * and the transformers that refer to them. setUpPowerPointSets installs the readers through which
 * other modules see these tables.
 */
#include "engine/model/power_point_sets.h"

#include "engine/model/circuit_table_services.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

#include <algorithm>
#include <array>

namespace rw16 {
namespace {

constexpr const char* kNoRoomForPowerPointsMessage =
    "There are not enough empty cells for placement of the power points. Be sure there are enough empty cells in "
    "the diagram for the type of power points that you are trying to add.";
constexpr const char* kNoCellToConvertMessage =
    "An empty cell is needed for placement of the additional power point. Make sure an empty cell is available "
    "before converting it.";

// QB colour indexes of terminals 1..4; -1 leaves the colour unset.
using TerminalColours = std::array<int32_t, kPointsPerPowerSet>;
constexpr TerminalColours kSinglePhaseColours{12, 11, 12, -1};
// Used only when a set is converted to two wires: the erased terminals 3 and 4 keep the colour
// they had.
constexpr TerminalColours kTwoWireConversionColours{12, 11, -1, -1};
constexpr TerminalColours kThreePhaseColours{9, 9, 9, -1};
constexpr TerminalColours kFourWireColours{9, 9, 9, 10};

constexpr int32_t kPowerPointRotation = 2;
constexpr int32_t kPowerPointLineCode = 1;

// The number of terminals that get a cell. A type not listed counts as two-wire.
int32_t pointsOfType(int32_t type)
{
    switch (type) {
    case kSinglePhaseThreeWire:
    case kThreePhase: return 3;
    case kThreePhaseFourWire: return 4;
    default: return 2;
    }
}

// Two-wire sets share the single-phase colours through the default case.
const TerminalColours& coloursOfType(int32_t type)
{
    switch (type) {
    case kThreePhase: return kThreePhaseColours;
    case kThreePhaseFourWire: return kFourWireColours;
    default: return kSinglePhaseColours;
    }
}

// A position outside the cell table is not empty, so searches and window tests never accept it.
bool isEmptyCell(CellAddress a)
{
    const PackedCell* cell = ladderCell(a);
    return cell && cellValue(*cell, cellfield::kSymbolCode) == 0;
}

bool allEmpty(const std::vector<CellAddress>& cells)
{
    return std::all_of(cells.begin(), cells.end(), isEmptyCell);
}

// `count` cells from (rung, column) on, along the rung in plane 0 or down the
// column in plane 1.
std::vector<CellAddress> windowFrom(int32_t rung, int32_t column, int32_t count, bool alongRung)
{
    std::vector<CellAddress> cells;
    for (int32_t i = 0; i < count; ++i)
        cells.push_back(alongRung ? CellAddress{rung, kVerticalPlane, column + i}
                                  : CellAddress{rung + i, kHorizontalPlane, column});
    return cells;
}

// The wire styles lie in consecutive bytes, so offsets 4 and 5 from the first are styles 5 and 6,
// the two a power point uses.
void setWireStyles(PackedCell& cell, int32_t first, int32_t second)
{
    cell[rw::LadIndexOffset::WireStyle1 + 4] = static_cast<uint8_t>(first);
    cell[rw::LadIndexOffset::WireStyle1 + 5] = static_cast<uint8_t>(second);
}

// Sets the contents only. The connecting lines are left to setPowerPointLines, because
// SETPOWERPOINTS draws them only on request.
void makePowerPointCell(PackedCell& cell, int32_t wireStyle5, int32_t wireStyle6)
{
    setCellValue(cell, cellfield::kSymbolCode, kPowerPointSymbol);
    setCellValue(cell, cellfield::kEnabled, 1);
    setCellValue(cell, cellfield::kRotated, kPowerPointRotation);
    cell[rw::LadIndexOffset::LineCode] = kPowerPointLineCode;
    setWireStyles(cell, wireStyle5, wireStyle6);
}

void setPowerPointLines(PackedCell& cell, CellAddress a)
{
    SETCONNECTINGLINE(cell[rw::LadIndexOffset::LTLine], 1, 0, 0, 0, 0);
    SETCONNECTINGLINE(cell[rw::LadIndexOffset::RBLine], 1, 0, 0, 0, 0);
    SETSYMBOLLINESHORTBITS(a.rung, a.plane, a.column);
}

CellAddress positionOf(const rw::POWERPOINT& p) { return {p.Rung, p.Plane, p.Column}; }

void makeInactive(rw::POWERPOINT& p)
{
    p.Active = 0;
    p.Rung = p.Plane = p.Column = 0;
}

// Removes the texts and contents of a terminal's cell; a terminal without a
// cell is left alone.
void eraseTerminalCell(rw::POWERPOINT& p)
{
    // The cell is cleared while the record still holds its position; makeInactive then zeroes it.
    // Inactive records skip the cell work, since their 0, 0, 0 names no terminal.
    if (p.Active != 0 && ladderCell(positionOf(p))) {
        DELETEALLCELLTEXT(p.Rung, p.Plane, p.Column);
        ERASECELLSTRUCTURE(p.Rung, p.Plane, p.Column);
        SETSYMBOLLINESHORTBITS(p.Rung, p.Plane, p.Column);
    }
    makeInactive(p);
}

// The next empty cell `steps` on from a terminal: along the rung for a
// plane-0 terminal, down the column for a plane-1 one.
std::optional<CellAddress> emptyCellStepsOn(const rw::POWERPOINT& from, int32_t steps)
{
    if (from.Plane == kVerticalPlane) return findNextEmptyCell(from.Rung, from.Plane, from.Column + steps);
    return findNextEmptyCell(from.Rung + steps, from.Plane, from.Column);
}

// Puts terminal `p` at the empty cell `a`, wired like the set's second terminal.
void placeTerminal(rw::POWERPOINT& p, CellAddress a, const rw::POWERPOINT& second)
{
    // The callers pass a cell that a search has just found empty, so this lookup normally
    // succeeds; otherwise the record stays as it is.
    PackedCell* cell = ladderCell(a);
    if (!cell) return;
    int32_t style5 = 0;
    int32_t style6 = 0;
    // Styles 5 and 6 are copied from the second terminal, which both conversions leave in place.
    // If it has no cell, they are 0.
    if (const PackedCell* model = ladderCell(positionOf(second))) {
        style5 = (*model)[rw::LadIndexOffset::WireStyle1 + 4];
        style6 = (*model)[rw::LadIndexOffset::WireStyle1 + 5];
    }
    p.Rung = a.rung;
    p.Plane = a.plane;
    p.Column = a.column;
    p.Active = 1;
    setCellValue(*cell, cellfield::kLTLine, 1);
    setCellValue(*cell, cellfield::kRBLine, 1);
    makePowerPointCell(*cell, style5, style6);
    setPowerPointLines(*cell, a);
}

void setSetType(int32_t set, int32_t type, const TerminalColours& colours)
{
    // All four records carry the type and point count, also those without a cell. The set must
    // exist, since the record pointer is used untested.
    for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
        rw::POWERPOINT& p = *powerSetRecord(set, t);
        p.PowerType = type;
        p.PointCount = pointsOfType(type);
        if (colours[static_cast<size_t>(t - 1)] >= 0) p.FlowColour = qbFlowColour(colours[static_cast<size_t>(t - 1)]);
    }
}

// Needs no search, so it can't fail. For a set that had no third or fourth terminal, the erase
// only zeroes their records.
void convertToTwoWire(int32_t set)
{
    eraseTerminalCell(*powerSetRecord(set, 3));
    eraseTerminalCell(*powerSetRecord(set, 4));
    setSetType(set, kSinglePhaseTwoWire, kTwoWireConversionColours);
}

void convertToThreeWire(int32_t set, int32_t currentType, int32_t newType)
{
    rw::POWERPOINT& second = *powerSetRecord(set, 2);
    std::optional<CellAddress> third;
    // Only a two-wire set lacks a third terminal. The cell is looked for before anything changes,
    // so a failed search warns and leaves the set as it was.
    if (currentType == kSinglePhaseTwoWire) {
        third = emptyCellStepsOn(second, 1);
        if (!third) {
            showWarning(true, kNoCellToConvertMessage);
            return;
        }
    }
    // Coming from four wires, this gives up the fourth terminal's cell; in other cases it only
    // zeroes the record.
    eraseTerminalCell(*powerSetRecord(set, 4));
    setSetType(set, newType, coloursOfType(newType));
    if (third) placeTerminal(*powerSetRecord(set, 3), *third, second);
}

void convertToFourWire(int32_t set, int32_t currentType)
{
    rw::POWERPOINT& second = *powerSetRecord(set, 2);
    std::optional<CellAddress> third;
    if (currentType == kSinglePhaseTwoWire) {
        third = emptyCellStepsOn(second, 1);
        if (!third) {
            showWarning(true, kNoCellToConvertMessage);
            return;
        }
    }
    // The third terminal's cell is held while the fourth is looked for.
    PackedCell* held = third ? ladderCell(*third) : nullptr;
    // Without the hold both searches could answer the same cell. With the second terminal at
    // column 5, they start at columns 6 and 7, and if column 6 is taken both may end at column 7.
    if (held) setCellValue(*held, cellfield::kSymbolCode, kPowerPointSymbol);
    const std::optional<CellAddress> fourth = emptyCellStepsOn(second, 2);
    // The hold is lifted before the result is tested, so a failed search leaves the cell table
    // unchanged. placeTerminal writes the symbol code again when both cells are found.
    if (held) setCellValue(*held, cellfield::kSymbolCode, 0);
    if (!fourth) {
        showWarning(true, kNoCellToConvertMessage);
        return;
    }
    // Both cells are known by now, so the set gets its new type only together with all its
    // terminals.
    placeTerminal(*powerSetRecord(set, 4), *fourth, second);
    if (third) placeTerminal(*powerSetRecord(set, 3), *third, second);
    setSetType(set, kThreePhaseFourWire, kFourWireColours);
}

// Fills the caller's three arrays from index 0. Each needs room for as many values as there are
// cells; if one is missing, nothing is written.
bool writeCells(const std::vector<CellAddress>& cells, int32_t* rungs, int32_t* planes, int32_t* columns)
{
    if (!rungs || !planes || !columns) return false;
    for (size_t i = 0; i < cells.size(); ++i) {
        rungs[i] = cells[i].rung;
        planes[i] = cells[i].plane;
        columns[i] = cells[i].column;
    }
    return true;
}

// The caller's position records 1..n, when every one names a cell of the table.
std::optional<std::vector<CellAddress>> givenPositions(const int32_t* positions, int32_t n)
{
    if (!positions) return std::nullopt;
    std::vector<CellAddress> cells;
    for (int32_t i = 0; i < n; ++i) {
        // Each position is three values: rung, plane, column. Position 2 (i = 1) is read from
        // elements 3, 4 and 5.
        const CellAddress a{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        if (!ladderCell(a)) return std::nullopt;
        cells.push_back(a);
    }
    return cells;
}

} // namespace

void showWarning(bool show, const char* text)
{
    if (show) user::MessageBoxA(0, text, kWarningCaption, kWarningBoxStyle);
}

// Whole sets only: an upper bound of 8 gives 2, and 11 still gives 2. An array without records may
// have a bound below 0, which counts as 0.
int32_t powerSetCount() { return std::max(0, powerPoints().upper()) / kPointsPerPowerSet; }

// Answers the index of the new set's first record. With two sets in place that is 9, and the array
// grows to 12 with the existing records kept.
int32_t appendPowerSet()
{
    const int32_t first = powerSetCount() * kPointsPerPowerSet + 1;
    sizeTable(powerPoints(), first + kPointsPerPowerSet - 1, true);
    return first;
}

// Set 2, terminal 3 is record (2 - 1) * 4 + 3 = 7. A set past the end has no record and answers
// nullptr.
rw::POWERPOINT* powerSetRecord(int32_t set, int32_t terminal)
{
    if (set < 1 || terminal < 1 || terminal > kPointsPerPowerSet) return nullptr;
    return powerPoints().at((set - 1) * kPointsPerPowerSet + terminal);
}

int32_t qbFlowColour(int32_t index) { return qbColor(index); }

std::optional<std::vector<CellAddress>> findContiguousEmptyCells(int32_t count, int32_t direction,
                                                                 int32_t startRung, int32_t startColumn)
{
    const DiagramExtent extent = scanExtent();
    if (count < 1 || extent.rungs < 1 || extent.columns < 1) return std::nullopt;
    // Start values outside the diagram are pulled to its edge, so a start of 0 searches from 1.
    const int32_t rung = std::clamp(startRung, 1, extent.rungs);
    const int32_t column = std::clamp(startColumn, 1, extent.columns);
    const bool alongRung = direction == 1;
    // Lines are rungs (plane 0) or columns (plane 1); a window starts at
    // `first` on its line.
    const int32_t lastLine = alongRung ? extent.rungs : extent.columns;
    // The last start at which a window still fits: with 10 columns and 3 cells it is 8, for
    // columns 8 to 10. When the count is larger than the line, the result is below 1 and the loop
    // doesn't run.
    const int32_t lastFirst = (alongRung ? extent.columns : extent.rungs) - count + 1;
    const int32_t startLine = alongRung ? rung : column;
    const int32_t startFirst = alongRung ? column : rung;
    auto windowAt = [&](int32_t line, int32_t first) {
        return alongRung ? windowFrom(line, first, count, true) : windowFrom(first, line, count, false);
    };
    // Forward pass: from the start line on, each line is tried from the start position to the last
    // window that fits.
    for (int32_t line = startLine; line <= lastLine; ++line)
        for (int32_t first = startFirst; first <= lastFirst; ++first)
            if (auto cells = windowAt(line, first); allEmpty(cells)) return cells;
    // Second pass, towards the beginning: up to the start line, with windows that end no later
    // than the start position. For a start of 5 and 3 cells, the first cell runs from 1 to 3.
    for (int32_t line = 1; line <= startLine; ++line)
        for (int32_t first = 1; first <= startFirst - count + 1; ++first)
            if (auto cells = windowAt(line, first); allEmpty(cells)) return cells;
    return std::nullopt;
}

// The cells need not touch each other; they come in rung order, plane 0 before plane 1, columns
// left to right. When the diagram has fewer than `count` empty cells, the result is empty rather
// than a partial list.
std::optional<std::vector<CellAddress>> findAnyEmptyCells(int32_t count)
{
    if (count < 1) return std::nullopt;
    const DiagramExtent extent = scanExtent();
    std::vector<CellAddress> cells;
    for (int32_t r = 1; r <= extent.rungs; ++r)
        for (int32_t p = kVerticalPlane; p <= kHorizontalPlane; ++p)
            for (int32_t c = 1; c <= extent.columns; ++c) {
                if (!isEmptyCell({r, p, c})) continue;
                cells.push_back({r, p, c});
                if (static_cast<int32_t>(cells.size()) == count) return cells;
            }
    return std::nullopt;
}

std::optional<CellAddress> findNextEmptyCell(int32_t startRung, int32_t plane, int32_t startColumn)
{
    const DiagramExtent extent = scanExtent();
    if (extent.rungs < 1 || extent.columns < 1) return std::nullopt;
    int32_t rung = std::clamp(startRung, 1, extent.rungs);
    int32_t column = std::clamp(startColumn, 1, extent.columns);
    // Looks from the start rung and column towards the end of the diagram, trying plane 0 before
    // plane 1 in each position. Later rungs also begin at the start column.
    for (int32_t r = rung; r <= extent.rungs; ++r)
        for (int32_t c = column; c <= extent.columns; ++c)
            for (int32_t p = kVerticalPlane; p <= kHorizontalPlane; ++p) {
                // Plane 0 of the start position comes before plane 1 in this order, so a search
                // that starts in plane 1 passes over it. The second pass may still take it.
                const bool skipped = r == rung && c == column && p == kVerticalPlane && plane == kHorizontalPlane;
                if (!skipped && isEmptyCell({r, p, c})) return CellAddress{r, p, c};
            }
    // The second pass runs from the first cell to one rung and one column past the start, as far
    // as the diagram reaches.
    if (rung < extent.rungs) ++rung;
    if (column < extent.columns) ++column;
    for (int32_t r = 1; r <= rung; ++r)
        for (int32_t c = 1; c <= column; ++c)
            for (int32_t p = kVerticalPlane; p <= kHorizontalPlane; ++p)
                if (isEmptyCell({r, p, c})) return CellAddress{r, p, c};
    return std::nullopt;
}

void deletePowerSet(int32_t set, bool renumberDisplayIds)
{
    if (set < 1 || set > powerSetCount()) return;
    const int32_t first = (set - 1) * kPointsPerPowerSet + 1;
    // Cells are erased only for source power types, and before the records go, because the
    // positions are read from them.
    if (isSourcePowerType(powerPoints().at(first)->PowerType))
        for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
            const rw::POWERPOINT& p = *powerSetRecord(set, t);
            if (p.Active != 0) ERASECELLSTRUCTURE(p.Rung, p.Plane, p.Column);
        }
    EngineArray<rw::POWERPOINT>& points = powerPoints();
    points.erase(first, kPointsPerPowerSet);
    // The later records have moved down four places, so the set after the deleted one now begins
    // at `first`. When set 2 of 3 goes, the former records 9 to 12 become 5 to 8 and their set
    // number changes from 3 to 2.
    for (int32_t i = first; i <= points.upper(); ++i) {
        rw::POWERPOINT& p = *points.at(i);
        p.SetNumber -= 1;
        p.RecordIndex = i;
        if (renumberDisplayIds && p.DisplayId > 1) p.DisplayId -= 1;
    }
    for (rw::XfmrPacked& packed : transformers()) {
        rw::XFMR x{};
        rw::widen(packed, x);
        // Only transformers that refer to later sets are moved. After set 2 goes, `first` is 5, so
        // a reference to record 9 becomes 5 and a reference to record 1 stays.
        if (x.FirstPowerPoint <= first) continue;
        x.FirstPowerPoint -= kPointsPerPowerSet;
        rw::narrow(x, packed);
    }
    markDiagramModified();
}

// The readers look the tables up on every call and copy records out, so they keep working after a
// table is resized. When a reader answers false, the caller's record is unchanged.
void installCircuitTableReaders()
{
    CircuitTableServices& services = circuitTableServices();
    services.powerPointUpper = [] { return std::max(0, powerPoints().upper()); };
    services.transformerUpper = [] { return std::max(0, transformers().upper()); };
    services.powerPoint = [](int32_t n, rw::POWERPOINT& record) {
        const rw::POWERPOINT* p = n >= 1 ? powerPoints().at(n) : nullptr;
        if (p) record = *p;
        return p != nullptr;
    };
    services.transformer = [](int32_t n, rw::XFMR& record) {
        const rw::XfmrPacked* x = n >= 1 ? transformers().at(n) : nullptr;
        if (x) rw::widen(*x, record);
        return x != nullptr;
    };
    // Number 0 answers 0 when there is no record 0; other numbers without a record answer -1.
    modelServices().powerPointFlowColour = [](int32_t n) {
        if (const rw::POWERPOINT* p = powerPoints().at(n)) return p->FlowColour;
        return n == 0 ? 0 : -1;
    };
}

void setUpPowerPointSets() { installCircuitTableReaders(); }

} // namespace rw16

using namespace rw16;

// Answers 0 when the set is placed, 1 when no cells are available or the array can't grow, and 2
// when the limit of sets is reached. firstRung and firstColumn are already filled when the answer
// is 2.
int32_t SETPOWERPOINTS(int32_t type, int32_t wireStyle, int32_t startRung, int32_t startColumn,
                       const int32_t* positions, int32_t showMessages, int32_t setLines, int32_t& firstRung,
                       int32_t& firstColumn)
{
    const int32_t n = pointsOfType(type);
    std::optional<std::vector<CellAddress>> cells;
    // A negative start rung means that the caller names the cells. Otherwise a run along a rung is
    // tried first, then one down a column, and only then scattered cells.
    if (startRung < 0)
        cells = givenPositions(positions, n);
    else if (!(cells = findContiguousEmptyCells(n, 1, startRung, startColumn)) &&
             !(cells = findContiguousEmptyCells(n, 0, startRung, startColumn)))
        cells = findAnyEmptyCells(n);
    if (!cells) {
        showWarning(showMessages != 0, kNoRoomForPowerPointsMessage);
        return 1;
    }
    firstRung = cells->front().rung;
    firstColumn = cells->front().column;
    if (powerSetCount() >= kMostPowerSets) {
        showWarning(showMessages != 0, kFifteenSetsMessage);
        return 2;
    }
    const int32_t displayId = GETNEXTPOWERPOINTDISPLAYID();
    // Taken before the append, after which powerSetCount would already include the new set.
    const int32_t set = powerSetCount() + 1;
    const int32_t first = appendPowerSet();
    const TerminalColours& colours = coloursOfType(type);
    for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
        rw::POWERPOINT* p = powerSetRecord(set, t);
        if (!p) return 1; // the array could not grow
        if (colours[static_cast<size_t>(t - 1)] >= 0) p->FlowColour = qbFlowColour(colours[static_cast<size_t>(t - 1)]);
        p->PowerType = type;
        p->SetNumber = set;
        p->TerminalNumber = t;
        p->PointCount = n;
        p->RecordIndex = first + t - 1;
        p->DisplayId = displayId;
        // Terminals beyond the type's count keep their record with type and numbering but get no
        // cell. Every set thus stays four records long, on which the index arithmetic depends.
        if (t > n) continue;
        const CellAddress a = (*cells)[static_cast<size_t>(t - 1)];
        p->Active = 1;
        p->Rung = a.rung;
        p->Plane = a.plane;
        p->Column = a.column;
        // The cell exists, because givenPositions and the searches return only positions found in
        // the table.
        PackedCell& cell = *ladderCell(a);
        makePowerPointCell(cell, wireStyle, wireStyle);
        if (setLines != 0) setPowerPointLines(cell, a);
    }
    markDiagramModified();
    return 0;
}

void CONVERTPOWERPOINTTYPE(int32_t set, int32_t currentType, int32_t newType)
{
    // The conversions use their records untested, so this range check has to stay ahead of them.
    if (set < 1 || set > powerSetCount()) return;
    markDiagramModified();
    switch (newType) {
    case kSinglePhaseTwoWire: convertToTwoWire(set); break;
    case kSinglePhaseThreeWire:
    case kThreePhase: convertToThreeWire(set, currentType, newType); break;
    case kThreePhaseFourWire: convertToFourWire(set, currentType); break;
    default: break;
    }
    SETRUNGUSAGEARRAY(0, 0);
}

void DELETEPOWERPOINTSET(int32_t set, int32_t renumber) { deletePowerSet(set, renumber != 0); }

// One more than the highest display id among source sets, or 1 when there are none.
int32_t GETNEXTPOWERPOINTDISPLAYID()
{
    int32_t highest = 0;
    // The terminals of a set share one display id, so the last set's first record is enough: with
    // 8 records the loop ends at 5, where set 2 begins.
    for (int32_t i = 1; i <= powerPoints().upper() - 3; ++i) {
        const rw::POWERPOINT& p = *powerPoints().at(i);
        if (isSourcePowerType(p.PowerType)) highest = std::max(highest, p.DisplayId);
    }
    return highest + 1;
}

// Like the two searches below, answers -1 for success and 0 for failure. On failure the output
// values are left as they were.
int32_t GETEMPTYCONTINGENTCELLS(int32_t count, int32_t direction, int32_t startRung, int32_t startColumn,
                                int32_t* rungs, int32_t* planes, int32_t* columns)
{
    const auto cells = findContiguousEmptyCells(count, direction, startRung, startColumn);
    return cells && writeCells(*cells, rungs, planes, columns) ? -1 : 0;
}

int32_t GETANYEMPTYCELLS(int32_t count, int32_t* rungs, int32_t* planes, int32_t* columns)
{
    const auto cells = findAnyEmptyCells(count);
    return cells && writeCells(*cells, rungs, planes, columns) ? -1 : 0;
}

int32_t GETNEXTEMPTYCELL(int32_t startRung, int32_t plane, int32_t startColumn, int32_t& rung, int32_t& outPlane,
                         int32_t& column)
{
    const auto cell = findNextEmptyCell(startRung, plane, startColumn);
    if (!cell) return 0;
    rung = cell->rung;
    outPlane = cell->plane;
    column = cell->column;
    return -1;
}

// When no terminal lies at the cell, set and terminal are 0 and `record` keeps the caller's value,
// so test set or terminal first.
void GETPOWERPOINTNUMBER(int32_t rung, int32_t plane, int32_t column, int32_t& record, int32_t& set,
                         int32_t& terminal)
{
    set = 0;
    terminal = 0;
    for (int32_t s = 1; s <= powerSetCount(); ++s)
        for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
            const rw::POWERPOINT& p = *powerSetRecord(s, t);
            if (!isRecordAtCell(p, rung, plane, column)) continue;
            record = (s - 1) * kPointsPerPowerSet + t;
            set = s;
            terminal = t;
            return;
        }
}

// Needs room for 12 values, three for each terminal. Terminal 3 goes to elements 6 to 8; inactive
// terminals and sets that don't exist leave zeros.
void GETPOWERPOINTCELLPOSITIONS(int32_t set, int32_t* positions)
{
    if (!positions) return;
    std::fill_n(positions, 3 * kPointsPerPowerSet, 0);
    for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
        const rw::POWERPOINT* p = powerSetRecord(set, t);
        if (!p || p->Active == 0) continue;
        int32_t* out = positions + 3 * (t - 1);
        out[0] = p->Rung;
        out[1] = p->Plane;
        out[2] = p->Column;
    }
}
