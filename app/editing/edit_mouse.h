#pragma once
// What a mouse press does in a diagram window in the editing mode when no
// drawing tool is current: the drawing layer, multi-cell symbols and the
// cells of the grid are hit-tested in that order and the press goes to the
// operation that owns what it hit (placing, dragging and erasing symbols,
// the rubber band selection, menus, editors, drags of blocks and objects).

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

// Mouse buttons as the engine reports them.
inline constexpr int32_t kLeftButton = 1;
inline constexpr int32_t kRightButton = 2;

// A press while no cell block is highlighted, or with Shift held. window -1:
// nothing; nothing either while the project forbids diagram changes.
void DiagramEditMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t shift);
// A press while a cell block is highlighted and Shift is not held; `hit` is
// HitTestHighlightedArea's answer for the point.
void HighlightedAreaMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t hit);

} // namespace relaywright
