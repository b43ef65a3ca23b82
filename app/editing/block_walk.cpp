#include "app/editing/block_walk.h"

namespace relaywright {

bool WalkHighlightedBlock(const rw::HighlightedArea& area, BlockWalkShift shift, const BlockCellVisitor& visit)
{
    const bool dragged = shift == BlockWalkShift::DragOffsets;
    const int32_t firstRung = area.FirstRung + (dragged ? area.RungOffset : 0);
    const int32_t firstColumn = area.FirstColumn + (dragged ? area.ColumnOffset : 0);
    const int32_t rowCells[2] = {area.Plane0Cells, area.Plane1Cells};
    const bool bothPlanes = area.Plane0Cells > 0 && area.Plane1Cells > 0;
    int32_t plane = area.FirstPlane == 1 ? 1 : 0;
    int32_t rungOffset = 0;
    for (int32_t row = 0; row < area.Rows; ++row) {
        const int32_t columnShift = plane == 0 ? area.ColumnShift : 0;
        for (int32_t k = 0; k < rowCells[plane]; ++k)
            if (!visit({firstRung + rungOffset, plane, firstColumn + k + columnShift})) return false;
        if (plane == 1 || area.Plane1Cells == 0) ++rungOffset;
        if (bothPlanes) plane = 1 - plane;
    }
    return true;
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
