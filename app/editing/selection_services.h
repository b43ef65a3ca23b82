#pragma once
// What selecting and clearing cells needs of other parts of the program, as
// the selection code calls it (namespace relaywright::selection): the edit
// toolbar's Cut and Copy items and the diagram windows' toolbars and
// pointers. Each counts its calls in `selectionServiceCalls()` so tests see
// them, and passes them on to the main window when there is one.

#include <cstdint>
#include <optional>

namespace relaywright {

struct SelectionServiceCalls {
    std::optional<bool> cutCopyEnabled; // the last state asked for; nullopt before any
    int32_t toolbarRefreshes = 0;
    int32_t cursorResets = 0;
};
SelectionServiceCalls& selectionServiceCalls();

namespace selection {

// Enables or disables Cut and Copy (items 9 and 10 of the edit toolbar);
// recorded for tests and passed on to the command bars.
void SetCutCopyEnabled(bool enabled);
// Refreshes both diagram windows' toolbars for their current zooms.
void UpdateWindowToolbars();
// Sets the cross-hair pointer on both diagram windows.
void ResetDiagramCursors();

} // namespace selection
} // namespace relaywright
