// The exports that work on one object or one object array at a time: drawing,
// handles, searches by status, the hit tests and the drag arithmetic.
#include "engine/display/object_drawing.h"
#include "engine/display/object_selection.h"

#include "engine/display/packed_polygon.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "platform/gdi/rect_ops.h"
#include "platform/user/user.h"

#include <algorithm>

namespace rw16 {
namespace {

// Both steps are in units of the scroll bar value. The slow one applies while the pointer rests
// exactly on the margin line, the fast one when it has gone past it.
constexpr int32_t kSlowScrollStep = 3;
constexpr int32_t kFastScrollStep = 25;

// Status is treated as a set of bits here, so one mask can look for several statuses at once,
// whereas isSelected compares whole values. A status of 0 matches no mask.
bool sharesStatusBit(const rw::DRAWINGOBJECT& o, int32_t mask) { return (o.Status & mask) != 0; }

// The axis code of the rubber-band test: `in`, `start`, `end`, `covers` for an
// object lying inside, cut by the band's near edge, by its far edge, or
// covering the band.
int32_t axisCode(int32_t bandLow, int32_t bandHigh, int32_t low, int32_t high, int32_t unit)
{
    // The order matters, since an object lying inside would also pass the second test. With limits
    // 9 and 21, an object from 12 to 15 gives 1, 12 to 30 gives 2, 5 to 15 gives 4, 5 to 30 gives
    // 8 and 25 to 30 gives 0, each times `unit`.
    if (bandLow < low && high < bandHigh) return unit;
    if (bandLow < low && low < bandHigh) return 2 * unit;
    if (bandLow < high && high < bandHigh) return 4 * unit;
    if (low <= bandLow && bandHigh <= high) return 8 * unit;
    return 0;
}

// All four edges count as inside, unlike GDI's PtInRect, which leaves out right and bottom. The
// box must be ordered, or no point is found in it.
bool pointInBox(int32_t x, int32_t y, const gdi::RECT& r)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// One axis of an autoscroll: the step and, when the pointer passed the
// margin, its new position.
int32_t scrollStep(int32_t& pointer, int32_t extent, int32_t margin, int32_t value, int32_t maximum, bool& moved)
{
    // With an extent of 200 and a margin of 10, pointer 189 gives 3, 190 and above gives 25, 12 to
    // 188 gives 0, 11 gives -3, and 10 or below gives -25.
    int32_t step = 0;
    if (pointer == extent - margin - 1) {
        step = kSlowScrollStep;
    } else if (pointer >= extent - margin) {
        // The pointer is put back on the margin line, so if it stays there the next call takes the
        // slow step.
        pointer = extent - margin - 1;
        moved = true;
        step = kFastScrollStep;
    } else if (pointer == margin + 1) {
        step = -kSlowScrollStep;
    } else if (pointer > margin) {
        step = 0;
    } else {
        pointer = margin + 1;
        moved = true;
        step = -kFastScrollStep;
    }
    // Keeps the new value between 0 and the maximum, provided the old one was: at value 10 of 12 a
    // step of 25 becomes 2, and at value 1 a step of -25 becomes -1.
    return step < 0 ? std::max(step, -value) : std::min(step, maximum - value);
}

// Object numbers start at 1 and `start` itself is tested first. A start below 1 means the first
// object, or the last when searching backwards. The result is 0 when nothing fits or the span is
// empty.
int32_t findFrom(std::span<const rw::DRAWINGOBJECT> objects, int32_t start, bool backwards, const auto& accepts)
{
    const int32_t upper = static_cast<int32_t>(objects.size());
    if (start < 1) start = backwards ? upper : 1;
    for (int32_t n = start; n >= 1 && n <= upper; n += backwards ? -1 : 1)
        if (accepts(n, objects[size_t(n - 1)])) return n;
    return 0;
}

} // namespace

// Group containers and objects in text editing do not count as selected; code that wants them must
// test Status itself, as RESETALLRESIZEFLAGSTOOFF does.
bool isSelected(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
}

int32_t countSelected(std::span<const rw::DRAWINGOBJECT> objects)
{
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(), isSelected));
}

