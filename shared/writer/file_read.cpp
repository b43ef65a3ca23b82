#include "shared/writer/file_read.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/user_rights.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/write_mark.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

namespace rw {

bool WholeFileRead::missing() const { return error == ENOENT || error == ENOTDIR; }

namespace {

// How long a reader or a second writer waits for a write in place to end:
// the whole write of a large diagram at a network call's delay.
constexpr int kHoldWaitMilliseconds = 2000;
constexpr int kHoldPollMilliseconds = 10;

} // namespace

FileStamp fileStampOf(const struct stat& status)
{
    const auto nanoseconds = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

bool renameLosesFile(const struct stat& status, uid_t writer, bool inFilesGroup)
{
    return S_ISREG(status.st_mode) && (status.st_nlink > 1 || status.st_uid != writer || !inFilesGroup);
}

bool userHasGroup(gid_t group)
{
    // An invalid id changes nothing and answers the one in force.
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return user == 0 || userInGroup(user, group);
}

namespace {

// The name of the user `user`, or of the group `group`; none when the
// system's lists do not name it.
std::optional<std::string> userName(uid_t user)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

bool groupNamedAloneBy(gid_t group, const std::string& name)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(65536);
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->gr_name ||
        name != found->gr_name)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (name != *member) return false;
    return true;
}

} // namespace

// The answers are never destroyed: writers on threads nobody joins (the
// clean-up of cut-off writes) may still ask while the program ends.
bool groupOfOneUser(uid_t owner, gid_t group)
{
    static std::mutex guard;
    static std::map<std::pair<uid_t, gid_t>, bool>& known = *new std::map<std::pair<uid_t, gid_t>, bool>;
    {
        const std::lock_guard lock(guard);
        if (const auto found = known.find({owner, group}); found != known.end()) return found->second;
    }
    const std::optional<std::string> name = userName(owner);
    const bool alone = name && groupNamedAloneBy(group, *name);
    const std::lock_guard lock(guard);
    known.emplace(std::pair{owner, group}, alone);
    return alone;
}

namespace {

// What each folder met this run answered for each user and group.
struct FolderRights {
    std::mutex guard;
    std::map<std::tuple<std::filesystem::path, uid_t, gid_t>, bool> takesNewFiles;
};

// Never destroyed, as groupOfOneUser's answers.
FolderRights& folderRights()
{
    static FolderRights& rights = *new FolderRights;
    return rights;
}

std::tuple<std::filesystem::path, uid_t, gid_t> folderKey(const std::filesystem::path& folder)
{
    std::error_code failure;
    const std::filesystem::path named = folder.empty() ? "." : folder;
    std::filesystem::path absolute = std::filesystem::absolute(named, failure);
    if (failure) absolute = named;
    return {absolute.lexically_normal(), static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))),
            static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)))};
}

} // namespace

