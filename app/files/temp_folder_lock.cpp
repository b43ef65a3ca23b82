#include "app/files/temp_folder_lock.h"

#include "app/files/paths.h"
#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "shared/file_replace.h"
#include "shared/program_owned.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ctime>
#include <memory>
#include <optional>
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

int64_t secondsSinceModified(const struct stat& status)
{
    return static_cast<int64_t>(std::time(nullptr)) - static_cast<int64_t>(status.st_mtim.tv_sec);
}

// A lock file held for as long as this run holds its folder. Where locks
// work it is locked; the system lets the lock go when its holder's process
// ends, however it ends (on NFS the server drops a dead client's lock with
// its lease). The file is opened for reading and writing, as NFS grants an
// exclusive lock only then, and is never removed: a lock file removed while
// another start opens it would lock nothing. Where no lock can be had at all
// the run's mark in the file holds it (run_marks.h), taken over only from a
// holder that no longer runs.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Replaced, NotOpened };

    explicit FileLock(const fs::path& file)
    {
        // A lock file this start makes has had no holder yet.
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool made = fd_ >= 0;
        if (!made && errno == EEXIST) fd_ = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            state_ = State::NotOpened;
        } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            // A file removed and made anew under its name since it was opened
            // is not the one others lock.
            state_ = rw::namesOpenFile(file, fd_) ? State::Held : State::Replaced;
        } else if (errno == EWOULDBLOCK) {
            state_ = State::HeldElsewhere;
        } else {
            state_ = made || !holderRuns(LockAnswer::NoLocks, holderFacts()) ? State::Held : State::HeldElsewhere;
        }
        if (state_ == State::Held) takeOver();
        else release();
    }
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // The project the last holder noted for the recovery file it left.
    const std::string& leftProject() const { return leftProject_; }

    // This run's mark, naming the project its recovery file holds; written
    // only when that changes.
    void mark(const std::string& project)
    {
        if (marked_ && project == markedProject_) return;
        marked_ = true;
        markedProject_ = project;
        RunMark mark = ownRunMark();
        mark.project = project;
        const std::string text = runMarkText(mark);
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text.data(), text.size(), 0);
    }
    // A recovery file moved into this folder: the project it holds, kept in
    // the mark for the next start's offer.
    void keepLeftProject(const std::string& project)
    {
        leftProject_ = project;
        mark(project);
    }
    // Still held: the file's time is now.
    void refresh() const { ::futimens(fd_, nullptr); }
    // Let go at this run's end: dated long ago, so another computer that
    // judges it by its age takes it at once.
    void markEnded() const
    {
        const struct timespec longAgo[2] = {{0, 0}, {0, 0}};
        ::futimens(fd_, longAgo);
    }

private:
    std::optional<RunMark> readMark() const
    {
        std::string text(kRunMarkBytes, '\0');
        const ssize_t got = ::pread(fd_, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return readRunMark(text);
    }
    HolderFacts holderFacts() const
    {
        HolderFacts facts;
        facts.mark = readMark();
        facts.ownBootId = ownRunMark().bootId;
        // A mark of this very process names a hold it has let go.
        const bool thisProcess = facts.mark && facts.mark->bootId == facts.ownBootId &&
                                 facts.mark->pid == ownRunMark().pid && facts.mark->startTicks == ownRunMark().startTicks;
        facts.markedProcessRuns = facts.mark && !thisProcess && markedProcessRuns(*facts.mark);
        struct stat status = {};
        facts.secondsSinceTouched = ::fstat(fd_, &status) == 0 ? secondsSinceModified(status) : 0;
        return facts;
    }
    // The holder's project stays in the mark while its recovery file lies
    // in the folder unanswered.
    void takeOver()
    {
        if (const std::optional<RunMark> left = readMark()) leftProject_ = left->project;
        mark(leftProject_);
    }
    void release()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    State state_ = State::NotOpened;
    std::string leftProject_;
    bool marked_ = false;
    std::string markedProject_;
};

fs::path lockFileOf(const fs::path& folder) { return folder / kTempFolderLockName; }
fs::path recoveryFileOf(const fs::path& folder) { return folder / kAutoSaveFileName; }

bool holdsRecoveryFile(const fs::path& folder)
{
    std::error_code ignored;
    return fs::is_regular_file(recoveryFileOf(folder), ignored);
}

// The private folder of a run that has ended, held while its recovery file
// is offered, and kept after until this run ends.
struct EndedRun {
    fs::path folder;
    std::unique_ptr<FileLock> lock;
};

struct TempFolderHold {
    std::string shared;
    std::unique_ptr<FileLock> sharedLock;
    std::unique_ptr<QTemporaryDir> privateFolder;
    std::unique_ptr<FileLock> privateLock;
    std::vector<EndedRun> offering; // from TakeLeftRecoveryFiles to FinishRecoveryOffer
    std::vector<EndedRun> kept;     // offered; gone at a normal end
    rw::ProgramOwned<QTimer> refreshTimer;
};

