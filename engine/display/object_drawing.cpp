/*
 * Draws one drawing-layer record at a time and derives its resize handles, boxes and pixel hit
 * test from the same record. drawObject shifts the record's coordinates by the offsets, settles
 * colours and pen once, then dispatches on ObjectType to the drawing primitives. objectUnderPoint
 * reuses that routine: it paints recoloured copies into a test device context, shifted so that the
 * probed point lands on pixel (0, 0), and reads this pixel back. Handles take two steps:
 * resizeHandles computes them without offsets, and drawResizeHandles subtracts the offsets while
 * drawing.
 */
#include "engine/display/object_drawing.h"

#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/grid_references.h"
#include "engine/display/highlight.h"
#include "engine/display/packed_polygon.h"
#include "engine/display/primitives.h"
#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rw16 {
namespace {

// GDI's Rectangle leaves out its right and bottom edge, so the uneven reaches give a square
// centred on the point: a point at 10 gives 7 to 14 and inks 7 to 13.
constexpr int32_t kHandleReach = 3;      // a handle square runs from point - 3 ...
constexpr int32_t kHandleFarReach = 4;   // ... to point + 4
// A COLORREF keeps red in its lowest byte. The two probe colours must differ from each other and
// from black, the background of the probed pixel, because objectUnderPoint tells stroke, inside
// and miss apart by colour alone.
constexpr int32_t kProbeStroke = 0x0000FF; // RGB(255, 0, 0)
constexpr int32_t kProbeInterior = 0x000080; // RGB(128, 0, 0)
constexpr int32_t kBlack = 0;
constexpr int32_t kPointBoundaryReach = 4;

// These values index Rect and Present in a handle set; the loops start at 1 and leave entry 0
// alone. Corners run clockwise, then the edge middles clockwise from the top. A line uses 1 and 3
// for its two ends, and a polyline uses the numbers for its points instead.
enum Handle : int32_t { kTopLeft = 1, kTopRight, kBottomRight, kBottomLeft, kTopMiddle, kRightMiddle, kBottomMiddle,
                        kLeftMiddle };

bool isPolyline(const rw::DRAWINGOBJECT& o) { return o.ObjectType == kPolylineObject; }

// Returns how many entries of `points` are in use; callers read no further and treat 0 as nothing
// to draw or test.
int32_t polylinePoints(const rw::DRAWINGOBJECT& object, PolylinePoints& points)
{
    return unpackPolygon(objectPolygon(object), points);
}

void drawPolyline(gdi::HDC dc, const rw::DRAWINGOBJECT& o, int32_t xOffset, int32_t yOffset, int32_t fore,
                  int32_t fill, int32_t width)
{
    PolylinePoints points;
    const int32_t count = polylinePoints(o, points);
    // Without this exit an empty polyline would pass a last index of -1 below.
    if (count == 0) return;
    std::vector<int32_t> pairs;
    for (int32_t i = 0; i < count; ++i) {
        pairs.push_back(points[size_t(i)].x - xOffset);
        pairs.push_back(points[size_t(i)].y - yOffset);
    }
    // The count argument is the zero-based index of the last point, not the number of points: five
    // points give ten values in `pairs` and a 4 here.
    POLYLINEABS(dc, pairs.data(), count - 1, fore, fill, o.LineStyle, width);
}

// Stores the bare point in the first two slots. The entry is not a usable square until
// squareHandles has run over the set.
void setHandle(rw::ResizeHandleSet& set, int32_t handle, int32_t x, int32_t y)
{
    auto& r = set.Rect[handle];
    r[0] = x;
    r[1] = y;
    set.Present[handle] = 1;
}

// Every present handle's point becomes its 7 x 7 square.
void squareHandles(rw::ResizeHandleSet& set)
{
    // This pass must run once per set: a second one would take a square's corner for the point and
    // shift the square up and left by 3.
    for (size_t h = 1; h < rw::kResizeHandleEntries; ++h) {
        if (set.Present[h] == 0) continue;
        auto& r = set.Rect[h];
        // Both coordinates are copied out first because r[0] and r[1] are overwritten before r[2]
        // and r[3] are derived from them.
        const int32_t x = r[0], y = r[1];
        r[0] = x - kHandleReach;
        r[1] = y - kHandleReach;
        r[2] = x + kHandleFarReach;
        r[3] = y + kHandleFarReach;
    }
}

struct HandleColours {
    int32_t fill;
    int32_t frame;
};

HandleColours handleColours(int32_t status)
{
    // Just these two statuses have scheme colours. Objects with another status, such as members of
    // a multiple selection, fall through to black handles.
    if (status == kObjectOnlySelected) return {schemeWord(0, kHandleFillWord), schemeWord(0, kHandleFrameWord)};
    if (status == kObjectGroupContainer)
        return {schemeWord(0, kContainerHandleFillWord), schemeWord(0, kContainerHandleFrameWord)};
    return {kBlack, kBlack};
}

// Paints with the pen and brush the caller has selected. The body goes over the lower part of the
// ellipse, so what remains of it looks like a shackle, standing two pixels above the handle
// square. For a square from 0 to 7 the keyhole covers pixels 3 to 4 across and 4 to 5 down.
void drawPadlock(gdi::HDC dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    gdi::Ellipse(dc, l + 1, t - 2, r, t + 3);
    gdi::Rectangle(dc, l, t + 1, r + 1, b);
    gdi::Rectangle(dc, l + 3, t + 4, r - 2, t + 6);
}

// The polygon of a dragged-out polyline: segments between neighbouring points
// in use, closed back to point 1.
void drawPolygonBoundary(gdi::HDC dc, const int32_t* points, int32_t colour, int32_t style, int32_t width)
{
    const auto x = [&](int32_t k) { return points[2 * k]; };
    const auto y = [&](int32_t k) { return points[2 * k + 1]; };
    // Index of the point where the last drawn segment ended. With points 0, 1 and 2 in use and the
    // rest at -1, segments 0-1 and 1-2 are drawn and the closing one runs from 2 to 0. It stays -1
    // when no two neighbours are in use, and then a single pixel marks point 0.
    int32_t lastEnd = -1;
    // Ten x, y pairs are examined, so the array must hold 20 values; a negative x marks a pair as
    // not in use.
    for (int32_t k = 0; k + 1 < 10; ++k) {
        if (x(k) < 0 || x(k + 1) < 0) continue;
        LINEABS(dc, x(k), y(k), x(k + 1), y(k + 1), colour, style, width, 1);
        lastEnd = k + 1;
    }
    if (lastEnd < 0)
        gdi::SetPixel(dc, x(0), y(0), static_cast<gdi::COLORREF>(colour));
    else
        LINEABS(dc, x(lastEnd), y(lastEnd), x(0), y(0), colour, style, width, 1);
}

// Whether the probe point (px, py) lies within the pixels drawObject may ink
// for `o` with a pen of at least `penWidth`: the box of the points it draws
// (a polyline's unpacked points, an arc's end pixel too) grown by the pen on
// every side, with the pixel a screen figure grows by to the right and bottom.
bool mayInkAt(const rw::DRAWINGOBJECT& o, int32_t penWidth, int64_t px, int64_t py)
{
    // The sides are 64-bit so that adding the reach to extreme coordinates cannot overflow.
    int64_t left = std::min(o.X1, o.X2), top = std::min(o.Y1, o.Y2);
    int64_t right = std::max(o.X1, o.X2), bottom = std::max(o.Y1, o.Y2);
    const auto widen = [&](int64_t x, int64_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    };
    if (isPolyline(o)) {
        PolylinePoints points;
        const int32_t count = polylinePoints(o, points);
        if (count == 0) return false;
        // The corner fields do not count for a polyline. Starting from reversed limits lets the
        // first unpacked point set all four sides.
        left = top = INT64_MAX;
        right = bottom = INT64_MIN;
        for (int32_t i = 0; i < count; ++i) widen(points[size_t(i)].x, points[size_t(i)].y);
    } else if (o.ObjectType == kArcObject) {
        widen(o.Param3, o.Param4);
    }
    // The box may be too large but must not be too small, because an object rejected here is not
    // drawn by the probe and cannot be hit. With a pen of 1 the reach is 3, so a line from x 10 to
    // 20 is tried for x 7 to 23.
    const int64_t reach = int64_t{std::max(penWidth, o.LineWidth)} + 2;
    return px >= left - reach && px <= right + reach && py >= top - reach && py <= bottom + reach;
}

} // namespace

