#pragma once
// Moving and resizing the selected drawing objects: dragging the selection
// or one handle with the mouse, and steps by the arrow keys (and the
// properties pane's buttons). Every way works on the coordinates of the
// window in use, keeps the objects inside the diagram's drawing area, and
// writes the change into the objects' grid references in base-geometry
// pixels, so the objects keep following the cells.
//
// A mouse drag records undo (kind 11) while the references still hold the
// old place; a mouse resize and the steps cannot be undone. The steps mark
// the diagram modified and clear undo and redo themselves, as every other
// edit does; the mouse operations leave that to their caller.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

inline constexpr int32_t kUndoMoveKind = 11;

// Drags the selection by the object that carries the handles (status 1, or
// the group container) from the press `point` (window pixels) until the
// button is released: the outline follows the pointer, on the snap grid
// keeping the object's own distance from it, on the cells with Ctrl. Answers
// true when the selection moved.
bool DragDrawingObjects(int32_t window, int32_t object, gdi::POINT point, bool snap);
// Resizes the one selected object by handle 1..8 with a band from the
// handle's anchor to the pointer (snapped with snapping on or Ctrl held,
// squared for proportional types or with Shift). Answers true when the
// object changed.
bool ResizeDrawingObjectWithHandle(int32_t window, int32_t object, int32_t handle, bool snap);
// Moves the selection one step: direction 1 up, 2 down, 3 left, 4 right; a
// cell with `cellStep`, else a snap-grid spacing with snapping on, else a
// pixel. Nothing while a cell block is highlighted, without a selection, for
// a locked selection, or when the move would leave the drawing area.
bool NudgeDrawingObjects(int32_t direction, bool cellStep);
// Resizes the one selected object one step: direction 1..8 of the size
// buttons, or an arrow 1..4 (Shift held) `byKeyboard`. Refused when the
// object would become flat (not a line), leave the drawing area or grow
// beyond 2000 pixels.
bool ResizeDrawingObjectStep(int32_t direction, bool byKeyboard);

} // namespace relaywright
