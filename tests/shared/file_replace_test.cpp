/*
 * Checks that a file is replaced as a whole through a temporary file beside it, renamed over the
 * target. Each test works in its own temporary folder and counts the entries afterwards, so a
 * leftover temporary file shows up. Failures must leave the disk as it was and give a message
 * naming the target. The last test covers clearing temporaries that a dead writer left behind.
 */
#include "shared/file_replace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace {
// Counts files and folders directly inside, hidden ones too, but not what lies deeper.
size_t entriesIn(const std::filesystem::path& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A file that cannot be opened reads as an empty string.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(FileReplace, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("data.bin").toStdString();
    const uint8_t first[] = {'o', 'l', 'd'};
    const uint8_t second[] = {'n', 'e', 'w', '!'};
    ASSERT_TRUE(rw::writeFileReplacing(target, first));
    // Mode 0640 is set between the two writes, so the check at the end shows that the replacement
    // takes over the old file's permissions rather than the defaults for a new one.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    // A file of the user's that happens to bear a temporary-looking name is left alone.
    const std::filesystem::path users = target.string() + ".tmp";
    std::ofstream(users) << "mine";
    ASSERT_TRUE(rw::writeFileReplacing(target, second));
    EXPECT_EQ(contents(target), "new!");
    EXPECT_EQ(contents(users), "mine");
    // The target and the user's .tmp file, nothing else.
    EXPECT_EQ(entriesIn(target.parent_path()), 2u);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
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
        // The count runs on from write to write, so only the difference belongs to this one.
        const uint64_t before = rw::fileFlushCount();
        ASSERT_TRUE(rw::writeFileReplacing(target, std::span(&c.byte, 1), nullptr, c.flush));
        EXPECT_EQ(rw::fileFlushCount() - before, c.flushes) << c.byte;
        EXPECT_EQ(contents(target), std::string(1, static_cast<char>(c.byte)));
        EXPECT_EQ(entriesIn(target.parent_path()), 1u);
    }
}

TEST(FileReplace, AFailedWriteSaysWhyAndTouchesNothing)
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so there is nowhere to put even the temporary file.
    const std::filesystem::path target = dir.filePath("missing/data.bin").toStdString();
    const uint8_t bytes[] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(target, bytes, &error));
    EXPECT_EQ(error, "The file '" + target.string() + "' could not be written: the folder does not exist");
    EXPECT_FALSE(std::filesystem::exists(target));

    // A folder in the target's place cannot be replaced; the temporary file goes.
    const std::filesystem::path folder = dir.filePath("folder").toStdString();
    // Here the temporary file can be written and only the final step fails, hence "replaced"
    // instead of "written" in the message.
    std::filesystem::create_directories(folder / "inside");
    EXPECT_FALSE(rw::writeFileReplacing(folder, bytes, &error));
    EXPECT_EQ(error, "The file '" + folder.string() + "' could not be replaced: a folder of that name is in the way");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Only "folder" is left: the temporary file is gone and "missing" was not created on the way.
    EXPECT_EQ(entriesIn(dir.path().toStdString()), 1u);
}

TEST(FileReplace, TheErrorNamesTheTargetInTheProgramsTextsAndAFullDiskInPlainWords)
{
    QTemporaryDir dir;
    const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / u8"\u00DCbungen" / "x.LAD";
    const uint8_t bytes[] = {1};
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(target, bytes, &error));
    // The path is UTF-8 on disk but the message is in the program's code page, so the two bytes of
    // Ü arrive as the single byte 0xDC.
    EXPECT_NE(error.find("/\xDC" "bungen/x.LAD' could not be written"), std::string::npos) << error;
    // The reasons are asked for by error number, as a full disk or quota cannot easily be produced
    // here; both give the same words.
    EXPECT_EQ(rw::fileErrorReason(ENOSPC), "there is no room left on the disk");
    EXPECT_EQ(rw::fileErrorReason(EDQUOT), "there is no room left on the disk");
    EXPECT_EQ(rw::fileErrorReason(EACCES), "you have no permission to write there");
}

TEST(FileReplace, TheLongestNameGetsATemporaryFileCutToFit)
{
    QTemporaryDir dir;
    // 255 bytes, a two-byte letter where the temporary name is cut.
    const std::string name = std::string(240, 'a') + "\u00E9" + std::string(13, 'b');
    // 240 + 2 + 13 bytes reach the Linux limit for one name, so adding any suffix to the whole
    // name would make it too long to create.
    ASSERT_EQ(name.size(), 255u);
    const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / name;
    const uint8_t bytes[] = {'o', 'k'};
    std::string error;
    ASSERT_TRUE(rw::writeFileReplacing(target, bytes, &error)) << error;
    EXPECT_EQ(contents(target), "ok");
    EXPECT_EQ(entriesIn(target.parent_path()), 1u);
}

TEST(FileReplace, StaleTemporariesGoButALiveWritersAndTheUsersOwnStay)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path target = folder / "plan.LAD";
    // Only the target's own name followed by .tmp and nothing but digits counts as a temporary.
    // That spares .tmp without digits, .tmp12x, and other.LAD.tmp5, which belongs to another
    // target.
    for (const char* name : {"plan.LAD.tmp123456", "plan.LAD.tmp7", "plan.LAD.tmp", "plan.LAD.tmp12x", "plan.LAD.tmp9",
                             "other.LAD.tmp5", "plan.LAD"})
        std::ofstream(folder / name) << "x";
    // A writer at work holds its file locked.
    const int live = ::open((folder / "plan.LAD.tmp9").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // An flock lock belongs to the open file, not the process, so the cleaner meets it even though
    // this same process holds it.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Must run while the file is still open, since closing it gives up the lock and .tmp9 would
    // then count as stale.
    rw::removeStaleTemporaries(target);
    ::close(live);
    for (const char* gone : {"plan.LAD.tmp123456", "plan.LAD.tmp7"})
        EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
    for (const char* kept : {"plan.LAD.tmp", "plan.LAD.tmp12x", "plan.LAD.tmp9", "other.LAD.tmp5", "plan.LAD"})
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
}
