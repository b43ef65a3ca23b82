#pragma once
// Reading the library of slot 3 (folder and name in the file locations, the
// file name in the library state) into the library state: its directory,
// its first-frame pictures into the engine's library picture table, the
// display list of the current search and its fill level. The window draws
// the result; the messages go through the program's message box.

#include "app/editing/library_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kLibraryLoaded = 0;
inline constexpr int32_t kLibraryNotLoaded = -1;

// The folder and name of slot 3.
std::string libraryFolder();
std::string libraryName();
// The library folder becomes `folder` (the window is cleared by its caller).
void setLibraryFolder(const std::string& folder);
// "Symbol Libraries" under the data root.
std::string defaultLibraryFolder();
// Whether the library folder is the default one (trailing "/" ignored).
bool isDefaultLibraryFolder();
// Points slot 3 at a library: its name, and its file name in the folder.
void setShownLibrary(const std::string& name, const std::string& fileName);

// A library of a folder: its file name (with its extension) and its name.
struct ListedLibrary {
    std::string fileName;
    std::string name;
};
// The libraries of `folder`, in the listing's file order.
std::vector<ListedLibrary> librariesIn(const std::string& folder);
// Their names.
std::vector<std::string> libraryNamesIn(const std::string& folder);
// The file of the library named `name` in `folder`; "" when none.
std::string libraryFileNamed(const std::string& name, const std::string& folder);
// The file name of `fileName` when it is a library of `folder`, else "".
std::string libraryNameOfFile(const std::string& folder, const std::string& fileName);
// A library of version 1.0 is rewritten in the current format first (a
// backup kept); false after the message when that fails.
bool upgradeIfOld(const std::string& folder, const std::string& fileName);
// The program's message box with an OK button, titled "The Relaywright".
void showLibraryMessage(const std::string& text, int32_t icon);

// The library's selected symbol in the diagram symbol table (loaded when it
// is not there yet); 0 when there is none or it failed.
int32_t SelectedLibrarySymbolInDiagram();

// Empties the loaded library (directory, pictures, display list, selection)
// and sizes the engine's picture table to 0.
void ClearLibraryState();

// Loads the library of slot 3 (`file` open on it, or nullptr to open it
// here), filters it by the selected tab and `typedWords`, and computes its
// fill level. Progress from `startPercent` over `totalPercent` (a negative
// start shows none). kLibraryNotLoaded after a message; the state is then
// cleared. A fresh load (nothing shown) selects the first symbol shown; a
// reload keeps the view and the selection as far as they still fit.
int32_t LoadLibraryInSymbolLibrary(std::FILE* file, int32_t startPercent, int32_t totalPercent,
                                   const std::string& typedWords, const ProgressSink& progress = {});

} // namespace relaywright
