#include "shared/writer/write_mark.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/mounted_place.h"
#include "shared/writer/user_rights.h"
#include "shared/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

namespace rw {

namespace {

constexpr std::string_view kFirstLine = "Relaywright write";

// The text of a field up to the end of its line, or none when the line is
// not "<key>=<value>".
std::optional<std::string_view> field(std::string_view& rest, std::string_view key)
{
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

template <typename Number> bool parsed(std::optional<std::string_view> text, Number& number)
{
    if (!text || text->empty()) return false;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    return error == std::errc() && end == text->data() + text->size();
}

// A text kept on one line and within its share of the mark.
std::string oneLine(std::string_view text)
{
    std::string line(text.substr(0, 100));
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

} // namespace

std::string writeMarkText(const WriteMark& mark)
{
    std::string text = std::string(kFirstLine) + "\ncomputer=" + oneLine(mark.computer) +
                       "\nboot=" + oneLine(mark.process.bootId) + "\nspace=" + oneLine(mark.process.processSpace) +
                       "\npid=" + std::to_string(mark.process.pid) + "\nstart=" +
                       std::to_string(mark.process.startTicks) + "\ntoken=" + std::to_string(mark.token) +
                       "\ntouched=" + std::to_string(mark.touched) + "\n";
    text.resize(kWriteMarkBytes, ' ');
    return text;
}

std::optional<WriteMark> readWriteMark(std::string_view text)
{
    if (text.size() != kWriteMarkBytes || !text.starts_with(kFirstLine) || text.size() <= kFirstLine.size() ||
        text[kFirstLine.size()] != '\n')
        return std::nullopt;
    std::string_view rest = text.substr(kFirstLine.size() + 1);
    WriteMark mark;
    const auto computer = field(rest, "computer");
    const auto boot = field(rest, "boot");
    const auto space = field(rest, "space");
    if (!computer || !boot || !space) return std::nullopt;
    if (!parsed(field(rest, "pid"), mark.process.pid) || !parsed(field(rest, "start"), mark.process.startTicks) ||
        !parsed(field(rest, "token"), mark.token) || !parsed(field(rest, "touched"), mark.touched))
        return std::nullopt;
    if (rest.find_first_not_of(' ') != std::string_view::npos || mark.process.pid < 0 || mark.touched < 0)
        return std::nullopt;
    mark.computer = *computer;
    mark.process.bootId = *boot;
    mark.process.processSpace = *space;
    return mark;
}

bool onSharedFileSystem(const std::filesystem::path& file, const struct stat& status)
{
    const std::optional<std::string> kind = fileSystemKindOf(file, status.st_dev);
    // A file system whose kind cannot be told now is taken for one that keeps no locks.
    return !kind || isFuseKind(*kind) || kind->starts_with("nfs") || *kind == "cifs" || *kind == "smb3" ||
           *kind == "smbfs";
}

std::filesystem::path writeMarkPath(const std::filesystem::path& target, int slot)
{
    return target.parent_path() /
           file_write::temporaryName(target.filename().native(), slot == 0 ? "mark" : "mark" + std::to_string(slot));
}

MarkState judgeMark(const FoundMark& found, std::optional<int64_t> serverNow, int64_t ownNow)
{
    if (!found.ownerMayWrite) return MarkState::Ignored;
    const bool ofThisComputer = found.mark && sameComputer(found.mark->process, thisProcess());
    if (ofThisComputer && !found.processRunsHere) return MarkState::Stale;
    const int64_t touched = found.mark && found.mark->touched != 0 ? found.mark->touched : found.fileSeconds;
    const int64_t age = (serverNow ? *serverNow : ownNow) - touched;
    const int64_t limit = serverNow ? kWriteMarkStaleSeconds : kWriteMarkStaleByOwnClockSeconds;
    // A touch in the future by more than the limit is no running write's.
    return age < limit && age >= -limit ? MarkState::Live : MarkState::Stale;
}

ServerNow::ServerNow(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<int64_t> ServerNow::seconds()
{
    if (!taken_) {
        now_ = fileServerSeconds(folder_);
        takenAtBoot_ = secondsSinceBoot();
        taken_ = true;
    }
    if (!now_) return std::nullopt;
    return *now_ + static_cast<int64_t>(secondsSinceBoot() - takenAtBoot_);
}

namespace {

int64_t ownSecondsNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// A mark's file as read at one name.
struct MarkFile {
    int error = 0; // 0, ENOENT none there, else why it could not be read
    struct stat status {};
    std::optional<WriteMark> mark; // none: no whole mark in it
};

// A mark this user may not read (made under a strict umask by an earlier
// writer) is told by its file's time alone; anything but a plain file (a
// link, a folder, a pipe planted there) holds no mark.
MarkFile readMarkFile(const std::filesystem::path& path)
{
    MarkFile file;
    // not a program text: the mark's name, the target's beside the writer's tag
    const int fd = calls::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::string text(kWriteMarkBytes + 1, '\0');
    ssize_t got = 0;
    if (fd >= 0) {
        if (calls::fstat(fd, &file.status) != 0) file.error = errno;
        else if (S_ISREG(file.status.st_mode) && (got = calls::pread(fd, text.data(), text.size(), 0)) < 0)
            file.error = errno;
        calls::close(fd);
    } else if ((errno != EACCES && errno != ELOOP) || calls::lstat(path.c_str(), &file.status) != 0) {
        file.error = errno;
    }
    if (file.error != 0) return file;
    text.resize(static_cast<size_t>(got));
    if (S_ISREG(file.status.st_mode)) file.mark = readWriteMark(text);
    return file;
}

// What is known of the mark in `file` beside `target` (status `status`).
FoundMark foundMark(const MarkFile& file, const std::filesystem::path& target, const struct stat& status)
{
    FoundMark found;
    found.mark = file.mark;
    found.fileSeconds = file.status.st_mtim.tv_sec;
    // A maker this computer does not know counts in the group it gave its mark.
    found.ownerMayWrite =
        S_ISREG(file.status.st_mode) && userMayWrite(file.status.st_uid, status, target, file.status.st_gid);
    found.processRunsHere = file.mark && processRunsHere(file.mark->process);
    return found;
}

// judgeMark's answer, the server's time (a file made in the folder) asked
// only where the mark's process does not tell alone.
MarkState stateOf(const FoundMark& found, ServerNow& server)
{
    const bool toldWithoutTime = !found.ownerMayWrite || (found.mark && !found.processRunsHere &&
                                                          sameComputer(found.mark->process, thisProcess()));
    return judgeMark(found, toldWithoutTime ? std::nullopt : server.seconds(), ownSecondsNow());
}

// Whether the stale mark `found` may be a writer's that still wakes: one
// being made, or a running write's; not one its writer ended, nor one of
// this computer whose process is gone. (Whether its owner may write the
// file is not asked: a user's groups as this computer tells them may miss
// one its writer had.)
bool writerMayWake(const FoundMark& found)
{
    if (!found.mark) return true;
    return found.mark->process != ProcessIdentity{} &&
           (found.processRunsHere || !sameComputer(found.mark->process, thisProcess()));
}

// What every name beside a file held at one look.
using MarkFiles = std::array<MarkFile, kWriteMarkSlots>;

// The name of a live mark at one of the names beside `target` (status
// `status`) other than `except` (-1: none), or none; a mark that cannot be
// read counts as a live one. Every name is looked at, whatever is missing
// before it (a mark passed by may since have gone); `seen` (when given)
// gets what each held.
std::optional<std::filesystem::path> liveMarkAmong(const std::filesystem::path& target, const struct stat& status,
                                                   ServerNow& server, int except, MarkFiles* seen = nullptr)
{
    for (int slot = 0; slot < kWriteMarkSlots; ++slot) {
        if (slot == except) continue;
        const std::filesystem::path path = writeMarkPath(target, slot);
        const MarkFile file = readMarkFile(path);
        if (seen) (*seen)[static_cast<size_t>(slot)] = file;
        if (file.error == ENOENT) continue;
        if (file.error != 0 || stateOf(foundMark(file, target, status), server) == MarkState::Live) return path;
    }
    return std::nullopt;
}

// Whether a writer came to a name since `then` was read there: a file there
// now that was not then, another one, or one written since. A mark gone is
// no writer's coming (a leftover removed).
bool writtenSince(const MarkFile& then, const MarkFile& now)
{
    if (now.error == ENOENT) return false;
    if (now.error != 0) return true; // cannot be told: as a writer's would be
    return then.error != 0 || then.status.st_dev != now.status.st_dev || then.status.st_ino != now.status.st_ino ||
           then.status.st_mtim.tv_sec != now.status.st_mtim.tv_sec ||
           then.status.st_mtim.tv_nsec != now.status.st_mtim.tv_nsec || then.mark != now.mark;
}

} // namespace

bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status)
{
    ServerNow server(target.parent_path());
    return liveWriteMarkBeside(target, status, server);
}

bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status, ServerNow& server)
{
    return liveMarkAmong(target, status, server, -1).has_value();
}

// The mark this writer holds: its file, open, and the thread that touches it.
struct WriteMarkHold::Held {
    int fd = -1;
    std::filesystem::path target;
    struct stat targetStatus {};
    int slot = 0;
    std::filesystem::path path;
    WriteMark mark;
    bool made = false;           // this writer made the file (it removes it)
    bool keepName = false;       // it passed by a writer that may wake: the name stays, for it to find
    bool tookOverStalled = false; // a stale mark of a writer that may wake was met (tookOverAStalledWriter)
    MarkFiles seen;              // what the other names held once this mark was made
    struct stat own {};          // the file's, as this writer first wrote it
    int64_t serverAtStart = 0;   // the server's time of the mark's first write
    double bootAtStart = 0;      // this computer's clock then
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread toucher;

