#include "app/files/temp_folder_lock.h"

#include "app/files/paths.h"
#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "shared/writer/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace relaywright {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstanceFolderPrefix = "Instance-";
// A fresh folder that a clean-up took in the moment before it was locked is
// made again; this many tries. The shared lock file is tried as often should
// it be replaced under the lock.
constexpr int kLockTries = 10;

// The file server's time for the judgements and marks of one call, taken
// when the first of them needs it: the time a file made just then in the
// shared folder got, carried on by this computer's clock for the rest of
// the call (a call on a slow home may take minutes). Each lock file's age is
// told against it, never against this computer's own time of day, which may
// be a minute off the server's.
class ServerClock {
public:
    explicit ServerClock(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<int64_t> secondsNow()
    {
        if (!taken_) {
            takenAt_ = secondsSinceBoot();
            now_ = rw::fileServerSeconds(folder_);
        }
        taken_ = true;
        if (!now_) return std::nullopt;
        return *now_ + static_cast<int64_t>(secondsSinceBoot() - takenAt_);
    }

private:
    fs::path folder_;
    bool taken_ = false;
    double takenAt_ = 0;
    std::optional<int64_t> now_;
};

// What a lock file's last holder left in it.
struct MarkRead {
    bool read = false;
    std::optional<RunMark> mark;
};

MarkRead readMarkOf(int fd)
{
    std::string text(kRunMarkBytes, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    if (got < 0) return {};
    text.resize(static_cast<size_t>(got));
    return {true, readRunMark(text)};
}

// The touch a mark holds at its run's end: long ago.
constexpr int64_t kEndedTouch = 1;

// The open lock file of a folder this run holds, its mark touched by the
// refresher off the interface thread while the run goes on and dated long
// ago at its end. Its writes go one at a time, whatever thread asks (the
// claim, a touch, a note of the project): each writes the mark as it
// stands then, so a touch never brings back a project noted before it. None
// is written after the end's date: the end takes the pen when it is free
// and dates the mark, or, never waiting for a write under way (on a stalled
// home it may take minutes), leaves the date to that writer, who writes it
// last. Each touch looks first whether the mark is still this run's: after
// a stall another computer's start may have taken the folder, and then this
// run writes into it no more.
class HeldFile {
public:
    HeldFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    ~HeldFile() { ::close(fd_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // This run's mark, naming `project`, dated `serverNow` (the file server's
    // time) and flushed, so that another computer sees it from the moment
    // the claim returns.
    void claim(const std::string& project, std::optional<int64_t> serverNow)
    {
        const double started = secondsSinceBoot();
        std::unique_lock lock(mutex_);
        if (!takePen(lock)) return;
        mark_ = ownRunMark();
        mark_.project = project;
        mark_.touched = serverNow.value_or(0);
        writeAndPutDownPen(lock, serverNow.has_value());
        watch_.confirmed(started);
    }
    // The mark names `project` from now on (written at once, unless another
    // run has taken the file or this run has ended).
    void setProject(const std::string& project)
    {
        if (!stillOurs()) return;
        std::unique_lock lock(mutex_);
        if (!takePen(lock)) return;
        if (mark_.project == project) {
            putDownPen(lock);
            return;
        }
        mark_.project = project;
        writeAndPutDownPen(lock, true);
    }
    // Still held: the mark is dated now on the server's clock.
    void touch()
    {
        {
            const std::lock_guard guard(mutex_);
            if (ended_ || watch_.answer(secondsSinceBoot()) == HoldWatch::Answer::Lost) return;
        }
        const double started = secondsSinceBoot();
        const Look look = lookAtMark();
        if (look == Look::Lost) {
            const std::lock_guard guard(mutex_);
            watch_.lost();
        }
        if (look != Look::Ours) return;
        const std::optional<int64_t> serverNow = rw::fileServerSeconds(path_.parent_path());
        std::unique_lock lock(mutex_);
        if (!takePen(lock)) return;
        mark_.touched = serverNow.value_or(0);
        writeAndPutDownPen(lock, serverNow.has_value());
        watch_.confirmed(started);
    }
    // False once another run has taken the file: looked at only when this
    // run has not touched it for long (a plain run asks nothing of the disk).
    bool stillOurs()
    {
        if (answer() == HoldWatch::Answer::LookAgain) touch();
        return answer() != HoldWatch::Answer::Lost;
    }
    // Let go at this run's end: dated long ago, so another computer that
    // judges it by its age takes it at once; left as it is when another run
    // has taken it (as stillOurs found).
    void end()
    {
        std::unique_lock lock(mutex_);
        if (ended_) return;
        ended_ = true;
        penFree_.notify_all(); // a writer waiting for the pen writes nothing
        if (writing_) return;  // the writer at work dates it as it puts the pen down
        writing_ = true;
        putDownPen(lock);
    }

private:
    enum class Look { Ours, Lost, Unknown };
    HoldWatch::Answer answer()
    {
        const std::lock_guard guard(mutex_);
        return watch_.answer(secondsSinceBoot());
    }
    // Waits until no other write is under way and takes the pen; false
    // (and no pen) once the run has ended.
    bool takePen(std::unique_lock<std::mutex>& lock)
    {
        penFree_.wait(lock, [this] { return !writing_ || ended_; });
        if (ended_) return false;
        writing_ = true;
        return true;
    }
    // With the pen: writes the mark as it stands, then puts the pen down.
    void writeAndPutDownPen(std::unique_lock<std::mutex>& lock, bool dated)
    {
        const RunMark mark = mark_;
        lock.unlock();
        write(mark, dated);
        lock.lock();
        putDownPen(lock);
    }
    // The end, should it have come while the pen was held, dates the mark
    // now: no write follows its date.
    void putDownPen(std::unique_lock<std::mutex>& lock)
    {
        if (ended_ && watch_.answer(secondsSinceBoot()) != HoldWatch::Answer::Lost) {
            RunMark ended = mark_;
            ended.touched = kEndedTouch;
            lock.unlock();
            dateLongAgo(ended);
            lock.lock();
        }
        writing_ = false;
        penFree_.notify_all();
    }
    // Whether the mark is still this run's: lost when it names another run
    // or the file is gone (an ended run's folder is removed); a file that
    // names no run (a write of this run's that failed) is still this run's.
    Look lookAtMark() const
    {
        const MarkRead read = readMarkOf(fd_);
        if (!read.read) return Look::Unknown;
        if (read.mark && !isOwnMark(*read.mark)) return Look::Lost;
        return rw::namesOpenFile(path_, fd_) ? Look::Ours : Look::Lost;
    }
    // Writes `mark` and flushes it to the file server. Without the server's
    // time the file's own is set to now, which the judges read then.
    void write(const RunMark& mark, bool dated) const
    {
        const std::string text = runMarkText(mark);
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text.data(), text.size(), 0);
        if (!dated) ::futimens(fd_, nullptr);
        ::fdatasync(fd_);
    }
    void dateLongAgo(const RunMark& ended) const
    {
        write(ended, true);
        const struct timespec longAgo[2] = {{0, 0}, {0, 0}};
        ::futimens(fd_, longAgo);
    }
    const int fd_;
    const fs::path path_;
    std::mutex mutex_; // never held through a call on the disk
    std::condition_variable penFree_;
    RunMark mark_;
    HoldWatch watch_;
    bool writing_ = false; // a writer holds the pen
    bool ended_ = false;
};

// Touches every held lock file each period on a thread of its own, so
// neither a busy interface thread (a slow start, a long export, a modal
// box) makes a live run look ended, nor a stalled home freezes an idle
// window. The thread is never joined: an end does not wait for a touch of
// a stalled home. So it may still run while the exit handlers run, and
// nothing it reads is destroyed by them: the refresher and the run's own
// mark are never destroyed, and a file being touched is kept by the touch's
// share of it.
class MarkRefresher {
public:
    static MarkRefresher& instance()
    {
        static auto* refresher = new MarkRefresher; // never destroyed: its thread may outlive main
        return *refresher;
    }
    void add(const std::shared_ptr<HeldFile>& file)
    {
        const std::lock_guard guard(mutex_);
        files_.push_back(file);
        if (!started_) std::thread([this] { run(); }).detach();
        started_ = true;
        wake_.notify_one();
    }
    void setPeriod(std::chrono::milliseconds period)
    {
        const std::lock_guard guard(mutex_);
        period_ = period;
        wake_.notify_one();
    }
    void refreshNow()
    {
        for (const std::shared_ptr<HeldFile>& file : heldFiles()) file->touch();
    }

private:
    MarkRefresher() = default;
    // The files still held, those let go dropped from the list.
    std::vector<std::shared_ptr<HeldFile>> heldFiles()
    {
        const std::lock_guard guard(mutex_);
        std::vector<std::shared_ptr<HeldFile>> held;
        std::erase_if(files_, [&held](const std::weak_ptr<HeldFile>& file) {
            if (std::shared_ptr<HeldFile> open = file.lock()) held.push_back(std::move(open));
            return file.expired();
        });
        return held;
    }
    [[noreturn]] void run()
    {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !files_.empty(); });
                const std::chrono::milliseconds period = period_;
                wake_.wait_for(lock, period, [this, period] { return period_ != period; });
            }
            refreshNow();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::weak_ptr<HeldFile>> files_;
    std::chrono::milliseconds period_{kRunMarkRefreshSeconds * 1000};
    bool started_ = false;
};

// How long ago the holder whose mark is `mark` touched the open file, on
// the file server's clock.
std::optional<int64_t> secondsSinceTouched(int fd, const std::optional<RunMark>& mark, ServerClock& clock)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    const std::optional<int64_t> now = clock.secondsNow();
    if (!now) return std::nullopt;
    return secondsSinceTouch(mark, static_cast<int64_t>(status.st_mtim.tv_sec), *now);
}

