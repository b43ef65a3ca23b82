#pragma once
// What lies under a point of a diagram window: the cell and which part of it
// (symbol, text box, line stub, crossover, power point, transformer), from
// the same geometry the display paints with; and the rung or column under a
// coordinate of the diagram at a display entry's size.

#include "engine/display/symbol_box.h"

#include <cstdint>

namespace rw16 {

enum HotAreaKind : int32_t {
    kHotNothing = 0,
    kHotSymbol = 1,
    kHotDescription = 2,
    kHotIdBox1 = 3, // ..kHotIdBox1 + 3 for ID boxes 1..4
    kHotFirstLine = 7,
    kHotSecondLine = 8,
    kHotCrossover = 9,
    kHotPowerPoint = 10,
    kHotTransformer = 11,
    kHotWireNumber = 19,
};

struct HotArea {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    int32_t kind = kHotNothing;
    PixelBox rect;
};

// The area under a client point of window 0 or 1, searching the window's
// visible block as its last full repaint left it.
HotArea hotAreaAt(int32_t window, int32_t x, int32_t y, int32_t powerState, int32_t hScroll, int32_t vScroll,
                  bool lineExtent);

} // namespace rw16
