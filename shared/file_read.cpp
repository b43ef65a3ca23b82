#include "shared/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rw {

bool WholeFileRead::missing() const { return error == ENOENT || error == ENOTDIR; }

namespace {

// Reads to the end of the file; errno value, or 0.
int readToEnd(int descriptor, std::vector<uint8_t>& bytes, size_t expected)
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
        bytes.resize(bytes.size() * 2); // the file grew while it was read
    }
    bytes.resize(filled);
    return 0;
}

} // namespace

WholeFileRead readWholeFile(const std::filesystem::path& path)
{
    WholeFileRead read;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        read.error = errno;
        return read;
    }
    struct stat status {};
    read.error = ::fstat(descriptor, &status) != 0 ? errno
                 : S_ISDIR(status.st_mode)           ? EISDIR
                                                     : readToEnd(descriptor, read.bytes, static_cast<size_t>(status.st_size));
    ::close(descriptor);
    if (read.error != 0) read.bytes.clear();
    return read;
}

} // namespace rw
