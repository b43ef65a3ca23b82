#pragma once
// The one-time rewrite of a version-1.0 symbol library in the current format,
// after a plain backup copy of the file.

#include <cstdint>
#include <string>

namespace relaywright {

enum UpgradeResult : int32_t {
    kUpgraded = 0,
    kNotUpgraded = 1,     // cannot be opened, not version 1.0, or a step failed
    kUpgradeRunError = 2,
    kNoBackupFolder = 3,
    kBackupCopyFailed = 4,
};

inline constexpr const char* kLibraryBackupFolderName = "Symbol Libraries Backup";

// "<file name>.Backup(n)" for the smallest n from 1 that is free in `folder`;
// "" when the folder does not exist.
std::string MakeBackupName(const std::string& folder, const std::string& fileName);
// The backup folder beside a library folder: libraries live in folders of the
// data root ("Symbol Libraries", "Library"), whose "Symbol Libraries Backup"
// this is.
std::string DefaultLibraryBackupFolder(const std::string& libraryFolder);

UpgradeResult UpgradeLibraryFormat(const std::string& folder, const std::string& fileName,
                                   const std::string& backupFolder);

} // namespace relaywright
