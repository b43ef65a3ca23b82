#include "app/files/app_folders.h"

#include "app/files/paths.h"
#include "shared/code_page.h"
#include "shared/detached_work.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/write_leftovers.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace relaywright {

namespace {

AppFolders& folders()
{
    static AppFolders value;
    return value;
}

// Where FillDataRoot took the shipped files from and put them, and whether
// the marker says the copy is whole.
struct ShippedData {
    std::filesystem::path from;
    std::filesystem::path root;
    bool markedWhole = false;
};

ShippedData& shippedData()
{
    static ShippedData data;
    return data;
}

// One shipped file and its place under the data root.
struct ShippedFile {
    std::filesystem::path source;
    std::filesystem::path target;
};

// The shipped files under `source` (a file or a folder), each paired with its
// place under `target`.
void listShipped(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::vector<ShippedFile>& files)
{
    std::error_code error;
    if (!std::filesystem::is_directory(source, error)) {
        files.push_back({source, target});
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(source, error))
        listShipped(entry.path(), target / entry.path().filename(), files);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path)
{
    rw::WholeFileRead read = rw::readWholeFile(path);
    if (read.error != 0) return std::nullopt;
    return std::move(read.bytes);
}

// A shipped file the data root lacks. Unless the copy is marked whole, an
// empty file where the shipped one is not empty counts as missing: a copy cut
// off by a power loss leaves such. Once it is marked, an empty file is one
// the user emptied.
bool lacks(const ShippedFile& file, bool markedWhole)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file.target, error);
    if (error) return !std::filesystem::exists(file.target, error);
    return !markedWhole && size == 0 && std::filesystem::file_size(file.source, error) > 0 && !error;
}

// A shipped file whose copy in the data root is missing or cut short: shorter
// than the shipped file and equal to its beginning (empty among them), as a
// copy cut off before its flush may leave it. Any other difference is the
// user's own change, and a copy that cannot be read is left as it is.
bool cutShort(const ShippedFile& file)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file.target, error);
    if (error) return !std::filesystem::exists(file.target, error);
    if (size >= std::filesystem::file_size(file.source, error) || error) return false;
    const std::optional<std::vector<uint8_t>> source = readWholeFile(file.source);
    const std::optional<std::vector<uint8_t>> target = readWholeFile(file.target);
    return source && target && target->size() < source->size() &&
           std::equal(target->begin(), target->end(), source->begin());
}

// Written last, once every shipped file is copied and flushed: its absence
// means the copy never completed, so no file in the data root is yet the
// user's own.
std::filesystem::path wholeCopyMarker(const std::filesystem::path& root)
{
    return root / "Program Files" / "Shipped Data Copied.dat";
}

// A data root made before the marker existed counts as whole once a start
// completed in it: the settings file is written only at the end of such a
// run, after its copy was flushed, and its files may be the user's own now.
bool copiedWholeBefore(const std::filesystem::path& root)
{
    std::error_code error;
    return std::filesystem::exists(wholeCopyMarker(root), error) ||
           std::filesystem::exists(root / "Program Files" / "Relaywright.ini", error);
}

// The marker's text: it names the shipped files' list (a digest of their
// places under the data root), so a program that ships more files copies the
// new ones at its first start, and later starts touch none, whatever path
// reaches the root (a home mounted under another name on another computer).
// A marker of absolute places reads as another list: one start checks the
// copy again and writes it anew.
std::string wholeCopyText(const std::vector<ShippedFile>& files, const std::filesystem::path& root)
{
    uint64_t digest = 14695981039346656037ull; // FNV-1a
    for (const ShippedFile& file : files)
        for (const char c : file.target.lexically_relative(root).native() + '\n')
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return "The shipped data was copied whole.\r\nFiles " + std::string(hex) + "\r\n";
}

