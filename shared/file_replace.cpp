#include "shared/file_replace.h"

#include "shared/file_names.h"
#include "shared/file_read.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <vector>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace rw {
namespace {

constexpr size_t kLongestName = 255; // bytes of one name, as Linux file systems keep them
// The tag that marks a temporary file as this program's: no user names a
// file so, and a plain "<name>.tmp1" of the user's is never taken for one.
constexpr std::string_view kTemporaryTag = ".~rw";
// The number after the tag always has this many digits, so the name and
// its cut depend on the target's name alone.
constexpr size_t kNumberDigits = 8;

std::atomic<uint64_t> flushes{0};

bool flushToDisk(int fd)
{
    ++flushes;
    return ::fsync(fd) == 0;
}

// `name` cut to at most `bytes`, never inside a UTF-8 character.
std::string cutName(const std::string& name, size_t bytes)
{
    if (name.size() <= bytes) return name;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

std::string temporaryName(const std::string& targetName, const std::string& number)
{
    const std::string suffix = std::string(kTemporaryTag) + number;
    return cutName(targetName, kLongestName - suffix.size()) + suffix;
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `entry` is a name temporaryName gives for `targetName`.
bool isTemporaryNameOf(const std::string& entry, const std::string& targetName)
{
    if (entry.size() < kTemporaryTag.size() + kNumberDigits) return false;
    const std::string number = entry.substr(entry.size() - kNumberDigits);
    return isDigits(number) && entry == temporaryName(targetName, number);
}

// Whether `entry` is a name temporaryName gives for any target.
bool isTemporaryName(const std::string& entry)
{
    const size_t suffix = kTemporaryTag.size() + kNumberDigits;
    return entry.size() > suffix && entry.compare(entry.size() - suffix, kTemporaryTag.size(), kTemporaryTag) == 0 &&
           isDigits(std::string_view(entry).substr(entry.size() - kNumberDigits));
}

std::string randomNumber(std::mt19937_64& random)
{
    std::string number = std::to_string(random() % 100000000);
    return std::string(kNumberDigits - number.size(), '0') + number;
}

constexpr int kMostLinks = 40; // as many as the system follows in one path

// The file a write of `path` replaces: `path` itself, or the file its
// symbolic link names (a link to a link followed to its end), so a save
// through a link writes the file it points to and leaves the link. `status`
// is that file's, when there is one. `refusal` is ELOOP for links that lead
// round in a circle or through more links than the system follows, else the
// errno value of a path that cannot be looked at (none: 0).
std::filesystem::path finalTarget(const std::filesystem::path& path, std::optional<struct stat>& status,
                                  int& refusal)
{
    refusal = 0;
    std::filesystem::path target = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat found {};
        if (::lstat(target.c_str(), &found) != 0) {
            if (errno != ENOENT) refusal = errno;
            return target;
        }
        if (!S_ISLNK(found.st_mode)) {
            status = found;
            return target;
        }
        std::error_code failure;
        const std::filesystem::path named = std::filesystem::read_symlink(target, failure);
        if (failure) {
            refusal = failure.value();
            return target;
        }
        target = named.is_absolute() ? named : target.parent_path() / named;
    }
    refusal = ELOOP;
    return target;
}

std::filesystem::path finalTarget(const std::filesystem::path& path, std::optional<struct stat>& status)
{
    int ignored = 0;
    return finalTarget(path, status, ignored);
}

// The replaced file's group and permission bits on the new file: a class
// share's project stays writable by its group. Only its owner or the
// administrator may give a file another group; elsewhere it keeps the
// writer's. False when the new file could not be given them.
bool keepGroupAndMode(int fd, const struct stat& created, const struct stat& replaced)
{
    bool kept = true;
    if (created.st_gid != replaced.st_gid) kept = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
    if ((created.st_mode & 07777) != (replaced.st_mode & 07777))
        kept = ::fchmod(fd, replaced.st_mode & 07777) == 0 && kept;
    return kept;
}

// Whether `path` names the open file `opened` describes.
bool namesFile(const std::filesystem::path& path, const struct stat& opened)
{
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A fresh name beside the target, created exclusively so that no other file
// is ever overwritten, and locked until the writer closes it after the
// rename. Where the file system takes no lock the file is still written: a
// clean-up never removes a file it cannot lock. It takes the replaced file's
// group and mode, or the umask's mode as any new file; `kept` says whether
// it could be given them.
int createTemporaryBeside(const std::filesystem::path& target, const std::optional<struct stat>& replaced,
                          std::filesystem::path& temporary, bool& kept)
{
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : 0666;
    // Seeded once: the system's random device is slow to open for every save.
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / temporaryName(target.filename().native(), randomNumber(random));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        ::flock(fd, LOCK_EX);
        struct stat created {};
        if (::fstat(fd, &created) == 0 && namesFile(temporary, created)) {
            kept = !replaced || keepGroupAndMode(fd, created, *replaced);
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::span<const uint8_t> bytes, FileFlush flush)
{
    return writeAllBytes(fd, bytes) && (flush == FileFlush::Deferred || flushToDisk(fd));
}

// A temporary file untouched for this long is no longer being written,
// whichever computer wrote it.
constexpr int64_t kAbandonedAfterSeconds = 10 * 60;

bool leftLongAgo(const struct stat& status, std::optional<int64_t> serverNow)
{
    return serverNow && *serverNow - status.st_mtim.tv_sec > kAbandonedAfterSeconds;
}

// Whether no other writer holds the open file's lock: taken now, or none to
// be had on this file system.
bool lockTakenOrNone(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK; }

// A file opened to be locked: for reading and writing, as NFS grants an
// exclusive lock only on a file open for writing; for reading where the
// file may not be written (a protected target's mode), which locks on a
// local disk.
int openToLock(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// 0 when the file at `path` opens for writing (or there is none); else why
// not, as its errno value.
int openingRefusal(const std::filesystem::path& path)
{
    // Non-blocking: a pipe in the file's place does not hold the save up.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno == ENOENT ? 0 : errno;
}

// 0 when this user may write the file `status` describes (none: there is no
// file); else the errno value opening it for writing gives. The owner's
// right is in the mode's owner bits (an access list does not change them)
// and the administrator may write any file, both judged by the identity the
// system checks file access with (the file-system user): only another's
// file costs calls.
int refusalOf(const std::filesystem::path& target, const std::optional<struct stat>& status)
{
    if (!status) return 0;
    if (S_ISDIR(status->st_mode)) return EISDIR;
    // An invalid id changes nothing and answers the one in force.
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    if (user == 0 || (status->st_uid == user && (status->st_mode & S_IWUSR) != 0)) return 0;
    return openingRefusal(target);
}

void describeFailure(std::string* error, const char* what, const std::filesystem::path& path, int errnoValue)
{
    if (error) *error = fileFailureText(path, what, errnoValue);
}

// A link's file whose folder is missing: that folder named, not the link's.
void describeFolderMissing(std::string* error, const std::filesystem::path& path, const std::filesystem::path& folder)
{
    if (error)
        *error = "The file '" + pathText(path) + "' could not be written: the folder '" + pathText(folder) +
                 "' does not exist";
}

} // namespace

std::string fileFailureText(const std::filesystem::path& path, std::string_view what, int errnoValue)
{
    return "The file '" + pathText(path) + "' could not be " + std::string(what) + ": " + fileErrorReason(errnoValue);
}

std::string fileErrorReason(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT: return "there is no room left on the disk";
    case EACCES:
    case EPERM: return "you have no permission to write there";
    case EROFS: return "the disk can only be read";
    case ENOENT: return "the folder does not exist";
    case ENOTDIR: return "a part of the path is not a folder";
    case ENAMETOOLONG: return "the name is too long";
    case EISDIR: return "a folder of that name is in the way";
    case EIO: return "the disk reported an error";
    case ELOOP: return "its links lead round in a circle or through more links than the system follows";
    case EBUSY: return "it is being saved by another program";
    default: return std::strerror(errnoValue);
    }
}

namespace {

uid_t fileSystemUser() { return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))); }

// The whole new version a write in place keeps until the file holds it is
// the writer's own (a user cannot remove another's file from a sticky class
// share) and the file's, not its name's (a second name finds it, two names
// alike in their first 240 bytes never share one): "<file's inode>.<user>
// .~rwsaved" beside the file, or "<folder's inode>.<file's inode>.<user>
// .~rwsaved" in the program's own folder where the file's folder may not be
// written, there with "<the same>.~rwfile", a link to the file. No number
// such as the temporaries', so no clean-up of those takes it.
constexpr std::string_view kCopyTag = ".~rwsaved";
constexpr std::string_view kCopyFileTag = ".~rwfile";

// The folder keepCutOffCopiesIn names (a start-up sets it while a clean-up
// of an earlier run's may be reading it).
struct CopiesElsewhere {
    std::mutex guard;
    std::filesystem::path folder;
};

CopiesElsewhere& copiesElsewhereSetting()
{
    static CopiesElsewhere setting;
    return setting;
}

std::filesystem::path copiesElsewhere()
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    return setting.folder;
}

