#include "shared/writer/cut_off_copies.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/write_leftovers.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace writer_testing;

namespace {

// The copies' folder of the program for the test's while.
class CopiesElsewhere {
public:
    explicit CopiesElsewhere(const std::filesystem::path& folder, uid_t owner)
    {
        std::filesystem::create_directories(folder);
        EXPECT_EQ(::chown(folder.c_str(), owner, kClassGroup), 0);
        rw::keepCutOffCopiesIn(folder);
    }
    ~CopiesElsewhere() { rw::keepCutOffCopiesIn({}); }
    CopiesElsewhere(const CopiesElsewhere&) = delete;
    CopiesElsewhere& operator=(const CopiesElsewhere&) = delete;
};

// A file with a second name: always written in place.
std::filesystem::path linkedFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file) << bytes;
    const std::filesystem::path other = file.string() + "-collected";
    std::filesystem::create_hard_link(file, other);
    return other;
}

void dateAhead(const std::filesystem::path& path, std::chrono::minutes ahead)
{
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + ahead);
}

const std::string kOld(3000, 'o');
const std::string kNew = std::string(2000, 'n') + " the edit";

// The calls through the writer's door while one lives: how many in all, and
// how often each name was opened.
class CallsCounted {
public:
    CallsCounted()
    {
        counted() = this;
        rw::file_calls::setCallGate(&CallsCounted::count);
    }
    ~CallsCounted()
    {
        rw::file_calls::setCallGate(nullptr);
        counted() = nullptr;
    }
    CallsCounted(const CallsCounted&) = delete;
    CallsCounted& operator=(const CallsCounted&) = delete;

    int total() const { return total_; }
    int opensOf(const std::filesystem::path& path) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = opens_.find(path.string());
        return found == opens_.end() ? 0 : found->second;
    }

private:
    static CallsCounted*& counted()
    {
        static CallsCounted* current = nullptr;
        return current;
    }
    static int count(const rw::file_calls::CallAsked& asked)
    {
        CallsCounted& calls = *counted();
        const std::lock_guard lock(calls.mutex_);
        ++calls.total_;
        if (asked.call == rw::file_calls::Call::Open) ++calls.opens_[asked.path];
        return 0;
    }

    mutable std::mutex mutex_;
    int total_ = 0;
    std::map<std::string, int> opens_;
};

// A folder passed through FUSE holding "x.LAD" and a second name of it, the
// file's write in place cut off and the folder then mounted again.
class CutOffOnAFuseFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!home.mounted()) GTEST_SKIP() << home.why();
        other = linkedFile(file, kOld);
        cutOffAWriteInPlace(file, kNew);
        ASSERT_TRUE(home.mountAgain());
    }

    QTemporaryDir dir;
    std::filesystem::path base = dir.path().toStdString();
    testing_support::FuseFolder home{base / "backing", base / "home"};
    std::filesystem::path file = home.path() / "x.LAD";
    std::filesystem::path other;
};

} // namespace

// On a FUSE home the file's number changes when the folder is mounted
// again: a save cut off there, the folder mounted anew and another diagram
// saved in it first, keeps its copy; the copy is offered for the file, and
// saving it gives both names the edit and takes the copy away.
TEST_F(CutOffOnAFuseFolder, TheCopyIsOfferedAfterTheFolderIsMountedAgain)
{
    EXPECT_TRUE(std::filesystem::exists(other)); // numbered first in this mount
    const std::filesystem::path another = home.path() / "another.LAD";
    ASSERT_TRUE(rw::writeFileReplacing(another, textBytes("another diagram")));
    rw::removeStaleTemporaries(another);

    const std::optional<rw::CutOffWrite> offered = rw::cutOffWriteOf(file);
    ASSERT_TRUE(offered);
    EXPECT_EQ(contents(offered->copy), kNew);
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes(contents(offered->copy)), &error)) << error;
    EXPECT_EQ(contents(file), kNew);
    EXPECT_EQ(contents(other), kNew);
    EXPECT_FALSE(rw::cutOffWriteOf(file));
    EXPECT_EQ(copiesIn(home.path()), std::vector<std::string>{});
}

