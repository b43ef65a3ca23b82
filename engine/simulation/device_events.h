#pragma once
// What the counter and phase-monitor testers and the operator actions share:
// the power at a device's own terminals, its defect codes and symbol words,
// its simulation-log lines and its sounds, and the repaint that ends an
// operator action.

#include "engine/model/ladder_cells.h"
#include "engine/model/ladder_joints.h"

#include <cstdint>

namespace rw16 {

// The source mask at the connection point that holds the symbol's own
// terminal 1..6 (through the cell's test-point order); 0 when none does.
int64_t terminalMask(CellAddress cell, int32_t terminal);
// The two-point source result across two terminals (0 not powered).
int32_t terminalPairResult(CellAddress cell, int32_t terminalA, int32_t terminalB);

// Defect code of contact set 1 or 2 (0: not held).
int32_t defectCode(const PackedCell& cell, int32_t set);
// Defect kind 1 is 3 or 4: the device sees its inputs as unsupplied.
bool inputsHeldOff(const PackedCell& cell);
// The signed 16-bit symbol property 1..6 of the cell's symbol (0 for a cell
// without a symbol).
int32_t symbolWord(const PackedCell& cell, int32_t word);
int32_t symbolClassOfCell(const PackedCell& cell);

// A simulation-log line with times for the cell's component.
void logDeviceEvent(const PackedCell& cell, int32_t event, int32_t number = 0);
// Sound n on the cell's channel of the symbol set, while sound effects are on.
void playDeviceSound(const PackedCell& cell, int32_t sound);

// The repaint after an operator action: probes, jumpers, drawing objects and,
// unless `keepScreens`, the copy of the back buffers to the windows.
void repaintAfterOperation(bool keepScreens = false);
// One pass with the pass flag set before and left set after it.
void runFlaggedPass();
// The short-circuit check after a closing.
bool circuitIsShorted();

} // namespace rw16
