// What a cut-off write in place left, proved by its bytes: a copy is offered
// only while the file holds what the cut can leave, block by block; kept
// until a later save over it succeeds; never given to another file. Each
// case runs on the disk and on a folder passed through FUSE (which has no
// allocation call: the writer writes a grown tail first there), as a
// student through the file-system user id where the suite may make one.

#include "shared/writer/cut_off_copies.h"

#include "shared/writer/write_leftovers.h"
#include "tests/full_file_system.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace writer_testing;

namespace {

constexpr size_t kBlock = 4096;

// A folder of the student's own on the disk, or passed through FUSE; where
// the suite runs as the administrator its files are the student's and the
// test reaches them as the student (`asStudent`).
class StudentsFolder {
public:
    explicit StudentsFolder(bool throughFuse) : throughFuse_(throughFuse)
    {
        const std::filesystem::path base = dir_.path().toStdString();
        const std::filesystem::path backing = base / "backing";
        std::filesystem::create_directories(backing);
        if (::geteuid() == 0) {
            EXPECT_EQ(::chmod(base.c_str(), 0755), 0);
            EXPECT_EQ(::chown(backing.c_str(), kStudent, kClassGroup), 0);
        }
        path_ = backing;
        if (!throughFuse) return;
        fuse_ = std::make_unique<testing_support::FuseFolder>(backing, base / "home");
        path_ = fuse_->path();
    }

    // Why the folder cannot be had here (empty: it can).
    std::string missing() const { return fuse_ && !fuse_->mounted() ? fuse_->why() : ""; }
    std::string kind() const { return throughFuse_ ? "FUSE" : "disk"; }
    const std::filesystem::path& path() const { return path_; }
    std::optional<uid_t> student() const { return ::geteuid() == 0 ? std::optional<uid_t>(kStudent) : std::nullopt; }

    // A file of the student's with a second name (written in place).
    std::filesystem::path linkedFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        std::filesystem::create_hard_link(file, path_ / (name + "-collected"));
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(file.c_str(), kStudent, kClassGroup), 0);
        }
        return file;
    }

    // The test's own file accesses as the student's, while `access` lives.
    static void asStudent(std::optional<FileAccessAs>& access)
    {
        if (::geteuid() == 0) access.emplace(kStudent, kClassGroup);
    }

private:
    QTemporaryDir dir_;
    bool throughFuse_;
    std::filesystem::path path_;
    std::unique_ptr<testing_support::FuseFolder> fuse_;
};

// Another program's write of `bytes` into the file from its first byte
// (its length cut to theirs).
void anotherProgramWrites(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string blocksOf(char letter, size_t blocks, size_t more = 0) { return std::string(blocks * kBlock + more, letter); }

// A write in place of `newBytes` cut off leaving the file holding `leaves`.
void cutOffLeaving(const std::filesystem::path& file, const std::string& newBytes, const std::string& leaves,
                   std::optional<uid_t> user)
{
    cutLeaves = leaves;
    cutOffAWriteInPlace(file, newBytes, user);
    cutLeaves.reset();
}

std::vector<std::string> recordsIn(const std::filesystem::path& folder)
{
    std::vector<std::string> records;
    for (const std::string& name : copiesIn(folder))
        if (name.ends_with(".~rwcut")) records.push_back(name);
    return records;
}

} // namespace