// For objects other than polylines the corners are put in order, whichever way the object was
// drawn. Right and bottom are the outermost points themselves, not one past them.
gdi::RECT objectPointBox(const rw::DRAWINGOBJECT& o)
{
    gdi::RECT box{};
    if (isPolyline(o)) {
        GETPACKEDPOLYGONBOUNDS(o, box.left, box.top, box.right, box.bottom);
        return box;
    }
    return {std::min(o.X1, o.X2), std::min(o.Y1, o.Y2), std::max(o.X1, o.X2), std::max(o.Y1, o.Y2)};
}

gdi::RECT objectClipBox(const rw::DRAWINGOBJECT& o, int32_t xOffset, int32_t yOffset)
{
    gdi::RECT box{o.X1 - xOffset, o.Y1 - yOffset, o.X2 - xOffset, o.Y2 - yOffset};
    if (o.ObjectType == kLineObject) {
        box = drawingRect(box.left, box.top, box.right, box.bottom, true);
        // A level line has equal Y1 and Y2; the extra pixel on each side gives its box some height
        // for the overlap tests.
        gdi::InflateRect(&box, 1, 1);
    }
    return box;
}

bool boxesMeet(const gdi::RECT& a, const gdi::RECT& b)
{
    gdi::RECT common{};
    return gdi::IntersectRect(&common, &a, &b) != 0;
}

