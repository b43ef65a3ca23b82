#pragma once
// Where the pictures of multi-cell symbols lie in a window: the corners of
// their set-1 objects from the placement records, each symbol's outline, and
// the choice of the picture item every border cell shows.
//
// Main-picture objects (range 0) are placed against the symbol's block, in
// the window's diagram pixels. Picture-item objects (ranges 1..25) are placed
// relative to the cell that shows the item: the anchor slot counts line
// lengths. Coordinates are computed in double and rounded once, halves to even.

#include "engine/display/symbol_box.h"
#include "shared/records/multicell.h"

#include <cstdint>

namespace rw16 {

// The anchor types of a block-relative coordinate.
enum McsAnchor : int32_t {
    kAnchorBefore = 1, // left edge of the column before / top of the rung before (plane 1)
    kAnchorAfter = 2,  // right edge of the column / bottom of the rung (plane 1)
    kAnchorCentre = 3, // the window's centre offset past the plane-1 left edge / plane-0 top
    kAnchorMiddle = 4, // the middle of the block
};

// 0 for a window without display geometry.
int32_t multiCellX(int32_t window, int32_t column, int32_t width, int32_t offset, int32_t cellOffset,
                   int32_t anchor);
int32_t multiCellY(int32_t window, int32_t rung, int32_t height, int32_t offset, int32_t cellOffset,
                   int32_t anchor);

// Writes the corners of set-1 object n for the window: block-relative for
// `pictureItem` false, else relative to the showing cell. Lines keep their
// corner order; other objects get x1 <= x2, y1 <= y2. An object without its
// placement record is left alone.
void placePictureObject(int32_t window, const rw::MULTICELLSYMBOL& symbol, int32_t n, bool pictureItem);

// The block's outline in the window: the plane-0 box edges of columns c and
// c + w, the plane-1 box edges of rungs r and r + h.
PixelBox multiCellOutline(int32_t window, const rw::MULTICELLSYMBOL& symbol);

// Chooses `PictureItem` of every border cell of every symbol from the wires
// that meet it from outside.
void choosePictureItems();

} // namespace rw16
