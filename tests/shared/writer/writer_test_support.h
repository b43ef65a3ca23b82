#pragma once
// What the writer's tests share: files read back as text, the thread's file
// accesses made as an ordinary user, a write in place cut off in a child
// process, and one held up in the middle of its write on a thread.

#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_calls.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "tests/shared/file_access_as.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace writer_testing {

inline std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::span<const uint8_t> textBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline constexpr uid_t kStudent = 65534;
inline constexpr gid_t kClassGroup = 4242;
inline constexpr uid_t kOtherStudent = 65533;
inline constexpr uid_t kTeacher = 65532;

// Names in `folder` that are the writer's kept copies, their records or links.
inline std::vector<std::string> copiesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".~rwsaved") || name.ends_with(".~rwcut") || name.ends_with(".~rwfile"))
            copies.push_back(name);
    }
    return copies;
}

inline std::vector<std::string>& loggedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// The writer's log caught for a test while it lives.
class CaughtLog {
public:
    CaughtLog()
    {
        loggedLines().clear();
        rw::setCutOffLog([](std::string_view line) { loggedLines().emplace_back(line); });
    }
    ~CaughtLog() { rw::setCutOffLog(nullptr); }
    CaughtLog(const CaughtLog&) = delete;
    CaughtLog& operator=(const CaughtLog&) = delete;
    bool names(const std::filesystem::path& path) const { return says(path.string()); }
    bool says(std::string_view words) const
    {
        for (const std::string& line : loggedLines())
            if (line.find(words) != std::string::npos) return true;
        return false;
    }
};

inline std::string copyOf(const std::optional<rw::CutOffWrite>& cutOff)
{
    return cutOff ? contents(cutOff->copy) : "";
}

inline std::optional<rw::InPlaceStep> cutAtStep;
inline std::string cutTornBytes;
// Whether the cut at the file's own write leaves it untouched (after the
// room was made, before the first byte).
inline bool cutBeforeFirstByte = false;
// What the file holds when the cut at its own write leaves a state the test
// makes (none: the half written file below).
inline std::optional<std::string> cutLeaves;

// The new bytes' part a cut in the middle of the file's write leaves over
// it, in whole blocks as the writer writes them: the first half's whole
// blocks; in a file under two blocks, all of a shorter version before the
// cut to length; none of a longer one.
inline std::string tornPart(const std::string& newBytes, size_t oldSize)
{
    constexpr size_t kBlock = 4096;
    const size_t blocks = newBytes.size() / 2 / kBlock * kBlock;
    if (blocks > 0) return newBytes.substr(0, blocks);
    return newBytes.size() < oldSize ? newBytes : std::string();
}

// Ends the process at the step the test cuts at, as a kill would; at the
// file's own write it first leaves it half written.
inline void cutOffAt(rw::InPlaceStep step, const std::filesystem::path& target)
{
    if (step != cutAtStep) return;
    if (step == rw::InPlaceStep::CopyKept && cutLeaves) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        [[maybe_unused]] const ssize_t left = ::write(fd, cutLeaves->data(), cutLeaves->size());
        ::close(fd);
    } else if (step == rw::InPlaceStep::CopyKept && !cutBeforeFirstByte) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        struct stat file {};
        ::fstat(fd, &file);
        const std::string torn = tornPart(cutTornBytes, static_cast<size_t>(file.st_size));
        [[maybe_unused]] const ssize_t half = ::write(fd, torn.data(), torn.size());
        ::close(fd);
    }
    ::_exit(0);
}

// A write in place of `bytes` into `file` cut off in a child process in the
// middle of its write, as `user` when given: the file half written, the
// whole new version kept.
inline void cutOffAWriteInPlace(const std::filesystem::path& file, const std::string& bytes,
                         std::optional<uid_t> user = std::nullopt)
{
    cutAtStep = rw::InPlaceStep::CopyKept;
    cutTornBytes = bytes;
    rw::setInPlaceStepHook(cutOffAt);
    const pid_t child = ::fork();
    if (child == 0) {
        if (user) {
            ::setfsgid(kClassGroup);
            ::setfsuid(*user);
        }
        rw::writeFileReplacing(file, textBytes(bytes));
        ::_exit(1); // not cut off
    }
    rw::setInPlaceStepHook(nullptr);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not cut off";
}