int32_t rubberBandCode(const rw::DRAWINGOBJECT& o, gdi::POINT corner1, gdi::POINT corner2)
{
    // The corners may come in either order, since a band can be pulled in any direction.
    const gdi::RECT band{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
                         std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)};
    if (o.ObjectType == kPointObject) return pointInBox(o.X1, o.Y1, band) ? kPointInBand : 0;
    gdi::RECT box = objectPointBox(o);
    if (o.ObjectType == kLineObject) {
        // The added pixel makes the inside test stricter: a line from 10 to 20 needs a band
        // reaching at least from 9 to 21 to count as inside.
        gdi::InflateRect(&box, 1, 1);
        if (pointInBox(box.left, box.top, band) && pointInBox(box.right, box.bottom, band)) return kLineInsideBand;
        return boxesMeet(box, band) ? kLineMeetsBand : 0;
    }
    // axisCode compares strictly, so the band is widened by one pixel to let an object edge lying
    // exactly on the band's edge count as inside it.
    const int32_t h = axisCode(band.left - 1, band.right + 1, box.left, box.right, 1);
    // A unit of 16 puts the vertical code above the horizontal one, whose largest value is 8, so
    // the sum keeps both readable: 1 + 32 = 33 means inside across and reaching past the bottom
    // edge.
    const int32_t v = axisCode(band.top - 1, band.bottom + 1, box.top, box.bottom, 16);
    // A zero on either axis means no overlap. The sum 136 is 8 + 128, a band lying wholly within
    // the object's box, which does not pick the object.
    if (h == 0 || v == 0 || h + v == 136) return 0;
    return h + v;
}

// Grows the box and does not shrink it, so the caller must seed it with a real point or reversed
// limits; a zeroed box would keep the origin inside.
void widenByObjectPoints(gdi::RECT& box, const rw::DRAWINGOBJECT& o)
{
    const auto widen = [&](int32_t x, int32_t y) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    };
    // A point object contributes its first corner only, so whatever X2 and Y2 hold cannot stretch
    // the box.
    if (o.ObjectType == kPointObject) {
        widen(o.X1, o.Y1);
    } else if (o.ObjectType == kPolylineObject) {
        PolylinePoints points;
        const int32_t count = unpackPolygon(objectPolygon(o), points);
        for (int32_t i = 0; i < count; ++i) widen(points[size_t(i)].x, points[size_t(i)].y);
    } else {
        widen(o.X1, o.Y1);
        widen(o.X2, o.Y2);
    }
}

// Only the lowest bit is tested here, while GETTOTALOBJECTSINFRAME compares the whole Flags value.
bool isLocked(const rw::DRAWINGOBJECT& o) { return (o.Flags & 1) != 0; }

void moveObjectBy(rw::DRAWINGOBJECT& o, int32_t dx, int32_t dy)
{
    // A polyline's points are packed, so they are shifted by the packed-polygon routine and the
    // corner additions below must not run as well.
    if (o.ObjectType == kPolylineObject) {
        OFFSETPACKEDPOLYGON(o, dx, dy);
        return;
    }
    o.X1 += dx;
    o.Y1 += dy;
    o.X2 += dx;
    o.Y2 += dy;
    // For arcs and chords the four parameters are two further points that must travel with the
    // box. For rounded shapes Param1 is a corner size, which a move must leave alone.
    if (o.ObjectType == kArcObject || o.ObjectType == kChordObject) {
        o.Param1 += dx;
        o.Param2 += dy;
        o.Param3 += dx;
        o.Param4 += dy;
    }
}

} // namespace rw16

using namespace rw16;

// The eighth parameter is unnamed and has no effect. The record may come back with LineWidth set
// to 0, as drawObject writes to it.
void DRAWOBJECT(int32_t dc, rw::DRAWINGOBJECT& object, int32_t xOffset, int32_t yOffset, float zoom,
                int32_t foreAsStored, int32_t fillAsStored, int32_t, int32_t minPenWidth, int32_t printMode)
{
    drawObject(dc, object, xOffset, yOffset,
               {zoom, foreAsStored != 0, fillAsStored != 0, minPenWidth, printMode});
}

