#include "shared/file_replace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {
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
    ASSERT_TRUE(rw::writeFileReplacing(target, second));
    EXPECT_EQ(contents(target), "new!");
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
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
    EXPECT_FALSE(std::filesystem::exists(folder.string() + ".tmp"));
}
