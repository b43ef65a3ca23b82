// Saves in place and reads on a file system whose locks do not reach every
// writer: a FUSE folder whose lock calls answer ENOLCK (NFS without its
// lock service), and two mounts of one folder, each keeping its own locks
// (two computers on an sshfs or SMB share). Only the mark beside the file
// keeps the teacher's reads and saves from the student's save under way.

#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_calls.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "shared/writer/write_mark.h"
#include "tests/full_file_system.h"
#include "tests/fuse_folder.h"
#include "tests/shared/sleeps_counted.h"
#include "tests/shared/writer/mark_test_support.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace writer_testing;
using testing_support::FuseFolder;

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct Share {
    FuseFolder::Kind kind; // Plain: each mount keeps its own locks
    bool twoComputers; // the reader's and the second writer's mount is another
    const char* name;
};

class OnASharedFileSystem : public ::testing::TestWithParam<Share> {
protected:
    void SetUp() override
    {
        if (!studentsMount.mounted()) GTEST_SKIP() << studentsMount.why();
        if (GetParam().twoComputers && !secondMount.mounted()) GTEST_SKIP() << secondMount.why();
        ASSERT_TRUE(rw::onSharedFileSystem(studentsFile, statusOf(studentsFile)));
    }

    static struct stat statusOf(const fs::path& path)
    {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status;
    }
    // The share: anyone makes files, each removes only their own; the
    // teacher's diagram that anyone may write.
    fs::path makeShare()
    {
        EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
        fs::create_directories(base / "backing" / "share");
        EXPECT_EQ(::chmod((base / "backing" / "share").c_str(), 01777), 0);
        const fs::path file = base / "backing" / "share" / "teacher.LAD";
        std::ofstream(file) << kOld;
        EXPECT_EQ(::chown(file.c_str(), kTeacher, kClassGroup), 0);
        EXPECT_EQ(::chmod(file.c_str(), 0666), 0);
        return file;
    }

    // Another diagram of the teacher's in the share, `mode`, named afresh
    // (no mount has met the name): its path on the file server.
    fs::path anotherTeachersFile(const std::string& name, mode_t mode)
    {
        const fs::path file = base / "backing" / "share" / name;
        std::ofstream(file) << kOld;
        EXPECT_EQ(::chown(file.c_str(), kTeacher, kClassGroup), 0);
        EXPECT_EQ(::chmod(file.c_str(), mode), 0);
        return file;
    }
    // Its path on the student's mount, and on the teacher's.
    fs::path onStudentsMount(const fs::path& file) { return studentsMount.path() / "share" / file.filename(); }
    fs::path onTeachersMount(const fs::path& file) { return teachersFile.parent_path() / file.filename(); }

    const std::string kOld = "RWDIAGRAM " + std::string(20000, 'o');
    const std::string kNew = "RWDIAGRAM " + std::string(20000, 'n'); // the same size

    QTemporaryDir dir;
    fs::path base = dir.path().toStdString();
    fs::path backingFile = makeShare();
    FuseFolder studentsMount{base / "backing", base / "first", GetParam().kind};
    FuseFolder secondMount{base / "backing", base / "second", GetParam().kind};
    fs::path studentsFile = studentsMount.path() / "share" / "teacher.LAD";
    fs::path teachersFile = (GetParam().twoComputers ? secondMount.path() : studentsMount.path()) / "share" / "teacher.LAD";
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Shares, OnASharedFileSystem,
                         ::testing::Values(Share{FuseFolder::Kind::NoLocks, false, "LockCallsFail"},
                                           Share{FuseFolder::Kind::Plain, true, "LocksOfEachComputerApart"}),
                         [](const auto& share) { return std::string(share.param.name); });

