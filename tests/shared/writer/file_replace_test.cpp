#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "shared/writer/write_leftovers.h"
#include "shared/writer/cut_off_copies.h"

#include "tests/full_file_system.h"
#include "tests/shared/writer/writer_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

using namespace writer_testing;

namespace {
size_t entriesIn(const std::filesystem::path& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Dates the file's last write `minutes` back, as a save cut off that long ago.
void lastWrittenMinutesAgo(const std::filesystem::path& path, int minutes)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::minutes(minutes));
}
} // namespace

TEST(FileReplace, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("data.bin").toStdString();
    const uint8_t first[] = {'o', 'l', 'd'};
    const uint8_t second[] = {'n', 'e', 'w', '!'};
    ASSERT_TRUE(rw::writeFileReplacing(target, first));
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    // A file of the user's that happens to bear a temporary-looking name is left alone.
    const std::filesystem::path users = target.string() + ".tmp1";
    std::ofstream(users) << "mine";
    ASSERT_TRUE(rw::writeFileReplacing(target, second));
    EXPECT_EQ(contents(target), "new!");
    EXPECT_EQ(contents(users), "mine");
    EXPECT_EQ(entriesIn(target.parent_path()), 2u);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// A file reached through a symbolic link (a project on a class share, a
// settings file linked to a lab-wide one) is written where the link points,
// the link stays, and the file keeps the permission bits and the group that
// let the share's group write it, whatever the umask. A link that points at
// nothing yet makes the file it names.
TEST(FileReplace, AWriteThroughALinkReplacesItsTargetKeepingModeAndGroup)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / "share" / "class");
    std::filesystem::create_directories(folder / "home");
    const std::filesystem::path shared = folder / "share" / "class" / "linked.LAD";
    std::ofstream(shared) << "the old diagram";
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    // A group of the user's other than the one new files get, where there is one.
    std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)) + 1);
    groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    gid_t otherGroup = ::getegid();
    for (const gid_t g : groups)
        if (g != ::getegid()) otherGroup = g;
    if (::geteuid() == 0) otherGroup = ::getegid() + 1;
    ASSERT_EQ(::chown(shared.c_str(), static_cast<uid_t>(-1), otherGroup), 0);
    const std::filesystem::path direct = folder / "home" / "direct.LAD";
    const std::filesystem::path relative = folder / "home" / "relative.LAD";
    const std::filesystem::path chained = folder / "home" / "chained.LAD";
    const std::filesystem::path dangling = folder / "home" / "dangling.LAD";
    std::filesystem::create_symlink(shared, direct);
    std::filesystem::create_symlink("../share/class/linked.LAD", relative);
    std::filesystem::create_symlink(relative, chained);
    std::filesystem::create_symlink("../share/class/later.LAD", dangling);

    const mode_t umaskBefore = ::umask(022);
    for (const std::filesystem::path& link : {direct, relative, chained}) {
        const std::string text = "written through " + link.filename().string();
        std::string error;
        ASSERT_TRUE(rw::writeFileReplacing(link, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                           &error))
            << error;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        EXPECT_EQ(contents(shared), text);
        struct stat written {};
        ASSERT_EQ(::stat(shared.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, 0664u) << link;
        EXPECT_EQ(written.st_gid, otherGroup) << link;
    }
    const uint8_t later[] = {'n', 'e', 'w'};
    ASSERT_TRUE(rw::writeFileReplacing(dangling, later));
    ::umask(umaskBefore);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(contents(folder / "share" / "class" / "later.LAD"), "new");
    EXPECT_EQ(entriesIn(folder / "share" / "class"), 2u); // no temporary left on either side
    EXPECT_EQ(entriesIn(folder / "home"), 4u);
}

// A durable write flushes the file once before the rename; a scratch one
// replaces the file just as well and leaves the flush to the system.
TEST(FileReplace, OnlyADurableWriteFlushesAndBothReplaceTheTarget)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("data.bin").toStdString();
    const struct {
        rw::FileFlush flush;
        uint8_t byte;
        uint64_t flushes;
    } cases[] = {{rw::FileFlush::BeforeRename, 'd', 1}, {rw::FileFlush::Deferred, 's', 0}};
    for (const auto& c : cases) {
        const uint64_t before = rw::fileFlushCount();
        ASSERT_TRUE(rw::writeFileReplacing(target, std::span(&c.byte, 1), nullptr, c.flush));
        EXPECT_EQ(rw::fileFlushCount() - before, c.flushes) << c.byte;
        EXPECT_EQ(contents(target), std::string(1, static_cast<char>(c.byte)));
        EXPECT_EQ(entriesIn(target.parent_path()), 1u);
    }
}

