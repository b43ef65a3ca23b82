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

#include <functional>

namespace rw16 {

using BlockCellVisitor = std::function<void(CellAddress address, PackedCell& cell)>;

void forEachBlockCell(const rw::HighlightedArea& area, const BlockCellVisitor& visit);

} // namespace rw16
