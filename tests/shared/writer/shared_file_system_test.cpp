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
#include "tests/fuse_folder.h"
#include "tests/shared/sleeps_counted.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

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
        EXPECT_EQ(error, "The file '" + teachersFile.string() + "' could not be written: it is being saved by another program");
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