// What a cut can leave is offered, whatever order its blocks reached the
// disk in; a file holding anything else is another program's and is offered
// nothing, its copy kept.
TEST(CutOffProof, OnlyWhatACutCanLeaveBlockByBlockIsOffered)
{
    const std::string grownOld = blocksOf('o', 2, 1000);
    const std::string grownNew = blocksOf('n', 5, 700);
    const std::string shortOld = blocksOf('o', 5, 700);
    const std::string shortNew = blocksOf('n', 2, 1000);
    const size_t grownOldEnd = grownOld.size();
    struct Case {
        const char* what;
        const std::string& old;
        const std::string& newer;
        std::string leaves;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"grown, its tail written first", grownOld, grownNew, grownOld + grownNew.substr(grownOldEnd), true},
        {"grown, tail first then its first block", grownOld, grownNew,
         grownNew.substr(0, kBlock) + grownOld.substr(kBlock) + grownNew.substr(grownOldEnd), true},
        {"grown, cut at a block boundary past the old end", grownOld, grownNew, grownNew.substr(0, 4 * kBlock), true},
        {"grown, past the old end read as zeros", grownOld, grownNew,
         grownOld + std::string(4 * kBlock - grownOldEnd, '\0'), true},
        {"shortened, before the cut to length", shortOld, shortNew, shortNew + shortOld.substr(shortNew.size()), true},
        {"shortened, a later block before an earlier one", shortOld, shortNew,
         shortOld.substr(0, kBlock) + shortNew.substr(kBlock, kBlock) + shortOld.substr(2 * kBlock), true},
        {"a byte that is neither version's", shortOld, shortNew,
         "x" + shortNew.substr(1, kBlock - 1) + shortOld.substr(kBlock), false},
        {"a block written over from its middle", shortOld, shortNew,
         shortOld.substr(0, 100) + shortNew.substr(100, kBlock) + shortOld.substr(kBlock + 100), false},
        {"a length no cut leaves", grownOld, grownNew, grownNew.substr(0, kBlock) + grownOld.substr(kBlock) + "x",
         false},
    };
    for (const bool throughFuse : {false, true}) {
        for (const Case& cut : cases) {
            const StudentsFolder folder(throughFuse);
            if (!folder.missing().empty()) {
                std::cout << "[ SKIPPED  ] on FUSE: " << folder.missing() << "\n";
                break;
            }
            const std::filesystem::path file = folder.linkedFile("x.LAD", cut.old);
            cutOffLeaving(file, cut.newer, cut.leaves, folder.student());
            std::optional<FileAccessAs> student;
        folder.asStudent(student);
            const CaughtLog log;
            const std::optional<rw::CutOffWrite> offered = rw::cutOffWriteOf(file);
            EXPECT_EQ(offered.has_value(), cut.offered) << cut.what << " on " << folder.kind();
            EXPECT_EQ(copyOf(offered), cut.offered ? cut.newer : "") << cut.what << " on " << folder.kind();
            EXPECT_EQ(copiesIn(folder.path()).size(), 2u) << cut.what << " on " << folder.kind();
            EXPECT_EQ(log.says("no longer holds what the cut left"), !cut.offered) << cut.what;
        }
    }
}

// A torn file another program then writes over with another version of the
// same size: not offered, the copy kept; the torn bytes put back byte for
// byte: offered again. The start's finishing of the program's own files goes
// by the same proof: it leaves the other program's version, and finishes the
// torn one.
TEST(CutOffProof, ASameSizeRewriteByAnotherProgramIsNeverTakenForTheTornFile)
{
    const std::string oldBytes = blocksOf('o', 4, 300);
    const std::string newBytes = blocksOf('n', 4, 300);
    for (const bool throughFuse : {false, true}) {
        for (const bool programsOwn : {false, true}) {
            const StudentsFolder folder(throughFuse);
            if (!folder.missing().empty()) {
                std::cout << "[ SKIPPED  ] on FUSE: " << folder.missing() << "\n";
                break;
            }
            const std::filesystem::path file = folder.linkedFile(programsOwn ? "MOTORS.SLB" : "x.LAD", oldBytes);
            cutOffAWriteInPlace(file, newBytes, folder.student());
            const std::string torn = contents(file);
            ASSERT_EQ(torn.size(), oldBytes.size());
            ASSERT_NE(torn, oldBytes);
            std::optional<FileAccessAs> student;
        folder.asStudent(student);
            const std::string teachers = blocksOf('t', 4, 300);
            anotherProgramWrites(file, teachers);

            const CaughtLog log;
            if (programsOwn) rw::removeStaleTemporariesIn(folder.path());
            else EXPECT_FALSE(rw::cutOffWriteOf(file)) << folder.kind();
            EXPECT_EQ(contents(file), teachers) << folder.kind() << programsOwn;
            EXPECT_EQ(copiesIn(folder.path()).size(), 2u) << folder.kind() << programsOwn;
            if (!programsOwn) {
                EXPECT_TRUE(log.says("no longer holds what the cut left")) << folder.kind();
            }

            anotherProgramWrites(file, torn);
            if (programsOwn) {
                rw::removeStaleTemporariesIn(folder.path());
                EXPECT_EQ(contents(file), newBytes) << folder.kind();
                EXPECT_EQ(contents(folder.path() / "MOTORS.SLB-collected"), newBytes) << folder.kind();
            } else {
                EXPECT_EQ(copyOf(rw::cutOffWriteOf(file)), newBytes) << folder.kind();
            }
        }
    }
}