// What the FUSE folder's lock modes give: lock calls that fail, or locks
// that one mount grants whatever the other holds.
TEST_P(OnASharedFileSystem, TheLocksDoNotKeepTheWritersApart)
{
    const int first = ::open(studentsFile.c_str(), O_RDWR | O_CLOEXEC);
    const int second = ::open(teachersFile.c_str(), O_RDWR | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (GetParam().kind == FuseFolder::Kind::NoLocks) {
        EXPECT_EQ(::fcntl(first, F_OFD_SETLK, &whole), -1);
        EXPECT_EQ(errno, ENOLCK);
    } else {
        EXPECT_EQ(::fcntl(first, F_OFD_SETLK, &whole), 0);
        EXPECT_EQ(::fcntl(second, F_OFD_SETLK, &whole), 0) << "each computer grants its own";
    }
    ::close(first);
    ::close(second);
}

// The teacher reads (and looks for a cut-off save) while the student's save
// in place of a version of the same size is half written: told it is being
// saved, never given the torn file, never told of a cut-off save; once the
// save is done, the whole new version.
TEST_P(OnASharedFileSystem, AReaderDuringAnotherProgramsSaveGetsAWholeVersionOrBeingSaved)
{
    HeldUpSave save(studentsFile, kStudent, kNew, true);
    ASSERT_NE(contents(backingFile), kOld) << "the file is torn";
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        const rw::WholeFileRead during = rw::readWholeFile(teachersFile);
        EXPECT_EQ(during.error, EBUSY);
        EXPECT_TRUE(during.bytes.empty());
        const rw::CutOffWrites cutOff = rw::cutOffWritesOf(teachersFile);
        EXPECT_TRUE(cutOff.others.empty()) << "a save still running is no cut-off one";
        EXPECT_FALSE(cutOff.own);
    }
    {
        const FileAccessAs student(kStudent, kClassGroup);
        EXPECT_FALSE(rw::cutOffWriteOf(teachersFile)) << "the student's other program is not offered the running save";
        const rw::WholeFileRead own = rw::readOwnFile(teachersFile);
        EXPECT_EQ(own.error, EBUSY) << "as the program's own files are read";
        EXPECT_TRUE(own.bytes.empty());
    }
    ASSERT_TRUE(save.finish()) << save.error();
    const FileAccessAs teacher(kTeacher, kClassGroup);
    const rw::WholeFileRead after = rw::readWholeFile(teachersFile);
    EXPECT_EQ(after.error, 0);
    EXPECT_EQ(text(after.bytes), kNew);
    EXPECT_FALSE(fs::exists(rw::writeMarkPath(backingFile, 0)));
    EXPECT_EQ(copiesIn(backingFile.parent_path()), std::vector<std::string>{});
}

// Two saves a moment apart: the second is refused while the first runs,
// and once it is done, refused as a change it did not see; no edit is lost
// unasked.
TEST_P(OnASharedFileSystem, TheSecondOfTwoSavesAMomentApartIsRefusedAndNoEditIsLost)
{
    const std::string teachersEdit = "RWDIAGRAM " + std::string(20000, 't');
    rw::KnownVersion teacherOpened{std::nullopt, rw::contentDigestOf(textBytes(kOld))};
    HeldUpSave save(studentsFile, kStudent, kNew, true);
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        std::string error;
        EXPECT_FALSE(rw::writeFileReplacing(teachersFile, textBytes(teachersEdit), &error,
                                            rw::FileFlush::BeforeRename, &teacherOpened));
        EXPECT_EQ(error, "The file '" + teachersFile.string() +
                             "' could not be written: it is being saved by another program (the mark of that save: '" +
                             rw::writeMarkPath(teachersFile, 0).string() + "')");
    }
    ASSERT_TRUE(save.finish()) << save.error();
    EXPECT_EQ(contents(backingFile), kNew);
    const FileAccessAs teacher(kTeacher, kClassGroup);
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(teachersFile, textBytes(teachersEdit), &error, rw::FileFlush::BeforeRename,
                                        &teacherOpened));
    EXPECT_TRUE(teacherOpened.foundChanged) << error;
    EXPECT_EQ(contents(backingFile), kNew) << "the student's edit kept";
}