// A scratch file is written over where it stands: the same file, cut to the
// new length, nothing beside it, no flush.
TEST(FileReplace, AScratchFileIsWrittenOverInPlaceWithNoFlush)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("scratch.bin").toStdString();
    std::ofstream(target) << "a longer old text";
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const uint8_t bytes[] = {'n', 'e', 'w'};
    const uint64_t flushes = rw::fileFlushCount();
    ASSERT_TRUE(rw::overwriteScratchFile(target, bytes));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entriesIn(target.parent_path()), 1u);
    EXPECT_EQ(rw::fileFlushCount(), flushes);

    std::string error;
    const std::filesystem::path missing = dir.filePath("missing/scratch.bin").toStdString();
    EXPECT_FALSE(rw::overwriteScratchFile(missing, bytes, &error));
    EXPECT_EQ(error, "The file '" + missing.string() + "' could not be written: the folder does not exist");
}

TEST(FileReplace, AFailedWriteSaysWhyAndTouchesNothing)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("missing/data.bin").toStdString();
    const uint8_t bytes[] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(target, bytes, &error));
    EXPECT_EQ(error, "The file '" + target.string() + "' could not be written: the folder does not exist");
    EXPECT_FALSE(std::filesystem::exists(target));

    // A folder in the target's place cannot be replaced; the temporary file goes.
    const std::filesystem::path folder = dir.filePath("folder").toStdString();
    std::filesystem::create_directories(folder / "inside");
    EXPECT_FALSE(rw::writeFileReplacing(folder, bytes, &error));
    EXPECT_EQ(error, "The file '" + folder.string() + "' could not be written: a folder of that name is in the way");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(entriesIn(dir.path().toStdString()), 1u);
}

TEST(FileReplace, TheErrorNamesTheTargetInTheProgramsTextsAndAFullDiskInPlainWords)
{
    QTemporaryDir dir;
    const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / u8"\u00DCbungen" / "x.LAD";
    const uint8_t bytes[] = {1};
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(target, bytes, &error));
    EXPECT_NE(error.find("/\xDC" "bungen/x.LAD' could not be written"), std::string::npos) << error;
    EXPECT_EQ(rw::fileErrorReason(ENOSPC), "there is no room left on the disk");
    EXPECT_EQ(rw::fileErrorReason(EDQUOT), "there is no room left on the disk");
    EXPECT_EQ(rw::fileErrorReason(EACCES), "you have no permission to write there");
}

TEST(FileReplace, TheLongestNameGetsATemporaryNameCutBeforeATwoByteLetter)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // 255 bytes; the temporary name's suffix ".~rw" + 8 digits leaves room
    // for 243, which ends inside the two-byte letter at 242 and 243.
    const std::string name = std::string(242, 'a') + "\u00E9" + std::string(11, 'b');
    ASSERT_EQ(name.size(), 255u);
    const std::filesystem::path target = folder / name;
    const uint8_t bytes[] = {'o', 'k'};
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(target, bytes, &error)) << error;
    EXPECT_EQ(contents(target), "ok");
    EXPECT_EQ(entriesIn(folder), 1u);

    // The clean-up knows the name cut before the letter, not one cut inside it.
    const std::string whole = std::string(242, 'a') + ".~rw00000042";
    const std::string halfLetter = std::string(242, 'a') + "\xC3" + ".~rw00000042";
    std::ofstream(folder / whole) << "cut off";
    std::ofstream(folder / halfLetter) << "not ours";
    for (const std::string& left : {whole, halfLetter}) lastWrittenMinutesAgo(folder / left, 60);
    rw::removeStaleTemporaries(target);
    EXPECT_FALSE(std::filesystem::exists(folder / whole));
    EXPECT_TRUE(std::filesystem::exists(folder / halfLetter));
    std::filesystem::remove(folder / halfLetter); // a name Qt cannot remove
}

