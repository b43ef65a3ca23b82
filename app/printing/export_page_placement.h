#pragma once
// The single page of a PDF export in "Single Page" mode, placed over the
// scaled diagram: by one of nine alignments (AlignPage), by steps, or by a
// drag. The page is the rectangle of page (1, 1) on the locked layer
// "PAGES", unlocked only while it moves.

#include "app/printing/export_page_layout.h"

#include <cstdint>

namespace relaywright {

// Moves the page by the alignment's shift (export_window_rules.h), places
// the legend in its lower-right corner and keeps the view centre where it
// was relative to the page's lower-left corner. False without a page.
bool AlignPage(ExportPageLayout& layout, int16_t horizontal, int16_t vertical);

// Moves the page by `offset`; with `placeLegend` the legend follows (a
// step does, a drag does not).
void MovePage(ExportPageLayout& layout, cad::Point offset, bool placeLegend);

// The page's fill while it is dragged, and at rest (palette 255).
inline constexpr cad::Colour kDraggedPageFill = cad::Colour::fromRgb(185, 245, 255);
void ShowPageDragged(ExportPageLayout& layout, bool dragged);

} // namespace relaywright