    ~Held()
    {
        if (fd >= 0) calls::close(fd);
    }

    bool write(const WriteMark& what)
    {
        const std::string text = writeMarkText(what);
        return calls::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
               calls::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && calls::fsync(fd) == 0;
    }
    // What this writer's name holds, read afresh by the name (where a
    // network client caches a file's bytes, the open descriptor may show
    // them as this writer left them), and whether it is still the file
    // this writer has open.
    std::pair<MarkFile, bool> atOwnName()
    {
        const MarkFile now = readMarkFile(path);
        if (own.st_ino == 0 && calls::fstat(fd, &own) != 0) return {now, false};
        return {now, now.error == 0 && now.status.st_dev == own.st_dev && now.status.st_ino == own.st_ino};
    }
    // The file at this writer's name is its own and holds its mark.
    bool ownMarkStands()
    {
        const auto [now, ownFile] = atOwnName();
        return ownFile && now.mark && now.mark->token == mark.token;
    }
    // A mark made or written at another name since this one was made, by a
    // user who may write the file: another writer came (it took this mark
    // over, passed it by, or came at once).
    bool anotherCame() const
    {
        for (int other = 0; other < kWriteMarkSlots; ++other) {
            if (other == slot) continue;
            const MarkFile now = readMarkFile(writeMarkPath(target, other));
            if (!writtenSince(seen[static_cast<size_t>(other)], now)) continue;
            if (now.error != 0 || foundMark(now, target, targetStatus).ownerMayWrite) return true;
        }
        return false;
    }
    // Still this writer's: another writer may have taken it over, or passed
    // it by, after a stall.
    bool stillOurs() { return ownMarkStands() && !anotherCame(); }
    // The first write: the file's time it leaves is the server's.
    bool post()
    {
        if (!write(mark) || calls::fstat(fd, &own) != 0) return false;
        serverAtStart = own.st_mtim.tv_sec;
        bootAtStart = secondsSinceBoot();
        return true;
    }
    void touchUntilStopped()
    {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::seconds(kWriteMarkTouchSeconds), [this] { return stop; })) {
            lock.unlock();
            const bool ours = stillOurs();
            if (ours) {
                mark.touched = serverAtStart + static_cast<int64_t>(secondsSinceBoot() - bootAtStart);
                write(mark);
            }
            lock.lock();
            if (!ours) return;
        }
    }
    void stopTouching()
    {
        if (!toucher.joinable()) return;
        {
            const std::lock_guard guard(mutex);
            stop = true;
        }
        wake.notify_all();
        toucher.join();
    }
    // Takes this writer's mark away: removed where this writer made its
    // file (unless `keepItsName`), else left dated long ago, no one's (another
    // user's file taken over). A file that holds another writer's whole
    // mark by now, or that is another file, is left as it is.
    void takeAway(bool keepItsName)
    {
        const auto [now, ownFile] = atOwnName();
        if (!ownFile || (now.mark && now.mark->token != mark.token)) return;
        // not a program text: the mark's name, the target's beside the writer's tag
        if (made && !keepItsName && calls::unlink(path.c_str()) == 0) return;
        write(WriteMark{mark.computer, {}, mark.token, 1});
    }
    void end()
    {
        stopTouching();
        takeAway(keepName);
    }
};

