#include "shared/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rw {

bool WholeFileRead::missing() const { return error == ENOENT || error == ENOTDIR; }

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

// Opens, reads and closes; 0, or the errno value (EFBIG over `largest`).
template <typename Buffer>
int readInto(const std::filesystem::path& path, Buffer& bytes, size_t largest, bool& opened, struct stat& status)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    opened = descriptor >= 0;
    if (!opened) return errno;
    int error = ::fstat(descriptor, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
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
    read.error = readInto(path, read.bytes, largest, read.opened, status);
    return read;
}

int readWholeFile(const std::filesystem::path& path, ByteBuffer& bytes, size_t largest, struct stat* status)
{
    bool opened = false;
    struct stat read {};
    return readInto(path, bytes, largest, opened, status ? *status : read);
}

} // namespace rw
