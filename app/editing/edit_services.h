#pragma once
// What the edits reach of the rooms above editing: the symbol library
// (app/symbols), the workbook's action links and the documents' focus
// (app/documents), the print preview of a block (app/printing). Every member
// starts empty: the library window sets its members when it is made, the
// start-up fills in the others (FillRoomServices, app/startup/room_services.h).
// An empty member is skipped, a question answers false and a symbol 0 (as
// with no library loaded). Tests set the members they need and put the
// previous ones back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

struct CellPosition; // app/display/cell_position.h

struct EditServices {
    // Whether a symbol is selected in the library window.
    std::function<bool()> librarySymbolSelected;
    // The selected library symbol in the diagram's symbol table, loaded when
    // it is not there yet; 0 when none is selected or it failed.
    std::function<int32_t()> selectedLibrarySymbol;
    // A right click on an empty cell: a pick for it armed, the window shown.
    std::function<void(int32_t rung, int32_t plane, int32_t column)> armLibraryPick;
    // The symbol shown and selected in the window, its library loaded.
    std::function<void(const std::string& libraryName, const std::string& symbolName)> showSymbolInLibrary;
    // Operation 2 points every action of `document`'s links that names the
    // cell at the new cell; 4 removes them (app/documents/action_links.h).
    std::function<void(int32_t document, int32_t operation, int32_t rung, int32_t plane, int32_t column,
                       int32_t newRung, int32_t newPlane, int32_t newColumn)>
        UpdateWorkbookActionLinks;
    // The cells `document`'s links name, each once (app/documents/action_links.h).
    std::function<std::vector<CellPosition>(int32_t document)> actionLinkCells;
    // The symbol menu's "send" items: a one-action link into the workbook.
    std::function<void(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action)>
        SendActionLinkToWorkbook;
    // Whether a text document has the keyboard focus.
    std::function<bool()> documentHasFocus;
    // The diagram print preview of the rungs and columns given.
    std::function<void(int32_t rungStart, int32_t rungEnd, int32_t columnStart, int32_t columnEnd)> previewBlock;
};
EditServices& editServices();

} // namespace relaywright