// On a FUSE home, which gives a file no identity to tell it by, the copy of
// a save cut off through one name of a hard-linked file is offered through
// its other name too, told by the two names' status, while the file holds
// what the cut left. That guess never removes the copy: a file another
// program wrote since is offered nothing, and a file holding the copy whole
// lets it go only through the name its record names.
TEST_F(CutOffOnAFuseFolder, TheOtherNameOfAHardLinkedFileIsOfferedTheCopyButNeverRemovesIt)
{
    std::ofstream(home.path() / "lone.LAD") << kOld;

    EXPECT_EQ(copyOf(rw::cutOffWriteOf(other)), kNew);
    EXPECT_FALSE(rw::cutOffWriteOf(home.path() / "lone.LAD")) << "a file of one name is another file";

    const std::string otherProgramsBytes = "another program's version";
    std::ofstream(other, std::ios::trunc) << otherProgramsBytes;
    EXPECT_FALSE(rw::cutOffWriteOf(other));
    EXPECT_EQ(contents(file), otherProgramsBytes);
    EXPECT_EQ(copiesIn(home.path()).size(), 2u);

    std::ofstream(other, std::ios::trunc) << kNew;
    EXPECT_FALSE(rw::cutOffWriteOf(other));
    EXPECT_EQ(copiesIn(home.path()).size(), 2u) << "the guess removed the copy";
    EXPECT_FALSE(rw::cutOffWriteOf(file));
    EXPECT_EQ(copiesIn(home.path()), std::vector<std::string>{});
}

// On a network home every call is a round trip: the open's look for a
// cut-off save reads the file and the copy its proof needs once each, whole,
// in a few calls beside; the program's own read of such a file finishes the
// write with the copy as its proof read it, and one it may no longer write
// is read from that copy, which is read no more.
TEST_F(CutOffOnAFuseFolder, TheFindingAndTheFinishingReadTheFileAndItsCopyInFewWholeReads)
{
    std::filesystem::path copy;
    {
        const CallsCounted calls;
        const std::optional<rw::CutOffWrite> offered = rw::cutOffWriteOf(file);
        ASSERT_TRUE(offered);
        copy = offered->copy;
        EXPECT_EQ(calls.opensOf(file), 1);
        EXPECT_EQ(calls.opensOf(copy), 1);
        // Its status, the folder's listing (a file of two names), the record
        // (open, status, lock, read, close) and its copy's status, the look
        // for a running save's mark at each of its four names, the file and
        // the copy (open, lock, status, read, close).
        EXPECT_LE(calls.total(), 26);
    }
    const CallsCounted calls;
    const rw::WholeFileRead read = rw::readOwnFile(file);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), kNew);
    EXPECT_EQ(contents(file), kNew);
    EXPECT_EQ(calls.opensOf(copy), 1) << "the copy read again after its proof";
    EXPECT_EQ(calls.opensOf(file), 2) << "read, then read again held, to be finished";
    // The finishing is a save in place: each of its looks for marks asks
    // all four names, and it takes and lets go its own mark.
    EXPECT_LE(calls.total(), 110);
}

TEST(CutOffCopies, AnOwnFileThatCannotBeFinishedIsReadFromItsCopyAsItsProofReadIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a file its user may not write needs the administrator's test to act as the user";
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    ASSERT_EQ(::chown(folder.c_str(), kStudent, kClassGroup), 0);
    const std::filesystem::path file = folder / "Relaywright.ini";
    std::filesystem::path copy;
    {
        const FileAccessAs student(kStudent, kClassGroup);
        linkedFile(file, kOld);
    }
    cutOffAWriteInPlace(file, kNew, kStudent);
    const FileAccessAs student(kStudent, kClassGroup);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::optional<rw::CutOffWrite> offered = rw::cutOffWriteOf(file);
    ASSERT_TRUE(offered);
    const CallsCounted calls;
    const rw::WholeFileRead read = rw::readOwnFile(file);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), kNew);
    EXPECT_NE(contents(file), kNew) << "a file its user may not write";
    EXPECT_EQ(calls.opensOf(offered->copy), 1) << "the copy read again after its proof";
}

// Two unrelated handouts of one size on a FUSE home with coarse times,
// extracted together (the same bytes, the same times), each with a second
// name: a's save cut off is offered for a, never for b, whose bytes are not
// what the cut left in a.
TEST(CutOffCopies, AnUnrelatedLinkedFileOfTheSameSizeAndTimesIsNeverOfferedTheCopy)
{
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    testing_support::FuseFolder home(base / "backing", base / "home", testing_support::FuseFolder::Kind::CoarseTimes);
    if (!home.mounted()) GTEST_SKIP() << home.why();
    const std::filesystem::path a = home.path() / "a.LAD";
    const std::filesystem::path b = home.path() / "b.LAD";
    const std::filesystem::path bCollected = linkedFile(b, kOld);
    linkedFile(a, kOld);
    cutOffAWriteInPlace(a, kNew);
    struct stat aStatus {};
    struct stat bStatus {};
    ASSERT_EQ(::stat(a.c_str(), &aStatus), 0);
    ASSERT_EQ(::stat(b.c_str(), &bStatus), 0);
    ASSERT_EQ(aStatus.st_size, bStatus.st_size);
    ASSERT_EQ(aStatus.st_mtim.tv_sec, bStatus.st_mtim.tv_sec);
    ASSERT_EQ(aStatus.st_ctim.tv_sec, bStatus.st_ctim.tv_sec);

    EXPECT_FALSE(rw::cutOffWriteOf(b));
    EXPECT_FALSE(rw::cutOffWriteOf(bCollected));
    EXPECT_EQ(contents(b), kOld);
    EXPECT_EQ(copyOf(rw::cutOffWriteOf(a)), kNew);
}

