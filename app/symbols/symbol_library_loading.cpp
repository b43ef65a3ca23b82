/*
 * Loads a symbol library into the shared SymbolLibraryState and the engine's picture store, and
 * keeps track of which library is shown. The folder and internal name live in the program
 * settings, the file name in the state, so setShownLibrary writes to both.
 * LoadLibraryInSymbolLibrary empties the state, opens the file and lets readLibrary fill
 * directory, pictures, search result and selection in that order. A failure inside readLibrary
 * becomes an exception, which the caller turns into a cleared state and kLibraryNotLoaded.
 */
#include "app/symbols/symbol_library_loading.h"

#include "app/dialogs/message_box.h"
#include "app/editing/library_listing.h"
#include "app/editing/library_loading.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/settings/settings.h"
#include "app/symbols/library_search.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <cmath>
#include <filesystem>
#include <exception>

namespace relaywright {

namespace {

constexpr float kNewestLibraryVersion = 1.1F;
constexpr int32_t kMostLibraryObjects = 32767;

// Returns a reference into the settings, so assigning through it changes the stored folder or name
// directly.
FileLocation& librarySlot() { return programSettings().fileLocations[kSymbolLibraryFiles]; }

void showLibraryWarning(const std::string& text) { showLibraryMessage(text, msgbox::kIconWarning); }

// Carries no text: whoever throws it has already shown the message, and the catch must not show
// another.
struct LoadFailed : std::exception {};

// The parts of the load that can fail; each failure has shown its message.
void readLibrary(std::FILE* file, int32_t startPercent, int32_t totalPercent, const std::string& typedWords,
                 const ProgressSink& progress)
{
    SymbolLibraryState& library = symbolLibrary();
    const std::string name = libraryName();
    // Shows the warning and hands back the exception, so that each check below can report and
    // leave in one statement.
    const auto readError = [&] {
        showLibraryWarning("Error reading the library [" + name + "].");
        return LoadFailed{};
    };
    rw::FileHeader header;
    // The caller may pass a file it has already read from, so the position is not taken for
    // granted.
    std::fseek(file, 0, SEEK_SET);
    if (ReadFileHeaderRecord(file, header) != 0) throw readError();
    if (header.version > kNewestLibraryVersion) {
        showLibraryMessage("The library you are trying to load was created with a version of The Relaywright program "
                           "that is newer than the one that you are currently running and cannot be loaded. You will "
                           "need to upgrade to a newer version of The Relaywright program before you can load this "
                           "library.",
                           msgbox::kIconInformation);
        throw LoadFailed{};
    }
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file, library.directory, count, error);
    if (error != 0 || count < 0) throw readError();
    library.symbolCount = count;

    // The engine's picture indexes and the fill level are 16-bit: a fuller
    // library cannot be shown.
    int32_t percent = 0;
    // Pictures get the first three quarters of the progress range and the fill level the rest: for
    // start 0 and total 100, pictures take 0 to 75 and the fill level starts at 76 with a span of
    // 24. Halves round to even: for total 50, 38.5 becomes 38 and the span of 11.5 becomes 12. A
    // negative start is passed on as -1.
    const double fillStart = startPercent < 0 ? -1 : rw::roundHalfEven(startPercent + 0.75 * totalPercent + 1);
    const double fillSpan = rw::roundHalfEven(totalPercent - (0.75 * totalPercent + 1));
    // Runs before the pictures although its share of the progress comes last, because its object
    // count decides whether they may be loaded at all.
    const int32_t objects = GetLibraryFillLevel(file, percent, fillStart, fillSpan, error, progress);
    if (error != 0 || objects > kMostLibraryObjects) throw readError();

    const double pictureStart = startPercent < 0 ? -1 : startPercent;
    LoadLibraryPicturesIntoEngine(file, pictureStart, rw::roundHalfEven(totalPercent * 0.75), count,
                                  library.pictureRanges, library.directory, progress);

    // The typed words are kept under the selected tab, if there is one. They are reduced to what a
    // tabs line can hold, while the search below still gets them as typed.
    if (LibraryTab* tab = library.selectedTab >= 0 && library.selectedTab < static_cast<int32_t>(library.tabs.size())
                              ? &library.tabs[static_cast<size_t>(library.selectedTab)]
                              : nullptr)
        tab->words = keepableTabWords(rw::le::trim(typedWords));
    // Needs the directory read above; the grid is brought into range only after the search has
    // settled what is displayed.
    applySearchExpression(library, loadingSearchExpression(library.GetSelectedLibraryTabCaption(), typedWords),
                          false);
    LibraryGrid& grid = library.grid;
    grid.normalise();
    // The selection was carried over from before the load and may lie past the end now. If entry
    // 40 was selected and the last one displayed is entry 25, the selection becomes 25.
    const int32_t lastShown = library.directoryIndexAt(grid.displayTotal);
    if (library.selection.selected() > lastShown) library.selection.list.front() = lastShown;
    // Set last, so a load that fails on the way leaves the 0 from ClearLibraryState.
    library.percentFull = percent;
}

} // namespace

