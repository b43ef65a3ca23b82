#pragma once
// What the display shows and in which colours: the outlines switch, the text
// layout type and the mapping of drawing colours into the active colour
// scheme.

#include <cstdint>

namespace rw16 {

// Scheme words the display reads.
inline constexpr int32_t kBackgroundColourWord = 29;

bool outlinesShown();
int32_t outlinesFlag();
// 0: text boxes leave space between cells; 1: text boxes extended in all directions.
int32_t textLayoutType();

// The colour to draw with in scheme 0 (screen) or 1 (printing): unchanged for
// printing or while the conversion option is off, else the scheme's own
// version of the nearest of the sixteen basic colours.
int32_t convertToSchemeColor(int32_t scheme, int32_t colour);
// Index 0..15 of the basic colour nearest to the colour.
int32_t closestBasicColourIndex(int32_t colour);
int32_t backgroundColour();

} // namespace rw16
