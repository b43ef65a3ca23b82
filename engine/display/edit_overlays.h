#pragma once
// The overlays of edit mode, drawn over the ladder grid while the circuit is
// stopped: the link lines from an assignment's parent (or a group's first
// member) to its other cells, for the assignment worked on and for the
// highlight-group entries, and the highlight of the connecting lines under
// the mouse in the connecting-lines mode.

#include "engine/display/symbol_box.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace rw16 {

struct OverlayView {
    gdi::HDC dc = 0;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    float zoom = 1.0f;
};

// One link line between the symbols of two cells, stopping short of both boxes.
void drawLinkLine(const OverlayView& view, const PixelBox& from, const PixelBox& to, int32_t colour);

void drawAssignmentLinks(const OverlayView& view);
void drawGroupLinks(const OverlayView& view);
// The connecting-line highlight by its mode: 0 a whole rung or column, any
// other a contiguous range.
void drawConnectingLineHighlight(const OverlayView& view);

} // namespace rw16
