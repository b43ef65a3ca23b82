#pragma once
// Finding and listing symbol libraries by their internal name (the
// 50-character description after the header), finding a symbol's directory
// entry by name, and fitting a text to a width.

#include "app/editing/library_file.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/user.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr const char* kSymbolLibrariesFolderName = "Symbol Libraries";

enum LibraryItemKind : int32_t {
    kItemInternalName = 2,        // the internal name
    kItemFileAndInternalName = 3, // "file name [internal name]", both fitted to the list
};

// The "*.slb" files of the folder (extension case ignored) in file-name
// order, the order every listing uses.
std::vector<std::string> LibraryFilesOf(const std::string& folder);

// The file name of the first library of the folder whose internal name equals
// `libraryName` (both trimmed, case ignored); "" when none.
std::string FindLibraryFileByInternalName(const std::string& libraryName, const std::string& folder);

// Fills the list with the libraries of `folder` (empty: "Symbol Libraries"
// under `dataRoot`). With `warnOfDuplicates` a further library of a name
// already listed shows the duplicate-name warning.
void ListSymbolLibraries(user::HWND list, const std::string& folder, int32_t itemKind, bool warnOfDuplicates,
                         const std::string& dataRoot = {});

// The text, or when it is not narrower than width + 1 pixels in the font, its
// first k characters and "..." for the largest k that fits (at least one).
std::string FitTextToWidth(gdi::HFONT font, const std::string& text, int32_t widthTwips);

// i when entry i is the first of that name and has that class type and class;
// -i when the first of that name has another class type or class; 0 when no
// entry has the name. Names compare trimmed, case ignored.
int32_t FindDirectoryEntryByName(const std::vector<DirectoryEntry>& entries, const std::string& name,
                                 int32_t classType, int32_t symbolClass);

} // namespace relaywright