// Whether the open file `fd` of this process is the file at `canonical`
// (its path, links resolved).
inline bool opens(int fd, const std::filesystem::path& canonical)
{
    std::error_code failure;
    const std::filesystem::path opened =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failure);
    return fd >= 0 && !failure && opened == canonical;
}

// `work` done in a child process, as `user` when given, with `gate` asked
// before each of the writer's calls: the gate ends the child (::_exit(0))
// at the call it cuts at, as a kill would.
inline void cutInAChild(const std::function<void()>& work, rw::file_calls::CallGate gate,
                        std::optional<uid_t> user = std::nullopt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (user) {
            ::setfsgid(kClassGroup);
            ::setfsuid(*user);
        }
        rw::file_calls::setCallGate(gate);
        work();
        ::_exit(1); // not cut off
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work was not cut off";
}

// A class share in `base` (setgid and sticky, so students cannot remove each
// other's files) with a teacher's diagram the group may write: its path.
inline std::filesystem::path teachersFileInAClassShare(const std::filesystem::path& base)
{
    EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
    const std::filesystem::path share = base / "share";
    std::filesystem::create_directories(share);
    EXPECT_EQ(::chown(share.c_str(), 0, kClassGroup), 0);
    EXPECT_EQ(::chmod(share.c_str(), 03775), 0);
    const std::filesystem::path teachers = share / "teacher.LAD";
    std::ofstream(teachers) << "the teacher's diagram";
    EXPECT_EQ(::chown(teachers.c_str(), 0, kClassGroup), 0);
    EXPECT_EQ(::chmod(teachers.c_str(), 0664), 0);
    return teachers;
}

// Waits for `condition`, a minute at the most: false when it never held.
inline bool waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A student's save in place of a file, held up once it holds the file and
// has kept its copy (with `torn`, the file then half written over), until it
// is let go.
class HeldUpSave {
public:
    HeldUpSave(const std::filesystem::path& file, uid_t user, std::string bytes, bool torn = false)
        : bytes_(std::move(bytes)), torn_(torn)
    {
        heldUp_ = this;
        rw::setInPlaceStepHook(&HeldUpSave::stop);
        thread_ = std::thread([this, file, user] {
            writer_ = std::this_thread::get_id();
            const FileAccessAs as(user, kClassGroup);
            // Unflushed: a waiter's few seconds are not spent on the disk.
            written_ = rw::writeFileReplacing(file, textBytes(bytes_), &error_, rw::FileFlush::Deferred);
            done_ = true;
        });
        EXPECT_TRUE(waitUntil([this] { return holding_.load() || done_.load(); }));
    }
    ~HeldUpSave() { finish(); }
    HeldUpSave(const HeldUpSave&) = delete;
    HeldUpSave& operator=(const HeldUpSave&) = delete;

    void letGo() { letGo_ = true; }
    // True when the save was written.
    bool finish()
    {
        letGo();
        if (thread_.joinable()) thread_.join();
        rw::setInPlaceStepHook(nullptr);
        return written_;
    }
    const std::string& error() const { return error_; }

private:
    static void stop(rw::InPlaceStep step, const std::filesystem::path& target)
    {
        HeldUpSave* save = heldUp_;
        if (step != rw::InPlaceStep::CopyKept || std::this_thread::get_id() != save->writer_) return;
        if (save->torn_) {
            const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
            [[maybe_unused]] const ssize_t half = ::pwrite(fd, save->bytes_.data(), save->bytes_.size() / 2, 0);
            ::close(fd);
        }
        save->holding_ = true;
        waitUntil([save] { return save->letGo_.load(); });
    }

    static inline HeldUpSave* heldUp_ = nullptr;
    std::string bytes_;
    bool torn_;
    std::thread thread_;
    std::atomic<std::thread::id> writer_;
    std::atomic<bool> holding_{false};
    std::atomic<bool> letGo_{false};
    std::atomic<bool> done_{false};
    bool written_ = false;
    std::string error_;
};

} // namespace writer_testing