// Two shares on file systems that number their files alike: a student's
// cut-off save of share A's handout (kept in the program's folder, as the
// student may not write the shares' folders) is offered for A's handout
// and never for B's.
TEST(CutOffCopies, AHandoutOfAnotherShareWithTheSameNumberIsNeverOfferedTheCopy)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs the administrator";
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    testing_support::SmallFileSystem shareA(base / "a");
    testing_support::SmallFileSystem shareB(base / "b");
    if (!shareA.mounted() || !shareB.mounted()) GTEST_SKIP() << "no tmpfs to mount";
    for (const auto* share : {&shareA, &shareB}) {
        const std::filesystem::path handout = share->path() / "handout.LAD";
        std::ofstream(handout) << "the handout of " << share->path().filename().string();
        ASSERT_EQ(::chmod(handout.c_str(), 0666), 0);
    }
    const std::filesystem::path handoutA = shareA.path() / "handout.LAD";
    const std::filesystem::path handoutB = shareB.path() / "handout.LAD";
    ASSERT_EQ(std::filesystem::hard_link_count(handoutA), 1u);
    struct stat a {};
    struct stat b {};
    ASSERT_EQ(::stat(handoutA.c_str(), &a), 0);
    ASSERT_EQ(::stat(handoutB.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    const CopiesElsewhere program(base / "program", kStudent);
    cutOffAWriteInPlace(handoutA, kNew, kStudent);

    const FileAccessAs student(kStudent, kClassGroup);
    EXPECT_FALSE(rw::cutOffWriteOf(handoutB));
    EXPECT_EQ(copyOf(rw::cutOffWriteOf(handoutA)), kNew);
}

// Another student puts a copy named for this student beside the teacher's
// file, with a record, dated ten years ahead: it is never offered, nor
// told of as this student's.
TEST(CutOffCopies, ACopyPlantedByAnotherUserIsNeverOffered)
{
    if (::geteuid() != 0) GTEST_SKIP() << "other users' files need the administrator to make them";
    QTemporaryDir dir;
    const std::filesystem::path teachers = teachersFileInAClassShare(dir.path().toStdString());
    const std::filesystem::path share = teachers.parent_path();
    cutOffAWriteInPlace(teachers, "another student's diagram", kOtherStudent);
    // Named for this student, still the other's.
    const std::string other = "." + std::to_string(kOtherStudent) + ".";
    const std::string mine = "." + std::to_string(kStudent) + ".";
    for (const std::string& name : copiesIn(share)) {
        std::string planted = name;
        planted.replace(planted.find(other), other.size(), mine);
        std::filesystem::rename(share / name, share / planted);
        dateAhead(share / planted, std::chrono::hours(24 * 365 * 10));
    }

    const FileAccessAs student(kStudent, kClassGroup);
    const rw::CutOffWrites found = rw::cutOffWritesOf(teachers);
    EXPECT_FALSE(found.own);
    EXPECT_TRUE(found.others.empty());
}

// A user's own file in a folder the user may not write is written in place,
// its copy in the program's folder: cut off, it is offered at the next
// open, even with the file dated by a server clock 15 minutes ahead of the
// copy's; the start's clean-up of the program's folder keeps it.
TEST(CutOffCopies, AnOwnFileInAFolderTheUserMayNotWriteIsOfferedAtTheNextOpen)
{
    if (::geteuid() != 0) GTEST_SKIP() << "other users' files need the administrator to make them";
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    const std::filesystem::path handouts = base / "handouts";
    std::filesystem::create_directories(handouts);
    ASSERT_EQ(::chmod(handouts.c_str(), 0755), 0);
    const std::filesystem::path own = handouts / "own.LAD";
    std::ofstream(own) << kOld;
    ASSERT_EQ(::chown(own.c_str(), kStudent, kClassGroup), 0);
    const CopiesElsewhere program(base / "program", kStudent);
    cutOffAWriteInPlace(own, kNew, kStudent);
    dateAhead(own, std::chrono::minutes(15));

    const FileAccessAs student(kStudent, kClassGroup);
    rw::removeStaleTemporariesIn(base / "program");
    EXPECT_EQ(copyOf(rw::cutOffWriteOf(own)), kNew);
}

// A copy beside a file on a server whose clock runs 15 minutes ahead: the
// clean-up of the folder keeps it, and the open offers it.
TEST(CutOffCopies, ACopyBesideAFileWhoseServerClockRunsAheadIsKeptAndOffered)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / "x.LAD";
    linkedFile(file, kOld);
    cutOffAWriteInPlace(file, kNew);
    for (const std::string& name : copiesIn(folder)) dateAhead(folder / name, std::chrono::minutes(15));
    dateAhead(file, std::chrono::minutes(15));
    rw::removeStaleTemporaries(file);
    EXPECT_EQ(copyOf(rw::cutOffWriteOf(file)), kNew);
}

