/*
 * Keeps the parent and child assignments of the ladder diagram in two tables: the child records,
 * and for each parent the First and Last record of its children. The cells point back into them, a
 * parent's cell holding its number p and a child's cell holding -p. CREATEFIRSTASSIGNMENT opens a
 * new parent with one child, APPENDASSIGNMENT adds further children to the newest parent, and
 * SORTASSIGNMENTS puts a parent's children in diagram order. The lookups go from cell to range to
 * records, or search the ranges for a position.
 */
#include "engine/model/assignments.h"

#include "engine/model/configuration.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/model/table_records.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rw16 {
namespace {

EngineArray<rw::LadAssignmentPacked> assignments;
EngineArray<rw::PTRRANGE> parentRanges;

// A number outside the table gives a record of zeros, so callers needn't test for it.
rw::LADASSIGNMENT childRecord(int32_t n)
{
    rw::LADASSIGNMENT child{};
    if (const rw::LadAssignmentPacked* packed = assignments.at(n)) rw::widen(*packed, child);
    return child;
}

CellAddress childCell(const rw::LADASSIGNMENT& child)
{
    return {child.ChildRung, child.ChildPlane, child.ChildColumn};
}

void setLink(CellAddress address, int32_t link)
{
    if (PackedCell* cell = ladderCell(address)) setCellValue(*cell, cellfield::kAssignmentLink, link);
}

int32_t cellField(CellAddress address, CellField field)
{
    const PackedCell* cell = ladderCell(address);
    return cell ? cellValue(*cell, field) : 0;
}

int32_t parentCount() { return std::max(parentRanges.upper(), 0); }

// Appends a record to the assignment table; false (nothing changed) when the
// table is at its limit or cannot grow.
bool appendRecord(const rw::LADASSIGNMENT& child, int32_t& index)
{
    const int32_t upper = std::max(assignments.upper(), 0);
    if (upper >= kMostAssignments) return false;
    sizeTable(assignments, upper + 1, true);
    // Whether the table grew is judged by its new upper bound; index is set only after that, so a
    // refusal leaves it as it was.
    if (assignments.upper() != upper + 1) return false;
    index = upper + 1;
    rw::narrow(child, *assignments.at(index));
    return true;
}

// The records of parent p; an empty span (first > last) when p has none.
std::pair<int32_t, int32_t> childrenOf(int32_t parent)
{
    const rw::PTRRANGE* range = parentRanges.at(parent);
    // The span {1, 0} makes loops from first to last run zero times and makes the count last -
    // first + 1 come to 0.
    if (!range || range->First <= 0) return {1, 0};
    // Last is cut to the table's end: a stored range of 5 to 9 in a table of 7 records is walked
    // as 5 to 7.
    return {range->First, std::min<int32_t>(range->Last, assignments.upper())};
}

// Passes over neighbouring children, swapping a pair where `outOfOrder` holds,
// until a pass swaps nothing (or once).
template <class Test> void swapPasses(int32_t first, int32_t last, Test outOfOrder, bool untilSettled)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int32_t n = first; n < last; ++n)
            if (outOfOrder(childRecord(n), childRecord(n + 1))) {
                std::swap(*assignments.at(n), *assignments.at(n + 1));
                swapped = true;
            }
        if (!untilSettled) return;
    }
}

} // namespace

EngineArray<rw::LadAssignmentPacked>& assignmentTable() { return assignments; }
EngineArray<rw::PTRRANGE>& assignmentRanges() { return parentRanges; }

} // namespace rw16

using namespace rw16;

void SIZELADASSIGNMENTARRAY(int32_t n, int32_t keep) { sizeTable(assignmentTable(), n, keep != 0); }
int32_t GETUBLADASSIGNMENT() { return assignmentTable().upper(); }

void GETLADASSIGNMENTSTRUCTURE(int32_t n, rw::LADASSIGNMENT& record)
{
    if (const rw::LadAssignmentPacked* packed = assignmentTable().at(n)) rw::widen(*packed, record);
}

