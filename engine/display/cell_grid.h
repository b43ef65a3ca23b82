#pragma once
// The ladder-grid layer of a diagram window: extra stubs, symbols and wires,
// the assignment-mode markers and group ellipses, cell numbers and
// power-point labels (pass 1); the empty symbol boxes and dotted guide lines
// of edit mode (pass 2); the connecting lines of every cell (pass 3).

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"
#include "engine/model/ladder_cells.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

namespace rw16 {

// One call of the grid painting: the block of rungs and columns, the window's
// client area (window pixels), its scroll offsets and zoom, the wire pen width.
struct CellGridCall {
    gdi::HDC dc = 0;
    int32_t window = 0;
    const int32_t* clip = nullptr;
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    float zoom = 1.0f;
    int32_t penWidth = 1;
};
void paintCellGrid(const CellGridCall& call);

// The grid layer painter the set-up installs for `DisplayLayer::Symbols`.
void paintCellGridLayer(const DisplayPass& pass);

// The label of the power point at a cell ("Power  Point  1A"), wrapped in the box.
void drawPowerPointLabel(gdi::HDC dc, const PixelBox& box, CellAddress cell, float zoom);

} // namespace rw16