TempFolderHold& hold()
{
    static TempFolderHold held;
    return held;
}

// Every lock file this run holds.
template <class Visit> void forEachHeldLock(TempFolderHold& h, Visit visit)
{
    for (FileLock* lock : {h.sharedLock.get(), h.privateLock.get()})
        if (lock) visit(*lock);
    for (std::vector<EndedRun>* runs : {&h.offering, &h.kept})
        for (EndedRun& run : *runs) visit(*run.lock);
}

// The lock files' times are refreshed while the program runs (and only
// then: the timer needs the event loop), so a start that can judge them
// only by their age sees them held.
void startRefreshing(TempFolderHold& h)
{
    if (!QCoreApplication::instance()) return;
    h.refreshTimer = std::make_unique<QTimer>();
    h.refreshTimer->setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(h.refreshTimer.get(), &QTimer::timeout, RefreshHeldFolders);
    h.refreshTimer->start(kRunMarkRefreshSeconds * 1000);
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

struct HeldNewFolder {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FileLock> lock;
};

// A new private folder inside `sharedFolder`, held by its lock file from
// now on; nothing when none could be made.
std::optional<HeldNewFolder> makeHeldFolder(const std::string& sharedFolder)
{
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        auto folder = std::make_unique<QTemporaryDir>(
            toQtPath(JoinPath(sharedFolder, std::string(kInstanceFolderPrefix) + "XXXXXX")));
        if (!folder->isValid()) return std::nullopt;
        auto lock = std::make_unique<FileLock>(lockFileOf(folder->path().toStdString()));
        if (lock->held()) return HeldNewFolder{std::move(folder), std::move(lock)};
    }
    return std::nullopt;
}

// A private folder inside `sharedFolder`, held as this run's.
bool makePrivateFolder(const std::string& sharedFolder, TempFolderHold& h)
{
    std::optional<HeldNewFolder> made = makeHeldFolder(sharedFolder);
    if (!made) return false;
    h.privateFolder = std::move(made->folder);
    h.privateLock = std::move(made->lock);
    return true;
}

// This run's folder: the shared one it owns or its private one.
fs::path ownFolder(const TempFolderHold& h)
{
    return h.privateFolder ? fs::path(h.privateFolder->path().toStdString()) : toFileSystemPath(h.shared);
}

bool heldByThisRun(const TempFolderHold& h, const fs::path& folder)
{
    if (h.privateFolder && folder == ownFolder(h)) return true;
    for (const std::vector<EndedRun>* runs : {&h.offering, &h.kept})
        for (const EndedRun& run : *runs)
            if (run.folder == folder) return true;
    return false;
}