// Another program writes the file whole two minutes after the cut: the copy
// is not offered, it is kept, and the log names it; but the old version
// written back is what a cut in the write of bytes equal to the old ones
// leaves too, and is offered its copy as that. The file holding the copy's
// version takes it away.
TEST(CutOffCopies, AFileRewrittenByAnotherProgramAfterTheCutIsNotOfferedItsCopy)
{
    for (const std::string& rewritten : {kOld, std::string("the teacher's own version")}) {
        const bool offered = rewritten == kOld;
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        const std::filesystem::path file = folder / "x.LAD";
        linkedFile(file, kOld);
        cutOffAWriteInPlace(file, kNew);
        const std::optional<rw::CutOffWrite> cutOff = rw::cutOffWriteOf(file);
        ASSERT_TRUE(cutOff);
        std::ofstream(file, std::ios::trunc) << rewritten;
        dateAhead(file, std::chrono::minutes(2));

        const CaughtLog log;
        EXPECT_EQ(copyOf(rw::cutOffWriteOf(file)), offered ? kNew : "") << rewritten.size();
        EXPECT_TRUE(std::filesystem::exists(cutOff->copy));
        EXPECT_EQ(log.names(cutOff->copy), !offered) << rewritten.size();
        rw::removeStaleTemporaries(file);
        EXPECT_EQ(copiesIn(folder).size(), 2u) << rewritten.size();

        std::ofstream(file, std::ios::trunc) << kNew;
        EXPECT_FALSE(rw::cutOffWriteOf(file));
        EXPECT_EQ(copiesIn(folder), std::vector<std::string>{});
    }
}

// A record that cannot be read keeps its copy, and the log says where.
TEST(CutOffCopies, ARecordThatCannotBeReadKeepsItsCopy)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / "x.LAD";
    linkedFile(file, kOld);
    cutOffAWriteInPlace(file, kNew);
    std::filesystem::path record;
    for (const std::string& name : copiesIn(folder))
        if (name.ends_with(".~rwcut")) record = folder / name;
    ASSERT_FALSE(record.empty());
    std::ofstream(record, std::ios::trunc) << "Relaywright cut-off write 1\npath 2f\n";

    const CaughtLog log;
    EXPECT_FALSE(rw::cutOffWriteOf(file));
    rw::removeStaleTemporaries(file);
    rw::removeStaleTemporariesIn(folder);
    EXPECT_TRUE(log.names(record));
    EXPECT_EQ(copiesIn(folder).size(), 2u);
}

// A student's cut-off save of the teacher's file: the teacher's open is told
// who and when, and is offered nothing.
TEST(CutOffCopies, AnotherUsersCutOffSaveIsNamedAtTheOwnersOpen)
{
    if (::geteuid() != 0) GTEST_SKIP() << "other users' files need the administrator to make them";
    QTemporaryDir dir;
    const std::filesystem::path teachers = teachersFileInAClassShare(dir.path().toStdString());
    const auto before = std::chrono::system_clock::now() - std::chrono::minutes(1);
    ASSERT_EQ(::chown(teachers.c_str(), kTeacher, kClassGroup), 0);
    cutOffAWriteInPlace(teachers, kNew, kStudent);
    const FileAccessAs teacher(kTeacher, kClassGroup);
    const rw::CutOffWrites found = rw::cutOffWritesOf(teachers);
    EXPECT_FALSE(found.own);
    ASSERT_EQ(found.others.size(), 1u);
    EXPECT_EQ(found.others[0].user, kStudent);
    EXPECT_GE(found.others[0].madeSeconds, std::chrono::system_clock::to_time_t(before));
}

