// A writer stalled at one exact file-system call on a share whose locks do
// not reach every writer (a FUSE folder mounted twice: two computers, each
// keeping its own locks), while its mark goes stale and another computer's
// save takes it over; then let go. From its wake on it writes, cuts and
// renames nothing, keeps its copy where that is its version's only whole
// one, and tells its user the save was not made; the save that took the mark
// over keeps its copy for its next open. The call gate (file_calls.h) holds
// the writer's call and, as a stalled process, its mark's touches.

#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_calls.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/write_mark.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace calls = rw::file_calls;
using namespace writer_testing;
using testing_support::FuseFolder;

// The name of the file open as `fd` in this process ("" when closed).
std::string nameOfOpen(int fd)
{
    std::error_code failure;
    const fs::path named = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), failure);
    return failure ? std::string() : named.filename().string();
}

// A save of this process held at the first of its calls that `at` matches
// (asked of the saving thread's calls, in order) until it is let go; once
// held, every other call of this process is held too (its mark's touches),
// as a stalled process's are, but the test's own.
class StalledSave {
public:
    using Match = std::function<bool(const calls::CallAsked&)>;
    StalledSave(const fs::path& file, uid_t user, std::string bytes, Match at)
        : bytes_(std::move(bytes)), at_(std::move(at)), test_(std::this_thread::get_id())
    {
        current_ = this;
        calls::setCallGate(&StalledSave::gate);
        thread_ = std::thread([this, file, user] {
            writer_ = std::this_thread::get_id();
            started_ = true;
            const FileAccessAs as(user, kClassGroup);
            written_ = rw::writeFileReplacing(file, textBytes(bytes_), &error_);
            done_ = true;
        });
        EXPECT_TRUE(waitUntil([this] { return held_.load() || done_.load(); }));
        EXPECT_TRUE(held_) << "the save never made the call it was to stall at: " << error_;
    }
    ~StalledSave() { finish(); }
    StalledSave(const StalledSave&) = delete;
    StalledSave& operator=(const StalledSave&) = delete;

    // Lets the save go on and waits for its end: true when it was written.
    bool finish()
    {
        letGo_ = true;
        if (thread_.joinable()) thread_.join();
        calls::setCallGate(nullptr);
        return written_;
    }
    const std::string& error() const { return error_; }

private:
    static int gate(const calls::CallAsked& asked)
    {
        StalledSave* save = current_;
        const std::thread::id caller = std::this_thread::get_id();
        if (caller == save->test_ || save->letGo_) return 0;
        if (!save->held_) {
            if (!save->started_ || caller != save->writer_.load() || !save->at_(asked)) return 0;
            save->held_ = true;
        }
        waitUntil([save] { return save->letGo_.load(); });
        return 0;
    }

    static inline StalledSave* current_ = nullptr;
    std::string bytes_;
    Match at_;
    std::thread::id test_;
    std::thread thread_;
    std::atomic<std::thread::id> writer_;
    std::atomic<bool> started_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> letGo_{false};
    std::atomic<bool> done_{false};
    bool written_ = false;
    std::string error_;
};

// Matches the first call after one `before` matched.
StalledSave::Match firstCallAfter(StalledSave::Match before)
{
    auto seen = std::make_shared<bool>(false);
    return [before = std::move(before), seen](const calls::CallAsked& asked) {
        if (*seen) return true;
        *seen = before(asked);
        return false;
    };
}

struct OtherSave {
    bool written = false;
    std::string error;
};

