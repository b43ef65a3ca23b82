// A folder passed through FUSE, for the tests of files on a FUSE home (as
// sshfs and a desktop's network-share mounts give one): the inode numbers
// are the mount's own (each mount numbers files anew as it meets them, and
// a folder's listing reports none), and each file a caller makes belongs to
// that caller. Locks are kept by the kernel for the mount alone, as each
// computer keeps its own on an sshfs or SMB nobrl home: two mounts of one
// folder stand for two computers. With --no-locks every lock call answers
// ENOLCK, as an NFS home whose lock service cannot be reached does.
//
//   rw_passthrough_folder <backing folder> <mount point> [--source-names-backing] [--source-is-fuse-device] [--coarse-times] [--no-locks]
//
// It mounts (allow_other, default_permissions: the administrator runs it,
// the tests' other users reach it) and goes into the background; a lazy
// unmount ends it.

#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <dirent.h>
#include <cerrno>
#include <fcntl.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

char backing[PATH_MAX];

void real(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", backing, path); }

int result(int value) { return value < 0 ? -errno : 0; }

// The new file or folder at `path` given to the caller.
int owned(const char* path)
{
    const struct fuse_context* caller = fuse_get_context();
    char at[PATH_MAX];
    real(at, path);
    return result(lchown(at, caller->uid, caller->gid));
}

// With --coarse-times every time is told to the last million seconds (as a
// server that keeps coarse times gives files made together equal times).
bool coarseTimes = false;
constexpr time_t kCoarseSeconds = 1000000;

void coarsen(struct timespec& time)
{
    time.tv_sec -= time.tv_sec % kCoarseSeconds;
    time.tv_nsec = 0;
}

int toldStatus(int found, struct stat* status)
{
    if (found == 0 && coarseTimes) {
        coarsen(status->st_atim);
        coarsen(status->st_mtim);
        coarsen(status->st_ctim);
    }
    return result(found);
}

int do_getattr(const char* path, struct stat* status, struct fuse_file_info* file)
{
    if (file) return toldStatus(fstat(static_cast<int>(file->fh), status), status);
    char at[PATH_MAX];
    real(at, path);
    return toldStatus(lstat(at, status), status);
}

int do_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                      enum fuse_readdir_flags flags)
{
    static_cast<void>(offset);
    static_cast<void>(file);
    static_cast<void>(flags);
    char at[PATH_MAX];
    real(at, path);
    DIR* listing = opendir(at);
    if (!listing) return -errno;
    struct dirent* entry;
    while ((entry = readdir(listing)) != nullptr) fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    closedir(listing);
    return 0;
}

