#pragma once
// Grid queries the display and the simulation share: how many line ends meet
// at a cell's junctions, whether a cell shows in a rectangle, the room the
// texts of a horizontal cell need, overlapping rectangles, and the stepping of
// a cell's animation frame.

#include "engine/model/ladder_joints.h"

#include <cstdint>
#include <functional>

namespace rw16 {

// The line ends (0..4) that meet at the junction J(rung, column), where the
// horizontal cells (rung, column-1) and (rung, column) and the vertical cells
// (rung, column) and (rung+1, column) meet. A line end counts when bit 0 of
// its line code is set and its joint bit (bit 3) is clear; cells outside the
// grid do not count.
int32_t lineEndsAtJunction(int32_t rung, int32_t column);

// The boxes of a cell that the visibility tests try, in this order.
enum class CellBox { Symbol, LeftTopLine, RightBottomLine, Description, TerminalId1, TerminalId2 };

// Whether the box of the cell, in the display window's pixels at its zoom
// less the scroll offsets, meets the rectangle (left, top, right, bottom).
// The display installs the test; until then no box meets anything.
using CellBoxTest = std::function<bool(CellBox box, int32_t window, CellAddress cell, int32_t hScroll,
                                       int32_t vScroll, const int32_t* rect)>;
void setCellBoxTest(CellBoxTest test);
// Runs the installed test.
bool cellBoxMeets(CellBox box, int32_t window, CellAddress cell, int32_t hScroll, int32_t vScroll,
                  const int32_t* rect);

// The frames of the cell's symbol: its class's number of frames, at least 1.
int32_t symbolFrameCount(int32_t symbolCode);

} // namespace rw16
