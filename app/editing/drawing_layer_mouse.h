#pragma once
// A press on a diagram window that belongs to the drawing layer: with a
// drawing tool current it drags out a new object, on a handle of the
// selected object it resizes it, inside the selection it moves it.
//
// A new object: the band's corners are anchored to the cells and stored in
// the base geometry; the record gets the tool's pen, colours, anchors, font
// and text. A line may be a single point (a click); any other shape needs a
// width and a height, else nothing is made and the tool ends. A tool makes
// one object and ends; a new text box opens its in-place editor at once. A
// full object set (10000) says so and keeps the tool. New objects cannot be
// undone (undo and redo are cleared).

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

inline constexpr int32_t kCreateDrawingObject = 0;
inline constexpr int32_t kMoveDrawingObjects = 11;

// window 0 or 1; hit 0 creates with the current tool, 11 moves the
// selection, 1..8 resizes with that handle; point in window pixels (moved
// onto the cell grid's pixels when creating); button 1 the left one; handle
// the handle number the resize uses. Nothing when the drawing layer is hidden
// or the diagram may not change.
void DrawingLayerMouseDown(int32_t window, int32_t hit, gdi::POINT& point, int32_t button, int32_t handle);

} // namespace relaywright
