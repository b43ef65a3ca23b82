#pragma once
// The troubleshooting tools on the diagram: the two test-probe leads and the
// jumper clips drawn at the connection points they are clipped to, the lamp
// of the probe's meter, and what lies under the mouse (a lead, a clip, or a
// connection point to clip to). Leads and clips are drawn from the pictures
// of their records, mirrored by the record's mirroring bits so that several
// at one point do not cover each other.

#include "engine/display/symbol_box.h"
#include "engine/model/ladder_cells.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace rw16 {

// Lead 0 (green) or 1 (red): drawn while the probes are shown and the lead is attached.
void drawProbeLead(gdi::HDC dc, int32_t lead, int32_t hScroll, int32_t vScroll, float zoom);
// Clip 1..8: drawn while it is attached; clips without a picture draw nothing.
void drawJumperClip(gdi::HDC dc, int32_t clip, int32_t hScroll, int32_t vScroll, float zoom);

// The meter's lamp, lit or dark, in a width x height picture.
void drawMeterLamp(gdi::HDC dc, int32_t width, int32_t height, bool lit);

// The connection point (1..6) of the cell whose hot square, of half-size
// `half` around its point on the box, holds (x, y); 0 when none. Only the
// points the cell has take part.
int32_t connectionAtPoint(const PackedCell& cell, int32_t x, int32_t y, const PixelBox& box, int32_t plane,
                          int32_t half);

struct ConnectionHit {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    int32_t connection = 0;
};
// The first connection point under the client point of window 0 or 1 in the
// window's visible block (rung, column, plane order); all 0 when none.
ConnectionHit connectionUnderPoint(int32_t window, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll);

// The lead (0, 1) or clip (1..8) whose picture covers the client point,
// found by drawing it into the test device context so that the point falls
// on its pixel (0, 0); -1 (leads) or 0 (clips) when none. The lowest number
// wins where pictures overlap.
int32_t probeLeadUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t hScroll,
                            int32_t vScroll);
int32_t jumperClipUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t hScroll,
                             int32_t vScroll);

} // namespace rw16
