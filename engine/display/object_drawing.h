#pragma once
// One drawing-layer object at a time: drawing it, its resize handles and
// their hit test, the outline of an object being dragged out, the pixel-probe
// hit test of the diagram's objects, and the boxes the layer's tests use.

#include "platform/gdi/gdi_types.h"
#include "shared/records/drawing_object.h"
#include "shared/records/resize_handles.h"

#include <cstdint>
#include <span>

namespace rw16 {

// Scheme words of the resize handles.
inline constexpr int32_t kHandleFillWord = 49;
inline constexpr int32_t kHandleFrameWord = 50;
inline constexpr int32_t kContainerHandleFillWord = 51;
inline constexpr int32_t kContainerHandleFrameWord = 52;

// The hot spots of GETRESIZEHANDLEHOTSPOT besides handles 1..10.
inline constexpr int32_t kPointObjectHotSpot = 9;
inline constexpr int32_t kInsideObjectHotSpot = 11;

// How DRAWOBJECT takes its colours and pens.
struct ObjectPaint {
    float zoom = 1.0f;
    bool foreAsStored = false;
    bool fillAsStored = false;
    int32_t minPenWidth = 1;
    int32_t printMode = 0; // 0 screen, 1 or 2 printing
};

// Draws the object shifted by minus the offsets. A styled outline is drawn
// one pixel wide: the record's LineWidth becomes 0 when its LineStyle is
// above 0. Types 12 to 14 draw nothing.
void drawObject(gdi::HDC dc, rw::DRAWINGOBJECT& object, int32_t xOffset, int32_t yOffset, const ObjectPaint& paint);

// The smallest box holding the object's points (a polyline's unpacked points).
gdi::RECT objectPointBox(const rw::DRAWINGOBJECT& object);
// The object's box less the offsets as the clip tests see it: the corners as
// stored; a line's ordered and grown by one pixel on every side.
gdi::RECT objectClipBox(const rw::DRAWINGOBJECT& object, int32_t xOffset, int32_t yOffset);
// True when the inclusive boxes share a pixel (gdi IntersectRect).
bool boxesMeet(const gdi::RECT& a, const gdi::RECT& b);

rw::ResizeHandleSet resizeHandles(const rw::DRAWINGOBJECT& object, int32_t minHalfWidth, int32_t minHalfHeight,
                                  bool noMidpoints);
void drawResizeHandles(gdi::HDC dc, const rw::DRAWINGOBJECT& object, const rw::ResizeHandleSet& handles,
                       int32_t xOffset, int32_t yOffset, bool locked);

// The outline of an object being dragged out (installed as the highlighted
// block's object outline drawer at set-up).
void drawObjectBoundary(gdi::HDC dc, int32_t type, int32_t style, int32_t width, int32_t corner, int32_t colour,
                        const int32_t* points, float zoom);

// The pixel probe: n > 0 the point lies on the stroke of set-0 object n, -n
// inside it, 0 on none; the topmost object wins.
int32_t objectUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t xScroll, int32_t yScroll,
                         float zoom, int32_t penWidth);

// Elements 1..count of an object array (engine or caller's), writable.
std::span<rw::DRAWINGOBJECT> writableObjectsAt(intptr_t address, int32_t count);



} // namespace rw16
