#pragma once
// The program's one highlighted block record (rw::HighlightedArea, its fields
// read in app/editing/highlighted_area.h), which the redraw hands the engine
// to draw the marker from.

#include "shared/records/highlighted_area.h"

#include <array>
#include <cstdint>

namespace relaywright {

rw::HighlightedArea& highlightedArea();

// The record as the 38 values the engine's display calls take (DISPLAYSCREEN).
using HighlightedAreaValues = std::array<int32_t, 38>;
HighlightedAreaValues engineValues(const rw::HighlightedArea& area);

} // namespace relaywright
