#pragma once
// What a transformer draws beside its middle cell's symbol: the short winding
// lines beyond its three cells (in the power's colour while it runs), the
// jumper brackets of a parallel or series primary, its seven terminal labels
// and, while stopped, the letters "P" and "S" that tell primary from secondary.

#include "engine/display/symbol_box.h"
#include "platform/gdi/gdi_types.h"
#include "shared/records/display.h"
#include "shared/records/power.h"

#include <cstdint>

namespace rw16 {

// Bits 0, 1 and 2: the first, middle and last cell lie in the block; 0 none.
int32_t transformerCellsInBlock(const rw::XFMR& t, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                int32_t lastColumn);

// Screen (scheme 0) or paper (scheme 1).
struct TransformerPaint {
    gdi::HDC dc = 0;
    int32_t window = 0;
    int32_t printing = 0;
    int32_t penWidth = 1;
};

void drawTransformerJumpers(const TransformerPaint& paint, int32_t plane, const PixelBox& box, bool enabled,
                            int32_t winding, int32_t orientation);
enum class Winding { Primary, Secondary };
void drawTransformerWindingLines(const TransformerPaint& paint, Winding winding, const rw::SymbolSize& size,
                                 const rw::XFMR& t, const PixelBox& box, int32_t powerState, bool enabled,
                                 int32_t extension);
void drawTransformerLabels(const TransformerPaint& paint, const PixelBox& box, const rw::XFMR& t);

// Every transformer of the diagram whose area meets the visible rectangle.
void drawAllTransformers(gdi::HDC dc, int32_t window, const PixelBox& visible, int32_t hScroll, int32_t vScroll);
void drawTransformerOrientation(gdi::HDC dc, int32_t window, int32_t firstRung, int32_t lastRung,
                                int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll);

} // namespace rw16
