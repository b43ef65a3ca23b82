// What another running program of this computer holds in a temporary
// folder: the lock of the lock file there, and, in a file it made, a mark of
// this computer (this process's: judged by its lock alone). A lock is per
// open file, so a test holds one against its own process's claims too.
#pragma once

#include "app/files/run_marks.h"
#include "app/files/temp_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace relaywright::testing {

class RunningProgramLock {
public:
    explicit RunningProgramLock(const std::filesystem::path& folder)
        : fd_(::open((folder / kTempFolderLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)),
          held_(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
    {
        struct stat status = {};
        if (!held_ || ::fstat(fd_, &status) != 0 || status.st_size != 0) return;
        const std::string mark = runMarkText(ownRunMark());
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, mark.data(), mark.size(), 0);
    }
    ~RunningProgramLock() { end(); }
    RunningProgramLock(const RunningProgramLock&) = delete;
    RunningProgramLock& operator=(const RunningProgramLock&) = delete;

    // False when another holder had it first.
    bool held() const { return held_; }
    // The program ends: its lock goes.
    void end()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        held_ = false;
    }

private:
    int fd_;
    bool held_;
};

} // namespace relaywright::testing