TEST(FileReplace, OnlyUnlockedFilesWithTheWritersOwnTagGo)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path target = folder / "plan.LAD";
    const std::vector<std::string> stale = {"plan.LAD.~rw12345678", "plan.LAD.~rw00000000"};
    const std::vector<std::string> kept = {
        "plan.LAD.tmp1",        "plan.LAD.tmp123456",  "plan.LAD.~rw",     "plan.LAD.~rw1234567",
        "plan.LAD.~rw1234567x", "plan.LAD.~rw123456789", "xplan.LAD.~rw12345678", "other.LAD.~rw12345678",
        "plan.LAD.~rw87654321", "plan.LAD"};
    for (const auto& names : {stale, kept})
        for (const std::string& name : names) {
            std::ofstream(folder / name) << "x";
            lastWrittenMinutesAgo(folder / name, 60);
        }
    // A writer at work holds its file locked.
    const int live = ::open((folder / "plan.LAD.~rw87654321").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    rw::removeStaleTemporaries(target);
    ::close(live);
    for (const std::string& gone : stale) EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

// In a folder of the program's own (settings, libraries, exports) every
// file a cut-off write left goes, whichever file it was to replace, by the
// same rules: ten minutes untouched and not held by a writer.
TEST(FileReplace, AFolderCleanUpTakesEveryLeftOverOfTheWriterAndNothingElse)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    struct Case {
        const char* name;
        int minutesAgo;
        bool locked;
        bool removed;
    };
    const Case cases[] = {
        {"Relaywright.ini.~rw12345678", 11, false, true},  {"General.ini.~rw00000000", 60, false, true},
        {"MOTORS.SLB.~rw31415926", 60, false, true},       {"Relaywright.ini.~rw87654321", 3, false, false},
        {"LibraryCache.dat.~rw11111111", 60, true, false}, {"Relaywright.ini", 60, false, false},
        {"Relaywright.ini.~rw1234567", 60, false, false},  {"Relaywright.ini.~rw1234567x", 60, false, false},
        {"notes.~rw", 60, false, false},                   {".~rw12345678", 60, false, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / c.name;
        std::ofstream(file) << "x";
        if (c.locked) {
            locks.push_back(::open(file.c_str(), O_RDWR | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
        lastWrittenMinutesAgo(file, c.minutesAgo);
    }
    rw::removeStaleTemporariesIn(folder);
    for (const int fd : locks) ::close(fd);
    for (const Case& c : cases) EXPECT_NE(std::filesystem::exists(folder / c.name), c.removed) << c.name;
}

// A temporary file goes only once it has been left for ten minutes, whatever
// its lock says: on a share whose locks each computer keeps to itself, a
// save another computer is writing holds no lock seen here. One that was
// left long ago goes even where it may not be written (a protected target's
// mode), and one still locked stays however old.
TEST(FileReplace, OnlyTemporariesLeftForTenMinutesGo)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path target = folder / "small.LAD";
    struct Case {
        const char* name;
        int minutesAgo;
        bool readOnly;
        bool locked;
        bool removed;
    };
    const Case cases[] = {
        {"small.LAD.~rw00000001", 0, false, false, false},  {"small.LAD.~rw00000002", 9, false, false, false},
        {"small.LAD.~rw00000003", 11, false, false, true},  {"small.LAD.~rw00000004", 60, true, false, true},
        {"small.LAD.~rw00000005", 60, false, true, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / c.name;
        std::ofstream(file) << "being written elsewhere";
        if (c.locked) {
            locks.push_back(::open(file.c_str(), O_RDWR | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
        if (c.readOnly) std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        lastWrittenMinutesAgo(file, c.minutesAgo);
    }
    rw::removeStaleTemporaries(target);
    for (const int fd : locks) ::close(fd);
    for (const Case& c : cases) EXPECT_NE(std::filesystem::exists(folder / c.name), c.removed) << c.name;
}

// Another instance cleaning up beside the file at any moment of a save
// never takes the save's temporary file: it is locked from its creation
// until after its rename.
TEST(FileReplace, ACleanUpRunningBesideASaveNeverBreaksIt)
{
    QTemporaryDir dir;
    const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / "plan.LAD";
    std::atomic<bool> saving{true};
    std::atomic<int> cleanUps{0};
    std::thread cleaner([&] {
        while (saving) {
            rw::removeStaleTemporaries(target);
            ++cleanUps;
        }
    });
    std::vector<uint8_t> bytes(64 * 1024, 'x');
    int failures = 0;
    std::string error;
    for (int save = 0; save < 300 && failures == 0; ++save) {
        bytes[0] = static_cast<uint8_t>(save);
        if (!rw::writeFileReplacing(target, bytes, &error, rw::FileFlush::Deferred)) ++failures;
    }
    saving = false;
    cleaner.join();
    EXPECT_EQ(failures, 0) << error;
    EXPECT_GT(cleanUps.load(), 0);
    EXPECT_EQ(contents(target).size(), bytes.size());
    EXPECT_EQ(entriesIn(target.parent_path()), 1u);
}

TEST(FileReplace, AFileTheUserMayNotWriteIsNamedWithTheReason)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    EXPECT_EQ(rw::writeRefusal(folder / "none yet"), 0);
    std::ofstream(folder / "mine") << "x";
    EXPECT_EQ(rw::writeRefusal(folder / "mine"), 0);
    EXPECT_EQ(rw::writeRefusal(folder), EISDIR);
    EXPECT_EQ(rw::fileFailureText(folder / "mine", "written", EACCES),
              "The file '" + (folder / "mine").string() + "' could not be written: you have no permission to write there");
}

namespace {

struct stat statusOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The value of the extended attribute `name` of the file, or none.
std::optional<std::string> attributeOf(const std::filesystem::path& path, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<size_t>(size));
}

// An access list in the system's stored form: the owner rw, user `user` rw,
// the owning group r, mask rw, others nothing.
std::string accessListGranting(uint32_t user)
{
    std::string list;
    const auto le16 = [&list](uint16_t v) { list += static_cast<char>(v & 0xFF), list += static_cast<char>(v >> 8); };
    const auto le32 = [&](uint32_t v) {
        le16(static_cast<uint16_t>(v & 0xFFFF));
        le16(static_cast<uint16_t>(v >> 16));
    };
    le32(2); // the form's version
    const struct {
        uint16_t tag, permissions;
        uint32_t id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, user}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF},
                   {0x20, 0, 0xFFFFFFFF}};
    for (const auto& e : entries) le16(e.tag), le16(e.permissions), le32(e.id);
    return list;
}


} // namespace

// A file with a second name (a teacher's collect folder of hard links) is
// written in place: both names see the new bytes, nothing is left beside.
TEST(FileReplace, AHardLinkedFileKeepsBothNamesOnTheNewBytes)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / "collect");
    const std::filesystem::path mine = folder / "h1.LAD";
    const std::filesystem::path collected = folder / "collect" / "h2.LAD";
    std::ofstream(mine) << "the old diagram, longer than the new";
    std::filesystem::create_hard_link(mine, collected);
    const struct stat before = statusOf(mine);
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(mine, textBytes("the new diagram"), &error)) << error;
    for (const std::filesystem::path& name : {mine, collected}) {
        EXPECT_EQ(contents(name), "the new diagram") << name;
        EXPECT_EQ(statusOf(name).st_ino, before.st_ino) << name;
        EXPECT_EQ(statusOf(name).st_nlink, 2u) << name;
    }
    EXPECT_EQ(entriesIn(folder), 2u);
    EXPECT_FALSE(rw::cutOffWriteOf(mine));
}