WriteMarkHold::WriteMarkHold() = default;
WriteMarkHold::~WriteMarkHold() { letGo(); }

bool WriteMarkHold::holds() const { return held_ != nullptr; }

const std::filesystem::path& WriteMarkHold::refusedBy() const { return refusedBy_; }

bool WriteMarkHold::stillHeld() const { return !held_ || held_->stillOurs(); }

bool WriteMarkHold::tookOverAStalledWriter() const { return held_ && held_->tookOverStalled; }

void WriteMarkHold::letGo()
{
    if (!held_) return;
    held_->end();
    held_.reset();
}

namespace {

uint64_t freshToken()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    uint64_t token = 0;
    while (token == 0) token = random();
    return token;
}

// Lets every user who may write the file `file` by its group's or others'
// bit write over the mark just made, open as `fd`, once it is stale: the
// mark takes the file's group where this user may give it that group, and
// those bits. Readable by every user who looks, whatever the umask.
void letTheFilesWritersWrite(int fd, const struct stat& file)
{
    mode_t mode = 0644 | (file.st_mode & S_IWOTH);
    if ((file.st_mode & S_IWGRP) != 0 && calls::fchown(fd, static_cast<uid_t>(-1), file.st_gid) == 0)
        mode |= S_IWGRP;
    static_cast<void>(calls::fchmod(fd, mode));
}

