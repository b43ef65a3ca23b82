/*
 * Puts one check in front of the system's file calls: a wrapper passes the kind of call and its
 * path or descriptor to asked(), and goes on to the system only on 0. A refusal looks like the
 * system's own failure, -1 or a null pointer with errno set, so callers need no second error path.
 * The gate is one atomic pointer for the whole process, so several threads may be inside it at
 * once. lseek and duplicate skip it, and close reaches the system whatever the answer.
 */
#include "shared/writer/file_calls.h"

#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace rw::file_calls {
namespace {

// Made on first use, so a call from another file's static initialiser already finds it set to
// null, which means no gate.
std::atomic<CallGate>& gate()
{
    static std::atomic<CallGate> current{nullptr};
    return current;
}

// 0 when the call is to be made, else the gate's errno value, set.
int asked(Call call, const char* path, int fd)
{
    // Loaded once into a local: a setCallGate(nullptr) on another thread cannot turn the pointer
    // null between the test and the call.
    const CallGate current = gate().load(std::memory_order_acquire);
    if (!current) return 0;
    const int answer = current(CallAsked{call, path ? path : "", fd});
    if (answer != 0) errno = answer;
    return answer;
}

} // namespace

const char* callName(Call call)
{
    // Indexed by the enum's value, so the order must follow Call exactly: Open is 0, Resolve is
    // 18, the last of 19 names. A new Call needs its name at the same place.
    static constexpr const char* kNames[] = {"open",  "close", "read",     "write",    "allocate", "flush", "truncate",
                                             "status", "rename", "link",    "unlink",   "lock",     "set times",
                                             "set mode", "set owner", "attribute", "list", "access", "resolve"};
    return kNames[static_cast<size_t>(call)];
}

// A call that has already loaded the old gate still runs it after this returns, so whatever that
// gate uses must outlive such calls.
void setCallGate(CallGate callGate) { gate().store(callGate, std::memory_order_release); }

int open(const char* path, int flags, mode_t mode)
{
    return asked(Call::Open, path, -1) != 0 ? -1 : ::open(path, flags, mode);
}
int close(int fd)
{
    // A close refused by a gate still lets the descriptor go, as a failing close does.
    const int answer = asked(Call::Close, nullptr, fd);
    // Closed before errno is set, since a failing close would overwrite the gate's value.
    const int closed = ::close(fd);
    if (answer != 0) errno = answer;
    return answer != 0 ? -1 : closed;
}
ssize_t read(int fd, void* buffer, size_t size)
{
    return asked(Call::Read, nullptr, fd) != 0 ? -1 : ::read(fd, buffer, size);
}
ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    return asked(Call::Read, nullptr, fd) != 0 ? -1 : ::pread(fd, buffer, size, offset);
}
ssize_t write(int fd, const void* bytes, size_t size)
{
    return asked(Call::Write, nullptr, fd) != 0 ? -1 : ::write(fd, bytes, size);
}
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset)
{
    return asked(Call::Write, nullptr, fd) != 0 ? -1 : ::pwrite(fd, bytes, size, offset);
}
// A seek is this process's own business: no gate.
off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int fallocate(int fd, int mode, off_t offset, off_t length)
{
    return asked(Call::Allocate, nullptr, fd) != 0 ? -1 : ::fallocate(fd, mode, offset, length);
}
int fsync(int fd) { return asked(Call::Flush, nullptr, fd) != 0 ? -1 : ::fsync(fd); }
int syncfs(int fd) { return asked(Call::Flush, nullptr, fd) != 0 ? -1 : ::syncfs(fd); }
int ftruncate(int fd, off_t length)
{
    return asked(Call::Truncate, nullptr, fd) != 0 ? -1 : ::ftruncate(fd, length);
}
int fstat(int fd, struct stat* status) { return asked(Call::Status, nullptr, fd) != 0 ? -1 : ::fstat(fd, status); }
int lstat(const char* path, struct stat* status)
{
    return asked(Call::Status, path, -1) != 0 ? -1 : ::lstat(path, status);
}
int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status)
{
    // With AT_EMPTY_PATH the folder may be the open file itself, so the gate gets it as fd. The
    // flag alone decides: AT_FDCWD passed with a path and this flag reaches the gate as fd too,
    // not as -1.
    return asked(Call::Status, path, (flags & AT_EMPTY_PATH) != 0 ? folder : -1) != 0
               ? -1
               : ::statx(folder, path, flags, mask, status);
}
int statfs(const char* path, struct statfs* status)
{
    return asked(Call::Status, path, -1) != 0 ? -1 : ::statfs(path, status);
}
int faccessat(int folder, const char* path, int mode, int flags)
{
    return asked(Call::Access, path, -1) != 0 ? -1 : ::faccessat(folder, path, mode, flags);
}
char* realpath(const char* path, char* resolved)
{
    return asked(Call::Resolve, path, -1) != 0 ? nullptr : ::realpath(path, resolved);
}
int rename(const char* from, const char* to)
{
    return asked(Call::Rename, from, -1) != 0 ? -1 : ::rename(from, to);
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    return asked(Call::Rename, from, -1) != 0 ? -1 : ::renameat2(fromFolder, from, toFolder, to, flags);
}
// The gate is shown the new name here, whereas the renames show it the old one.
int link(const char* from, const char* to) { return asked(Call::Link, to, -1) != 0 ? -1 : ::link(from, to); }
int unlink(const char* path) { return asked(Call::Unlink, path, -1) != 0 ? -1 : ::unlink(path); }
int flock(int fd, int operation) { return asked(Call::Lock, nullptr, fd) != 0 ? -1 : ::flock(fd, operation); }
int lockRange(int fd, int command, struct flock* range)
{
    // The gate's errno steers holdWholeFile: EAGAIN makes it ask again every 10 ms until 2000 ms
    // are counted, then give EBUSY, while ENOLCK counts as a file system without locks and gives
    // 0.
    return asked(Call::Lock, nullptr, fd) != 0 ? -1 : ::fcntl(fd, command, range);
}
// A second descriptor is this process's own business: no gate.
int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int futimens(int fd, const struct timespec times[2])
{
    return asked(Call::SetTimes, nullptr, fd) != 0 ? -1 : ::futimens(fd, times);
}
int fchmod(int fd, mode_t mode) { return asked(Call::SetMode, nullptr, fd) != 0 ? -1 : ::fchmod(fd, mode); }
int fchown(int fd, uid_t owner, gid_t group)
{
    return asked(Call::SetOwner, nullptr, fd) != 0 ? -1 : ::fchown(fd, owner, group);
}
ssize_t getxattr(const char* path, const char* name, void* value, size_t size)
{
    return asked(Call::Attribute, path, -1) != 0 ? -1 : ::getxattr(path, name, value, size);
}
ssize_t listxattr(const char* path, char* names, size_t size)
{
    return asked(Call::Attribute, path, -1) != 0 ? -1 : ::listxattr(path, names, size);
}
int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    return asked(Call::Attribute, nullptr, fd) != 0 ? -1 : ::fsetxattr(fd, name, value, size, flags);
}
int fremovexattr(int fd, const char* name)
{
    return asked(Call::Attribute, nullptr, fd) != 0 ? -1 : ::fremovexattr(fd, name);
}
// Only the opening is asked about; reading and closing the returned stream do not pass through
// here.
DIR* opendir(const char* path) { return asked(Call::List, path, -1) != 0 ? nullptr : ::opendir(path); }

} // namespace rw::file_calls
