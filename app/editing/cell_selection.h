#pragma once
// Making and clearing the selection of cells (the program's highlighted
// block) and the Select All command. The engine marks the cells and measures
// the block; these routines keep the program's HighlightedArea, its
// rectangles and the Cut and Copy items in step with it.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <string_view>

namespace relaywright {

inline constexpr std::string_view kPartialTransformerMessage =
    "A transformer has been partially selected. To include a transformer, make sure all of the transformer is in "
    "the selected area, including the connecting wires. If you do not want the transformer included make sure that "
    "none of it falls into the selected area.";
inline constexpr std::string_view kPartialComponentMessageEnd =
    " has been only partially selected. To be included, make sure the entire item is in the selected area.";
inline constexpr std::string_view kBothLayersUnusableMessage = "Both layers are locked or invisible.";
inline constexpr std::string_view kNothingToSelectMessage = "Nothing to select.";

// Highlights the cells whose symbol boxes meet the band of the two corners
// (diagram pixels of the window), measures the block and computes its
// rectangles in both windows (with description boxes when asked); Cut and
// Copy are enabled. A block that takes part of a transformer or of a
// multi-cell symbol is refused: the message is shown, the release of the
// mouse awaited, the cells cleared again, and the answer is 1 (the caller
// then clears all selections). Otherwise 0, also when the band met no cell
// (then nothing changes).
int32_t SelectCellsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool withDescriptions);

// Clears every cell's highlight and the block; Cut and Copy are disabled
// unless drawing objects are still selected.
void ClearCellSelection();
// Deselects the drawing objects, clears the block and refreshes the toolbars.
void ClearAllSelections();
// ClearAllSelections and a redraw, when anything is selected.
void ClearSelectionAndRedraw();
// The Select All command: on a selection it only deselects; else it selects
// every drawing object and every used cell of the usable layers.
void SelectAll();

enum SelectionKind : int32_t {
    kNothingSelected = 0,
    kCellsAndObjectsSelected = 1,
    kCellsSelected = 2,
    kObjectsSelected = 3,
};
// Objects count as selected when one is the selected object or a group
// container exists.
SelectionKind GetSelectionKind();

} // namespace relaywright