// A cut after the room for a longer version was made and before the first
// byte was written over leaves the old file whole: offered, and the log does
// not say another program wrote it.
TEST(CutOffProof, ACutAfterTheRoomWasMadeAndBeforeTheFirstByteIsOffered)
{
    const std::string oldBytes = blocksOf('o', 1, 500);
    const std::string newBytes = blocksOf('n', 3, 100);
    for (const bool throughFuse : {false, true}) {
        const StudentsFolder folder(throughFuse);
        if (!folder.missing().empty()) {
            std::cout << "[ SKIPPED  ] on FUSE: " << folder.missing() << "\n";
            break;
        }
        const std::filesystem::path file = folder.linkedFile("x.LAD", oldBytes);
        cutBeforeFirstByte = true;
        cutOffAWriteInPlace(file, newBytes, folder.student());
        cutBeforeFirstByte = false;
        std::optional<FileAccessAs> student;
        folder.asStudent(student);
        const CaughtLog log;
        const std::optional<rw::CutOffWrite> offered = rw::cutOffWriteOf(file);
        // Without an allocation call the grown tail is written first: torn, not untouched.
        if (!throughFuse) {
            EXPECT_EQ(contents(file), oldBytes);
        }
        EXPECT_EQ(copyOf(offered), newBytes) << folder.kind();
        EXPECT_FALSE(log.says("another program")) << folder.kind();
    }
}

// Two saves cut off one after the other keep both copies (the later under
// the next number, never over the earlier); the open offers the later. A
// save that then succeeds removes the copy whose proof held for the file it
// wrote over, and leaves the earlier one. That one, which the student's own
// later saves wrote over, is named as such, never as another program's
// work; once another program writes the file after that save, it is.
TEST(CutOffProof, ALaterCutOffKeepsTheEarlierCopyAndASaveRemovesOnlyWhatItWroteOver)
{
    const std::string first = blocksOf('o', 4);
    const std::string second = blocksOf('a', 4);
    const std::string third = blocksOf('b', 4);
    for (const bool throughFuse : {false, true}) {
        const StudentsFolder folder(throughFuse);
        if (!folder.missing().empty()) {
            std::cout << "[ SKIPPED  ] on FUSE: " << folder.missing() << "\n";
            break;
        }
        const std::filesystem::path file = folder.linkedFile("x.LAD", first);
        cutOffAWriteInPlace(file, second, folder.student());
        cutOffAWriteInPlace(file, third, folder.student());
        std::optional<FileAccessAs> student;
        folder.asStudent(student);
        // The earlier copy, kept and not offered, and who wrote over what its cut left.
        const auto earlierKept = [&](bool byOwnSave, const char* when) {
            const CaughtLog log;
            const rw::CutOffWrites found = rw::cutOffWritesOf(file);
            EXPECT_EQ(found.unnamed.size(), 1u) << when << " on " << folder.kind();
            if (found.unnamed.size() != 1) return found.own;
            EXPECT_TRUE(contents(found.unnamed[0].copy) == second) << when << " on " << folder.kind();
            EXPECT_EQ(found.unnamed[0].writtenOverByOwnSave, byOwnSave) << when << " on " << folder.kind();
            EXPECT_EQ(log.says("another program"), !byOwnSave) << when << " on " << folder.kind();
            return found.own;
        };
        EXPECT_EQ(recordsIn(folder.path()).size(), 2u) << folder.kind();
        EXPECT_TRUE(copyOf(earlierKept(true, "beside the later cut")) == third) << folder.kind();

        std::string error;
        ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("the fourth version"), &error)) << error;
        const std::vector<std::string> left = recordsIn(folder.path());
        ASSERT_EQ(left.size(), 1u) << folder.kind();
        // The earlier one, moved to the fixed name once the later was gone.
        EXPECT_EQ(left[0].find('-'), std::string::npos) << left[0];
        EXPECT_EQ(contents(file), "the fourth version");
        EXPECT_FALSE(earlierKept(true, "after the save"));
        anotherProgramWrites(file, "the teacher's version");
        EXPECT_FALSE(earlierKept(false, "after another program's write"));
    }
}

