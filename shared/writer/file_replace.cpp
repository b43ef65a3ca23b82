#include "shared/writer/file_replace.h"

#include "shared/writer/file_calls.h"
#include "shared/file_names.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/write_mark.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <random>
#include <vector>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

constexpr size_t kLongestName = 255; // bytes of one name, as Linux file systems keep them

std::atomic<uint64_t> flushes{0};

// `name` cut to at most `bytes`, never inside a UTF-8 character.
std::string cutName(const std::string& name, size_t bytes)
{
    if (name.size() <= bytes) return name;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The replaced file's group and permission bits on the new file: a class
// share's project stays writable by its group. Only its owner or the
// administrator may give a file another group; elsewhere it keeps the
// writer's. False when the new file could not be given them.
bool keepGroupAndMode(int fd, const struct stat& created, const struct stat& replaced)
{
    bool kept = true;
    if (created.st_gid != replaced.st_gid) kept = calls::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
    if ((created.st_mode & 07777) != (replaced.st_mode & 07777))
        kept = calls::fchmod(fd, replaced.st_mode & 07777) == 0 && kept;
    return kept;
}

} // namespace

bool flushToDisk(int fd)
{
    ++flushes;
    return calls::fsync(fd) == 0;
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

bool isTemporaryNameOf(const std::string& entry, const std::string& targetName)
{
    if (entry.size() < kTemporaryTag.size() + kNumberDigits) return false;
    const std::string number = entry.substr(entry.size() - kNumberDigits);
    return isDigits(number) && entry == temporaryName(targetName, number);
}

bool isTemporaryName(const std::string& entry)
{
    const size_t suffix = kTemporaryTag.size() + kNumberDigits;
    return entry.size() > suffix && entry.compare(entry.size() - suffix, kTemporaryTag.size(), kTemporaryTag) == 0 &&
           isDigits(std::string_view(entry).substr(entry.size() - kNumberDigits));
}

namespace {

std::string randomNumber(std::mt19937_64& random)
{
    std::string number = std::to_string(random() % 100000000);
    return std::string(kNumberDigits - number.size(), '0') + number;
}

constexpr int kMostLinks = 40; // as many as the system follows in one path

} // namespace

std::filesystem::path finalTarget(const std::filesystem::path& path, std::optional<struct stat>& status,
                                  int& refusal)
{
    refusal = 0;
    std::filesystem::path target = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat found {};
        if (calls::lstat(target.c_str(), &found) != 0) {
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

bool namesFile(const std::filesystem::path& path, const struct stat& opened)
{
    struct stat named {};
    return calls::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

int createTemporaryBeside(const std::filesystem::path& target, const std::optional<struct stat>& replaced,
                          std::filesystem::path& temporary, bool& kept)
{
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : 0666;
    // Seeded once: the system's random device is slow to open for every save.
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / temporaryName(target.filename().native(), randomNumber(random));
        const int fd = calls::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        calls::flock(fd, LOCK_EX);
        struct stat created {};
        if (calls::fstat(fd, &created) == 0 && namesFile(temporary, created)) {
            kept = !replaced || keepGroupAndMode(fd, created, *replaced);
            return fd;
        }
        calls::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::span<const uint8_t> bytes, FileFlush flush)
{
    return writeAllBytes(fd, bytes) && (flush == FileFlush::Deferred || flushToDisk(fd));
}

int openToLock(const std::filesystem::path& path)
{
    const int fd = calls::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
    return calls::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void describeFailure(std::string* error, const char* what, const std::filesystem::path& path, int errnoValue)
{
    if (error) *error = fileFailureText(path, what, errnoValue);
}

bool refusesNewFiles(int errnoValue) { return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS; }

uid_t fileSystemUser() { return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))); }

void noteWrittenStamp(int fd, FileStamp* written)
{
    if (!written) return;
    struct stat status {};
    *written = calls::fstat(fd, &status) == 0 ? fileStampOf(status) : FileStamp{};
}

bool flushFolder(const std::filesystem::path& folder)
{
    const int fd = calls::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = flushToDisk(fd);
    return calls::close(fd) == 0 && flushed;
}

} // namespace file_write

namespace {

using namespace file_write;

// 0 when the file at `path` opens for writing (or there is none); else why
// not, as its errno value.
int openingRefusal(const std::filesystem::path& path)
{
    // Non-blocking: a pipe in the file's place does not hold the save up.
    const int fd = calls::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        calls::close(fd);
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

// A link's file whose folder is missing: that folder named, not the link's.
void describeFolderMissing(std::string* error, const std::filesystem::path& path, const std::filesystem::path& folder)
{
    if (error)
        *error = "The file '" + pathText(path) + "' could not be written: the folder '" + pathText(folder) +
                 "' does not exist";
}

constexpr const char* kAccessListName = "system.posix_acl_access";

// Gives the open file `fd` every extended attribute of the file at `from`
// (its access list is one of them): 0, or the errno value of the first
// that could not be read or given, whose name is then `failed`. A file
// system that keeps none has nothing to give. `hadAccessList` says whether
// `from` had an access list.
int copyExtendedAttributes(const std::filesystem::path& from, int fd, bool& hadAccessList, std::string& failed)
{
    hadAccessList = false;
    std::vector<char> names(1024);
    ssize_t length = 0;
    while ((length = calls::listxattr(from.c_str(), names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t needed = calls::listxattr(from.c_str(), nullptr, 0);
        if (needed < 0) return errno;
        names.resize(static_cast<size_t>(needed) + 1);
    }
    if (length < 0) return errno == ENOTSUP ? 0 : errno;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + length; name += std::strlen(name) + 1) {
        if (std::strcmp(name, kAccessListName) == 0) hadAccessList = true;
        failed = name;
        const ssize_t size = calls::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) return errno;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = calls::getxattr(from.c_str(), name, value.data(), value.size());
        if (got < 0 || calls::fsetxattr(fd, name, value.data(), static_cast<size_t>(got), 0) != 0) return errno;
    }
    failed.clear();
    return 0;
}

// "...could not be written: a new file in its place would lose <what>": a
// save refused because a rename would lose what the file is beyond its
// bytes, which the rule of saves in place could not see beforehand.
void describeLoss(std::string* error, const std::filesystem::path& path, const std::string& what, int errnoValue)
{
    if (error)
        *error = "The file '" + pathText(path) + "' could not be written: a new file in its place would lose " +
                 what +
                 (errnoValue == EPERM || errnoValue == EACCES ? ", which you may not give a file"
                                                              : " (" + fileErrorReason(errnoValue) + ")");
}

std::string attributeWording(const std::string& name)
{
    if (name == kAccessListName) return "its access list";
    // not a program text: an attribute's name as the system gave it, shown as it is
    return "its extended attribute '" + name + "'";
}

// Whether the folder gives new files an access list of its default one:
// asked once a run for each folder, so a save costs no call more. The
// answers are never destroyed: a save on a thread nobody joins may still ask
// while the program ends.
bool folderHasDefaultAccessList(const std::filesystem::path& folder)
{
    static std::mutex guard;
    static std::map<std::filesystem::path, bool>& known = *new std::map<std::filesystem::path, bool>;
    const std::lock_guard lock(guard);
    const auto found = known.find(folder);
    if (found != known.end()) return found->second;
    const bool has = calls::getxattr(folder.empty() ? "." : folder.c_str(), "system.posix_acl_default", nullptr, 0) > 0;
    known.emplace(folder, has);
    return has;
}

// What a new file could not be given of the file it was to replace.
struct RenameLoss {
    std::string what; // none: nothing was lost
    int errnoValue = 0;
};

// Gives the new file open as `fd` the replaced file's extended attributes,
// and no access list where it had none, whatever the folder's default.
RenameLoss keepExtendedAttributes(const std::filesystem::path& target, int fd)
{
    bool hadAccessList = false;
    std::string failed;
    if (const int failure = copyExtendedAttributes(target, fd, hadAccessList, failed); failure != 0)
        return {attributeWording(failed), failure};
    if (!hadAccessList && folderHasDefaultAccessList(target.parent_path()) &&
        calls::fremovexattr(fd, kAccessListName) != 0 && errno != ENODATA)
        return {"the folder's access list it never had", errno};
    return {};
}

// The new bytes in a new file renamed over the target, which gets the old
// one's group, mode and extended attributes (no access list where it had
// none, whatever the folder's default); false with `loss` set when the new
// file could not be given them (nothing is then changed), or with
// `folderRefused` set when the folder takes no new file of this user's,
// else false when the write failed. Where `mark` is held, it is asked right
// before the rename: one another writer took over while this one stalled
// refuses it ("being saved by another program"), so no save made meanwhile
// is renamed over. `stamp` gets the new file's stamp once renamed (a rename
// changes its change time), before the lock goes.
bool writeByRename(const std::filesystem::path& path, const std::filesystem::path& target,
                   const std::optional<struct stat>& replaced, std::span<const uint8_t> bytes, std::string* error,
                   FileFlush flush, const WriteMarkHold& mark, RenameLoss& loss, bool& folderRefused,
                   FileStamp* stamp)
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
    const int lockHolder = calls::duplicate(fd);
    if (!kept) loss = {"its group or its permissions", EPERM};
    else if (replaced) loss = keepExtendedAttributes(target, fd);
    const bool lost = !loss.what.empty();
    const bool written = !lost && writeAll(fd, bytes, flush);
    const int writeErrno = errno;
    const bool closed = calls::close(fd) == 0;
    const int closeErrno = errno;
    const auto fail = [&](const char* what, int errnoValue) {
        if (lost) describeLoss(error, path, loss.what, loss.errnoValue);
        else describeFailure(error, what, path, errnoValue);
        calls::unlink(temporary.c_str());
        if (lockHolder >= 0) calls::close(lockHolder);
        return false;
    };
    if (lost) return fail("written", 0);
    if (!written) return fail("written", writeErrno);
    if (!closed) return fail("written", closeErrno);
    if (!mark.stillHeld()) return fail("written", EBUSY);
    if (calls::rename(temporary.c_str(), target.c_str()) != 0) return fail("replaced", errno);
    noteWrittenStamp(lockHolder, stamp);
    if (lockHolder >= 0) calls::close(lockHolder);
    return true;
}

// The file a save by rename is to replace (`replaced` its status) while
// another user's save may be writing it in place, held shared until it has
// been renamed over: such a save is waited for, then the rename is refused
// (EBUSY, as it is when the file was replaced under its name meanwhile);
// `replaced` becomes what the file is once held. The descriptor, -1 with
// `refusal` set when it could not be held, or with 0 when there is no
// file there any more or this user may not read it (nor hold it).
int holdFileToReplace(const std::filesystem::path& target, std::optional<struct stat>& replaced, int& refusal)
{
    refusal = 0;
    const int fd = calls::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) replaced.reset();
        else if (errno != EACCES && errno != EPERM) refusal = errno;
        return -1;
    }
    bool waited = false;
    refusal = holdWholeFile(fd, false, &waited);
    struct stat held {};
    if (refusal == 0 && calls::fstat(fd, &held) != 0) refusal = errno;
    const bool same = held.st_dev == replaced->st_dev && held.st_ino == replaced->st_ino;
    if (refusal == 0 && (!same || (waited && !namesFile(target, held)))) refusal = EBUSY;
    if (refusal != 0) {
        calls::close(fd);
        return -1;
    }
    replaced = held;
    return fd;
}