// A save of `bytes` to `file` by `user` on another computer: a process of
// its own process numbers' space (what tells a computer's processes apart
// in a mark), so that its mark is never this process's.
OtherSave saveOnAnotherComputer(const fs::path& file, uid_t user, const std::string& bytes)
{
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(2);
        const pid_t computer = ::fork(); // the first process of the new space
        if (computer == 0) {
            calls::setCallGate(nullptr);
            const FileAccessAs as(user, kClassGroup);
            std::string error;
            const bool written = rw::writeFileReplacing(file, textBytes(bytes), &error);
            const std::string answer = (written ? "1" : "0") + error;
            [[maybe_unused]] const ssize_t sent = ::write(pipe[1], answer.data(), answer.size());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(computer, &status, 0);
        ::_exit(computer > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 3);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other computer's save did not run";
    if (answer.empty()) return {};
    return {answer[0] == '1', answer.substr(1)};
}

// Dates the mark beside `file` as a writer stalled for two minutes leaves
// it: last touched then, on the file server's clock.
void stallPastTheStaleLimit(const fs::path& file)
{
    const fs::path mark = rw::writeMarkPath(file, 0);
    std::optional<rw::WriteMark> held = rw::readWriteMark(contents(mark));
    ASSERT_TRUE(held) << "no whole mark stands beside " << file;
    held->touched = rw::fileServerSeconds(mark.parent_path()).value_or(0) - 2 * rw::kWriteMarkStaleSeconds;
    std::fstream(mark, std::ios::in | std::ios::out | std::ios::binary) << rw::writeMarkText(*held);
}

class StalledWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!firstComputer.mounted()) GTEST_SKIP() << firstComputer.why();
        if (!secondComputer.mounted()) GTEST_SKIP() << secondComputer.why();
    }

    // The teacher's file in a share anyone may write (marks of one user
    // another may take over), with `bytes`, of `mode`.
    fs::path teachersFile(const std::string& bytes, mode_t mode = 0666)
    {
        std::ofstream(backingFile) << bytes;
        EXPECT_EQ(::chown(backingFile.c_str(), kTeacher, kClassGroup), 0);
        EXPECT_EQ(::chmod(backingFile.c_str(), mode), 0);
        return backingFile;
    }
    fs::path makeShare()
    {
        EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
        fs::create_directories(base / "backing" / "share");
        EXPECT_EQ(::chmod((base / "backing" / "share").c_str(), 0777), 0);
        return base / "backing" / "share";
    }
    // Whether `call` is on the open file the first computer names `file`.
    bool onFile(const calls::CallAsked& call) const
    {
        return call.fd >= 0 && nameOfOpen(call.fd) == onFirst.filename().string();
    }
    // The copies `user`'s next open of the file names, kept but not offered.
    static std::vector<std::string> namedToUser(const fs::path& file, uid_t user)
    {
        const FileAccessAs as(user, kClassGroup);
        std::vector<std::string> copies;
        for (const rw::KeptCutOffWrite& kept : rw::cutOffWritesOf(file).unnamed) copies.push_back(contents(kept.copy));
        return copies;
    }
    std::string failureText(const std::string& reason) const
    {
        return "The file '" + onFirst.string() + "' could not be written: " + reason;
    }

    QTemporaryDir dir;
    fs::path base = dir.path().toStdString();
    fs::path share = makeShare();
    fs::path backingFile = share / "teacher.LAD";
    FuseFolder firstComputer{base / "backing", base / "first", FuseFolder::Kind::Plain};
    FuseFolder secondComputer{base / "backing", base / "second", FuseFolder::Kind::Plain};
    fs::path onFirst = firstComputer.path() / "share" / "teacher.LAD";
    fs::path onSecond = secondComputer.path() / "share" / "teacher.LAD";
};

