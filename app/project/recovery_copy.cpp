#include "app/project/recovery_copy.h"

#include "app/circuit/run_loop.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "engine/rw16.h"
#include "shared/content_digest.h"
#include "shared/writer/file_replace.h"
#include "shared/program_owned.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace relaywright {

namespace {

namespace fs = std::filesystem;

// What a copy holds, and where: the diagram's bytes in the run's folder of
// the time.
struct CopyContent {
    rw::ContentDigest digest;
    fs::path file;
    bool operator==(const CopyContent&) const = default;
};

// A copy of `image` to write at `file`, or (`retire`) the copy at `file` to
// remove. The file made whole and its digest are the worker's work, off the
// interface thread.
struct RecoveryCopyJob {
    DiagramImageParts image;
    fs::path file;
    std::string project;
    bool retire = false;
};

// Writes the copies it is handed, the newest only, one at a time, on a
// thread of its own; it knows what the copy on disk holds.
class RecoveryCopyWorker {
public:
    RecoveryCopyWorker() : thread_([this] { run(); }) {}
    // A copy not yet started is dropped; one under way is finished.
    ~RecoveryCopyWorker()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            next_.reset();
        }
        changed_.notify_all();
        thread_.join();
    }
    RecoveryCopyWorker(const RecoveryCopyWorker&) = delete;
    RecoveryCopyWorker& operator=(const RecoveryCopyWorker&) = delete;

    void hand(RecoveryCopyJob job)
    {
        {
            const std::lock_guard lock(mutex_);
            next_ = std::move(job);
        }
        changed_.notify_all();
    }

    // Whether the copy on disk, with no write under way, holds `image` at
    // `file`: a copy waiting to start that would not is dropped, one that
    // would is written first, and a write under way is finished (its copy
    // must not follow a recovery file written meanwhile).
    bool holdsAtRest(const std::vector<uint8_t>& image, const fs::path& file)
    {
        const CopyContent wanted{rw::contentDigestOf(image), file};
        std::unique_lock lock(mutex_);
        if (next_ && !next_->retire && (next_->file != file || next_->image.whole() != image)) next_.reset();
        changed_.wait(lock, [&] { return !writing_ && !next_; });
        return onDisk_ == wanted;
    }
    // A copy waiting to start is dropped.
    void dropWaiting()
    {
        const std::lock_guard lock(mutex_);
        next_.reset();
    }
    bool atRest()
    {
        const std::lock_guard lock(mutex_);
        return !writing_ && !next_;
    }
    int written()
    {
        const std::lock_guard lock(mutex_);
        return written_;
    }

private:
    void run()
    {
        for (;;) {
            RecoveryCopyJob job;
            bool ownCopyThere = false;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || next_; });
                if (stopping_) return;
                job = std::move(*next_);
                next_.reset();
                writing_ = true;
                ownCopyThere = onDisk_ && onDisk_->file == job.file;
            }
            // Only a copy this run wrote there is removed: no call on the
            // home for a save with none.
            if (job.retire && ownCopyThere) retire(job);
            const std::vector<uint8_t> bytes = job.retire ? std::vector<uint8_t>() : job.image.whole();
            const bool written = !job.retire && write(job, bytes);
            const std::optional<CopyContent> content =
                written ? std::optional(CopyContent{rw::contentDigestOf(bytes), job.file}) : std::nullopt;
            {
                const std::lock_guard lock(mutex_);
                writing_ = false;
                if (job.retire) onDisk_.reset();
                if (written) {
                    onDisk_ = content;
                    ++written_;
                }
            }
            changed_.notify_all();
        }
    }

    static bool write(const RecoveryCopyJob& job, const std::vector<uint8_t>& bytes)
    {
        std::string reason;
        if (!rw::writeFileReplacing(job.file, bytes, &reason, rw::FileFlush::BeforeRename)) return false;
        NoteRecoveryFileProject(job.project);
        return true;
    }
    static void retire(const RecoveryCopyJob& job)
    {
        std::error_code ignored;
        fs::remove(job.file, ignored);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<RecoveryCopyJob> next_;
    bool writing_ = false;
    std::optional<CopyContent> onDisk_;
    int written_ = 0;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest is ready
};

