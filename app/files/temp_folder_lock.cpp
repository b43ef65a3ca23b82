#include "app/files/temp_folder_lock.h"

#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "shared/file_replace.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace relaywright {

namespace {

constexpr std::string_view kInstanceFolderPrefix = "Instance-";
// A fresh folder that a clean-up took in the moment before it was locked is
// made again; this many tries.
constexpr int kInstanceFolderTries = 10;

// An open folder locked for as long as it is held: a running program holds
// its private folder so, and the lock goes with its process.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) release();
    }
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Whether `folder` still names the folder locked (not one removed and
    // made anew under its name).
    bool holds(const std::filesystem::path& folder) const { return held() && rw::namesOpenFile(folder, fd_); }

private:
    void release()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

struct TempFolderHold {
    std::string shared;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QTemporaryDir> privateFolder;
    std::unique_ptr<FolderLock> privateLock;
};

TempFolderHold& hold()
{
    static TempFolderHold held;
    return held;
}

// A private folder inside `sharedFolder`, locked as this run's.
bool makePrivateFolder(const std::string& sharedFolder, TempFolderHold& h)
{
    for (int attempt = 0; attempt < kInstanceFolderTries; ++attempt) {
        auto folder = std::make_unique<QTemporaryDir>(
            toQtPath(JoinPath(sharedFolder, std::string(kInstanceFolderPrefix) + "XXXXXX")));
        if (!folder->isValid()) return false;
        const std::filesystem::path path = folder->path().toStdString();
        auto lock = std::make_unique<FolderLock>(path);
        if (!lock->holds(path)) continue;
        h.privateFolder = std::move(folder);
        h.privateLock = std::move(lock);
        return true;
    }
    return false;
}

} // namespace

std::string ClaimTempFolder(const std::string& sharedFolder)
{
    ReleaseTempFolder();
    RemoveEndedInstanceFolders(sharedFolder);
    TempFolderHold& h = hold();
    h.shared = sharedFolder;
    auto lock = std::make_unique<QLockFile>(toQtPath(JoinPath(sharedFolder, kTempFolderLockName)));
    // Only a lock whose process has gone counts as stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        h.lock = std::move(lock);
        return sharedFolder;
    }
    if (!makePrivateFolder(sharedFolder, h)) return "";
    return fromFileSystemPath(h.privateFolder->path().toStdString());
}

bool TempFolderIsPrivate() { return hold().privateFolder != nullptr; }

void ReleaseTempFolder()
{
    TempFolderHold& h = hold();
    if (h.lock) {
        std::error_code ignored;
        std::filesystem::remove(toFileSystemPath(JoinPath(h.shared, kAutoSaveFileName)), ignored);
    }
    LeaveTempFolder();
}

void LeaveTempFolder()
{
    TempFolderHold& h = hold();
    if (h.lock) h.lock->unlock();
    // The private folder goes before its lock, so no other start takes it
    // for an ended run's while it is being removed.
    h.privateFolder.reset();
    h = TempFolderHold{};
}

void RemoveEndedInstanceFolders(const std::string& sharedFolder)
{
    std::error_code failure;
    std::filesystem::directory_iterator entries(toFileSystemPath(sharedFolder), failure);
    for (; !failure && entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
        const std::filesystem::path& folder = entries->path();
        std::error_code ignored;
        if (!folder.filename().native().starts_with(kInstanceFolderPrefix) || !entries->is_directory(ignored) ||
            entries->is_symlink(ignored))
            continue;
        // A running program holds its folder locked; one whose lock cannot be
        // taken for any reason stays.
        const FolderLock lock(folder);
        if (lock.holds(folder)) std::filesystem::remove_all(folder, ignored);
    }
}

} // namespace relaywright
