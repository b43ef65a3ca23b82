#pragma once
// Moving the highlighted block of cells: the drag that carries its frame over
// the grid in whole rungs and columns and drops it on free cells, and the
// shift of a range of cells that the rung and column commands use. The engine
// moves the cells with everything attached to them (MOVEHIGHLIGHTEDCELLS);
// the selected drawing objects and the workbook's action links follow here.
//
// The frame is the block's working rectangle (HighlightedArea.FrameRect),
// which the engine draws inverted with every redraw, so moving the rectangle
// and redrawing moves the frame; nothing is left behind on a scroll.

#include "app/editing/block_walk.h"
#include "platform/gdi/gdi_types.h"
#include "shared/records/highlighted_area.h"

#include <cstdint>

namespace relaywright {

// Undo kind of a block move.
inline constexpr int32_t kUndoMoveBlock = 11;

// A block's first cell (rung and column of its first row).
struct BlockPlace {
    int32_t rung = 0;
    int32_t column = 0;
    bool operator==(const BlockPlace&) const = default;
};

// The block's extent and the diagram's, in cells.
struct BlockBounds {
    int32_t rungsSpanned = 1;
    int32_t columnsSpanned = 1;
    int32_t rungs = 1;
    int32_t columns = 1;
};

// The place under the pointer less the grab offset, held inside the grid:
// rung 1 .. rungs - rungsSpanned + 1, column 1 .. columns - columnsSpanned + 1.
BlockPlace clampBlockPlace(BlockPlace candidate, const BlockBounds& bounds);

// What the frame may cover in a window: one cell step moves it by the pitch
// less one pixel; it keeps `margin` pixels from the diagram's edges.
struct FrameLimits {
    int32_t columnPitch = 1;
    int32_t rungPitch = 1;
    int32_t diagramWidth = 0;
    int32_t diagramHeight = 0;
    int32_t margin = 0;
};

// Where the frame (left, top, right, bottom at `from`; right and bottom
// exclusive) goes for a drag towards `candidate`: a column change that would
// take its left edge below the margin or its last pixel past the diagram's
// width (its last pixel) less the margin keeps `from`'s column; the rung
// likewise with top, bottom and height.
BlockPlace nextFramePlace(const int32_t (&frame)[4], BlockPlace from, BlockPlace candidate, const FrameLimits& limits);

// 1 when every cell of the block, placed with its first row at the target,
// is empty or a cell of the block itself; else 0.
int32_t IsBlockTargetFree(const rw::HighlightedArea& area, int32_t targetRung, int32_t targetColumn);

// The mouse loop of a block drag in `window` from the press at `point`
// (client pixels); see the header comment. Records undo kind 11 first. A drop
// onto occupied cells moves nothing and leaves the frame and the drag offsets
// at the release place, so a later press in the frame drags on from there.
void DragHighlightedBlock(int32_t window, const gdi::POINT& point);

// Moves the selected drawing objects (or the group) by the block's drag
// offsets; nothing when none is selected.
void MoveBlockDrawingObjects(int32_t window, const rw::HighlightedArea& area);

// Re-points the workbook's action links that name cells of the block to the
// cells' places after the move by the drag offsets; called once the cells
// have moved. Targets are handled before the cells that move onto them, so no
// link moves twice.
void MoveBlockActionLinks(const rw::HighlightedArea& area);

// Highlights exactly the cells of the rows from (first.rung, first.plane) to
// (last.rung, last.plane) (rung by rung, the vertical row before the
// horizontal one) in the columns first.column to last.column, as the
// program's block with its rectangles in both windows. Answers how many cells
// it highlighted. (A band through the cells' symbol boxes would also take the
// horizontal cells of the rung above: their boxes reach three pixels into the
// first vertical row's.)
int32_t HighlightCellRange(CellPosition first, CellPosition last);

// Highlights the cells of the range (HighlightCellRange) and moves them by
// the deltas. 1 when it
// moved a range, 0 when the range held no cell or the engine refused the move
// (a transformer of the range could not be placed again). The cells stay
// highlighted; the caller clears the selection.
int32_t ShiftCellRange(CellPosition first, CellPosition last, int32_t deltaRungs, int32_t deltaColumns);

} // namespace relaywright
