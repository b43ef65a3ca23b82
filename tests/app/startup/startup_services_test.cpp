/*
 * Checks the decisions and the file work of a start: its warnings, the folder and version tests,
 * where the data root goes, how shipped files get into it and which diagram opens first. The
 * decisions depend on their arguments and, for folder names, on the code page, so many are run
 * from tables. The copying tests call FillDataRoot several times on temporary folders, each call
 * standing for one start. What a call finds on disk, the copies, the marker "Shipped Data
 * Copied.dat" and Relaywright.ini, decides what it does, so the order of steps in those tests
 * matters.
 */
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/settings/program_state.h"
#include "app/startup/first_diagram.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "shared/le_codec.h"
#include "tests/shared/code_page_scope.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace relaywright;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so a test that
// must tell the two apart checks exists() as well.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The folder must exist already, and a failed write is not reported.
// The stream is a temporary, so the file is closed, with its bytes written out, before the next
// statement runs.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// The printing-font warning comes only when no font was found at all, and
// "/nofontcheck" silences it as it does the program-font warning.
TEST(CommandLineSwitches, TheTrueTypeWarningIsDueWithoutAnyFontUnlessFontChecksAreOff)
{
    using Arguments = std::vector<std::string>;
    EXPECT_TRUE(trueTypeWarningDue("", CommandLine(Arguments{})));
    // A name of blanks counts as no font, and a switch other than "/nofontcheck" does not silence
    // the warning.
    EXPECT_TRUE(trueTypeWarningDue("  ", CommandLine(Arguments{"/load", "a.lad"})));
    EXPECT_FALSE(trueTypeWarningDue("DejaVu Sans", CommandLine(Arguments{})));
    EXPECT_FALSE(trueTypeWarningDue("", CommandLine(Arguments{"/nofontcheck"})));
    // The switch is matched without regard to case and works beside a file argument.
    EXPECT_FALSE(trueTypeWarningDue("", CommandLine(Arguments{"/NoFontCheck", "a.lad"})));
}

TEST(StartupChecks, TempFolderWriteTest)
{
    QTemporaryDir folder;
    EXPECT_EQ(TestTempFolder(folder.path().toStdString()), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path().toStdString())); // the probe file is gone
    // The result is the system's error text, which the start can show to the user; an empty string
    // means the folder can be written.
    EXPECT_EQ(TestTempFolder(folder.path().toStdString() + "/missing"), "No such file or directory");
    EXPECT_NE(TestTempFolder("/sys"), ""); // exists, cannot be written (even by root)
}

TEST(StartupChecks, DataFileVersion)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    // The version is a little-endian float in the first four bytes: 00 00 80 3F is 0x3F800000, or
    // 1.0. The length is passed because the literal starts with a zero byte, which would otherwise
    // end the string at once. The five bytes after the number show that a longer file still
    // matches.
    writeBytes(dir + "/one.dat", std::string("\x00\x00\x80\x3F rest", 9));
    writeBytes(dir + "/other.dat", std::string("\xCD\xCC\x8C\x3F", 4));
    writeBytes(dir + "/short.dat", std::string("\x00\x00\x80", 3));
    // A folder under the file's name exists but has no bytes to read; it must give 0 like a
    // missing file, not an error.
    std::filesystem::create_directory(dir + "/folder.dat");
    EXPECT_EQ(CheckDataFileVersion(dir, "one.dat", 1.0f), 1);
    EXPECT_EQ(CheckDataFileVersion(dir, "other.dat", 1.0f), 0);
    EXPECT_EQ(CheckDataFileVersion(dir, "short.dat", 1.0f), 0);
    EXPECT_EQ(CheckDataFileVersion(dir, "folder.dat", 1.0f), 0);
    EXPECT_EQ(CheckDataFileVersion(dir, "missing.dat", 1.0f), 0);
}

TEST(StartupChecks, ScreenSizeAndDpiNotice)
{
    // 800 by 590 is the smallest size that passes; one pixel less in either direction brings the
    // message.
    EXPECT_EQ(screenSizeMessage(800, 590), "");
    EXPECT_NE(screenSizeMessage(799, 590).find("Your current resolution setting is 799x590."), std::string::npos);
    EXPECT_NE(screenSizeMessage(800, 589), "");

    EXPECT_EQ(dpiNoticeText(15, 15, false), "");
    // The notice's 120 is 1440 / 12, twips in an inch over twips per pixel, so it comes from the
    // first argument; the second would give 1440 / 12.5 = 115.2. The 15 above is 96 DPI, which
    // needs no notice, and true as the last argument keeps the notice back.
    const std::string notice = dpiNoticeText(12, 12.5, false);
    EXPECT_NE(notice.find("The current DPI setting on this system is 120.\r\n"), std::string::npos);
    EXPECT_EQ(dpiNoticeText(12, 12.5, true), "");
}