// Writes the record alone. The links in the cells and the parent ranges stay as they are, so a
// caller that changes the child's position must keep the cells in step.
void SETLADASSIGNMENTSTRUCTURE(int32_t n, const rw::LADASSIGNMENT& record)
{
    if (rw::LadAssignmentPacked* packed = assignmentTable().at(n)) rw::narrow(record, *packed);
}

int32_t GETLADASSIGNMENTMODE(int32_t n) { return assignmentTable().at(n) ? childRecord(n).Mode : 0; }

void SIZELADASSIGNMENTPTRSARRAY(int32_t m, int32_t keep) { sizeTable(assignmentRanges(), m, keep != 0); }
int32_t GETUBLADASSIGNMENTPTRS() { return assignmentRanges().upper(); }
void GETLADASSIGNMENTPTRSSTRUCTURE(int32_t p, rw::PTRRANGE& range) { copyRecordOut(assignmentRanges(), p, range); }
void SETLADASSIGNMENTPTRSSTRUCTURE(int32_t p, const rw::PTRRANGE& range)
{
    copyRecordIn(assignmentRanges(), p, range);
}
int32_t GETLADASSIGNMENTPTRSSTART(int32_t p) { return rangeFieldOf(assignmentRanges(), p, &rw::PTRRANGE::First); }
void SETLADASSIGNMENTPTRSSTART(int32_t p, int32_t index)
{
    setRangeFieldOf(assignmentRanges(), p, &rw::PTRRANGE::First, index);
}
int32_t GETLADASSIGNMENTPTRSEND(int32_t p) { return rangeFieldOf(assignmentRanges(), p, &rw::PTRRANGE::Last); }
void SETLADASSIGNMENTPTRSEND(int32_t p, int32_t index)
{
    setRangeFieldOf(assignmentRanges(), p, &rw::PTRRANGE::Last, index);
}

int32_t CREATEFIRSTASSIGNMENT(int32_t rung, int32_t plane, int32_t column, const rw::LADASSIGNMENT& child)
{
    // Refused at the limit like APPENDASSIGNMENT, so no record index ever
    // leaves the int16 range of the parent ranges.
    int32_t index = 0;
    if (!appendRecord(child, index)) return -1;
    const int32_t parent = parentCount() + 1;
    sizeTable(assignmentRanges(), parent, true);
    if (assignmentRanges().upper() != parent) {
        // Takes the new child record back out, so that a refusal leaves no record outside the
        // parent ranges.
        assignmentTable().erase(index, 1);
        return -1;
    }
    *assignmentRanges().at(parent) = {static_cast<int16_t>(index), static_cast<int16_t>(index)};
    // The cells are linked only once both tables have grown, so a refusal leaves the diagram
    // untouched. For the third parent its cell gets 3 and the child's cell gets -3.
    setLink({rung, plane, column}, parent);
    setLink(childCell(child), -parent);
    markDiagramModified();
    return parent;
}

// Adds to the newest parent only. Its children must be the last records of the table, because a
// range can describe nothing but neighbouring records; finish one parent's children before
// creating the next parent.
int32_t APPENDASSIGNMENT(const rw::LADASSIGNMENT& child)
{
    const int32_t parent = parentCount();
    int32_t index = 0;
    if (parent < 1 || !appendRecord(child, index)) return -1;
    assignmentRanges().at(parent)->Last = static_cast<int16_t>(index);
    setLink(childCell(child), -parent);
    markDiagramModified();
    return 0;
}

