/*
 * Translates between a drawing object's attributes and its record, and holds the direction, handle
 * and toolbar tables used for resizing and choosing tools. The record has fewer fields than there
 * are attributes, so several fields change meaning with the object type; the writer and the reader
 * here must agree on that layout. A resize by arrow key goes through two tables:
 * `keyboardResizeDirection` picks a direction, and `resizeStepChanges` turns it into corner
 * changes. The tables take corner 1 as top left and corner 2 as bottom right for everything but
 * lines, which may run either way.
 */
#include "app/editing/drawing_geometry.h"

#include "app/editing/drawing_tool_state.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <cstdlib>

namespace relaywright {

namespace {

constexpr int32_t kPointObject = 1, kArcObject = 7, kPolylineObject = 11, kChordObject = 21;

bool isRounded(int32_t type) { return type == 8 || type == 9 || type == 19 || type == 20; }
bool isPenShape(int32_t type) { return (type >= 2 && type <= 6) || (type >= 15 && type <= 18); }
bool isProportional(int32_t type) { return ISDRAWINGOBJECTAPROPORTIONALTYPE(type) != 0; }

// The position gives the toolbar item: index 0 is item 1. Menu codes, toolbar items and the
// reverse lookup all depend on this order.
constexpr std::array<int32_t, 8> kToolOrder{kLineObject,      kCircleObject,    kEllipseObject,
                                            kBoxObject,       kRectangleObject, kRoundedBoxObject,
                                            kRoundedRectangleObject, kTextBoxObject};

} // namespace

// The branches test the signed `type`, while the record stores its absolute value. So -10 and 10
// both store 10 but fill different fields, and any other negative type gets just its flags, group
// and corners.
int32_t SetDrawingObjectGeometry(rw::DRAWINGOBJECT& record, int32_t type, int32_t options, int32_t group,
                                 const DrawingObjectAttributes& a, gdi::POINT p1, gdi::POINT p2, gdi::POINT p3,
                                 gdi::POINT p4)
{
    constexpr int32_t kSymbolPictureTextBox = -kTextBoxObject;
    // Clearing first means a field that the type does not use stays 0 and keeps nothing from an
    // earlier object.
    record = rw::DRAWINGOBJECT{};
    record.Flags = options;
    record.GroupNumber = group;
    record.ObjectType = std::abs(type);
    record.X1 = p1.x;
    record.Y1 = p1.y;
    if (record.ObjectType != kPointObject) {
        record.X2 = p2.x;
        record.Y2 = p2.y;
    }
    const auto pen = [&] {
        record.LineStyle = a.penStyle;
        record.LineWidth = a.penWidth;
        record.ForeColor = a.lineColor;
        record.FillColor = a.fillColor;
    };
    // Here the text index goes into `FillColor`, not `Param4` as for a diagram text box, so
    // `attributesOf` would not read this record back correctly.
    if (type == kSymbolPictureTextBox) {
        record.Param1 = a.fontIndex;
        record.Param2 = a.fontSize;
        record.ForeColor = a.textColor;
        record.FillColor = a.textIndex;
    } else if (type == kTextBoxObject) {
        record.Param1 = a.fontIndex;
        record.Param2 = a.fontSize;
        record.Param3 = a.styleBits;
        record.Param4 = a.textIndex;
        // A text box has no line style, so that field carries the text height. The fill colour is
        // not stored for this type.
        record.LineStyle = a.textHeight;
        record.LineWidth = a.penWidth;
        record.ForeColor = a.textColor;
    } else if (isPenShape(type)) {
        pen();
        record.Param4 = a.textIndex;
    } else if (isRounded(type)) {
        pen();
        record.Param1 = a.cornerSize;
    } else if (type == kArcObject || type == kPolylineObject || type == kChordObject) {
        record.Param1 = p3.x;
        record.Param2 = p3.y;
        record.Param3 = p4.x;
        record.Param4 = p4.y;
        record.ForeColor = a.lineColor;
        record.FillColor = a.fillColor;
    } else if (type == kPointObject) {
        record.ForeColor = a.lineColor;
    }
    return 0;
}

// Reads each field under every meaning it can have, without looking at the type. A text box with
// `LineStyle` 12 yields both `penStyle` 12 and `textHeight` 12; the caller must use only the
// attributes that belong to the type.
DrawingObjectAttributes attributesOf(const rw::DRAWINGOBJECT& o)
{
    DrawingObjectAttributes a;
    a.penStyle = o.LineStyle;
    a.penWidth = o.LineWidth;
    // `Param1` is a font index or a point coordinate in other types, so those get the default
    // corner size instead.
    a.cornerSize = isRounded(o.ObjectType) ? o.Param1 : kRoundedCornerSize;
    a.lineColor = o.ForeColor;
    a.fillColor = o.FillColor;
    a.textColor = o.ForeColor;
    a.fontIndex = o.Param1;
    a.fontSize = o.Param2;
    a.styleBits = o.Param3;
    a.textHeight = o.LineStyle;
    a.textIndex = o.Param4;
    return a;
}

bool IsNewDrawingObjectLargeEnough(int32_t tool, gdi::POINT corner1, gdi::POINT corner2)
{
    return tool == kLineObject || (corner1.x != corner2.x && corner1.y != corner2.y);
}

// `cellStep` wins when both flags are set. A cell step is the line on both sides plus the symbol,
// less one pixel: a line of 15 and a size of 31 give 15 * 2 + 31 - 1 = 60.
DrawingStep GetDrawingObjectStep(int32_t entry, bool cellStep, bool snap)
{
    if (cellStep)
        return {GETSYMBOLHORIZLINE(entry) * 2 + GETSYMBOLSIZE(entry) - 1,
                GETSYMBOLVERTLINE(entry) * 2 + GETSYMBOLSIZE(entry) - 1};
    if (snap) {
        const float zoom = GETSCREENZOOMVALUE(entry);
        return {GETSNAPGRIDVALUE(0, zoom), GETSNAPGRIDVALUE(1, zoom)};
    }
    return {};
}

CornerChanges resizeStepChanges(int32_t type, int32_t direction, DrawingStep s)
{
    if (direction < 1 || direction > 8) return {};
    const size_t d = static_cast<size_t>(direction - 1);
    // Changes of x1, y1, x2, y2 for directions 1..8.
    if (type == kLineObject) {
        // Directions 1 to 4 move the first end up, down, left and right; 5 to 8 move the second
        // end down, up, right and left.
        const std::array<CornerChanges, 8> line{{{0, -s.y, 0, 0}, {0, s.y, 0, 0}, {-s.x, 0, 0, 0}, {s.x, 0, 0, 0},
                                                  {0, 0, 0, s.y}, {0, 0, 0, -s.y}, {0, 0, s.x, 0}, {0, 0, -s.x, 0}}};
        return line[d];
    }
    if (isProportional(type)) {
        // Each direction changes one x and one y together, so with equal steps width and height
        // change by the same amount. Directions 1 to 4 grow the object at one corner and 5 to 8
        // undo them: with a step of 10, direction 3 adds 10 to x2 and y2, direction 7 takes 10 off
        // both.
        const std::array<CornerChanges, 8> square{{{-s.x, -s.y, 0, 0},
                                                    {0, -s.y, s.x, 0},
                                                    {0, 0, s.x, s.y},
                                                    {-s.x, 0, 0, s.y},
                                                    {s.x, s.y, 0, 0},
                                                    {0, s.y, -s.x, 0},
                                                    {0, 0, -s.x, -s.y},
                                                    {s.x, 0, 0, -s.y}}};
        return square[d];
    }
    // One edge moves at a time: 1 to 4 push the top, bottom, left and right edge outwards, 5 to 8
    // pull the same edges back in.
    const std::array<CornerChanges, 8> shape{{{0, -s.y, 0, 0}, {0, 0, 0, s.y}, {-s.x, 0, 0, 0}, {0, 0, s.x, 0},
                                               {0, s.y, 0, 0}, {0, 0, 0, -s.y}, {s.x, 0, 0, 0}, {0, 0, -s.x, 0}}};
    return shape[d];
}

// All the chosen directions change only the second corner, so the first stays put under the arrow
// keys. A proportional type shrinks with up or left (7) and grows with down or right (3). An
// unknown arrow gives 0, for which `resizeStepChanges` changes nothing.
int32_t keyboardResizeDirection(int32_t type, int32_t arrow)
{
    if (arrow < 1 || arrow > 4) return 0;
    const size_t a = static_cast<size_t>(arrow - 1);
    // By arrow: up, down, left, right.
    constexpr std::array<int32_t, 4> line{6, 5, 8, 7};
    constexpr std::array<int32_t, 4> square{7, 3, 7, 3};
    constexpr std::array<int32_t, 4> shape{6, 2, 8, 4};
    if (type == kLineObject) return line[a];
    return isProportional(type) ? square[a] : shape[a];
}

// Handles 1 to 4 are the corners clockwise from the top left, 5 to 8 the top, right, bottom and
// left edges. For an object from (10,20) to (50,80), handle 2 holds (10,80) and moves (50,20);
// handle 6 holds (10,20) and moves (50,80) with y fixed at 80.
HandleDrag handleDragOf(int32_t handle, const rw::DRAWINGOBJECT& o)
{
    const gdi::POINT first{o.X1, o.Y1}, second{o.X2, o.Y2};
    switch (handle) {
    case 1: return {second, first};
    case 2: return {{o.X1, o.Y2}, {o.X2, o.Y1}};
    case 3: return {first, second};
    case 4: return {{o.X2, o.Y1}, {o.X1, o.Y2}};
    case 5: return {second, first, true, false};
    case 6: return {first, second, false, true};
    case 7: return {first, second, true, false};
    case 8: return {second, first, false, true};
    default: return {};
    }
}

DrawingArea drawingAreaOf(int32_t entry)
{
    const int32_t overlap = GETDISPLAYOVERLAPSIZE(entry);
    return {overlap, overlap, GETDISPLAYTOTALSIZEX(entry) - overlap, GETDISPLAYTOTALSIZEY(entry) - overlap};
}

// Menu codes start at 0 and toolbar items at 1, so code 0 is item 1. A code of -1 or 8 falls
// outside the items and gives `kNoDrawingTool`.
int32_t DrawingToolFromDrawCode(int32_t code) { return DrawingToolFromToolbarItem(code + 1); }

int32_t DrawingToolFromToolbarItem(int32_t item)
{
    return item >= 1 && item <= 8 ? kToolOrder[static_cast<size_t>(item - 1)] : kNoDrawingTool;
}

int32_t ToolbarItemFromDrawingTool(int32_t type)
{
    for (size_t n = 0; n < kToolOrder.size(); ++n)
        if (kToolOrder[n] == type) return static_cast<int32_t>(n) + 1;
    return 0;
}

} // namespace relaywright