// A writer killed in the middle of its write leaves its mark: stale once its
// process is gone, it blocks no save, in this folder where each user may
// remove only their own files, and the killed save's copy and record stay.
TEST_P(OnASharedFileSystem, AKilledWritersMarkBlocksNoSaveAndRemovesNothing)
{
    cutOffAWriteInPlace(studentsFile, kNew, kStudent);
    const fs::path share = backingFile.parent_path();
    ASSERT_TRUE(fs::exists(rw::writeMarkPath(backingFile, 0)));
    const std::vector<std::string> studentsCopies = copiesIn(share);
    ASSERT_EQ(studentsCopies.size(), 2u);

    const FileAccessAs teacher(kTeacher, kClassGroup);
    const std::string teachersEdit = "RWDIAGRAM the teacher's";
    std::string error;
    EXPECT_TRUE(rw::writeFileReplacing(teachersFile, textBytes(teachersEdit), &error)) << error;
    EXPECT_EQ(contents(backingFile), teachersEdit);
    EXPECT_EQ(copiesIn(share), studentsCopies) << "the student's copy and record stay for the student";
    EXPECT_TRUE(fs::exists(rw::writeMarkPath(backingFile, 0))) << "the student's, which the teacher may not remove";
    EXPECT_FALSE(fs::exists(rw::writeMarkPath(backingFile, 1))) << "the teacher's mark went with the save";
    EXPECT_EQ(text(rw::readWholeFile(teachersFile).bytes), teachersEdit);
}

// Four students' saves killed in turn in the share: each takes the last
// one's mark over, written over where it stands, so their marks take one
// name, and a fifth student's save is guarded by its mark as ever (with
// every name taken it would go on unmarked, unseen by readers).
TEST_P(OnASharedFileSystem, SavesKilledInTurnTakeOneMarkNameAndTheNextSaveIsGuarded)
{
    for (const uid_t student : {kStudent, kOtherStudent, uid_t{54321}, uid_t{54320}})
        cutOffAWriteInPlace(studentsFile, kNew, student);
    for (int slot = 1; slot < rw::kWriteMarkSlots; ++slot)
        EXPECT_FALSE(fs::exists(rw::writeMarkPath(backingFile, slot))) << slot;
    HeldUpSave save(studentsFile, 54319, kNew);
    EXPECT_TRUE(rw::liveWriteMarkBeside(teachersFile, statusOf(teachersFile))) << "the running save's mark";
    EXPECT_TRUE(save.finish()) << save.error();
}

// A live mark planted by a user who may not write the file blocks neither
// the owner's save nor the owner's read.
TEST_P(OnASharedFileSystem, ALiveMarkOfAUserWhoMayNotWriteTheFileBlocksNothing)
{
    ASSERT_EQ(::chmod(studentsFile.c_str(), 0644), 0);
    const fs::path mark = rw::writeMarkPath(studentsFile, 0);
    {
        const FileAccessAs student(kStudent, kClassGroup);
        rw::WriteMark planted{"elsewhere", {"another-boot", "pid:[1]", 4242, 1}, 7,
                              rw::fileServerSeconds(mark.parent_path()).value_or(0)};
        std::ofstream(mark) << rw::writeMarkText(planted);
    }
    const FileAccessAs teacher(kTeacher, kClassGroup);
    const long pausesBefore = testing_support::pausesOfThisThread();
    EXPECT_EQ(text(rw::readWholeFile(teachersFile).bytes), kOld);
    std::string error;
    EXPECT_TRUE(rw::writeFileReplacing(teachersFile, textBytes(kNew), &error)) << error;
    EXPECT_EQ(contents(backingFile), kNew);
    EXPECT_EQ(testing_support::pausesOfThisThread(), pausesBefore) << "nothing waited for the mark";
}

