#pragma once
// Zoom of the three display entries: 0 and 1 the diagram windows, 2 the 100 %
// reference entry from which window geometry is derived. A change of a
// window's zoom rescales its text styles, symbol sizes, cell pitch and
// crossover box, then recomputes both windows' display records.

#include "shared/records/font_options.h"

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kReferenceEntry = 2;
inline constexpr int32_t kLastDiagramWindow = 1;

// Zero for an entry outside 0..2.
float zoomFactor(int32_t entry);
int32_t zoomOrigin(int32_t entry);

// The zoom to divide by: a zoom of 0 (a window not yet set up) counts as 1.
float divisorZoom(float zoom);

// round(zoom x value), the scaling every zoomed size goes through.
int32_t zoomed(float zoom, double value);

// The window's text style follows the zoom: the font size exactly, the last
// three values rounded; the text boxes keep their 100 % size.
void zoomTextStyle(rw::FONTOPTIONS& target, const rw::FONTOPTIONS& source, float zoom);

} // namespace rw16
