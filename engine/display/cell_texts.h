#pragma once
// The texts of the ladder cells: description texts of symbol cells, wire
// numbers of wire cells (both wrapped through the hidden formatting text
// box) and the four single-line terminal-ID texts of any cell. Each layer
// draws with its window's text style, gives every text the box of the symbol
// geometry, outlines the boxes while editing, and draws texts only above the
// smallest text zoom.

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"

#include <cstdint>
#include <string_view>

namespace rw16 {

// At this zoom or less the boxes are outlined but no text is drawn.
inline constexpr float kSmallestTextZoom = 0.4f;

// Scheme words of the box outlines.
inline constexpr int32_t kTerminalIdOutlineWord = 40;
inline constexpr int32_t kWireNumberOutlineWord = 41;
inline constexpr int32_t kDescriptionOutlineWord = 42;

// Layout bits of a wrapped text: 0 centred, 1 right-aligned, 2 centred
// vertically, 3 at the bottom; none: from the top left.
enum TextLayoutBit : int32_t { kCentred = 1, kRightAligned = 2, kMiddle = 4, kBottom = 8 };

// What a cell-text layer works with.
struct CellTextPass {
    gdi::HDC dc = 0;
    int32_t window = 0;
    const int32_t* clip = nullptr;
    int32_t outlines = 0;
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    int32_t scheme = 0; // 0 screen, 1 printing
    float zoom = 0.0f;
};

void drawDescriptionTexts(const CellTextPass& pass);
void drawWireNumberTexts(const CellTextPass& pass);
void drawTerminalIdTexts(const CellTextPass& pass);

// A text wrapped by the formatting box (whose font, size and text the caller
// has set), line by line into the box.
void drawWrappedText(gdi::HDC dc, int32_t formatBox, std::string_view text, int32_t lineHeight,
                     const PixelBox& box, int32_t layoutBits);
// Terminal-ID text n of the ID-box array into the box of its type.
void drawIdBoxText(gdi::HDC dc, int32_t type, int32_t plane, int32_t index, const PixelBox& box);
// The box's frame (to one pixel beyond its right and bottom), solid or
// dotted, filled with the fill colour.
void drawTextBoxOutline(gdi::HDC dc, const PixelBox& box, int32_t pen, bool solid, int32_t fill);

} // namespace rw16
