#include "app/files/temp_files.h"

#include <fstream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "platform/user/user.h"

using namespace relaywright;
namespace fs = std::filesystem;

namespace {

// A temp folder and a tick count that stands still unless a test moves it.
class TempFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    uint32_t tick = 5000;

    void SetUp() override
    {
        resetTempFileNames(); // names handed out by earlier tests of this process
        user::SetTickCountSource([this] { return tick; });
    }
    void TearDown() override { user::SetTickCountSource(nullptr); }
    std::string at(const std::string& name) const { return JoinPath(folder, name); }
};

} // namespace

TEST_F(TempFiles, TwoNamesWithinOneTick)
{
    const std::string first = GetUniqueTempFileName(folder, "pdf", true);
    const std::string second = GetUniqueTempFileName(folder, "pdf", false);
    const std::string third = GetUniqueTempFileName(folder, "pdf", false);
    EXPECT_EQ(GetFileNamePart(first), "5000.pdf");
    EXPECT_TRUE(IsExistingFile(first));
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second); // handed out once even when nobody created it
    EXPECT_FALSE(IsExistingFile(second));
    EXPECT_EQ(GetFileNamePart(GetUniqueTempFileName(folder, "  ", false)).substr(4), ".tmp");
}

TEST_F(TempFiles, TheTickMovingOnGivesItsOwnNumber)
{
    tick = 900000;
    EXPECT_EQ(GetFileNamePart(GetUniqueTempFileName(folder, "tmp", false)), "900000.tmp");
    tick = 900100;
    EXPECT_EQ(GetFileNamePart(GetUniqueTempFileName(folder, "tmp", false)), "900100.tmp");
}

TEST_F(TempFiles, CreationIsExclusive)
{
    tick = 7000000;
    std::ofstream(at("7000000.tmp")) << "someone else's";
    fs::create_symlink(at("target"), at("7000001.tmp")); // a planted link is never followed
    const std::string path = GetUniqueTempFileName(folder, "tmp", true);
    EXPECT_EQ(GetFileNamePart(path), "7000002.tmp");
    EXPECT_FALSE(fs::exists(at("target")));
    EXPECT_EQ((fs::status(path).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TempFiles, MissingFolderGivesNoName)
{
    EXPECT_EQ(GetUniqueTempFileName(at("missing"), "tmp", true), "");
    EXPECT_EQ(GetUniqueTempFileName(at("missing"), "tmp", false), "");
}

TEST_F(TempFiles, UnusedTempFilesAreTheOnesCreatedEmptyAndNeverWritten)
{
    tick = 8000000;
    const std::string unused = GetUniqueTempFileName(folder, "pdf", true);
    const std::string written = GetUniqueTempFileName(folder, "pdf", true);
    const std::string otherKind = GetUniqueTempFileName(folder, "rwb", true);
    std::ofstream(written) << "%PDF";
    std::ofstream(at("foreign.pdf")); // empty, but not made by the program
    EXPECT_EQ(DeleteUnusedTempFiles(folder, "pdf"), 1);
    EXPECT_FALSE(IsExistingFile(unused));
    EXPECT_TRUE(IsExistingFile(written));
    EXPECT_TRUE(IsExistingFile(at("foreign.pdf")));
    EXPECT_TRUE(IsExistingFile(otherKind));
    EXPECT_EQ(DeleteUnusedTempFiles(folder + "/", "rwb"), 1);
    EXPECT_EQ(DeleteUnusedTempFiles(folder, "pdf"), 0);
}

TEST_F(TempFiles, AFileReplacedUnderTheSameNameIsNotOurs)
{
    tick = 8500000;
    const std::string path = GetUniqueTempFileName(folder, "pdf", true);
    fs::remove(path);
    std::ofstream(path).close(); // empty again, but another file
    EXPECT_EQ(DeleteUnusedTempFiles(folder, "pdf"), 0);
    EXPECT_TRUE(IsExistingFile(path));
}

TEST_F(TempFiles, UniqueFileNameCarriesThePrefix)
{
    tick = 9000000;
    std::ofstream(at("lib9000000.sym")).close();
    EXPECT_EQ(GetUniqueFileName("  " + folder + " ", "sym", " lib "), "lib9000001.sym");
}

TEST_F(TempFiles, BitmapTempFiles)
{
    std::ofstream(at("bitmap_3.tmp")) << "x";
    std::ofstream(at("bitmap_9.tmp")) << "x";
    EXPECT_EQ(DeleteBitmapTempFile(folder, 3), 0);
    EXPECT_EQ(DeleteBitmapTempFile(folder, 3), -1); // missing is a failure here
    DeleteAllBitmapTempFiles(folder);
    EXPECT_FALSE(IsExistingFile(at("bitmap_9.tmp")));
}

// The claim's listing spares the start's first clearing a look at each slot
// file: it removes the ones listed, once; anything the run keeps of a
// picture, or a listing of another folder, leaves every file looked at.
TEST_F(TempFiles, AListingTakenAtTheClaimServesTheFirstClearingOfTheBitmapFiles)
{
    const auto listing = [](const std::string& of) {
        std::vector<fs::directory_entry> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(of)) entries.push_back(entry);
        return entries;
    };
    QTemporaryDir other;
    std::ofstream(at("bitmap_2.tmp")) << "x";
    NoteTempFolderListed(folder, listing(folder));
    std::ofstream(at("bitmap_5.tmp")) << "x"; // not listed: not looked at
    DeleteAllBitmapTempFiles(folder);
    EXPECT_FALSE(IsExistingFile(at("bitmap_2.tmp")));
    EXPECT_TRUE(IsExistingFile(at("bitmap_5.tmp")));
    DeleteAllBitmapTempFiles(folder); // the listing served once
    EXPECT_FALSE(IsExistingFile(at("bitmap_5.tmp")));

    NoteTempFolderListed(folder, listing(folder));
    std::ofstream(at("bitmap_4.tmp")) << "x";
    KeepPictureFileBytes(at("bitmap_4.tmp"), {'x'});
    DeleteAllBitmapTempFiles(folder);
    EXPECT_FALSE(IsExistingFile(at("bitmap_4.tmp")));
    EXPECT_EQ(KeptPictureFileBytes(at("bitmap_4.tmp")), nullptr);

    NoteTempFolderListed(other.path().toStdString(), listing(other.path().toStdString()));
    std::ofstream(at("bitmap_7.tmp")) << "x";
    DeleteAllBitmapTempFiles(folder);
    EXPECT_FALSE(IsExistingFile(at("bitmap_7.tmp")));
}
