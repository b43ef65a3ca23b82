#include "app/files/temp_folder_lock.h"

#include "app/files/paths.h"
#include "app/files/temp_files.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace relaywright {

namespace {

struct TempFolderHold {
    std::string shared;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QTemporaryDir> privateFolder;
};

TempFolderHold& hold()
{
    static TempFolderHold held;
    return held;
}

} // namespace

std::string ClaimTempFolder(const std::string& sharedFolder)
{
    ReleaseTempFolder();
    TempFolderHold& h = hold();
    h.shared = sharedFolder;
    auto lock = std::make_unique<QLockFile>(toQtPath(JoinPath(sharedFolder, kTempFolderLockName)));
    // Only a lock whose process has gone counts as stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        h.lock = std::move(lock);
        return sharedFolder;
    }
    auto folder = std::make_unique<QTemporaryDir>(toQtPath(JoinPath(sharedFolder, "Instance-XXXXXX")));
    if (!folder->isValid()) return "";
    h.privateFolder = std::move(folder);
    return fromFileSystemPath(h.privateFolder->path().toStdString());
}

bool TempFolderIsPrivate() { return hold().privateFolder != nullptr; }

void ReleaseTempFolder()
{
    TempFolderHold& h = hold();
    if (h.lock) {
        std::error_code ignored;
        std::filesystem::remove(toFileSystemPath(JoinPath(h.shared, kAutoSaveFileName)), ignored);
        h.lock->unlock();
    }
    h = TempFolderHold{};
}

} // namespace relaywright