// On a share without an allocation call the part past the old end is
// written first: a save stalled once its copy is kept, before that part,
// whose mark was taken over meanwhile, writes nothing into the other's
// save, and keeps its copy, which its user's next open names.
TEST_F(StalledWriter, BeforeItsFirstByteItWritesNothingOnceItsMarkWasTakenOver)
{
    teachersFile("RWDIAGRAM " + std::string(6000, 'o'));
    const std::string students = "RWDIAGRAM " + std::string(20000, 's'); // grows: its tail first
    const std::string others = "RWDIAGRAM " + std::string(12000, 'b');
    StalledSave save(onFirst, kStudent, students, firstCallAfter([](const calls::CallAsked& call) {
                         return call.call == calls::Call::Rename && std::string(call.path).find(".~rwcut") != std::string::npos;
                     }));
    stallPastTheStaleLimit(onFirst);
    const OtherSave other = saveOnAnotherComputer(onSecond, kOtherStudent, others);
    ASSERT_TRUE(other.written) << other.error;

    EXPECT_FALSE(save.finish());
    EXPECT_TRUE(save.error().starts_with(failureText("it is being saved by another program; this save's copy is kept in '")))
        << save.error();
    EXPECT_EQ(save.error().find("damaged"), std::string::npos) << save.error();
    EXPECT_TRUE(contents(backingFile) == others) << "the other computer's save whole";
    EXPECT_EQ(namedToUser(onFirst, kStudent), std::vector<std::string>{students}) << "the only whole copy of its version";
}

// A save stalled after its overwrite, before its cut to length, cuts
// nothing once its mark was taken over: the other computer's longer save
// stays whole.
TEST_F(StalledWriter, BeforeItsCutItCutsNothingOnceItsMarkWasTakenOver)
{
    teachersFile("RWDIAGRAM " + std::string(20000, 'o'));
    const std::string students = "RWDIAGRAM " + std::string(6000, 's'); // shrinks: cut at the end
    const std::string others = "RWDIAGRAM " + std::string(12000, 'b');
    StalledSave save(onFirst, kStudent, students, firstCallAfter([this](const calls::CallAsked& call) {
                         return call.call == calls::Call::Write && onFile(call);
                     }));
    stallPastTheStaleLimit(onFirst);
    const OtherSave other = saveOnAnotherComputer(onSecond, kOtherStudent, others);
    ASSERT_TRUE(other.written) << other.error;

    EXPECT_FALSE(save.finish());
    EXPECT_TRUE(save.error().starts_with(failureText("it is being saved by another program; this save's copy is kept in '")))
        << save.error();
    EXPECT_TRUE(contents(backingFile) == others) << "cut to the stalled save's length: " << contents(backingFile).size();
    EXPECT_EQ(namedToUser(onFirst, kStudent), std::vector<std::string>{students});
}

// A save woken inside its first block's write (the one window no share
// without working locks closes) finishes that block over the other
// computer's save and writes no other: the save that took the mark over
// keeps its copy, which its user's next open names, and the stalled one
// tells its user the file may be damaged and where its copy is.
TEST_F(StalledWriter, WokenInsideABlockItWritesNoFurtherBlockAndNoVersionIsLost)
{
    constexpr size_t kSize = 5 * 512 * 1024; // two and a half blocks of the overwrite
    teachersFile(std::string(kSize, 'o'));
    const std::string students(kSize, 's');
    const std::string others(kSize, 'b');
    StalledSave save(onFirst, kStudent, students,
                     [this](const calls::CallAsked& call) { return call.call == calls::Call::Write && onFile(call); });
    stallPastTheStaleLimit(onFirst);
    const OtherSave other = saveOnAnotherComputer(onSecond, kOtherStudent, others);
    ASSERT_TRUE(other.written) << other.error;

    EXPECT_FALSE(save.finish());
    EXPECT_TRUE(save.error().starts_with(failureText("it is being saved by another program; this save's copy is kept in '")))
        << save.error();
    EXPECT_TRUE(save.error().ends_with("' and the file may be damaged")) << save.error();
    const std::string now = contents(backingFile);
    ASSERT_EQ(now.size(), kSize);
    const size_t block = now.find_first_not_of('s');
    EXPECT_GT(block, 0u) << "the block it was inside went";
    EXPECT_TRUE(now.substr(block) == others.substr(block)) << "a block after it, from " << block;
    EXPECT_TRUE(namedToUser(onFirst, kOtherStudent) == std::vector<std::string>{others})
        << "the save that took the mark over kept its copy";
    EXPECT_TRUE(namedToUser(onFirst, kStudent) == std::vector<std::string>{students});
}