namespace {

const std::string anotherProgramsBytes = "another program's version, of another length";

// Another program writes the file the moment this writer has finished it.
void anotherProgramWritesAfterTheWrite(rw::InPlaceStep step, const std::filesystem::path& target)
{
    if (step == rw::InPlaceStep::FileWritten) std::ofstream(target, std::ios::binary) << anotherProgramsBytes;
}

} // namespace

// The stamp a write gives is the file's as the write left it (a rename
// changes the new file's change time, so it is taken after that), and
// another program's write the moment the writer is done is never taken for
// this writer's own.
TEST(FileReplace, TheWrittenStampIsTheFileAsTheWriteLeftItNotAsAnotherProgramLeftItAfter)
{
    struct Case {
        const char* path;
        bool secondName;
    };
    for (const Case c : {Case{"by rename", false}, Case{"in place", true}}) {
        SCOPED_TRACE(c.path);
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("h1.LAD").toStdString();
        std::ofstream(file) << "the old diagram";
        if (c.secondName) std::filesystem::create_hard_link(file, dir.filePath("h2.LAD").toStdString());
        rw::FileStamp written;
        std::string error;
        ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("the new diagram"), &error, rw::FileFlush::Deferred,
                                           nullptr, &written))
            << error;
        EXPECT_EQ(written, rw::fileStampOf(statusOf(file)));
        EXPECT_EQ(statusOf(file).st_nlink, c.secondName ? 2u : 1u) << "the path the case means";
    }
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("h1.LAD").toStdString();
    std::ofstream(file) << "the old diagram";
    std::filesystem::create_hard_link(file, dir.filePath("h2.LAD").toStdString());
    rw::setInPlaceStepHook(anotherProgramWritesAfterTheWrite);
    rw::FileStamp written;
    std::string error;
    const bool ok = rw::writeFileReplacing(file, textBytes("the new diagram"), &error, rw::FileFlush::Deferred,
                                           nullptr, &written);
    rw::setInPlaceStepHook(nullptr);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(contents(file), anotherProgramsBytes);
    EXPECT_EQ(written.size, static_cast<int64_t>(std::string("the new diagram").size()));
    EXPECT_NE(written, rw::fileStampOf(statusOf(file)));
}

// A class share with a teacher's file the group may write: a student of the group
// saves it, and it stays the teacher's with its group and mode.
TEST(FileReplace, AGroupMemberSavesAnotherUsersFileInAStickyFolderAndItKeepsItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs the administrator to make it";
    QTemporaryDir dir;
    const std::filesystem::path teachers = teachersFileInAClassShare(dir.path().toStdString());
    const std::filesystem::path share = teachers.parent_path();
    std::string error;
    bool written = false;
    {
        const FileAccessAs student(kStudent, kClassGroup);
        written = rw::writeFileReplacing(teachers, textBytes("the student's work"), &error);
    }
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(contents(teachers), "the student's work");
    const struct stat after = statusOf(teachers);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, kClassGroup);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(entriesIn(share), 1u);
}

