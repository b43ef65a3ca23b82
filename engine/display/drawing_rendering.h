#pragma once
// Rendering of the drawing layer: the diagram's objects (set 0) with their
// text boxes and the handles of the selection, the legend of a print page,
// the long-rectangle segments of print mode 2, and the text of a drawing
// text box through the formatting text box.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rw16 {

// Scheme words of text boxes.
inline constexpr int32_t kEditedTextWord = 48;
inline constexpr int32_t kTextBoxFrameWord = 53;
// Print mode 2 cuts rectangle sides into segments of this many pixels.
inline constexpr int32_t kRectangleSegment = 2000;
// Minimum half sizes for the midpoint handles of the selection.
inline constexpr int32_t kHandleMinHalfSize = 8;

// Draws a wrapped text into a box through the formatting text box: device
// context, formatting box window, text, line height, box (left, top, right,
// bottom), layout bits (0 centred, 1 right, 2 centred vertically, 3 bottom).
// The cell-text module installs the routine; without one no text is drawn.
using DescriptionTextDrawer = std::function<void(gdi::HDC dc, int32_t formatBox, const std::string& text,
                                                 int32_t lineHeight, const gdi::RECT& box, int32_t layoutBits)>;
DescriptionTextDrawer setDescriptionTextDrawer(DescriptionTextDrawer drawer);

// One text of a drawing text box and how it is set.
struct BoxText {
    std::string text;
    std::string face;       // trimmed of blanks here
    int32_t fontHeight = 0; // CreateFontA height
    int32_t style = 0;      // TextStyle bits: 4 bold, 5 italic, 6 underline, 0..3 layout
    int32_t layoutBits = 0;
    int32_t colour = 0;
    int32_t lineHeight = 0;
    gdi::RECT box{};        // the box in the device context's pixels
};
// Places the formatting text box over the box (one pixel in), gives it the
// font and text, and draws the text; the font is released afterwards.
void drawBoxText(gdi::HDC dc, const BoxText& text);

// The segments (start, length) a side from `first` to `last` is cut into.
std::vector<std::pair<int32_t, int32_t>> sideSegments(int32_t first, int32_t last, int32_t segment);



} // namespace rw16
