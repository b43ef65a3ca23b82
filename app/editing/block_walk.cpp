/*
 * One row generator serves every function here: it turns the block's shape into a first cell and a
 * length per row, and its callers either expand a row into cells or test one cell against the row
 * as a range. A false answer passes from the cell visitor through the row lambda to the row loop,
 * so one refusal ends the whole walk. The area is only read.
 */
#include "app/editing/block_walk.h"

namespace relaywright {

namespace {

// Visits the block's rows in walk order, each as its first cell and its
// number of cells; a visitor answering false stops the walk (false).
template <typename VisitRow> bool walkRows(const rw::HighlightedArea& area, BlockWalkShift shift, VisitRow visitRow)
{
    const bool dragged = shift == BlockWalkShift::DragOffsets;
    const int32_t firstRung = area.FirstRung + (dragged ? area.RungOffset : 0);
    const int32_t firstColumn = area.FirstColumn + (dragged ? area.ColumnOffset : 0);
    const int32_t rowCells[2] = {area.Plane0Cells, area.Plane1Cells};
    const bool bothPlanes = area.Plane0Cells > 0 && area.Plane1Cells > 0;
    // A FirstPlane other than 1 counts as 0, so plane can index rowCells.
    int32_t plane = area.FirstPlane == 1 ? 1 : 0;
    int32_t rungOffset = 0;
    for (int32_t row = 0; row < area.Rows; ++row) {
        const int32_t columnShift = plane == 0 ? area.ColumnShift : 0;
        if (!visitRow(CellPosition{firstRung + rungOffset, plane, firstColumn + columnShift}, rowCells[plane]))
            return false;
        // Plane 0 and plane 1 rows share a rung: from rung 3, plane 0, with both counts positive,
        // three rows give rung 3 plane 0, rung 3 plane 1, rung 4 plane 0.
        if (plane == 1 || area.Plane1Cells == 0) ++rungOffset;
        if (bothPlanes) plane = 1 - plane;
    }
    return true;
}

} // namespace

bool WalkHighlightedBlock(const rw::HighlightedArea& area, BlockWalkShift shift, const BlockCellVisitor& visit)
{
    return walkRows(area, shift, [&visit](const CellPosition& first, int32_t cells) {
        for (int32_t k = 0; k < cells; ++k)
            if (!visit({first.rung, first.plane, first.column + k})) return false;
        return true;
    });
}

bool BlockHoldsCell(const rw::HighlightedArea& area, const CellPosition& cell)
{
    // The visitor answers false on a hit, so a walk that reaches its end, as with zero rows, means
    // the cell is not held.
    const bool outside = walkRows(area, BlockWalkShift::None, [&cell](const CellPosition& first, int32_t cells) {
        const bool inRow = first.rung == cell.rung && first.plane == cell.plane && cell.column >= first.column &&
                           cell.column < first.column + cells;
        return !inRow;
    });
    return !outside;
}

std::vector<CellPosition> HighlightedBlockCells(const rw::HighlightedArea& area, BlockWalkShift shift)
{
    std::vector<CellPosition> cells;
    WalkHighlightedBlock(area, shift, [&cells](const CellPosition& cell) {
        cells.push_back(cell);
        return true;
    });
    return cells;
}

} // namespace relaywright