struct KeptCopy {
    std::filesystem::path copy;
    std::filesystem::path fileLink; // empty beside the file
};

std::string copyNameBeside(ino_t file, uid_t user)
{
    return std::to_string(file) + "." + std::to_string(user) + std::string(kCopyTag);
}

KeptCopy copyBeside(const std::filesystem::path& target, ino_t file, uid_t user)
{
    return {target.parent_path() / copyNameBeside(file, user), {}};
}

// The place elsewhere of the copy of the file `target` names; none where
// the program keeps none, or the file's folder cannot be looked at.
std::optional<KeptCopy> copyElsewhere(const std::filesystem::path& target, ino_t file, uid_t user)
{
    const std::filesystem::path folder = copiesElsewhere();
    struct stat parent {};
    const std::filesystem::path parentPath = target.parent_path().empty() ? "." : target.parent_path();
    if (folder.empty() || ::stat(parentPath.c_str(), &parent) != 0) return std::nullopt;
    const std::string name = std::to_string(parent.st_ino) + "." + copyNameBeside(file, user);
    return KeptCopy{folder / name, folder / (name.substr(0, name.size() - kCopyTag.size()) + std::string(kCopyFileTag))};
}

// The numbers of a copy's name ("<n>.<n>.~rwsaved" or "<n>.<n>.<n>.~rwsaved"),
// none for any other name.
std::optional<std::vector<uint64_t>> copyNameNumbers(const std::string& name)
{
    if (name.size() <= kCopyTag.size() || name.compare(name.size() - kCopyTag.size(), kCopyTag.size(), kCopyTag) != 0)
        return std::nullopt;
    std::vector<uint64_t> numbers;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kCopyTag.size());
    for (size_t from = 0; from <= stem.size();) {
        const size_t dot = std::min(stem.find('.', from), stem.size());
        const std::string_view digits = stem.substr(from, dot - from);
        if (digits.empty() || digits.size() > 19 || !isDigits(digits)) return std::nullopt;
        numbers.push_back(std::stoull(std::string(digits)));
        from = dot + 1;
    }
    if (numbers.size() != 2 && numbers.size() != 3) return std::nullopt;
    return numbers;
}

