// Preloaded into a test's child process (LD_PRELOAD), this makes every read
// of a file whose name RW_FAILING_READS lists ("|" between names) fail with
// EIO, as a soft-mounted network home answers a read that timed out; the
// file opens and its status reads as usual. Built without the sanitizers,
// so it loads into any process.

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Whether the file open as `fd` is one whose reads fail.
bool readsFail(int fd)
{
    const char* names = std::getenv("RW_FAILING_READS");
    if (!names || !*names) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    const std::string_view file(path, static_cast<size_t>(length));
    const std::string_view name = file.substr(file.rfind('/') + 1);
    for (std::string_view list(names); !list.empty();) {
        const size_t bar = list.find('|');
        if (list.substr(0, bar) == name) return true;
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
    return false;
}

template <typename Call>
Call next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

ssize_t failed()
{
    errno = EIO;
    return -1;
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto system = next<ssize_t (*)(int, void*, size_t)>("read");
    return readsFail(fd) ? failed() : system(fd, buffer, count);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    static const auto system = next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return readsFail(fd) ? failed() : system(fd, buffer, count, offset);
}

extern "C" ssize_t readv(int fd, const struct iovec* parts, int count)
{
    static const auto system = next<ssize_t (*)(int, const struct iovec*, int)>("readv");
    return readsFail(fd) ? failed() : system(fd, parts, count);
}
