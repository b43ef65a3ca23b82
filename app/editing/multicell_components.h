#pragma once
// Multi-cell components (PLC I/O modules, terminal strips, variable speed
// drives, soft starters): adding one from its data file through the
// Components menu, selecting one's cells as the highlighted block, and the
// question before one is deleted. The engine reads the file and places the
// component (LOADMULTICELLSYMBOLDATAFILE); the program reports the result,
// selects the new component and scrolls it into view.

#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

// One Components menu command's module: its browser mode, the remembered
// file slot, the engine's file kind and the undo kind.
struct MultiCellComponentKind {
    int32_t browserMode = 0;
    int32_t fileSlot = 0;
    int32_t fileKind = 0;
    int32_t undoKind = 0;
};
// Menu kind 0 PLC I/O, 1 terminal strip, 2 variable speed drive, 3 soft
// starter; none for another value.
std::optional<MultiCellComponentKind> multiCellComponentKind(int32_t kind);

// The loader's message for result `result` of a file of `fileKind`; "" none.
std::string multiCellLoadMessage(int32_t result, int32_t fileKind);

// Loads the module data file as a component of `fileKind` (1 to 4) from the
// given start position, after clearing every selection. 1 when the caller may
// remember the file (inserted, or refused for lack of room), else 0; the
// messages are shown here, and an inserted component marks the diagram
// modified. `symbol`, `rung` and `column` get the new component and its
// first cell.
int32_t LoadMultiCellSymbolFile(const std::string& folder, const std::string& name, int32_t fileKind,
                                int32_t startRung, int32_t startColumn, int32_t& symbol, int32_t& rung,
                                int32_t& column);

// The Components menu's module commands: the file browser in the kind's
// mode at its remembered file; unless cancelled, undo of the kind's undo kind
// and the load; a new component is selected and scrolled into view.
void InsertMultiCellComponent(int32_t kind);

// Selects the cells under the component's outline as the highlighted block.
void SelectMultiCellSymbol(int32_t symbol);

// "Are you sure you want to delete the <name>?"; Yes deletes the selection.
void ConfirmDeleteMultiCellSymbol(int32_t symbol);
std::string deleteMultiCellSymbolQuestion(int32_t symbol);

} // namespace relaywright
