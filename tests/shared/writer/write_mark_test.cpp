// The mark a write in place leaves beside its file: its codec, when it is
// stale, and how a writer takes it, over a stale one, past one it can
// neither remove nor write (and learns when its own was passed by), and
// never because of a mark whose owner may not write the file by its bits
// and access list.

#include "shared/writer/file_replace.h"
#include "shared/writer/user_rights.h"
#include "shared/writer/write_mark.h"
#include "tests/shared/writer/mark_test_support.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace writer_testing;

rw::WriteMark aMark()
{
    return {"lab-07", {"4c6f7b1e-boot", "pid:[4026531836]", 31337, 123456}, 0xfeedfacecafebeefULL, 1765000000};
}

TEST(WriteMarkText, ReadsBackWhatItWroteAndNothingElse)
{
    const rw::WriteMark mark = aMark();
    const std::string text = rw::writeMarkText(mark);
    EXPECT_EQ(text.size(), rw::kWriteMarkBytes);
    EXPECT_EQ(rw::readWriteMark(text), mark);

    rw::WriteMark twoLines = mark;
    twoLines.computer = "lab\n07";
    EXPECT_EQ(rw::readWriteMark(rw::writeMarkText(twoLines))->computer, "lab 07");
    rw::WriteMark ended = mark;
    ended.process = {};
    EXPECT_EQ(rw::readWriteMark(rw::writeMarkText(ended)), ended);

    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    const struct {
        const char* what;
        std::string text;
    } notMarks[] = {
        {"empty (just made)", ""},
        {"cut short", text.substr(0, text.size() - 1)},
        {"one byte over", text + " "},
        {"cut within its fields", text.substr(0, 40) + std::string(rw::kWriteMarkBytes - 40, ' ')},
        {"zeros (a torn write)", std::string(rw::kWriteMarkBytes, '\0')},
        {"another first line", replaced("Relaywright write", "Relaywright run!!")},
        {"a field missing", replaced("token=", "tokem=")},
        {"a number not a number", replaced("pid=31337", "pid=3133x")},
        {"a number too large", replaced("start=123456", "start=99999999999999999999999")},
        {"a negative touch", replaced("touched=1765000000", "touched=-765000000")},
        {"an empty number", replaced("pid=31337", "pid=     ")},
        {"bytes after the fields", replaced("\n       ", "\nx      ")},
    };
    for (const auto& notMark : notMarks) EXPECT_FALSE(rw::readWriteMark(notMark.text)) << notMark.what;
}

TEST(WriteMarkName, IsTheFilesOwnWhoeverWritesAndFitsInAName)
{
    EXPECT_EQ(rw::writeMarkPath("/share/x.LAD", 0), fs::path("/share/x.LAD.~rwmark"));
    EXPECT_EQ(rw::writeMarkPath("/share/x.LAD", 2), fs::path("/share/x.LAD.~rwmark2"));
    const std::string longName(255, 'n');
    EXPECT_EQ(rw::writeMarkPath("/share/" + longName, 1).filename().native().size(), 255u);
}