// A cut-off save (torn, or cut before its first byte), No at the open, then
// a save refused for room (a full class share, a quota) once its room was
// made: nothing was written, the earlier cut-off version is still offered,
// and the failure says so.
TEST(CutOffProof, ASaveRefusedForRoomKeepsTheEarlierCutOffVersionAndSaysSo)
{
    for (const bool beforeFirstByte : {false, true}) {
        testing_support::FullFileSystem full;
        if (!full.mounted()) GTEST_SKIP() << "a full file system needs the administrator to mount it";
        const std::filesystem::path folder = full.path().toStdString();
        const std::filesystem::path filler = folder / testing_support::FullFileSystem::kFillerName;
        std::filesystem::remove(filler);
        const std::filesystem::path file = folder / "x.LAD";
        std::ofstream(file) << blocksOf('o', 2, 10);
        std::filesystem::create_hard_link(file, folder / "x-collected.LAD");
        const std::string cutOffVersion = beforeFirstByte ? blocksOf('n', 3) : blocksOf('n', 2);
        cutBeforeFirstByte = beforeFirstByte;
        cutOffAWriteInPlace(file, cutOffVersion);
        cutBeforeFirstByte = false;
        const std::string left = contents(file);
        {
            std::ofstream fill(filler, std::ios::binary);
            const std::string block(kBlock, 'f');
            while (fill.write(block.data(), block.size()) && fill.flush()) {}
        }
        // Room for the file to grow by a block; none for a copy of the new version.
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 2 * kBlock);
        ASSERT_EQ(copyOf(rw::cutOffWriteOf(file)), cutOffVersion) << beforeFirstByte;

        std::string error;
        EXPECT_FALSE(rw::writeFileReplacing(file, textBytes(blocksOf('b', 4)), &error));
        EXPECT_NE(error.find("nothing was written; the earlier cut-off version is kept"), std::string::npos) << error;
        EXPECT_EQ(contents(file), left) << beforeFirstByte;
        EXPECT_EQ(copyOf(rw::cutOffWriteOf(file)), cutOffVersion) << beforeFirstByte;
    }
}

