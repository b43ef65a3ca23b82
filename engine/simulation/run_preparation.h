#pragma once
// What the power switch does to the diagram around a run: load states reset,
// the frames and defects of every cell saved at power-on and written back at
// power-off, and the flow-map positions of the power points fixed.

#include <cstdint>

namespace rw16 {

// Animation frame 0 and status word 0 for every load symbol of rungs
// 1..rungs, columns 1..columns, both planes.
void resetLoadStates(int32_t rungs, int32_t columns);

// Saves frame and defect byte of every cell of the used area; the restore
// writes them back (cells of multi-cell symbols excepted) and frees the save.
void saveFramesAndDefects();
void restoreFramesAndDefects();

// Stores the map position of every used source terminal (the centre of its
// cell) and of every transformer's secondary terminals in the power points.
void setAllPowerPointMapPositions();

} // namespace rw16
