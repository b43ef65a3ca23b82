#pragma once
// Crossover marks: where a horizontal and a vertical wire of the ladder grid
// cross (four line ends meet) or join in a tee (three), a mark tells whether
// the wires join or pass: a dot, a plain crossing, a hop or a gap, in the
// wires' colours (while running, the colours of the power in each wire).

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"

#include <cstdint>

namespace rw16 {

// Drawing styles of one mark.
enum CrossoverStyle : int32_t {
    kCrossingPlain = 0,
    kCrossingDot = 1,
    kHorizontalHops = 2,
    kVerticalHops = 3,
    kHorizontalGap = 4,
    kDotOnly = 5,
};

void drawCrossover(float zoom, gdi::HDC dc, int32_t style, const PixelBox& box, int32_t horizontalColour,
                   int32_t verticalColour, int32_t background);
void drawCrossoverBox(gdi::HDC dc, const PixelBox& box, int32_t baseColourIndex);

struct CrossoverPass {
    gdi::HDC dc = 0;
    int32_t window = 0;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    int32_t outlines = 0;
    PixelBox visible;
    int32_t printing = 0; // 0 screen, 1 paper
};
// The marks of one cell's junctions: its right end, and in column 1 its left end.
void drawCellCrossovers(const CrossoverPass& pass, int32_t rung, int32_t column);
// The marks of a block of cells and two cells around it.
void drawCrossovers(const CrossoverPass& pass, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                    int32_t lastColumn);

} // namespace rw16
