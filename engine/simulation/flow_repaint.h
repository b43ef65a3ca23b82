#pragma once
// The power switch state and the repaint of the power flow while the power is
// on: only the lines and symbols whose sources changed since the last repaint
// are redrawn into the back buffers of the diagram windows; single cells,
// groups, a parent's children and the probes are redrawn on request; nothing
// reaches the screen until `refreshAllScreens` copies the back buffers.

#include "engine/model/ladder_joints.h"

#include <cstdint>

namespace rw16 {

// The diagram windows that take part: 0, and 1 while the split view is on.
int32_t lastWindowInUse();

// Redraws, in the back buffers, the visible cells whose flow changed since the
// last call, then synchronises the masks' modified copy.
void repaintChangedFlowAreas();
// Re-floods every source, then repaints what changed.
void repaintMajorFlowAreas();
// The cell's symbol box cleared and its symbol drawn in run colours, in every
// window in use.
void repaintTestSpots(CellAddress cell);
// As `repaintTestSpots`, after resetting the clip area, in run colours only
// while the power is on or tripped.
void updateSymbolByLocation(CellAddress cell);
void repaintSwitchGroupFlow(int32_t group);
void repaintBreakerGroupFlow(int32_t group);
// The children of parent assignment `parent` (and the switch groups of child
// switches).
void repaintAuxiliaryContactFlow(int32_t parent);
void refreshProbes();
// Jumper clips 1..4, in the back buffers of the windows in use.
void refreshJumpers();
// Clears the running-status box beside the cell's symbol (where a remaining
// delay is shown) and redraws the cell's texts it may have covered, in every
// window in use where the symbol shows, and copies the box to the window.
void eraseRunningStatusBox(CellAddress cell);
void refreshAllScreens();

} // namespace rw16
