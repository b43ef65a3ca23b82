#pragma once
// Folders on file systems of their own, for the tests of files reached as a
// user's home may be: `FuseFolder` passes a folder through FUSE
// (rw_passthrough_folder: inode numbers each mount's own, a listing that
// reports none, locks each mount's own, so that two mounts of one folder
// stand for two computers, or none), mounted again at will as after a reboot; `SmallFileSystem`
// is a small tmpfs (two of them number their files alike). Mounting needs
// the administrator (and /dev/fuse, and the helper built with libfuse3):
// without them `mounted()` is false and `why()` says what is missing, for
// the test to skip with. Each is unmounted (lazily) when it goes.

#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {

inline constexpr long kFuseMagic = 0x65735546;

inline bool mountedAs(const std::filesystem::path& point, long type)
{
    struct statfs system {};
    return ::statfs(point.c_str(), &system) == 0 && system.f_type == type;
}

class FuseFolder {
public:
    // How the mount differs from the plain one: the mount table names its
    // source by the backing folder (not by a word every mount bears alike),
    // or by the FUSE device "/dev/fuse" (as libfuse names a file system that
    // names itself neither by fsname nor by subtype), or it tells every time
    // to the last million seconds (as a server with coarse times).
    // Or, NoLocks, every lock call answers ENOLCK (NFS without its lock service).
    enum class Kind { Plain, SourceNamesBacking, SourceIsFuseDevice, CoarseTimes, NoLocks };
    // `backing` passed through at `point` (both made when missing).
    FuseFolder(const std::filesystem::path& backing, const std::filesystem::path& point, Kind kind = Kind::Plain)
        : backing_(backing), point_(point), kind_(kind)
    {
        std::filesystem::create_directories(backing);
        std::filesystem::create_directories(point);
        mount();
    }
    ~FuseFolder() { unmount(); }
    FuseFolder(const FuseFolder&) = delete;
    FuseFolder& operator=(const FuseFolder&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return point_; }
    // Unmounted and mounted anew: every file numbered afresh.
    bool mountAgain()
    {
        unmount();
        return mount();
    }

private:
    bool mount()
    {
#ifndef RW_PASSTHROUGH_FOLDER
        why_ = "the FUSE helper was not built (no libfuse3)";
        return false;
#else
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "mounting a FUSE folder needs the administrator and /dev/fuse";
            return false;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            const char* option = kind_ == Kind::SourceNamesBacking   ? "--source-names-backing"
                                 : kind_ == Kind::SourceIsFuseDevice ? "--source-is-fuse-device"
                                 : kind_ == Kind::CoarseTimes        ? "--coarse-times"
                                 : kind_ == Kind::NoLocks            ? "--no-locks"
                                                                     : nullptr;
            ::execl(RW_PASSTHROUGH_FOLDER, RW_PASSTHROUGH_FOLDER, backing_.c_str(), point_.c_str(), option, nullptr);
            ::_exit(127);
        }
        int status = 0;
        // The helper returns once the folder is mounted and it runs in the background.
        const bool started = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                             WEXITSTATUS(status) == 0;
        mounted_ = started && mountedAs(point_, kFuseMagic);
        if (!mounted_) why_ = "the FUSE folder could not be mounted here";
        return mounted_;
#endif
    }
    void unmount()
    {
        if (!mounted_) return;
        ::umount2(point_.c_str(), MNT_DETACH);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (mountedAs(point_, kFuseMagic) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mounted_ = false;
    }

    std::filesystem::path backing_;
    std::filesystem::path point_;
    Kind kind_ = Kind::Plain;
    bool mounted_ = false;
    std::string why_;
};

class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path& point) : point_(point)
    {
        std::filesystem::create_directories(point);
        mounted_ = ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return point_; }

private:
    std::filesystem::path point_;
    bool mounted_ = false;
};

} // namespace testing_support