HolderFacts holderFactsOf(int fd, ServerClock& clock)
{
    HolderFacts facts;
    const MarkRead read = readMarkOf(fd);
    facts.markRead = read.read;
    facts.mark = read.mark;
    facts.markOfThisComputer = facts.mark && sameComputer(*facts.mark, ownRunMark());
    // A mark of this very process names a hold it has let go.
    facts.markedProcessRuns =
        facts.markOfThisComputer && !isOwnMark(*facts.mark) && markedProcessRuns(*facts.mark);
    if (!facts.markOfThisComputer) facts.secondsSinceTouched = secondsSinceTouched(fd, facts.mark, clock);
    return facts;
}

LockAnswer lockAnswerOf(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockAnswer::Taken;
    return errno == EWOULDBLOCK ? LockAnswer::HeldElsewhere : LockAnswer::NoLocks;
}

// A lock file held for as long as this run holds its folder. Where locks
// work it is locked; the system lets the lock go when its holder's process
// ends, however it ends (on NFS the server drops a dead client's lock with
// its lease). The file is opened for reading and writing, as NFS grants an
// exclusive lock only then, and is never removed: a lock file removed while
// another start opens it would lock nothing. Whatever the lock answers, the
// run's mark in the file holds it against other computers (run_marks.h),
// taken over only from a holder that no longer runs.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Replaced, NotOpened };

    // `fresh`: the lock file of a folder made just now, which is made first
    // (any other is opened first: on a network home each try is a call).
    FileLock(const fs::path& file, ServerClock& clock, bool fresh = false)
    {
        bool made = false;
        const int fd = openLockFile(file, fresh, made);
        if (fd < 0) return;
        const LockAnswer lock = lockAnswerOf(fd);
        std::optional<HolderFacts> holder;
        // A file removed and made anew under its name since it was opened
        // is not the one others lock.
        if (lock == LockAnswer::Taken && !rw::namesOpenFile(file, fd)) state_ = State::Replaced;
        else if (lock != LockAnswer::HeldElsewhere && (made || !holderRuns(lock, *(holder = holderFactsOf(fd, clock)))))
            state_ = State::Held;
        else state_ = State::HeldElsewhere;
        if (state_ != State::Held) {
            ::close(fd);
            return;
        }
        file_ = std::make_shared<HeldFile>(fd, file);
        // The holder's project stays in the mark while its recovery file
        // lies in the folder unanswered (a lock file made now has none).
        if (holder && holder->mark) leftProject_ = holder->mark->project;
        file_->claim(leftProject_, clock.secondsNow());
        MarkRefresher::instance().add(file_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // The project the last holder noted for the recovery file it left.
    const std::string& leftProject() const { return leftProject_; }

    // This run's mark names the project its recovery file holds.
    void mark(const std::string& project) { file_->setProject(project); }
    // The open lock file, for a note of the project from another thread.
    std::shared_ptr<HeldFile> heldFile() const { return file_; }
    // A recovery file moved into this folder: the project it holds, kept in
    // the mark for the next start's offer.
    void keepLeftProject(const std::string& project)
    {
        leftProject_ = project;
        mark(project);
    }
    // False once another run has taken the folder (after a stall of this one).
    bool stillOurs() const { return file_->stillOurs(); }
    void markEnded() const { file_->end(); }

private:
    // Opens the lock file for reading and writing; `made` when this call
    // made it (it has had no holder yet).
    static int openLockFile(const fs::path& file, bool fresh, bool& made)
    {
        constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
        if (!fresh) {
            const int fd = ::open(file.c_str(), kFlags);
            if (fd >= 0 || errno != ENOENT) return fd;
        }
        int fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        made = fd >= 0;
        if (!made && errno == EEXIST) fd = ::open(file.c_str(), kFlags);
        return fd;
    }
    std::shared_ptr<HeldFile> file_; // while held; the refresher may keep it open for a touch under way
    State state_ = State::NotOpened;
    std::string leftProject_;
};

fs::path lockFileOf(const fs::path& folder) { return folder / kTempFolderLockName; }
// A folder's auto-save file: where its recovery file is once answered for.
fs::path recoveryFileOf(const fs::path& folder) { return folder / kAutoSaveFileName; }

bool holdsRecoveryFile(const fs::path& folder) { return !NewestRecoveryFileIn(folder).empty(); }

// The private folder of a run that has ended, held while its recovery file
// is offered, and kept after until this run ends.
struct EndedRun {
    fs::path folder;
    std::unique_ptr<FileLock> lock;
    fs::path recovery; // its newest recovery file when it was found
};

// What this run holds. The interface thread changes it; the recovery copy's
// worker reads the own lock (its folder and lock file) to note a project,
// so every change of those is made under `ownLocks`.
struct TempFolderHold {
    fs::path shared;
    std::unique_ptr<FileLock> sharedLock;
    fs::path privateFolder; // empty: none
    std::unique_ptr<FileLock> privateLock;
    std::vector<EndedRun> offering; // from the claim or TakeLeftRecoveryFiles to FinishRecoveryOffer
    bool offeringFromClaim = false; // the claim found them: the offer looks for none again
    std::vector<fs::directory_entry> sharedAtClaim; // the claim's listing of the shared folder, for the offer
    std::vector<EndedRun> kept;     // offered; gone at a normal end
    std::mutex ownLocks;
};

// Never destroyed: a worker that notes a project may still run while the
// process's exit handlers run.
TempFolderHold& hold()
{
    static TempFolderHold& held = *new TempFolderHold;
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

bool takeSharedLock(TempFolderHold& h, ServerClock& clock)
{
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        auto lock = std::make_unique<FileLock>(lockFileOf(h.shared), clock);
        if (lock->held()) {
            const std::lock_guard guard(h.ownLocks);
            h.sharedLock = std::move(lock);
            return true;
        }
        if (lock->state() != FileLock::State::Replaced) return false;
    }
    return false;
}

// A new folder "Instance-XXXXXX" inside `shared` (mode 0700); empty when
// none could be made.
fs::path makeInstanceFolder(const fs::path& shared)
{
    std::string name = (shared / (std::string(kInstanceFolderPrefix) + "XXXXXX")).native();
    // not a program text: a file-system path's bytes, the template's filled in
    return ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
}

// A new private folder inside `shared`, held by its lock file from now on;
// nothing when none could be made.
std::optional<EndedRun> makeHeldFolder(const fs::path& shared, ServerClock& clock)
{
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const fs::path folder = makeInstanceFolder(shared);
        if (folder.empty()) return std::nullopt;
        auto lock = std::make_unique<FileLock>(lockFileOf(folder), clock, true);
        if (lock->held()) return EndedRun{folder, std::move(lock), {}};
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return std::nullopt;
}

// A private folder inside the shared one, held as this run's.
bool makePrivateFolder(TempFolderHold& h, ServerClock& clock)
{
    std::optional<EndedRun> made = makeHeldFolder(h.shared, clock);
    if (!made) return false;
    const std::lock_guard guard(h.ownLocks);
    h.privateFolder = made->folder;
    h.privateLock = std::move(made->lock);
    return true;
}

// This run's folder: the shared one it owns or its private one.
const fs::path& ownFolder(const TempFolderHold& h) { return h.privateFolder.empty() ? h.shared : h.privateFolder; }

bool heldByThisRun(const TempFolderHold& h, const fs::path& folder)
{
    if (!h.privateFolder.empty() && folder == h.privateFolder) return true;
    for (const std::vector<EndedRun>* runs : {&h.offering, &h.kept})
        for (const EndedRun& run : *runs)
            if (run.folder == folder) return true;
    return false;
}

// The private folders of ended runs inside `shared`, each held now as this
// run's to deal with, with its newest recovery file; a folder whose program
// still runs (or may: one that cannot be told) is not among them, nor one
// this run holds already. `listing`, when given, gets every entry of `shared`.
std::vector<EndedRun> holdEndedRuns(const fs::path& shared, ServerClock& clock,
                                    std::vector<fs::directory_entry>* listing = nullptr)
{
    std::vector<EndedRun> ended;
    std::error_code failure;
    fs::directory_iterator entries(shared, failure);
    for (; !failure && entries != fs::directory_iterator(); entries.increment(failure)) {
        if (listing) listing->push_back(*entries);
        const fs::path& folder = entries->path();
        std::error_code ignored;
        if (!folder.filename().native().starts_with(kInstanceFolderPrefix) || !entries->is_directory(ignored) ||
            entries->is_symlink(ignored) || heldByThisRun(hold(), folder))
            continue;
        auto lock = std::make_unique<FileLock>(lockFileOf(folder), clock);
        if (lock->held()) ended.push_back({folder, std::move(lock), NewestRecoveryFileIn(folder)});
    }
    return ended;
}

// Removes the private folders of ended runs inside `shared` that hold no
// recovery file; answers the others, still held, for the recovery offer.
std::vector<EndedRun> removeEndedInstanceFolders(const fs::path& shared, ServerClock& clock,
                                                 std::vector<fs::directory_entry>* listing = nullptr)
{
    std::vector<EndedRun> left;
    for (EndedRun& run : holdEndedRuns(shared, clock, listing)) {
        if (!run.recovery.empty()) {
            left.push_back(std::move(run));
            continue;
        }
        std::error_code ignored;
        fs::remove_all(run.folder, ignored);
    }
    return left;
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

FileLock* ownLock(TempFolderHold& h) { return h.privateFolder.empty() ? h.sharedLock.get() : h.privateLock.get(); }

// The owned folder's recovery file, offered and declined, goes into a
// private folder of its own, held as an ended run's is: no write of this run
// replaces it, the File menu reaches it, a normal end removes it and any
// other end leaves it for the next start. Its project is noted before it
// moves. Answers false when it could not be moved (it stays where it was).
bool setAsideDeclinedOwnFile(TempFolderHold& h)
{
    ServerClock clock(h.shared);
    std::optional<EndedRun> made = makeHeldFolder(h.shared, clock);
    if (!made) return false;
    made->lock->keepLeftProject(h.sharedLock->leftProject());
    std::error_code failure;
    fs::rename(recoveryFileOf(h.shared), recoveryFileOf(made->folder), failure);
    if (failure) {
        fs::remove_all(made->folder, failure);
        return false;
    }
    h.kept.insert(h.kept.begin(), std::move(*made));
    return true;
}

// Lets go of the folders another run has taken while this one stalled:
// their files are that run's now, and this run touches none of them.
void forgetTakenFolders(TempFolderHold& h)
{
    const bool sharedTaken = h.sharedLock && !h.sharedLock->stillOurs();
    const bool privateTaken = h.privateLock && !h.privateLock->stillOurs();
    {
        const std::lock_guard guard(h.ownLocks);
        if (sharedTaken) h.sharedLock.reset();
        if (privateTaken) {
            h.privateLock.reset();
            h.privateFolder.clear();
        }
    }
    for (std::vector<EndedRun>* runs : {&h.offering, &h.kept})
        std::erase_if(*runs, [](const EndedRun& run) { return !run.lock->stillOurs(); });
}

TempFolderMovedHandler& movedHandler()
{
    static TempFolderMovedHandler handler;
    return handler;
}

} // namespace

std::string ClaimTempFolder(const std::string& sharedFolder)
{
    ReleaseTempFolder();
    TempFolderHold& h = hold();
    h.shared = toFileSystemPath(sharedFolder);
    ServerClock clock(h.shared);
    // The shared folder's lock first: its listing then shows what no other
    // run will change, and serves the offer and the first new diagram too
    // (a private folder is new and empty).
    const bool owned = takeSharedLock(h, clock);
    std::vector<fs::directory_entry> listing;
    // Held from now on for the offer, which looks for no others.
    h.offering = removeEndedInstanceFolders(h.shared, clock, &listing);
    h.offeringFromClaim = true;
    if (!owned && !makePrivateFolder(h, clock)) return "";
    const std::string claimed = owned ? sharedFolder : fromFileSystemPath(h.privateFolder);
    if (!owned) listing.clear();
    NoteTempFolderListed(claimed, listing);
    h.sharedAtClaim = std::move(listing);
    return claimed;
}

bool TempFolderIsPrivate() { return !hold().privateFolder.empty(); }

std::vector<std::string> TakeLeftRecoveryFiles()
{
    TempFolderHold& h = hold();
    std::vector<std::string> files;
    const std::vector<fs::directory_entry> sharedAtClaim = std::exchange(h.sharedAtClaim, {});
    const bool fromClaim = std::exchange(h.offeringFromClaim, false);
    if (h.sharedLock) {
        const fs::path own = fromClaim ? NewestRecoveryFileOf(sharedAtClaim) : NewestRecoveryFileIn(h.shared);
        if (!own.empty()) files.push_back(fromFileSystemPath(own));
    }
    std::vector<EndedRun> ended;
    if (fromClaim) {
        ended = std::exchange(h.offering, {});
    } else {
        ServerClock clock(h.shared);
        ended = holdEndedRuns(h.shared, clock);
        std::erase_if(ended, [](const EndedRun& run) { return run.recovery.empty(); });
    }
    std::sort(ended.begin(), ended.end(),
              [](const EndedRun& a, const EndedRun& b) { return modified(a.recovery) > modified(b.recovery); });
    for (EndedRun& run : ended) {
        files.push_back(fromFileSystemPath(run.recovery));
        h.offering.push_back(std::move(run));
    }
    return files;
}

std::string FinishRecoveryOffer(const std::vector<std::string>& offeredFiles, const std::string& acceptedFile)
{
    TempFolderHold& h = hold();
    // Each file answered for becomes its folder's auto-save file.
    std::vector<std::string> offered;
    std::string accepted;
    for (const std::string& file : offeredFiles) {
        offered.push_back(fromFileSystemPath(SettleAnsweredRecoveryFile(toFileSystemPath(file))));
        if (file == acceptedFile) accepted = offered.back();
    }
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
        if (const fs::path file = NewestRecoveryFileIn(run.folder); !file.empty())
            files.push_back(fromFileSystemPath(file));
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
    TempFolderHold& h = hold();
    std::shared_ptr<HeldFile> own;
    {
        const std::lock_guard guard(h.ownLocks);
        if (FileLock* lock = ownLock(h)) own = lock->heldFile();
    }
    if (own) own->setProject(project);
}

void KeepTempFolderOwn()
{
    TempFolderHold& h = hold();
    FileLock* own = ownLock(h);
    if (!own || own->stillOurs()) return;
    forgetTakenFolders(h);
    ServerClock clock(h.shared);
    if (!makePrivateFolder(h, clock)) return; // none to be had: a write fails or goes on where it was
    if (movedHandler()) movedHandler()(fromFileSystemPath(h.privateFolder));
}

void SetTempFolderMovedHandler(TempFolderMovedHandler handler) { movedHandler() = std::move(handler); }

void RefreshHeldFolders() { MarkRefresher::instance().refreshNow(); }

void SetRunMarkRefreshPeriod(std::chrono::milliseconds period) { MarkRefresher::instance().setPeriod(period); }

void ReleaseTempFolder()
{
    TempFolderHold& h = hold();
    forgetTakenFolders(h);
    if (h.sharedLock || !h.privateFolder.empty()) {
        std::error_code ignored;
        fs::remove(recoveryFileOf(ownFolder(h)), ignored);
    }
    removeFolders(h.kept);
    LeaveTempFolder();
}

void LeaveTempFolder()
{
    TempFolderHold& h = hold();
    forgetTakenFolders(h);
    forEachHeldLock(h, [](FileLock& lock) { lock.markEnded(); });
    // A private folder holding a recovery file stays for the next start's
    // offer. One removed goes before its lock, so no other start takes it
    // for an ended run's while it is being removed.
    if (!h.privateFolder.empty() && !holdsRecoveryFile(h.privateFolder)) {
        std::error_code ignored;
        fs::remove_all(h.privateFolder, ignored);
    }
    const std::lock_guard guard(h.ownLocks);
    h.privateFolder.clear();
    h.privateLock.reset();
    h.sharedLock.reset();
    h.offering.clear();
    h.offeringFromClaim = false;
    h.sharedAtClaim.clear();
    h.kept.clear();
    h.shared.clear();
}

void RemoveEndedInstanceFolders(const std::string& sharedFolder)
{
    const fs::path shared = toFileSystemPath(sharedFolder);
    ServerClock clock(shared);
    removeEndedInstanceFolders(shared, clock); // those left are let go at once
}

} // namespace relaywright