// A settings file's cut-off write finished by two readers at once, then the
// settings written anew: a later finish or start-up clean-up leaves the newer
// settings.
TEST(CutOffCopies, ASettingsFileFinishedTwiceAtOnceEndsAsTheNewerVersion)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path settings = folder / "Relaywright.ini";
    linkedFile(settings, kOld);
    const std::string cutOffVersion = "[Settings]\nKey=cut off\n" + std::string(4000, ';');
    cutOffAWriteInPlace(settings, cutOffVersion);
    std::string readByFirst;
    std::string readBySecond;
    std::thread first([&] {
        const rw::WholeFileRead read = rw::readOwnFile(settings);
        readByFirst.assign(read.bytes.begin(), read.bytes.end());
    });
    const rw::WholeFileRead read = rw::readOwnFile(settings);
    readBySecond.assign(read.bytes.begin(), read.bytes.end());
    first.join();
    EXPECT_EQ(readByFirst, cutOffVersion);
    EXPECT_EQ(readBySecond, cutOffVersion);

    const std::string newer = "[Settings]\nKey=newer\n";
    ASSERT_TRUE(rw::writeFileReplacing(settings, textBytes(newer)));
    std::string error;
    EXPECT_TRUE(rw::finishCutOffWrite(settings, &error)) << error;
    rw::removeStaleTemporariesIn(folder);
    EXPECT_EQ(contents(settings), newer);
    EXPECT_EQ(copiesIn(folder), std::vector<std::string>{});
}

namespace {

// A cut in the renumbering of copies (forgetCutOffWrite of the stem's own
// while a numbered one is kept): between its two unlinks, or between its
// two renames.
int cutsAtTheRecordsUnlink(const rw::file_calls::CallAsked& asked)
{
    if (asked.call == rw::file_calls::Call::Unlink && std::string_view(asked.path).ends_with(".~rwcut")) ::_exit(0);
    return 0;
}

int cutsAtTheRecordsRename(const rw::file_calls::CallAsked& asked)
{
    if (asked.call == rw::file_calls::Call::Rename && std::string_view(asked.path).ends_with(".~rwcut")) ::_exit(0);
    return 0;
}

} // namespace

// The student's own one-name diagram of a group the student is not in (so
// written in place, its open looking only at the fixed names of its
// copies): two saves cut off, the first copy then deleted, and that cut
// between its two unlinks (the second copy is still offered) or its two
// renames, leaving a stray file at a fixed name. A save cut off after that
// is offered at the next open, and every copy is still there.
TEST(CutOffCopies, ACutInTheRenumberingOfCopiesHidesNoLaterCutOff)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a file of a group the user is not in needs the administrator";
    for (const auto gate : {cutsAtTheRecordsUnlink, cutsAtTheRecordsRename}) {
        const bool atUnlink = gate == cutsAtTheRecordsUnlink;
        QTemporaryDir dir;
        const std::filesystem::path base = dir.path().toStdString();
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        const std::filesystem::path folder = base / "own";
        std::filesystem::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), kStudent, kClassGroup), 0);
        const std::filesystem::path file = folder / "plan.LAD";
        std::ofstream(file) << kOld;
        ASSERT_EQ(::chown(file.c_str(), kStudent, kClassGroup + 1), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        cutOffAWriteInPlace(file, kNew + " 2", kStudent);
        cutOffAWriteInPlace(file, kNew + " 3", kStudent);
        std::filesystem::path stemsCopy;
        for (const std::string& name : copiesIn(folder))
            if (name.ends_with(".~rwsaved") && name.find('-') == std::string::npos) stemsCopy = folder / name;
        ASSERT_FALSE(stemsCopy.empty());
        ASSERT_NO_FATAL_FAILURE(cutInAChild([&] { rw::forgetCutOffWrite(stemsCopy); }, gate, kStudent));
        if (atUnlink) {
            // The stem's record left without its copy: the numbered copy is still found.
            const FileAccessAs student(kStudent, kClassGroup);
            EXPECT_TRUE(copyOf(rw::cutOffWriteOf(file)) == kNew + " 3");
        }

        cutOffAWriteInPlace(file, kNew + " 4", kStudent);
        const FileAccessAs student(kStudent, kClassGroup);
        EXPECT_TRUE(copyOf(rw::cutOffWriteOf(file)) == kNew + " 4") << (atUnlink ? "unlink" : "rename");
        EXPECT_EQ(copiesIn(folder).size(), 4u) << (atUnlink ? "unlink" : "rename");
    }
}