// In the sticky share, a student's save (another computer's user, of the
// class group) stalls once its mark stands, before it touches the file, for
// longer than a mark stays live; another save comes meanwhile and takes the
// stalled mark over: a classmate's writes it over (a mark the file's
// writers may write), the teacher's, who owns the file but is not of the
// class group, passes it by for the next name. The
// stalled save wakes, learns its mark was taken and writes nothing: the
// other's save stays, and no mark left blocks a later save.
TEST_P(OnASharedFileSystem, AStalledSaveWhoseMarkAnotherSaveTookWritesNothing)
{
    constexpr gid_t kTeachersOwnGroup = 4343;
    const struct {
        const char* what;
        mode_t mode;
        uid_t other;
        gid_t othersGroup;
        bool passesBy;
    } cases[] = {{"written over", 0666, kStudent, kClassGroup, false},
                 {"passed by", 0664, kTeacher, kTeachersOwnGroup, true}};
    const std::string othersEdit = "RWDIAGRAM " + std::string(20000, 'x'); // every version the same size
    for (const auto& c : cases) {
        const fs::path file = anotherTeachersFile(std::string(c.what) + ".LAD", c.mode);
        const fs::path stalledsFile = onStudentsMount(file);
        std::string stalledError;
        bool stalledWritten = true;
        {
            StallOtherThreads stall([&](const rw::file_calls::CallAsked& asked) {
                return asked.call == rw::file_calls::Call::Read && opensAs(asked.fd, stalledsFile);
            });
            std::thread stalled([&] {
                const FileAccessAs student(kOtherStudent, kClassGroup);
                stalledWritten = rw::writeFileReplacing(stalledsFile, textBytes(kNew), &stalledError);
            });
            ASSERT_TRUE(stall.waitUntilStalled()) << c.what;
            makeMarkStale(rw::writeMarkPath(file, 0));
            {
                const FileAccessAs other(c.other, c.othersGroup);
                std::string error;
                EXPECT_TRUE(rw::writeFileReplacing(onTeachersMount(file), textBytes(othersEdit), &error))
                    << c.what << error;
            }
            EXPECT_EQ(fs::exists(rw::writeMarkPath(file, 1)), c.passesBy) << c.what;
            stall.letGo();
            stalled.join();
        }
        EXPECT_FALSE(stalledWritten) << c.what;
        EXPECT_TRUE(contents(file) == othersEdit) << c.what << ": the other save lost";
        const FileAccessAs teacher(kTeacher, kClassGroup);
        EXPECT_TRUE(text(rw::readWholeFile(onTeachersMount(file)).bytes) == othersEdit) << c.what;
        std::string error;
        EXPECT_TRUE(rw::writeFileReplacing(onTeachersMount(file), textBytes(kOld), &error)) << c.what << error;
    }
}

// A mark planted in the share by a student who may write the file, its
// last touch (or, holding no whole mark, its file's time) ahead of the
// server's time: more than a mark stays live ahead, it is no running save's
// (a clock stepped back, a planted date) and blocks neither the teacher's
// open nor save; a little ahead, it is a running save's, and the refusal
// names the mark.
TEST_P(OnASharedFileSystem, AMarkTouchedInTheFutureBlocksOnlyWithinTheStaleLimit)
{
    const struct {
        const char* what;
        int64_t ahead;
        bool wholeMark;
        bool blocks;
    } cases[] = {
        {"touched an hour ahead", 3600, true, false},
        {"no whole mark, its file's time an hour ahead", 3600, false, false},
        {"touched half a minute ahead", 30, true, true},
    };
    for (const auto& c : cases) {
        const fs::path file = anotherTeachersFile(std::string(c.what) + ".LAD", 0666);
        const fs::path planted = rw::writeMarkPath(file, 0);
        const int64_t serverNow = rw::fileServerSeconds(planted.parent_path()).value_or(0);
        {
            const FileAccessAs student(kOtherStudent, kClassGroup);
            rw::WriteMark mark{"elsewhere", {"another-boot", "pid:[1]", 4242, 1}, 7, serverNow + c.ahead};
            std::ofstream(planted) << (c.wholeMark ? rw::writeMarkText(mark) : "");
        }
        const struct timespec times[2] = {{0, UTIME_OMIT}, {serverNow + c.ahead, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, planted.c_str(), times, 0), 0);

        const FileAccessAs teacher(kTeacher, kClassGroup);
        const fs::path teachers = onTeachersMount(file);
        if (!c.blocks) {
            EXPECT_TRUE(text(rw::readWholeFile(teachers).bytes) == kOld) << c.what;
        }
        std::string error;
        EXPECT_EQ(rw::writeFileReplacing(teachers, textBytes(kNew), &error), !c.blocks) << c.what << error;
        if (c.blocks) {
            EXPECT_NE(error.find("being saved by another program (the mark of that save: '" +
                                 rw::writeMarkPath(teachers, 0).string() + "')"),
                      std::string::npos)
                << error;
        }
    }
}