// A write in place runs from its copy's keeping to its file's last byte in
// far less time; a file written later than this after its copy was kept
// has been saved again since, and the copy no longer fits it.
constexpr int64_t kLongestWriteInPlaceSeconds = 10 * 60;

// Whether the copy `copy` describes still fits the file `file` describes:
// made for it (the inode its name bears) and the file not written since
// its write was cut off. Both times are the file server's when the copy
// lies beside the file.
bool copyFits(const struct stat& copy, const struct stat& file, uint64_t inode)
{
    return S_ISREG(file.st_mode) && file.st_ino == inode &&
           file.st_mtim.tv_sec <= copy.st_mtim.tv_sec + kLongestWriteInPlaceSeconds;
}

void removeCopy(const KeptCopy& kept)
{
    ::unlink(kept.copy.c_str());
    if (!kept.fileLink.empty()) ::unlink(kept.fileLink.c_str());
}

InPlaceStepHook& inPlaceStepHook()
{
    static InPlaceStepHook hook = nullptr;
    return hook;
}

void reachStep(InPlaceStep step, const std::filesystem::path& target)
{
    if (InPlaceStepHook hook = inPlaceStepHook()) hook(step, target);
}

// Whether replacing the file `replaced` describes by a new one under its name
// would change what it is beyond its bytes: its other names (hard links)
// would keep the old bytes, and another user's file would become this
// user's (a rename a sticky folder refuses besides).
bool renameWouldLoseFile(const struct stat& replaced)
{
    if (!S_ISREG(replaced.st_mode)) return false;
    return replaced.st_nlink > 1 || replaced.st_uid != fileSystemUser();
}

