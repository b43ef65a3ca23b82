#pragma once
// Bringing the diagram's own copies of library symbols up to date: a diagram
// symbol whose library holds the same name, class type and class in a higher
// version takes the library's version in place. Names changed in later
// libraries are followed through the cross-reference table ("old, new" per
// line; a missing table means no renames). Symbols that cannot be found are
// listed in frmUpdateDiagramSymbolsResults.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace relaywright {

// (symbol name, library name), both trimmed.
using SymbolAndLibrary = std::pair<std::string, std::string>;

struct SymbolUpdateCounts {
    int32_t updated = 0;
    int32_t crossReferenced = 0;
    int32_t failed = 0;
    std::vector<SymbolAndLibrary> updatedList;
    std::vector<SymbolAndLibrary> failedList;
};

inline constexpr const char* kSystemLibraryName = "SYSTEM LIBRARY";
inline constexpr const char* kCrossReferenceTableName = "Symbol Name Cross Reference Table.dat";

// The new name of `name` (trimmed, case ignored) from the table at
// `tablePath`; "" when there is none or the table cannot be read (then
// `errorText` says why).
std::string LookUpSymbolNameCrossReference(const std::string& tablePath, const std::string& name,
                                           std::string& errorText);
// The distinct library names of the diagram's symbols, trimmed and
// upper-cased, in the order of first use, without "SYSTEM LIBRARY".
std::vector<std::string> GetDiagramLibraryNames();
// Updates the diagram symbols of one library file (system symbols 1 to 10 for
// "SYS_LIB.SLB", the others for any other file). 0.
int32_t UpdateSymbolsFromLibrary(const std::string& folder, const std::string& fileName,
                                 const std::string& libraryName, const std::string& crossReferencePath,
                                 SymbolUpdateCounts& counts);

// The message shown after an update; "" when none is shown.
std::string UpdateReportText(const SymbolUpdateCounts& counts);

// The Edit menu's "Update Older Symbols In Diagram": every library of the
// diagram (`libraryName` empty) or the one named, in `libraryFolder`.
void UpdateDiagramSymbols(const std::string& libraryFolder, const std::string& libraryName);

} // namespace relaywright
