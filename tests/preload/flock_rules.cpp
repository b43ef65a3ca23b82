// Preloaded into a test's child process (LD_PRELOAD), this gives flock(2)
// the rule of a file system the tests cannot mount, chosen by the
// environment variable RW_FLOCK_RULE:
// - "nfs": an exclusive lock needs a file opened for writing, as on NFS,
//   which turns flock into a byte-range lock of the whole file; any other
//   descriptor (a folder, a file opened for reading) fails with EBADF;
// - "none": no lock can be taken at all, neither by flock nor by fcntl's
//   record locks (ENOLCK), as on an NFS home whose lock daemon cannot be
//   reached;
// - "own": every lock is granted, as where each computer keeps its locks to
//   itself (NFS local_lock, CIFS nobrl, sshfs): a lock another computer
//   holds is not seen, which the process of another test stands for.
// Anything else leaves flock as it is. Built without the sanitizers, so it
// loads into any process.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using Flock = int (*)(int, int);
using Fcntl = int (*)(int, int, ...);

bool ruleIs(const char* name)
{
    const char* rule = std::getenv("RW_FLOCK_RULE");
    return rule && std::strcmp(rule, name) == 0;
}

bool openedForWriting(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

extern "C" int flock(int fd, int operation)
{
    static const Flock systemFlock = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    if (ruleIs("own")) return 0;
    if (ruleIs("none") && (operation & LOCK_UN) == 0) {
        errno = ENOLCK;
        return -1;
    }
    if (ruleIs("nfs") && (operation & LOCK_EX) != 0 && !openedForWriting(fd)) {
        errno = EBADF;
        return -1;
    }
    return systemFlock(fd, operation);
}

namespace {

bool isLockCommand(int command)
{
    switch (command) {
    case F_SETLK:
    case F_SETLKW:
    case F_GETLK:
#ifdef F_OFD_SETLK
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_OFD_GETLK:
#endif
        return true;
    default: return false;
    }
}

// fcntl under the rule: its lock commands fail with ENOLCK under "none";
// everything else goes to the system's, with the one argument it takes
// (an int or a pointer, which a long carries on the platforms built for).
int ruledFcntl(Fcntl systemFcntl, int fd, int command, long argument)
{
    if (ruleIs("none") && isLockCommand(command)) {
        errno = ENOLCK;
        return -1;
    }
    return systemFcntl(fd, command, argument);
}

long argumentOf(va_list arguments) { return va_arg(arguments, long); }

} // namespace

extern "C" int fcntl(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    const long argument = argumentOf(arguments);
    va_end(arguments);
    static const Fcntl systemFcntl = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl"));
    return ruledFcntl(systemFcntl, fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    const long argument = argumentOf(arguments);
    va_end(arguments);
    static const Fcntl systemFcntl = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl64"));
    return ruledFcntl(systemFcntl, fd, command, argument);
}