// Uses the lookup of objectsAt and casts the constness away, so writes land directly in the
// addressed array. Object n sits at span index n - 1, and callers should take the length from the
// span rather than from `count`.
std::span<rw::DRAWINGOBJECT> writableObjectsAt(intptr_t address, int32_t count)
{
    const auto objects = objectsAt(address, count);
    return {const_cast<rw::DRAWINGOBJECT*>(objects.data()), objects.size()};
}

void drawObject(gdi::HDC dc, rw::DRAWINGOBJECT& o, int32_t xOffset, int32_t yOffset, const ObjectPaint& paint)
{
    // This writes to the caller's record, hence the non-const reference, and has to come before
    // `w` is computed. GDI's CreatePen turns a dashed or dotted style solid once the pen is wider
    // than one pixel.
    if (o.LineStyle > 0) o.LineWidth = 0;
    const int32_t x1 = o.X1 - xOffset, y1 = o.Y1 - yOffset, x2 = o.X2 - xOffset, y2 = o.Y2 - yOffset;
    // The minimum takes effect from 2 upwards: a stored width of 1 with a minimum of 3 gives 3,
    // while a stored 0 with a minimum of 1 stays 0.
    const int32_t w = paint.minPenWidth >= 2 ? std::max(paint.minPenWidth, o.LineWidth) : o.LineWidth;
    // The pixel probe depends on the as-stored path: a scheme conversion could change its marker
    // colours, and the comparison with them would fail.
    const int32_t fore = paint.foreAsStored ? o.ForeColor : convertToSchemeColor(paint.printMode, o.ForeColor);
    const int32_t fill = paint.fillAsStored ? o.FillColor : convertToSchemeColor(paint.printMode, o.FillColor);
    const int32_t exact = paint.printMode;
    // Param1 is a corner size before zoom for rounded shapes but an x coordinate for arcs and
    // chords, so `corner` has meaning in the rounded cases alone.
    const int32_t corner = toPixels(double(paint.zoom) * o.Param1);
    switch (o.ObjectType) {
    case kPointObject:
        // A point is a line of no length whose size comes from the minimum pen; the record's own
        // width and style are ignored.
        LINEABS(dc, x1, y1, x1, y1, fore, gdi::PS_SOLID, paint.minPenWidth, exact);
        break;
    case kLineObject:
        LINEABS(dc, x1, y1, x2, y2, fore, o.LineStyle, w, exact);
        break;
    case kRectangleObject:
    case kBoxObject:
        RECTANGLEABS(dc, x1, y1, x2, y2, fore, o.LineStyle, w, exact);
        break;
    case kFilledRectangleObject:
    case kFilledBoxObject:
        RECTANGLEFILLABS(dc, x1, y1, x2, y2, fore, fill, o.LineStyle, w, exact);
        break;
    case kEllipseObject:
    case kCircleObject:
        ELLIPSEABS(dc, x1, y1, x2, y2, fore, o.LineStyle, w, exact);
        break;
    case kFilledEllipseObject:
    case kFilledCircleObject:
        ELLIPSEFILLABS(dc, x1, y1, x2, y2, fore, fill, o.LineStyle, w, exact);
        break;
    case kArcObject:
        // Arcs and chords use a solid pen of width 1 whatever the record or the minimum pen says.
        ARCABS(dc, x1, y1, x2, y2, o.Param1 - xOffset, o.Param2 - yOffset, o.Param3 - xOffset, o.Param4 - yOffset,
               fore, gdi::PS_SOLID, 1, exact);
        break;
    case kChordObject:
        CHORDABS(dc, x1, y1, x2, y2, o.Param1 - xOffset, o.Param2 - yOffset, o.Param3 - xOffset, o.Param4 - yOffset,
                 fore, fill, gdi::PS_SOLID, 1);
        break;
    case kRoundedRectangleObject:
    case kRoundedBoxObject:
        ROUNDRECTABS(dc, x1, y1, x2, y2, corner, corner, fore, o.LineStyle, w, exact);
        break;
    case kFilledRoundedRectangleObject:
    case kFilledRoundedBoxObject:
        ROUNDRECTFILLABS(dc, x1, y1, x2, y2, corner, corner, fore, fill, o.LineStyle, w, exact);
        break;
    case kTextBoxObject:
        // Just the frame is drawn here, with a solid pen. objectUnderPoint therefore swaps in a
        // filled rectangle to make the inside of a text box count.
        RECTANGLEABS(dc, x1, y1, x2, y2, fore, gdi::PS_SOLID, paint.minPenWidth, exact);
        break;
    case kPolylineObject:
        drawPolyline(dc, o, xOffset, yOffset, fore, fill, w);
        break;
    default:
        break;
    }
}

