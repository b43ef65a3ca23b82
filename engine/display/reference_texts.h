#pragma once
// The texts that rung-number symbols (class 25) and contact-location symbols
// (class 26) show in place of their pictures: on the screen in run view and in
// troubleshooting access mode, in print always. A rung number is drawn beside
// its cell box in the rung-number font size and justification; a contact
// location lists the rung numbers of the coil's contacts (an underlined one
// for a normally-closed contact), wrapping inside the display rectangle of its
// run of cells and ending with "..." where the next line would not fit.

#include "engine/display/symbol_box.h"
#include "engine/model/ladder_cells.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string_view>

namespace rw16 {

inline constexpr int32_t kRungNumberClass = 25;
inline constexpr int32_t kContactLocationClass = 26;

bool isReferenceSymbolClass(int32_t symbolClass);

// `window` names the display entry whose zoom sizes the font (2 in print); a
// scheme of 0 draws in the screen scheme, any other value in the printing one.
void drawRungNumberText(gdi::HDC dc, int32_t window, const PixelBox& box, int32_t number, int32_t scheme);
// `display` is the text's rectangle relative to the box (left and top 0).
void drawContactLocationText(gdi::HDC dc, int32_t window, const PixelBox& box, const gdi::RECT& display,
                             std::string_view text, int32_t scheme);

// The text of a cell whose symbol has one of the two classes: property 2
// rounded as the rung number; entry property 1 (rounded, when above 0) of the
// contact-location table.
void drawReferenceSymbolText(gdi::HDC dc, int32_t window, const PixelBox& box, int32_t symbolClass,
                             const PackedCell& cell, int32_t scheme);

} // namespace rw16
