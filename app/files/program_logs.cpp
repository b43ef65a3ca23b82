#include "app/files/program_logs.h"

#include "app/files/paths.h"
#include "app/text/text_utils.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <QDateTime>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

namespace relaywright {

namespace {

// The batching of one log: lines gathered, and the thread that writes them.
struct LogBatch {
    int32_t kind = 0; // 0: no batching
    std::string lines;
    std::chrono::steady_clock::time_point due; // when the oldest line gathered must be written
    int draining = 0;    // callers waiting for everything gathered to be written
    bool writing = false; // a batch is being written (outside the lock)
    bool ending = false;
    std::thread writer;
};

struct Logs {
    std::mutex mutex;
    std::condition_variable changed;
    std::string folder;
    std::array<bool, 4> failed{};
    std::array<int, 4> descriptors{-1, -1, -1, -1}; // the descriptor each log is kept open on (-1: none yet)
    LogBatch batch;
};

// Never destroyed: a thread nobody joins (the clean-up of cut-off writes)
// may log until the process ends.
Logs& logs()
{
    static Logs& state = *new Logs;
    return state;
}

void closeLog(Logs& l, int32_t kind)
{
    int& descriptor = l.descriptors[static_cast<size_t>(kind)];
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

void switchOff(Logs& l, int32_t kind)
{
    closeLog(l, kind);
    l.failed[static_cast<size_t>(kind)] = true;
    if (l.batch.kind == kind) l.batch.lines.clear();
}

// The log's descriptor, opened for appending (anew when `truncate`); -1 when
// it cannot be opened.
int logDescriptor(Logs& l, int32_t kind, bool truncate)
{
    int& descriptor = l.descriptors[static_cast<size_t>(kind)];
    if (descriptor >= 0 && !truncate) return descriptor;
    closeLog(l, kind);
    const std::filesystem::path path = toFileSystemPath(JoinPath(l.folder, logFileName(kind)));
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
    return descriptor;
}

bool writeText(int descriptor, std::string_view text)
{
    return rw::writeAllBytes(descriptor, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Waits until everything gathered is on disk and no write is under way, so
// the caller may close or reopen a descriptor.
void drain(Logs& l, std::unique_lock<std::mutex>& lock)
{
    ++l.batch.draining;
    l.changed.notify_all();
    l.changed.wait(lock, [&] { return l.batch.lines.empty() && !l.batch.writing; });
    --l.batch.draining;
}

// The batching thread: waits for a line, gathers for the rest of its delay
// (less when a caller drains or the batching ends), writes the batch in one
// call outside the lock. It ends once nothing is gathered after the end was
// asked; lines logged from then on are written by their callers.
void writeBatches(Logs& l)
{
    LogBatch& b = l.batch;
    std::unique_lock lock(l.mutex);
    for (;;) {
        l.changed.wait(lock, [&] { return b.ending || !b.lines.empty(); });
        if (b.lines.empty()) break;
        l.changed.wait_until(lock, b.due, [&] { return b.ending || b.draining > 0; });
        const std::string lines = std::exchange(b.lines, {});
        const int descriptor = l.descriptors[static_cast<size_t>(b.kind)];
        b.writing = true;
        lock.unlock();
        const bool written = writeText(descriptor, lines);
        lock.lock();
        b.writing = false;
        if (!written) switchOff(l, b.kind);
        l.changed.notify_all();
    }
    b.kind = 0;
    b.ending = false;
    l.changed.notify_all();
}

void gather(Logs& l, const std::string& line)
{
    LogBatch& b = l.batch;
    if (b.lines.empty()) b.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLogBatchDelayMs);
    b.lines += line;
    l.changed.notify_all();
}

void closeLogs(Logs& l, std::unique_lock<std::mutex>& lock)
{
    drain(l, lock);
    for (int32_t kind = kStartupLog; kind <= kLoadProjectLog; ++kind) closeLog(l, kind);
}

} // namespace

std::string logFileName(int32_t kind)
{
    switch (kind) {
    case kStartupLog: return "Relaywright Startup Log.txt";
    case kPrintLog: return "Relaywright Print Log.txt";
    case kLoadProjectLog: return "Relaywright Load Project Log.txt";
    default: return {};
    }
}

void SetLogFolder(std::string_view folder)
{
    Logs& l = logs();
    std::unique_lock lock(l.mutex);
    closeLogs(l, lock);
    l.folder = std::string(folder);
}

std::string logDateTimeLine()
{
    const auto twoDigits = [](int value) { return rw::joined({value < 10 ? "0" : "", std::to_string(value)}); };
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return rw::joined({twoDigits(d.month()), "-", twoDigits(d.day()), "-", std::to_string(d.year()), ", ",
                       twoDigits(t.hour()), ":", twoDigits(t.minute()), ":", twoDigits(t.second())});
}

void AppendLogLine(int32_t kind, std::string_view text, bool truncate)
{
    if (kind < kStartupLog || kind > kLoadProjectLog) return;
    const std::string line = rw::le::trimRight(text);
    Logs& l = logs();
    std::unique_lock lock(l.mutex);
    if (line.empty() || l.failed[static_cast<size_t>(kind)]) return;
    const bool batched = l.batch.kind == kind;
    // A log begun anew first gets what was gathered for the old one.
    if (batched && truncate) drain(l, lock);
    // A descriptor kept open: each line (or batch) costs one call, not an
    // open, a seek, a write and a close, each a round trip on a network home.
    const int descriptor = logDescriptor(l, kind, truncate);
    const std::string entry = line + std::string(kLineBreak);
    if (descriptor < 0) switchOff(l, kind);
    else if (batched && !truncate) gather(l, entry);
    // Unbuffered: the line is in the file however the program ends.
    else if (!writeText(descriptor, entry)) switchOff(l, kind);
}

void ResetLogFailures()
{
    Logs& l = logs();
    std::unique_lock lock(l.mutex);
    closeLogs(l, lock);
    l.failed.fill(false);
}

LogBatching::LogBatching(int32_t kind)
{
    // An end by exit() writes the batch too.
    [[maybe_unused]] static const bool endedAtExit = std::atexit([] { EndLogBatching(); }) == 0;
    if (kind < kStartupLog || kind > kLoadProjectLog) return;
    Logs& l = logs();
    const std::lock_guard lock(l.mutex);
    if (l.batch.kind != 0) return;
    l.batch.kind = kind;
    l.batch.writer = std::thread(writeBatches, std::ref(l));
    began_ = true;
}

LogBatching::~LogBatching()
{
    if (began_) EndLogBatching();
}

void EndLogBatching()
{
    Logs& l = logs();
    std::thread writer;
    {
        const std::lock_guard lock(l.mutex);
        if (!l.batch.writer.joinable()) return;
        writer = std::move(l.batch.writer);
        l.batch.ending = true;
    }
    l.changed.notify_all();
    writer.join();
}

} // namespace relaywright
