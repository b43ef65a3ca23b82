#include "app/project/recovery_copy.h"

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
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

struct RecoveryCopyJob {
    std::vector<uint8_t> bytes;
    rw::ContentDigest digest;
    fs::path file;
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

    // Whether `file` holds the bytes of `digest` with no write under way,
    // so that it may be renamed: a copy waiting to start is dropped, and a
    // write of these very bytes is waited for.
    bool holdsAtRest(const rw::ContentDigest& digest, const fs::path& file)
    {
        std::unique_lock lock(mutex_);
        next_.reset();
        changed_.wait(lock, [&] { return !writing_ || writingDigest_ != digest; });
        return !writing_ && onDisk_ && *onDisk_ == digest && onDiskFile_ == file;
    }
    // The copy on disk was moved away.
    void forget()
    {
        const std::lock_guard lock(mutex_);
        onDisk_.reset();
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
                writingDigest_ = job.digest;
            }
            std::string reason;
            const bool written = rw::writeFileReplacing(job.file, job.bytes, &reason, rw::FileFlush::BeforeRename);
            {
                const std::lock_guard lock(mutex_);
                writing_ = false;
                if (written) {
                    onDisk_ = job.digest;
                    onDiskFile_ = job.file;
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
    rw::ContentDigest writingDigest_;
    std::optional<rw::ContentDigest> onDisk_;
    fs::path onDiskFile_;
    int written_ = 0;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest is ready
};

struct RecoveryCopyState {
    rw::ProgramOwned<RecoveryCopyWorker> worker;
    rw::ProgramOwned<QTimer> timer;
    QElapsedTimer firstDue;
    bool due = false;
};

RecoveryCopyState& recoveryCopyState()
{
    static RecoveryCopyState state;
    return state;
}

fs::path recoveryCopyFile() { return toFileSystemPath(JoinPath(appFolders().temporary, kRecoveryCopyName)); }

bool circuitOff() { return GETGLBPOWERSWITCH() == 0; }

bool diagramUnsaved() { return GETAUTOSAVEDIAGRAMMODIFIEDFLAG() != 0 || ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }

} // namespace

void StartRecoveryCopies()
{
    RecoveryCopyState& s = recoveryCopyState();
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
    if (!timer || !s.due || !circuitOff()) return;
    const qint64 left = kRecoveryCopyLongestWaitMs - s.firstDue.elapsed();
    timer->start(static_cast<int>(std::clamp<qint64>(left, 0, kRecoveryCopyRestMs)));
}

void TakeRecoveryCopy()
{
    RecoveryCopyState& s = recoveryCopyState();
    // Held back while the circuit runs or an auto-save writes: their ends
    // wake the copy again.
    if (!s.worker || !s.due || !circuitOff() || autoSaveStatus().InProgress) return;
    s.due = false;
    if (!diagramUnsaved()) return;
    std::optional<std::vector<uint8_t>> image = DiagramImageAsTheUserHasIt();
    if (!image) return;
    const rw::ContentDigest digest = rw::contentDigestOf(*image);
    KeepTempFolderOwn();
    s.worker->hand({std::move(*image), digest, recoveryCopyFile()});
}

std::string PlaceRecoveryImage(const std::vector<uint8_t>& image, const std::string& target)
{
    const fs::path file = toFileSystemPath(target);
    if (RecoveryCopyWorker* worker = recoveryCopyState().worker.get()) {
        const fs::path copy = recoveryCopyFile();
        if (worker->holdsAtRest(rw::contentDigestOf(image), copy)) {
            std::error_code failure;
            fs::rename(copy, file, failure);
            worker->forget();
            if (!failure) return "";
        }
    }
    std::string reason;
    rw::writeFileReplacing(file, image, &reason, rw::FileFlush::BeforeRename);
    return reason;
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

} // namespace relaywright
