/*
 * Keeps the one symbol library state and carries out search, selection and pick on it as plain
 * data, without drawing. A search turns directory entries into the display list, and grid
 * positions are translated through that list back to directory indices, which is what the
 * selection stores. Both lists count from 1, so 0 can stand for no symbol throughout. The window
 * calls these functions and then redraws what changed.
 */
#include "app/symbols/symbol_library_state.h"

#include "app/records/colour_scheme_record.h"
#include "app/symbols/library_search.h"
#include "app/tables/global_values.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <utility>

namespace relaywright {

int32_t SymbolLibraryState::directoryIndexAt(int32_t displayPosition) const
{
    // With displayList {0, 7, 9}, position 2 gives directory index 9, while positions 0 and 3 give
    // 0.
    if (displayPosition < 1 || displayPosition >= static_cast<int32_t>(displayList.size())) return 0;
    return displayList[static_cast<size_t>(displayPosition)];
}

int32_t SymbolLibraryState::GetLibraryDisplayIndexFromArrayIndex(int32_t directoryIndex) const
{
    if (directoryIndex <= 0) return 0;
    // The search starts past element 0, so displayList must never lose that placeholder.
    // applySearchExpression puts it back whenever it rebuilds the list.
    const auto found = std::find(displayList.begin() + 1, displayList.end(), directoryIndex);
    return found == displayList.end() ? 0 : static_cast<int32_t>(found - displayList.begin());
}

bool SymbolLibraryState::highlighted(int32_t displayPosition) const
{
    const int32_t index = directoryIndexAt(displayPosition);
    return index > 0 && (index == selection.selected() || selection.inMultiple(index));
}

const LibraryTab* SymbolLibraryState::currentTab() const
{
    if (selectedTab < 0 || selectedTab >= static_cast<int32_t>(tabs.size())) return nullptr;
    return &tabs[static_cast<size_t>(selectedTab)];
}

int32_t ClassTypeColour(int32_t classType)
{
    const auto& types = globalValues().data.classTypes;
    if (classType < 0 || classType >= static_cast<int32_t>(types.size())) return kBasicColours[0];
    // The mask keeps the low four bits, so the table index stays within 0 to 15: a backColour of
    // 18 picks entry 2.
    return kBasicColours[static_cast<size_t>(types[static_cast<size_t>(classType)].backColour) & 15U];
}

SymbolLibraryWindowRecord& symbolLibraryWindowRecord()
{
    static SymbolLibraryWindowRecord record;
    return record;
}

std::string SymbolLibraryState::GetSelectedLibraryTabCaption() const
{
    const LibraryTab* tab = currentTab();
    return tab ? tab->caption : std::string();
}

SymbolLibraryState& symbolLibrary()
{
    static SymbolLibraryState state;
    return state;
}

void resetSymbolLibraryState()
{
    SymbolLibraryState fresh;
    // The state object stays in place and just its contents are exchanged, so references from
    // symbolLibrary() remain valid. The old contents go away with the local.
    std::swap(symbolLibrary(), fresh);
}

int32_t CurrentLibrarySymbol() { return symbolLibrary().selection.selected(); }

int32_t FindLibrarySymbol(const std::string& name)
{
    const auto& directory = symbolLibrary().directory;
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(name));
    // The first match wins when two entries share a name.
    for (size_t i = 1; i < directory.size(); ++i)
        if (rw::codepage::toUpper(rw::le::trim(directory[i].name)) == wanted) return static_cast<int32_t>(i);
    return 0;
}

void applySearchExpression(SymbolLibraryState& library, const std::string& expression, bool selectFirst)
{
    const std::vector<int32_t> matching = ParseSearchExpression(library.directory, expression);
    library.displayList.assign(1, 0);
    library.displayList.insert(library.displayList.end(), matching.begin(), matching.end());
    LibraryGrid& grid = library.grid;
    // This is read before showList, which may change grid.first; afterwards a first fill could no
    // longer be told from a refill.
    const bool freshView = grid.first <= 0;
    grid.showList(static_cast<int32_t>(matching.size()));
    if (grid.displayTotal == 0) {
        library.selection.list.front() = 0;
        return;
    }
    if (selectFirst || freshView) library.selection.list.front() = library.displayList[1];
}

void selectCell(SymbolLibraryState& library, int32_t cell)
{
    const int32_t index = library.directoryIndexAt(cell);
    library.selection.list.front() = index;
    library.selection.PickedSymbol = index;
    if (index > 0) library.selection.add(index);
}

void pressCell(SymbolLibraryState& library, int32_t cell, bool shift, bool ctrl)
{
    LibrarySelectionState& selection = library.selection;
    const int32_t index = library.directoryIndexAt(cell);
    if (index <= 0) return;
    if (shift) {
        selection.resetMultiple();
        // The anchor is looked up after resetMultiple, so that call has to leave the selected
        // symbol in element 0. With the selected symbol at position 5, a press on 3 adds positions
        // 3, 4 and 5. The selected symbol does not move, so a continuing drag measures from the
        // same anchor. If the search has filtered the anchor out, the range is the pressed cell
        // alone.
        const int32_t anchor = library.GetLibraryDisplayIndexFromArrayIndex(selection.selected());
        const int32_t from = anchor > 0 ? std::min(anchor, cell) : cell;
        const int32_t to = anchor > 0 ? std::max(anchor, cell) : cell;
        for (int32_t p = from; p <= to; ++p) selection.add(library.directoryIndexAt(p));
        // A range is a multiple selection of its own: Esc clears it.
        selection.MultipleSelectionActive = true;
    } else if (ctrl) {
        selection.MultipleSelectionActive = true;
        // A pick of -1 is not above 0, so finishPickForCell will refuse to place after a Ctrl
        // press.
        selection.PickedSymbol = -1;
        if (selection.inMultiple(index)) selection.remove(index);
        else selection.add(index);
    } else {
        selection.resetMultiple();
        selectCell(library, cell);
    }
}

bool finishPickForCell(SymbolLibraryState& library)
{
    // The answer is worked out before the pick's fields are cleared. They are cleared in both
    // cases, so callers that need the cell must copy it beforehand.
    const bool place = library.selection.PickedSymbol > 0 && library.AutoSetRung > 0 &&
                       !library.selection.MultipleSelectionActive;
    library.AutoSetRung = 0;
    library.PickPending = false;
    return place;
}

} // namespace relaywright