TEST(StartupMessages, CriticalFolderMessageFramesRootAndError)
{
    const std::string hyphens(83, '-');
    // The blanks around the root must not reach the message: the check below expects the path
    // directly between its line breaks.
    const std::string text = criticalFolderMessage("  /home/ann/Documents/ZPK Software/Relaywright ", "Permission denied");
    // rfind with position 0 can match only at the start, so this tests how the message begins.
    EXPECT_EQ(text.rfind("A critical error has been encountered.\r\n\r\nThe Relaywright program", 0), 0u);
    EXPECT_NE(text.find(hyphens + "\r\n/home/ann/Documents/ZPK Software/Relaywright\r\n" + hyphens + "\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("shown below:\r\n" + hyphens + "\r\nPermission denied\r\n" + hyphens), std::string::npos);
    // The message ends with the row of hyphens, with no line break after it.
    EXPECT_EQ(text.substr(text.size() - 83), hyphens);
    EXPECT_NE(criticalFolderMessage("", "x").find("<Unable To Determine The User's Documents Path>"),
              std::string::npos);
}

// A documents folder is kept when the code page can write its name; otherwise "Documents" in the
// home folder is tried, and if that fails too no folder is chosen. No code page is set here, so
// the rows rely on the one in force holding the accented e but no Cyrillic or Japanese letters.
TEST(AppFoldersTest, TheDataRootGoesUnderAFolderTheCodePageCanName)
{
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    const struct {
        const char* documents;
        const char* home;
        // Empty when no folder could be chosen. movedOut is then false, because nothing was moved,
        // and tried names the last folder looked at; tried stays empty when a folder was chosen.
        const char* chosen;
        bool movedOut;
        const char* tried;
    } cases[] = {
        {"/home/ann/Documents", "/home/ann", "/home/ann/Documents", false, ""},
        {"/home/jos\u00e9/Dokumente", "/home/jos\u00e9", "/home/jos\u00e9/Dokumente", false, ""},
        // A Russian desktop's folder, a Japanese one: "Documents" in the home folder stands in.
        {"/home/ann/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b", "/home/ann", "/home/ann/Documents", true, ""},
        {"/home/ann/\u30c9\u30ad\u30e5\u30e1\u30f3\u30c8", "/home/ann/", "/home/ann/Documents", true, ""},
        // No folder in a home folder the code page cannot name either: the last one tried is named.
        {"/home/\u0418\u0432\u0430\u043d/\u0414\u043e\u043a", "/home/\u0418\u0432\u0430\u043d", "", false,
         "/home/\u0418\u0432\u0430\u043d/Documents"},
        {"/home/\u0418\u0432\u0430\u043d/Documents", "/home/\u0418\u0432\u0430\u043d", "", false,
         "/home/\u0418\u0432\u0430\u043d/Documents"},
        {"/srv/\u0414\u043e\u043a", "", "", false, "/srv/\u0414\u043e\u043a"},
        // The desktop names no documents folder at all: nothing was tried.
        {"", "/home/ann", "", false, ""},
    };
    for (const auto& c : cases) {
        const DocumentsChoice choice = chooseNameableDocuments(u(c.documents), u(c.home));
        EXPECT_EQ(choice.folder, u(c.chosen)) << c.documents;
        EXPECT_EQ(choice.movedOut, c.movedOut) << c.documents;
        EXPECT_EQ(choice.tried, u(c.tried)) << c.documents;
    }
}

TEST(AppFoldersTest, TheFolderTheCodePageNamesFollowsTheLanguageSetting)
{
    const QString russian = QString::fromUtf8("/home/ann/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
    const QString greek = QString::fromUtf8("/home/ann/\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1");
    const struct {
        int codePage;
        // A reference to one of the two strings above, which outlive the table.
        const QString& documents;
        bool movedOut;
    } cases[] = {{1251, russian, false}, {1251, greek, true}, {1253, greek, false}, {1253, russian, true},
                 {1252, russian, true}};
    for (const auto& c : cases) {
        // The scope must be in place before the choice is made, since the same path gives
        // different results under it: the Russian folder stays under 1251 and is moved under 1253
        // and 1252.
        const rw::testing::CodePageScope scope(c.codePage);
        const DocumentsChoice choice = chooseNameableDocuments(c.documents, QStringLiteral("/home/ann"));
        EXPECT_EQ(choice.movedOut, c.movedOut) << c.codePage << " " << c.documents.toStdString();
        EXPECT_EQ(choice.folder, c.movedOut ? QStringLiteral("/home/ann/Documents") : c.documents) << c.codePage;
    }
}

TEST(StartupMessages, AMovedOrRefusedDataRootIsNamedWithTheCharactersAndWhatToDo)
{
    const QString documents = QString::fromUtf8("/home/ann/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
    // The first argument is the folder that was passed over, the second the data root used
    // instead; the message must show each as a paragraph of its own.
    const QString moved = movedDataRootMessage(documents, QStringLiteral("/home/ann/Documents/ZPK Software/Relaywright"));
    EXPECT_TRUE(moved.contains(QStringLiteral("\r\n\r\n") + documents + QStringLiteral("\r\n\r\n"))) << moved.toStdString();
    EXPECT_TRUE(moved.contains(QStringLiteral("\r\n\r\n/home/ann/Documents/ZPK Software/Relaywright\r\n\r\n")));
    EXPECT_TRUE(moved.contains(QString::fromUtf8("\"\u0414\" \"\u043e\""))) << "the characters it lacks, as written";
    EXPECT_TRUE(moved.contains(QStringLiteral("LANG"))) << "and what the user can do";

    const QString tried = QString::fromUtf8("/home/\u0418\u0432\u0430\u043d/Documents");
    const QString refused = unnameableDataRootMessage(tried);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The Relaywright cannot start"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("\r\n\r\n") + tried + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(refused.contains(QString::fromUtf8("\"\u0418\"")));
    // A conversion to the code page commonly turns a letter it lacks into a question mark. The
    // user has to see the real letters, so the message may hold no question mark at all.
    EXPECT_FALSE(refused.contains(QLatin1Char('?')));
}

// The marker's text is read as a number with blanks around it ignored: 1.2 chooses the common
// folder as 1 does, while 0 and a word that is no number choose the user's.
TEST(AppFoldersTest, DocumentsBaseByInstallMarker)
{
    EXPECT_EQ(chooseDocumentsBase("1", "/common", "/user"), "/common");
    EXPECT_EQ(chooseDocumentsBase(" 1.2 ", "/common", "/user"), "/common");
    EXPECT_EQ(chooseDocumentsBase("0", "/common", "/user"), "/user");
    EXPECT_EQ(chooseDocumentsBase("yes", "/common", "/user"), "/user");
}

TEST(AppFoldersTest, MembersUnderTheDataRoot)
{
    // The empty second argument leaves the export folder at its place under the data root.
    const AppFolders f = makeAppFolders("/home/ann/Documents", "", "/opt/rw");
    EXPECT_EQ(f.dataRoot, "/home/ann/Documents/ZPK Software/Relaywright");
    EXPECT_EQ(f.temporary, f.dataRoot + "/Temp");
    EXPECT_EQ(f.modifiedLibrary, f.dataRoot + "/Library/Modified Library");
    EXPECT_EQ(f.mainSettingsFile, f.dataRoot + "/Program Files/Relaywright.ini");
    EXPECT_EQ(f.colourSchemeFile, f.dataRoot + "/Program Files/Relaywright Schemes(v2).dat");
    EXPECT_EQ(f.exportFolder, f.dataRoot + "/Export");
    EXPECT_EQ(f.vectorSymbols, f.dataRoot + "/Export/Vector Symbols");
    EXPECT_EQ(f.systemLibrary, f.dataRoot + "/Library/SYS_LIB.SLB");
    // A given export folder is trimmed and takes the place of the whole "Export" path, so "Vector
    // Symbols" lies directly in it, outside the data root.
    EXPECT_EQ(makeAppFolders("/d", " /srv/out ", "/opt").vectorSymbols, "/srv/out/Vector Symbols");
    EXPECT_EQ(installMarkerPath("/home/ann/Documents"),
              "/home/ann/Documents/ZPK Software/Relaywright/Program Files/UserInstall.dat");
}

// After a whole first copy a user's change stays; newly shipped data is added.
TEST(AppFoldersTest, FillDataRootAddsWhatIsMissingAndKeepsTheUsersFiles)
{
    QTemporaryDir program;
    QTemporaryDir root;
    const std::filesystem::path from = program.path().toStdString();
    const std::filesystem::path to = root.path().toStdString();
    // This file lies at the top of the program folder but is copied to "Program Files" under the
    // data root, so the two layouts differ. The library folder below keeps its place.
    writeBytes(from / "Relaywright Schemes(v2).dat", "schemes");
    std::filesystem::create_directories(from / "Sound Effect Libraries" / "Extra");
    writeBytes(from / "Sound Effect Libraries" / "Standard Library.sel", "new");
    writeBytes(from / "unrelated.txt", "not data");
    // An empty result means nothing failed. This first call also marks the copy whole, which the
    // rest of the test builds on.
    ASSERT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    writeBytes(to / "Sound Effect Libraries" / "Standard Library.sel", "the user's");
    // A file added to the shipped ones changes their list, so the marker no longer matches and the
    // next call checks the copy again. Extra was empty during the first call.
    writeBytes(from / "Sound Effect Libraries" / "Extra" / "More.sel", "more");

    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_EQ(readAll(to / "Program Files" / "Relaywright Schemes(v2).dat"), "schemes");
    EXPECT_EQ(readAll(to / "Sound Effect Libraries" / "Standard Library.sel"), "the user's");
    EXPECT_EQ(readAll(to / "Sound Effect Libraries" / "Extra" / "More.sel"), "more");
    EXPECT_FALSE(std::filesystem::exists(to / "unrelated.txt"));
}

// Once the copy is marked whole for the files shipped, a start touches none
// of them: one the user removed comes back when it is read, as a start would
// have restored it; a file that was never shipped is not made up.
TEST(AppFoldersTest, AMarkedCopyIsNotCheckedAtTheStartAndAMissingFileIsRestoredWhenRead)
{
    QTemporaryDir program;
    QTemporaryDir root;
    const std::filesystem::path from = program.path().toStdString();
    const std::filesystem::path to = root.path().toStdString();
    writeBytes(from / "Relaywright Schemes(v2).dat", "schemes");
    std::filesystem::create_directories(from / "Active Help" / "Topics");
    writeBytes(from / "Active Help" / "Topics" / "Contact.txw", "<p>contact</p>");
    std::filesystem::create_directories(from / "Library");
    writeBytes(from / "Library" / "SYS_LIB.SLB", "system");
    ASSERT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    const std::filesystem::path system = to / "Library" / "SYS_LIB.SLB";
    std::filesystem::remove(system);
    // Reading the library brings the removed file back first; without that there would be nothing
    // to open.
    EXPECT_TRUE(readSystemLibraryDirectory(system.string()).opened);
    EXPECT_EQ(readAll(system), "system");
    const std::filesystem::path scheme = to / "Program Files" / "Relaywright Schemes(v2).dat";
    const std::filesystem::path topic = to / "Active Help" / "Topics" / "Contact.txw";
    std::filesystem::remove(scheme);
    std::filesystem::remove(topic);

    // The marker matches the unchanged shipped files, so this call returns without looking for the
    // two that were removed.
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_FALSE(std::filesystem::exists(topic)) << "the start left the shipped files alone";

    // ReadWholeFile restores a missing shipped file before it reads, so the caller gets the bytes
    // and does not see that the copy was gone.
    const std::optional<std::vector<uint8_t>> read = ReadWholeFile(topic.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), "<p>contact</p>");
    // True means that a file was put back; false covers both a file that is present and one that
    // was never shipped. Only the copy's path is passed, and the temporary program folder was
    // named to FillDataRoot alone, so FillDataRoot has to run before a restore can find its
    // source.
    EXPECT_TRUE(RestoreShippedFile(scheme.string()));
    EXPECT_EQ(readAll(scheme), "schemes");
    EXPECT_FALSE(RestoreShippedFile(scheme.string())) << "one that is there stays";
    EXPECT_FALSE(RestoreShippedFile((to / "Active Help" / "Topics" / "Other.txw").string()));
    EXPECT_FALSE(RestoreShippedFile((to / "Program Files" / "Other.dat").string()));
    // Nothing was shipped under this name, so the read gives no value rather than an empty file.
    EXPECT_FALSE(ReadWholeFile((to / "Active Help" / "Other.txw").string()));
}