// The user's own file whose group the user is not in (given by the
// administrator): a new file could not have that group, so the file is
// written in place and keeps it.
TEST(FileReplace, AFileOfAGroupTheUserIsNotInKeepsItsGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a group the user is not in needs the administrator to give it";
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    ASSERT_EQ(::chown(folder.c_str(), kStudent, kStudent), 0);
    const std::filesystem::path file = folder / "handed.LAD";
    std::ofstream(file) << "handed out";
    ASSERT_EQ(::chown(file.c_str(), kStudent, kClassGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const ino_t inode = statusOf(file).st_ino;
    std::string error;
    bool written = false;
    {
        const FileAccessAs student(kStudent, kStudent);
        written = rw::writeFileReplacing(file, textBytes("the student's work"), &error);
    }
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(contents(file), "the student's work");
    EXPECT_EQ(statusOf(file).st_gid, kClassGroup);
    EXPECT_EQ(statusOf(file).st_ino, inode);
    EXPECT_EQ(entriesIn(folder), 1u);
}

// A file's access list and its other extended attributes stay with it
// through a save, and the group's rights with them.
TEST(FileReplace, AFileKeepsItsAccessListAndExtendedAttributes)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("shared.LAD").toStdString();
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string note = "checked by the teacher";
    const std::string list = accessListGranting(kStudent);
    if (::setxattr(file.c_str(), "user.rw.note", note.data(), note.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no extended attributes or access lists here";
    const mode_t mode = statusOf(file).st_mode & 07777;
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("new"), &error)) << error;
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(attributeOf(file, "user.rw.note"), note);
    EXPECT_EQ(attributeOf(file, "system.posix_acl_access"), list);
    EXPECT_EQ(statusOf(file).st_mode & 07777, mode);
    EXPECT_EQ(entriesIn(file.parent_path()), 1u);
}

// A label the administrator gave the student's own file, which the student
// may not give a new file: the save is refused and says what a new file
// would lose, the file left byte for byte with its label; never written in
// place behind the readers' backs.
TEST(FileReplace, ASaveWhoseNewFileWouldLoseALabelIsRefusedSayingSo)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a label the user may not set needs the administrator to give it";
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    ASSERT_EQ(::chown(folder.c_str(), kStudent, kClassGroup), 0);
    const std::filesystem::path file = folder / "labelled.LAD";
    std::ofstream(file) << "old";
    ASSERT_EQ(::chown(file.c_str(), kStudent, kClassGroup), 0);
    if (::setxattr(file.c_str(), "security.rw-test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no security attributes here";
    std::string error;
    bool written = true;
    std::thread([&] {
        // Capabilities are each thread's own: this one drops the right to set
        // security attributes, as an ordinary user has none.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rights[2] {};
        ::syscall(SYS_capget, &header, rights);
        rights[CAP_SYS_ADMIN / 32].effective &= ~(1u << (CAP_SYS_ADMIN % 32));
        ::syscall(SYS_capset, &header, rights);
        const FileAccessAs student(kStudent, kClassGroup);
        written = rw::writeFileReplacing(file, textBytes("new"), &error);
    }).join();
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "The file '" + file.string() +
                         "' could not be written: a new file in its place would lose its extended attribute "
                         "'security.rw-test', which you may not give a file");
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(attributeOf(file, "security.rw-test"), "kept");
    EXPECT_EQ(entriesIn(folder), 1u);
}

// A file the user may not write by its mode stays as it is, byte for byte,
// whoever may write its folder.
TEST(FileReplace, AFileTheUserMayNotWriteIsLeftAsItIs)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::filesystem::path readOnly = folder / "General.ini";
    std::ofstream(readOnly) << "[Locked]\nKey=1\n";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const uid_t user = ::geteuid() == 0 ? kStudent : ::geteuid();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(readOnly.c_str(), kStudent, kStudent), 0);
    }
    std::string error;
    bool written = true;
    {
        const FileAccessAs ordinary(user, ::geteuid() == 0 ? kStudent : ::getegid());
        written = rw::writeFileReplacing(readOnly, textBytes("[New]\n"), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(readOnly), "[Locked]\nKey=1\n");
    EXPECT_EQ(error,
              "The file '" + readOnly.string() + "' could not be written: you have no permission to write there");
    EXPECT_EQ(entriesIn(folder), 1u);
}