// The owner's save by rename of a file the group may write takes a mark; it
// stalled once its new file was written, and another computer's student
// took the mark over and saved in place: it renames nothing over that save.
TEST_F(StalledWriter, ASaveByRenameRenamesNothingOnceItsMarkWasTakenOver)
{
    teachersFile("RWDIAGRAM the handout", 0664);
    const std::string teachers = "RWDIAGRAM the teacher's new handout";
    const std::string students = "RWDIAGRAM the student's work";
    const std::string temporaryStart = backingFile.filename().string() + ".~rw";
    StalledSave save(onFirst, kTeacher, teachers, [&](const calls::CallAsked& call) {
        const std::string name = call.call == calls::Call::Close ? nameOfOpen(call.fd) : "";
        return name.starts_with(temporaryStart) && name.find("mark") == std::string::npos;
    });
    stallPastTheStaleLimit(onFirst);
    const OtherSave other = saveOnAnotherComputer(onSecond, kOtherStudent, students);
    ASSERT_TRUE(other.written) << other.error;

    EXPECT_FALSE(save.finish());
    EXPECT_EQ(save.error(), failureText("it is being saved by another program"));
    EXPECT_EQ(contents(backingFile), students);
    for (const auto& entry : fs::directory_iterator(share))
        EXPECT_FALSE(entry.path().filename().string().starts_with(temporaryStart + "0"))
            << "a temporary left: " << entry.path();
}

// A failure the system reports once every byte went (the flush, the
// read-back's read) says what the file holds: its new version, read back
// whole, or that it could not be read back; never that the disk reported
// an error and the file may be damaged.
TEST_F(StalledWriter, AFailureOnceTheBytesWentSaysWhatTheFileHolds)
{
    const std::string students = "RWDIAGRAM " + std::string(6000, 's');
    struct Case {
        const char* what;
        calls::Call call; // its first on the file after the overwrite's flush (Read), or that flush
        std::string says;
    };
    const Case cases[] = {
        {"the flush", calls::Call::Flush,
         failureText("there is no room left on the disk; the file reads back as this save's version, and this "
                     "save's copy is kept in '")},
        {"the read-back", calls::Call::Read,
         "The file '" + onFirst.string() +
             "' could not be read back once written: there is no room left on the disk; this save's copy is kept in '"},
    };
    for (const Case& c : cases) {
        teachersFile("RWDIAGRAM " + std::string(6000, 'o'));
        static const Case* failing = nullptr;
        static std::string fileName;
        static bool flushed = false;
        failing = &c;
        fileName = onFirst.filename().string();
        flushed = false;
        calls::setCallGate([](const calls::CallAsked& call) {
            if (call.fd < 0 || nameOfOpen(call.fd) != fileName) return 0;
            const bool fails = call.call == failing->call && (call.call != calls::Call::Read || flushed);
            flushed = flushed || call.call == calls::Call::Flush;
            return fails ? ENOSPC : 0;
        });
        std::string error;
        bool written = false;
        {
            const FileAccessAs student(kStudent, kClassGroup);
            written = rw::writeFileReplacing(onFirst, textBytes(students), &error);
        }
        calls::setCallGate(nullptr);
        EXPECT_FALSE(written) << c.what;
        EXPECT_TRUE(contents(backingFile) == students) << c.what;
        EXPECT_TRUE(error.starts_with(c.says)) << c.what << ": " << error;
        EXPECT_EQ(error.find("damaged"), std::string::npos) << c.what << ": " << error;
        {
            const FileAccessAs student(kStudent, kClassGroup);
            EXPECT_FALSE(rw::cutOffWriteOf(onFirst)) << c.what << ": the file holds the copy's version, which goes";
        }
        EXPECT_EQ(copiesIn(share), std::vector<std::string>{}) << c.what;
    }
}

} // namespace