// The marker names the shipped files by their places under the data root: a
// root reached by another path (moved, or through a link, as a home mounted
// under another name) is a warm root, its files unchecked and its marker
// kept. A marker written when it named absolute places reads as another
// list, so one start checks the copy again and marks it anew.
TEST(AppFoldersTest, TheCopyMarkedWholeStaysWarmUnderAnotherPathAndAnOldMarkerChecksItOnce)
{
    QTemporaryDir program;
    QTemporaryDir homes;
    const std::filesystem::path from = program.path().toStdString();
    writeBytes(from / "Relaywright Schemes(v2).dat", "schemes");
    std::filesystem::create_directories(from / "Library");
    writeBytes(from / "Library" / "SYS_LIB.SLB", "system");
    const std::filesystem::path first = std::filesystem::path(homes.path().toStdString()) / "home";
    const std::filesystem::path moved = std::filesystem::path(homes.path().toStdString()) / "net" / "home";
    const std::filesystem::path linked = std::filesystem::path(homes.path().toStdString()) / "linked";
    const std::filesystem::path inRoot = std::filesystem::path("Program Files") / "Shipped Data Copied.dat";
    const std::filesystem::path library = std::filesystem::path("Library") / "SYS_LIB.SLB";
    // The "home" folder does not exist yet; FillDataRoot creates the root itself.
    ASSERT_TRUE(FillDataRoot(from.string(), first.string()).empty());
    // rename does not create folders, so "net" has to exist first.
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::rename(first, moved);
    std::filesystem::create_directory_symlink(moved, linked);
    std::filesystem::remove(moved / library); // a start that checks the copy restores it
    // Identifies the marker by inode and modification time in nanoseconds: a marker replaced
    // through a rename gets another inode, one written in place another time. It is read through
    // the moved path for both roots, as the link leads to the same file.
    const auto markerStamp = [&] {
        struct stat st {};
        EXPECT_EQ(::stat((moved / inRoot).c_str(), &st), 0);
        return std::pair(st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1'000'000'000ll);
    };
    // Taken after the move, so that only the calls in the loop could change it.
    const auto stamp = markerStamp();

    for (const std::filesystem::path& root : {moved, linked}) {
        EXPECT_TRUE(FillDataRoot(from.string(), root.string()).empty()) << root;
        EXPECT_FALSE(std::filesystem::exists(root / library)) << root << ": the start checked the copy";
        EXPECT_EQ(markerStamp(), stamp) << root << ": the marker was written again";
    }

    // Kept to show below that the marker written anew through the link has the same text as the
    // one written under the first path.
    const std::string current = readAll(moved / inRoot);
    writeBytes(moved / inRoot, "The shipped data was copied whole.\r\nFiles 0123456789abcdef\r\n");
    // The marker's list differs from the shipped files, so this call checks the copy, restores the
    // library removed earlier and writes the marker again.
    EXPECT_TRUE(FillDataRoot(from.string(), linked.string()).empty());
    EXPECT_EQ(readAll(moved / library), "system");
    EXPECT_EQ(readAll(moved / inRoot), current);
    // Removed once more: if the new marker holds, the next call leaves the gap, and a library that
    // comes back would mean a second check.
    std::filesystem::remove(moved / library);
    EXPECT_TRUE(FillDataRoot(from.string(), moved.string()).empty());
    EXPECT_FALSE(std::filesystem::exists(moved / library)) << "checked a second time";
}

// A first start cut off before the copy was marked whole (here: the marker
// gone and a shipped file cut short under its name, as a power loss before
// the flush leaves them) is repaired byte for byte by the next start, which
// marks it whole; a library the user edits after that is never replaced.
TEST(AppFoldersTest, FillDataRootRepairsAFirstCopyCutShortBeforeItsMarker)
{
    QTemporaryDir program;
    QTemporaryDir root;
    const std::filesystem::path from = program.path().toStdString();
    const std::filesystem::path to = root.path().toStdString();
    std::string system(4096, '\0');
    // Gives every byte a value from 0 to 250, in a pattern that repeats after 251 bytes: i = 36
    // gives 252 % 251 = 1. The period does not fit the usual block sizes, so a lost or misplaced
    // block shows in the comparison.
    for (size_t i = 0; i < system.size(); ++i) system[i] = static_cast<char>(i * 7 % 251);
    std::filesystem::create_directories(from / "Library");
    writeBytes(from / "Library" / "SYS_LIB.SLB", system);
    writeBytes(from / "Relaywright Schemes(v2).dat", "schemes");
    const std::filesystem::path copy = to / "Library" / "SYS_LIB.SLB";
    const std::filesystem::path marker = to / "Program Files" / "Shipped Data Copied.dat";

    ASSERT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    ASSERT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    // Leaves the first 1000 of 4096 bytes, a true beginning of the shipped file, which is what
    // marks a copy as cut short.
    std::filesystem::resize_file(copy, 1000);
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_EQ(readAll(copy), system);
    EXPECT_TRUE(std::filesystem::exists(marker));

    // The marker is back by now, so a library that differs from the shipped one in length and
    // content is left alone.
    writeBytes(copy, "the user's library");
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_EQ(readAll(copy), "the user's library");

    // A data root an earlier version filled has no marker, but its settings
    // file says a start completed there: the user's library stays.
    std::filesystem::remove(marker);
    writeBytes(to / "Program Files" / "Relaywright.ini", "[Options]\r\n");
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_EQ(readAll(copy), "the user's library");
}

// Without the marker and the settings file (the user deleted the settings to
// reset them, or a first start ended unsaved after a failed copy), only a
// copy that is missing or cut short is taken for the program's: every other
// difference is the user's edit and stays.
TEST(AppFoldersTest, FillDataRootWithoutMarkerRepairsOnlyCopiesCutShort)
{
    QTemporaryDir program;
    QTemporaryDir root;
    const std::filesystem::path from = program.path().toStdString();
    const std::filesystem::path to = root.path().toStdString();
    // The 40 bytes every case ships; whether a copy counts as cut short is judged against them.
    const std::string shipped = "the shipped library, 40 bytes long......";
    struct Case {
        const char* name;
        std::optional<std::string> copy; // nothing: no copy at all
        bool repaired;
    };
    // A copy is cut short when it is shorter than the shipped file and equals its beginning. The
    // first 17 bytes do, and so does an empty file. "the user's own library" is shorter too, with
    // 22 bytes, but differs from the fifth byte on, so it is the user's. The longer one starts
    // with the whole shipped text and is kept for its length.
    const std::vector<Case> cases = {
        {"Missing.SLB", std::nullopt, true},
        {"Empty.SLB", "", true},
        {"CutShort.SLB", shipped.substr(0, 17), true},
        {"Same.SLB", shipped, false},
        {"EditedSameSize.SLB", "THE" + shipped.substr(3), false},
        {"EditedShorter.SLB", "the user's own library", false},
        {"EditedLonger.SLB", shipped + " and the user's additions", false},
    };
    std::filesystem::create_directories(from / "Library");
    // Made by hand because writeBytes creates no folders and the copies must be there before the
    // first call.
    std::filesystem::create_directories(to / "Library");
    for (const Case& c : cases) {
        writeBytes(from / "Library" / c.name, shipped);
        if (c.copy) writeBytes(to / "Library" / c.name, *c.copy);
    }
    // With a settings file the copies would be taken as those of a completed start, and the cases
    // would test another rule.
    ASSERT_FALSE(std::filesystem::exists(to / "Program Files" / "Relaywright.ini"));
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    // The row without a copy is marked as repaired, so the empty optional is not dereferenced.
    for (const Case& c : cases) EXPECT_EQ(readAll(to / "Library" / c.name), c.repaired ? shipped : *c.copy) << c.name;
    // Copies the user edited do not keep the root from being marked whole.
    EXPECT_TRUE(std::filesystem::exists(to / "Program Files" / "Shipped Data Copied.dat"));
}

// A copy cut off (a file missing, or left empty by a power loss) is completed
// by the next start that ships more, which adds the new data too, and no
// temporary file stays.
TEST(AppFoldersTest, FillDataRootCompletesAnInterruptedCopy)
{
    QTemporaryDir program;
    QTemporaryDir root;
    const std::filesystem::path from = program.path().toStdString();
    const std::filesystem::path to = root.path().toStdString();
    std::filesystem::create_directories(from / "Library");
    writeBytes(from / "Library" / "SYS_LIB.SLB", "system");
    writeBytes(from / "Library" / "Motors.SLB", "motors");
    const std::filesystem::path system = to / "Library" / "SYS_LIB.SLB";
    const std::filesystem::path motors = to / "Library" / "Motors.SLB";

    ASSERT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    std::filesystem::remove(motors);
    writeBytes(system, "");
    // This makes the marker out of date. Without a new shipped file the next call would find the
    // marker matching and leave the missing and the empty library as they are.
    writeBytes(from / "Library" / "Pumps.SLB", "pumps");
    EXPECT_TRUE(FillDataRoot(from.string(), to.string()).empty());
    EXPECT_EQ(readAll(system), "system");
    EXPECT_EQ(readAll(motors), "motors");
    EXPECT_EQ(readAll(to / "Library" / "Pumps.SLB"), "pumps");
    // Copies are written under a temporary name containing ".~rw"; one still present would be a
    // copy that was not finished or cleaned up.
    const auto leftOver = [](const std::filesystem::directory_entry& e) {
        return e.path().filename().string().find(".~rw") != std::string::npos;
    };
    EXPECT_TRUE(std::ranges::none_of(std::filesystem::directory_iterator(to / "Library"), leftOver));
}

// None of the files named here is created, so the choice is made from the inputs alone; whether
// the file can be loaded is not decided here.
TEST(FirstDiagram, FirstCaseThatAppliesWins)
{
    struct Case {
        bool recovery;
        std::vector<std::string> arguments;
        const char* lastDiagram;
        bool loadLast;
        FirstDiagramCase expected;
        const char* path;
    };
    // The rows show the order: an accepted recovery beats the command line, and a file given there
    // beats the last diagram. The last diagram needs a name that is not blank, the setting
    // switched on and no "/noautoload"; the rows that lack one of these fall back to the default
    // template. A "/load" with no file after it names nothing. Quotes around a bare file are
    // removed, and the case of a path is kept.
    const Case cases[] = {
        {true, {"/load", "/a.lad"}, "/last.lad", true, FirstDiagramCase::Recovery, "/tmp/autosave.tmp"},
        {false, {"\"/plans/mixer.lad\""}, "/last.lad", true, FirstDiagramCase::BareFile, "/plans/mixer.lad"},
        {false, {"/load", "/plans/Mixer.lad"}, "", false, FirstDiagramCase::LoadSwitch, "/plans/Mixer.lad"},
        {false, {"/load"}, "", true, FirstDiagramCase::DefaultTemplate, "/t/Default.rpz"},
        {false, {"/noautoload"}, "/last.lad", true, FirstDiagramCase::DefaultTemplate, "/t/Default.rpz"},
        {false, {}, "  ", true, FirstDiagramCase::DefaultTemplate, "/t/Default.rpz"},
        {false, {}, "/last.lad", false, FirstDiagramCase::DefaultTemplate, "/t/Default.rpz"},
        {false, {}, "/last.lad", true, FirstDiagramCase::LastDiagram, "/last.lad"},
    };
    for (const Case& c : cases) {
        // Built anew for each row so that no input carries over from the one before.
        FirstDiagramInputs inputs;
        inputs.recoveryAccepted = c.recovery;
        inputs.recoveryFile = "/tmp/autosave.tmp";
        inputs.commandLine = CommandLine(c.arguments);
        inputs.lastDiagramName = c.lastDiagram;
        inputs.loadLastDiagram = c.loadLast;
        inputs.defaultTemplate = "/t/Default.rpz";
        const FirstDiagramChoice choice = chooseFirstDiagram(inputs);
        EXPECT_EQ(choice.kind, c.expected) << c.path;
        EXPECT_EQ(choice.path, c.path);
    }
    // Only the command line is set, the other inputs keeping their defaults, as the bare file
    // settles the choice. The log names the path twice, as short and as long, and here both are
    // the path as given.
    FirstDiagramInputs bare;
    bare.commandLine = CommandLine({"/plans/mixer.lad"});
    EXPECT_EQ(chooseFirstDiagram(bare).logLines,
              (std::vector<std::string>{"  -no switch/command:", "    - file short: /plans/mixer.lad",
                                        "    - file long: /plans/mixer.lad"}));
}
