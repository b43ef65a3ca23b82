#pragma once
// The walk over a highlighted block of cells: the one order in which every
// operation on a block (checks, moves, action links) visits its cells. It
// reads only the block's shape in the HighlightedArea, as the engine filled it
// (GETHIGHLIGHTEDAREASIZE), and never recomputes it from the cells.
//
// Rows start with the first plane and a rung offset of 0. A row has
// Plane0Cells cells (vertical row) or Plane1Cells cells (horizontal row), at
// (FirstRung + offset, plane, FirstColumn + k + shift), shift being
// ColumnShift on a vertical row and 0 on a horizontal one. After a row the
// offset grows by one when the row was horizontal or the block has no
// horizontal cells; the plane alternates when both counts are positive.

#include "app/display/cell_position.h"
#include "shared/records/highlighted_area.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace relaywright {

// Whether the walk moves every cell by the record's drag offsets
// (RungOffset, ColumnOffset): the cells a pending move would take the block to.
enum class BlockWalkShift { None, DragOffsets };

// Answers true to go on with the next cell, false to stop the walk.
using BlockCellVisitor = std::function<bool(const CellPosition&)>;

// Visits the block's cells in walk order. Answers false when the visitor
// stopped the walk, true when every cell was visited. Negative counts visit
// nothing.
bool WalkHighlightedBlock(const rw::HighlightedArea& area, BlockWalkShift shift, const BlockCellVisitor& visit);

// Whether the walk (without the drag offsets) visits the cell; it walks the
// block's rows, not its cells.
bool BlockHoldsCell(const rw::HighlightedArea& area, const CellPosition& cell);

// The block's cells in walk order.
std::vector<CellPosition> HighlightedBlockCells(const rw::HighlightedArea& area,
                                                BlockWalkShift shift = BlockWalkShift::None);

} // namespace relaywright
