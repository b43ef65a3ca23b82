/*
 * Exercises the file and folder routines on real files in a temporary folder that the fixture
 * makes anew for each test. Results come in several forms: an ErrorInfo with number and text, a
 * plain error number with the text filled in through an argument, or a bool. Within a test the
 * steps build on the files left by the earlier ones, so their order matters. The last three tests
 * cover the naming of export files.
 */
#include "app/files/file_routines.h"

#include <fstream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/files/export_file_name.h"
#include "app/files/paths.h"

using namespace relaywright;
namespace fs = std::filesystem;

namespace {

class FileRoutines : public ::testing::Test {
protected:
    // Must stay above root, whose initializer calls dir.path().
    QTemporaryDir dir;
    std::string root = dir.path().toStdString();

    std::string at(const std::string& name) const { return JoinPath(root, name); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Opening this way truncates, so writing a name again replaces its content. The table of
        // ReadFirstTextItem cases relies on that.
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        // Binary mode leaves line ends as they are, which the log test compares byte for byte. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes missing parents too, unlike CreateFolderIfMissing, so src/inner takes one call.
    void makeFolder(const std::string& name) const { fs::create_directories(at(name)); }
};

} // namespace

TEST_F(FileRoutines, ExistenceTests)
{
    write("f.txt", "x");
    makeFolder("sub");
    EXPECT_TRUE(IsExistingFile(at("f.txt")));
    EXPECT_FALSE(IsExistingFile(at("sub"))); // a folder is not a file
    EXPECT_FALSE(IsExistingFile(at("missing")));
    EXPECT_TRUE(IsExistingFolder(at("sub")));
    EXPECT_TRUE(IsExistingFolder(at("sub") + "/"));
    EXPECT_FALSE(IsExistingFolder(at("f.txt")));
    EXPECT_FALSE(IsExistingFolder(""));
    EXPECT_TRUE(IsExistingFolder("/"));
}

TEST_F(FileRoutines, CreateFolderIsOneLevel)
{
    EXPECT_TRUE(CreateFolderIfMissing(at("new")).succeeded());
    EXPECT_TRUE(IsExistingFolder(at("new")));
    EXPECT_TRUE(CreateFolderIfMissing(at("new/")).succeeded()); // already there
    // The parent folder a does not exist and is not made on the way, hence ENOENT.
    const ErrorInfo deep = CreateFolderIfMissing(at("a/b"));
    EXPECT_EQ(deep.number, ENOENT);
    EXPECT_FALSE(deep.text.empty());
    std::string text;
    write("file", "");
    // A file holds the name, so this is an error, whereas CreateFolderIfMissing above accepted a
    // folder that was already there.
    EXPECT_EQ(cFileIO::CreateFolder(at("file"), text), EEXIST);
    EXPECT_FALSE(text.empty());
}

TEST_F(FileRoutines, RenameNeverReplacesAFile)
{
    write("old", "old");
    write("kept", "kept");
    EXPECT_EQ(RenameFile(at("old"), at("kept")).number, EEXIST);
    EXPECT_EQ(read("kept"), "kept");
    // Succeeds only because the refused rename left old in place.
    EXPECT_TRUE(RenameFile(at("old"), at("new")).succeeded());
    EXPECT_EQ(read("new"), "old");
    EXPECT_EQ(RenameFile(at("old"), at("again")).number, ENOENT);
}

TEST_F(FileRoutines, DeleteFilesByNameAndWildcard)
{
    write("a.tmp", "");
    write("B.TMP", "");
    write("c.lad", "");
    makeFolder("d.tmp");
    EXPECT_TRUE(DeleteFiles(at("*.tmp")).succeeded());
    EXPECT_FALSE(IsExistingFile(at("a.tmp")));
    EXPECT_FALSE(IsExistingFile(at("B.TMP"))); // case is ignored, as in the stored names
    EXPECT_TRUE(IsExistingFile(at("c.lad")));
    EXPECT_TRUE(IsExistingFolder(at("d.tmp"))); // folders are never deleted
    // Having nothing to delete counts as success, both for a pattern without matches and for a
    // plain name that is missing.
    EXPECT_TRUE(DeleteFiles(at("*.none")).succeeded());
    EXPECT_TRUE(DeleteFiles(at("missing.lad")).succeeded());
    EXPECT_TRUE(DeleteFiles(at("c.lad")).succeeded());
    EXPECT_FALSE(IsExistingFile(at("c.lad")));
}

TEST_F(FileRoutines, DeleteFilesRefusesAWildcardAtTheRoot)
{
    // These patterns name the real root of the machine, not the fixture's folder, so any pattern
    // added here must be one that is refused. Backslashes, doubled separators and a detour through
    // /tmp/.. all lead to the root and get the same answer.
    for (const char* pattern : {"/*.*", "/*", "\\*.*", "//*.tmp", "/tmp/../*"}) {
        const ErrorInfo refused = DeleteFiles(pattern);
        EXPECT_EQ(refused.number, -1) << pattern;
        EXPECT_EQ(refused.text, "You can not delete all files at the root directory level.");
    }
}

TEST_F(FileRoutines, WildcardsMatchLikeTheStoredPatterns)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A question mark stands for exactly one character, so a does not match a?. In abcabd the
    // first ab is followed by c, so the star of *abd has to take in abc before the rest fits. The
    // pattern *.* also takes a name without a dot.
    const Case cases[] = {{"a.tmp", "*.tmp", true},  {"a.tmpx", "*.tmp", false}, {"noext", "*.*", true},
                          {"ab", "a?", true},        {"a", "a?", false},         {"x.lad", "*", true},
                          {"abcabd", "*abd", true},  {"A.LAD", "a.lad", true},   {"a.lad", "b*", false}};
    for (const Case& c : cases) EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST_F(FileRoutines, CopyFileReplacesTheDestination)
{
    write("src", "new bytes");
    write("dst", "old");
    // Starts non-empty to show that a successful copy clears it.
    std::string text = "stale";
    EXPECT_EQ(cFileIO::CopyFile(at("src"), at("dst"), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(read("dst"), "new bytes");
    EXPECT_EQ(cFileIO::CopyFile(at("missing"), at("dst"), text), ENOENT);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(read("dst"), "new bytes"); // a failed copy leaves the destination alone
}

TEST_F(FileRoutines, CopyMoveAndDeleteFolders)
{
    makeFolder("src/inner");
    write("src/inner/f", "data");
    makeFolder("existing");
    EXPECT_TRUE(cFileIO::CopyFolder(at("src"), at("existing"), false)); // into an existing folder
    EXPECT_EQ(read("existing/src/inner/f"), "data");
    // The folder copy does not exist yet, so the contents of src land directly in it. In the
    // existing folder above they went one level deeper, under existing/src.
    EXPECT_TRUE(cFileIO::CopyFolder(at("src") + "/", at("copy"), false)); // as a new folder
    EXPECT_EQ(read("copy/inner/f"), "data");
    EXPECT_FALSE(cFileIO::CopyFolder(at("src"), at("src/inner"), false)); // never into itself
    EXPECT_FALSE(cFileIO::CopyFolder(at("missing"), at("x"), false));

    // With true as the last argument the source is removed once copied, which makes it a move.
    EXPECT_TRUE(cFileIO::CopyFolder(at("copy"), at("moved"), true));
    EXPECT_FALSE(IsExistingFolder(at("copy")));
    EXPECT_EQ(read("moved/inner/f"), "data");

    EXPECT_TRUE(cFileIO::DeleteFolder(at("moved")));
    EXPECT_FALSE(IsExistingFolder(at("moved")));
    // Unlike DeleteFiles with a missing name, deleting a folder that is already gone is a failure.
    EXPECT_FALSE(cFileIO::DeleteFolder(at("moved")));
    EXPECT_FALSE(cFileIO::DeleteFolder("/"));
}

TEST_F(FileRoutines, FolderContentsAppendAfterTheLastElement)
{
    write("b.lad", "12345");
    write("a.LAD", "");
    write("c.txt", "");
    makeFolder("sub.lad");
    // The element already in the list stays, and the results go behind it: the first hit is at
    // index 1, and the returned count leaves the old element out.
    TextArray list{""};
    // Gives 3 and not 4: sub.lad fits *.lad, but a last argument of 0 takes files only. With 1 it
    // takes folders, and 2 gives nothing. The blank after the comma is not part of the second
    // pattern.
    EXPECT_EQ(cFileIO::GetFolderContents(root, "*.lad, *.txt", 0, list, 0), 3);
    // In name order, although b.lad was written before a.LAD.
    EXPECT_EQ(list, (TextArray{"", "a.LAD", "b.lad", "c.txt"}));
    TextArray folders{""};
    EXPECT_EQ(cFileIO::GetFolderContents(root + "/", "*", 0, folders, 1), 1);
    EXPECT_EQ(folders, (TextArray{"", "sub.lad"}));
    TextArray nothing{""};
    EXPECT_EQ(cFileIO::GetFolderContents(root, "*", 0, nothing, 2), 0);

    TextArray info{""};
    cFileIO::GetFolderContents(root, "b.lad", 1, info, 0);
    ASSERT_EQ(info.size(), 2u);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The three commas counted next mean four fields, of which name and size are checked.
    EXPECT_EQ(info[1].rfind("b.lad,5 bytes,", 0), 0u) << info[1];
    EXPECT_EQ(std::count(info[1].begin(), info[1].end(), ','), 3);
}

TEST_F(FileRoutines, FileDatesOfReadableFilesOnly)
{
    write("f", "x");
    FileDates dates;
    ASSERT_EQ(GetFileDates(at("f"), dates), 1);
    const DateValue now = toDateValue(QDateTime::currentDateTime());
    // The file was stamped before now was read, so the two are compared with a tolerance and not
    // for equality.
    EXPECT_NEAR(dates.written, now, 1.0 / 24);
    EXPECT_LE(dates.created, dates.written);
    // Distinct starting values show that a call answering 0, for a missing file or for a folder,
    // leaves the caller's dates alone.
    FileDates untouched{1, 2, 3};
    EXPECT_EQ(GetFileDates(at("missing"), untouched), 0);
    EXPECT_EQ(GetFileDates(root, untouched), 0);
    EXPECT_EQ(untouched.created, 1);
    EXPECT_EQ(untouched.written, 3);
}

TEST_F(FileRoutines, AppendLinesAndReadTheFirstItem)
{
    EXPECT_TRUE(AppendLineToFile(at("log"), "one").succeeded());
    EXPECT_TRUE(AppendLineToFile(at("log"), "two").succeeded());
    // The first call had to create the log and the second to add to it.
    EXPECT_EQ(read("log"), "one\r\ntwo\r\n");
    EXPECT_EQ(AppendLineToFile(at("no/such/log"), "x").number, ENOENT);

    struct Case {
        const char* content;
        const char* item;
    };
    // An unquoted item ends at a comma or line end and loses the blanks around it. Quotes protect
    // a comma, so "a, b" stays whole, and a missing closing quote lets the item run to the end.
    const Case cases[] = {{"  12, rest", "12"},      {"\"a, b\",c", "a, b"}, {"word  \r\nnext", "word"},
                          {"\"open quote", "open quote"}, {"", ""},          {"   ", ""}};
    for (const Case& c : cases) {
        write("result", c.content);
        EXPECT_EQ(ReadFirstTextItem(at("result")), c.item) << c.content;
    }
    EXPECT_EQ(ReadFirstTextItem(at("missing")), "");
}

TEST_F(FileRoutines, LongPathIsTheTrimmedPath)
{
    EXPECT_EQ(GetLongPath("   "), "");
    EXPECT_EQ(GetLongPath(" /a/b.lad "), "/a/b.lad");
}

TEST_F(FileRoutines, ExportNamesFollowTheProjectThePartAndTheExtension)
{
    struct Row {
        std::string project;
        int32_t part;
        std::string extension;
        std::string name;
    };
    // The same rows stand in the ExportFileName suite, so a changed naming rule has to be carried
    // into both tables.
    const Row rows[] = {
        {"", kWireLabelsPart, "pdf", "New Project(Wire Labels).pdf"},
        {"  ", kLadderDiagramPart, "dxf", "New Project(Ladder Diagram).dxf"},
        {"Plant.lad", kLadderDiagramPart, "pdf", "Plant(Ladder Diagram).pdf"},
        {"Plant.v2.lad", kDocumentPart, "rtf", "Plant.v2(Document).rtf"},
        {"Plant", kWorkbookPart, "pdf", "Plant(Workbook).pdf"},
        {"Plant.lad", kNotesPart, "", "Plant(Notes).tmp"},
        {"Plant.lad", kNoExportPart, "pdf", "Plant.pdf"},
        {"Plant.lad", 5, "pdf", "Plant.pdf"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MakeExportFileName(r.project, r.part, root, r.extension, false, false, false), r.name) << r.name;
    // The second flag puts the folder in front; the rows above, without it, expect the bare name.
    EXPECT_EQ(MakeExportFileName("Plant.lad", kNoExportPart, root, "pdf", false, true, false), at("Plant.pdf"));
}

TEST_F(FileRoutines, ExportNamesCountUpPastExistingFilesOnly)
{
    write("New Project(Wire Labels).pdf", "x");
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", false, false, false),
              "New Project(Wire Labels).pdf");
    // Numbers start at 1 and follow the part. The first number that no file has taken is used.
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", true, false, false),
              "New Project(Wire Labels)(1).pdf");
    write("New Project(Wire Labels)(1).pdf", "x");
    fs::create_directories(at("New Project(Wire Labels)(2).pdf")); // a folder is no file
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, root, "pdf", true, false, false),
              "New Project(Wire Labels)(2).pdf");
}

