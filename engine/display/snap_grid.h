#pragma once
// The snap grid of the drawing layer: its settings (spacings at 100 %, shown,
// snapping on, dot colour), per diagram window a tile and a mask bitmap with
// the dots rendered once (drawn when the dots are first laid on a window
// after they were asked for), the painting of the dots into a device context,
// and the rounding of a coordinate to the grid.

#include <cstdint>

namespace rw16 {

struct SnapGridSettings {
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    int32_t visible = 0;
    int32_t enabled = 0;
    int32_t colour = 0;
};

// A bitmap handed over by the main program: bitmap, memory device context and
// the object the bitmap replaced in that context.
struct SnapGridBitmap {
    int32_t bitmap = 0;
    int32_t dc = 0;
    int32_t previous = 0;
};

SnapGridSettings& snapGridSettings();

// v snapped to the nearest multiple of s (a remainder of exactly s / 2 rounds
// toward zero, a negative one never rounds away), kept within min..max, plus e.
// A spacing of 0 leaves v as it is.
int32_t snapToGrid(int32_t min, int32_t max, int32_t s, int32_t v, int32_t e);

} // namespace rw16
