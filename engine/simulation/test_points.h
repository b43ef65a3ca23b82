#pragma once
// Test-point orders: for each symbol cell, the connection point (1..6) at
// which the symbol's own terminal 1..6 lies once the cell's rotated byte has
// turned or mirrored it. The cell record has no room for them, so they live
// in a table of their own, rebuilt at every power-on and never saved.

#include "engine/model/ladder_joints.h"

#include <array>
#include <cstdint>

namespace rw16 {

using TestPointOrder = std::array<uint8_t, 6>;

// The order for a cell of the plane with the rotated byte.
TestPointOrder testPointOrderFor(int32_t rotated, int32_t plane);

// Re-dimensions the table to the used area (rung-usage entry 0) and fills it
// for every used cell whose symbol pointer is above 0.
void setAllTestPointOrders();
// Computes the order of one cell of the table; ignored outside it.
void setTestPointOrder(CellAddress cell);
// The stored order of the cell; all zero for a cell without one.
TestPointOrder testPointOrder(CellAddress cell);

} // namespace rw16
