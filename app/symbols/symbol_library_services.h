#pragma once
// What the rest of the program calls of the symbol library window: showing
// and hiding it, the pick for a cell, the redraw check of the poll, its
// set-up at start-up and the tabs file at the end. The window's state is
// symbol_library_state.h; the window itself symbol_library_window.h.

#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace relaywright {

// The main window's current-symbol box picSymbol0, where the selected
// symbol's picture shows: its size (nullopt without the box) and the picture
// shown in it. The main window sets both as it is built; while they are
// empty no picture is drawn.
struct CurrentSymbolBox {
    std::function<std::optional<QSize>()> size;
    std::function<void(const QImage& picture)> show;
};
CurrentSymbolBox& currentSymbolBox();

// show non-zero: checks View > "Symbol Library", shows, enables and focuses
// the window and records it as visible; 0: unchecks the item, hides the
// window, gives the focus to the main window and records it as hidden.
void ShowSymbolLibraryWindow(int32_t show);
bool IsSymbolLibraryWindowVisible();
// A change of the main view: the window shows over the ladder diagram when
// it is recorded as visible and hides over a document; the record stays, so
// the window comes back with the diagram.
void ShowSymbolLibraryForMainView(bool ladderDiagramView);
// View > "Symbol Library": shows the window when hidden, else hides it; a
// waiting pick for a cell is dropped.
void ToggleSymbolLibraryWindow();

// A right click on an empty diagram cell: the pick becomes 0; unless the
// window is shown, a pick for the cell is armed and the window shown.
void ArmPickForCell(int32_t rung, int32_t plane, int32_t column);

// Places the picked symbol into the cell a pick waited for (the diagram
// editor's placement, undo cleared, rung usage and pictures refreshed,
// the diagram redrawn). Tests replace it through pickPlacement().
void placePickedSymbol(int32_t rung, int32_t plane, int32_t column);
std::function<void(int32_t rung, int32_t plane, int32_t column)>& pickPlacement();

// After the library shown changed on disk (a symbol saved): reloads it
// keeping the view and re-applies the selected tab. Nothing before the
// window is made.
void ReloadSymbolLibraryWindow();

// The poll's check: redraws the grid when a redraw is pending.
void SymbolLibraryCheckForUpdate();
// After a colour change: the grid waits for its redraw (the next check) and
// the main window's current-symbol box is painted again now.
void RepaintSymbolLibraryForScheme();

// Start-up: places the window from its record, fills the chooser, chooses
// the stored library, applies the stored zoom and tab. The window stays
// hidden; ShowSymbolLibraryAtStart shows it when the settings say so.
void SetUpSymbolLibraryWindow();
// The tab the start-up selects: the saved tab name, "All" when it is blank.
std::string savedLibraryTab();
void ShowSymbolLibraryAtStart();

// "Symbol Library Tabs.dat" in the program files folder.
std::string symbolLibraryTabsPath();
// Writes the tab bar's line to the tabs file: 0, or -1 on failure.
int32_t SaveSymbolLibraryTabs();

} // namespace relaywright