// Sorts by rung, then by column within a rung, then by plane within a cell position. Rung and
// column (2,5), (1,9), (2,3) become (1,9), (2,5), (2,3) and then (1,9), (2,3), (2,5). The cells'
// links name the parent and not the record, so they stay valid, but record numbers obtained
// earlier may now mean another child.
void SORTASSIGNMENTS(int32_t parent)
{
    if (parent < 1) return;
    const auto [first, last] = childrenOf(parent);
    using A = const rw::LADASSIGNMENT&;
    swapPasses(first, last, [](A a, A b) { return b.ChildRung < a.ChildRung; }, true);
    swapPasses(first, last, [](A a, A b) { return a.ChildRung == b.ChildRung && b.ChildColumn < a.ChildColumn; },
               true);
    // One pass only, because this test also holds for two plane 1 records at the same position and
    // would swap them endlessly. A single pass is enough to put a plane 0 record before its plane
    // 1 neighbour.
    swapPasses(first, last,
               [](A a, A b) { return a.ChildRung == b.ChildRung && a.ChildColumn == b.ChildColumn && a.ChildPlane == 1; },
               false);
}

int32_t GETTOTALASSIGNMENTS(int32_t rung, int32_t plane, int32_t column)
{
    // A child (negative link) has no children of its own.
    const int32_t link = cellField({rung, plane, column}, cellfield::kAssignmentLink);
    if (link <= 0) return 0;
    const auto [first, last] = childrenOf(link);
    // Can be negative before the maximum is taken, when the table has become shorter than First.
    return std::max(last - first + 1, 0);
}

// Gives, for all child cells at once and sorted by cell, the record number that
// GETASSIGNMENTINDEXFROMCHILDPOSITION would find for each. It is a snapshot: sorting the
// assignments or moving a child makes it out of date.
std::vector<std::pair<CellAddress, int32_t>> rw16::childRecordsByCell()
{
    std::vector<std::pair<CellAddress, int32_t>> records;
    for (int32_t parent = 1; parent <= parentCount(); ++parent) {
        const auto [first, last] = childrenOf(parent);
        for (int32_t n = first; n <= last; ++n) records.emplace_back(childCell(childRecord(n)), n);
    }
    // The search finds the first record of a cell in this order.
    std::ranges::stable_sort(records, {}, [](const auto& record) { return record.first; });
    const auto sameCell = [](const auto& a, const auto& b) { return a.first == b.first; };
    // The stable sort kept records of the same cell in parent order, so the one that survives here
    // is the one the search would meet first.
    records.erase(std::unique(records.begin(), records.end(), sameCell), records.end());
    return records;
}

// Moves only the position stored in the record and keeps its other fields. The link in the old and
// the new cell is left to the caller.
void rw16::setChildCell(int32_t n, CellAddress to)
{
    rw::LadAssignmentPacked* packed = assignmentTable().at(n);
    if (!packed) return;
    rw::LADASSIGNMENT child = childRecord(n);
    child.ChildRung = to.rung;
    child.ChildPlane = to.plane;
    child.ChildColumn = to.column;
    rw::narrow(child, *packed);
}

// Searches parent by parent, so a record that lies in no parent's range is not found. Records
// count from 1, which leaves 0 free to mean none.
int32_t GETASSIGNMENTINDEXFROMCHILDPOSITION(int32_t rung, int32_t plane, int32_t column)
{
    const CellAddress wanted{rung, plane, column};
    for (int32_t parent = 1; parent <= parentCount(); ++parent) {
        const auto [first, last] = childrenOf(parent);
        for (int32_t n = first; n <= last; ++n)
            if (childCell(childRecord(n)) == wanted) return n;
    }
    return 0;
}

namespace {

// The parent-position rule: a cell inside the diagram whose assignment link
// (or device group) is the number's magnitude, a common point when a common
// point is asked for, else none.
struct ParentRule {
    int32_t wanted;
    CellField field;
    bool commonPoint;
    DiagramExtent extent = scanExtent();