constexpr const char* kAccessListName = "system.posix_acl_access";

// Gives the open file `fd` every extended attribute of the file at `from`
// (its access list is one of them); false when one could not be read or
// given. A file system that keeps none has nothing to give. `hadAccessList`
// says whether `from` had an access list.
bool copyExtendedAttributes(const std::filesystem::path& from, int fd, bool& hadAccessList)
{
    hadAccessList = false;
    std::vector<char> names(1024);
    ssize_t length = 0;
    while ((length = ::listxattr(from.c_str(), names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t needed = ::listxattr(from.c_str(), nullptr, 0);
        if (needed < 0) return false;
        names.resize(static_cast<size_t>(needed) + 1);
    }
    if (length < 0) return errno == ENOTSUP;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + length; name += std::strlen(name) + 1) {
        if (std::strcmp(name, kAccessListName) == 0) hadAccessList = true;
        const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name, value.data(), static_cast<size_t>(got), 0) != 0) return false;
    }
    return true;
}

// Whether the folder gives new files an access list of its default one:
// asked once a run for each folder, so a save costs no call more.
bool folderHasDefaultAccessList(const std::filesystem::path& folder)
{
    static std::mutex guard;
    static std::map<std::filesystem::path, bool> known;
    const std::lock_guard lock(guard);
    const auto found = known.find(folder);
    if (found != known.end()) return found->second;
    const bool has = ::getxattr(folder.empty() ? "." : folder.c_str(), "system.posix_acl_default", nullptr, 0) > 0;
    known.emplace(folder, has);
    return has;
}

// Flushes the folder's entries (a rename in it) to the disk.
bool flushFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = flushToDisk(fd);
    return ::close(fd) == 0 && flushed;
}

// Writes `bytes` over the file open as `fd` from its first byte and cuts it
// to their length.
bool overwriteFromStart(int fd, std::span<const uint8_t> bytes, FileFlush flush)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes, FileFlush::Deferred) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && (flush == FileFlush::Deferred || flushToDisk(fd));
}

// Makes room for `bytes` in the file open as `fd`, `length` bytes long,
// before any of its bytes is written over, so that a full disk refuses the
// write while the file is still whole: by the file system's allocation
// call, or where it has none by writing the part past the old end first (cut
// off again when that failed). 0, or why there is no room (errno); the
// file's bytes are unchanged either way.
int reserveRoom(int fd, off_t length, std::span<const uint8_t> bytes, FileFlush flush)
{
    const auto wanted = static_cast<off_t>(bytes.size());
    if (wanted <= length) return 0;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, wanted) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    const bool written = ::lseek(fd, length, SEEK_SET) == length &&
                         writeAll(fd, bytes.subspan(static_cast<size_t>(length)), flush);
    if (written) return 0;
    const int failure = errno;
    [[maybe_unused]] const int cut = ::ftruncate(fd, length);
    return failure;
}

// The new bytes written whole into a temporary file in the copy's place,
// which is then renamed to the copy's name (still locked by `lockHolder`):
// false when that failed. From then on one whole new version is on disk
// whatever becomes of the file. The copy is its writer's alone (mode 0600).
bool writeCopy(const std::filesystem::path& target, const KeptCopy& kept, std::span<const uint8_t> bytes,
               FileFlush flush, int& lockHolder)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(kept.copy, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, flush);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    reachStep(InPlaceStep::CopyWritten, target);
    if (written && closed && ::rename(temporary.c_str(), kept.copy.c_str()) == 0 &&
        (flush == FileFlush::Deferred || flushFolder(kept.copy.parent_path())))
        return true;
    const int failure = written ? errno : writeErrno;
    std::error_code ignoredRemoval;
    std::filesystem::remove(temporary, ignoredRemoval);
    errno = failure;
    return false;
}

bool refusesNewFiles(int errnoValue) { return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS; }

