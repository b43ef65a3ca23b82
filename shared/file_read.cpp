#include "shared/file_read.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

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

bool writtenInPlaceBy(const struct stat& status, uid_t writer)
{
    return S_ISREG(status.st_mode) && (status.st_nlink > 1 || status.st_uid != writer);
}

bool mayBeWrittenInPlace(const struct stat& status)
{
    // An invalid id changes nothing and answers the one in force.
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return writtenInPlaceBy(status, user) || (S_ISREG(status.st_mode) && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0);
}

int holdWholeFile(int fd, bool exclusive, bool* waited)
{
    struct flock whole {};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET; // from the start to the end, however the file grows
    if (waited) *waited = false;
    for (int waitedMs = 0;; waitedMs += kHoldPollMilliseconds) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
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
        const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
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

// Opens, reads and closes; 0, or the errno value (EFBIG over `largest`).
template <typename Buffer>
int readInto(const std::filesystem::path& path, Buffer& bytes, size_t largest, bool& opened, struct stat& status,
             bool& inPlace)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    opened = descriptor >= 0;
    if (!opened) return errno;
    int error = ::fstat(descriptor, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    inPlace = error == 0 && mayBeWrittenInPlace(status);
    if (inPlace) {
        bool waited = false;
        error = holdWholeFile(descriptor, false, &waited);
        // What it is once a write in place that held it has ended.
        if (error == 0 && waited && ::fstat(descriptor, &status) != 0) error = errno;
    }
    if (error == 0) {
        const auto size = static_cast<size_t>(status.st_size);
        error = size > largest ? EFBIG : readToEnd(descriptor, bytes, size, largest);
    }
    ::close(descriptor);
    if (error != 0) bytes.clear();
    return error;
}

} // namespace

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