    // The magnitude lets a caller pass a child's own link: -4 looks for parent 4. Children hold
    // negative links, so they can't match when the link field is compared.
    ParentRule(int32_t number, int32_t symbolClass, int32_t byDeviceGroup)
        : wanted(std::abs(number)), field(byDeviceGroup != 0 ? cellfield::kDeviceGroup : cellfield::kAssignmentLink),
          commonPoint(symbolClass == kCommonPointClass)
    {
    }
    bool holds(CellAddress at) const
    {
        if (at.rung < 1 || at.rung > extent.rungs || at.column < 1 || at.column > extent.columns) return false;
        const PackedCell* cell = ladderCell(at);
        if (!cell || cellValue(*cell, field) != wanted) return false;
        // Works in both directions: a common point is accepted only when asked for, and turned
        // down when any other class is asked for.
        return (symbolClassOf(cellValue(*cell, cellfield::kSymbolCode)) == kCommonPointClass) == commonPoint;
    }
};

// The array needs room for three values, in the order rung, plane, column. It is written only on
// success, so after an answer of 0 it still holds what the caller put there.
int32_t answerPosition(CellAddress at, int32_t* position)
{
    position[0] = at.rung;
    position[1] = at.plane;
    position[2] = at.column;
    return 1;
}

} // namespace

int32_t GETPARENTPOSITIONFROMPTR(int32_t number, int32_t symbolClass, int32_t byDeviceGroup, int32_t* position)
{
    // Number 0 is turned away because it would match cells without a link.
    if (number == 0 || !position) return 0;
    const ParentRule rule(number, symbolClass, byDeviceGroup);
    // The first match in order of rung, column and plane wins, which settles the answer when
    // several cells carry the same device group.
    for (int32_t r = 1; r <= rule.extent.rungs; ++r)
        for (int32_t c = 1; c <= rule.extent.columns; ++c)
            for (int32_t p = 0; p <= 1; ++p)
                if (rule.holds({r, p, c})) return answerPosition({r, p, c}, position);
    return 0;
}

int32_t GETPARENTPOSITIONAMONGCELLS(int32_t number, int32_t symbolClass, int32_t byDeviceGroup, const int32_t* cells,
                                    int32_t count, int32_t* position)
{
    if (number == 0 || !position || !cells) return 0;
    const ParentRule rule(number, symbolClass, byDeviceGroup);
    for (int32_t i = 0; i < count; ++i) {
        // The list is flat, three values to a cell: cell 2 is read from elements 6, 7 and 8. Here
        // the order of the list decides which match wins, so list the cells by rung, column and
        // plane to get the answer of the full scan.
        const CellAddress at{cells[3 * i], cells[3 * i + 1], cells[3 * i + 2]};
        if (rule.holds(at)) return answerPosition(at, position);
    }
    return 0;
}

// Finds the record by its old position, so the order matters when several children move. If one
// has already been moved onto another's old cell, the search for the other may find the wrong
// record; taking childRecordsByCell beforehand and calling setChildCell by number avoids this.
void UPDATECHILDASSIGNMENTPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                                   int32_t newPlane, int32_t newColumn)
{
    const int32_t n = GETASSIGNMENTINDEXFROMCHILDPOSITION(oldRung, oldPlane, oldColumn);
    if (n != 0) setChildCell(n, {newRung, newPlane, newColumn});
}

// Answers 1 when a parent in the area, other than a common point, has at least one child whose
// cell isn't highlighted, and 0 otherwise. A child whose cell doesn't exist reads as 0 and so
// counts as not highlighted.
int32_t ISCHILDNOTHIGHLIGHTED(const rw::HighlightedArea& area)
{
    int32_t result = 0;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        const int32_t code = cellValue(cell, cellfield::kSymbolCode);
        const int32_t link = cellValue(cell, cellfield::kAssignmentLink);
        // Once a child has been found, the remaining cells are passed over. Child cells drop out
        // here too, their links being negative.
        if (result != 0 || code <= 0 || link <= 0 || symbolClassOf(code) == kCommonPointClass) return;
        const auto [first, last] = childrenOf(link);
        for (int32_t n = first; n <= last && result == 0; ++n)
            if (cellField(childCell(childRecord(n)), cellfield::kHighlight) == 0) result = 1;
    });
    return result;
}