// A new file given the inode number of a removed file with a cut-off save
// (ext4 gives numbers again): the record naming that number is not the new
// file's; its save in place leaves the old copy and record as they were.
TEST(CutOffProof, ANewFileWithARemovedFilesInodeNumberLeavesThatCopyAlone)
{
    const StudentsFolder folder(false);
    const std::filesystem::path removed = folder.linkedFile("old.LAD", blocksOf('o', 2));
    cutOffAWriteInPlace(removed, blocksOf('n', 1, 7), folder.student());
    const std::filesystem::path file = folder.linkedFile("new.LAD", blocksOf('m', 2));
    struct stat oldStatus {};
    struct stat newStatus {};
    ASSERT_EQ(::stat(removed.c_str(), &oldStatus), 0);
    ASSERT_EQ(::stat(file.c_str(), &newStatus), 0);
    std::filesystem::remove(removed);
    std::filesystem::remove(removed.string() + "-collected");
    // The removed file's copy and record as they are when its number is given again.
    const std::string oldStem = std::to_string(oldStatus.st_ino) + ".";
    const std::string newStem = std::to_string(newStatus.st_ino) + ".";
    for (const std::string& name : copiesIn(folder.path())) {
        ASSERT_TRUE(name.starts_with(oldStem)) << name;
        std::string bytes = contents(folder.path() / name);
        if (name.ends_with(".~rwcut")) {
            const std::string inode = "\ninode " + std::to_string(oldStatus.st_ino) + "\n";
            bytes.replace(bytes.find(inode), inode.size(), "\ninode " + std::to_string(newStatus.st_ino) + "\n");
        }
        const std::filesystem::path renamed = folder.path() / (newStem + name.substr(oldStem.size()));
        std::filesystem::rename(folder.path() / name, renamed);
        std::ofstream(renamed, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> before;
    for (const std::string& name : copiesIn(folder.path())) before.push_back(name + ":" + contents(folder.path() / name));

    std::optional<FileAccessAs> student;
        folder.asStudent(student);
    EXPECT_FALSE(rw::cutOffWriteOf(file));
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("the new file's own edit"), &error)) << error;
    std::vector<std::string> after;
    for (const std::string& name : copiesIn(folder.path())) after.push_back(name + ":" + contents(folder.path() / name));
    EXPECT_EQ(after, before);
    EXPECT_EQ(contents(file), "the new file's own edit");
}

// A record written before it kept the proof's parts is still read: a file
// it left untouched is offered its copy; a torn one cannot be proved, so
// its copy is kept, not offered, and the log says why.
TEST(CutOffProof, ARecordWrittenBeforeTheProofIsReadAndItsTornFileKeepsTheCopy)
{
    for (const bool beforeFirstByte : {false, true}) {
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        const std::filesystem::path file = folder / "x.LAD";
        std::ofstream(file) << blocksOf('o', 3);
        std::filesystem::create_hard_link(file, folder / "x-collected.LAD");
        const std::string newBytes = blocksOf('n', 2, 5);
        cutBeforeFirstByte = beforeFirstByte;
        cutOffAWriteInPlace(file, newBytes);
        cutBeforeFirstByte = false;
        const std::vector<std::string> records = recordsIn(folder);
        ASSERT_EQ(records.size(), 1u);
        std::string earlierWay;
        std::istringstream lines(contents(folder / records[0]));
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("born-ns ") && !line.starts_with("old-blocks ") && !line.starts_with("old-rest "))
                earlierWay += line + "\n";
        std::ofstream(folder / records[0], std::ios::trunc) << earlierWay;

        const CaughtLog log;
        EXPECT_EQ(copyOf(rw::cutOffWriteOf(file)), beforeFirstByte ? newBytes : "") << beforeFirstByte;
        EXPECT_EQ(log.says("does not tell what the cut left"), !beforeFirstByte);
        EXPECT_EQ(copiesIn(folder).size(), 2u) << beforeFirstByte;
    }
}

namespace {

// Where a gate cuts a save: at its first write into the file (`file`, its
// path with links resolved), once the first `reached` bytes of `bytes`
// reached it, as a kill in the middle of that write leaves it.
struct CutInTheFilesWrite {
    std::filesystem::path file;
    std::string bytes;
    size_t reached = 0;
};
CutInTheFilesWrite cutInTheFilesWrite;

int cutsInTheFilesWrite(const rw::file_calls::CallAsked& asked)
{
    const CutInTheFilesWrite& cut = cutInTheFilesWrite;
    if (asked.call != rw::file_calls::Call::Write || !opens(asked.fd, cut.file)) return 0;
    [[maybe_unused]] const ssize_t reached = ::pwrite(asked.fd, cut.bytes.data(), cut.reached, 0);
    ::_exit(0);
}

// What a gate refuses in a save: the allocation call (a share without one,
// so its grown tail is written first), and the flush of the file open as
// `file` (links resolved), for want of room.
std::filesystem::path refusedFlushOf;

int refusesRoomAndTheFilesFlush(const rw::file_calls::CallAsked& asked)
{
    if (asked.call == rw::file_calls::Call::Allocate) return EOPNOTSUPP;
    return asked.call == rw::file_calls::Call::Flush && opens(asked.fd, refusedFlushOf) ? ENOSPC : 0;
}

} // namespace

