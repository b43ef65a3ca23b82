#pragma once
// The symbol box of a cell in diagram pixels, from the 100 % reference sizes
// (SymbolSize and DisplayRecord of entry 2) scaled by a zoom. Neighbouring
// cells share a one-pixel seam: a column advances by the pitch minus 1. A
// plane-0 box sits in its rung with a vertical line stub above and below; the
// plane-1 box of (rung, column) is centred on the line between rung and
// rung + 1, midway between the vertical lines of column and column + 1.

#include <cstdint>

namespace rw16 {

// Inclusive rectangle.
struct PixelBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The reference sizes the symbol geometry reads (SymbolSize and DisplayRecord
// of entry 2), as reals so every product is computed before it is rounded once.
struct ReferenceSizes {
    double box;       // S0: side of the square symbol box
    double hLine;     // S1: horizontal line length
    double vLine;     // S2: vertical line length
    double centre;    // S3: offset of the box centre from its top or left edge
    double pitchX;    // P0
    double pitchY;    // P1
    double leftEdge;  // X0
    double upperEdge; // Y0
};
ReferenceSizes referenceSizes();

// The two edges of a box along one axis (left and right, or top and bottom).
struct PixelSpan {
    int32_t low = 0;
    int32_t high = 0;
};
// The box's left and right edges depend on its column and plane only, its
// top and bottom on its rung and plane: a search over a block of cells
// measures each column and each rung once.
PixelSpan symbolColumnSpan(const ReferenceSizes& sizes, float zoom, int32_t column, int32_t plane);
PixelSpan symbolRungSpan(const ReferenceSizes& sizes, float zoom, int32_t rung, int32_t plane);

int32_t symbolBoxLeft(float zoom, int32_t column, int32_t plane);
int32_t symbolBoxRight(float zoom, int32_t column, int32_t plane);
int32_t symbolBoxTop(float zoom, int32_t rung, int32_t plane);
int32_t symbolBoxBottom(float zoom, int32_t rung, int32_t plane);
// The box less the scroll offsets.
PixelBox symbolBox(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t hScroll, int32_t vScroll);

} // namespace rw16
