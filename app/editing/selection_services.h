#pragma once
// What selecting and clearing cells needs of other parts of the program, as
// the selection code calls it. These are stand-ins (namespace
// relaywright::standin) until their owners land: the edit toolbar's Cut and
// Copy items, the diagram windows' toolbars and pointers, and the drawing
// layer's selection of objects. Each stand-in counts its calls in
// `selectionServiceCalls()` so tests see them; the drawing-layer ones already
// make the engine calls that do the work.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>

namespace relaywright {

struct SelectionServiceCalls {
    std::optional<bool> cutCopyEnabled; // the last state asked for; nullopt before any
    int32_t toolbarRefreshes = 0;
    int32_t cursorResets = 0;
    int32_t objectDeselections = 0;
};
SelectionServiceCalls& selectionServiceCalls();

namespace standin {

// Enables or disables Cut and Copy (items 9 and 10 of the edit toolbar);
// recorded for tests and passed on to the command bars.
void SetCutCopyEnabled(bool enabled);
// Refreshes both diagram windows' toolbars for their current zooms.
void UpdateWindowToolbars();
// Sets the cross-hair pointer on both diagram windows.
void ResetDiagramCursors();
// Deselects every drawing object: the block's working rectangles go back to
// its block rectangles (or, with no block, Cut and Copy are disabled), the
// group container goes, every selected object's status becomes 0 and the
// toolbars are refreshed.
void DeselectDrawingObjects();
// Selects the diagram's drawing objects the band of the two corners (diagram
// pixels of the window) contains or touches, whole groups together, skipping
// locked ones when asked; several get a group container. Any selected object
// enables Cut and Copy. Answers how many were selected.
int32_t SelectDrawingObjectsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool skipLocked);

} // namespace standin
} // namespace relaywright
