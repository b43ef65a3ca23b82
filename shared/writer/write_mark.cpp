#include "shared/writer/write_mark.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/mounted_place.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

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
    return age < (serverNow ? kWriteMarkStaleSeconds : kWriteMarkStaleByOwnClockSeconds) ? MarkState::Live
                                                                                          : MarkState::Stale;
}

namespace {

bool inGroup(uid_t user, gid_t group)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return true;
    if (found->pw_gid == group) return true;
    std::vector<gid_t> groups(256);
    auto count = static_cast<int>(groups.size());
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return true;
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

bool userMayWrite(uid_t user, const struct stat& status, const std::filesystem::path& file)
{
    if (user == 0 || (status.st_mode & S_IWOTH) != 0) return true;
    if (user == status.st_uid) return (status.st_mode & S_IWUSR) != 0;
    if ((status.st_mode & S_IWGRP) == 0) return false;
    // Where an access list is set, the group bits are its mask: a user it
    // names may write.
    return inGroup(user, status.st_gid) || calls::getxattr(file.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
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

// A mark file as found: what it holds and how it stands.
struct Looked {
    int error = 0; // 0, ENOENT gone, else why it could not be read
    FoundMark found;
    struct stat status {};
};

// A mark this user may not read (made under a strict umask by an earlier
// writer) is told by its file's time alone; anything but a plain file (a
// link, a folder, a pipe planted there) is no writer's mark.
Looked lookAt(const std::filesystem::path& mark, const struct stat& target, const std::filesystem::path& file)
{
    Looked looked;
    // not a program text: the mark's name, the target's beside the writer's tag
    const int fd = calls::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::string text(kWriteMarkBytes + 1, '\0');
    ssize_t got = 0;
    if (fd >= 0) {
        if (calls::fstat(fd, &looked.status) != 0) looked.error = errno;
        else if (S_ISREG(looked.status.st_mode) && (got = calls::pread(fd, text.data(), text.size(), 0)) < 0)
            looked.error = errno;
        calls::close(fd);
    } else if ((errno != EACCES && errno != ELOOP) || calls::lstat(mark.c_str(), &looked.status) != 0) {
        looked.error = errno;
    }
    if (looked.error != 0) return looked;
    text.resize(static_cast<size_t>(got));
    looked.found.mark = S_ISREG(looked.status.st_mode) ? readWriteMark(text) : std::nullopt;
    looked.found.fileSeconds = looked.status.st_mtim.tv_sec;
    looked.found.ownerMayWrite = S_ISREG(looked.status.st_mode) && userMayWrite(looked.status.st_uid, target, file);
    looked.found.processRunsHere = looked.found.mark && processRunsHere(looked.found.mark->process);
    return looked;
}

// judgeMark's answer, the server's time (a file made in the folder) asked
// only where the mark's process does not tell alone.
MarkState stateOf(const Looked& looked, ServerNow& server)
{
    const FoundMark& found = looked.found;
    const bool toldWithoutTime = !found.ownerMayWrite || (found.mark && !found.processRunsHere &&
                                                          sameComputer(found.mark->process, thisProcess()));
    return judgeMark(found, toldWithoutTime ? std::nullopt : server.seconds(), ownSecondsNow());
}

// Whether a live mark stands at one of the names beside `target` other
// than `except` (-1: none).
bool liveMarkAmong(const std::filesystem::path& target, const struct stat& status, ServerNow& server, int except,
                   uint64_t ownToken)
{
    for (int slot = 0; slot < kWriteMarkSlots; ++slot) {
        if (slot == except) continue;
        const Looked looked = lookAt(writeMarkPath(target, slot), status, target);
        if (looked.error == ENOENT) {
            if (slot > except) return false; // the numbered names are made in order
            continue;
        }
        // A mark that cannot be read is left as a live one would be.
        if (looked.error != 0) return true;
        if (looked.found.mark && looked.found.mark->token == ownToken && ownToken != 0) continue;
        if (stateOf(looked, server) == MarkState::Live) return true;
    }
    return false;
}

} // namespace

bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status)
{
    ServerNow server(target.parent_path());
    return liveWriteMarkBeside(target, status, server);
}

bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status, ServerNow& server)
{
    return liveMarkAmong(target, status, server, -1, 0);
}