rw::ResizeHandleSet resizeHandles(const rw::DRAWINGOBJECT& o, int32_t minHalfWidth, int32_t minHalfHeight,
                                  bool noMidpoints)
{
    rw::ResizeHandleSet set{};
    if (o.ObjectType == kPointObject) {
        setHandle(set, kTopLeft, o.X1, o.Y1);
    } else if (o.ObjectType == kLineObject) {
        setHandle(set, kTopLeft, o.X1, o.Y1);
        setHandle(set, kBottomRight, o.X2, o.Y2);
    } else if (isPolyline(o)) {
        PolylinePoints points;
        const int32_t count = polylinePoints(o, points);
        // Handle numbers follow the point order, so handle 3 of a polyline is its third point and
        // not a bottom right corner.
        for (int32_t i = 0; i < count; ++i) setHandle(set, i + 1, points[size_t(i)].x, points[size_t(i)].y);
    } else {
        setHandle(set, kTopLeft, o.X1, o.Y1);
        setHandle(set, kTopRight, o.X2, o.Y1);
        setHandle(set, kBottomRight, o.X2, o.Y2);
        setHandle(set, kBottomLeft, o.X1, o.Y2);
        // Proportional types keep their four corners only, as do calls with noMidpoints set.
        if (ISDRAWINGOBJECTAPROPORTIONALTYPE(o.ObjectType) != 1 && !noMidpoints) {
            // The division drops the fraction: X1 = 10 and X2 = 31 give a half width of 10 and a
            // middle at 20. The half width decides on the top and bottom handles, the half height
            // on the left and right ones.
            const int32_t hw = (o.X2 - o.X1) / 2, hh = (o.Y2 - o.Y1) / 2;
            if (hw >= minHalfWidth) {
                setHandle(set, kTopMiddle, o.X1 + hw, o.Y1);
                setHandle(set, kBottomMiddle, o.X1 + hw, o.Y2);
            }
            if (hh >= minHalfHeight) {
                setHandle(set, kRightMiddle, o.X2, o.Y1 + hh);
                setHandle(set, kLeftMiddle, o.X1, o.Y1 + hh);
            }
        }
    }
    squareHandles(set);
    return set;
}

