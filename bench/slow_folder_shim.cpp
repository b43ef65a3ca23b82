// A slow disk under one folder, for the benchmarks: preloaded (LD_PRELOAD)
// into a process, it adds a fixed delay to every file-system call on a path
// under RW_SLOW_FOLDER, and to every call on a file or folder opened there
// (reads, writes, status, flushes, listings, locks, closes), as a network
// home or a slow disk would: on NFS even closing a written file is a round
// trip to the server. RW_SLOW_DELAY_US is the delay in microseconds (0: none,
// the calls are only counted). At the process's end the count goes to the
// file RW_SLOW_COUNT_FILE when set. A test the shim is preloaded into may
// change the delay while it runs (rw_slow_folder_set_delay_us, found with
// dlsym: a stall of the home begins, or ends, and calls waiting end then)
// and read the count (rw_slow_folder_calls). With RW_SLOW_FROM_SIGNAL=1 the
// delay is none until the process gets SIGUSR2 (a test slows the home of a
// program it started once its start is done: the start is not its subject).
//
// Calls glibc makes inside its own routines do not pass through a preloaded
// library, so the routines that make them are taken over here: a stdio
// stream opened under the folder is a cookie stream over the descriptor,
// whose reads, writes, seeks and close are the calls below (each delayed as
// the system call it is); realpath pays one call for each name it resolves
// there, remove its unlink (and rmdir), a listing its folder's status and
// each buffer of entries it fills.
#undef _FORTIFY_SOURCE
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/inotify.h>
#include <sys/sendfile.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

extern "C" {

constexpr int kMaxFd = 65536;

static char folder[4096];
static size_t folderLength;
static std::atomic<long> delayUs;
static std::atomic<long> slowCalls;
static std::atomic<unsigned char> slowFd[kMaxFd];

// The delay SIGUSR2 puts in force (RW_SLOW_FROM_SIGNAL).
static long pendingDelayUs;

static void startDelay(int) { delayUs = pendingDelayUs; }

__attribute__((constructor)) static void readSettings(void)
{
    const char* name = getenv("RW_SLOW_FOLDER");
    const char* delay = getenv("RW_SLOW_DELAY_US");
    if (name && strlen(name) < sizeof folder) {
        strcpy(folder, name);
        folderLength = strlen(folder);
        while (folderLength > 1 && folder[folderLength - 1] == '/') folder[--folderLength] = '\0';
    }
    delayUs = delay ? atol(delay) : 0;
    const char* fromSignal = getenv("RW_SLOW_FROM_SIGNAL");
    if (fromSignal && strcmp(fromSignal, "1") == 0) {
        pendingDelayUs = delayUs.load();
        delayUs = 0;
        struct sigaction action = {};
        action.sa_handler = startDelay;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &action, nullptr);
    }
}

__attribute__((destructor)) static void writeCount(void)
{
    const char* countFile = getenv("RW_SLOW_COUNT_FILE");
    if (!countFile) return;
    auto* realFopen = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
    FILE* out = realFopen(countFile, "w");
    if (!out) return;
    fprintf(out, "%ld\n", slowCalls.load());
    fclose(out);
}

static int under(const char* path)
{
    return folderLength > 0 && path && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == '\0');
}

static int tracked(int fd) { return fd >= 0 && fd < kMaxFd && slowFd[fd] != 0; }

static void track(int fd, int slow)
{
    if (fd >= 0 && fd < kMaxFd) slowFd[fd] = static_cast<unsigned char>(slow);
}

static long monotonicUs(void)
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// Sleeps out the delay in steps, so a delay changed meanwhile counts.
static void delayCall(void)
{
    ++slowCalls;
    const long start = monotonicUs();
    for (long left = delayUs; left > 0; left = delayUs - (monotonicUs() - start)) {
        const long step = left < 50000 ? left : 50000;
        timespec pause = {step / 1000000, (step % 1000000) * 1000};
        while (nanosleep(&pause, &pause) != 0) {}
    }
}

void rw_slow_folder_set_delay_us(long delay) { delayUs = delay; }
long rw_slow_folder_calls(void) { return slowCalls; }

