// Preloaded into a test's child process (LD_PRELOAD), this gives flock(2)
// the rule of a file system the tests cannot mount, chosen by the
// environment variable RW_FLOCK_RULE:
// - "nfs": an exclusive lock needs a file opened for writing, as on NFS,
//   which turns flock into a byte-range lock of the whole file; any other
//   descriptor (a folder, a file opened for reading) fails with EBADF;
// - "none": no lock can be taken at all (ENOLCK), as on a share without
//   locks.
// Anything else leaves flock as it is. Built without the sanitizers, so it
// loads into any process.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using Flock = int (*)(int, int);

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
