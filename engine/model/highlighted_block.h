#pragma once
// The walk over the highlighted block that the operations on highlighted
// cells share. It follows the block's measures in the main program's
// HighlightedArea (first rung, first column, first plane, column shift, cells
// in a plane-0 and a plane-1 row, rows): rows alternate between the planes
// when both counts are positive, moving one rung down after each plane-1 row.
// The cells' Highlight bytes are not tested: the record's block is what is
// visited. Cells outside the table are skipped.

#include "engine/model/ladder_cells.h"
#include "shared/records/highlighted_area.h"

#include <algorithm>

namespace rw16 {

// `visit(CellAddress first, int32_t cells)` for every row of the block in
// walk order: its cells inside the table, `first` the leftmost of them (a row
// wholly outside the table is not visited).
template <typename Visit> void forEachBlockRow(const rw::HighlightedArea& area, Visit&& visit)
{
    const int32_t rowCells[2] = {area.Plane0Cells, area.Plane1Cells};
    const bool bothPlanes = area.Plane0Cells > 0 && area.Plane1Cells > 0;
    const int32_t rungs = cellTableRungs();
    const int32_t columns = cellTableColumns();
    int32_t rungOffset = 0;
    int32_t plane = area.FirstPlane == 1 ? 1 : 0;
    for (int32_t row = 0; row < area.Rows; ++row) {
        const int32_t rung = area.FirstRung + rungOffset;
        const int32_t first = area.FirstColumn + (plane == 0 ? area.ColumnShift : 0);
        const int32_t from = std::max(first, 0);
        const int32_t to = std::min(first + rowCells[plane] - 1, columns);
        if (rung >= 0 && rung <= rungs && from <= to) visit(CellAddress{rung, plane, from}, to - from + 1);
        if (plane == 1 || area.Plane1Cells == 0) ++rungOffset;
        if (bothPlanes) plane = 1 - plane;
    }
}

// `visit(CellAddress address, PackedCell& cell)` for every cell of the block
// in walk order. A template: a block move visits every cell of the grid.
template <typename Visit> void forEachBlockCell(const rw::HighlightedArea& area, Visit&& visit)
{
    forEachBlockRow(area, [&visit](CellAddress first, int32_t cells) {
        for (int32_t k = 0; k < cells; ++k) {
            const CellAddress address{first.rung, first.plane, first.column + k};
            visit(address, *ladderCell(address));
        }
    });
}

} // namespace rw16
