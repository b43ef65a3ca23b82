#pragma once
// The connecting lines of a cell: the line from each end of its symbol box
// into the gap towards the neighbouring cell (left/right on plane 1,
// top/bottom on plane 0), and the extra stubs at the box corners that
// junctions need. Also the solid/dashed style of the line ends of the
// highlighted block, and the connecting-line pass of the grid painting.

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/ladder_cells.h"
#include "shared/records/display.h"
#include "shared/records/highlighted_area.h"

#include <cstdint>

namespace rw16 {

// Bits of a cell's line byte (LTLine, RBLine).
inline constexpr int32_t kLinePresentBit = 0;
inline constexpr int32_t kShapeBit = 1;

// Scheme word of wires with no other colour (and unpowered wires while running).
inline constexpr int32_t kWireColourWord = 45;

// The line of one end: from one pixel outside the box, the reference line
// length times the zoom long (less the centre offset for a short line). A
// negative colour draws with the pen the device context holds.
void drawConnectingLine(float zoom, gdi::HDC dc, int32_t plane, LineSide side, const PixelBox& box, int32_t colour,
                        bool shortLine, int32_t penStyle, int32_t penWidth);

// What the extra stubs of a cell are drawn with.
struct ExtraLinePaint {
    int32_t powerState = 0;
    int32_t colour = 0;   // edit view, without wire colours
    int32_t overhang = 0; // added to every stub's length
    int32_t scheme = 0;   // 0 screen, 1 printing
    int32_t penWidth = 1;
};
void drawExtraLines(gdi::HDC dc, const rw::SymbolSize& size, const PackedCell& cell, CellAddress address,
                    const PixelBox& box, const ExtraLinePaint& paint);

// -2 no line end in the block, -1 mixed, 0 all solid, 1 all dashed.
int32_t highlightedLineStyle(const rw::HighlightedArea& area);
// Sets every line end of the block solid or dashed; the number changed.
int32_t setHighlightedLineStyle(const rw::HighlightedArea& area, bool dashed);

// The colour of a wire style, or `fallback` when the style is not in the table.
int32_t wireStyleColour(int32_t style, int32_t fallback);

// The flow colour of the power source reaching a mask (its highest source),
// converted for the scheme; 0 when no source colours it.
int32_t flowColourOfMask(int32_t scheme, int64_t mask);

// The extra stubs of every visible cell of the pass's block: the grid
// painting's first step, beneath the symbols.
void paintExtraLineStubs(const DisplayPass& pass);
// The connecting lines of every cell of the block whose line shows: the last
// pass of the grid painting.
void paintConnectingLines(const DisplayPass& pass);

} // namespace rw16
