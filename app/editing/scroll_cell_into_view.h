#pragma once
// Scrolling a diagram window until a cell's symbol box shows. The scroll bars
// move in visible steps (500, 100, 10, then the rest), so the user sees the
// diagram travel to the cell; the power-point, paste and drawing-object
// commands use it after they place something.

#include <cstdint>
#include <vector>

namespace relaywright {

// How far a scroll bar must move so that the box [boxStart, boxEnd] comes to
// the middle of [outerStart, outerEnd]: negative when the box starts before
// the range, positive when it ends after it, 0 when it lies within.
int32_t cellScrollDistance(int32_t boxStart, int32_t boxEnd, int32_t outerStart, int32_t outerEnd);

// The values a scroll bar at `value` takes, one per step, to move by
// `distance`: steps of 500 while at least 1001 remain, 100 while more than
// 100 remain, 10 while more than 10 remain, then the rest. Forward the bar
// stops at `maximum`, back at 0 (that value is the last step).
std::vector<int32_t> cellScrollSteps(int32_t value, int32_t distance, int32_t maximum);

// Scrolls diagram window `window` so that the cell's symbol box is visible,
// unless the engine already finds the cell inside the window less a margin
// of 10 pixels. Nothing happens before the main window exists.
void ScrollCellIntoView(int32_t window, int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
