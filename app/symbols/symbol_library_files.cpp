// The library folder's listing and the version-1.0 upgrade for the library
// window (apart from the window's own code: the library routines bring
// their own message and measurement names).
#include "app/editing/library_listing.h"
#include "app/editing/library_messages.h"
#include "app/editing/library_upgrade.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/symbols/symbol_library_loading.h"

namespace relaywright {

namespace {

constexpr int32_t kLibraryHeaderType = static_cast<int32_t>(rw::FileHeaderType::SymbolLibrary);

} // namespace

std::vector<ListedLibrary> librariesIn(const std::string& folder)
{
    // Files whose header does not pass as a symbol library are left out, so the result can be
    // shorter than the folder's listing.
    std::vector<ListedLibrary> libraries;
    for (const std::string& file : LibraryFilesOf(folder)) {
        std::string name;
        if (CheckFileHeader(JoinPath(folder, file), kLibraryHeaderType, name)) libraries.push_back({file, name});
    }
    return libraries;
}

std::vector<std::string> libraryNamesIn(const std::string& folder)
{
    // Names keep the order of librariesIn; two files with the same internal name give it twice.
    std::vector<std::string> names;
    for (const ListedLibrary& library : librariesIn(folder)) names.push_back(library.name);
    return names;
}

std::string libraryFileNamed(const std::string& name, const std::string& folder)
{
    return FindLibraryFileByInternalName(name, folder);
}

std::string libraryNameOfFile(const std::string& folder, const std::string& fileName)
{
    std::string name;
    // An empty result means that the header check failed, or that the library's stored name is
    // itself empty.
    return CheckFileHeader(JoinPath(folder, fileName), kLibraryHeaderType, name) ? name : std::string();
}

bool upgradeIfOld(const std::string& folder, const std::string& fileName)
{
    // Any version but the old one returns true at once, with no further check of the file.
    if (ReadLibraryFileHeader(JoinPath(folder, fileName)).version != rw::symlib::kOldLibraryVersion) return true;
    const std::string& backups = appFolders().symbolLibraryBackups;
    // The backup folder from the application's folders is used when set, otherwise the default one
    // for this library folder. Only a result of kUpgraded counts as success; for any other the
    // user is told and false is returned.
    if (UpgradeLibraryFormat(folder, fileName, backups.empty() ? DefaultLibraryBackupFolder(folder) : backups) ==
        kUpgraded)
        return true;
    ShowSystemMessage("An error occurred while trying to update the file format for the symbol library '" + fileName +
                      "'.");
    return false;
}

} // namespace relaywright
