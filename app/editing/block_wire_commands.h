#pragma once
// Commands on the wires of the highlighted block of cells, shared by the Edit
// menu and the block's context menu. Each one changes the diagram, so each
// marks it modified and records undo or clears it, and redraws.

#include <cstdint>

namespace relaywright {

// Undo kinds of the block's line commands.
inline constexpr int32_t kUndoBlockLines = 17;
inline constexpr int32_t kUndoBlockWireLabels = 18;

// Every drawn connection of the block gets the wire colour of that table index.
void ChangeBlockWireColour(int32_t style);

// Solid (0) or dashed (1) connecting lines for the block.
void SetBlockLineStyle(int32_t dashed);

// Deletes the wire-number labels of the block's wire cells.
void ClearBlockWireLabels();

// Locks every wire label of the block when one of them is unlocked, else
// unlocks them all. Cannot be undone.
void LockOrUnlockBlockWireLabels();

} // namespace relaywright