// Keeps the new bytes whole beside the file `file` describes, or, where its
// folder takes no new file of this user's, in the program's own folder with
// a link to the file: false (errno set) when neither could be done.
bool keepNewCopy(const std::filesystem::path& target, const struct stat& file, std::span<const uint8_t> bytes,
                 FileFlush flush, KeptCopy& kept, int& lockHolder)
{
    const uid_t user = fileSystemUser();
    kept = copyBeside(target, file.st_ino, user);
    if (writeCopy(target, kept, bytes, flush, lockHolder)) return true;
    const int besideErrno = errno;
    const std::optional<KeptCopy> elsewhere = refusesNewFiles(besideErrno) ? copyElsewhere(target, file.st_ino, user)
                                                                            : std::nullopt;
    if (!elsewhere) {
        errno = besideErrno;
        return false;
    }
    kept = *elsewhere;
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(target, failure);
    ::unlink(kept.fileLink.c_str());
    if (failure || ::symlink(absolute.c_str(), kept.fileLink.c_str()) != 0) {
        errno = failure ? failure.value() : errno;
        return false;
    }
    if (writeCopy(target, kept, bytes, flush, lockHolder)) return true;
    const int copyErrno = errno;
    ::unlink(kept.fileLink.c_str());
    errno = copyErrno;
    return false;
}

// "The file '<path>' could not be written: <reason>; its whole new version
// is kept in '<copy>'": what a write in place cut short by an error says.
void describeFailureWithCopy(std::string* error, const std::filesystem::path& path, int errnoValue,
                             const std::filesystem::path& copy)
{
    if (error)
        *error = fileFailureText(path, "written", errnoValue) + "; its whole new version is kept in '" +
                 pathText(copy) + "'";
}

// Writes the new bytes into the existing file (opened for reading and
// writing, written from its first byte, cut to the new length), so it keeps
// its names, owner, access list and attributes; as safe as a rename: the
// file is held against every other writer in place and every reader that
// locks (holdWholeFile), the bytes are first kept whole (keepNewCopy), room
// for them is made before the first byte is written over (a refusal
// changes nothing), then they are copied in, then the copy goes. A write
// cut off leaves the old file whole, or the new copy whole beside a damaged
// file (cutOffWriteOf finds it).
bool writeInPlace(const std::filesystem::path& path, const std::filesystem::path& target,
                  std::span<const uint8_t> bytes, std::string* error, FileFlush flush)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    struct stat file {};
    int refusal = holdWholeFile(fd, true);
    // A file replaced under its name while this writer waited is another's save.
    if (refusal == 0 && (::fstat(fd, &file) != 0 || !namesFile(target, file))) refusal = EBUSY;
    KeptCopy kept;
    int lockHolder = -1;
    if (refusal == 0 && !keepNewCopy(target, file, bytes, flush, kept, lockHolder)) refusal = errno;
    if (refusal == 0) {
        refusal = reserveRoom(fd, file.st_size, bytes, flush);
        if (refusal != 0) removeCopy(kept);
    }
    if (refusal != 0) {
        describeFailure(error, "written", path, refusal);
        ::close(fd);
        if (lockHolder >= 0) ::close(lockHolder);
        return false;
    }
    reachStep(InPlaceStep::CopyKept, target);
    // A second descriptor keeps the hold past the close that reports the write.
    const int fileHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    int failure = overwriteFromStart(fd, bytes, flush) ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    reachStep(InPlaceStep::FileWritten, target);
    // A failure leaves the file damaged; the kept copy stays for the next open.
    if (failure == 0) removeCopy(kept);
    else describeFailureWithCopy(error, path, failure, kept.copy);
    if (fileHolder >= 0) ::close(fileHolder);
    if (lockHolder >= 0) ::close(lockHolder);
    return failure == 0;
}

