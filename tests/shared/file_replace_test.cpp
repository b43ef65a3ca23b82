#include "shared/file_replace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {
size_t entriesIn(const std::filesystem::path& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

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
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    // A file of the user's that happens to bear a temporary-looking name is left alone.
    const std::filesystem::path users = target.string() + ".tmp";
    std::ofstream(users) << "mine";
    ASSERT_TRUE(rw::writeFileReplacing(target, second));
    EXPECT_EQ(contents(target), "new!");
    EXPECT_EQ(contents(users), "mine");
    EXPECT_EQ(entriesIn(target.parent_path()), 2u);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(FileReplace, AFailedWriteSaysWhyAndTouchesNothing)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath("missing/data.bin").toStdString();
    const uint8_t bytes[] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(rw::writeFileReplacing(target, bytes, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));

    // A folder in the target's place cannot be replaced; the temporary file goes.
    const std::filesystem::path folder = dir.filePath("folder").toStdString();
    std::filesystem::create_directories(folder / "inside");
    EXPECT_FALSE(rw::writeFileReplacing(folder, bytes, &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(entriesIn(dir.path().toStdString()), 1u);
}
