/*
 * Checks the two-way conversion between the program's texts, held in the current code page, and
 * path names on disk, normally UTF-8. Each test first sets the page with CodePageScope, since the
 * same bytes mean other letters under another page. Names on disk that are not UTF-8 need real
 * files, which NameFolder provides, because fileSystemPath then depends on what exists.
 */
#include "shared/file_names.h"

#include "shared/code_page.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct FileNameCase {
    std::string text;     // Windows-1252
    std::string onDisk;   // UTF-8
};

TEST(FileNames, PathsGoToTheFileSystemInUtf8AndComeBackWhole)
{
    const rw::testing::CodePageScope western(1252);
    // The literal is split after \xDC because the b that follows would be read as another hex
    // digit.
    const FileNameCase cases[] = {
        {"/home/jos\xE9/\xDC" "bungen/sch\xE9ma \xE9t\xE9.LAD", "/home/jos\u00E9/\u00DCbungen/sch\u00E9ma \u00E9t\u00E9.LAD"},
        {"plain/name.LAD", "plain/name.LAD"},
        {"\x80 \x9F", "\u20AC \u0178"},
    };
    for (const FileNameCase& c : cases) {
        EXPECT_EQ(rw::fileSystemPath(c.text).native(), c.onDisk);
        EXPECT_EQ(rw::pathText(c.onDisk), c.text);
        EXPECT_TRUE(rw::textHoldsPath(c.onDisk));
    }
}

TEST(FileNames, APathOfTheUsersLanguageConvertsBothWays)
{
    struct Case {
        int codePage;
        const char* path; // UTF-8, as on disk
    };
    const Case cases[] = {
        {1250, "/home/ewa/Dokumenty/Schematy/silnik łódź.LAD"},
        {1251, "/home/иван/Документы/Схемы/мотор.LAD"},
        {1253, "/home/νίκος/Έγγραφα/σχέδιο κινητήρα.LAD"},
        {1254, "/home/ayşe/Belgeler/Şemalar/motor ılık.LAD"},
    };
    for (const Case& c : cases) {
        const rw::testing::CodePageScope scope(c.codePage);
        const std::string text = rw::codepage::fromUtf8(c.path);
        // A lost letter would give the same "?" on both sides of the pathText comparison below, so
        // it is looked for here.
        EXPECT_EQ(text.find('?'), std::string::npos) << c.path;
        EXPECT_EQ(rw::fileSystemPath(text).native(), c.path);
        EXPECT_EQ(rw::pathText(c.path), text) << c.codePage;
        EXPECT_TRUE(rw::textHoldsPath(c.path)) << c.codePage;
    }
}

TEST(FileNames, ANameTheCodePageLacksIsNotHeld)
{
    const rw::testing::CodePageScope western(1252);
    for (const char* onDisk : {"/home/\u0438\u0432\u0430\u043D/a.LAD", "\u4E2D\u6587.LAD"}) {
        EXPECT_FALSE(rw::textHoldsPath(onDisk)) << onDisk;
        // pathText still returns a text for such a name, with "?" for the lost letters; only
        // textHoldsPath tells that it cannot lead back to the file.
        EXPECT_NE(rw::pathText(onDisk).find('?'), std::string::npos) << onDisk;
    }
}

// A temporary folder for names on disk, removed with everything in it.
class NameFolder {
public:
    NameFolder()
    {
        // A writable array, as mkdtemp puts the final name into it.
        char pattern[] = "/tmp/rw_names_XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    ~NameFolder() { std::filesystem::remove_all(folder_); }
    // Joins the bytes as they are, so a name that is not UTF-8 reaches the disk unchanged.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void make(const std::string& name) const { std::ofstream(path(name)) << name; }

private:
    std::string folder_;
};

TEST(FileNames, ANameOnDiskThatIsNotUtf8IsKeptByItsBytes)
{
    const rw::testing::CodePageScope western(1252);
    const NameFolder folder;
    const std::string raw = "Pl\xE4ne.LAD"; // written by an old Windows archiver
    folder.make(raw);
    // The text looks the same whether the disk holds the raw byte 0xE4 or the UTF-8 ä, so
    // fileSystemPath can only tell them apart by looking for the file. These checks must run
    // before the UTF-8 twin is made below.
    const std::string text = rw::pathText(folder.path(raw));
    EXPECT_EQ(rw::codepage::toUtf8(rw::pathText(raw)), "Pl\u00E4ne.LAD") << "shown readably";
    EXPECT_TRUE(rw::textHoldsPath(folder.path(raw)));
    EXPECT_EQ(rw::fileSystemPath(text).native(), folder.path(raw)) << "the very file found again";
    EXPECT_EQ(rw::fileSystemPath(text + ".tmp1").native(), folder.path("Pl\u00E4ne.LAD.tmp1"))
        << "a name not on disk is made in UTF-8";

    folder.make("Pl\u00E4ne.LAD");
    EXPECT_EQ(rw::fileSystemPath(text).native(), folder.path("Pl\u00E4ne.LAD")) << "the UTF-8 name comes first";
}

TEST(FileNames, AFolderThatIsNotUtf8IsFollowedToItsFiles)
{
    const rw::testing::CodePageScope cyrillic(1251);
    const NameFolder folder;
    const std::string rawFolder = "\xD1\xF5\xE5\xEC\xFB"; // "Схемы" as a Cyrillic archive stored it
    // Made before the file in it, since make() creates no folders and reports no failure.
    std::filesystem::create_directory(folder.path(rawFolder));
    folder.make(rawFolder + "/\xEC\xEE\xF2\xEE\xF0.LAD");
    const std::string onDisk = folder.path(rawFolder + "/\xEC\xEE\xF2\xEE\xF0.LAD");
    const std::string text = rw::pathText(onDisk);
    // Folder and file name are both raw Cyrillic bytes, so each part of the path has to be
    // converted and found again on its own. path("") ends in a slash, which is why the expected
    // text adds none.
    EXPECT_EQ(rw::codepage::toUtf8(text), rw::codepage::toUtf8(rw::pathText(folder.path(""))) + "Схемы/мотор.LAD");
    EXPECT_EQ(rw::fileSystemPath(text).native(), onDisk);
}

} // namespace
