// Preloaded into a test's child process (LD_PRELOAD), this makes the
// process a program on another computer of a shared home, as far as its
// file calls tell, chosen by the environment:
// - RW_PROCESS_SPACE: the name of its process numbers' space (what
//   /proc/self/ns/pid links to), another computer's process table;
// - RW_CLIENT_DATED_TOUCHES: "1" dates a file's time set to now (futimens or
//   utimensat without a time, or with UTIME_NOW) by this process's own
//   clock, as a CIFS or sshfs client does (with the clock preload, a clock
//   behind the server's); the file system dates everything else;
// - RW_CACHED_WRITES: names ("|" between them) of files whose pwrite()s stay
//   in this process, as in a network client's cache, until an fsync,
//   fdatasync or close of the file sends them on; its own reads see them.
// Built without the sanitizers, so it loads into any process.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <typename Call>
Call next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

bool clientDatesTouches()
{
    const char* value = std::getenv("RW_CLIENT_DATED_TOUCHES");
    return value && std::strcmp(value, "1") == 0;
}

// `times` with every "now" put as this process's clock tells it.
const struct timespec* clientDated(const struct timespec* times, struct timespec (&dated)[2])
{
    if (!clientDatesTouches()) return times;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now); // the clock preload's, when it is loaded first
    for (int i = 0; i < 2; ++i) dated[i] = !times || times[i].tv_nsec == UTIME_NOW ? now : times[i];
    return dated;
}

// The name of the file open as `fd` is one of RW_CACHED_WRITES.
bool writesCached(int fd)
{
    const char* names = std::getenv("RW_CACHED_WRITES");
    if (!names || !*names) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    static const auto systemReadlink = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    const ssize_t length = systemReadlink(link, path, sizeof path - 1);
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

struct PendingWrite {
    off_t offset;
    std::string bytes;
};

std::mutex& cacheGuard()
{
    static std::mutex guard;
    return guard;
}

std::map<int, std::vector<PendingWrite>>& pendingWrites()
{
    static std::map<int, std::vector<PendingWrite>> pending;
    return pending;
}

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
using Pread = ssize_t (*)(int, void*, size_t, off_t);

bool cachingWrites()
{
    const char* names = std::getenv("RW_CACHED_WRITES");
    return names && *names;
}

// Sends the writes held for `fd` on to the file system.
void sendOn(int fd)
{
    if (!cachingWrites()) return;
    static const auto systemPwrite = next<Pwrite>("pwrite64");
    std::vector<PendingWrite> held;
    {
        const std::lock_guard lock(cacheGuard());
        const auto found = pendingWrites().find(fd);
        if (found == pendingWrites().end()) return;
        held = std::move(found->second);
        pendingWrites().erase(found);
    }
    for (const PendingWrite& write : held) systemPwrite(fd, write.bytes.data(), write.bytes.size(), write.offset);
}

ssize_t cachedPwrite(Pwrite system, int fd, const void* buffer, size_t count, off_t offset)
{
    if (!writesCached(fd)) return system(fd, buffer, count, offset);
    const std::lock_guard lock(cacheGuard());
    pendingWrites()[fd].push_back({offset, std::string(static_cast<const char*>(buffer), count)});
    return static_cast<ssize_t>(count);
}

// A read of the file, with the writes still held for it laid over.
ssize_t cachedPread(Pread system, int fd, void* buffer, size_t count, off_t offset)
{
    ssize_t got = system(fd, buffer, count, offset);
    if (got < 0 || !cachingWrites()) return got;
    const std::lock_guard lock(cacheGuard());
    const auto found = pendingWrites().find(fd);
    if (found == pendingWrites().end()) return got;
    auto* bytes = static_cast<char*>(buffer);
    for (const PendingWrite& write : found->second) {
        const off_t from = std::max(write.offset, offset);
        const off_t to = std::min<off_t>(write.offset + static_cast<off_t>(write.bytes.size()),
                                         offset + static_cast<off_t>(count));
        if (from >= to) continue;
        std::memcpy(bytes + (from - offset), write.bytes.data() + (from - write.offset), static_cast<size_t>(to - from));
        got = std::max<ssize_t>(got, to - offset);
    }
    return got;
}

} // namespace

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size) noexcept
{
    static const auto system = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    const char* space = std::getenv("RW_PROCESS_SPACE");
    if (!space || std::strcmp(path, "/proc/self/ns/pid") != 0) return system(path, buffer, size);
    const size_t length = std::min(std::strlen(space), size);
    std::memcpy(buffer, space, length);
    return static_cast<ssize_t>(length);
}

extern "C" int futimens(int fd, const struct timespec times[2]) noexcept
{
    static const auto system = next<int (*)(int, const struct timespec*)>("futimens");
    struct timespec dated[2];
    return system(fd, clientDated(times, dated));
}

extern "C" int utimensat(int folder, const char* path, const struct timespec times[2], int flags) noexcept
{
    static const auto system = next<int (*)(int, const char*, const struct timespec*, int)>("utimensat");
    struct timespec dated[2];
    return system(folder, path, clientDated(times, dated), flags);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto system = next<Pwrite>("pwrite");
    return cachedPwrite(system, fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto system = next<Pwrite>("pwrite64");
    return cachedPwrite(system, fd, buffer, count, offset);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    static const auto system = next<Pread>("pread");
    return cachedPread(system, fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset)
{
    static const auto system = next<Pread>("pread64");
    return cachedPread(system, fd, buffer, count, offset);
}

extern "C" int fsync(int fd)
{
    static const auto system = next<int (*)(int)>("fsync");
    sendOn(fd);
    return system(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto system = next<int (*)(int)>("fdatasync");
    sendOn(fd);
    return system(fd);
}

extern "C" int close(int fd)
{
    static const auto system = next<int (*)(int)>("close");
    sendOn(fd);
    return system(fd);
}
