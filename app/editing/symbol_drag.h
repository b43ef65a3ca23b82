#pragma once
// Dragging a symbol (or wire) from its cell to another empty cell, with
// everything that refers to it following.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

struct CellAddress3 {
    int32_t rung = 0, plane = 0, column = 0;
    bool operator==(const CellAddress3&) const = default;
};

// One pass of a drag loop over window `window`: scrolls the window while the
// pointer is at its edge and answers the pointer in client pixels.
gdi::POINT dragPointerPoint(int32_t window);
// dragPointerPoint, then the cell and hot-area kind under the pointer (rung
// and column 0 off the grid).
struct DragPointerCell {
    CellAddress3 cell;
    int32_t kind = 0;
};
DragPointerCell dragPointerCell(int32_t window);
// Whether a drag may drop on a hot area of `kind`: a symbol box, a power
// point or a transformer cell.
bool isCellDropArea(int32_t kind);

// Moves the cell's record along empty cells under the pointer until the
// button is released. 1 when it ended in another cell (`moved` gets it; its
// assignments, groups, panel buttons, action links, probes and clips follow),
// else 0. The caller marks the diagram modified and clears undo and redo.
int32_t DragSymbolToCell(int32_t window, CellAddress3 start, CellAddress3& moved);

// What follows a symbol moved from `from` to `to` (of class `symbolClass`,
// with the assignment and group references of its record).
void MoveSymbolReferences(CellAddress3 from, CellAddress3 to, int32_t symbolClass, int32_t assignmentLink,
                          int32_t deviceGroup);

} // namespace relaywright