void drawResizeHandles(gdi::HDC dc, const rw::DRAWINGOBJECT& o, const rw::ResizeHandleSet& set, int32_t xOffset,
                       int32_t yOffset, bool locked)
{
    // The raster mode is state of the device context, so one left by earlier drawing could mix the
    // handle colours with the picture. The copy mode remains set on return.
    gdi::SetROP2(dc, gdi::R2_COPYPEN);
    const HandleColours colours = handleColours(o.Status);
    if (o.ObjectType != kLineObject && !isPolyline(o)) {
        ToolSelection tools(dc);
        tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(colours.fill)));
        // The hollow brush keeps the frame from painting over the object it surrounds.
        tools.selectStock(gdi::GetStockObject(gdi::NULL_BRUSH));
        const auto& first = set.Rect[kTopLeft];
        const auto& third = set.Rect[kBottomRight];
        // Recovers the corner points from the handle squares. With corners at 10 and 50, handle 1
        // starts at 7 and gives 10, while handle 3 ends at 54 and gives 51, one past the corner,
        // because Rectangle leaves out that edge.
        gdi::Rectangle(dc, first[0] + kHandleReach - xOffset, first[1] + kHandleReach - yOffset,
                       third[2] - kHandleReach - xOffset, third[3] - kHandleReach - yOffset);
    }
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(colours.fill)));
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(colours.frame)));
    for (size_t h = 1; h < rw::kResizeHandleEntries; ++h) {
        if (set.Present[h] == 0) continue;
        const auto& r = set.Rect[h];
        const int32_t l = r[0] - xOffset, t = r[1] - yOffset, rt = r[2] - xOffset, b = r[3] - yOffset;
        if (locked)
            drawPadlock(dc, l, t, rt, b);
        else
            gdi::Rectangle(dc, l, t, rt, b);
    }
}