// Whether the file a save by rename is to replace (`replaced`, unheld: no
// other user's save may write it) is no longer the version `known`.
bool changedSinceUnheld(KnownVersion& known, const std::filesystem::path& target, const struct stat& replaced)
{
    if (known.stamp == fileStampOf(replaced)) return false;
    const int fd = calls::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        known.foundChanged = errno != ENOENT;
        return known.foundChanged;
    }
    const bool changed = changedSince(known, fd, replaced);
    calls::close(fd);
    return changed;
}

} // namespace

bool file_write::changedSince(KnownVersion& known, int fd, const struct stat& status)
{
    if (known.stamp == fileStampOf(status)) return false;
    std::vector<uint8_t> bytes;
    known.foundChanged =
        readRestOfFile(fd, bytes, static_cast<size_t>(status.st_size)) != 0 || contentDigestOf(bytes) != known.digest;
    return known.foundChanged;
}

void file_write::describeChangedSince(std::string* error, const std::filesystem::path& path)
{
    if (error)
        *error = "The file '" + pathText(path) + "' could not be written: it has been changed by another program";
}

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

bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                        FileFlush flush, KnownVersion* onlyOver, FileStamp* written)
{
    std::optional<struct stat> replaced;
    int linkRefusal = 0;
    const std::filesystem::path target = finalTarget(path, replaced, linkRefusal);
    int refusal = linkRefusal != 0 ? linkRefusal : refusalOf(target, replaced);
    if (refusal != 0) {
        describeFailure(error, "written", path, refusal);
        return false;
    }
    if (replaced && writtenInPlace(target, *replaced))
        return writeInPlace(path, target, bytes, error, flush, onlyOver, written);
    const int held = replaced && mayBeWrittenInPlace(target, *replaced) ? holdFileToReplace(target, replaced, refusal)
                                                                        : -1;
    // Where the hold may not reach every writer, the mark a write in place
    // leaves keeps this save and such a write apart.
    WriteMarkHold mark;
    if (refusal == 0 && held >= 0 && onSharedFileSystem(target, *replaced)) refusal = mark.take(target, *replaced);
    if (refusal != 0) {
        if (held >= 0) calls::close(held);
        describeFailure(error, "written", path, refusal);
        nameMarkThatRefused(error, mark);
        return false;
    }
    if (onlyOver && replaced &&
        (held >= 0 ? changedSince(*onlyOver, held, *replaced) : changedSinceUnheld(*onlyOver, target, *replaced))) {
        if (held >= 0) calls::close(held);
        describeChangedSince(error, path);
        return false;
    }
    RenameLoss loss;
    bool folderRefused = false;
    const bool renamed =
        writeByRename(path, target, replaced, bytes, error, flush, mark, loss, folderRefused, written);
    // Let go before a write in place takes the file for itself.
    if (held >= 0) calls::close(held);
    mark.letGo();
    if (renamed || !folderRefused || !replaced || !S_ISREG(replaced->st_mode)) return renamed;
    // The folder's rights changed since they were asked: the rule learns it
    // (readers of this run with it), and the file is written in place, as
    // the file system lets it be.
    learnFolderRefusesNewFiles(target.parent_path());
    return writeInPlace(path, target, bytes, error, flush, onlyOver, written);
}

