/*
 * Tests the path joining, the block split and the file-to-file copy of the engine's file routines.
 * The copy tests work on real files: open() writes a known byte pattern and opens a source and a
 * target, COPYFILEDATADLL copies between the two file numbers, and copied() closes the target and
 * reads it back for comparison. The file numbers live in the fixture, so open() has to run before
 * a copy and TearDown closes what is left.
 */
#include "engine/model/file_routines.h"

#include "engine/model/runtime_errors.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/engine/model/engine_text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace rw16;

namespace {

class FileCopy : public ::testing::Test {
protected:
    // A source file of `size` bytes (byte i = i mod 251), open for reading,
    // and an empty target open for writing.
    void open(size_t size)
    {
        // 251 is prime, so bytes a block of 10, 100, 1000 or 10000 apart differ, and a block
        // copied twice or from the wrong offset shows up.
        for (size_t i = 0; i < size; ++i) content.push_back(static_cast<uint8_t>(i % 251));
        const std::string sourcePath = folder.filePath("source.bin").toStdString();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the engine opens it.
        std::ofstream(sourcePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        int32_t error = 0;
        source = openEngineFile(sourcePath, FileAccess::Read, error);
        target = openEngineFile(targetPath(), FileAccess::Write, error);
        ASSERT_GT(source, 0);
        ASSERT_GT(target, 0);
    }

    std::vector<uint8_t> copied()
    {
        // Closing first writes out what the target still buffers. Setting the number to 0 keeps
        // TearDown from closing it a second time.
        closeEngineFile(target);
        target = 0;
        rw::ByteBuffer bytes;
        EXPECT_EQ(readWholeFile(targetPath(), bytes, size_t{1} << 20), 0);
        return {bytes.begin(), bytes.end()};
    }

    std::string targetPath() const { return folder.filePath("target.bin").toStdString(); }

    void TearDown() override
    {
        closeEngineFile(source);
        closeEngineFile(target);
        // The message box test installs a handler that captures its locals by reference, so it
        // must not outlive that test.
        user::SetMessageBoxHandler(nullptr);
    }

    QTemporaryDir folder;
    std::vector<uint8_t> content;
    int32_t source = 0;
    int32_t target = 0;
};

} // namespace

TEST(FullPath, JoinsFolderAndNameWithOneSlash)
{
    // One leading slash of the name is absorbed but a second stays, blanks around both parts go,
    // and null counts as empty. "C:" gets no slash.
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:", "file.dia", "C:file.dia"},
        {"/home/user/Projects", "/file.dia", "/home/user/Projects/file.dia"},
        {"/home/user/Projects/", "file.dia", "/home/user/Projects/file.dia"},
        {"  /tmp  ", "  file.dia  ", "/tmp/file.dia"},
        {"", "file.dia", "/file.dia"},
        {"/tmp", "//file.dia", "/tmp//file.dia"},
        {nullptr, nullptr, "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(takeEngineText(MAKEFULLPATH(c.folder, c.name)), c.path);
}

TEST(FullPath, CopyIsCutIntoBlocksOfTenThousandDownToSingleBytes)
{
    // The counts are for blocks of 10000, 1000, 100, 10 and 1, so 30009 is three of the largest
    // and nine single bytes.
    EXPECT_EQ(copyBlockCounts(12345), (std::array<int64_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(copyBlockCounts(30009), (std::array<int64_t, 5>{3, 0, 0, 0, 9}));
    EXPECT_EQ(copyBlockCounts(0), (std::array<int64_t, 5>{}));
}

TEST_F(FileCopy, CopiesTheCountAndAdvancesBothFiles)
{
    open(20000);
    std::fseek(engineFile(source), 100, SEEK_SET);
    // 77 is a marker: a copy that succeeds leaves the caller's result untouched.
    int32_t result = 77;
    COPYFILEDATADLL(result, source, target, 12345, 0);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(std::ftell(engineFile(source)), 12445);
    EXPECT_EQ(std::ftell(engineFile(target)), 12345);
    EXPECT_EQ(copied(), std::vector<uint8_t>(content.begin() + 100, content.begin() + 12445));
}

TEST_F(FileCopy, CountZeroCopiesTheRestOfTheSource)
{
    open(50);
    // One byte is left before the end of the 50, so the target finally holds just content.back().
    std::fseek(engineFile(source), 49, SEEK_SET);
    int32_t result = 0;
    COPYFILEDATADLL(result, source, target, 0, 0);
    EXPECT_EQ(result, 0);
    // At the end there is nothing left, and the result stays as it was.
    result = 5;
    COPYFILEDATADLL(result, source, target, 0, 0);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(copied(), std::vector<uint8_t>{content.back()});
}

TEST_F(FileCopy, ReadingPastTheEndReportsTheErrorAndShowsItWhenAsked)
{
    open(30);
    user::MessageBoxRequest shown;
    int boxes = 0;
    user::SetMessageBoxHandler([&](const user::MessageBoxRequest& request) {
        shown = request;
        ++boxes;
        return user::IDOK;
    });
    int32_t result = 0;
    COPYFILEDATADLL(result, source, target, 31, 0);
    EXPECT_EQ(result, runtimeerror::kInputPastEndOfFile);
    EXPECT_EQ(boxes, 0);

    // The failed copy may have moved the source, so the second attempt starts again from the first
    // byte.
    std::fseek(engineFile(source), 0, SEEK_SET);
    result = 0;
    COPYFILEDATADLL(result, source, target, 100, 1);
    EXPECT_EQ(result, runtimeerror::kInputPastEndOfFile);
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(shown.caption, "The Relaywright [Error]");
    EXPECT_EQ(shown.text, "Input past end of file");
    EXPECT_EQ(shown.type, 48u);
    EXPECT_EQ(shown.owner, 0);
}

TEST_F(FileCopy, FileNumbersThatAreNotOpenAreAnError)
{
    open(10);
    int32_t result = 0;
    COPYFILEDATADLL(result, source, 999, 5, 0);
    EXPECT_EQ(result, runtimeerror::kBadFileNumber);
    int32_t error = 0;
    // The folder "none" is never created, so opening fails with file number 0 and the reason comes
    // back through the last argument.
    EXPECT_EQ(openEngineFile(folder.filePath("none/x").toStdString(), FileAccess::Read, error), 0);
    EXPECT_EQ(error, runtimeerror::kFileNotFound);
}