// The new bytes in a new file renamed over the target, which gets the old
// one's group, mode and extended attributes (no access list where it had
// none, whatever the folder's default); false with `lost` set when the new
// file could not be given them (nothing is then changed), or with
// `folderRefused` set when the folder takes no new file of this user's,
// else false when the write failed.
bool writeByRename(const std::filesystem::path& path, const std::filesystem::path& target,
                   const std::optional<struct stat>& replaced, std::span<const uint8_t> bytes, std::string* error,
                   FileFlush flush, bool& lost, bool& folderRefused)
{
    std::filesystem::path temporary;
    bool kept = false;
    const int fd = createTemporaryBeside(target, replaced, temporary, kept);
    if (fd < 0) {
        const int failure = errno;
        folderRefused = refusesNewFiles(failure);
        if (failure == ENOENT && target != path)
            describeFolderMissing(error, path, target.parent_path());
        else
            describeFailure(error, "written", path, failure);
        return false;
    }
    // A second descriptor of the same open file holds the lock until the
    // file has its final name, so a clean-up in another instance never sees
    // a finished file unlocked; closing the first still reports what the
    // disk could not take before anything is renamed.
    const int lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool hadAccessList = false;
    lost = !kept || (replaced && !copyExtendedAttributes(target, fd, hadAccessList));
    if (!lost && replaced && !hadAccessList && folderHasDefaultAccessList(target.parent_path()))
        lost = ::fremovexattr(fd, kAccessListName) != 0 && errno != ENODATA;
    const bool written = !lost && writeAll(fd, bytes, flush);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    const int closeErrno = errno;
    const auto fail = [&](const char* what, int errnoValue) {
        if (!lost) describeFailure(error, what, path, errnoValue);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        if (lockHolder >= 0) ::close(lockHolder);
        return false;
    };
    if (lost) return fail("written", 0);
    if (!written) return fail("written", writeErrno);
    if (!closed) return fail("written", closeErrno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("replaced", errno);
    if (lockHolder >= 0) ::close(lockHolder);
    return true;
}

// A copy found for a file, with the status it was found with.
struct FoundCopy {
    KeptCopy kept;
    struct stat status {};
};

// This user's copy of the file `file` describes at `kept`, while no writer
// is at work on it; none when there is none.
std::optional<FoundCopy> copyAt(const KeptCopy& kept)
{
    const int fd = openToLock(kept.copy);
    if (fd < 0) return std::nullopt;
    FoundCopy found{kept, {}};
    // A writer at work holds the copy locked.
    const bool left =
        ::fstat(fd, &found.status) == 0 && S_ISREG(found.status.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    if (!left) return std::nullopt;
    return found;
}

// The copy a write in place of the file `target` (whose status is `file`)
// left, beside it or elsewhere: only while it fits the file; one of this
// user's that no longer does is removed.
std::optional<FoundCopy> fittingCopyOf(const std::filesystem::path& target, const struct stat& file)
{
    const uid_t user = fileSystemUser();
    std::optional<FoundCopy> found = copyAt(copyBeside(target, file.st_ino, user));
    // Only a file another user owns or that has a second name is written in
    // place where its folder refuses new files (a file of the user's own in
    // such a folder aside): a plain file costs no look elsewhere.
    if (!found && renameWouldLoseFile(file))
        if (const std::optional<KeptCopy> elsewhere = copyElsewhere(target, file.st_ino, user))
            found = copyAt(*elsewhere);
    if (!found) return std::nullopt;
    if (copyFits(found->status, file, file.st_ino)) return found;
    removeCopy(found->kept);
    return std::nullopt;
}

// The place of the copy at `copy`: its link to its file where it has one.
KeptCopy keptCopyAt(const std::filesystem::path& copy)
{
    const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(copy.filename().native());
    if (!numbers || numbers->size() != 3) return {copy, {}};
    const std::string name = copy.filename().native();
    return {copy, copy.parent_path() / (name.substr(0, name.size() - kCopyTag.size()) + std::string(kCopyFileTag))};
}

} // namespace

bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                        FileFlush flush)
{
    std::optional<struct stat> replaced;
    int linkRefusal = 0;
    const std::filesystem::path target = finalTarget(path, replaced, linkRefusal);
    const int refusal = linkRefusal != 0 ? linkRefusal : refusalOf(target, replaced);
    if (refusal != 0) {
        describeFailure(error, "written", path, refusal);
        return false;
    }
    if (replaced && renameWouldLoseFile(*replaced)) return writeInPlace(path, target, bytes, error, flush);
    bool lost = false;
    bool folderRefused = false;
    if (writeByRename(path, target, replaced, bytes, error, flush, lost, folderRefused)) return true;
    // A file this user may write in a folder the user may not: as the file
    // system lets it be written, in place.
    const bool inPlace = replaced && S_ISREG(replaced->st_mode) && (lost || folderRefused);
    return inPlace && writeInPlace(path, target, bytes, error, flush);
}

std::optional<CutOffWrite> cutOffWriteOf(const std::filesystem::path& path)
{
    std::optional<struct stat> file;
    const std::filesystem::path target = finalTarget(path, file);
    if (!file || !S_ISREG(file->st_mode)) return std::nullopt;
    const std::optional<FoundCopy> found = fittingCopyOf(target, *file);
    if (!found) return std::nullopt;
    return CutOffWrite{found->kept.copy, static_cast<int64_t>(found->status.st_mtim.tv_sec)};
}