bool overwriteScratchFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error)
{
    const int fd = calls::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    const bool written =
        writeAll(fd, bytes, FileFlush::Deferred) && calls::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    const int writeErrno = errno;
    const bool closed = calls::close(fd) == 0;
    const int closeErrno = errno;
    if (!written) describeFailure(error, "written", path, writeErrno);
    else if (!closed) describeFailure(error, "written", path, closeErrno);
    return written && closed;
}

bool writeAllBytes(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = calls::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC; // the system wrote nothing and gave no error
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

uint64_t fileFlushCount() { return flushes.load(); }

std::optional<int64_t> fileServerSeconds(const std::filesystem::path& folder)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path probe = folder / temporaryName("clock", randomNumber(random));
        // not a program text: a name of the writer's own, digits and its tag
        const int fd = calls::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST) return std::nullopt;
            continue;
        }
        struct stat made {};
        const bool told = calls::fstat(fd, &made) == 0;
        calls::close(fd);
        // not a program text: a name of the writer's own, digits and its tag
        calls::unlink(probe.c_str());
        if (!told) return std::nullopt;
        return static_cast<int64_t>(made.st_mtim.tv_sec);
    }
    return std::nullopt;
}

bool namesOpenFile(const std::filesystem::path& path, int fd)
{
    struct stat open {};
    return calls::fstat(fd, &open) == 0 && namesFile(path, open);
}

int writeRefusal(const std::filesystem::path& path)
{
    std::optional<struct stat> status;
    const std::filesystem::path target = finalTarget(path, status);
    return refusalOf(target, status);
}

bool syncFileSystemOf(const std::filesystem::path& path)
{
    const int fd = calls::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = calls::syncfs(fd) == 0;
    return calls::close(fd) == 0 && synced;
}

} // namespace rw
