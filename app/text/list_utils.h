#pragma once
// The program's dynamic-array routines. An array is a vector whose index is
// the element number, so a 1-based array leaves element 0 unused and the upper
// bound is size() - 1 (-1 for an array without elements). Each routine says
// which elements it visits.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace relaywright {

using TextArray = std::vector<std::string>;

// 1 when one of elements 1..upper equals `text` exactly, else 0.
int32_t IsStringInArray(const TextArray& array, std::string_view text);
// The first of elements 0..upper equal to `text` (exactly, or compared
// upper-cased by the code page's rule), -1 when none.
int32_t FindStringInArray(const TextArray& array, std::string_view text, bool exact);
// The first of elements 1..upper equal to `value`, 0 when none.
int32_t FindLongInArray(std::span<const int32_t> array, int32_t value);
// Appends `text` and returns the new upper bound.
int32_t AppendStringToArray(TextArray& array, std::string text);
// Inserts `text` at `index` clamped to 0..upper (taken before growing) and
// returns the new upper bound.
int32_t InsertStringInArray(TextArray& array, int32_t index, std::string text);
// Keeps elements 0..upper whose trimmed text is not empty, in order; an array
// left without one becomes one empty element.
void RemoveEmptyStrings(TextArray& array);

// Entries of five 16-bit values; the first of entries 1..upper whose first
// three are a, b, c gets d (when d >= 0) and e (when e >= 0).
using CellEntry = std::array<int16_t, 5>;
void SetCellEntryValues(std::vector<CellEntry>& entries, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);

bool PointArraysEqual(std::span<const gdi::POINT> first, std::span<const gdi::POINT> second);
// The bounds of points 0..lastIndex (cut to the array); all zero without points.
gdi::RECT GetPointsBoundingBox(std::span<const gdi::POINT> points, int32_t lastIndex);
// The union of rectangles 1..count (cut to the array): the first taken as it
// is, later empty ones (left = right and top = bottom) skipped; all zero for
// count < 1.
gdi::RECT UnionRectangles(std::span<const gdi::RECT> rectangles, int32_t count);

// Set bits among bit 0 of words 1 and 2 and bits 0, 2, 4, 6 of word 5 (0-based
// word numbers) of a connection record; missing words count nothing.
int32_t CountConnectionBits(std::span<const int32_t> words);

} // namespace relaywright
