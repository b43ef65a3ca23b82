// A slow disk under one folder, for the benchmarks: preloaded (LD_PRELOAD)
// into a process, it adds a fixed delay to every file-system call on a path
// under RW_SLOW_FOLDER, and to every call on a file or folder opened there
// (reads, writes, status, flushes, listings), as a network home or a slow disk
// would. RW_SLOW_DELAY_US is the delay in microseconds (0: none, the calls are
// only counted). At the process's end the count goes to the file
// RW_SLOW_COUNT_FILE when set. Calls glibc makes inside its own routines are
// not seen (fopen's open is one call: fopen's own).
#undef _FORTIFY_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

extern "C" {

constexpr int kMaxFd = 65536;

static char folder[4096];
static size_t folderLength;
static long delayUs;
static std::atomic<long> slowCalls;
static std::atomic<unsigned char> slowFd[kMaxFd];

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

static void delayCall(void)
{
    ++slowCalls;
    if (delayUs <= 0) return;
    timespec pause = {delayUs / 1000000, (delayUs % 1000000) * 1000};
    while (nanosleep(&pause, &pause) != 0) {}
}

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

FILE* fopen(const char* path, const char* mode)
{
    REAL(fopen);
    const int slow = under(path);
    if (slow) delayCall();
    FILE* file = real_fopen(path, mode);
    if (file) track(fileno(file), slow);
    return file;
}

FILE* fopen64(const char* path, const char* mode)
{
    REAL(fopen64);
    const int slow = under(path);
    if (slow) delayCall();
    FILE* file = real_fopen64(path, mode);
    if (file) track(fileno(file), slow);
    return file;
}

DIR* opendir(const char* path)
{
    REAL(opendir);
    const int slow = under(path);
    if (slow) delayCall();
    DIR* dir = real_opendir(path);
    if (dir) track(dirfd(dir), slow);
    return dir;
}

struct dirent* readdir(DIR* dir)
{
    REAL(readdir);
    if (tracked(dirfd(dir))) delayCall();
    return real_readdir(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    REAL(readdir64);
    if (tracked(dirfd(dir))) delayCall();
    return real_readdir64(dir);
}

int closedir(DIR* dir)
{
    REAL(closedir);
    const int fd = dirfd(dir);
    if (tracked(fd)) delayCall();
    track(fd, 0);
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
    const int fd = fileno(file);
    if (tracked(fd)) delayCall();
    track(fd, 0);
    return real_fclose(file);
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
SLOW_FD_CALL(int, flock, (int f, int o), f, (f, o))
SLOW_FD_CALL(off_t, lseek, (int f, off_t o, int w), f, (f, o, w))
SLOW_FD_CALL(off64_t, lseek64, (int f, off64_t o, int w), f, (f, o, w))
SLOW_FD_CALL(size_t, fread, (void* b, size_t s, size_t n, FILE* f), fileno(f), (b, s, n, f))
SLOW_FD_CALL(size_t, fwrite, (const void* b, size_t s, size_t n, FILE* f), fileno(f), (b, s, n, f))

} // extern "C"
