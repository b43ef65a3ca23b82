#include "shared/file_replace.h"

#include "shared/file_names.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace {

constexpr size_t kLongestName = 255; // bytes of one name, as Linux file systems keep them
constexpr std::string_view kTemporaryMark = ".tmp";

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
    const std::string suffix = std::string(kTemporaryMark) + number;
    return cutName(targetName, kLongestName - suffix.size()) + suffix;
}

// Whether `entry` is a name temporaryName gives for `targetName`.
bool isTemporaryNameOf(const std::string& entry, const std::string& targetName)
{
    const size_t mark = entry.rfind(kTemporaryMark);
    if (mark == std::string::npos) return false;
    const std::string number = entry.substr(mark + kTemporaryMark.size());
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return entry == temporaryName(targetName, number);
}

// A fresh name beside the target, created exclusively so that no other file
// (say the user's own "name.tmp") is ever overwritten, and locked until it is
// closed. The mode follows the umask like any new file, or the target's own
// mode when it exists.
int createTemporaryBeside(const std::filesystem::path& path, std::filesystem::path& temporary)
{
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0666;
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path.parent_path() / temporaryName(path.filename().native(), std::to_string(random() % 1000000000));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool writeAll(int fd, std::span<const uint8_t> bytes, FileFlush flush)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC; // the system wrote nothing and gave no error
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return flush == FileFlush::Deferred || flushToDisk(fd);
}

void describeFailure(std::string* error, const char* what, const std::filesystem::path& path, int errnoValue)
{
    if (error) *error = "The file '" + pathText(path) + "' could not be " + what + ": " + fileErrorReason(errnoValue);
}

} // namespace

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
    default: return std::strerror(errnoValue);
    }
}

bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                        FileFlush flush)
{
    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    const bool written = writeAll(fd, bytes, flush);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        describeFailure(error, "written", path, written ? errno : writeErrno);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        describeFailure(error, "replaced", path, errno);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

uint64_t fileFlushCount() { return flushes.load(); }

void removeStaleTemporaries(const std::filesystem::path& path)
{
    const std::string targetName = path.filename().native();
    if (targetName.empty()) return;
    std::error_code failure;
    std::filesystem::directory_iterator entries(path.parent_path().empty() ? "." : path.parent_path(), failure);
    for (; !failure && entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
        const std::filesystem::path& entry = entries->path();
        if (!isTemporaryNameOf(entry.filename().native(), targetName)) continue;
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        // A writer still at work holds its lock.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.c_str());
        ::close(fd);
    }
}

bool syncFileSystemOf(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace rw
