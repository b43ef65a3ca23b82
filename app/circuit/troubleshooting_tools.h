#pragma once
// The trainee's tools under troubleshooting access: the caption of the
// edit-mode context menu's one replace command (the menu is
// app/editing/troubleshooting_menu.h), the replacement itself (a device is
// made whole again and the log says so), the list of defective symbols and
// the prompt that sets a log's size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// The replace command's caption for the cell: "Replace The Wire", or for the
// cell (a child: its parent) "Replace The " + its class's common name when it
// has no description, else "Replace '" + the description on one line + "'".
std::string replaceMenuCaption(int32_t rung, int32_t plane, int32_t column);

// Asks, then clears the defect of the cell's component (a contact: of its
// device and all the device's contacts; a fuse: shown intact again), logs the
// replacement and marks the diagram modified. An empty cell or a No: nothing.
void ReplaceComponent(int32_t rung, int32_t plane, int32_t column);

// One row of the defect list: name, defect text, rung, column, plane text.
struct DefectiveSymbolRow {
    std::string name, defect;
    int32_t rung = 0, column = 0;
    std::string plane;
};
// The defective wires and symbols of the used area in walking order: a
// set-1 defect code above 0, or a blown fuse.
std::vector<DefectiveSymbolRow> DefectiveSymbolRows();
// The row as the list takes it: columns separated by line feeds.
std::string defectiveListLine(const DefectiveSymbolRow& row);

// Opens the defect list modally over the main window.
void ShowDefectiveSymbolList();

// The log size prompt for log 0 (simulation) or 1 (troubleshooting); a value
// taken is stored in the log maximum table (at least 1, at most 99999) and
// handed to the engine.
void ShowLogSizeDialog(int32_t log);
// The stored size for the entered text: its number raised to 1; nullopt for
// anything but digits (the size stays).
std::optional<int32_t> logSizeFromEntry(std::string_view text);

} // namespace relaywright