// Links the system would not follow are refused with their reason, nothing
// replaced: a loop across two folders, a chain longer than the system
// follows. A link whose file's folder is missing names that folder.
TEST(FileReplace, LinksTheSystemWouldNotFollowAreRefusedAndAMissingFolderIsNamed)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    for (const char* sub : {"a", "b", "chain"}) std::filesystem::create_directories(folder / sub);
    std::filesystem::create_symlink("../b/loop.LAD", folder / "a" / "loop.LAD");
    std::filesystem::create_symlink("../a/loop.LAD", folder / "b" / "loop.LAD");
    const std::filesystem::path real = folder / "chain" / "real.LAD";
    std::ofstream(real) << "the real file";
    constexpr int kLinks = 45;
    for (int n = 0; n < kLinks; ++n)
        std::filesystem::create_symlink(n + 1 < kLinks ? "link" + std::to_string(n + 1) : std::string("real.LAD"),
                                        folder / "chain" / ("link" + std::to_string(n)));
    const std::string loopReason = "its links lead round in a circle or through more links than the system follows";
    for (const std::filesystem::path& link : {folder / "a" / "loop.LAD", folder / "chain" / "link0"}) {
        std::string error;
        EXPECT_FALSE(rw::writeFileReplacing(link, textBytes("new"), &error)) << link;
        EXPECT_EQ(error, "The file '" + link.string() + "' could not be written: " + loopReason);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "a" / "loop.LAD"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "b" / "loop.LAD"));
    for (int n = 0; n < kLinks; ++n)
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "chain" / ("link" + std::to_string(n))));
    EXPECT_EQ(contents(real), "the real file");
    EXPECT_EQ(entriesIn(folder / "a") + entriesIn(folder / "b"), 2u);
    EXPECT_EQ(entriesIn(folder / "chain"), kLinks + 1u);

    const std::filesystem::path dangling = folder / "a" / "away.LAD";
    std::filesystem::create_symlink(folder / "gone" / "away.LAD", dangling);
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(dangling, textBytes("new"), &error));
    EXPECT_EQ(error, "The file '" + dangling.string() + "' could not be written: the folder '" +
                         (folder / "gone").string() + "' does not exist");
}

// A write in place cut off at any step leaves one whole version: the old
// file, the new bytes kept beside it, or the file holding them already (its
// copy then goes); the kept copy is found, and finishing it gives the file
// its new bytes under both names.
TEST(FileReplace, AWriteInPlaceCutOffAtAnyStepLeavesOneWholeVersion)
{
    const std::string oldBytes(3000, 'o');
    const std::string newBytes = std::string(2000, 'n') + "end";
    for (const rw::InPlaceStep step :
         {rw::InPlaceStep::CopyWritten, rw::InPlaceStep::CopyKept, rw::InPlaceStep::FileWritten}) {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("h1.LAD").toStdString();
        const std::filesystem::path other = dir.filePath("h2.LAD").toStdString();
        std::ofstream(file) << oldBytes;
        std::filesystem::create_hard_link(file, other);
        cutAtStep = step;
        cutTornBytes = newBytes;
        rw::setInPlaceStepHook(cutOffAt);
        const pid_t child = ::fork();
        if (child == 0) {
            rw::writeFileReplacing(file, textBytes(newBytes));
            ::_exit(1); // not cut off
        }
        rw::setInPlaceStepHook(nullptr);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << static_cast<int>(step);

        const std::optional<rw::CutOffWrite> kept = rw::cutOffWriteOf(file);
        if (kept) {
            EXPECT_EQ(contents(kept->copy), newBytes) << static_cast<int>(step);
            // The file's other name finds the same copy.
            const std::optional<rw::CutOffWrite> throughOther = rw::cutOffWriteOf(other);
            ASSERT_TRUE(throughOther) << static_cast<int>(step);
            EXPECT_EQ(throughOther->copy, kept->copy);
        } else {
            EXPECT_EQ(contents(file), step == rw::InPlaceStep::CopyWritten ? oldBytes : newBytes)
                << static_cast<int>(step);
        }
        EXPECT_EQ(kept.has_value(), step == rw::InPlaceStep::CopyKept) << static_cast<int>(step);

        std::string error;
        ASSERT_TRUE(rw::finishCutOffWrite(file, &error)) << error;
        EXPECT_FALSE(rw::cutOffWriteOf(file));
        EXPECT_EQ(copiesIn(dir.path().toStdString()), std::vector<std::string>{}) << static_cast<int>(step);
        const std::string expected = step == rw::InPlaceStep::CopyWritten ? oldBytes : newBytes;
        EXPECT_EQ(contents(file), expected) << static_cast<int>(step);
        EXPECT_EQ(contents(other), expected) << static_cast<int>(step);
    }
}