// The mark this writer holds: its file, open, and the thread that touches it.
struct WriteMarkHold::Held {
    int fd = -1;
    std::filesystem::path path;
    WriteMark mark;
    bool made = false;           // this writer made the file (it removes it)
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
    // Still this writer's: another writer may have taken it over after a stall.
    bool stillOurs()
    {
        std::string text(kWriteMarkBytes, '\0');
        const ssize_t got = calls::pread(fd, text.data(), text.size(), 0);
        if (got != static_cast<ssize_t>(text.size())) return false;
        const std::optional<WriteMark> read = readWriteMark(text);
        return read && read->token == mark.token && namesOpenFile(path, fd);
    }
    // The first write: the file's time it leaves is the server's.
    bool post()
    {
        struct stat written {};
        if (!write(mark) || calls::fstat(fd, &written) != 0) return false;
        serverAtStart = written.st_mtim.tv_sec;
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
    // With `keepName`, the file stays (dated long ago) even where this
    // writer made it: a live mark may stand at a later name, which looks
    // that stop at the first name missing would then not reach.
    void end(bool keepName = false)
    {
        if (toucher.joinable()) {
            {
                const std::lock_guard guard(mutex);
                stop = true;
            }
            wake.notify_all();
            toucher.join();
        }
        if (!stillOurs()) return;
        // not a program text: the mark's name, the target's beside the writer's tag
        if (made && !keepName && calls::unlink(path.c_str()) == 0) return;
        // Another user's file taken over: it stays, dated long ago, no one's.
        write(WriteMark{mark.computer, {}, mark.token, 1});
    }
};

WriteMarkHold::WriteMarkHold() = default;
WriteMarkHold::~WriteMarkHold() { letGo(); }

bool WriteMarkHold::holds() const { return held_ != nullptr; }

bool WriteMarkHold::stillHeld() const { return !held_ || held_->stillOurs(); }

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
// removed; -1 when it cannot be written either.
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
    auto held = std::make_unique<Held>();
    held->mark = {computerName(), thisProcess(), freshToken(), 0};
    ServerNow server(target.parent_path());
    int slot = 0;
    // Each name is tried a few times: a stale mark removed is made again.
    for (int tries = 0; slot < kWriteMarkSlots && tries < 3 * kWriteMarkSlots; ++tries) {
        held->path = writeMarkPath(target, slot);
        // not a program text: the mark's name, the target's beside the writer's tag
        held->fd = calls::open(held->path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (held->fd >= 0) {
            held->made = true;
            // Readable by every user who looks, whatever the umask.
            static_cast<void>(calls::fchmod(held->fd, 0644));
            break;
        }
        if (errno != EEXIST) {
            if (!file_write::refusesNewFiles(errno)) return errno;
            break; // a folder that takes no new file of this user's
        }
        const Looked looked = lookAt(held->path, status, target);
        if (looked.error == ENOENT) continue;
        if (looked.error != 0) return looked.error;
        if (stateOf(looked, server) == MarkState::Live) return EBUSY;
        if (removeStale(held->path, looked.status)) continue;
        held->fd = openStaleToWrite(held->path, looked.status);
        if (held->fd >= 0) break;
        ++slot; // neither removed nor written: the next name
    }
    if (held->fd < 0) {
        // No mark of this writer's: the write goes on unmarked unless another's is live.
        return liveMarkAmong(target, status, server, -1, 0) ? EBUSY : 0;
    }
    if (!held->post()) {
        const int failure = errno;
        held->end();
        return failure;
    }
    // Two writers that came at once each see the other's mark: both let go.
    if (liveMarkAmong(target, status, server, slot, held->mark.token) || !held->stillOurs()) {
        held->end(true);
        return EBUSY;
    }
    Held* touched = held.get();
    held->toucher = std::thread([touched] { touched->touchUntilStopped(); });
    held_ = std::move(held);
    return 0;
}

} // namespace rw
