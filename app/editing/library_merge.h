#pragma once
// Merging one symbol library (the source) into another (the destination):
// symbols the destination lacks are added, those it holds in an older version
// replaced. The destination is backed up first; the merged library is built
// in memory and written over the destination only once it is complete.

#include <cstdint>
#include <string>

class QWidget;

namespace relaywright {

enum MergeResult : int32_t {
    kMerged = 0,                 // also when it stopped for lack of room
    kMergeNotRead = 1,           // a file could not be opened, read or written, or is of version 1.0
    kMergeRunError = 2,
    kMergeDestinationNotLibrary = 3,
    kMergeSourceNotLibrary = 4,
    kMergeNoBackupFolder = 5,
    kMergeBackupFailed = 6,
    kMergeDestinationNotUpgraded = 7,
    kMergeNoTempFolder = 8,
    kMergeTempCopyFailed = 9,
    kMergeSourceNotUpgraded = 10,
};

struct MergeFolders {
    std::string backup;    // "Symbol Libraries Backup"
    std::string temporary; // "Temp": a version-1.0 source is upgraded in a copy there
};

// `count` gets the number of symbols added or replaced. `progressOwner`, when
// given, owns the progress window.
MergeResult MergeSymbolLibraries(const std::string& destinationPath, const std::string& sourcePath, int32_t& count,
                                 const MergeFolders& folders, QWidget* progressOwner = nullptr);

} // namespace relaywright
