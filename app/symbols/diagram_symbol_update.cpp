/*
 * Brings the symbols stored in the diagram up to the versions in their library files.
 * UpdateDiagramSymbols handles the system library first, then the library named by the caller or,
 * for a blank name, those the diagram's symbols refer to. For each library,
 * UpdateSymbolsFromLibrary looks up the matching diagram symbols, tries the cross-reference table
 * for names it cannot find, and replaces symbols whose library version is higher. The counts it
 * gathers decide which message and which list of failures the user sees.
 */
#include "app/symbols/diagram_symbol_update.h"

#include "app/dialogs/program_window.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/library_edits.h"
#include "app/editing/library_listing.h"
#include "app/editing/library_loading.h"
#include "app/editing/library_messages.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/symbols/update_results_dialog.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace relaywright {

namespace {

constexpr const char* kSystemLibraryFile = "SYS_LIB.SLB";
constexpr int32_t kSystemSymbols = 10;

// The form in which names are compared: both sides must pass through it, and findEntry expects its
// name argument already converted.
std::string key(std::string_view text)
{
    return rw::codepage::toUpper(rw::le::trim(text));
}

std::vector<std::string> splitAtCommas(const std::string& line)
{
    // Starting with one part makes the count commas plus one: "A,B" gives two parts and an empty
    // line one. Dropping '\r' lets a table with Windows line ends match too.
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == ',') parts.emplace_back();
        else if (c != '\r') parts.back() += c;
    }
    return parts;
}

struct LibraryVersions {
    std::vector<DirectoryEntry> entries; // 1..N
    std::vector<float> versions;         // 1..N
};

// Nothing (no entries) when the file is missing, locked or no library.
LibraryVersions readLibraryVersions(const std::string& path)
{
    LibraryVersions library;
    const auto image = path.empty() ? std::nullopt : ReadLibraryImage(path);
    const auto header = image ? rw::FileHeader::decode(image->bytes) : std::nullopt;
    if (!header || !IsSymbolLibraryHeader(*header)) return library;
    library.entries = image->entries;
    // Sized like entries, so an index from findEntry is valid in both vectors.
    library.versions.resize(image->entries.size());
    for (int32_t i = 1; i <= image->count(); ++i) library.versions[static_cast<size_t>(i)] = image->version(i);
    return library;
}