// A mark of this computer is stale once its process is gone, any mark once
// its last touch is a minute old on the server's clock, or more than a
// minute ahead of it (by this computer's own, ten minutes, where the
// server's cannot be had); its owner's right to write the file decides
// first.
TEST(WriteMarkState, FollowsTheProcessAndTheServersClock)
{
    const int64_t server = 1'800'000'000;
    const int64_t ownClockOff = server - 3600; // this computer's clock an hour behind
    rw::WriteMark here = aMark();
    here.process = rw::thisProcess();
    const rw::WriteMark elsewhere = aMark();
    const struct {
        const char* what;
        rw::FoundMark found;
        std::optional<int64_t> serverNow;
        int64_t ownNow;
        rw::MarkState state;
    } cases[] = {
        {"this computer's, running, just touched", {[&] { auto m = here; m.touched = server - 5; return m; }(), 0, true, true}, server, ownClockOff, rw::MarkState::Live},
        {"this computer's, process gone", {[&] { auto m = here; m.touched = server; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"this computer's, running, a stalled minute", {[&] { auto m = here; m.touched = server - 60; return m; }(), 0, true, true}, server, ownClockOff, rw::MarkState::Stale},
        {"another computer's, touched 59 s ago", {[&] { auto m = elsewhere; m.touched = server - 59; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Live},
        {"another computer's, touched 60 s ago", {[&] { auto m = elsewhere; m.touched = server - 60; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"another computer's, touched after the server's time was taken", {[&] { auto m = elsewhere; m.touched = server + 3; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Live},
        {"another computer's, touched a minute ahead of the server", {[&] { auto m = elsewhere; m.touched = server + 60; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Live},
        {"another computer's, touched further ahead than a minute", {[&] { auto m = elsewhere; m.touched = server + 61; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"another computer's, touched a year ahead", {[&] { auto m = elsewhere; m.touched = server + 31'536'000; return m; }(), 0, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"not touched yet, its file's time an hour ahead", {[&] { auto m = elsewhere; m.touched = 0; return m; }(), server + 3600, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"not touched yet: the file's time", {[&] { auto m = elsewhere; m.touched = 0; return m; }(), server - 10, true, false}, server, ownClockOff, rw::MarkState::Live},
        {"not touched yet, an old file", {[&] { auto m = elsewhere; m.touched = 0; return m; }(), server - 61, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"being made (no whole mark), young", {std::nullopt, server - 1, true, false}, server, ownClockOff, rw::MarkState::Live},
        {"no whole mark, old", {std::nullopt, server - 600, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"ended by its writer", {[&] { auto m = elsewhere; m.process = {}; m.touched = 1; return m; }(), server, true, false}, server, ownClockOff, rw::MarkState::Stale},
        {"its owner may not write the file", {[&] { auto m = elsewhere; m.touched = server; return m; }(), server, false, false}, server, ownClockOff, rw::MarkState::Ignored},
        {"no server time: own clock, 9 minutes", {[&] { auto m = elsewhere; m.touched = server - 540; return m; }(), 0, true, false}, std::nullopt, server, rw::MarkState::Live},
        {"no server time: own clock, 10 minutes", {[&] { auto m = elsewhere; m.touched = server - 600; return m; }(), 0, true, false}, std::nullopt, server, rw::MarkState::Stale},
        {"no server time: own clock, 11 minutes ahead", {[&] { auto m = elsewhere; m.touched = server + 660; return m; }(), 0, true, false}, std::nullopt, server, rw::MarkState::Stale},
    };
    for (const auto& c : cases) EXPECT_EQ(rw::judgeMark(c.found, c.serverNow, c.ownNow), c.state) << c.what;
}

// By the file's bits: the owner by the owner's, a user of the file's group
// by the group's, anyone else by the others'. A user this computer does not
// know is of the group its own mark was made in alone.
TEST(WriteMarkState, AWriterIsTheOwnerWithTheWriteBitOrOfTheFilesGroupOrAnyoneWithAnyonesBit)
{
    if (::getpwuid(kOtherStudent)) GTEST_SKIP() << "user " << kOtherStudent << " is known here";
    struct stat file {};
    file.st_uid = kTeacher;
    file.st_gid = kClassGroup;
    const struct {
        uid_t user;
        mode_t mode;
        std::optional<gid_t> markMadeIn;
        bool mayWrite;
    } cases[] = {
        {kTeacher, 0644, std::nullopt, true},
        {kTeacher, 0444, std::nullopt, false},
        {kStudent, 0644, std::nullopt, false},
        {kStudent, 0666, std::nullopt, true},
        {kStudent, 0664, kClassGroup, false}, // not of the class group in the system's lists
        {0, 0444, std::nullopt, true},
        {kOtherStudent, 0664, std::nullopt, false}, // unknown here: of no group
        {kOtherStudent, 0664, kClassGroup, true},   // unknown, its mark made in the file's group
        {kOtherStudent, 0664, 4343, false},
        {kOtherStudent, 0666, std::nullopt, true},
        {kOtherStudent, 0646, kClassGroup, false}, // of the group, which may not write
    };
    for (const auto& c : cases) {
        file.st_mode = S_IFREG | c.mode;
        EXPECT_EQ(rw::userMayWrite(c.user, file, "/no/such/file", c.markMadeIn), c.mayWrite)
            << c.user << " " << std::oct << c.mode;
    }
}

// Marks planted as they would be left: `mark` written as `user` in
// `group` (the mark's mode `mode`), its file's times `age` seconds old.
void plantMark(const fs::path& target, int slot, const rw::WriteMark& mark, uid_t user, mode_t mode, int age = 0,
               gid_t group = kClassGroup)
{
    const fs::path path = rw::writeMarkPath(target, slot);
    {
        const FileAccessAs as(user, group);
        std::ofstream(path) << rw::writeMarkText(mark);
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    if (age == 0) return;
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    const struct timespec times[2] = {status.st_mtim, {status.st_mtim.tv_sec - age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat statusOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status;
}

rw::WriteMark markAt(const fs::path& path) { return rw::readWriteMark(contents(path)).value_or(rw::WriteMark{}); }

// Another computer's mark, touched `secondsAgo` on the server's clock.
rw::WriteMark anotherComputersMark(const fs::path& folder, int64_t secondsAgo)
{
    rw::WriteMark mark = aMark();
    mark.touched = rw::fileServerSeconds(folder).value_or(0) - secondsAgo;
    return mark;
}

class WriteMarkInAShare : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "the share's users need the administrator";
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        fs::create_directories(share);
        ASSERT_EQ(::chmod(share.c_str(), 01777), 0); // anyone makes files, each removes only their own
        std::ofstream(file) << "the teacher's diagram";
        ASSERT_EQ(::chown(file.c_str(), kTeacher, kClassGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    }

    QTemporaryDir dir;
    fs::path base = dir.path().toStdString();
    fs::path share = base / "share";
    fs::path file = share / "teacher.LAD";
    fs::path mark = rw::writeMarkPath(file, 0);
};

TEST_F(WriteMarkInAShare, AWriteHoldsItsMarkWhileItRunsAndTakesItAway)
{
    const FileAccessAs student(kStudent, kClassGroup);
    rw::WriteMarkHold hold;
    ASSERT_EQ(hold.take(file, statusOf(file)), 0);
    EXPECT_TRUE(hold.holds());
    const rw::WriteMark held = markAt(mark);
    EXPECT_EQ(held.process, rw::thisProcess());
    EXPECT_NE(held.token, 0u);
    EXPECT_EQ(held.touched, 0) << "dated by its file's time, the server's, until its first touch";
    EXPECT_EQ(statusOf(mark).st_mode & 0777, 0666u) << "every user reads it, every writer of the file may write it";
    EXPECT_TRUE(rw::liveWriteMarkBeside(file, statusOf(file)));
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        rw::WriteMarkHold second;
        EXPECT_EQ(second.take(file, statusOf(file)), EBUSY);
        EXPECT_FALSE(second.holds());
    }
    hold.letGo();
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));
}

TEST_F(WriteMarkInAShare, TheMarkIsTouchedOnTheServersClockWhileTheWriteRuns)
{
    rw::WriteMarkHold hold;
    ASSERT_EQ(hold.take(file, statusOf(file)), 0);
    const int64_t first = markAt(mark).touched;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (markAt(mark).touched == first && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(markAt(mark).touched, first);
    // The server's time of the first write carried on by this computer's
    // clock: within a second of the time the server gave the touch.
    EXPECT_NEAR(markAt(mark).touched, statusOf(mark).st_mtim.tv_sec, 1) << "as the server dated the touch";
}

// A writer that stalled until another took its mark over knows it, and
// leaves the other's mark alone.
TEST_F(WriteMarkInAShare, AStalledWriterWhoseMarkWasTakenOverKnowsIt)
{
    rw::WriteMarkHold hold;
    ASSERT_EQ(hold.take(file, statusOf(file)), 0);
    EXPECT_TRUE(hold.stillHeld());
    rw::WriteMark other = aMark();
    other.touched = rw::fileServerSeconds(share).value_or(0);
    std::ofstream(mark, std::ios::in | std::ios::out) << rw::writeMarkText(other);
    EXPECT_FALSE(hold.stillHeld());
    hold.letGo();
    EXPECT_EQ(markAt(mark), other);
}

// Two writers that come at once: never both hold.
TEST_F(WriteMarkInAShare, TwoWritersAtOnceNeverBothHold)
{
    for (int round = 0; round < 40; ++round) {
        std::atomic<int> go{0};
        int answers[2] = {-1, -1};
        rw::WriteMarkHold holds[2];
        std::thread writers[2];
        for (int w = 0; w < 2; ++w)
            writers[w] = std::thread([&, w] {
                ++go;
                while (go < 2) std::this_thread::yield();
                answers[w] = holds[w].take(file, statusOf(file));
            });
        for (std::thread& writer : writers) writer.join();
        EXPECT_FALSE(answers[0] == 0 && answers[1] == 0) << "round " << round;
        for (rw::WriteMarkHold& hold : holds) hold.letGo();
        ASSERT_FALSE(fs::exists(mark));
    }
}

// A killed writer's mark, of this computer (its process gone) or another's
// (a minute untouched on the server's clock), blocks no save; a live one
// of another computer's does.
TEST_F(WriteMarkInAShare, AStaleMarkIsTakenOverAndALiveOneRefuses)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    rw::WriteMark killed = aMark();
    killed.process = rw::thisProcess();
    killed.process.pid = child;
    killed.touched = rw::fileServerSeconds(share).value_or(0);
    const struct {
        const char* what;
        rw::WriteMark left;
        int answer;
    } cases[] = {
        {"this computer's, its process gone", killed, 0},
        {"another computer's, a minute untouched", anotherComputersMark(share, 61), 0},
        {"another computer's, touched just now", anotherComputersMark(share, 2), EBUSY},
    };
    for (const auto& c : cases) {
        plantMark(file, 0, c.left, kTeacher, 0644);
        {
            const FileAccessAs teacher(kTeacher, kClassGroup);
            rw::WriteMarkHold hold;
            EXPECT_EQ(hold.take(file, statusOf(file)), c.answer) << c.what;
            if (c.answer == 0) {
                EXPECT_EQ(markAt(mark).process, rw::thisProcess()) << c.what;
            }
        }
        fs::remove(mark);
    }
}

// In a folder where each user removes only their own files: another user's
// stale mark that this user may write is written over (and left, dated long
// ago, at the end); one this user can neither remove nor write is passed
// by for the next name, which every look then sees.
TEST_F(WriteMarkInAShare, AnotherUsersStaleMarkInAStickyFolderIsTakenOverOrPassedBy)
{
    plantMark(file, 0, anotherComputersMark(share, 120), kTeacher, 0666);
    {
        const FileAccessAs student(kStudent, kClassGroup);
        rw::WriteMarkHold hold;
        ASSERT_EQ(hold.take(file, statusOf(file)), 0);
        EXPECT_EQ(markAt(mark).process, rw::thisProcess()) << "written over";
        EXPECT_FALSE(fs::exists(rw::writeMarkPath(file, 1)));
        hold.letGo();
    }
    EXPECT_TRUE(fs::exists(mark)) << "the teacher's file, which the student may not remove";
    EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));

    fs::remove(mark);
    plantMark(file, 0, anotherComputersMark(share, 120), kTeacher, 0644);
    const FileAccessAs student(kStudent, kClassGroup);
    rw::WriteMarkHold hold;
    ASSERT_EQ(hold.take(file, statusOf(file)), 0);
    const fs::path next = rw::writeMarkPath(file, 1);
    EXPECT_EQ(markAt(next).process, rw::thisProcess());
    EXPECT_TRUE(rw::liveWriteMarkBeside(file, statusOf(file)));
    {
        const FileAccessAs other(kOtherStudent, kClassGroup);
        rw::WriteMarkHold second;
        EXPECT_EQ(second.take(file, statusOf(file)), EBUSY) << "the live mark at the next name counts";
    }
    hold.letGo();
    EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));
    EXPECT_TRUE(fs::exists(next)) << "kept, no one's, for the writer passed by to find";
    rw::WriteMarkHold again;
    EXPECT_EQ(again.take(file, statusOf(file)), 0) << "the stale mark never blocks";
}

// A student's mark passed by while its writer stalled (a mark only its
// maker may write, as an earlier build made them): the stalled writer
// learns it, and once it has let go and taken its name away, every look
// still finds the live mark at the next name.
TEST_F(WriteMarkInAShare, AWriterLearnsItsMarkWasPassedByAndLooksFindTheNextName)
{
    StallOtherThreads stall([](const rw::file_calls::CallAsked&) { return true; }); // the marks' touches
    rw::WriteMarkHold first;
    rw::WriteMarkHold second;
    {
        const FileAccessAs student(kStudent, kClassGroup);
        ASSERT_EQ(first.take(file, statusOf(file)), 0);
    }
    ASSERT_EQ(::chmod(mark.c_str(), 0644), 0);
    makeMarkStale(mark);
    {
        const FileAccessAs other(kOtherStudent, kClassGroup);
        ASSERT_EQ(second.take(file, statusOf(file)), 0);
    }
    ASSERT_TRUE(fs::exists(rw::writeMarkPath(file, 1))) << "passed by";
    stall.letGo();
    EXPECT_FALSE(first.stillHeld());
    {
        const FileAccessAs student(kStudent, kClassGroup);
        first.letGo();
    }
    EXPECT_FALSE(fs::exists(mark)) << "the first writer's own name taken away";
    EXPECT_TRUE(rw::liveWriteMarkBeside(file, statusOf(file))) << "the live mark at the next name";
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        rw::WriteMarkHold third;
        EXPECT_EQ(third.take(file, statusOf(file)), EBUSY);
        EXPECT_EQ(third.refusedBy(), rw::writeMarkPath(file, 1));
    }
    EXPECT_TRUE(second.stillHeld());
    const FileAccessAs other(kOtherStudent, kClassGroup);
    second.letGo();
    EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));
}

// A save refused at its mark's first write (a full disk) leaves no mark.
TEST_F(WriteMarkInAShare, AMarkThatCannotBeWrittenWholeGoesAtOnce)
{
    static fs::path refused;
    refused = mark;
    rw::file_calls::setCallGate([](const rw::file_calls::CallAsked& asked) {
        return asked.call == rw::file_calls::Call::Write && opensAs(asked.fd, refused) ? ENOSPC : 0;
    });
    const FileAccessAs student(kStudent, kClassGroup);
    rw::WriteMarkHold hold;
    EXPECT_EQ(hold.take(file, statusOf(file)), ENOSPC);
    rw::file_calls::setCallGate(nullptr);
    EXPECT_FALSE(hold.holds());
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_EQ(hold.take(file, statusOf(file)), 0) << "the retry is not told of a save under way";
}

// The file's access list, as the system keeps it: its version, then each
// entry's kind, rights and id (all little-endian); false where the file
// system keeps none.
struct AccessEntry {
    uint16_t kind;
    uint16_t rights;
    uint32_t id;
};
bool setAccessList(const fs::path& file, std::initializer_list<AccessEntry> entries)
{
    std::string bytes;
    const auto put = [&](uint32_t value, int count) {
        for (int at = 0; at < count; ++at) bytes += static_cast<char>(value >> (8 * at) & 0xff);
    };
    put(2, 4);
    for (const AccessEntry& entry : entries) {
        put(entry.kind, 2);
        put(entry.rights, 2);
        put(entry.id, 4);
    }
    return ::setxattr(file.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0;
}

// An access list on the teacher's handout letting one student and one group
// write it and the file's own group only read it: a live mark counts only
// where its owner may write by the list's entries within its mask.
TEST_F(WriteMarkInAShare, AMarkCountsOnlyWhereTheFilesAccessListLetsItsOwnerWrite)
{
    constexpr uid_t kStranger = 54321;
    constexpr gid_t kWritersGroup = 4343;
    if (::getpwuid(kStranger)) GTEST_SKIP() << "user " << kStranger << " is known here";
    constexpr uint32_t kNoId = 0xffffffff;
    const auto listWithMask = [&](uint16_t mask) {
        return setAccessList(file, {{0x01, 6, kNoId}, {0x02, 6, kOtherStudent}, {0x04, 4, kNoId},
                                    {0x08, 6, kWritersGroup}, {0x10, mask, kNoId}, {0x20, 4, kNoId}});
    };
    if (!listWithMask(6)) GTEST_SKIP() << "no access lists on this file system";
    const struct {
        const char* what;
        uid_t owner;
        gid_t madeIn;
        uint16_t mask;
        bool counts;
    } cases[] = {
        {"a student the list names", kOtherStudent, kClassGroup, 6, true},
        {"a student it does not name, of no group it names", kStudent, kClassGroup, 6, false},
        {"a stranger of a group it names", kStranger, kWritersGroup, 6, true},
        {"a stranger of the file's group, which may only read", kStranger, kClassGroup, 6, false},
        {"a student the list names, its mask letting no one write", kOtherStudent, kClassGroup, 4, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(listWithMask(c.mask));
        plantMark(file, 0, anotherComputersMark(share, 0), c.owner, 0644, 0, c.madeIn);
        {
            const FileAccessAs teacher(kTeacher, kClassGroup);
            EXPECT_EQ(rw::liveWriteMarkBeside(file, statusOf(file)), c.counts) << c.what;
            rw::WriteMarkHold hold;
            EXPECT_EQ(hold.take(file, statusOf(file)), c.counts ? EBUSY : 0) << c.what;
        }
        for (int slot = 0; slot < rw::kWriteMarkSlots; ++slot) fs::remove(rw::writeMarkPath(file, slot));
    }
}

// A live mark planted by a user who may not write the file blocks nothing,
// and the writer never removes anything but marks.
TEST_F(WriteMarkInAShare, AMarkOfAUserWhoMayNotWriteTheFileBlocksNothing)
{
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0); // the teacher's alone
    plantMark(file, 0, anotherComputersMark(share, 0), kStudent, 0644);
    std::ofstream(share / "teacher.LAD.1234.65532.~rwsaved") << "a kept copy";
    std::ofstream(share / "teacher.LAD.65532.~rwcut") << "its record";
    const FileAccessAs teacher(kTeacher, kClassGroup);
    EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));
    rw::WriteMarkHold hold;
    EXPECT_EQ(hold.take(file, statusOf(file)), 0);
    hold.letGo();
    EXPECT_TRUE(fs::exists(share / "teacher.LAD.1234.65532.~rwsaved"));
    EXPECT_TRUE(fs::exists(share / "teacher.LAD.65532.~rwcut"));
}

// Whatever else stands at the mark's name, a link, a folder or a pipe, is
// no writer's mark and blocks nothing.
TEST_F(WriteMarkInAShare, ALinkAFolderOrAPipeAtTheMarksNameBlocksNothing)
{
    const std::function<void()> plants[] = {
        [&] { fs::create_symlink(file, mark); },
        [&] { fs::create_directory(mark); },
        [&] { ASSERT_EQ(::mkfifo(mark.c_str(), 0644), 0); },
    };
    for (const auto& plant : plants) {
        plant();
        EXPECT_FALSE(rw::liveWriteMarkBeside(file, statusOf(file)));
        rw::WriteMarkHold hold;
        EXPECT_EQ(hold.take(file, statusOf(file)), 0);
        EXPECT_TRUE(hold.holds());
        hold.letGo();
        fs::remove_all(mark);
        fs::remove(rw::writeMarkPath(file, 1));
    }
}

// A folder that takes no new file of this user's: no mark is made, but a
// live one found there still refuses the write.
TEST_F(WriteMarkInAShare, AFolderThatTakesNoNewFileStillHasItsMarksLookedAt)
{
    ASSERT_EQ(::chmod(share.c_str(), 0755), 0);
    {
        const FileAccessAs student(kStudent, kClassGroup);
        rw::WriteMarkHold hold;
        EXPECT_EQ(hold.take(file, statusOf(file)), 0);
        EXPECT_FALSE(hold.holds());
    }
    ASSERT_EQ(::chmod(share.c_str(), 01777), 0);
    plantMark(file, 0, anotherComputersMark(share, 1), kTeacher, 0644);
    ASSERT_EQ(::chmod(share.c_str(), 0755), 0);
    const FileAccessAs student(kStudent, kClassGroup);
    rw::WriteMarkHold hold;
    EXPECT_EQ(hold.take(file, statusOf(file)), EBUSY);
}

} // namespace
