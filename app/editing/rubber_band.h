#pragma once
// The rubber band the selection, the drawing tools, the window gestures and
// the clip grab share: drawn inverted into the window's back buffer from the
// press point to the pointer until the button is released, the window
// scrolling when the pointer is held at an edge.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

// Results of TrackRubberBand.
inline constexpr int32_t kRubberBandDone = 0;
inline constexpr int32_t kRubberBandPowerChanged = -1;
// The band ended before one was drawn (released without moving, or the
// window had to scroll first): the corners were not written, so the caller
// must not use them.
inline constexpr int32_t kRubberBandNotDrawn = 1;

inline constexpr int32_t kUseToolPen = -1;

struct RubberBandBounds {
    int32_t minX = 0, minY = 0, maxX = 999999, maxY = 999999;
};

// start: the press in window pixels (snapped when snapping applies). The
// corners come back in diagram pixels at the window's zoom (window point plus
// scroll). penStyle / penWidth -1: the drawing tool's. powerState 0 (or 3): no
// simulation; else the state that must hold, -1 answered when it changes.
int32_t TrackRubberBand(int32_t window, bool snap, gdi::POINT start, bool autoScroll, const RubberBandBounds& bounds,
                        gdi::POINT& corner1, gdi::POINT& corner2, int32_t penStyle, int32_t penWidth,
                        int32_t powerState);

} // namespace relaywright