bool folderTakesNewFiles(const std::filesystem::path& folder)
{
    const auto key = folderKey(folder);
    FolderRights& rights = folderRights();
    {
        const std::lock_guard lock(rights.guard);
        if (const auto found = rights.takesNewFiles.find(key); found != rights.takesNewFiles.end())
            return found->second;
    }
    // Judged as the file-system user (AT_EACCESS), access lists and a
    // read-only mount included.
    const bool takes = calls::faccessat(AT_FDCWD, std::get<0>(key).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    const std::lock_guard lock(rights.guard);
    rights.takesNewFiles[key] = takes;
    return takes;
}

void learnFolderRefusesNewFiles(const std::filesystem::path& folder)
{
    const auto key = folderKey(folder);
    FolderRights& rights = folderRights();
    const std::lock_guard lock(rights.guard);
    rights.takesNewFiles[key] = false;
}

bool writtenInPlace(const std::filesystem::path& file, const struct stat& status)
{
    if (!S_ISREG(status.st_mode)) return false;
    // An invalid id changes nothing and answers the one in force.
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return renameLosesFile(status, user, userHasGroup(status.st_gid)) || !folderTakesNewFiles(file.parent_path());
}

bool othersMayWrite(const struct stat& status)
{
    if ((status.st_mode & S_IWOTH) != 0) return true;
    return (status.st_mode & S_IWGRP) != 0 && !groupOfOneUser(status.st_uid, status.st_gid);
}

bool mayBeWrittenInPlace(const std::filesystem::path& file, const struct stat& status)
{
    return S_ISREG(status.st_mode) && (othersMayWrite(status) || writtenInPlace(file, status));
}

int holdWholeFile(int fd, bool exclusive, bool* waited)
{
    struct flock whole {};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET; // from the start to the end, however the file grows
    if (waited) *waited = false;
    for (int waitedMs = 0;; waitedMs += kHoldPollMilliseconds) {
        if (calls::lockRange(fd, F_OFD_SETLK, &whole) == 0) return 0;
        if (errno == EINTR) continue;
        // A file system that keeps no locks (or not this kind) has none to hold.
        if (errno != EAGAIN && errno != EACCES) return 0;
        if (waited) *waited = true;
        if (waitedMs >= kHoldWaitMilliseconds) return EBUSY;
        const struct timespec pause {0, kHoldPollMilliseconds * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
}

namespace {

// Reads to the end of the file into `bytes`; errno value, or 0.
template <typename Buffer> int readToEnd(int descriptor, Buffer& bytes, size_t expected, size_t largest)
{
    // One byte over the size: a read that comes back short has met the end.
    bytes.resize(expected + 1);
    size_t filled = 0;
    for (;;) {
        const ssize_t got = calls::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        filled += static_cast<size_t>(got);
        if (filled < bytes.size()) break;
        if (filled > largest) return EFBIG;
        bytes.resize(bytes.size() * 2); // the file grew while it was read
    }
    bytes.resize(filled);
    return 0;
}

} // namespace

int readRestOfFile(int fd, std::vector<uint8_t>& bytes, size_t expected)
{
    return readToEnd(fd, bytes, expected, std::numeric_limits<size_t>::max());
}

namespace {

// The path of the file open as `fd` as the system resolved it (links
// followed): the folder it is in, whatever link named it. `path` where the
// system cannot tell.
std::filesystem::path openedPath(int fd, const std::filesystem::path& path)
{
    std::error_code failure;
    // not a program text: the system's own name of an open file
    std::filesystem::path opened = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failure);
    return failure || !opened.is_absolute() ? path : opened;
}

constexpr int kSaveShownPollMilliseconds = 20;

// Whether the reads of this thread answer a save shown at once (SaveShownAnsweredAtOnce).
thread_local bool saveShownAnsweredAtOnce = false;

// The file's stamp as the file server has it now, not as this computer
// cached it (NFS keeps a file's attributes for seconds); the folder's too,
// so that a name made or removed in it since is seen.
std::optional<FileStamp> serversStamp(int dirfd, const char* path)
{
    struct statx got {};
    if (calls::statx(dirfd, path, AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &got) != 0) return std::nullopt;
    const auto nanoseconds = [](const struct statx_timestamp& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{makedev(got.stx_dev_major, got.stx_dev_minor), got.stx_ino, static_cast<int64_t>(got.stx_size),
                     nanoseconds(got.stx_mtime), nanoseconds(got.stx_ctime)};
}

// The looks of one reader's wait at a file: the file server's time they
// judge marks by, asked once for all of them.
class SaveShownLooks {
public:
    // Whether a save in place of another program shows at the file `opened`
    // (status `status`): its mark stands beside it.
    bool shownAt(const std::filesystem::path& opened, const struct stat& status)
    {
        // not a program text: the system's own name of an open file's folder
        static_cast<void>(serversStamp(AT_FDCWD, opened.parent_path().c_str()));
        if (!server_) server_.emplace(opened.parent_path());
        return liveWriteMarkBeside(opened, status, *server_);
    }

private:
    std::optional<ServerNow> server_;
};

// Runs `look` (true: no save shows) again, a moment apart, while it finds a
// save shown, for up to the reader's wait or until `cancelled`; none when
// this thread answers at once. Whether the last look found none.
template <typename Look> bool lookWhileSaveShown(Look look, const std::atomic<bool>* cancelled)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSaveShownWaitMilliseconds);
    for (;;) {
        if (look()) return true;
        if (saveShownAnsweredAtOnce || std::chrono::steady_clock::now() >= deadline || (cancelled && *cancelled))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSaveShownPollMilliseconds));
    }
}

