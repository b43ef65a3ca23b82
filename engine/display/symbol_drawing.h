#pragma once
// Drawing a symbol from its draw primitives: each primitive is placed into
// the cell (`placePrimitive`), coloured (an override, the power flow at its
// connection points, its own colours, or the disabled look) and drawn through
// the drawing primitives, later ones over earlier ones. Also the symbol layer
// of the display frame: every visible symbol of the repainted block.

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"
#include "engine/display/symbol_placement.h"
#include "engine/model/ladder_joints.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace rw16 {

// Drawing modes; each hides the primitives whose display bit of that number is set.
enum SymbolDrawingMode : int32_t { kDrawPowerOff = 0, kDrawPowerOn = 1, kDrawPrinting = 2 };
inline constexpr int32_t kNoHiddenMode = -1;

// Scheme words of the disabled look.
inline constexpr int32_t kDisabledSymbolWord = 48;

// How a run of primitives is coloured and drawn.
struct SymbolPaint {
    int32_t hiddenMode = kNoHiddenMode;
    int32_t printing = 0;     // non-zero: scheme 1 and exact coordinates
    int32_t penWidth = 1;
    bool symbolColours = true; // false: scheme colours 48 (pen) and 29 (fill)
    int32_t colourOverride = -1;
    int32_t fillOverride = 0;
    const int64_t* flowFlags = nullptr; // masks of connection points 1..6, or none
};

// Primitives first..last of a packed array whose element 0 is at `base`.
void drawSymbolPrimitives(gdi::HDC dc, const SymbolPlacement& placement, const uint8_t* base, int32_t first,
                          int32_t last, const SymbolPaint& paint);

// The symbol of a cell at its frame and rotation, with the box's top-left as origin.
void drawCellSymbol(gdi::HDC dc, CellAddress cell, const PixelBox& box, int32_t mode, int32_t printing, float zoom,
                    int32_t penWidth);

// Font height of a text primitive: -round(MulDiv(points, 96, 72) x zoom).
int32_t symbolTextHeight(int32_t pointSize, float zoom);
void drawSymbolText(gdi::HDC dc, const PixelBox& box, int32_t pointSize, int32_t colour, int32_t code, float zoom,
                    bool exact);

// The symbols of the pass's block that meet its client rectangle, coloured
// by the power flow while the diagram runs.
void paintSymbolLayer(const DisplayPass& pass);

} // namespace rw16
