#pragma once
// Display geometry derived from the 100 % reference sizes: the DisplayRecord
// of each display entry (cell pitch, diagram size in pixels, margins), the
// diagram's size up to a cell, and how many columns or rungs fit into the
// largest diagram the program allows.

#include "shared/vbmath.h"

#include <cstdint>

namespace rw16 {

// A zoomed coordinate or length in whole pixels (rounded half to even).
inline int32_t toPixels(double value) { return rw::roundHalfEven(value); }

// A diagram may be at most 95.5 % of 32767 pixels wide or high at 100 %.
inline constexpr float kDiagramSizeFactor = 0.955f;
inline constexpr int32_t kLargestPixelCoordinate = 32767;
// Cell pitches are at least this, so a column or rung always advances.
inline constexpr int32_t kSmallestCellPitch = 2;

// Recomputes the DisplayRecord of entry 0..2; with `copyToReference` the
// result also becomes entry 2.
void computeDisplayRecord(int32_t entry, bool copyToReference);

} // namespace rw16
