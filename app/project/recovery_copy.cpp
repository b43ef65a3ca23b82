#include "app/project/recovery_copy.h"

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "engine/rw16.h"
#include "shared/content_digest.h"
#include "shared/file_replace.h"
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

// What a copy holds: the diagram's bytes and the edits made until it was
// taken.
struct CopyContent {
    rw::ContentDigest digest;
    uint64_t edits = 0;
};

struct RecoveryCopyJob {
    std::vector<uint8_t> bytes;
    CopyContent content;
    fs::path file;
    std::string project;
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

    // Whether the copy on disk, with no write under way, holds what
    // `matches` asks: a copy waiting to start that would not is dropped, one
    // that would is written first, and a write under way is finished (its
    // copy must not follow a recovery file written meanwhile).
    template <class Matches> bool holdsAtRest(Matches matches)
    {
        std::unique_lock lock(mutex_);
        if (next_ && !matches(next_->content)) next_.reset();
        changed_.wait(lock, [&] { return !writing_ && !next_; });
        return onDisk_ && matches(*onDisk_);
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
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || next_; });
                if (stopping_) return;
                job = std::move(*next_);
                next_.reset();
                writing_ = true;
            }
            std::string reason;
            const bool written = rw::writeFileReplacing(job.file, job.bytes, &reason, rw::FileFlush::BeforeRename);
            if (written) NoteRecoveryFileProject(job.project);
            {
                const std::lock_guard lock(mutex_);
                writing_ = false;
                if (written) {
                    onDisk_ = job.content;
                    ++written_;
                }
            }
            changed_.notify_all();
        }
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
    uint64_t edits = 0; // edits noted in this run
};

RecoveryCopyState& recoveryCopyState()
{
    static RecoveryCopyState state;
    return state;
}

bool circuitOff() { return GETGLBPOWERSWITCH() == 0; }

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
    ++s.edits;
    if (!s.due) s.firstDue.start();
    s.due = true;
}

void WakeRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    QTimer* timer = s.timer.get();
    if (!timer || !s.due || !circuitOff()) return;
    const qint64 left = kRecoveryCopyLongestWaitMs - s.firstDue.elapsed();
    timer->start(static_cast<int>(std::clamp<qint64>(left, 0, kRecoveryCopyRestMs)));
}

void TakeRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    // Held back while the circuit runs or the source declines (an auto-save
    // being written): their ends wake the copy again.
    if (!s.worker || !s.due || !circuitOff() || (s.source.mayTake && !s.source.mayTake())) return;
    s.due = false;
    if (!diagramUnsaved() || !s.source.image) return;
    std::optional<std::vector<uint8_t>> image = s.source.image();
    if (!image) return;
    const CopyContent content{rw::contentDigestOf(*image), s.edits};
    const std::string project = s.source.project ? s.source.project() : std::string();
    KeepTempFolderOwn();
    s.worker->hand({std::move(*image), content, toFileSystemPath(RecoveryCopyPath()), project});
}

bool RecoveryCopyHolds(const std::vector<uint8_t>* image)
{
    RecoveryCopyState& s = recoveryCopyState();
    RecoveryCopyWorker* worker = s.worker.get();
    if (!worker) return false;
    if (image) {
        const rw::ContentDigest digest = rw::contentDigestOf(*image);
        return worker->holdsAtRest([&](const CopyContent& c) { return c.digest == digest; });
    }
    return worker->holdsAtRest([&](const CopyContent& c) { return c.edits == s.edits; });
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