// A diagram's first bytes are the same in every version (its header), and
// an edit of its notes leaves far more alike: a save cut in its write over
// the file after 0, one or four blocks equal to the old ones leaves the old
// version whole, dated anew by the write. Its copy is offered, and named
// nowhere as another program's: the bytes prove what the cut left, whatever
// the file's time.
TEST(CutOffProof, ACutAfterBytesEqualToTheOldOnesIsOfferedWhateverTheFilesTime)
{
    for (const bool throughFuse : {false, true}) {
        for (const size_t equal : {size_t{0}, kBlock, 4 * kBlock}) {
            const StudentsFolder folder(throughFuse);
            if (!folder.missing().empty()) {
                std::cout << "[ SKIPPED  ] on FUSE: " << folder.missing() << "\n";
                break;
            }
            const std::string header(equal, 'h');
            const std::string oldBytes = header + blocksOf('o', 3, 100);
            const std::string newBytes = header + blocksOf('n', 3, 100);
            const std::filesystem::path file = folder.linkedFile("x.LAD", oldBytes);
            cutInTheFilesWrite = {std::filesystem::canonical(file), newBytes, equal};
            const auto save = [&] { rw::writeFileReplacing(file, textBytes(newBytes)); };
            ASSERT_NO_FATAL_FAILURE(cutInAChild(save, cutsInTheFilesWrite, folder.student()));
            ASSERT_TRUE(contents(file) == oldBytes);

            std::optional<FileAccessAs> student;
            folder.asStudent(student);
            const CaughtLog log;
            const rw::CutOffWrites found = rw::cutOffWritesOf(file);
            EXPECT_TRUE(copyOf(found.own) == newBytes) << equal << " on " << folder.kind();
            EXPECT_TRUE(found.unnamed.empty()) << equal << " on " << folder.kind();
            EXPECT_FALSE(log.says("no longer holds what the cut left")) << equal << " on " << folder.kind();
        }
    }
}

// A save cut off before its first byte, then the student's next save of the
// teacher's file refused for room on a share without an allocation call:
// its tail, written first, is taken away again, and the file's time, which
// only its owner may set, stays moved. The earlier cut-off version is still
// offered.
TEST(CutOffProof, ARefusedSaveThatMovedTheFilesTimeHidesNoEarlierCutOff)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs the administrator to make it";
    QTemporaryDir dir;
    const std::filesystem::path teachers = teachersFileInAClassShare(dir.path().toStdString());
    const std::string old = contents(teachers);
    std::filesystem::last_write_time(teachers, std::filesystem::last_write_time(teachers) - std::chrono::hours(1));
    const std::string earlier = blocksOf('n', 2);
    cutBeforeFirstByte = true;
    cutOffAWriteInPlace(teachers, earlier, kStudent);
    cutBeforeFirstByte = false;
    ASSERT_EQ(contents(teachers), old);
    struct stat before {};
    ASSERT_EQ(::stat(teachers.c_str(), &before), 0);

    const FileAccessAs student(kStudent, kClassGroup);
    refusedFlushOf = std::filesystem::canonical(teachers);
    rw::file_calls::setCallGate(refusesRoomAndTheFilesFlush);
    const bool saved = rw::writeFileReplacing(teachers, textBytes(blocksOf('b', 3)));
    rw::file_calls::setCallGate(nullptr);
    EXPECT_FALSE(saved) << "the save was not refused";
    struct stat after {};
    ASSERT_EQ(::stat(teachers.c_str(), &after), 0);
    EXPECT_FALSE(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
        << "the time was not moved";
    EXPECT_EQ(contents(teachers), old);
    EXPECT_TRUE(copyOf(rw::cutOffWriteOf(teachers)) == earlier);
}
