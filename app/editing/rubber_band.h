#pragma once
// The rubber band the selection, the drawing tools, the handle resize, the
// window gestures and the clip grab share: drawn inverted into the window's
// back buffer from a fixed point to the pointer until the button is
// released, the window scrolling when the pointer is held at an edge.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>

namespace relaywright {

// Results of TrackRubberBand.
inline constexpr int32_t kRubberBandDone = 0;
inline constexpr int32_t kRubberBandPowerChanged = -1;
// The band ended before one was drawn because the window had to scroll
// first (or no band could be drawn): the corners were not written, so the
// caller must not use them.
inline constexpr int32_t kRubberBandNotDrawn = 1;
// Released where it was pressed: both corners are the (snapped) press point.
inline constexpr int32_t kRubberBandUnmoved = 2;

inline constexpr int32_t kUseToolPen = -1;

struct RubberBandBounds {
    int32_t minX = 0, minY = 0, maxX = 999999, maxY = 999999;
};

// start: the press in window pixels (snapped when snapping applies). The
// corners come back in diagram pixels at the window's zoom (window point plus
// scroll). penStyle / penWidth -1: the drawing tool's. powerState 0 (or 3): no
// simulation; else the state that must hold, -1 answered when it changes.
// The band has the current drawing tool's shape (a rectangle without one).
int32_t TrackRubberBand(int32_t window, bool snap, gdi::POINT start, bool autoScroll, const RubberBandBounds& bounds,
                        gdi::POINT& corner1, gdi::POINT& corner2, int32_t penStyle, int32_t penWidth,
                        int32_t powerState);

// A band of a drawing object's shape from a fixed point: the handle resize.
struct ShapeBand {
    int32_t window = 0;
    int32_t type = 0; // the object's type: its outline is drawn, squared for proportional types
    int32_t penStyle = 0, penWidth = 1;
    gdi::POINT anchor{};               // the fixed point, diagram pixels at the window's zoom
    std::optional<int32_t> fixedX, fixedY; // diagram coordinates the moving point keeps
    bool scrollX = true, scrollY = true;  // the directions the window may scroll in
    bool snapGrid = false;             // snap to grid is on (Ctrl snaps to the cells)
};
// Tracks the band until the button is released; the corners come back as
// in TrackRubberBand (corner1 the anchor).
int32_t TrackShapeBand(const ShapeBand& band, gdi::POINT& corner1, gdi::POINT& corner2);

// A window point put on the grid fixed to the diagram: the cell grid with
// Ctrl held or without snapping, else the snap grid at the window's zoom.
gdi::POINT snapToDiagramGrid(int32_t window, bool snapGrid, gdi::POINT point, int32_t hScroll, int32_t vScroll);

} // namespace relaywright
