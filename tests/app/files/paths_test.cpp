/*
 * Checks the routines that join, split, validate and shorten paths, chiefly through tables of
 * inputs and expected texts. They work on the text of the path, so the paths named here need not
 * exist. Backslashes are taken as separators and come out as forward slashes, and outer blanks are
 * trimmed in many places. Only the last test needs a device context, because it measures text in a
 * font.
 */
#include "app/files/paths.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

using namespace relaywright;

namespace {

// Shared by the tests of routines that turn one path into one text. The input is streamed into
// each check, since a whole table fails on the same line.
struct PathCase {
    const char* input;
    const char* expected;
};

} // namespace

TEST(Paths, JoinPathPutsExactlyOneSeparator)
{
    struct JoinCase {
        const char* folder;
        const char* name;
        const char* expected;
    };
    const JoinCase cases[] = {
        {"/data/", "/x.lad", "/data/x.lad"},
        {"  /data  ", "x.lad  ", "/data/x.lad"}, // the folder test looks at the trimmed text
        {"", "x", "/x"},
        {"/data", "//x", "/data//x"}, // only one leading separator of the name is dropped
        {"C:\\Data\\", "\\x.lad", "C:/Data/x.lad"}, // stored backslashes become separators
        {"c:", "x", "c:/x"},                         // no drive letters: ":" is an ordinary character
        {"/data", "", "/data/"},
    };
    for (const JoinCase& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(Paths, SplitPathTakesTheFolderWithItsSeparatorAndTheTrimmedName)
{
    struct SplitCase {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The folder keeps its final separator, so folder and file put together give the path again,
    // apart from trimmed blanks and turned backslashes.
    const SplitCase cases[] = {
        {"/a/b/f.txt", "/a/b/", "f.txt"},
        {"f.txt ", "", "f.txt"},
        {"/a/b/", "/a/b/", ""},
        {"\\a\\f.txt", "/a/", "f.txt"},
        {"//server/share/f", "//server/share/", "f"}, // "//" is not special
    };
    for (const SplitCase& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.file, c.file) << c.path;
    }
}

TEST(Paths, FileNameChecksKeepThePortableCharacterSet)
{
    std::string colonSecond = "a:b";
    // The answer is 1 for a valid name, 0 for a bad length and minus the character's code for a
    // forbidden character; a colon has code 58.
    EXPECT_EQ(IsValidFileName(colonSecond), -58);
    std::string longest(255, 'a');
    EXPECT_EQ(IsValidFileName(longest), 1);
    std::string tooLong(256, 'a');
    EXPECT_EQ(IsValidFileName(tooLong), 0);
    std::string blanks = "   ";
    EXPECT_EQ(IsValidFileName(blanks), 0);
    EXPECT_EQ(blanks, ""); // trimmed in place
    std::string padded = "  name.lad ";
    EXPECT_EQ(IsValidFileName(padded), 1);
    EXPECT_EQ(padded, "name.lad");
    // The length is passed because the literal alone would end at the NUL.
    std::string withNul("a\0b", 3);
    // A NUL has code 0, and minus 0 is still 0, so a name is valid only when the answer is 1, not
    // whenever it is not negative.
    EXPECT_LT(IsValidFileName(withNul), 1);

    // The cast to unsigned char matters where char is signed: \x81 would otherwise be -127 and the
    // expected answer 127 instead of -129.
    for (char c : std::string("\"*/:<>?\\|\x01\x1f\x81\x8d\x8e\x8f\x90\x9d\x9e"))
        EXPECT_EQ(CheckFileNameChar(c), -static_cast<int>(static_cast<unsigned char>(c))) << int(c);
    EXPECT_EQ(CheckFileNameChar('\0'), 0);
    for (char c : std::string("aZ09 .-_@#\x80\x9f\xe9")) EXPECT_EQ(CheckFileNameChar(c), 1) << int(c);
}

TEST(Paths, MakeShortFileNameKeepsEightPortableCharacters)
{
    std::string description = "  my relay-library 2 ";
    // The blank becomes an underscore, letters become upper case and the name stops after eight
    // characters, before the hyphen. The argument itself is only trimmed.
    EXPECT_EQ(MakeShortFileName(description), "MY_RELAY");
    EXPECT_EQ(description, "my relay-library 2");
    std::string accented = "\xe9t\xe9 @1";
    EXPECT_EQ(MakeShortFileName(accented), "T_@1"); // upper-cased É is outside the kept set
}

TEST(Paths, FolderPathsQualifyAndFix)
{
    using namespace cFileIO;
    // An empty path stays empty; a separator added here would turn it into the root.
    EXPECT_EQ(QualifyPath(""), "");
    EXPECT_EQ(QualifyPath("/dir"), "/dir/");
    EXPECT_EQ(QualifyPath("/dir/"), "/dir/");
    EXPECT_EQ(UnqualifyPath("/dir//"), "/dir/"); // exactly one removed
    EXPECT_EQ(UnqualifyPath(""), "");
    EXPECT_EQ(FixPath("/"), "/"); // the root keeps its separator
    EXPECT_EQ(FixPath("/dir/"), "/dir");
    EXPECT_TRUE(IsValidDrive("\\"));
    EXPECT_FALSE(IsValidDrive(""));
}

TEST(Paths, FileNameExtensionAndBaseName)
{
    using namespace cFileIO;
    const PathCase names[] = {{"/dir/file.txt", "file.txt"}, {"/dir/", ""}, {"file.txt", "file.txt"}, {"", ""},
                              {"/dir/ f.txt ", "f.txt"}};
    for (const PathCase& c : names) EXPECT_EQ(GetFileName(c.input), c.expected) << c.input;
    // Only a dot in the file name counts, so the one in /d.x/name gives no extension.
    const PathCase extensions[] = {{"a.b.txt", "txt"}, {"name.", ""}, {"name", ""}, {"/d.x/name", ""}};
    for (const PathCase& c : extensions) EXPECT_EQ(GetExtension(c.input), c.expected) << c.input;
    // The split is at the last dot: a..b keeps its first dot, and .profile has nothing in front of
    // its only one.
    const PathCase bases[] = {{"/x/a.b.txt", "a.b"}, {".profile", ""}, {"a..b", "a."}, {"name", "name"}, {"/x/", ""}};
    for (const PathCase& c : bases) EXPECT_EQ(GetBaseName(c.input), c.expected) << c.input;
}

TEST(Paths, ParentFolderStopsAtTheRoot)
{
    // A closing separator is passed over first, so the parent of /dir/ is the root and not /dir.
    // The root itself and a bare file name have no parent and give an empty text.
    const PathCase cases[] = {
        {"/dir/file.txt", "/dir"}, {"/file.txt", "/"}, {"/dir/", "/"},       {"/", ""},
        {"file.txt", ""},          {"a/b", "a"},       {"/a/ b /c", "/a/b"}, {"\\dir\\f", "/dir"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(cFileIO::GetParentFolderName(c.input), c.expected) << c.input;
}

TEST(Paths, CompactPathToLengthKeepsTheFileName)
{
    const std::string path = "/home/user/Relaywright/Projects/motor.lad";
    EXPECT_EQ(CompactPathToLength(path, 100), path);
    // Seven characters of the start, three dots and the ten of /motor.lad make exactly 20.
    EXPECT_EQ(CompactPathToLength(path, 20), "/home/u.../motor.lad");
    EXPECT_EQ(CompactPathToLength(path, 13), ".../motor.lad");
    // Dots and /motor.lad need 13, so at 8 the file name itself is cut to five characters plus the
    // dots.
    EXPECT_EQ(CompactPathToLength(path, 8), "motor...");
    // The path has 41 characters, so 40 is the longest limit that still forces a cut, and 0 has to
    // give an empty text.
    for (int n : {0, 5, 20, 40}) EXPECT_LE(CompactPathToLength(path, n).size(), static_cast<size_t>(n)) << n;
    // The answer never exceeds the routine's 259 characters, whatever is asked.
    EXPECT_EQ(CompactPathToLength(std::string(400, 'a'), 1000).size(), 259u);
}

TEST(Paths, CompactPathToWidthFitsTheSelectedFont)
{
    gdi::HDC dc = gdi::CreateCompatibleDC(0);
    ASSERT_NE(dc, 0u);
    const std::string path = "/home/user/Relaywright/Projects/motor.lad";
    gdi::SIZE full{};
    ASSERT_TRUE(gdi::GetTextExtentPoint32A(dc, path.c_str(), static_cast<int>(path.size()), &full));
    // A limit equal to the measured width still fits, so nothing is shortened.
    EXPECT_EQ(CompactPathToWidth(path, dc, full.cx), path);
    const std::string shorter = CompactPathToWidth(path, dc, full.cx / 2);
    gdi::SIZE size{};
    ASSERT_TRUE(gdi::GetTextExtentPoint32A(dc, shorter.c_str(), static_cast<int>(shorter.size()), &size));
    EXPECT_LE(size.cx, full.cx / 2);
    EXPECT_NE(shorter.find(".../motor.lad"), std::string::npos) << shorter;
    gdi::DeleteDC(dc);
}