struct RecoveryCopyState {
    rw::ProgramOwned<RecoveryCopyWorker> worker;
    rw::ProgramOwned<QTimer> timer;
    RecoveryCopySource source;
    QElapsedTimer firstDue;
    bool due = false;
};

RecoveryCopyState& recoveryCopyState()
{
    static RecoveryCopyState state;
    return state;
}

bool diagramUnsaved() { return GETAUTOSAVEDIAGRAMMODIFIEDFLAG() != 0 || ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }

} // namespace

void StartRecoveryCopies(RecoveryCopySource source)
{
    RecoveryCopyState& s = recoveryCopyState();
    s.source = std::move(source);
    s.worker = std::make_unique<RecoveryCopyWorker>();
    s.timer = std::make_unique<QTimer>();
    s.timer->setSingleShot(true);
    QObject::connect(s.timer.get(), &QTimer::timeout, TakeRecoveryCopy);
    s.due = false;
}

void StopRecoveryCopies()
{
    RecoveryCopyState& s = recoveryCopyState();
    s.timer.reset();
    s.worker.reset();
    s.due = false;
}

void NoteRecoveryCopyDue()
{
    RecoveryCopyState& s = recoveryCopyState();
    if (!s.due) s.firstDue.start();
    s.due = true;
}

void WakeRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    QTimer* timer = s.timer.get();
    if (!timer || !s.due) return;
    const qint64 left = kRecoveryCopyLongestWaitMs - s.firstDue.elapsed();
    timer->start(static_cast<int>(std::clamp<qint64>(left, 0, kRecoveryCopyRestMs)));
}

void TakeRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    // Held back while the source declines (an auto-save being written): its
    // end wakes the copy again.
    if (!s.worker || !s.due || (s.source.mayTake && !s.source.mayTake())) return;
    // Taken between two simulation passes: a window a pass opened runs
    // events while the pass waits for it.
    if (runScheduler().inPass()) {
        s.timer->start(kRecoveryCopyRestMs);
        return;
    }
    // First, so a move to a new folder (which makes a copy due there) is
    // met by this copy.
    KeepTempFolderOwn();
    s.due = false;
    if (!diagramUnsaved() || !s.source.image) return;
    std::optional<DiagramImageParts> image = s.source.image();
    if (!image) return;
    const std::string project = s.source.project ? s.source.project() : std::string();
    s.worker->hand({std::move(*image), toFileSystemPath(RecoveryCopyPath()), project});
}

void RecoveryCopyFolderMoved()
{
    RecoveryCopyState& s = recoveryCopyState();
    if (!s.worker) return;
    s.worker->dropWaiting();
    NoteRecoveryCopyDue();
    s.timer->start(0);
}

void RetireRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    if (!s.worker) return;
    s.due = false;
    s.worker->hand({{}, toFileSystemPath(RecoveryCopyPath()), {}, true});
}

bool RecoveryCopyHolds(const std::vector<uint8_t>& image)
{
    RecoveryCopyState& s = recoveryCopyState();
    RecoveryCopyWorker* worker = s.worker.get();
    if (!worker) return false;
    // A copy left in a folder the run no longer has holds nothing for it.
    KeepTempFolderOwn();
    return worker->holdsAtRest(image, toFileSystemPath(RecoveryCopyPath()));
}

bool RecoveryCopyWritten()
{
    const RecoveryCopyState& s = recoveryCopyState();
    return !s.due && s.worker && s.worker->atRest();
}

int RecoveryCopiesWritten()
{
    const RecoveryCopyState& s = recoveryCopyState();
    return s.worker ? s.worker->written() : 0;
}

std::string RecoveryCopyPath() { return JoinPath(appFolders().temporary, OwnRecoveryCopyName()); }

} // namespace relaywright