bool finishCutOffWrite(const std::filesystem::path& path, std::string* error)
{
    const std::optional<CutOffWrite> cutOff = cutOffWriteOf(path);
    if (!cutOff) return true;
    const WholeFileRead read = readWholeFile(cutOff->copy);
    if (read.error != 0) {
        if (error) *error = fileFailureText(cutOff->copy, "read", read.error);
        return false;
    }
    if (!writeFileReplacing(path, read.bytes, error)) return false;
    removeCopy(keptCopyAt(cutOff->copy));
    return true;
}

WholeFileRead readOwnFile(const std::filesystem::path& path, size_t largest)
{
    WholeFileRead read = readWholeFile(path, largest);
    if (!read.mayBeWrittenInPlace || !cutOffWriteOf(path)) return read;
    std::string ignored;
    if (finishCutOffWrite(path, &ignored)) return readWholeFile(path, largest);
    // The file could not be mended now: its whole new version is read, and
    // goes back into it with the file's next write.
    if (const std::optional<CutOffWrite> cutOff = cutOffWriteOf(path)) {
        WholeFileRead copy = readWholeFile(cutOff->copy, largest);
        if (copy.error == 0) return copy;
    }
    return read;
}

void keepCutOffCopiesIn(const std::filesystem::path& folder)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.folder = folder;
}

void setInPlaceStepHook(InPlaceStepHook hook) { inPlaceStepHook() = hook; }

bool overwriteScratchFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    const bool written =
        writeAll(fd, bytes, FileFlush::Deferred) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    const int closeErrno = errno;
    if (!written) describeFailure(error, "written", path, writeErrno);
    else if (!closed) describeFailure(error, "written", path, closeErrno);
    return written && closed;
}

