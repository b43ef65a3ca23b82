#pragma once
// The one door through which the writer and its readers reach the file
// system: every call that names a file or works on an open one. Each is the
// system's own call of the same name, answering as it does (-1 and errno on
// failure), except that a gate a test sets is asked first: it sees every
// call in order, and may hold it (a stall), end the process (a kill), do
// other work meanwhile (another computer's save, a reader) or answer it with
// an error of its own (a file system that grants no lock or makes no room)
// without the call being made.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace rw::file_calls {

enum class Call : uint8_t {
    Open,
    Close,
    Read,
    Write,
    Allocate,
    Flush,
    Truncate,
    Status,
    Rename,
    Link,
    Unlink,
    Lock,
    SetTimes,
    SetMode,
    SetOwner,
    Attribute,
    List,
    Access,
    Resolve,
};
const char* callName(Call call);

// What a gate is asked: the call, the name it takes (empty for one on an
// open file) and the open file (-1 for a call by name).
struct CallAsked {
    Call call;
    const char* path;
    int fd;
};
// 0: the call is made; else the errno value it fails with, unmade.
using CallGate = int (*)(const CallAsked& asked);
// Sets the gate every later call asks first (none: calls go straight through).
void setCallGate(CallGate gate);

int open(const char* path, int flags, mode_t mode = 0);
int close(int fd);
ssize_t read(int fd, void* buffer, size_t size);
ssize_t pread(int fd, void* buffer, size_t size, off_t offset);
ssize_t write(int fd, const void* bytes, size_t size);
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset);
off_t lseek(int fd, off_t offset, int whence);
int fallocate(int fd, int mode, off_t offset, off_t length);
int fsync(int fd);
int syncfs(int fd);
int ftruncate(int fd, off_t length);
int fstat(int fd, struct stat* status);
int lstat(const char* path, struct stat* status);
int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status);
int statfs(const char* path, struct statfs* status);
int faccessat(int folder, const char* path, int mode, int flags);
char* realpath(const char* path, char* resolved);
int rename(const char* from, const char* to);
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags);
int link(const char* from, const char* to);
int unlink(const char* path);
int flock(int fd, int operation);
// fcntl's lock commands (F_OFD_SETLK and the like).
int lockRange(int fd, int command, struct flock* range);
// F_DUPFD_CLOEXEC: a second descriptor of the same open file.
int duplicate(int fd);
int futimens(int fd, const struct timespec times[2]);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t owner, gid_t group);
ssize_t getxattr(const char* path, const char* name, void* value, size_t size);
ssize_t listxattr(const char* path, char* names, size_t size);
int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
int fremovexattr(int fd, const char* name);
DIR* opendir(const char* path);

} // namespace rw::file_calls

namespace rw {
namespace calls = file_calls;
}