// A copy is offered only while its file holds what the cut left: once
// another program wrote the file, or a new file took its name, it is kept,
// never offered, and no clean-up takes it. Two files whose names share
// their first 246 bytes each have a copy of their own.
TEST(FileReplace, ACopyIsOfferedOnlyForItsOwnFileWhileThatIsUnchangedSinceTheCut)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::string prefix(246, 'p');
    const std::filesystem::path first = folder / (prefix + "-one.LAD");
    const std::filesystem::path second = folder / (prefix + "-two.LAD");
    for (const std::filesystem::path& file : {first, second}) {
        std::ofstream(file) << "version 1";
        std::filesystem::create_hard_link(file, file.string() + "x");
    }
    cutOffAWriteInPlace(first, "version 2 of the first");
    cutOffAWriteInPlace(second, "version 2 of the second");
    const std::optional<rw::CutOffWrite> firstCopy = rw::cutOffWriteOf(first);
    const std::optional<rw::CutOffWrite> secondCopy = rw::cutOffWriteOf(second);
    ASSERT_TRUE(firstCopy && secondCopy);
    EXPECT_EQ(contents(firstCopy->copy), "version 2 of the first");
    EXPECT_EQ(contents(secondCopy->copy), "version 2 of the second");
    EXPECT_LE(std::abs(firstCopy->madeSeconds - ::time(nullptr)), 60);

    // An hour later the first file holds newer work, written by another program.
    lastWrittenMinutesAgo(firstCopy->copy, 60);
    std::ofstream(first, std::ios::in | std::ios::out) << "version 3: an hour of newer work";
    EXPECT_FALSE(rw::cutOffWriteOf(first));
    EXPECT_TRUE(std::filesystem::exists(firstCopy->copy));
    EXPECT_EQ(contents(first), "version 3: an hour of newer work");

    // The second file replaced by a new one under its name: its copy is not
    // offered for the new file, and the clean-up of the folder leaves it.
    const int replacedFile = ::open(second.c_str(), O_RDONLY | O_CLOEXEC); // its inode not given to the new one
    std::filesystem::remove(second);
    std::filesystem::remove(second.string() + "x");
    std::ofstream(second) << "a new file";
    rw::removeStaleTemporaries(second);
    ::close(replacedFile);
    EXPECT_FALSE(rw::cutOffWriteOf(second));
    EXPECT_EQ(copiesIn(folder).size(), 4U); // two copies, two records
}

// A program's own file (settings, a library) cut off in place is whole at
// its next read or at the next start's clean-up of its folder.
TEST(FileReplace, AProgramsOwnFileCutOffInPlaceIsWholeAtItsNextReadOrStart)
{
    const std::string newBytes = "[Settings]\nKey=the new value\n" + std::string(4000, ';');
    for (const bool atStart : {false, true}) {
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        const std::filesystem::path file = folder / (atStart ? "MOTORS.SLB" : "Relaywright.ini");
        std::ofstream(file) << std::string(5000, 'o');
        std::filesystem::create_hard_link(file, folder / "linked");
        cutOffAWriteInPlace(file, newBytes);
        ASSERT_NE(contents(file), newBytes);
        if (atStart) {
            rw::removeStaleTemporariesIn(folder);
        } else {
            const rw::WholeFileRead read = rw::readOwnFile(file);
            EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), newBytes);
        }
        EXPECT_EQ(contents(file), newBytes) << atStart;
        EXPECT_EQ(contents(folder / "linked"), newBytes) << atStart;
        EXPECT_EQ(copiesIn(folder), std::vector<std::string>{}) << atStart;
    }
}

namespace {

// The hook of two writers at once: the slowed one stops after keeping its
// copy until the other has been answered.
std::atomic<std::thread::id> slowedWriter;
std::atomic<bool> otherAnswered{false};

void waitForTheOther(rw::InPlaceStep step, const std::filesystem::path&)
{
    if (step != rw::InPlaceStep::CopyKept || std::this_thread::get_id() != slowedWriter.load()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!otherAnswered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

// Two writers in place at once, one slowed in the middle: the other, and a
// reader, wait and are then refused; the file ends as one whole version
// under both names, and no copy is left. Once it is done, both go on.
TEST(FileReplace, ASecondWriterOrAReaderDuringAWriteInPlaceIsRefusedNeverTearingOrTornBytes)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / "h1.LAD";
    std::ofstream(file) << std::string(100, 'o');
    std::filesystem::create_hard_link(file, folder / "h2.LAD");
    const std::string first = std::string(3000, 'a');
    const std::string second = std::string(50, 'b');
    otherAnswered = false;
    rw::setInPlaceStepHook(waitForTheOther);
    bool firstWritten = false;
    std::string firstError;
    std::thread slowed([&] {
        slowedWriter = std::this_thread::get_id();
        firstWritten = rw::writeFileReplacing(file, textBytes(first), &firstError);
    });
    // The slowed writer holds the file once its copy is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (copiesIn(folder).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string secondError;
    const bool secondWritten = rw::writeFileReplacing(file, textBytes(second), &secondError);
    const rw::WholeFileRead read = rw::readWholeFile(folder / "h2.LAD");
    otherAnswered = true;
    slowed.join();
    rw::setInPlaceStepHook(nullptr);

    EXPECT_TRUE(firstWritten) << firstError;
    EXPECT_FALSE(secondWritten);
    EXPECT_EQ(secondError,
              "The file '" + file.string() + "' could not be written: it is being saved by another program");
    EXPECT_EQ(read.error, EBUSY);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(contents(file), first);
    EXPECT_EQ(contents(folder / "h2.LAD"), first);
    EXPECT_EQ(copiesIn(folder), std::vector<std::string>{});

    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes(second), &secondError)) << secondError;
    EXPECT_EQ(contents(folder / "h2.LAD"), second);
}

