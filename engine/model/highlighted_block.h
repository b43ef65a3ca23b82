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

namespace rw16 {

// `visit(CellAddress address, PackedCell& cell)` for every cell of the block
// in walk order. A template: a block move visits every cell of the grid.
template <typename Visit> void forEachBlockCell(const rw::HighlightedArea& area, Visit&& visit)
{
    const int32_t rowCells[2] = {area.Plane0Cells, area.Plane1Cells};
    const bool bothPlanes = area.Plane0Cells > 0 && area.Plane1Cells > 0;
    int32_t rungOffset = 0;
    int32_t plane = area.FirstPlane == 1 ? 1 : 0;
    for (int32_t row = 0; row < area.Rows; ++row) {
        const int32_t shift = plane == 0 ? area.ColumnShift : 0;
        for (int32_t k = 0; k < rowCells[plane]; ++k) {
            const CellAddress address{area.FirstRung + rungOffset, plane, area.FirstColumn + shift + k};
            if (PackedCell* cell = ladderCell(address)) visit(address, *cell);
        }
        if (plane == 1 || area.Plane1Cells == 0) ++rungOffset;
        if (bothPlanes) plane = 1 - plane;
    }
}

} // namespace rw16