// Either of the two flags suppresses the middle handles. The whole set is replaced, so handles
// from an earlier object do not linger.
void GETRESIZEHANDLEXYS(rw::ResizeHandleSet& handles, const rw::DRAWINGOBJECT& object, int32_t minHalfWidth,
                        int32_t minHalfHeight, int32_t noMidpoints, int32_t noMidpoints2)
{
    handles = resizeHandles(object, minHalfWidth, minHalfHeight, noMidpoints != 0 || noMidpoints2 != 0);
}

// Expects the set as GETRESIZEHANDLEXYS filled it, with the offsets not yet subtracted.
void DRAWRESIZEHANDLES(int32_t dc, const rw::DRAWINGOBJECT& object, const rw::ResizeHandleSet& handles,
                       int32_t xOffset, int32_t yOffset, int32_t locked)
{
    drawResizeHandles(dc, object, handles, xOffset, yOffset, locked != 0);
}

int32_t GETRESIZEHANDLEHOTSPOT(const rw::ResizeHandleSet& handles, const int32_t* point,
                               const rw::DRAWINGOBJECT& object, int32_t, int32_t xOffset, int32_t yOffset,
                               int32_t disable)
{
    if (disable != 0 || !point) return 0;
    const int32_t x = point[0] + xOffset, y = point[1] + yOffset; // the handles, shifted the other way
    const auto& first = handles.Rect[1];
    // A point object selected alone is settled here, with all edges inclusive, and reports its own
    // code instead of handle 1.
    if (object.Status == kObjectOnlySelected && object.ObjectType == kPointObject)
        return x >= first[0] && x <= first[2] && y >= first[1] && y <= first[3] ? kPointObjectHotSpot : 0;
    // Handles come before the inside test, so a grip on a corner wins over moving the object;
    // where squares overlap, the lowest number wins. The right and bottom limits are exclusive,
    // matching the pixels that Rectangle inks.
    for (int32_t h = 1; h < kInsideObjectHotSpot; ++h) {
        const auto& r = handles.Rect[h];
        if (handles.Present[h] != 0 && r[0] <= x && x < r[2] && r[1] <= y && y < r[3]) return h;
    }
    // Members of a multiple selection can be caught by their handles but not by their inside.
    if (object.Status != kObjectOnlySelected && object.Status != kObjectGroupContainer) return 0;
    // The handle squares run from point - 3 to point + 4.
    const auto& third = handles.Rect[3];
    // Adding 3 to a square's left and top gives back the handle's point: 7 becomes 10. The corners
    // are ordered in the test below because an object may be stored right to left or bottom to
    // top.
    const int32_t x1 = first[0] + 3, y1 = first[1] + 3, x3 = third[0] + 3, y3 = third[1] + 3;
    const bool inside = x >= std::min(x1, x3) && x <= std::max(x1, x3) && y >= std::min(y1, y3) &&
                        y <= std::max(y1, y3);
    return inside ? kInsideObjectHotSpot : 0;
}

void DRAWCURRENTOBJECTBOUNDARY(int32_t dc, int32_t type, int32_t style, int32_t width, int32_t corner,
                               int32_t colour, const int32_t* points, float zoom)
{
    drawObjectBoundary(dc, type, style, width, corner, colour, points, zoom);
}

int32_t FINDOBJECTWITHSTATUS(intptr_t array, int32_t upper, int32_t start, int32_t mask, int32_t backwards)
{
    const auto objects = objectsAt(array, upper);
    // Ends the search for a start past the last object and also keeps the index in the next line
    // within range.
    if (start > static_cast<int32_t>(objects.size())) return 0;
    const int32_t group = start > 0 ? objects[size_t(start - 1)].GroupNumber : 0;
    return findFrom(objects, start, backwards != 0, [&](int32_t, const rw::DRAWINGOBJECT& o) {
        // From a start object in group 5, members of group 5 are passed over, the start included,
        // so the search moves on to another group. With an ungrouped start, or one below 1, each
        // object sharing a status bit qualifies. A negative group number finds nothing.
        return sharesStatusBit(o, mask) && (group == 0 || (group > 0 && o.GroupNumber != group));
    });
}