// A save by rename of a private file in a folder whose default access list
// grants another user: the new file has no access list, as the old had none.
TEST(FileReplace, AFileWithoutAnAccessListGetsNoneFromTheFoldersDefault)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / "private.LAD";
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const std::string list = accessListGranting(kStudent);
    if (::setxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists here";
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(file, textBytes("new"), &error)) << error;
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(attributeOf(file, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0600u);
}

// A hard-linked file on a full disk with room for the file to grow but not
// for the new version beside it as well: the save is refused for lack of
// room, both names hold the old bytes, nothing is left beside them, and the
// room made for the file is given back, so each refusal leaves as much.
TEST(FileReplace, AWriteInPlaceWithoutRoomToGrowChangesNothing)
{
    testing_support::FullFileSystem disk;
    if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill (it needs the administrator)";
    const std::filesystem::path folder = disk.path().toStdString();
    constexpr off_t kPage = 4096;
    constexpr off_t kFreed = 4 * kPage;
    const std::filesystem::path filler = folder / testing_support::FullFileSystem::kFillerName;
    ASSERT_GE(std::filesystem::file_size(filler), static_cast<uintmax_t>(kFreed));
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - kFreed);
    const std::filesystem::path h1 = folder / "h1.LAD";
    const std::string oldBytes(100, 'o');
    std::ofstream(h1) << oldBytes;
    std::filesystem::create_hard_link(h1, folder / "h2.LAD");
    // Three pages are left: the file's growth by two takes two, a copy of three then does not fit.
    const std::string newBytes(static_cast<size_t>(3 * kPage), 'n');
    const auto freeBlocks = [&] {
        struct statfs system {};
        EXPECT_EQ(::statfs(folder.c_str(), &system), 0);
        return system.f_bfree;
    };
    const auto before = freeBlocks();
    for (int refusal = 0; refusal < 2; ++refusal) {
        std::string error;
        EXPECT_FALSE(rw::writeFileReplacing(h1, textBytes(newBytes), &error));
        EXPECT_EQ(error, "The file '" + h1.string() + "' could not be written: there is no room left on the disk");
        EXPECT_EQ(freeBlocks(), before) << "refusal " << refusal;
    }
    EXPECT_EQ(contents(h1), oldBytes);
    EXPECT_EQ(contents(folder / "h2.LAD"), oldBytes);
    EXPECT_EQ(entriesIn(folder), 3u);
}

// A class share (setgid and sticky): a student's cut-off save of the
// teacher's file leaves that student's copy, which no other student may
// remove; another student's save goes on all the same. A handout the
// student may write in the teacher's folder the student may not write, and
// the student's own hard-linked file there, are saved in place, their copy
// kept in the program's own folder while they are written.
TEST(FileReplace, AnotherUsersCopyOrAFolderTheUserMayNotWriteDoesNotRefuseTheSave)
{
    if (::geteuid() != 0) GTEST_SKIP() << "other users' files need the administrator to make them";
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    const std::filesystem::path teachers = teachersFileInAClassShare(base);
    const std::filesystem::path share = teachers.parent_path();
    cutOffAWriteInPlace(teachers, "student A's work, cut off", kOtherStudent);
    ASSERT_EQ(copiesIn(share).size(), 2u); // its copy and record

    const std::filesystem::path handouts = base / "handouts";
    std::filesystem::create_directories(handouts);
    ASSERT_EQ(::chmod(handouts.c_str(), 0755), 0);
    const std::filesystem::path handout = handouts / "handout.LAD";
    std::ofstream(handout) << "the handout";
    ASSERT_EQ(::chmod(handout.c_str(), 0666), 0);
    const std::filesystem::path own = handouts / "own.LAD";
    std::ofstream(own) << "the student's own";
    ASSERT_EQ(::chown(own.c_str(), kStudent, kClassGroup), 0);
    std::filesystem::create_hard_link(own, handouts / "own-collected.LAD");
    const std::filesystem::path programFolder = base / "program";
    std::filesystem::create_directories(programFolder);
    ASSERT_EQ(::chown(programFolder.c_str(), kStudent, kClassGroup), 0);
    rw::keepCutOffCopiesIn(programFolder);

    for (const std::filesystem::path& file : {teachers, handout, own}) {
        std::string error;
        bool written = false;
        {
            const FileAccessAs student(kStudent, kClassGroup);
            written = rw::writeFileReplacing(file, textBytes("the student's work"), &error);
        }
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(contents(file), "the student's work") << file;
    }
    rw::keepCutOffCopiesIn({});
    EXPECT_EQ(contents(handouts / "own-collected.LAD"), "the student's work");
    EXPECT_EQ(statusOf(handout).st_uid, 0u);
    EXPECT_EQ(copiesIn(share).size(), 2u); // student A's, which only A may remove
    EXPECT_EQ(entriesIn(handouts), 3u);
    EXPECT_EQ(entriesIn(programFolder), 0u);
}