// `points` must hold four values, or 20 for a polyline whose third point is in use; null draws
// nothing. Corner positions and corner size are scaled by the zoom before drawing.
void drawObjectBoundary(gdi::HDC dc, int32_t type, int32_t style, int32_t width, int32_t corner, int32_t colour,
                        const int32_t* points, float zoom)
{
    if (!points) return;
    const auto scaled = [&](int32_t v) { return toPixels(double(zoom) * v); };
    const int32_t x1 = scaled(points[0]), y1 = scaled(points[1]), x2 = scaled(points[2]), y2 = scaled(points[3]);
    const int32_t c = scaled(corner);
    switch (type) {
    case kPointObject:
        RECTANGLEFILLABS(dc, x1 - kPointBoundaryReach, y1 - kPointBoundaryReach, x1 + kPointBoundaryReach,
                         y1 + kPointBoundaryReach, colour, colour, gdi::PS_SOLID, 1, 1);
        break;
    case kLineObject:
        LINEABS(dc, x1, y1, x2, y2, colour, style, width, 1);
        break;
    case kRectangleObject:
    case kFilledRectangleObject:
    case kTextBoxObject:
    case kBoxObject:
    case kFilledBoxObject:
        RECTANGLEABS(dc, x1, y1, x2, y2, colour, style, width, 1);
        break;
    // Only two corners are read here, so arcs and chords are previewed as the whole ellipse.
    case kEllipseObject:
    case kFilledEllipseObject:
    case kArcObject:
    case kCircleObject:
    case kFilledCircleObject:
    case kChordObject:
        ELLIPSEABS(dc, x1, y1, x2, y2, colour, style, width, 1);
        break;
    case kRoundedRectangleObject:
    case kFilledRoundedRectangleObject:
    case kRoundedBoxObject:
    case kFilledRoundedBoxObject:
        ROUNDRECTABS(dc, x1, y1, x2, y2, c, c, colour, style, width, 1);
        break;
    case kPolylineObject:
        // An x of -1 in the third pair means that there are just two points so far, which are
        // shown as the corners of a rectangle.
        if (points[4] == -1) {
            RECTANGLEABS(dc, x1, y1, x2, y2, colour, style, width, 1);
        } else {
            drawPolygonBoundary(dc, points, colour, style, width);
        }
        break;
    default:
        break;
    }
}

int32_t objectUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t xScroll, int32_t yScroll,
                         float zoom, int32_t penWidth)
{
    DrawingObjectArray* objects = drawingObjects(kDiagramObjectSet);
    // One reset serves the whole loop: a miss leaves the pixel black, and an object that changes
    // it to a readable colour ends the search.
    gdi::SetPixel(testDc, 0, 0, kBlack);
    const ObjectPaint paint{zoom, true, true, std::max(penWidth, 1), 0};
    // Runs from the highest number down, so that the topmost object is tested first.
    for (int32_t n = objects->upper(); n >= 1; --n) {
        // Comes before the copy below so that the probe works on the refreshed record.
        refreshFromGridReference(window, n);
        // A copy, because both the marker colours and the width change made by drawObject must
        // stay out of the stored object.
        rw::DRAWINGOBJECT probe = *objects->at(n);
        if (probe.Status == kObjectGroupContainer) continue;
        // Only an object that may ink the probe's pixel is drawn.
        if (!mayInkAt(probe, paint.minPenWidth, int64_t{x} + xScroll, int64_t{y} + yScroll)) continue;
        probe.ForeColor = kProbeStroke;
        probe.FillColor = kProbeInterior;
        if (probe.ObjectType == kTextBoxObject) {
            probe.ObjectType = kFilledRectangleObject;
            probe.LineStyle = 0;
            probe.LineWidth = 1;
        }
        // The point's position becomes the drawing offset: with x = 30 and a scroll of 100, object
        // pixel 130 lands on pixel 0.
        drawObject(testDc, probe, x + xScroll, y + yScroll, paint);
        const gdi::COLORREF pixel = gdi::GetPixel(testDc, 0, 0);
        if (pixel == gdi::COLORREF(kProbeStroke)) return n;
        // Another readable colour counts as inside. An unfilled figure leaves its interior black
        // and is missed there, so the search goes on to the objects below.
        if (pixel != gdi::COLORREF(kBlack) && pixel != gdi::CLR_INVALID) return -n;
    }
    return 0;
}

// Until this has run, drawObjectBoundary is not the installed outline drawer. The lambda captures
// nothing, so no state has to outlive the call.
void setUpObjectDrawing()
{
    setObjectOutlineDrawer([](int32_t dc, int32_t type, int32_t style, int32_t width, int32_t corner,
                              int32_t colour, const int32_t* points, float zoom) {
        drawObjectBoundary(dc, type, style, width, corner, colour, points, zoom);
    });
}

} // namespace rw16
