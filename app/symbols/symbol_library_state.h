#pragma once
// The symbol library window's state: the loaded library (directory, picture
// ranges in the engine's library picture table, the display list the search
// keeps), the grid, the selection and the pick for a cell, and the tabs.
// Other subsystems read and set it (the diagram editor places the selected
// symbol and arms a pick); everything here runs without a window.

#include "app/symbols/library_grid.h"
#include "app/symbols/library_tabs.h"
#include "shared/records/symbol.h"
#include "shared/symbol_library_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct SymbolLibraryState {
    // Slot 3 of the file locations holds the library's folder and name; this
    // is its file name ("" none loaded).
    std::string fileName;
    std::vector<rw::symlib::DirectoryEntry> directory; // 1-based, element 0 unused
    std::vector<rw::PTRRANGE> pictureRanges;          // 1-based: first-frame pictures, 0 and -1 none
    std::vector<int32_t> displayList{0};              // 1-based: directory index of each display position
    int32_t symbolCount = 0;
    int32_t percentFull = 0;
    LibraryGrid grid;
    LibrarySelectionState selection;
    // The diagram editor waits for a pick for the cell (AutoSetRung 0: none).
    bool PickPending = false;
    int32_t AutoSetRung = 0, AutoSetHorzVert = 0, AutoSetCol = 0;
    bool SymbolLibraryRedrawPending = true;
    bool showClassColors = true;
    std::vector<LibraryTab> tabs{LibraryTab{"All", ""}};
    int32_t selectedTab = 0;
    bool visible = false;

    int32_t directoryIndexAt(int32_t displayPosition) const;
    int32_t GetLibraryDisplayIndexFromArrayIndex(int32_t directoryIndex) const;
    // Drawn highlighted: in the multiple selection or the selected symbol.
    bool highlighted(int32_t displayPosition) const;
    const LibraryTab* currentTab() const;
    std::string GetSelectedLibraryTabCaption() const;
};
SymbolLibraryState& symbolLibrary();
// Back to the start state (tests).
void resetSymbolLibraryState();

// What the settings keep of the window between runs: its placement as the
// window reports it (twips), its show-at-start text as read and the caption
// of the selected tab ("" none). It outlives the window and its state.
struct SymbolLibraryWindowRecord {
    bool visible = false;
    float left = 0, top = 0, width = 0, height = 0;
    std::string showAtStart;
    std::string selectedTab;
};
SymbolLibraryWindowRecord& symbolLibraryWindowRecord();

// The base colour (0x00BBGGRR) of the class type's colour; black for a type
// the class table does not hold.
int32_t ClassTypeColour(int32_t classType);

// The selected symbol's directory index (selection element 0), 0 none.
int32_t CurrentLibrarySymbol();
// The directory index of the symbol named `name` (trimmed, case ignored); 0 none.
int32_t FindLibrarySymbol(const std::string& name);

// Fills the display list from the expression and fits the visible range to
// it: with cells, the first shown when nothing was, and the first displayed
// symbol selected when `selectFirst`; without, nothing shown or selected.
void applySearchExpression(SymbolLibraryState& library, const std::string& expression, bool selectFirst);

// SetHighlightedCell's selection for a cell > 0: the selected symbol and the
// pick become its directory index (0 past the list), and it joins the
// multiple selection.
void selectCell(SymbolLibraryState& library, int32_t cell);
// One cell of a press or drag on the grid (hit cell > 0): Shift ranges from
// the selected symbol to the cell, Ctrl toggles it in the multiple
// selection, neither selects it.
void pressCell(SymbolLibraryState& library, int32_t cell, bool shift, bool ctrl);

// A left release on the grid without Shift while a pick is pending: whether
// the picked symbol goes into the waiting cell. The pick is then over.
bool finishPickForCell(SymbolLibraryState& library);

} // namespace relaywright