int do_open(const char* path, struct fuse_file_info* file)
{
    char at[PATH_MAX];
    real(at, path);
    const int fd = open(at, file->flags & ~O_NOFOLLOW);
    if (fd < 0) return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int do_create(const char* path, mode_t mode, struct fuse_file_info* file)
{
    char at[PATH_MAX];
    real(at, path);
    const int fd = open(at, file->flags, mode);
    if (fd < 0) return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return owned(path);
}

int do_read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    static_cast<void>(path);
    const ssize_t got = pread(static_cast<int>(file->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int do_write(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    static_cast<void>(path);
    const ssize_t put = pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return put < 0 ? -errno : static_cast<int>(put);
}

int do_release(const char* path, struct fuse_file_info* file)
{
    static_cast<void>(path);
    close(static_cast<int>(file->fh));
    return 0;
}

int do_fsync(const char* path, int data, struct fuse_file_info* file)
{
    static_cast<void>(path);
    return result(data ? fdatasync(static_cast<int>(file->fh)) : fsync(static_cast<int>(file->fh)));
}

int do_truncate(const char* path, off_t size, struct fuse_file_info* file)
{
    if (file) return result(ftruncate(static_cast<int>(file->fh), size));
    char at[PATH_MAX];
    real(at, path);
    return result(truncate(at, size));
}

int do_unlink(const char* path)
{
    char at[PATH_MAX];
    real(at, path);
    return result(unlink(at));
}

int do_mkdir(const char* path, mode_t mode)
{
    char at[PATH_MAX];
    real(at, path);
    if (mkdir(at, mode) != 0) return -errno;
    return owned(path);
}

int do_rmdir(const char* path)
{
    char at[PATH_MAX];
    real(at, path);
    return result(rmdir(at));
}

int do_rename(const char* from, const char* to, unsigned int flags)
{
    if (flags != 0) return -EINVAL;
    char fromAt[PATH_MAX];
    char toAt[PATH_MAX];
    real(fromAt, from);
    real(toAt, to);
    return result(rename(fromAt, toAt));
}

int do_link(const char* from, const char* to)
{
    char fromAt[PATH_MAX];
    char toAt[PATH_MAX];
    real(fromAt, from);
    real(toAt, to);
    return result(link(fromAt, toAt));
}

int do_symlink(const char* target, const char* path)
{
    char at[PATH_MAX];
    real(at, path);
    if (symlink(target, at) != 0) return -errno;
    return owned(path);
}

int do_readlink(const char* path, char* buffer, size_t size)
{
    char at[PATH_MAX];
    real(at, path);
    const ssize_t length = readlink(at, buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

int do_chmod(const char* path, mode_t mode, struct fuse_file_info* file)
{
    if (file) return result(fchmod(static_cast<int>(file->fh), mode));
    char at[PATH_MAX];
    real(at, path);
    return result(chmod(at, mode));
}

int do_chown(const char* path, uid_t user, gid_t group, struct fuse_file_info* file)
{
    if (file) return result(fchown(static_cast<int>(file->fh), user, group));
    char at[PATH_MAX];
    real(at, path);
    return result(lchown(at, user, group));
}

int do_utimens(const char* path, const struct timespec times[2], struct fuse_file_info* file)
{
    if (file) return result(futimens(static_cast<int>(file->fh), times));
    char at[PATH_MAX];
    real(at, path);
    return result(utimensat(AT_FDCWD, at, times, AT_SYMLINK_NOFOLLOW));
}

int do_statfs(const char* path, struct statvfs* status)
{
    char at[PATH_MAX];
    real(at, path);
    return result(statvfs(at, status));
}

int refuse_lock(const char* path, struct fuse_file_info* file, int command, struct flock* lock)
{
    static_cast<void>(path);
    static_cast<void>(file);
    static_cast<void>(command);
    static_cast<void>(lock);
    return -ENOLCK;
}

int refuse_flock(const char* path, struct fuse_file_info* file, int operation)
{
    static_cast<void>(path);
    static_cast<void>(file);
    static_cast<void>(operation);
    return -ENOLCK;
}

fuse_operations operations(bool noLocks)
{
    fuse_operations table{};
    table.getattr = do_getattr;
    table.readlink = do_readlink;
    table.mkdir = do_mkdir;
    table.unlink = do_unlink;
    table.rmdir = do_rmdir;
    table.symlink = do_symlink;
    table.rename = do_rename;
    table.link = do_link;
    table.chmod = do_chmod;
    table.chown = do_chown;
    table.truncate = do_truncate;
    table.open = do_open;
    table.read = do_read;
    table.write = do_write;
    table.statfs = do_statfs;
    table.release = do_release;
    table.fsync = do_fsync;
    table.readdir = do_readdir;
    table.create = do_create;
    table.utimens = do_utimens;
    if (noLocks) {
        table.lock = refuse_lock;
        table.flock = refuse_flock;
    }
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    bool namesBacking = false;
    bool namesDevice = false;
    bool noLocks = false;
    bool known = argc >= 3;
    for (int at = 3; at < argc; ++at) {
        namesBacking = namesBacking || strcmp(argv[at], "--source-names-backing") == 0;
        namesDevice = namesDevice || strcmp(argv[at], "--source-is-fuse-device") == 0;
        coarseTimes = coarseTimes || strcmp(argv[at], "--coarse-times") == 0;
        noLocks = noLocks || strcmp(argv[at], "--no-locks") == 0;
        known = known && (strcmp(argv[at], "--source-names-backing") == 0 ||
                          strcmp(argv[at], "--source-is-fuse-device") == 0 || strcmp(argv[at], "--coarse-times") == 0 ||
                          strcmp(argv[at], "--no-locks") == 0);
    }
    if (!known || !realpath(argv[1], backing)) {
        fprintf(stderr,
                "usage: %s <backing folder> <mount point> [--source-names-backing] [--source-is-fuse-device] [--coarse-times] [--no-locks]\n",
                argv[0]);
        return 2;
    }
    // The mount table's source: a word every mount bears alike, the
    // backing folder (as a passed-through folder's file system names it),
    // or the FUSE device (what libfuse gives a file system that names itself
    // neither by fsname nor by subtype).
    std::string options = "allow_other,default_permissions,fsname=";
    options += namesBacking ? backing : namesDevice ? "/dev/fuse" : "rwtest";
    char optionSwitch[] = "-o";
    char singleThreaded[] = "-s";
    char* arguments[] = {argv[0], argv[2], optionSwitch, options.data(), singleThreaded, nullptr};
    const fuse_operations table = operations(noLocks);
    return fuse_main(5, arguments, &table, nullptr);
}