// Removes the stale mark at `path`, still the file `judged` describes;
// false when it cannot be removed (or is another file by now).
bool removeStale(const std::filesystem::path& path, const struct stat& judged)
{
    struct stat now {};
    // not a program text: the mark's name, the target's beside the writer's tag
    return calls::lstat(path.c_str(), &now) == 0 && now.st_ino == judged.st_ino && now.st_dev == judged.st_dev &&
           calls::unlink(path.c_str()) == 0;
}

// The stale mark at `path` opened to be written over, where it cannot be
// removed; -1 when it cannot be written either. Opened without O_CREAT: a
// folder that lets each remove only their own may refuse that on another
// user's file whatever its bits (fs.protected_regular).
int openStaleToWrite(const std::filesystem::path& path, const struct stat& judged)
{
    // not a program text: the mark's name, the target's beside the writer's tag
    const int fd = calls::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    if (calls::fstat(fd, &opened) != 0 || opened.st_ino != judged.st_ino || opened.st_dev != judged.st_dev) {
        calls::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int WriteMarkHold::take(const std::filesystem::path& target, const struct stat& status)
{
    letGo();
    refusedBy_.clear();
    auto held = std::make_unique<Held>();
    held->target = target;
    held->targetStatus = status;
    held->mark = {computerName(), thisProcess(), freshToken(), 0};
    ServerNow server(target.parent_path());
    bool othersLookedAt = false;
    int slot = 0;
    // Each name is tried a few times: a stale mark removed is made again.
    for (int tries = 0; slot < kWriteMarkSlots && tries < 3 * kWriteMarkSlots; ++tries) {
        held->path = writeMarkPath(target, slot);
        // not a program text: the mark's name, the target's beside the writer's tag
        held->fd = calls::open(held->path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (held->fd >= 0) {
            held->made = true;
            letTheFilesWritersWrite(held->fd, status);
            break;
        }
        if (errno != EEXIST) {
            if (!file_write::refusesNewFiles(errno)) return errno;
            break; // a folder that takes no new file of this user's
        }
        const MarkFile file = readMarkFile(held->path);
        if (file.error == ENOENT) continue;
        if (file.error != 0) return file.error;
        const FoundMark found = foundMark(file, target, status);
        const MarkState state = stateOf(found, server);
        if (state == MarkState::Live) {
            refusedBy_ = held->path;
            return EBUSY;
        }
        // A stale mark is disturbed only where no live one stands at a later name.
        if (!othersLookedAt) {
            othersLookedAt = true;
            if (std::optional<std::filesystem::path> live = liveMarkAmong(target, status, server, slot)) {
                refusedBy_ = *live;
                return EBUSY;
            }
        }
        held->tookOverStalled = held->tookOverStalled || (state == MarkState::Stale && writerMayWake(found));
        if (removeStale(held->path, file.status)) continue;
        held->fd = openStaleToWrite(held->path, file.status);
        if (held->fd >= 0) break;
        held->keepName = held->keepName || writerMayWake(found);
        ++slot; // neither removed nor written: the next name
    }
    if (held->fd < 0) {
        // No mark of this writer's: the write goes on unmarked unless another's is live.
        std::optional<std::filesystem::path> live = liveMarkAmong(target, status, server, -1);
        refusedBy_ = live.value_or(std::filesystem::path());
        return live ? EBUSY : 0;
    }
    held->slot = slot;
    if (!held->post()) {
        const int failure = errno;
        held->takeAway(false);
        return failure;
    }
    // Two writers that came at once each see the other's mark: both let go.
    std::optional<std::filesystem::path> live = liveMarkAmong(target, status, server, slot, &held->seen);
    if (live || !held->ownMarkStands()) {
        refusedBy_ = live.value_or(std::filesystem::path());
        // Nothing was written: no other writer needs to find this name.
        held->takeAway(false);
        return EBUSY;
    }
    Held* touched = held.get();
    held->toucher = std::thread([touched] { touched->touchUntilStopped(); });
    held_ = std::move(held);
    return 0;
}

void nameMarkThatRefused(std::string* error, const WriteMarkHold& hold)
{
    if (error && !hold.refusedBy().empty()) *error += " (the mark of that save: '" + pathText(hold.refusedBy()) + "')";
}

} // namespace rw