// Opens, reads and closes; 0, or the errno value (EFBIG over `largest`).
// On a file system whose locks may not reach every writer (NFS, SMB, FUSE),
// a file a save in place may be at is read only while no save's mark
// stands beside it, before and after the read, and while its stamp on the
// server is the same after the read as before: else `unsettled` is set
// (and EBUSY given), for the caller to read again.
template <typename Buffer>
int readOnce(const std::filesystem::path& path, Buffer& bytes, size_t largest, bool& opened, struct stat& status,
             bool& inPlace, SaveShownLooks& looks, bool& unsettled)
{
    const int descriptor = calls::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    opened = descriptor >= 0;
    if (!opened) return errno;
    int error = calls::fstat(descriptor, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    // The file itself, whatever link named it, as its writer judges it and
    // puts its mark beside it.
    const std::filesystem::path at = error == 0 ? openedPath(descriptor, path) : path;
    inPlace = error == 0 && mayBeWrittenInPlace(at, status);
    const bool marked = inPlace && onSharedFileSystem(at, status);
    std::optional<FileStamp> before;
    if (marked) {
        before = serversStamp(descriptor, "");
        unsettled = !before || looks.shownAt(at, status);
        if (unsettled) error = EBUSY;
    }
    if (inPlace && error == 0) {
        bool waited = false;
        error = holdWholeFile(descriptor, false, &waited);
        // What it is once a write in place that held it has ended.
        if (error == 0 && waited && calls::fstat(descriptor, &status) != 0) error = errno;
    }
    if (error == 0) {
        const auto size = static_cast<size_t>(status.st_size);
        error = size > largest ? EFBIG : readToEnd(descriptor, bytes, size, largest);
    }
    if (marked && error == 0) {
        unsettled = serversStamp(descriptor, "") != before || looks.shownAt(at, status);
        if (unsettled) error = EBUSY;
    }
    calls::close(descriptor);
    if (error != 0) bytes.clear();
    return error;
}

// readOnce, again while it finds the file unsettled, for the reader's wait.
template <typename Buffer>
int readInto(const std::filesystem::path& path, Buffer& bytes, size_t largest, bool& opened, struct stat& status,
             bool& inPlace)
{
    SaveShownLooks looks;
    int error = 0;
    lookWhileSaveShown(
        [&] {
            bool unsettled = false;
            error = readOnce(path, bytes, largest, opened, status, inPlace, looks, unsettled);
            return !unsettled;
        },
        nullptr);
    return error;
}

} // namespace

SaveShownAnsweredAtOnce::SaveShownAnsweredAtOnce(bool atOnce) : previous_(saveShownAnsweredAtOnce)
{
    saveShownAnsweredAtOnce = atOnce;
}

SaveShownAnsweredAtOnce::~SaveShownAnsweredAtOnce() { saveShownAnsweredAtOnce = previous_; }

namespace {

// The file `path` names (links followed) and its status, where a save in
// place of another program may show at it; judged as a read judges it, by
// the folder of the path given.
std::optional<std::pair<std::filesystem::path, struct stat>> markedFile(const std::filesystem::path& path)
{
    std::optional<struct stat> status;
    const std::filesystem::path target = file_write::finalTarget(path, status);
    if (!status || !mayBeWrittenInPlace(path, *status) || !onSharedFileSystem(target, *status)) return std::nullopt;
    return std::pair{target, *status};
}

} // namespace

bool saveMayShowAt(const std::filesystem::path& path) { return markedFile(path).has_value(); }

bool waitWhileSaveShown(const std::filesystem::path& path, const std::atomic<bool>& cancelled,
                        std::atomic<bool>* found)
{
    const auto file = markedFile(path);
    if (!file) return true;
    SaveShownLooks looks;
    return lookWhileSaveShown(
        [&] {
            const bool shown = looks.shownAt(file->first, file->second);
            if (shown && found) *found = true;
            return !shown;
        },
        &cancelled);
}

WholeFileRead readWholeFile(const std::filesystem::path& path, size_t largest)
{
    WholeFileRead read;
    struct stat status {};
    read.error = readInto(path, read.bytes, largest, read.opened, status, read.mayBeWrittenInPlace);
    return read;
}

int readWholeFile(const std::filesystem::path& path, ByteBuffer& bytes, size_t largest, struct stat* status)
{
    bool opened = false;
    bool inPlace = false;
    struct stat read {};
    return readInto(path, bytes, largest, opened, status ? *status : read, inPlace);
}

} // namespace rw