static int slowAt(int dirFd, const char* path)
{
    return under(path) || (path && path[0] != '/' && dirFd != AT_FDCWD && tracked(dirFd));
}

#define REAL(name)                               \
    static __typeof__(name)* real_##name;        \
    if (!real_##name) real_##name = reinterpret_cast<__typeof__(name)*>(dlsym(RTLD_NEXT, #name))

static mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// The opens: the file opened under the folder is tracked.
#define SLOW_OPEN(name, params, slowTest, args)  \
    int name params                              \
    {                                            \
        REAL(name);                              \
        va_list va;                              \
        va_start(va, flags);                     \
        const mode_t mode = modeOf(flags, va);   \
        va_end(va);                              \
        const int slow = slowTest;               \
        if (slow) delayCall();                   \
        const int fd = real_##name args;         \
        track(fd, slow);                         \
        return fd;                               \
    }
SLOW_OPEN(open, (const char* path, int flags, ...), under(path), (path, flags, mode))
SLOW_OPEN(open64, (const char* path, int flags, ...), under(path), (path, flags, mode))
SLOW_OPEN(openat, (int dirFd, const char* path, int flags, ...), slowAt(dirFd, path), (dirFd, path, flags, mode))
SLOW_OPEN(openat64, (int dirFd, const char* path, int flags, ...), slowAt(dirFd, path), (dirFd, path, flags, mode))

// The opens a program built with _FORTIFY_SOURCE calls, and creat.
#define SLOW_OPEN_FIXED(name, params, slowTest, args) \
    int name params                                  \
    {                                                \
        REAL(name);                                  \
        const int slow = slowTest;                   \
        if (slow) delayCall();                       \
        const int fd = real_##name args;             \
        track(fd, slow);                             \
        return fd;                                   \
    }
ssize_t __read_chk(int, void*, size_t, size_t);
ssize_t __pread64_chk(int, void*, size_t, off64_t, size_t);
int __open_2(const char*, int);
int __open64_2(const char*, int);
int __openat_2(int, const char*, int);
int __openat64_2(int, const char*, int);
SLOW_OPEN_FIXED(__open_2, (const char* path, int flags), under(path), (path, flags))
SLOW_OPEN_FIXED(__open64_2, (const char* path, int flags), under(path), (path, flags))
SLOW_OPEN_FIXED(__openat_2, (int dirFd, const char* path, int flags), slowAt(dirFd, path), (dirFd, path, flags))
SLOW_OPEN_FIXED(__openat64_2, (int dirFd, const char* path, int flags), slowAt(dirFd, path), (dirFd, path, flags))
SLOW_OPEN_FIXED(creat, (const char* path, mode_t mode), under(path), (path, mode))
SLOW_OPEN_FIXED(creat64, (const char* path, mode_t mode), under(path), (path, mode))

// A copy of a descriptor opened there is slow as well.
#define SLOW_DUP(name, params, fd, args) \
    int name params                      \
    {                                    \
        REAL(name);                      \
        const int slow = tracked(fd);    \
        const int copy = real_##name args; \
        track(copy, slow);               \
        return copy;                     \
    }
SLOW_DUP(dup, (int fd), fd, (fd))
SLOW_DUP(dup2, (int fd, int copyFd), fd, (fd, copyFd))
SLOW_DUP(dup3, (int fd, int copyFd, int flags), fd, (fd, copyFd, flags))

// fcntl: a lock on a file there is a round trip (NFS's lock manager); a
// duplicate is tracked; flag changes are local.
int fcntl(int fd, int command, ...)
{
    REAL(fcntl);
    va_list va;
    va_start(va, command);
    void* argument = va_arg(va, void*);
    va_end(va);
    const int locks = command == F_SETLK || command == F_SETLKW || command == F_GETLK || command == F_OFD_SETLK ||
                      command == F_OFD_SETLKW || command == F_OFD_GETLK;
    if (locks && tracked(fd)) delayCall();
    const int result = real_fcntl(fd, command, argument);
    if ((command == F_DUPFD || command == F_DUPFD_CLOEXEC) && result >= 0) track(result, tracked(fd));
    return result;
}
int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

// stdio streams: a cookie stream over a descriptor opened (and tracked)
// here, so the calls stdio makes inside glibc are the calls below.
struct SlowStream {
    int fd;
};

static ssize_t streamRead(void* cookie, char* buffer, size_t size)
{
    return read(static_cast<SlowStream*>(cookie)->fd, buffer, size);
}

static ssize_t streamWrite(void* cookie, const char* buffer, size_t size)
{
    const ssize_t written = write(static_cast<SlowStream*>(cookie)->fd, buffer, size);
    return written < 0 ? 0 : written; // a cookie's write answers 0 on an error
}

static int streamSeek(void* cookie, off64_t* offset, int whence)
{
    const off64_t at = lseek64(static_cast<SlowStream*>(cookie)->fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

static int streamClose(void* cookie)
{
    auto* stream = static_cast<SlowStream*>(cookie);
    const int result = close(stream->fd);
    free(stream);
    return result;
}

// The cookie streams open, with their descriptors, for fileno (which
// answers -1 for a cookie stream): a program that takes a stream's
// descriptor (for fstat, fsync) gets the file's own.
constexpr int kMaxStreams = 1024;
static struct {
    FILE* file;
    int fd;
} streams[kMaxStreams];

static void keepStream(FILE* file, int fd)
{
    for (auto& each : streams)
        if (!each.file) {
            each = {file, fd};
            return;
        }
}

static void dropStream(FILE* file)
{
    for (auto& each : streams)
        if (each.file == file) each = {nullptr, -1};
}

static int openFlags(const char* mode)
{
    int flags = mode[0] == 'r' ? 0 : mode[0] == 'w' ? O_CREAT | O_TRUNC : O_CREAT | O_APPEND;
    const int update = strchr(mode, '+') != nullptr;
    flags |= update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (strchr(mode, 'x')) flags |= O_EXCL;
    if (strchr(mode, 'e')) flags |= O_CLOEXEC;
    return flags;
}

static FILE* openStream(const char* path, const char* mode)
{
    const int fd = open(path, openFlags(mode), 0666);
    if (fd < 0) return nullptr;
    auto* stream = static_cast<SlowStream*>(malloc(sizeof(SlowStream)));
    stream->fd = fd;
    FILE* file = fopencookie(stream, mode, {streamRead, streamWrite, streamSeek, streamClose});
    if (!file) {
        close(fd);
        free(stream);
        return nullptr;
    }
    keepStream(file, fd);
    return file;
}

static int streamFd(FILE* file)
{
    REAL(fileno);
    const int fd = real_fileno(file);
    if (fd >= 0) return fd;
    for (const auto& each : streams)
        if (each.file == file) return each.fd;
    return fd;
}

int fileno(FILE* file) { return streamFd(file); }
int fileno_unlocked(FILE* file) { return streamFd(file); }

FILE* fopen(const char* path, const char* mode)
{
    REAL(fopen);
    return under(path) ? openStream(path, mode) : real_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    REAL(fopen64);
    return under(path) ? openStream(path, mode) : real_fopen64(path, mode);
}

// A listing: opendir opens the folder and takes its status; fdopendir takes
// the status of a folder opened before.
DIR* opendir(const char* path)
{
    REAL(opendir);
    const int slow = under(path);
    if (slow) {
        delayCall();
        delayCall();
    }
    DIR* dir = real_opendir(path);
    if (dir) track(dirfd(dir), slow);
    return dir;
}

DIR* fdopendir(int fd)
{
    REAL(fdopendir);
    if (tracked(fd)) delayCall();
    return real_fdopendir(fd);
}

// readdir answers from a buffer it fills a call at a time (32 KiB of
// entries a call), and one more call finds the end: the fill is delayed, not
// each entry.
constexpr size_t kListingBuffer = 32768;
static size_t listedBytes[kMaxFd]; // of the folder's entries since its last fill

static void startListing(int fd)
{
    if (fd >= 0 && fd < kMaxFd) listedBytes[fd] = 0;
}

extern "C++" {
template <typename Entry>
static Entry* readSlowly(DIR* dir, Entry* (*realReaddir)(DIR*))
{
    const int fd = dirfd(dir);
    if (!tracked(fd)) return realReaddir(dir);
    const bool fills = listedBytes[fd] == 0;
    if (fills) delayCall();
    Entry* entry = realReaddir(dir);
    if (!entry) {
        if (!fills) delayCall(); // the call that found the end
        listedBytes[fd] = 0;
        return entry;
    }
    listedBytes[fd] += entry->d_reclen;
    if (listedBytes[fd] >= kListingBuffer) listedBytes[fd] = 0;
    return entry;
}
} // extern "C++"

struct dirent* readdir(DIR* dir)
{
    REAL(readdir);
    return readSlowly(dir, real_readdir);
}

struct dirent64* readdir64(DIR* dir)
{
    REAL(readdir64);
    return readSlowly(dir, real_readdir64);
}

void rewinddir(DIR* dir)
{
    REAL(rewinddir);
    startListing(dirfd(dir));
    real_rewinddir(dir);
}

int closedir(DIR* dir)
{
    REAL(closedir);
    const int fd = dirfd(dir);
    if (tracked(fd)) delayCall();
    track(fd, 0);
    startListing(fd);
    return real_closedir(dir);
}

int close(int fd)
{
    REAL(close);
    if (tracked(fd)) delayCall();
    track(fd, 0);
    return real_close(fd);
}

int fclose(FILE* file)
{
    REAL(fclose);
    dropStream(file);
    return real_fclose(file); // a cookie stream's writes and close are its own calls
}

// remove unlinks, and removes a folder, inside glibc: the same calls here.
int remove(const char* path)
{
    if (unlink(path) == 0) return 0;
    if (errno != EISDIR && errno != EPERM) return -1;
    return rmdir(path);
}

// realpath resolves a name at a time inside glibc: one call for each name
// under the folder.
static void delayNamesUnder(const char* path)
{
    if (!under(path)) return;
    delayCall();
    for (const char* c = path + folderLength; *c; ++c)
        if (*c == '/' && c[1] != '/' && c[1] != '\0') delayCall();
}

char* realpath(const char* path, char* resolved)
{
    REAL(realpath);
    delayNamesUnder(path);
    return real_realpath(path, resolved);
}

char* canonicalize_file_name(const char* path)
{
    REAL(canonicalize_file_name);
    delayNamesUnder(path);
    return real_canonicalize_file_name(path);
}

// Calls on a path.
#define SLOW_PATH_CALL(ret, name, params, path, args) \
    ret name params                                   \
    {                                                 \
        REAL(name);                                   \
        if (under(path)) delayCall();                      \
        return real_##name args;                      \
    }
SLOW_PATH_CALL(int, stat, (const char* p, struct stat* s), p, (p, s))
SLOW_PATH_CALL(int, lstat, (const char* p, struct stat* s), p, (p, s))
SLOW_PATH_CALL(int, stat64, (const char* p, struct stat64* s), p, (p, s))
SLOW_PATH_CALL(int, lstat64, (const char* p, struct stat64* s), p, (p, s))
SLOW_PATH_CALL(int, access, (const char* p, int m), p, (p, m))
SLOW_PATH_CALL(int, unlink, (const char* p), p, (p))
SLOW_PATH_CALL(int, rmdir, (const char* p), p, (p))
SLOW_PATH_CALL(int, mkdir, (const char* p, mode_t m), p, (p, m))
SLOW_PATH_CALL(int, chmod, (const char* p, mode_t m), p, (p, m))
SLOW_PATH_CALL(int, truncate, (const char* p, off_t l), p, (p, l))
SLOW_PATH_CALL(ssize_t, readlink, (const char* p, char* b, size_t n), p, (p, b, n))
SLOW_PATH_CALL(int, rename, (const char* a, const char* b), a, (a, b))
SLOW_PATH_CALL(int, link, (const char* a, const char* b), a, (a, b))
SLOW_PATH_CALL(int, symlink, (const char* a, const char* b), b, (a, b))
SLOW_PATH_CALL(int, chown, (const char* p, uid_t u, gid_t g), p, (p, u, g))
SLOW_PATH_CALL(int, lchown, (const char* p, uid_t u, gid_t g), p, (p, u, g))
SLOW_PATH_CALL(int, statfs, (const char* p, struct statfs* s), p, (p, s))
SLOW_PATH_CALL(int, statfs64, (const char* p, struct statfs64* s), p, (p, s))
SLOW_PATH_CALL(int, statvfs, (const char* p, struct statvfs* s), p, (p, s))
SLOW_PATH_CALL(int, utimes, (const char* p, const struct timeval t[2]), p, (p, t))
SLOW_PATH_CALL(ssize_t, getxattr, (const char* p, const char* n, void* v, size_t s), p, (p, n, v, s))
SLOW_PATH_CALL(ssize_t, lgetxattr, (const char* p, const char* n, void* v, size_t s), p, (p, n, v, s))
SLOW_PATH_CALL(int, setxattr, (const char* p, const char* n, const void* v, size_t s, int f), p, (p, n, v, s, f))
SLOW_PATH_CALL(int, lsetxattr, (const char* p, const char* n, const void* v, size_t s, int f), p, (p, n, v, s, f))
SLOW_PATH_CALL(ssize_t, listxattr, (const char* p, char* l, size_t s), p, (p, l, s))
SLOW_PATH_CALL(ssize_t, llistxattr, (const char* p, char* l, size_t s), p, (p, l, s))
SLOW_PATH_CALL(int, inotify_add_watch, (int i, const char* p, uint32_t m), p, (i, p, m))

// Calls on a path relative to a folder opened before.
#define SLOW_AT_CALL(ret, name, params, dir, path, args) \
    ret name params                                      \
    {                                                    \
        REAL(name);                                      \
        if (slowAt(dir, path)) delayCall();                   \
        return real_##name args;                         \
    }
SLOW_AT_CALL(int, fstatat, (int d, const char* p, struct stat* s, int f), d, p, (d, p, s, f))
SLOW_AT_CALL(int, fstatat64, (int d, const char* p, struct stat64* s, int f), d, p, (d, p, s, f))
SLOW_AT_CALL(int, statx, (int d, const char* p, int f, unsigned m, struct statx* s), d, p, (d, p, f, m, s))
SLOW_AT_CALL(int, faccessat, (int d, const char* p, int m, int f), d, p, (d, p, m, f))
SLOW_AT_CALL(int, unlinkat, (int d, const char* p, int f), d, p, (d, p, f))
SLOW_AT_CALL(int, mkdirat, (int d, const char* p, mode_t m), d, p, (d, p, m))
SLOW_AT_CALL(int, renameat, (int d, const char* a, int e, const char* b), d, a, (d, a, e, b))
SLOW_AT_CALL(int, renameat2, (int d, const char* a, int e, const char* b, unsigned f), d, a, (d, a, e, b, f))
SLOW_AT_CALL(int, utimensat, (int d, const char* p, const struct timespec t[2], int f), d, p, (d, p, t, f))
SLOW_AT_CALL(ssize_t, readlinkat, (int d, const char* p, char* b, size_t n), d, p, (d, p, b, n))
SLOW_AT_CALL(int, fchmodat, (int d, const char* p, mode_t m, int f), d, p, (d, p, m, f))
SLOW_AT_CALL(int, fchownat, (int d, const char* p, uid_t u, gid_t g, int f), d, p, (d, p, u, g, f))
SLOW_AT_CALL(int, linkat, (int d, const char* a, int e, const char* b, int f), d, a, (d, a, e, b, f))

// Calls on a file opened under the folder.
#define SLOW_FD_CALL(ret, name, params, fd, args) \
    ret name params                               \
    {                                             \
        REAL(name);                               \
        if (tracked(fd)) delayCall();                  \
        return real_##name args;                  \
    }
SLOW_FD_CALL(ssize_t, read, (int f, void* b, size_t n), f, (f, b, n))
SLOW_FD_CALL(ssize_t, write, (int f, const void* b, size_t n), f, (f, b, n))
SLOW_FD_CALL(ssize_t, pread, (int f, void* b, size_t n, off_t o), f, (f, b, n, o))
SLOW_FD_CALL(ssize_t, pwrite, (int f, const void* b, size_t n, off_t o), f, (f, b, n, o))
SLOW_FD_CALL(ssize_t, pread64, (int f, void* b, size_t n, off64_t o), f, (f, b, n, o))
SLOW_FD_CALL(ssize_t, pwrite64, (int f, const void* b, size_t n, off64_t o), f, (f, b, n, o))
SLOW_FD_CALL(int, fstat, (int f, struct stat* s), f, (f, s))
SLOW_FD_CALL(int, fstat64, (int f, struct stat64* s), f, (f, s))
SLOW_FD_CALL(int, fsync, (int f), f, (f))
SLOW_FD_CALL(int, fdatasync, (int f), f, (f))
SLOW_FD_CALL(int, syncfs, (int f), f, (f))
SLOW_FD_CALL(int, ftruncate, (int f, off_t l), f, (f, l))
// The shim must define flock(2) itself, under its own name; g++ warns that
// the function hides struct flock of <fcntl.h> (-Wshadow), a record this
// file never names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
SLOW_FD_CALL(int, flock, (int f, int o), f, (f, o))
#pragma GCC diagnostic pop
SLOW_FD_CALL(off_t, lseek, (int f, off_t o, int w), f, (f, o, w))
SLOW_FD_CALL(off64_t, lseek64, (int f, off64_t o, int w), f, (f, o, w))
SLOW_FD_CALL(ssize_t, readv, (int f, const struct iovec* v, int n), f, (f, v, n))
SLOW_FD_CALL(ssize_t, writev, (int f, const struct iovec* v, int n), f, (f, v, n))
SLOW_FD_CALL(ssize_t, preadv, (int f, const struct iovec* v, int n, off_t o), f, (f, v, n, o))
SLOW_FD_CALL(ssize_t, pwritev, (int f, const struct iovec* v, int n, off_t o), f, (f, v, n, o))
SLOW_FD_CALL(ssize_t, __read_chk, (int f, void* b, size_t n, size_t l), f, (f, b, n, l))
SLOW_FD_CALL(ssize_t, __pread64_chk, (int f, void* b, size_t n, off64_t o, size_t l), f, (f, b, n, o, l))
SLOW_FD_CALL(int, fchmod, (int f, mode_t m), f, (f, m))
SLOW_FD_CALL(int, fchown, (int f, uid_t u, gid_t g), f, (f, u, g))
SLOW_FD_CALL(int, fstatfs, (int f, struct statfs* s), f, (f, s))
SLOW_FD_CALL(int, fstatfs64, (int f, struct statfs64* s), f, (f, s))
SLOW_FD_CALL(int, fstatvfs, (int f, struct statvfs* s), f, (f, s))
SLOW_FD_CALL(int, futimens, (int f, const struct timespec t[2]), f, (f, t))
SLOW_FD_CALL(ssize_t, fgetxattr, (int f, const char* n, void* v, size_t s), f, (f, n, v, s))
SLOW_FD_CALL(int, fsetxattr, (int f, const char* n, const void* v, size_t s, int g), f, (f, n, v, s, g))
SLOW_FD_CALL(int, fallocate, (int f, int m, off_t o, off_t l), f, (f, m, o, l))
SLOW_FD_CALL(int, posix_fallocate, (int f, off_t o, off_t l), f, (f, o, l))

// Calls between two files: slow when either was opened under the folder.
#define SLOW_TWO_FD_CALL(ret, name, params, fd, otherFd, args) \
    ret name params                                            \
    {                                                          \
        REAL(name);                                            \
        if (tracked(fd) || tracked(otherFd)) delayCall();      \
        return real_##name args;                               \
    }
SLOW_TWO_FD_CALL(ssize_t, copy_file_range, (int f, off64_t* a, int g, off64_t* b, size_t n, unsigned int x), f, g,
                 (f, a, g, b, n, x))
SLOW_TWO_FD_CALL(ssize_t, sendfile, (int g, int f, off_t* o, size_t n), g, f, (g, f, o, n))
SLOW_TWO_FD_CALL(ssize_t, sendfile64, (int g, int f, off64_t* o, size_t n), g, f, (g, f, o, n))

} // extern "C"