void showLibraryMessage(const std::string& text, int32_t icon)
{
    ShowMessageBox(text, msgbox::kOk | icon, kProgramTitle, nullptr, "", 0, nullptr, 0, kMessageMaxWidth);
}

std::string libraryFolder() { return librarySlot().folder; }
std::string libraryName() { return librarySlot().name; }

void setLibraryFolder(const std::string& folder) { librarySlot().folder = folder; }

std::string defaultLibraryFolder()
{
    // A folder set in the application's folders wins; otherwise the standard folder name below the
    // data root is used.
    const AppFolders& folders = appFolders();
    return folders.symbolLibraries.empty() ? JoinPath(folders.dataRoot, kSymbolLibrariesFolderName)
                                           : folders.symbolLibraries;
}

bool isDefaultLibraryFolder()
{
    // Outer blanks and trailing slashes do not count, so "/data/lib//" equals "/data/lib". The
    // size test keeps a lone "/" from becoming empty. Letter case does count.
    const auto bare = [](std::string folder) {
        folder = rw::le::trim(folder);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    };
    return bare(libraryFolder()) == bare(defaultLibraryFolder());
}

void setShownLibrary(const std::string& name, const std::string& fileName)
{
    // Only records which library is shown; its contents come with a later
    // LoadLibraryInSymbolLibrary.
    librarySlot().name = name;
    symbolLibrary().fileName = fileName;
}

int32_t SelectedLibrarySymbolInDiagram()
{
    const SymbolLibraryState& library = symbolLibrary();
    const int32_t index = CurrentLibrarySymbol();
    // Returns 0 when no library is shown or the current index is not a directory entry; index 0 is
    // the unused element.
    if (library.fileName.empty() || index <= 0 || index >= static_cast<int32_t>(library.directory.size())) return 0;
    const std::string name = library.directory[static_cast<size_t>(index)].name;
    const std::string shownName = libraryName();
    // A symbol the engine already holds under this library and name is reused, so repeated calls
    // do not append it again. Otherwise it is loaded from the file and its new index returned, or
    // 0 if that fails.
    const int32_t loaded = ISSYMBOLLOADEDINLADSYMBOLARRAY(shownName.c_str(), name.c_str());
    if (loaded > 0) return loaded;
    int32_t appended = 0;
    LibraryLoadContext context;
    context.shownLibraryName = shownName;
    constexpr bool kCheckRecord = false;
    if (LoadSymbolFromLibrary(libraryFolder(), library.fileName, index, appended, kCheckRecord, context) != 0)
        return 0;
    return appended;
}

void ClearLibraryState()
{
    SymbolLibraryState& library = symbolLibrary();
    // Each list keeps its element 0, because directory, pictures and display positions count from
    // 1. The file name, the tabs and the selected tab are left alone.
    library.directory.assign(1, rw::symlib::DirectoryEntry{});
    library.pictureRanges.assign(1, rw::kEmptyRange);
    library.displayList.assign(1, 0);
    library.symbolCount = 0;
    library.percentFull = 0;
    library.grid.showList(0);
    library.selection = LibrarySelectionState{};
    SIZELIBPICDATAARRAY(0, 0);
}

int32_t LoadLibraryInSymbolLibrary(std::FILE* file, int32_t startPercent, int32_t totalPercent,
                                   const std::string& typedWords, const ProgressSink& progress)
{
    SymbolLibraryState& library = symbolLibrary();
    // Saved across ClearLibraryState so that a reload keeps the scroll position and the selected
    // symbol; readLibrary later pulls both back into range. A multiple selection is not kept.
    const int32_t first = library.grid.first;
    const LibrarySelectionState selection = library.selection;
    ClearLibraryState();
    library.grid.first = first;
    library.selection = selection;
    library.selection.resetMultiple();

    const std::string path = JoinPath(libraryFolder(), library.fileName);
    // Having no library to show counts as loaded, with an empty grid and no message.
    if (library.fileName.empty()) {
        library.grid.showList(0);
        return kLibraryLoaded;
    }
    // Opened even when the caller passes a file, but read from only when it does not. A caller's
    // file is therefore enough, even if the path cannot be opened.
    LibraryFile opened(path, "rb");
    const auto fail = [&] {
        // Forgetting the file name makes later calls treat the window as having no library, rather
        // than trying the same file again. The name in the settings stays.
        library.fileName.clear();
        ClearLibraryState();
        return kLibraryNotLoaded;
    };
    if (!file && !opened) {
        if (!std::filesystem::exists(toFileSystemPath(path)))
            showLibraryWarning("The library " + rw::codepage::toUpper(libraryName()) + " cannot be found.");
        else
            showLibraryWarning("Error reading the library [" + libraryName() + "].");
        return fail();
    }
    try {
        readLibrary(file ? file : opened.get(), startPercent, totalPercent, typedWords, progress);
    } catch (const LoadFailed&) {
        return fail();
    } catch (const std::exception& error) {
        showLibraryWarning("The error " + rw::codepage::toUpper(error.what()) +
                           " has occurred while trying to load the library [" + libraryName() + "].");
        return fail();
    }
    return kLibraryLoaded;
}

} // namespace relaywright