// The private folders of ended runs inside `sharedFolder`, each held now as
// this run's to deal with; a folder whose program still runs is not among
// them, nor one this run holds already.
std::vector<EndedRun> holdEndedRuns(const std::string& sharedFolder)
{
    std::vector<EndedRun> ended;
    std::error_code failure;
    fs::directory_iterator entries(toFileSystemPath(sharedFolder), failure);
    for (; !failure && entries != fs::directory_iterator(); entries.increment(failure)) {
        const fs::path& folder = entries->path();
        std::error_code ignored;
        if (!folder.filename().native().starts_with(kInstanceFolderPrefix) || !entries->is_directory(ignored) ||
            entries->is_symlink(ignored) || heldByThisRun(hold(), folder))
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

void removeFolders(std::vector<EndedRun>& runs)
{
    for (EndedRun& run : runs) {
        std::error_code ignored;
        fs::remove_all(run.folder, ignored);
    }
    runs.clear();
}

FileLock* ownLock(TempFolderHold& h) { return h.privateFolder ? h.privateLock.get() : h.sharedLock.get(); }

// The owned folder's recovery file, offered and declined, goes into a
// private folder of its own, held as an ended run's is: no write of this run
// replaces it, the File menu reaches it, a normal end removes it and any
// other end leaves it for the next start. Its project is noted before it
// moves. Answers false when it could not be moved (it stays where it was).
bool setAsideDeclinedOwnFile(TempFolderHold& h)
{
    std::optional<HeldNewFolder> made = makeHeldFolder(h.shared);
    if (!made) return false;
    made->folder->setAutoRemove(false);
    const fs::path folder = made->folder->path().toStdString();
    made->lock->keepLeftProject(h.sharedLock->leftProject());
    std::error_code failure;
    fs::rename(recoveryFileOf(toFileSystemPath(h.shared)), recoveryFileOf(folder), failure);
    if (failure) {
        made->folder->setAutoRemove(true);
        return false;
    }
    h.kept.insert(h.kept.begin(), EndedRun{folder, std::move(made->lock)});
    return true;
}

} // namespace

std::string ClaimTempFolder(const std::string& sharedFolder)
{
    ReleaseTempFolder();
    RemoveEndedInstanceFolders(sharedFolder);
    TempFolderHold& h = hold();
    h.shared = sharedFolder;
    const bool owned = takeSharedLock(sharedFolder, h);
    if (!owned && !makePrivateFolder(sharedFolder, h)) return "";
    startRefreshing(h);
    return owned ? sharedFolder : fromFileSystemPath(h.privateFolder->path().toStdString());
}

bool TempFolderIsPrivate() { return hold().privateFolder != nullptr; }

std::vector<std::string> TakeLeftRecoveryFiles()
{
    TempFolderHold& h = hold();
    std::vector<std::string> files;
    if (h.sharedLock && holdsRecoveryFile(toFileSystemPath(h.shared)))
        files.push_back(fromFileSystemPath(recoveryFileOf(toFileSystemPath(h.shared))));
    std::vector<EndedRun> ended = holdEndedRuns(h.shared);
    std::erase_if(ended, [](const EndedRun& run) { return !holdsRecoveryFile(run.folder); });
    std::sort(ended.begin(), ended.end(), [](const EndedRun& a, const EndedRun& b) {
        return modified(recoveryFileOf(a.folder)) > modified(recoveryFileOf(b.folder));
    });
    for (EndedRun& run : ended) {
        files.push_back(fromFileSystemPath(recoveryFileOf(run.folder)));
        h.offering.push_back(std::move(run));
    }
    return files;
}

std::string FinishRecoveryOffer(const std::vector<std::string>& offered, const std::string& accepted)
{
    TempFolderHold& h = hold();
    std::string recovery = accepted;
    const fs::path own = recoveryFileOf(ownFolder(h));
    const std::string ownFile = fromFileSystemPath(own);
    if (h.sharedLock && ownFile != accepted && std::find(offered.begin(), offered.end(), ownFile) != offered.end())
        setAsideDeclinedOwnFile(h);
    for (EndedRun& run : h.offering) {
        const std::string file = fromFileSystemPath(recoveryFileOf(run.folder));
        if (std::find(offered.begin(), offered.end(), file) == offered.end()) continue;
        std::error_code failure;
        // Taken as this run's own where that leaves no other file out, for
        // its File menu and the next start should this run not end either.
        if (file == accepted && !holdsRecoveryFile(ownFolder(h))) {
            fs::rename(recoveryFileOf(run.folder), own, failure);
            if (!failure) {
                if (FileLock* lock = ownLock(h)) lock->keepLeftProject(run.lock->leftProject());
                recovery = fromFileSystemPath(own);
                fs::remove_all(run.folder, failure);
                continue;
            }
        }
        h.kept.push_back(std::move(run));
    }
    h.offering.clear();
    return recovery;
}

std::vector<std::string> KeptRecoveryFiles()
{
    std::vector<std::string> files;
    for (const EndedRun& run : hold().kept)
        if (holdsRecoveryFile(run.folder)) files.push_back(fromFileSystemPath(recoveryFileOf(run.folder)));
    return files;
}

std::string LeftRecoveryFileProject(const std::string& file)
{
    TempFolderHold& h = hold();
    const fs::path folder = toFileSystemPath(file).parent_path();
    if (FileLock* own = ownLock(h); own && folder == ownFolder(h)) return own->leftProject();
    for (const std::vector<EndedRun>* runs : {&h.offering, &h.kept})
        for (const EndedRun& run : *runs)
            if (run.folder == folder) return run.lock->leftProject();
    return "";
}

void NoteRecoveryFileProject(const std::string& project)
{
    if (FileLock* own = ownLock(hold())) own->mark(project);
}

void RefreshHeldFolders()
{
    forEachHeldLock(hold(), [](FileLock& lock) { lock.refresh(); });
}

void ReleaseTempFolder()
{
    TempFolderHold& h = hold();
    if (h.sharedLock || h.privateFolder) {
        std::error_code ignored;
        fs::remove(recoveryFileOf(ownFolder(h)), ignored);
    }
    removeFolders(h.kept);
    LeaveTempFolder();
}

void LeaveTempFolder()
{
    TempFolderHold& h = hold();
    h.refreshTimer.reset();
    forEachHeldLock(h, [](FileLock& lock) { lock.markEnded(); });
    // A private folder holding a recovery file stays for the next start's
    // offer. One removed goes before its lock, so no other start takes it
    // for an ended run's while it is being removed.
    if (h.privateFolder && holdsRecoveryFile(ownFolder(h))) h.privateFolder->setAutoRemove(false);
    h.privateFolder.reset();
    h.privateLock.reset();
    h.sharedLock.reset();
    h.offering.clear();
    h.kept.clear();
    h.shared.clear();
}

void RemoveEndedInstanceFolders(const std::string& sharedFolder)
{
    for (const EndedRun& run : holdEndedRuns(sharedFolder)) {
        if (holdsRecoveryFile(run.folder)) continue; // left for the recovery offer
        std::error_code ignored;
        fs::remove_all(run.folder, ignored);
    }
}

} // namespace relaywright