int32_t FINDOBJECTWITHSTATUSEXCLUDE(intptr_t array, int32_t upper, int32_t start, int32_t mask,
                                    const int32_t* excluded, int32_t excludedCount, int32_t backwards)
{
    const auto objects = objectsAt(array, upper);
    if (start > static_cast<int32_t>(objects.size())) return 0;
    // The list holds object numbers counted from 1. A null list or a count of 0 or less excludes
    // nothing.
    const std::span<const int32_t> skip =
        excluded && excludedCount > 0 ? std::span<const int32_t>(excluded, size_t(excludedCount))
                                      : std::span<const int32_t>();
    return findFrom(objects, start, backwards != 0, [&](int32_t n, const rw::DRAWINGOBJECT& o) {
        return sharesStatusBit(o, mask) && std::find(skip.begin(), skip.end(), n) == skip.end();
    });
}

void RESETALLRESIZEFLAGSTOOFF(intptr_t array, int32_t upper)
{
    for (rw::DRAWINGOBJECT& o : writableObjectsAt(array, upper))
        if (isSelected(o) || o.Status == kObjectTextEditing) o.Status = kObjectNotSelected;
}

int32_t GETTOTALRESIZEFLAGSSET(intptr_t array, int32_t upper) { return countSelected(objectsAt(array, upper)); }

// Counts in the engine's own diagram set instead of an array passed by the caller.
int32_t GETTOTALDORESIZEFLAGSSET() { return countSelected(objectRecords(*drawingObjects(kDiagramObjectSet))); }

int32_t GETTOTALOBJECTSINFRAME(intptr_t array, int32_t upper, int32_t frame, int32_t pictureSize)
{
    const auto objects = objectsAt(array, upper);
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(), [&](const rw::DRAWINGOBJECT& o) {
        // Flags must equal `pictureSize` as a whole; sharing some bits is not enough.
        return o.GroupNumber == frame && o.Flags == pictureSize;
    }));
}

int32_t GETDRAWINGOBJECTINDEX(int32_t window, int32_t testDc, int32_t x, int32_t y, int32_t xScroll,
                              int32_t yScroll, float zoom, int32_t penWidth)
{
    return objectUnderPoint(window, testDc, x, y, xScroll, yScroll, zoom, penWidth);
}

int32_t ISOBJECTINRUBBERBAND(const rw::DRAWINGOBJECT& object, const int32_t* corner1, const int32_t* corner2)
{
    // A missing corner gives the same 0 as an object outside the band.
    if (!corner1 || !corner2) return 0;
    return rubberBandCode(object, {corner1[0], corner1[1]}, {corner2[0], corner2[1]});
}

int32_t ISOBJECTINRUBBERBANDLONG(const rw::DRAWINGOBJECT& object, const int32_t* corner1, const int32_t* corner2)
{
    return ISOBJECTINRUBBERBAND(object, corner1, corner2);
}

// Measures where the pointer grips the object, for GETOBJECTSNEWPOSITION to subtract again:
// pointer x 35 on an object from 20 to 50 gives an offset of 15 and a width of 30. With a null
// pointer the four results are left untouched.
void GETOBJECTSBOUNDARYOFSANDSIZEFROMPOINTER(const rw::DRAWINGOBJECT& object, const int32_t* pointer,
                                             int32_t& xOffset, int32_t& width, int32_t& yOffset, int32_t& height)
{
    if (!pointer) return;
    gdi::RECT box{object.X1, object.Y1, object.X2, object.Y2};
    // Lines and polylines are measured from their ordered point box; other types use the corners
    // as stored.
    if (object.ObjectType == kLineObject || object.ObjectType == kPolylineObject) box = objectPointBox(object);
    xOffset = pointer[0] - box.left;
    width = box.right - box.left;
    yOffset = pointer[1] - box.top;
    height = box.bottom - box.top;
}

