/*
 * Holds the one picker state that the diagram editor and the library window share, and runs the
 * one-shot placement on it. ArmOneShotPlacement remembers a cell and shows the window;
 * PickLibrarySymbol then sets the symbol, and FinishLibraryPick places it and disarms. Losing the
 * activation first disarms without placing. Opening a library replaces the directory and picture
 * ranges together, so an index means the same symbol in both.
 */
#include "app/editing/symbol_picker.h"

#include "app/editing/library_listing.h"
#include "app/editing/library_loading.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_library_window.h"
#include "app/editing/undo_service.h"
#include "app/frame/paths.h"
#include "app/frame/settings.h"
#include "app/frame/startup.h"
#include "app/mainwindow/diagram_surfaces.h"
#include "shared/cp1252.h"
#include "shared/le_codec.h"
#include "shared/file_header.h"

namespace relaywright {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return rw::cp1252::toUpper(rw::le::trim(a)) == rw::cp1252::toUpper(rw::le::trim(b));
}

void placeIntoWaitingCell()
{
    SymbolLibraryState& library = symbolLibrary();
    // When nothing was placed, the undo steps stay and nothing is redrawn.
    if (PlaceSymbolInCell(library.AutoSetRung, library.AutoSetHorzVert, library.AutoSetCol, 0, true) == 0) return;
    ResetUndoRedo();
    UpdateRungUsage(library.AutoSetRung, library.AutoSetHorzVert);
    RefreshMultiCellSymbolPictures();
    RedrawDiagramWindows();
}

void disarmAndHide()
{
    SymbolLibraryState& library = symbolLibrary();
    // The placement is disarmed before the window is hidden, so a deactivation caused by the
    // hiding finds nothing waiting. Rung 0 alone marks the cell as none; plane and column may keep
    // old values.
    library.AutoSetRung = 0;
    library.AutoPlacePending = 0;
    ShowSymbolLibraryWindow(0);
}

} // namespace

SymbolLibraryState& symbolLibrary()
{
    static SymbolLibraryState state;
    return state;
}

bool OpenSymbolLibrary(const std::string& folder, const std::string& libraryName)
{
    std::string fileName = FindLibraryFileByInternalName(libraryName, folder);
    if (fileName.empty()) {
        const std::vector<std::string> files = LibraryFilesOf(folder);
        if (files.empty()) return false;
        fileName = files.front();
    }
    const std::string path = JoinPath(folder, fileName);
    std::string internalName;
    // The header is checked before the directory is read, and results go into local variables, so
    // a failure returns with the picker's state as it was.
    if (!CheckFileHeader(path, static_cast<int32_t>(rw::FileHeaderType::SymbolLibrary), internalName)) return false;
    LibraryFile file(path, "rb");
    if (!file) return false;
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    if (error != 0 || count < 0) return false;
    std::vector<rw::PTRRANGE> ranges;
    LoadLibraryPicturesIntoEngine(file.get(), -1, -1, count, ranges, entries);

    SymbolLibraryState& library = symbolLibrary();
    // Must be compared before the new folder and file name are stored, or it would be true for
    // every library.
    const bool sameLibrary = library.folder == folder && library.fileName == fileName;
    library.folder = folder;
    library.fileName = fileName;
    library.libraryName = internalName;
    library.entries = std::move(entries);
    library.pictureRanges = std::move(ranges);
    // Even the same file may have shrunk: with 9 elements the last valid index is 8, so a current
    // symbol of 9 falls back to 0.
    if (!sameLibrary || CurrentLibrarySymbol() >= static_cast<int32_t>(library.entries.size()))
        library.LibrarySelection = {0};
    if (SymbolLibraryWindow* window = SymbolLibraryWindow::existing()) window->refill();
    return true;
}

bool EnsureSymbolLibraryOpen()
{
    // A failed opening leaves the file name as it was, so the next show tries again.
    if (!symbolLibrary().fileName.empty()) return true;
    const FileLocation& slot = startupState().settings.fileLocations[kSymbolLibraryFiles];
    return OpenSymbolLibrary(slot.folder, slot.name);
}

int32_t FindLibrarySymbol(const std::string& name)
{
    const std::vector<DirectoryEntry>& entries = symbolLibrary().entries;
    for (size_t i = 1; i < entries.size(); ++i)
        if (sameName(entries[i].name, name)) return static_cast<int32_t>(i);
    return 0;
}

// Needs at least one entry in the selection, since front() on an empty vector is undefined; "none"
// is therefore stored as {0}, not as an empty list.
int32_t CurrentLibrarySymbol() { return symbolLibrary().LibrarySelection.front(); }

void PickLibrarySymbol(int32_t index)
{
    SymbolLibraryState& library = symbolLibrary();
    // An index outside the directory changes nothing, so the earlier symbol and pick remain.
    if (index <= 0 || index >= static_cast<int32_t>(library.entries.size())) return;
    library.LibrarySelection = {index};
    library.LibraryPick = index;
}

void FinishLibraryPick()
{
    SymbolLibraryState& library = symbolLibrary();
    // Without a waiting placement a click only changes the current symbol, and the window stays
    // open.
    if (library.AutoPlacePending == 0) return;
    if (library.LibraryPick > 0 && library.AutoSetRung > 0) placeIntoWaitingCell();
    disarmAndHide();
}

void SymbolLibraryDeactivated()
{
    SymbolLibraryState& library = symbolLibrary();
    if (library.LibraryPick == 0) library.LibraryPick = -1;
    if (library.AutoPlacePending != 0) disarmAndHide();
}

void ArmOneShotPlacement(int32_t rung, int32_t plane, int32_t column)
{
    SymbolLibraryState& library = symbolLibrary();
    library.LibraryPick = 0;
    // With the window already open only the pick is cleared; the cell is not remembered and no
    // placement is armed.
    if (IsSymbolLibraryWindowVisible()) return;
    library.AutoPlacePending = -1;
    library.AutoSetRung = rung;
    library.AutoSetHorzVert = plane;
    library.AutoSetCol = column;
    ShowSymbolLibraryWindow(-1);
}

bool IsSymbolLibraryWindowVisible() { return symbolLibrary().visible; }

void ShowSymbolLibraryWindow(int32_t show)
{
    SymbolLibraryState& library = symbolLibrary();
    library.visible = show != 0;
    // The library is opened before the window is shown, so the first fill already lists it; if
    // that fails, the window still appears.
    if (library.visible) EnsureSymbolLibraryOpen();
    SymbolLibraryWindow::showOrHide(library.visible);
}

void ToggleSymbolLibraryWindow()
{
    // Clearing this flag is enough to drop the placement, as FinishLibraryPick tests it before it
    // looks at the cell.
    symbolLibrary().AutoPlacePending = 0;
    ShowSymbolLibraryWindow(IsSymbolLibraryWindowVisible() ? 0 : -1);
}

void resetSymbolLibrary()
{
    // The state is reset before the window is deleted, so events during the deletion find no
    // placement armed.
    symbolLibrary() = SymbolLibraryState{};
    SymbolLibraryWindow::destroy();
}

} // namespace relaywright
