#pragma once
// The symbol picker: the library whose symbol the diagram editor places, the
// current symbol and the one-shot placement into a remembered cell. Its state
// is the library window's (selection, pick, the cell waiting for a pick); the
// tool window "Symbol Library" (symbol_library_window.h) only shows it and
// turns clicks into the calls below, so everything here runs without a window.

#include "app/editing/library_file.h"
#include "shared/records/symbol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct SymbolLibraryState {
    // The open library: folder, file name and its library name (the
    // description stored in the file); an empty file name: none open.
    std::string folder;
    std::string fileName;
    std::string libraryName;
    std::vector<DirectoryEntry> entries;      // 1-based, element 0 unused
    std::vector<rw::PTRRANGE> pictureRanges;  // 1-based: first-frame pictures in the engine's picture table
    // Directory indexes of the selected symbols; entry 0 is the current symbol (0 none).
    std::vector<int32_t> LibrarySelection{0};
    // The directory index the last plain press picked; 0 after a right click
    // on an empty diagram cell; -1 when the window was deactivated without one.
    int32_t LibraryPick = 0;
    int32_t AutoPlacePending = 0; // -1 while a one-shot placement waits
    int32_t AutoSetRung = 0;      // the cell waiting for a pick; rung 0 none
    int32_t AutoSetHorzVert = 0;
    int32_t AutoSetCol = 0;
    bool visible = false;
};
SymbolLibraryState& symbolLibrary();

// Opens the library named `libraryName` in `folder`; when no library there
// has that name, the first library of the folder. Fills the directory and
// the picture table; keeps the current symbol only when it is the same
// library. False (nothing open) when the folder holds no readable library.
bool OpenSymbolLibrary(const std::string& folder, const std::string& libraryName);
// Opens the library of the settings' symbol library slot unless one is open.
bool EnsureSymbolLibraryOpen();

// The directory index of the symbol named `name` (trimmed, case ignored); 0 none.
int32_t FindLibrarySymbol(const std::string& name);
// The current symbol's directory index (entry 0 of the selection).
int32_t CurrentLibrarySymbol();

// A plain left press on symbol `index` of the library: it becomes the
// current symbol and the pick.
void PickLibrarySymbol(int32_t index);
// The release of a plain left press in the library: while a one-shot
// placement is armed, a picked symbol is placed into the remembered cell;
// armed or not then, it is disarmed and the window hidden.
void FinishLibraryPick();
// The library window lost the activation: an armed placement is disarmed and
// the window hidden; a pick still 0 becomes -1.
void SymbolLibraryDeactivated();
// A right click on an empty diagram cell: the pick becomes 0; unless the
// window is shown, a one-shot placement into the cell is armed and the
// window shown.
void ArmOneShotPlacement(int32_t rung, int32_t plane, int32_t column);

bool IsSymbolLibraryWindowVisible();
// show -1: show the window (opening the library first); 0: hide it.
void ShowSymbolLibraryWindow(int32_t show);
// The View menu's toggle: shows the window when hidden, else hides it; any
// waiting one-shot placement is dropped.
void ToggleSymbolLibraryWindow();

// Back to the start state (tests); the window, when made, is deleted.
void resetSymbolLibrary();

} // namespace relaywright