// A live mark of a user this computer does not know (another computer's
// user on the share) on a file its group may write: a writer's where the
// stranger made the mark in the file's group, no one's where it made it in
// a group of its own (nothing else here tells its groups).
TEST_P(OnASharedFileSystem, AStrangersMarkCountsOnlyWhereItsOwnGroupMayWriteTheFile)
{
    constexpr uid_t kStranger = 54321;
    if (::getpwuid(kStranger)) GTEST_SKIP() << "user " << kStranger << " is known here";
    const struct {
        const char* what;
        gid_t madeIn;
        bool blocks;
    } cases[] = {{"made in the file's group", kClassGroup, true}, {"made in a group of its own", kStranger, false}};
    for (const auto& c : cases) {
        const fs::path file = anotherTeachersFile(std::string(c.what) + ".LAD", 0664);
        {
            const FileAccessAs stranger(kStranger, c.madeIn);
            rw::WriteMark mark{"elsewhere", {"another-boot", "pid:[1]", 4242, 1}, 7,
                               rw::fileServerSeconds(file.parent_path()).value_or(0)};
            std::ofstream(rw::writeMarkPath(file, 0)) << rw::writeMarkText(mark);
        }
        const FileAccessAs teacher(kTeacher, kClassGroup);
        std::string error;
        EXPECT_EQ(rw::writeFileReplacing(onTeachersMount(file), textBytes(kNew), &error), !c.blocks)
            << c.what << error;
    }
}

// A save refused for a full disk: its mark, which could not be written
// whole, goes at once, so the user's retry is told of the disk again (not
// that the file is being saved), and no student's refusal takes a name.
TEST(WriteMarkOnAFullDisk, ASaveRefusedForRoomLeavesNoMark)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the share's users need the administrator";
    testing_support::FullFileSystem full;
    if (!full.mounted()) GTEST_SKIP() << "no full file system can be mounted here";
    const fs::path backing = full.path().toStdString();
    const fs::path filler = backing / testing_support::FullFileSystem::kFillerName;
    // Room for the teacher's diagram in a sticky share, then none again.
    fs::resize_file(filler, fs::file_size(filler) - 16384);
    fs::create_directories(backing / "share");
    ASSERT_EQ(::chmod((backing / "share").c_str(), 01777), 0);
    const fs::path backingFile = backing / "share" / "teacher.LAD";
    std::ofstream(backingFile) << "RWDIAGRAM the teacher's";
    ASSERT_EQ(::chown(backingFile.c_str(), kTeacher, kClassGroup), 0);
    ASSERT_EQ(::chmod(backingFile.c_str(), 0666), 0);
    {
        std::ofstream fill(filler, std::ios::app);
        const std::string block(4096, 'x');
        while (fill << block && fill.flush()) {
        }
    }
    QTemporaryDir mountBase;
    ASSERT_EQ(::chmod(mountBase.path().toLocal8Bit().constData(), 0755), 0);
    FuseFolder mount(backing, fs::path(mountBase.path().toStdString()) / "share", FuseFolder::Kind::NoLocks);
    if (!mount.mounted()) GTEST_SKIP() << mount.why();
    const fs::path file = mount.path() / "share" / "teacher.LAD";

    for (const uid_t student : {kStudent, kOtherStudent, kStudent}) {
        std::string error;
        {
            const FileAccessAs as(student, kClassGroup);
            EXPECT_FALSE(rw::writeFileReplacing(file, textBytes("RWDIAGRAM a student's longer version"), &error));
        }
        EXPECT_NE(error.find("there is no room left on the disk"), std::string::npos) << error;
        for (int slot = 0; slot < rw::kWriteMarkSlots; ++slot)
            EXPECT_FALSE(fs::exists(rw::writeMarkPath(backingFile, slot))) << slot;
    }
    EXPECT_EQ(contents(backingFile), "RWDIAGRAM the teacher's");
}

