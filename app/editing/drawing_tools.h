#pragma once
// Choosing the drawing tool (the Draw menu, the drawing toolbar and the
// simulation script toolbar), the drawing toolbar's buttons, snap to grid
// and the snap grid's tile bitmaps.
//
// The drawing toolbar's items 1..8 stand for the tools line, circle,
// ellipse, box, rectangle, rounded box, rounded rectangle and text box; the
// pressed item is the current tool's (a filled twin keeps its outline
// type's button). The main window installs the toolbar's buttons in
// `drawingToolButtons()`; without it (headless) no button is pressed.

#include <cstdint>
#include <functional>

namespace relaywright {

struct DrawingToolButtons {
    std::function<bool(int32_t item)> pressed;
    // The program's own change of a button (no state-change event follows).
    std::function<void(int32_t item, bool pressed)> setPressed;
};
DrawingToolButtons& drawingToolButtons();

// Draw menu code 0..7 (items 208..215): the tool, its button pressed.
void DrawCommand(int32_t code);
// Makes `type` (its filled twin when filling is wanted) the current tool for
// a diagram object or, with `scriptStep`, for a script step: the other
// buttons go up, the selection is cleared, the snap grid shows when snapping
// is on, the properties pane shows the tool's defaults.
void SelectDrawingTool(int32_t type, int32_t scriptStep);
// Every pressed drawing button but `keep` (0 none) goes up, as a click would
// release it (the tool ends).
void ReleaseDrawingToolButtons(int32_t keep);
// A drawing button (1..8) went down or up: the tool of the item, or none.
void DrawingToolbarStatusChange(int32_t item, bool pressed);
// Options item 167: snapping on or off; the snap grid shows while a tool is
// current or objects are selected (and no cell block is).
void SetSnapToGrid(bool on);
// The snap grid's tile and mask bitmaps of both windows, sized to the
// windows and dotted at their zooms (after a resize or a zoom).
void RebuildSnapGridBitmaps();

} // namespace relaywright