TEST_F(FileRoutines, ExportNameOfAMissingFolderIsEmptyAndCreatingMakesTheEmptyFile)
{
    EXPECT_EQ(MakeExportFileName("", kWireLabelsPart, at("missing"), "pdf", true, true, true), "");
    EXPECT_FALSE(fs::exists(at("missing")));
    const std::string made = MakeExportFileName("Plant.lad", kLadderDiagramPart, root, "pdf", true, true, true);
    ASSERT_EQ(made, at("Plant(Ladder Diagram).pdf"));
    EXPECT_TRUE(fs::is_regular_file(made));
    EXPECT_EQ(fs::file_size(made), 0u);
    // Without counting up an existing file is named and left as it was.
    write("Kept(Notes).pdf", "contents");
    EXPECT_EQ(MakeExportFileName("Kept.lad", kNotesPart, root, "pdf", false, false, true), "Kept(Notes).pdf");
    // The word "contents" is 8 bytes long; a size of 0 would mean that the create flag had emptied
    // the file.
    EXPECT_EQ(fs::file_size(at("Kept(Notes).pdf")), 8u);
    // A name that cannot be made gives nothing.
    fs::create_directories(at("Blocked(Notes).pdf"));
    // A folder does not count as an existing file when names are counted up, but it does keep a
    // file of that name from being created.
    EXPECT_EQ(MakeExportFileName("Blocked.lad", kNotesPart, root, "pdf", false, false, true), "");
}