namespace {

// The files the file server's time is asked with (fileServerSeconds): made
// and removed in the folder, each a round trip on a network home.
std::atomic<int> serverTimeFiles{0};

int countServerTimeFiles(const rw::file_calls::CallAsked& asked)
{
    if (asked.call == rw::file_calls::Call::Open && fs::path(asked.path).filename().string().starts_with("clock.~rw"))
        ++serverTimeFiles;
    return 0;
}

// Counts the server-time files made while it lives.
class ServerTimeFilesCounted {
public:
    ServerTimeFilesCounted()
    {
        serverTimeFiles = 0;
        rw::file_calls::setCallGate(countServerTimeFiles);
    }
    ~ServerTimeFilesCounted() { rw::file_calls::setCallGate(nullptr); }
    ServerTimeFilesCounted(const ServerTimeFilesCounted&) = delete;
    ServerTimeFilesCounted& operator=(const ServerTimeFilesCounted&) = delete;
    int made() const { return serverTimeFiles; }
};

} // namespace

// Another computer's live mark beside the teacher's file (its save under
// way there): a read looks again for the reader's wait, asking the file
// server's time once for the whole wait, and is told the file is being
// saved; the wait without the read (what a program runs off its interface
// thread) the same, and it ends between two looks once cancelled. A read
// answered at once pauses for nothing. Once the mark is gone, neither waits.
TEST_P(OnASharedFileSystem, AReadersWaitAsksTheServersTimeOnceAndAReadAnsweredAtOnceWaitsNot)
{
    const fs::path mark = rw::writeMarkPath(studentsFile, 0);
    {
        const FileAccessAs student(kStudent, kClassGroup);
        const rw::WriteMark elsewhere{"lab-07", {"another-boot", "pid:[1]", 4242, 1}, 7,
                                      rw::fileServerSeconds(mark.parent_path()).value_or(0)};
        std::ofstream(mark) << rw::writeMarkText(elsewhere);
    }
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        const ServerTimeFilesCounted counted;
        const long pausesBefore = testing_support::pausesOfThisThread();
        const rw::WholeFileRead during = rw::readWholeFile(teachersFile);
        EXPECT_EQ(during.error, EBUSY);
        EXPECT_GT(testing_support::pausesOfThisThread(), pausesBefore + 1) << "the read looked again";
        EXPECT_EQ(counted.made(), 1) << "the server's time asked once a wait";
    }
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        const ServerTimeFilesCounted counted;
        const std::atomic<bool> going{false};
        EXPECT_FALSE(rw::waitWhileSaveShown(teachersFile, going));
        EXPECT_EQ(counted.made(), 1);
    }
    {
        const FileAccessAs teacher(kTeacher, kClassGroup);
        const long pausesBefore = testing_support::pausesOfThisThread();
        const std::atomic<bool> cancelled{true};
        EXPECT_FALSE(rw::waitWhileSaveShown(teachersFile, cancelled));
        const rw::SaveShownAnsweredAtOnce atOnce;
        EXPECT_EQ(rw::readWholeFile(teachersFile).error, EBUSY);
        EXPECT_EQ(testing_support::pausesOfThisThread(), pausesBefore) << "nothing waited";
    }
    fs::remove(rw::writeMarkPath(backingFile, 0));
    const FileAccessAs teacher(kTeacher, kClassGroup);
    const long pausesBefore = testing_support::pausesOfThisThread();
    const std::atomic<bool> going{false};
    EXPECT_TRUE(rw::waitWhileSaveShown(teachersFile, going));
    EXPECT_EQ(text(rw::readWholeFile(teachersFile).bytes), kOld);
    EXPECT_EQ(testing_support::pausesOfThisThread(), pausesBefore) << "nothing waited";
}