bool markWholeCopy(const std::filesystem::path& marker, std::string_view text)
{
    std::error_code error;
    std::filesystem::create_directories(marker.parent_path(), error);
    return rw::writeFileReplacing(marker, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Copies one shipped file whole into its place (written aside and renamed,
// so no half file ever stands under its name), left unflushed: the caller
// makes the whole copy durable at once.
bool copyShipped(const ShippedFile& file)
{
    std::error_code error;
    std::filesystem::create_directories(file.target.parent_path(), error);
    const std::optional<std::vector<uint8_t>> bytes = readWholeFile(file.source);
    return bytes && rw::writeFileReplacing(file.target, *bytes, nullptr, rw::FileFlush::Deferred);
}

} // namespace

const AppFolders& appFolders() { return folders(); }
void setAppFolders(AppFolders value) { folders() = std::move(value); }

std::string installMarkerPath(std::string_view userDocuments)
{
    return JoinPath(userDocuments, "ZPK Software/Relaywright/Program Files/UserInstall.dat");
}

std::string chooseDocumentsBase(std::string_view markerName, std::string_view commonDocuments,
                                std::string_view userDocuments)
{
    const std::string text = rw::le::trim(markerName);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    const bool isOne = end != text.c_str() && rw::roundHalfEven(number) == 1;
    return std::string(isOne ? commonDocuments : userDocuments);
}

AppFolders makeAppFolders(std::string_view documentsBase, std::string_view exportSwitch,
                          std::string_view programFolder)
{
    AppFolders f;
    f.documentsBase = std::string(documentsBase);
    f.dataRoot = JoinPath(documentsBase, "ZPK Software/Relaywright");
    const auto under = [&](const char* name) { return JoinPath(f.dataRoot, name); };
    f.symbolLibraries = under("Symbol Libraries");
    f.symbolLibraryBackups = under("Symbol Libraries Backup");
    f.programFiles = under("Program Files");
    f.installMarker = JoinPath(f.programFiles, "UserInstall.dat");
    f.projectWizardTemplates = under("Project Wizard Templates");
    f.wireLabelTemplates = under("Wire Label Templates");
    f.skins = under("Skins");
    f.soundEffectLibraries = under("Sound Effect Libraries");
    f.tips = under("Tips");
    f.temporary = under("Temp");
    f.library = under("Library");
    f.modifiedLibrary = JoinPath(f.library, "Modified Library");
    f.activeHelp = under("Active Help");
    f.graphicItems = under("Graphic Items");
    const std::string exportFolder = rw::le::trim(exportSwitch);
    f.exportFolder = exportFolder.empty() ? under("Export") : exportFolder;
    f.vectorSymbols = JoinPath(f.exportFolder, "Vector Symbols");
    f.colourSchemeFile = JoinPath(f.programFiles, "Relaywright Schemes(v2).dat");
    f.helpFile = JoinPath(f.programFiles, "Relaywright.chm");
    f.libraryCache = JoinPath(f.programFiles, "LibraryCache.dat");
    f.mainSettingsFile = JoinPath(f.programFiles, "Relaywright.ini");
    f.generalSettingsFile = JoinPath(f.programFiles, "General.ini");
    f.downloadWizardSettings = JoinPath(f.programFiles, "Download Wizard.ini");
    f.exporterProgram = JoinPath(programFolder, "Relaywright Export/Relaywright Export");
    f.systemLibrary = JoinPath(f.library, "SYS_LIB.SLB");
    return f;
}

std::vector<std::string> programWrittenFolders(const AppFolders& f)
{
    return {f.programFiles,          f.temporary,        f.library,
            f.modifiedLibrary,       f.symbolLibraries,  f.symbolLibraryBackups,
            f.projectWizardTemplates, f.wireLabelTemplates, f.exportFolder};
}

namespace {

std::vector<std::filesystem::path> programWrittenPaths(const AppFolders& folders)
{
    std::vector<std::filesystem::path> paths;
    for (const std::string& folder : programWrittenFolders(folders))
        if (!folder.empty()) paths.push_back(toFileSystemPath(folder));
    return paths;
}

void removeCutOffWritesIn(const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders) rw::removeStaleTemporariesIn(folder);
}

} // namespace

void RemoveCutOffWrites(const AppFolders& folders) { removeCutOffWritesIn(programWrittenPaths(folders)); }

void StartRemovingCutOffWrites()
{
    QTimer::singleShot(0, [] {
        // A thread of its own, never joined: the end does not wait for a
        // listing of a stalled home (Qt's global pool is waited for).
        rw::runDetached([folders = programWrittenPaths(appFolders())] { removeCutOffWritesIn(folders); });
    });
}

// The one list of the data the build generates beside the program and the
// folder of the data root it is copied to. Items the build has not made (yet)
// are skipped; the engine's own data files stay in the program folder.
const std::vector<GeneratedDataItem>& generatedDataItems()
{
    static const std::vector<GeneratedDataItem> items = {
        {"Relaywright Schemes(v2).dat", "Program Files"},
        {"Library", "Library"},
        {"Symbol Libraries", "Symbol Libraries"},
        {"Sound Effect Libraries", "Sound Effect Libraries"},
        {"Terminal Strips", "Terminal Strips"},
        {"PLC IO Modules", "PLC IO Modules"},
        {"Variable Speed Drive Modules", "Variable Speed Drive Modules"},
        {"Soft Starter Modules", "Soft Starter Modules"},
        {"Project Wizard Templates", "Project Wizard Templates"},
        {"Wire Label Templates", "Wire Label Templates"},
        {"Active Help", "Active Help"},
        {"Skins", "Skins"},
        {"Tips", "Tips"},
        {"Graphic Items", "Graphic Items"},
    };
    return items;
}

std::vector<std::string> FillDataRoot(std::string_view programFolder, std::string_view dataRoot)
{
    std::vector<std::string> failures;
    const std::filesystem::path from = toFileSystemPath(programFolder);
    const std::filesystem::path root = toFileSystemPath(dataRoot);
    shippedData() = {from, root};
    std::error_code error;
    std::vector<ShippedFile> files;
    for (const GeneratedDataItem& item : generatedDataItems()) {
        const std::filesystem::path name = toFileSystemPath(std::string_view(item.name));
        const std::filesystem::path source = from / name;
        if (!std::filesystem::exists(source, error)) continue;
        const std::filesystem::path folder = root / toFileSystemPath(std::string_view(item.destination));
        const bool isFolder = std::filesystem::is_directory(source, error);
        listShipped(source, isFolder ? folder : folder / name, files);
    }
    std::sort(files.begin(), files.end(), [](const ShippedFile& a, const ShippedFile& b) { return a.target < b.target; });
    const std::filesystem::path marker = wholeCopyMarker(root);
    const std::string markerText = wholeCopyText(files, root);
    const std::optional<std::vector<uint8_t>> markerRead = readWholeFile(marker);
    if (markerRead && std::string(markerRead->begin(), markerRead->end()) == markerText) {
        shippedData().markedWhole = true;
        return failures;
    }
    const bool wholeBefore = copiedWholeBefore(root);
    bool copied = false;
    for (const ShippedFile& file : files) {
        if (wholeBefore ? !lacks(file, false) : !cutShort(file)) continue;
        if (copyShipped(file)) copied = true;
        else failures.push_back(fromFileSystemPath(file.target));
    }
    // One flush for the whole copy instead of one a file.
    const bool flushed = !copied || rw::syncFileSystemOf(root);
    if (flushed && failures.empty()) {
        shippedData().markedWhole = markWholeCopy(marker, markerText);
        if (!shippedData().markedWhole) failures.push_back(fromFileSystemPath(marker));
    }
    return failures;
}

bool RestoreShippedFile(std::string_view path)
{
    const ShippedData& shipped = shippedData();
    if (shipped.root.empty()) return false;
    const std::filesystem::path target = toFileSystemPath(path).lexically_normal();
    std::error_code error;
    for (const GeneratedDataItem& item : generatedDataItems()) {
        const std::filesystem::path name = toFileSystemPath(std::string_view(item.name));
        const std::filesystem::path folder = shipped.root / toFileSystemPath(std::string_view(item.destination));
        const std::filesystem::path inside = target.lexically_relative(folder);
        if (inside.empty() || inside == "." || *inside.begin() == "..") continue;
        // A shipped folder's files lie under its destination; a shipped file
        // lies there under its own name.
        const std::filesystem::path source = shipped.from / name;
        const bool isFolder = std::filesystem::is_directory(source, error);
        if (!isFolder && inside != name) continue;
        const ShippedFile file{isFolder ? source / inside : source, target};
        if (lacks(file, shipped.markedWhole) && std::filesystem::is_regular_file(file.source, error))
            return copyShipped(file);
    }
    return false;
}

} // namespace relaywright
