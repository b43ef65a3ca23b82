#include "app/files/temp_folder_lock.h"

#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "shared/file_replace.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace relaywright {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstanceFolderPrefix = "Instance-";
// A fresh folder that a clean-up took in the moment before it was locked is
// made again; this many tries. The shared lock file is tried as often should
// it be replaced under the lock.
constexpr int kLockTries = 10;

// A lock file locked for as long as it is held; the system lets the lock go
// when its holder's process ends, however it ends (on NFS the server drops a
// dead client's lock with its lease). The file is opened for reading and
// writing, as NFS grants an exclusive lock only then, and is never removed:
// a lock file removed while another start opens it would lock nothing.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Replaced, NoLocks, NotOpened };

    explicit FileLock(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666))
    {
        if (fd_ < 0) {
            state_ = State::NotOpened;
        } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            // A file removed and made anew under its name since it was opened
            // is not the one others lock.
            state_ = rw::namesOpenFile(file, fd_) ? State::Held : State::Replaced;
        } else {
            state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::NoLocks;
        }
        if (state_ != State::Held) release();
    }
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }

private:
    void release()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    State state_ = State::NotOpened;
};

fs::path lockFileOf(const fs::path& folder) { return folder / kTempFolderLockName; }
fs::path recoveryFileOf(const fs::path& folder) { return folder / kAutoSaveFileName; }

bool holdsRecoveryFile(const fs::path& folder)
{
    std::error_code ignored;
    return fs::is_regular_file(recoveryFileOf(folder), ignored);
}

// The private folder of a run that has ended, held while its recovery file
// is offered.
struct EndedRun {
    fs::path folder;
    std::unique_ptr<FileLock> lock;
};

struct TempFolderHold {
    std::string shared;
    std::unique_ptr<FileLock> sharedLock;
    std::unique_ptr<QTemporaryDir> privateFolder;
    std::unique_ptr<FileLock> privateLock;
    std::vector<EndedRun> endedRuns;
};

TempFolderHold& hold()
{
    static TempFolderHold held;
    return held;
}

bool takeSharedLock(const std::string& sharedFolder, TempFolderHold& h)
{
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        auto lock = std::make_unique<FileLock>(lockFileOf(toFileSystemPath(sharedFolder)));
        if (lock->held()) {
            h.sharedLock = std::move(lock);
            return true;
        }
        if (lock->state() != FileLock::State::Replaced) return false;
    }
    return false;
}

// A private folder inside `sharedFolder`, locked as this run's. Where the
// file system takes no lock at all it is used unlocked: no other run can
// lock it either, so none removes it.
bool makePrivateFolder(const std::string& sharedFolder, TempFolderHold& h)
{
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        auto folder = std::make_unique<QTemporaryDir>(
            toQtPath(JoinPath(sharedFolder, std::string(kInstanceFolderPrefix) + "XXXXXX")));
        if (!folder->isValid()) return false;
        auto lock = std::make_unique<FileLock>(lockFileOf(folder->path().toStdString()));
        if (lock->state() == FileLock::State::NoLocks) lock.reset();
        else if (!lock->held()) continue;
        h.privateFolder = std::move(folder);
        h.privateLock = std::move(lock);
        return true;
    }
    return false;
}

// This run's folder: the shared one it owns or its private one.
fs::path ownFolder(const TempFolderHold& h)
{
    return h.privateFolder ? fs::path(h.privateFolder->path().toStdString()) : toFileSystemPath(h.shared);
}

// The private folders of ended runs inside `sharedFolder`, each locked now as
// this run's to deal with; a folder whose lock cannot be taken (its run goes
// on, or the file system takes no lock) is not among them.
std::vector<EndedRun> lockEndedRuns(const std::string& sharedFolder)
{
    std::vector<EndedRun> ended;
    std::error_code failure;
    fs::directory_iterator entries(toFileSystemPath(sharedFolder), failure);
    for (; !failure && entries != fs::directory_iterator(); entries.increment(failure)) {
        const fs::path& folder = entries->path();
        std::error_code ignored;
        if (!folder.filename().native().starts_with(kInstanceFolderPrefix) || !entries->is_directory(ignored) ||
            entries->is_symlink(ignored))
            continue;
        auto lock = std::make_unique<FileLock>(lockFileOf(folder));
        if (lock->held()) ended.push_back({folder, std::move(lock)});
    }
    return ended;
}

