/*
 * Checks reading and writing of sectioned key=value settings files, using real files in a
 * temporary folder for each test. A test puts exact bytes on disk, goes through the profile
 * functions, and compares the value read or the whole file afterwards. Writes outside a batch go
 * to disk at once, while those inside wait for the outermost batch to end; edits to an unreadable
 * file are held until writeHeldEdits succeeds. Handlers capture locals of the test that sets them,
 * so they must be reset to nullptr before it ends. Tests of denied access change permissions and
 * the file-system user, and must restore both before they read the file back.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the path keeps tests apart when they run at the same time, and the
        // removal clears what an interrupted run may have left.
        folder = fs::temp_directory_path() /
                 ("rw_profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // This sets the path but makes no file, so a test that skips writeRaw starts from a
        // missing one.
        file = folder / "Settings.ini";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // bytes are there before the next profile call; binary mode keeps CR LF as given.
    void writeRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readRaw() const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path folder;
    fs::path file;
};

TEST_F(ProfileTest, ReadsCaseInsensitivelyAndTrimsBlanksButNotQuotes)
{
    writeRaw("; a comment\r\n[Main Form]\r\n  State = 2 \r\nLeft=\"120\"\r\nmalformed line\r\nEmpty=\r\n"
             "[Other]\r\nState=9\r\n");
    EXPECT_EQ(profile::readString(file, "main form", "STATE", "x"), "2");
    EXPECT_EQ(profile::readString(file, " MAIN FORM ", "left"), "\"120\"");
    // A key with nothing after its equals sign counts as present and gives empty text. The
    // fallback is for a missing key, section or file, as the next lines show.
    EXPECT_EQ(profile::readString(file, "Main Form", "Empty", "fallback"), "");
    EXPECT_EQ(profile::readString(file, "Main Form", "Top", "fallback"), "fallback");
    EXPECT_EQ(profile::readString(file, "Missing", "State", "d"), "d");
    EXPECT_EQ(profile::readString(folder / "none.ini", "Main Form", "State", "d"), "d");
    EXPECT_EQ(profile::readString(file, "Other", "State"), "9");
}

// A hand-written file: a UTF-8 byte-order mark before its first section is
// read past and kept, and its line ends (CR LF or LF) stay as they are.
TEST_F(ProfileTest, AByteOrderMarkAndTheFilesLineEndsAreKeptThroughWrites)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        std::string before;
        std::string after;
    };
    // The new key goes to the end of its section, before [MRUs] in the first case. A last line
    // without an end gets one in the file's own style, CR LF in the fourth case; a file holding
    // just the mark has no style to follow and gets LF.
    const Case cases[] = {
        {mark + "[Auto Save]\r\nDelay=3\r\n[MRUs]\r\nLine 1=a\r\n",
         mark + "[Auto Save]\r\nDelay=3\r\nEnabled=0\r\n[MRUs]\r\nLine 1=a\r\n"},
        {mark + "[Auto Save]\nDelay=3\n", mark + "[Auto Save]\nDelay=3\nEnabled=0\n"},
        {"[Auto Save]\r\nDelay=3\r\n", "[Auto Save]\r\nDelay=3\r\nEnabled=0\r\n"},
        {"[Auto Save]\r\nDelay=3", "[Auto Save]\r\nDelay=3\r\nEnabled=0\r\n"},
        {mark, mark + "[Auto Save]\nEnabled=0\n"},
    };
    for (const Case& c : cases) {
        writeRaw(c.before);
        EXPECT_EQ(profile::readString(file, "Auto Save", "Delay", "5"), c.before == mark ? "5" : "3") << c.before;
        ASSERT_TRUE(profile::writeString(file, "Auto Save", "Enabled", "0"));
        EXPECT_EQ(readRaw(), c.after) << c.before;
    }
}

TEST_F(ProfileTest, ReadStopsAtTheCapacityLessOne)
{
    writeRaw("[S]\nK=" + std::string(1500, 'a') + "\n");
    // The default capacity is 1200 with one place kept back, so 1500 letters are cut to 1199.
    // Likewise capacity 4 gives three letters, and capacity 0 must give empty text without the
    // subtraction going below zero.
    EXPECT_EQ(profile::readString(file, "S", "K").size(), 1199u);
    EXPECT_EQ(profile::readString(file, "S", "K", "", 4), "aaa");
    EXPECT_EQ(profile::readString(file, "S", "K", "", 0), "");
}

TEST_F(ProfileTest, WriteCreatesFileSectionAndKeyAndKeepsOtherLines)
{
    ASSERT_TRUE(profile::writeString(file, "Files", "Last Diagram Name", "/home/a/b.lad"));
    ASSERT_TRUE(profile::writeString(file, "Files", "Load Last Diagram", "True"));
    ASSERT_TRUE(profile::writeString(file, "Screen", "Divider Top", "1200"));
    // Section and key are matched without regard to case. The line is replaced where it stands and
    // takes the new spelling of the key, while the section header keeps its old one.
    ASSERT_TRUE(profile::writeString(file, "FILES", "last diagram name", "/c.lad"));
    EXPECT_EQ(readRaw(), "[Files]\nlast diagram name=/c.lad\nLoad Last Diagram=True\n[Screen]\nDivider Top=1200\n");

    writeRaw("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(profile::writeString(file, "A", "z", "3"));
    // The new key follows the section's last key, ahead of the blank line that separates it from
    // [B].
    EXPECT_EQ(readRaw(), "; keep me\n[A]\nx=1\nz=3\n\n[B]\ny=2\n");
}

TEST_F(ProfileTest, MissingValueRemovesKeyAndMissingKeyRemovesSection)
{
    writeRaw("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(profile::writeString(file, "a", "X", std::nullopt));
    EXPECT_EQ(readRaw(), "[A]\ny=2\n[B]\nz=3\n");
    // With no key given, the header goes together with the lines still under it.
    ASSERT_TRUE(profile::writeString(file, "A", std::nullopt, std::nullopt));
    EXPECT_EQ(readRaw(), "[B]\nz=3\n");
    EXPECT_EQ(profile::sectionKeys(file, "b"), std::vector<std::string>{"z"});
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFile)
{
    writeRaw("[A]\nx=1\n");
    // Nothing new can be made in the folder (by an ordinary user, when the tests run as root).
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes permission checks, so the file-system user is switched to an unprivileged one.
    // For an ordinary user the call sets the id already in use. It returns the previous id, which
    // is needed to switch back.
    const int ownUser = ::setfsuid(::geteuid() == 0 ? 65534 : ::geteuid());
    const bool written = profile::writeString(file, "A", "x", "2");
    ::setfsuid(ownUser);
    // The rights come back before any check, since readRaw and the removal in TearDown both need
    // them.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(readRaw(), "[A]\nx=1\n");
}

// A settings file the user may not write (an administrator's locked
// defaults) is left byte for byte, though its folder would let a rename
// replace it, directly or at a batch's end; the writer's handler hears of it.
TEST_F(ProfileTest, AFileTheUserMayNotWriteIsLeftAsItIsAndTheHandlerTold)
{
    writeRaw("[Locked]\nx=1\n");
    // With the folder open to all, a new file could be made and renamed over the old one, so a
    // refusal can come from the file's own rights alone.
    fs::permissions(folder, fs::perms::all);
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    // The file must belong to the user who will be refused; group -1 leaves the group as it is.
    ASSERT_EQ(::chown(file.c_str(), user, static_cast<gid_t>(-1)), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::pair<fs::path, int>> told;
    profile::setUnwritableFileHandler(
        [&told](const fs::path& refused, int error) { told.emplace_back(refused, error); });
    const int ownUser = ::setfsuid(user);
    const bool written = profile::writeString(file, "Locked", "x", "2");
    {
        // The batch writes in its destructor, so its block has to close while the restricted user
        // is still in force.
        profile::Batch batch;
        profile::writeString(file, "Session", "y", "3");
    }
    ::setfsuid(ownUser);
    profile::setUnwritableFileHandler(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(readRaw(), "[Locked]\nx=1\n");
    // One report comes from the direct write and one from the end of the batch, both with the
    // error for denied access.
    EXPECT_EQ(told, (std::vector<std::pair<fs::path, int>>{{file, EACCES}, {file, EACCES}}));
}

} // namespace

TEST_F(ProfileTest, BatchWritesEachFileOnceAtItsEndAndReadsSeeItsWrites)
{
    writeRaw("; kept\n[Old]\nGone=1\nStays=2\n");
    const fs::path other = folder / "Other.ini";
    {
        profile::Batch outer;
        {
            profile::Batch inner;
            profile::writeString(file, "Main Form", "Left", "120");
            profile::writeString(file, "Old", "Gone", std::nullopt);
            profile::writeString(other, "MRUs", "Line 1", "/a.LAD");
        }
        // Only the outermost batch writes; until then the disk is as it was.
        EXPECT_EQ(readRaw(), "; kept\n[Old]\nGone=1\nStays=2\n");
        EXPECT_FALSE(fs::exists(other));
        // Replaces the 120 set in the inner batch. Just the last value, 240, reaches the disk.
        profile::writeString(file, "Main Form", "Left", "240");
        EXPECT_EQ(profile::readString(file, "Main Form", "Left"), "240");
        EXPECT_EQ(profile::readString(file, "Old", "Gone", "none"), "none");
        // Keys waiting in the batch are listed even though the file does not exist on disk yet.
        EXPECT_EQ(profile::sectionKeys(other, "MRUs"), std::vector<std::string>{"Line 1"});
    }
    EXPECT_EQ(readRaw(), "; kept\n[Old]\nStays=2\n[Main Form]\nLeft=240\n");
    EXPECT_EQ(profile::readString(other, "MRUs", "Line 1"), "/a.LAD");
    {
        // A file is read once in a batch.
        profile::Batch batch;
        EXPECT_EQ(profile::readString(other, "MRUs", "Line 1"), "/a.LAD");
        std::ofstream(other, std::ios::binary) << "[MRUs]\nLine 1=/b.LAD\n";
        EXPECT_EQ(profile::readString(other, "MRUs", "Line 1"), "/a.LAD");
    }
    EXPECT_EQ(profile::readString(other, "MRUs", "Line 1"), "/b.LAD");
    // After the batch a write goes straight to the disk again.
    profile::writeString(file, "Old", "Stays", "3");
    EXPECT_EQ(readRaw(), "; kept\n[Old]\nStays=3\n[Main Form]\nLeft=240\n");
}

namespace {

// A file replaced by renaming another over it gets a different inode, so an equal number before
// and after shows that no replacement took place. A failed stat gives 0.
ino_t inodeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

TEST_F(ProfileTest, WritesAreMadeOverTheFileAsItIsThenAndOneThatChangesNothingWritesNothing)
{
    writeRaw("[A]\nx=1\n");
    const ino_t untouched = inodeOf(file);
    EXPECT_TRUE(profile::writeString(file, "a", "x", "1"));
    // Removing a key from a section that does not exist succeeds and must not create the section.
    EXPECT_TRUE(profile::writeString(file, "B", "gone", std::nullopt));
    EXPECT_EQ(inodeOf(file), untouched) << "a write that changes nothing replaced the file";
    {
        profile::Batch batch;
        // This read makes the batch load the file before the outside change below, so the result
        // shows whether its edits are applied to that early reading or to the file as it stands at
        // the end.
        EXPECT_EQ(profile::readString(file, "A", "x"), "1");
        // Another process writes meanwhile: its key stays, and so does a
        // key of this batch's that it changed back.
        writeRaw("[A]\nx=1\n[Other]\nk=v\n");
        profile::writeString(file, "A", "y", "2");
        profile::writeString(file, "A", "x", "1");
    }
    EXPECT_EQ(readRaw(), "[A]\nx=1\ny=2\n[Other]\nk=v\n");
    {
        // Unlike a Batch, this object keeps what was read but does not hold writes back.
        profile::ReadsKept reads;
        EXPECT_EQ(profile::readString(file, "Other", "k"), "v");
        std::ofstream(file, std::ios::binary | std::ios::app) << "[Late]\nm=1\n";
        EXPECT_EQ(profile::readString(file, "Late", "m", "none"), "none") << "read once";
        // A write reaches the disk at once, over the file as it is now.
        EXPECT_TRUE(profile::writeString(file, "A", "x", "5"));
        EXPECT_EQ(readRaw(), "[A]\nx=5\ny=2\n[Other]\nk=v\n[Late]\nm=1\n");
        // The write has refreshed the kept reading, so the section added from outside is now
        // visible.
        EXPECT_EQ(profile::readString(file, "Late", "m"), "1");
        const ino_t written = inodeOf(file);
        {
            profile::Batch inner;
            profile::writeString(file, "A", "x", "5");
        }
        EXPECT_EQ(inodeOf(file), written);
    }
}

TEST_F(ProfileTest, AWriteOfAnUnreadableFileIsHeldAndMadeOverItOnceItReads)
{
    writeRaw("[A]\nx=1\n");
    int told = 0;
    // Counts reports for this one file. The count must be 1 at the end, although several reads and
    // writes below meet the same denied file.
    profile::setUnreadableFileHandler([&](const fs::path& path, int) { told += path == file; });
    fs::permissions(file, fs::perms::none);
    // Denied to an ordinary user, when the tests run as root.
    const int ownUser = ::setfsuid(::geteuid() == 0 ? 65534 : ::geteuid());
    EXPECT_EQ(profile::readString(file, "A", "x", "none"), "none");
    // False says that the value is not on disk, but the edit is held. A held edit is not shown to
    // reads either: the key y below still gives the fallback.
    EXPECT_FALSE(profile::writeString(file, "A", "x", "2"));
    {
        profile::Batch batch;
        EXPECT_FALSE(profile::writeString(file, "A", "y", "3"));
        EXPECT_EQ(profile::readString(file, "A", "y", "none"), "none");
    }
    // A failed attempt must keep the held edits, because the later call still has to find both of
    // them.
    EXPECT_FALSE(profile::writeHeldEdits());
    ::setfsuid(ownUser);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readRaw(), "[A]\nx=1\n") << "rewritten from an empty image";
    // Another process's write while it could not be read stays too.
    std::ofstream(file, std::ios::binary | std::ios::app) << "[B]\nz=4\n";
    EXPECT_TRUE(profile::writeHeldEdits());
    // Both held edits, the direct one and the batch's, are applied to the current file, so the
    // section appended meanwhile survives.
    EXPECT_EQ(readRaw(), "[A]\nx=2\ny=3\n[B]\nz=4\n");
    EXPECT_TRUE(profile::writeHeldEdits()) << "nothing is held any more";
    EXPECT_EQ(told, 1);
    profile::setUnreadableFileHandler(nullptr);
}