// The first entry of the library, the name, class type and class; 0 when none.
int32_t findEntry(const LibraryVersions& library, const std::string& name, const rw::LADSYMBOL& symbol)
{
    // Slot 0 is not searched, which leaves 0 free to mean "not found".
    for (size_t i = 1; i < library.entries.size(); ++i) {
        const DirectoryEntry& entry = library.entries[i];
        if (key(entry.name) == name && entry.classType == symbol.ClassType && entry.symbolClass == symbol.Class)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// A name that fills its whole field has no terminating zero, so the length is bounded by the field
// size.
std::string text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

// Returns "" both when the table cannot be opened and when it lacks the name; only the first case
// sets errorText.
std::string LookUpSymbolNameCrossReference(const std::string& tablePath, const std::string& name,
                                           std::string& errorText)
{
    errorText.clear();
    std::ifstream table(toFileSystemPath(tablePath));
    if (!table) {
        errorText = std::strerror(errno);
        return "";
    }
    const std::string wanted = key(name);
    for (std::string line; std::getline(table, line);) {
        const std::vector<std::string> parts = splitAtCommas(line);
        // Lines without exactly two parts are passed over, and the first match wins: "OLD,NEW"
        // turns "old" into "NEW".
        if (parts.size() == 2 && key(parts[0]) == wanted) return rw::le::trim(parts[1]);
    }
    return "";
}

std::vector<std::string> GetDiagramLibraryNames()
{
    std::vector<std::string> names;
    for (int32_t i = 1; i <= GETUBLADSYMBOL(); ++i) {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(i, symbol);
        const std::string name = key(text(symbol.LibraryName, sizeof symbol.LibraryName));
        // The system library is left out because UpdateDiagramSymbols updates it separately. The
        // name is in upper case here, so the constant must be too.
        if (name.empty() || name == kSystemLibraryName) continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// Adds to counts without clearing them, so one set can collect several libraries. A library that
// cannot be read has no entries, and each diagram symbol that names it is then counted as failed.
int32_t UpdateSymbolsFromLibrary(const std::string& folder, const std::string& fileName,
                                 const std::string& libraryName, const std::string& crossReferencePath,
                                 SymbolUpdateCounts& counts)
{
    const LibraryVersions library = readLibraryVersions(fileName.empty() ? "" : JoinPath(folder, fileName));
    const bool system = key(fileName) == kSystemLibraryFile;
    // Slots 1 to 10 belong to the system library and the others start at 11. The upper bound is
    // cut to the table: with 6 symbols the system pass covers 1 to 6 and another library's pass
    // covers none.
    const int32_t first = system ? 1 : kSystemSymbols + 1;
    const int32_t last = system ? std::min(kSystemSymbols, GETUBLADSYMBOL()) : GETUBLADSYMBOL();
    const std::string wantedLibrary = key(libraryName);
    for (int32_t i = first; i <= last; ++i) {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(i, symbol);
        if (key(text(symbol.LibraryName, sizeof symbol.LibraryName)) != wantedLibrary) continue;
        std::string name = key(text(symbol.SymbolName, sizeof symbol.SymbolName));
        int32_t found = findEntry(library, name, symbol);
        if (found == 0) {
            std::string ignored;
            name = key(LookUpSymbolNameCrossReference(crossReferencePath, name, ignored));
            if (!name.empty()) {
                // Counted as soon as the table has a replacement name, so a symbol whose new name
                // is missing from the library too counts both here and as failed.
                ++counts.crossReferenced;
                found = findEntry(library, name, symbol);
            }
        }
        // The lists show the name stored in the diagram, not the one from the cross-reference
        // table.
        const std::string symbolName = rw::le::trim(text(symbol.SymbolName, sizeof symbol.SymbolName));
        if (found == 0) {
            ++counts.failed;
            counts.failedList.emplace_back(symbolName, rw::le::trim(libraryName));
            continue;
        }
        // An equal version is left alone: 1.5 against 1.5 changes nothing and is not counted,
        // while 1.75 in the library replaces 1.5.
        if (library.versions[static_cast<size_t>(found)] <= symbol.Version) continue;
        ReplaceDiagramSymbolWithLibraryVersion(folder, fileName, i, found, true);
        ++counts.updated;
        counts.updatedList.emplace_back(symbolName, rw::le::trim(libraryName));
    }
    if (counts.updated > 0) {
        SetDiagramModified();
        // The old pictures must not come back through Undo.
        ResetUndoRedo();
    }
    return 0;
}

std::string UpdateReportText(const SymbolUpdateCounts& counts)
{
    if (counts.updated == 1) return "1 symbol in the diagram was successfully updated.";
    if (counts.updated > 1)
        return std::to_string(counts.updated) + " symbols in the diagram were successfully updated.";
    // With failures and no updates the text is empty, and the caller shows only the list of
    // failures.
    return counts.failed == 0 ? "No symbols needed updating." : "";
}

void UpdateDiagramSymbols(const std::string& libraryFolder, const std::string& libraryName)
{
    const std::string crossReference = JoinPath(appFolders().programFiles, kCrossReferenceTableName);
    // The system library has its own counts, which are not reported: its updates and failures
    // appear in neither the message nor the list.
    SymbolUpdateCounts system;
    UpdateSymbolsFromLibrary(appFolders().library, kSystemLibraryFile, kSystemLibraryName, crossReference, system);

    SymbolUpdateCounts counts;
    const std::vector<std::string> names =
        rw::le::trim(libraryName).empty() ? GetDiagramLibraryNames() : std::vector<std::string>{libraryName};
    for (const std::string& name : names)
        UpdateSymbolsFromLibrary(libraryFolder, FindLibraryFileByInternalName(name, libraryFolder), name,
                                 crossReference, counts);
    RedrawDiagramWindows();

    const std::string report = UpdateReportText(counts);
    if (!report.empty()) ShowCaptionedMessage(report, "  Update Diagram Symbols", kMessageOk | kMessageIconInformation);
    if (counts.failedList.empty()) return;
    frmUpdateDiagramSymbolsResults results(programWindow());
    for (const auto& [symbol, library] : counts.failedList) results.AddItem(symbol, library);
    results.exec();
}

} // namespace relaywright