fs::file_time_type modified(const fs::path& file)
{
    std::error_code ignored;
    return fs::last_write_time(file, ignored);
}

} // namespace

std::string ClaimTempFolder(const std::string& sharedFolder)
{
    ReleaseTempFolder();
    RemoveEndedInstanceFolders(sharedFolder);
    TempFolderHold& h = hold();
    h.shared = sharedFolder;
    if (takeSharedLock(sharedFolder, h)) return sharedFolder;
    if (!makePrivateFolder(sharedFolder, h)) return "";
    return fromFileSystemPath(h.privateFolder->path().toStdString());
}

bool TempFolderIsPrivate() { return hold().privateFolder != nullptr; }

std::vector<std::string> TakeLeftRecoveryFiles()
{
    TempFolderHold& h = hold();
    std::vector<std::string> files;
    if (h.sharedLock && holdsRecoveryFile(toFileSystemPath(h.shared)))
        files.push_back(fromFileSystemPath(recoveryFileOf(toFileSystemPath(h.shared))));
    std::vector<EndedRun> ended = lockEndedRuns(h.shared);
    std::erase_if(ended, [](const EndedRun& run) { return !holdsRecoveryFile(run.folder); });
    std::sort(ended.begin(), ended.end(), [](const EndedRun& a, const EndedRun& b) {
        return modified(recoveryFileOf(a.folder)) > modified(recoveryFileOf(b.folder));
    });
    for (EndedRun& run : ended) {
        files.push_back(fromFileSystemPath(recoveryFileOf(run.folder)));
        h.endedRuns.push_back(std::move(run));
    }
    return files;
}

std::string FinishRecoveryOffer(const std::vector<std::string>& offered, const std::string& accepted)
{
    TempFolderHold& h = hold();
    std::string recovery = accepted;
    const fs::path own = recoveryFileOf(ownFolder(h));
    for (EndedRun& run : h.endedRuns) {
        const std::string file = fromFileSystemPath(recoveryFileOf(run.folder));
        if (std::find(offered.begin(), offered.end(), file) == offered.end()) continue;
        std::error_code failure;
        if (file == accepted) {
            // Kept as this run's own, for its File menu and the next start
            // should this run not end either.
            fs::rename(recoveryFileOf(run.folder), own, failure);
            if (failure) continue;
            recovery = fromFileSystemPath(own);
        }
        fs::remove_all(run.folder, failure);
    }
    h.endedRuns.clear();
    return recovery;
}

void ReleaseTempFolder()
{
    TempFolderHold& h = hold();
    if (h.sharedLock || h.privateFolder) {
        std::error_code ignored;
        fs::remove(recoveryFileOf(ownFolder(h)), ignored);
    }
    LeaveTempFolder();
}

void LeaveTempFolder()
{
    TempFolderHold& h = hold();
    // A private folder holding a recovery file stays for the next start's
    // offer. One removed goes before its lock, so no other start takes it
    // for an ended run's while it is being removed.
    if (h.privateFolder && holdsRecoveryFile(ownFolder(h))) h.privateFolder->setAutoRemove(false);
    h.privateFolder.reset();
    h = TempFolderHold{};
}

void RemoveEndedInstanceFolders(const std::string& sharedFolder)
{
    for (const EndedRun& run : lockEndedRuns(sharedFolder)) {
        if (holdsRecoveryFile(run.folder)) continue; // left for the recovery offer
        std::error_code ignored;
        fs::remove_all(run.folder, ignored);
    }
}

} // namespace relaywright
