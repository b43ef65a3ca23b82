#pragma once
// The arithmetic of the drawing layer: the record a type and its corner
// points make, when a new object is large enough, the step of moves and
// resizes, the changes of a resize step, the anchor of a handle, and the
// drawing area objects must stay in. Plain functions of their inputs but for
// the step and the area, which read the engine's display geometry.

#include "platform/gdi/gdi_types.h"
#include "shared/records/drawing_object.h"

#include <array>
#include <cstdint>

namespace relaywright {

// The corner size of new rounded shapes: the diameter of the corner ellipse at 100 %.
inline constexpr int32_t kRoundedCornerSize = 70;

// What a record takes by type (the rest of SetDrawingObjectGeometry's arguments).
struct DrawingObjectAttributes {
    int32_t penStyle = 0;
    int32_t penWidth = 1;
    int32_t cornerSize = kRoundedCornerSize;
    int32_t lineColor = 0;
    int32_t fillColor = 0;
    int32_t textColor = 0;
    int32_t fontIndex = 0;
    int32_t fontSize = 0;
    int32_t styleBits = 0;
    int32_t textHeight = 0;
    int32_t textIndex = 0;
};

// Fills `record` afresh for `type` (stored as its absolute value; -10 is the
// text box of a symbol picture): options, group, the corners p1 and p2, and
// by type the pen, colours, corner size, font and text fields, or the third
// and fourth points of arcs, polylines and chords. Status, spare fields,
// `Options` and `Handle` are 0. Answers 0.
int32_t SetDrawingObjectGeometry(rw::DRAWINGOBJECT& record, int32_t type, int32_t options, int32_t group,
                                 const DrawingObjectAttributes& attributes, gdi::POINT p1, gdi::POINT p2,
                                 gdi::POINT p3, gdi::POINT p4);
// The attributes an existing object carries (the inverse of the above for
// the diagram's types).
DrawingObjectAttributes attributesOf(const rw::DRAWINGOBJECT& object);

// A line is never too small; any other shape needs a width and a height.
bool IsNewDrawingObjectLargeEnough(int32_t tool, gdi::POINT corner1, gdi::POINT corner2);

struct DrawingStep {
    int32_t x = 1, y = 1;
};
// The step of moves and resizes at display entry `entry` (0, 1, or 2 the
// base geometry): one cell with `cellStep`, else the snap-grid spacing with
// `snap`, else one pixel.
DrawingStep GetDrawingObjectStep(int32_t entry, bool cellStep, bool snap);

// The changes of x1, y1, x2, y2 of a resize step in direction 1..8 (the size
// buttons' order) for a line, a proportional type or another shape; all 0
// for another direction.
using CornerChanges = std::array<int32_t, 4>;
CornerChanges resizeStepChanges(int32_t type, int32_t direction, DrawingStep step);
// The size button a Shift+arrow (1 up, 2 down, 3 left, 4 right) stands for.
int32_t keyboardResizeDirection(int32_t type, int32_t arrow);

// The point a handle (1..8) holds and the one it moves; for an edge handle
// the moving point keeps its fixed coordinate from the object.
struct HandleDrag {
    gdi::POINT anchor{};
    gdi::POINT moving{};
    bool fixedX = false, fixedY = false; // the moving point's coordinate kept from the object
};
HandleDrag handleDragOf(int32_t handle, const rw::DRAWINGOBJECT& object);

// The drawing area of display entry `entry`: overlap .. total size - overlap
// in both directions (pixels at the entry's zoom).
struct DrawingArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
DrawingArea drawingAreaOf(int32_t entry);

// The Draw menu's codes 0..7 and the drawing toolbar's items 1..8 in the
// type order line, circle, ellipse, box, rectangle, rounded box, rounded
// rectangle, text box.
int32_t DrawingToolFromDrawCode(int32_t code);
int32_t DrawingToolFromToolbarItem(int32_t item);
// The item of a type; 0 for any other type, the filled twins included.
int32_t ToolbarItemFromDrawingTool(int32_t type);

} // namespace relaywright