bool writeAllBytes(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC; // the system wrote nothing and gave no error
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

uint64_t fileFlushCount() { return flushes.load(); }

namespace {

struct Listed {
    std::string name;
    ino_t inode;
};

std::vector<Listed> listFolder(const std::filesystem::path& folder)
{
    std::vector<Listed> entries;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back({name, entry->d_ino});
    }
    ::closedir(listing);
    return entries;
}

// Whether the left-over file at `entry` is free to go: no writer holds it,
// it is still the file looked at, and (`serverNow` given) it was left long
// ago by the file server's clock.
bool freeToGo(const std::filesystem::path& entry, const std::optional<int64_t>* serverNow)
{
    const int fd = openToLock(entry);
    if (fd < 0) return false;
    struct stat status {};
    // A writer at work holds its lock, or, where locks are kept by each
    // computer alone (CIFS nobrl, NFS local_lock, sshfs) or not at all,
    // keeps its file fresh: the age is told on the file server's clock.
    const bool free = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      (!serverNow || leftLongAgo(status, *serverNow)) && lockTakenOrNone(fd) &&
                      namesFile(entry, status);
    ::close(fd);
    return free;
}

// The file a copy of this user's in `folder` was kept for, while the copy
// fits it: beside it, the file of the inode its name bears; elsewhere, the
// file its link names.
std::optional<std::filesystem::path> fileOfCopy(const std::filesystem::path& folder, const Listed& copy,
                                                const std::vector<uint64_t>& numbers,
                                                const std::vector<Listed>& entries)
{
    struct stat copyStatus {};
    // not a program text: a name the folder's listing gave
    if (::lstat((folder / copy.name).c_str(), &copyStatus) != 0) return std::nullopt;
    const auto fits = [&](const std::filesystem::path& file) {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 && copyFits(copyStatus, status, numbers[numbers.size() - 2]);
    };
    if (numbers.size() == 3) {
        const KeptCopy kept = keptCopyAt(folder / copy.name);
        std::error_code failure;
        const std::filesystem::path file = std::filesystem::read_symlink(kept.fileLink, failure);
        if (!failure && fits(file)) return file;
        return std::nullopt;
    }
    for (const Listed& entry : entries)
        if (entry.inode == numbers[0] && fits(folder / entry.name)) return folder / entry.name;
    return std::nullopt;
}

// Whether `entry` is the name of a temporary file that was to become a copy.
bool isCopysTemporaryName(const std::string& entry)
{
    return isTemporaryName(entry) &&
           copyNameNumbers(entry.substr(0, entry.size() - kTemporaryTag.size() - kNumberDigits)).has_value();
}

// What to do with the copies of writes in place cut off that a folder holds.
enum class CutOffCopies { RemoveUnfit, FinishFitting };

// This user's copies in the listing of `folder`: each that fits no file
// goes (with its link), and with FinishFitting each that fits one beside it
// is written into it. A link whose copy is gone goes too.
void tidyCopies(const std::filesystem::path& folder, const std::vector<Listed>& entries, CutOffCopies action)
{
    const uint64_t user = fileSystemUser();
    for (const Listed& entry : entries) {
        const std::filesystem::path path = folder / entry.name;
        if (entry.name.ends_with(kCopyFileTag)) {
            const std::string copyName = entry.name.substr(0, entry.name.size() - kCopyFileTag.size()) +
                                         std::string(kCopyTag);
            const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(copyName);
            struct stat ignored {};
            // not a program text: names the folder's listing gave
            if (numbers && numbers->back() == user && ::lstat((folder / copyName).c_str(), &ignored) != 0 &&
                errno == ENOENT)
                // not a program text: a name the folder's listing gave
                ::unlink(path.c_str());
            continue;
        }
        const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(entry.name);
        if (!numbers || numbers->back() != user || !freeToGo(path, nullptr)) continue;
        const std::optional<std::filesystem::path> file = fileOfCopy(folder, entry, *numbers, entries);
        if (!file) removeCopy(keptCopyAt(path));
        else if (action == CutOffCopies::FinishFitting && numbers->size() == 2)
            finishCutOffWrite(*file);
    }
}

// Removes the entries of `folder` whose names `isLeftOver` takes, each only
// when no writer holds it and it was left long ago, and tidies this user's
// copies there.
template <typename NameTest>
void removeStaleIn(const std::filesystem::path& folder, NameTest isLeftOver, CutOffCopies copies)
{
    const std::filesystem::path listed = folder.empty() ? "." : folder;
    // Taken at the first file left over, so a folder without one costs no write.
    std::optional<std::optional<int64_t>> serverNow;
    const std::vector<Listed> entries = listFolder(listed);
    bool copiesListed = false;
    for (const Listed& entry : entries) {
        copiesListed = copiesListed || entry.name.ends_with(kCopyTag) || entry.name.ends_with(kCopyFileTag);
        if (!isLeftOver(entry.name)) continue;
        const std::filesystem::path path = listed / entry.name;
        if (!serverNow) serverNow = fileServerSeconds(listed);
        // not a program text: a name the folder's listing gave
        if (freeToGo(path, &*serverNow)) ::unlink(path.c_str());
    }
    if (copiesListed) tidyCopies(listed, entries, copies);
}

} // namespace

void removeStaleTemporaries(const std::filesystem::path& path)
{
    std::optional<struct stat> ignored;
    const std::filesystem::path target = finalTarget(path, ignored);
    const std::string targetName = target.filename().native();
    if (targetName.empty()) return;
    removeStaleIn(
        target.parent_path(),
        [&targetName](const std::string& entry) {
            return isTemporaryNameOf(entry, targetName) || isCopysTemporaryName(entry);
        },
        CutOffCopies::RemoveUnfit);
}

void removeStaleTemporariesIn(const std::filesystem::path& folder)
{
    removeStaleIn(folder, isTemporaryName, CutOffCopies::FinishFitting);
}

std::optional<int64_t> fileServerSeconds(const std::filesystem::path& folder)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe = folder / temporaryName("clock", randomNumber(random));
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST) return std::nullopt;
            continue;
        }
        struct stat made {};
        const bool told = ::fstat(fd, &made) == 0;
        ::close(fd);
        ::unlink(probe.c_str());
        if (!told) return std::nullopt;
        return static_cast<int64_t>(made.st_mtim.tv_sec);
    }
    return std::nullopt;
}

bool namesOpenFile(const std::filesystem::path& path, int fd)
{
    struct stat open {};
    return ::fstat(fd, &open) == 0 && namesFile(path, open);
}

int writeRefusal(const std::filesystem::path& path)
{
    std::optional<struct stat> status;
    const std::filesystem::path target = finalTarget(path, status);
    return refusalOf(target, status);
}

bool syncFileSystemOf(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace rw
