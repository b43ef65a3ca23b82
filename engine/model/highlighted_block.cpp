/*
 * Walks a highlighted block row by row and calls the visitor for each cell that lies inside the
 * table.
 */
#include "engine/model/highlighted_block.h"

namespace rw16 {

void forEachBlockCell(const rw::HighlightedArea& area, const BlockCellVisitor& visit)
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
        // In a two-plane block starting at plane 0, rows 0 and 1 share a rung and row 2 begins the
        // next one.
        if (plane == 1 || area.Plane1Cells == 0) ++rungOffset;
        if (bothPlanes) plane = 1 - plane;
    }
}

} // namespace rw16
