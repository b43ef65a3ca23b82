#pragma once
// What the tests of the write marks share: a stall of the writer at its
// file-system calls (a stalled home holds the writer and its mark's toucher
// alike) and a mark made stale as a minute's stall would leave it.

#include "shared/writer/file_calls.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/write_mark.h"
#include "tests/shared/writer/writer_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace writer_testing {

// Whether the open file `fd` is the one the path `path` names as opened.
inline bool opensAs(int fd, const std::filesystem::path& path)
{
    std::error_code failure;
    const std::filesystem::path opened = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failure);
    return !failure && opened == path;
}

// Every thread but the test's own stalled at the writer's file-system
// calls, from the first such call `startsAt` picks until the stall is let
// go (at the latest when it goes): that call and every later one of another
// thread wait.
class StallOtherThreads {
public:
    using Start = std::function<bool(const rw::file_calls::CallAsked&)>;
    explicit StallOtherThreads(Start startsAt) : startsAt_(std::move(startsAt))
    {
        current() = this;
        rw::file_calls::setCallGate(&StallOtherThreads::gate);
    }
    ~StallOtherThreads()
    {
        letGo();
        rw::file_calls::setCallGate(nullptr);
        current() = nullptr;
    }
    StallOtherThreads(const StallOtherThreads&) = delete;
    StallOtherThreads& operator=(const StallOtherThreads&) = delete;

    // True once a call of another thread is held.
    bool waitUntilStalled()
    {
        return waitUntil([this] { return held_.load(); });
    }
    void letGo() { letGo_ = true; }

private:
    static StallOtherThreads*& current()
    {
        static StallOtherThreads* stall = nullptr;
        return stall;
    }
    static int gate(const rw::file_calls::CallAsked& asked)
    {
        StallOtherThreads* stall = current();
        if (!stall || std::this_thread::get_id() == stall->test_ || stall->letGo_) return 0;
        if (!stall->stalling_ && stall->startsAt_(asked)) stall->stalling_ = true;
        if (!stall->stalling_) return 0;
        stall->held_ = true;
        waitUntil([stall] { return stall->letGo_.load(); });
        return 0;
    }

    const std::thread::id test_ = std::this_thread::get_id();
    Start startsAt_;
    std::atomic<bool> stalling_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> letGo_{false};
};

// The mark at `mark` as a writer stalled for two minutes leaves it: its
// last touch and its file's time that long ago on the server's clock.
inline void makeMarkStale(const std::filesystem::path& mark)
{
    const int64_t longAgo = rw::fileServerSeconds(mark.parent_path()).value_or(0) - 120;
    std::optional<rw::WriteMark> held = rw::readWriteMark(contents(mark));
    ASSERT_TRUE(held) << "no whole mark at " << mark;
    held->touched = longAgo;
    const std::string text = rw::writeMarkText(*held);
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    const struct timespec times[2] = {{0, UTIME_OMIT}, {longAgo, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

} // namespace writer_testing