void GETOBJECTSNEWPOSITION(const int32_t* pointer, int32_t type, int32_t* point1, int32_t* point2, int32_t xOffset,
                           int32_t width, int32_t yOffset, int32_t height, int32_t minX, int32_t minY, int32_t maxX,
                           int32_t maxY)
{
    if (!pointer || !point1 || !point2) return;
    // Pushes the object back within the limits without resizing it: with limits 0 and 100 and a
    // size of 30, a start of 80 becomes 70 and a start of -5 becomes 0.
    const auto place = [](int32_t start, int32_t size, int32_t low, int32_t high) {
        if (start < low) return low;
        if (start + size > high) return high - size;
        return start;
    };
    const int32_t left = place(pointer[0] - xOffset, width, minX, maxX);
    const int32_t top = place(pointer[1] - yOffset, height, minY, maxY);
    const int32_t right = left + width, bottom = top + height;
    if (type != kLineObject) {
        point1[0] = left;
        point1[1] = top;
        point2[0] = right;
        point2[1] = bottom;
        return;
    }
    // A line keeps its direction: the point that was the smaller one stays so.
    const bool firstLeft = point1[0] <= point2[0];
    // Both flags are taken before the points are overwritten. A line from (50, 10) to (20, 40)
    // gives false and true, so point 1 receives the new right and top, and point 2 the new left
    // and bottom.
    const bool firstTop = point1[1] <= point2[1];
    point1[0] = firstLeft ? left : right;
    point2[0] = firstLeft ? right : left;
    point1[1] = firstTop ? top : bottom;
    point2[1] = firstTop ? bottom : top;
}

void ASSIGNNEWPOSITIONTOOBJECT(intptr_t array, int32_t upper, int32_t index, int32_t newStatus, int32_t dx,
                               int32_t dy)
{
    const auto objects = writableObjectsAt(array, upper);
    // Read before the target receives `newStatus`, so the decision rests on the selection as it
    // stood on entry.
    const bool several = std::any_of(objects.begin(), objects.end(), [](const rw::DRAWINGOBJECT& o) {
        return o.Status == kObjectSelectedWithOthers || o.Status == kObjectGroupContainer;
    });
    // Object `index` moves once, even when it is one of the selection.
    for (size_t i = 0; several && i < objects.size(); ++i)
        if (objects[i].Status == kObjectSelectedWithOthers && int32_t(i) + 1 != index) moveObjectBy(objects[i], dx, dy);
    // The rest of the selection has already moved by now; an index outside the array ends the call
    // without a status change.
    if (index < 1 || index > static_cast<int32_t>(objects.size())) return;
    rw::DRAWINGOBJECT& target = objects[size_t(index - 1)];
    target.Status = newStatus;
    moveObjectBy(target, dx, dy);
}

void AUTOSCROLLINGVALUES(int32_t window, int32_t* pointer, int32_t clientWidth, int32_t clientHeight,
                         int32_t hValue, int32_t hMaximum, int32_t vValue, int32_t vMaximum, int32_t margin,
                         int32_t hEnable, int32_t& hStep, int32_t vEnable, int32_t& vStep)
{
    // Without a pointer neither step is written, so the caller's values stand.
    if (!pointer) return;
    bool moved = false;
    // A disabled axis gives a step of 0 and leaves its coordinate alone. `moved` is shared by both
    // axes, so leaving at a corner repositions the cursor once.
    hStep = hEnable != 0 ? scrollStep(pointer[0], clientWidth, margin, hValue, hMaximum, moved) : 0;
    vStep = vEnable != 0 ? scrollStep(pointer[1], clientHeight, margin, vValue, vMaximum, moved) : 0;
    if (!moved) return;
    // SetCursorPos takes screen coordinates; converting a copy leaves the caller's pointer in
    // client coordinates.
    gdi::POINT screen{pointer[0], pointer[1]};
    user::ClientToScreen(window, &screen);
    user::SetCursorPos(screen.x, screen.y);
}
