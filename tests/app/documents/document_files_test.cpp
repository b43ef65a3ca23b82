// Document files: stream types and paths, the export (proposed name, settings,
// every kind read back by other programs and by our own readers), loading
// with its messages and encodings, inserting a text file by the chosen type,
// and the documents of a new project.

#include "app/documents/document_files.h"

#include "app/documents/document_formats.h"
#include "app/documents/document_page.h"
#include "app/documents/document_services.h"
#include "app/files/app_folders.h"
#include "app/options/file_browser.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/documents/document_lists.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QTextBlock>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode so that bytes such as E9 and line ends arrive as they were written. A file
// that cannot be opened gives an empty string and no error.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What another program prints for a file (unrtf is told --nopict: it would
// write the pictures it meets into the current folder).
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Gives the program 60 seconds. A program that could not be started ends up here too, because
    // waitForFinished then returns false.
    if (!process.waitForFinished(60000)) return "(did not finish)";
    // Standard error follows standard output, so a Python traceback shows up in the failure text,
    // and a script expected to print nothing is compared with an empty string. The exit code is
    // not looked at.
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

// A document's text lines, trimmed, without pictures and empty lines.
std::vector<std::string> textLines(const QTextDocument& text)
{
    std::vector<std::string> lines;
    // Qt puts one object replacement character in the plain text for each picture. Removing it
    // before the trim turns "A picture: " with its picture into "A picture:", and a line that held
    // only a picture becomes empty and drops out. Table cells come out on lines of their own.
    for (QString line : text.toPlainText().remove(QChar::ObjectReplacementCharacter).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    }
    return lines;
}

// Gives each test its own data folder and output folder, a recorder for message boxes and a file
// browser that never opens: the handler notes each request and returns the current answer. An
// answer left as constructed counts as a cancelled choice. The program-wide state that the tests
// change is saved in SetUp and put back in TearDown.
class DocumentFiles : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        // Comes first, because folder, on which the rest is built, belongs to the base class.
        // TearDown runs the other way round and calls the base last.
        testing::SettingsFolderTest::SetUp();
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        // Document names without a folder are looked up in Documents below this root, which is why
        // that folder is created here.
        folders.dataRoot = folder;
        setAppFolders(folders);
        fs::create_directories(fs::path(folder) / "Documents");
        out = (fs::path(folder) / "out").string();
        fs::create_directories(out);
        savedProject_ = project();
        // The same buffer is passed with 0 here and with 1 in TearDown, which carries the label
        // page over the test.
        ACCESSLABELDOCUMENT(0, savedLabels_);
        // The handler captures this, so it must not outlive the fixture; TearDown installs the
        // previous one again. It returns whatever answer holds at the moment of the call, so a
        // test sets answer before the action that asks.
        previousBrowser_ = SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        SetFileBrowserHandler(std::move(previousBrowser_));
        ACCESSLABELDOCUMENT(1, savedLabels_);
        project() = savedProject_;
        setAppFolders(savedFolders_);
        testing::SettingsFolderTest::TearDown();
    }

    // A reference into the program's settings, not a copy: assigning to its name in a test changes
    // what the program sees, until TearDown writes savedProject_ back.
    static FileLocation& project() { return programSettings().fileLocations[kLadderDiagramFiles]; }
    static std::string pathSetting(const char* key)
    {
        // The default "(none)" tells a key that was never written from one that was, so a test can
        // check that a cancelled or failed action left no setting behind.
        return iniText(GetIniValue("", "Paths", key, std::string("(none)"), kIniText));
    }
    // Writes the bytes unchanged, replacing a file of the same name, and returns the full path.
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // path is handed out. A folder within the name must already exist.
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = fs::path(folder) / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Prepares the next ExportDocument call: the browser will answer with this name in the output
    // folder, and the stored export folder is one that exists. The answer stays in force until it
    // is changed, so each export in a loop needs its own call.
    void chooseToSave(const std::string& name)
    {
        answer = {false, out, name};
        WriteIniValue(MainSettingsFile(), "Paths", "Export Microsoft Word Path", out);
    }

    // The documents are reached through program-wide functions and so outlive a test. As a member,
    // this object is built before SetUp runs and destroyed after TearDown.
    document_test::ClearedDocuments cleared_;
    testing::MessageRecorder messages;
    std::vector<FileBrowserRequest> requests;
    FileBrowserAnswer answer;
    std::string out;

private:
    AppFolders savedFolders_;
    FileLocation savedProject_;
    rw::WireLabelPage savedLabels_{};
    FileBrowserHandler previousBrowser_;
};

TEST_F(DocumentFiles, StreamTypesAndDocumentPaths)
{
    // The type follows from the extension alone, in upper or lower case, and none of these files
    // exists. Spaces around the path are dropped, so " i.txt " is text. In "dir.txt/h" the dot
    // belongs to the folder, so the type is 0, as for an unknown extension.
    const std::pair<const char*, int16_t> types[] = {
        {"a.Doc", 9},  {"a.doc", 9}, {"A.DOC", 9}, {"b.docx", 13}, {"c.TXT", 1}, {"d.rtf", 5}, {"e.htm", 4},
        {"f.HTML", 4}, {"noext", 0}, {"g.pdf", 0}, {"dir.txt/h", 0}, {" i.txt ", 1}, {"", 0}};
    for (const auto& [path, type] : types) EXPECT_EQ(GetDocumentStreamType(path), type) << path;

    // A bare name is trimmed and placed in the Documents folder, an absolute path is kept as it
    // is, and a blank one stays empty instead of turning into the folder itself.
    EXPECT_EQ(GetDocumentPath(" a.txt "), (fs::path(folder) / "Documents" / "a.txt").string());
    EXPECT_EQ(GetDocumentPath("/srv/lessons/a.txt"), "/srv/lessons/a.txt");
    EXPECT_EQ(GetDocumentPath("   "), "");
}

// The answer is left as constructed, so each of the four exports asks once and is then cancelled.
TEST_F(DocumentFiles, ExportProposesTheProjectAndPartAndCancelWritesNothing)
{
    WriteIniValue(MainSettingsFile(), "Paths", "Export Microsoft Word Path", out);
    // The proposal drops the project's extension and adds the document's name and the extension of
    // the kind: "Plant.lad" becomes "Plant(Workbook).txt" for both text kinds. With an empty
    // project name it starts with "New Project".
    project().name = "Plant.lad";
    ExportDocument(kWorkbookDocumentIndex, 4); // ANSI
    ExportDocument(kWorkbookDocumentIndex, 5); // Unicode
    project().name = "";
    ExportDocument(kWorkbookDocumentIndex, 2);
    // The stored folder does not exist this time. The browser is still asked, but with an empty
    // name.
    WriteIniValue(MainSettingsFile(), "Paths", "Export Microsoft Word Path", out + "/gone");
    ExportDocument(kWorkbookDocumentIndex, 2);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].name, "Plant(Workbook).txt");
    EXPECT_EQ(requests[1].name, "Plant(Workbook).txt");
    EXPECT_EQ(requests[2].name, "New Project(Workbook).docx");
    EXPECT_EQ(requests[3].name, "");
    EXPECT_EQ(requests[0].folder, out);
    EXPECT_EQ(pathSetting("Export Microsoft Word Path"), out + "/gone"); // no cancelled choice wrote it
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(messages.shown.empty());
}

// Exports one filled document in each of the seven kinds, then reads the results twice: with other
// programs, which shows that the files are valid outside this one, and with the program's own
// loader, which shows that the text survives the round trip.
TEST_F(DocumentFiles, ExportsReadBackElsewhereAndBySelf)
{
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillFixtureDocument(workbook);
    struct Case {
        int32_t kind;
        const char* name;
    };
    // The kind number selects the format and the name only supplies the file, so each number has
    // to be paired with its matching extension.
    for (const Case& c : {Case{1, "w.doc"}, Case{2, "w.docx"}, Case{3, "w.pdf"}, Case{4, "ansi.txt"},
                          Case{5, "unicode.txt"}, Case{6, "w.rtf"}, Case{7, "w.htm"}}) {
        chooseToSave(c.name);
        ExportDocument(kWorkbookDocumentIndex, c.kind);
        // An assertion that stops the test, since the checks below would otherwise only report
        // unreadable files.
        ASSERT_TRUE(fs::exists(fs::path(out) / c.name)) << c.name;
    }
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const auto at = [&](const char* name) { return QString::fromStdString((fs::path(out) / name).string()); };

    // The bytes tell the two text kinds apart: an accented e is the single byte E9 in the ANSI
    // file and the pair C3 A9, its UTF-8 form, in the Unicode file. The hex escape ends at the t,
    // which is no hex digit.
    EXPECT_NE(readAll(fs::path(out) / "ansi.txt").find("\xE9t\xE9"), std::string::npos);
    EXPECT_NE(readAll(fs::path(out) / "ansi.txt").find("A picture: \n"), std::string::npos) << "no mark for a picture";
    EXPECT_NE(readAll(fs::path(out) / "unicode.txt").find("\xC3\xA9t\xC3\xA9"), std::string::npos);
    EXPECT_NE(run("pdfinfo", {at("w.pdf")}).find("Pages:"), std::string::npos);
    // The final "-" makes pdftotext print to standard output, where run can collect it, instead of
    // writing a text file.
    const std::string pdfText = run("pdftotext", {at("w.pdf"), "-"});
    EXPECT_NE(pdfText.find("Motor starter: a workbook"), std::string::npos) << pdfText;
    EXPECT_NE(pdfText.find("R3C2"), std::string::npos);
    // Debian's python, which python3-docx serves (another python may come first on the path).
    const std::string docx = run("/usr/bin/python3", {"-c",
                                             "import docx,sys\n"
                                             "d=docx.Document(sys.argv[1])\n"
                                             "print('\\n'.join(p.text for p in d.paragraphs))\n"
                                             "print('\\n'.join(c.text for t in d.tables for r in t.rows for c in r.cells))\n"
                                             "print('pictures:', len(d.inline_shapes))",
                                             at("w.docx")});
    EXPECT_NE(docx.find("Motor starter: a workbook"), std::string::npos) << docx;
    EXPECT_NE(docx.find("R3C2"), std::string::npos) << docx;
    EXPECT_NE(docx.find("pictures: 1"), std::string::npos) << docx;
    // The .doc export goes through the same RTF reader as the .rtf one, because it is rich text
    // under a Word extension.
    for (const char* rtf : {"w.rtf", "w.doc"}) {
        const std::string text = run("unrtf", {"--nopict", "--text", at(rtf)});
        EXPECT_NE(text.find("Motor starter: a workbook"), std::string::npos) << rtf << "\n" << text;
        EXPECT_NE(text.find("R2C1"), std::string::npos) << rtf;
    }
    EXPECT_NE(readAll(fs::path(out) / "w.htm").find("Motor starter: a workbook"), std::string::npos);
    EXPECT_EQ(pathSetting("Export Microsoft Word Path"), out);

    // Each file is loaded into the Notes document, so the Workbook keeps the original text to
    // compare with. The names here are also what the loader picks its reader by.
    for (const char* ours : {"w.rtf", "w.docx", "w.doc", "w.htm", "unicode.txt"}) {
        ASSERT_EQ(LoadTextDocument(kNotesDocumentIndex, (fs::path(out) / ours).string()), 0) << ours;
        EXPECT_EQ(textLines(documentContent(kNotesDocumentIndex).text()), textLines(workbook.text())) << ours;
        const int16_t type = GetDocumentStreamType(ours);
        // textLines strips the picture marks, so a lost picture would pass the comparison above.
        // For the RTF and Word kinds the mark is therefore counted on its own, and exactly one
        // must come back.
        if (type == kStreamRtf || type == kStreamWord || type == kStreamWord97) {
            const QString loaded = documentContent(kNotesDocumentIndex).text().toPlainText();
            EXPECT_EQ(loaded.count(QChar::ObjectReplacementCharacter), 1) << ours << ": the picture";
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// An export over a file the user may not write (a handed-out copy marked
// read only) leaves it byte for byte, and the user is told, whatever its kind.
TEST_F(DocumentFiles, AnExportOverAFileTheUserMayNotWriteLeavesItAndSaysSo)
{
    document_test::fillFixtureDocument(documentContent(kWorkbookDocumentIndex));
    // Everyone may write in the folder, so the refusal has to come from the file's own
    // permissions. It also means that an export which replaced the file with a new one would
    // succeed, and the check of the old content would catch it.
    fs::permissions(out, fs::perms::all);
    for (const auto& [kind, name] : {std::pair{6, "locked.rtf"}, std::pair{2, "locked.docx"},
                                     std::pair{4, "locked.txt"}, std::pair{3, "locked.pdf"}}) {
        const fs::path file = fs::path(out) / name;
        std::ofstream(file) << "handed out";
        // Root is not held back by permission bits and would own a file it has just made. In that
        // case the file goes to another user id, and the export below runs as an ordinary user.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        }
        // Comes after the content is written, as the file is read only from here on.
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        messages.shown.clear();
        chooseToSave(name);
        {
            // The inner block limits the ordinary user's rights to the export; the checks and the
            // next round run after this object is gone.
            const program_test::AsOrdinaryFileUser ordinary;
            ExportDocument(kWorkbookDocumentIndex, kind);
        }
        EXPECT_EQ(readAll(file), "handed out") << name;
        // Exactly one message per export. The recorder is emptied in each round, so an earlier
        // kind's message cannot count for this one.
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        EXPECT_NE(messages.shown[0].text.find("permission"), std::string::npos) << messages.shown[0].text;
    }
}

// Lists made in the pane go out as lists other programs read and come back
// the same; a Word file made elsewhere loads with its lists, which its PDF shows.
TEST_F(DocumentFiles, ListsGoOutAndComeBackAsLists)
{
    QTextDocument& workbook = documentContent(kWorkbookDocumentIndex).text();
    document_test::fillWithLists(workbook);
    // Checks the starting point first, so that a difference further down must come from writing or
    // reading a file.
    ASSERT_EQ(document_test::listLines(workbook), document_test::filledListLines());
    const auto at = [&](const char* name) { return QString::fromStdString((fs::path(out) / name).string()); };
    for (const auto& [kind, name] : {std::pair{6, "lists.rtf"}, std::pair{2, "lists.docx"}, std::pair{1, "lists.doc"}}) {
        chooseToSave(name);
        ExportDocument(kWorkbookDocumentIndex, kind);
        // Loaded into Notes while the Workbook stays the source, so each format starts from the
        // original lists and not from the result of the round before.
        ASSERT_EQ(LoadTextDocument(kNotesDocumentIndex, at(name).toStdString()), 0) << name;
        EXPECT_EQ(document_test::listLines(documentContent(kNotesDocumentIndex).text()), document_test::filledListLines())
            << name;
    }
    chooseToSave("lists.pdf");
    // Notes still holds the lists loaded last, from lists.doc, so this PDF shows lists that have
    // been through a file. Its first page is turned into a picture to look at; nothing here checks
    // it.
    ExportDocument(kNotesDocumentIndex, 3);
    run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", at("lists.pdf"),
                     QString::fromStdString(::testing::TempDir() + "document_lists_loaded")});
    // Each paragraph's numbering and its level's format as python-docx reads them.
    const std::string docx = run("/usr/bin/python3", {"-c",
                                                      "import docx,sys\n"
                                                      "d=docx.Document(sys.argv[1])\n"
                                                      "n=d.part.numbering_part.element\n"
                                                      "for p in d.paragraphs:\n"
                                                      "  pr=p._p.pPr\n"
                                                      "  if pr is None or pr.numPr is None:\n"
                                                      "    print(p.text); continue\n"
                                                      "  i,l=pr.numPr.numId.val,pr.numPr.ilvl.val\n"
                                                      "  a=n.num_having_numId(i).abstractNumId.val\n"
                                                      "  f=n.xpath('w:abstractNum[@w:abstractNumId=\"%d\"]/w:lvl[@w:ilvl=\"%d\"]"
                                                      "/w:numFmt/@w:val'%(a,l))\n"
                                                      "  print(p.text,i,l,f[0])",
                                                      at("lists.docx")});
    // After the text come the list number, the level and the format. The paragraph "between" has
    // none, yet "Press stop" still belongs to list 2, so its count goes on with 2 instead of
    // starting again at 1.
    EXPECT_EQ(docx, "Parts\nContactor 1 0 bullet\ncoil 1 1 bullet\ncontacts 1 1 bullet\nRelay 1 0 bullet\nSteps\n"
                    "Press start 2 0 decimal\nmotor runs 2 1 lowerLetter\nbetween\nPress stop 2 0 decimal\n");
    // A reader without lists shows each item's mark (unrtf's text shows bullets as it likes).
    const std::string rtf = run("unrtf", {"--nopict", "--text", at("lists.rtf")});
    for (const char* mark : {"1.", "(a)", "2."}) EXPECT_NE(rtf.find(mark), std::string::npos) << mark << "\n" << rtf;

    // The script prints nothing when it works, so any output, such as a Python error, fails the
    // test here and not later at the load.
    ASSERT_EQ(run("/usr/bin/python3", {"-c",
                                       "import docx,sys\n"
                                       "d=docx.Document()\n"
                                       "d.add_paragraph('Tools')\n"
                                       "for t,s in (('Meter','List Bullet'),('leads','List Bullet 2'),\n"
                                       "            ('Switch off','List Number'),('Test','List Number')):\n"
                                       "  d.add_paragraph(t,style=s)\n"
                                       "d.save(sys.argv[1])",
                                       at("made.docx")}),
              "");
    // These paragraphs get their lists through named styles and not through numbering of their
    // own, so the loader has to follow the style to find the mark.
    ASSERT_EQ(LoadTextDocument(kNotesDocumentIndex, at("made.docx").toStdString()), 0);
    QTextDocument& notes = documentContent(kNotesDocumentIndex).text();
    // "leads" has a style of its own and not a deeper level of the first list, so its line looks
    // like that of "Meter"; only the margin compared below shows that it stands further in.
    EXPECT_EQ(document_test::listLines(notes),
              (std::vector<std::string>{"Tools", "* Meter", "* leads", "1. Switch off", "2. Test"}));
    EXPECT_GT(notes.findBlockByNumber(2).blockFormat().leftMargin(), notes.findBlockByNumber(1).blockFormat().leftMargin())
        << "the second bullet style stands further in";
    chooseToSave("made.pdf");
    ExportDocument(kNotesDocumentIndex, 3);
    // The layout option keeps a mark and its text on one line, so that "1. Switch" can be found as
    // one piece.
    const std::string pdf = run("pdftotext", {"-layout", at("made.pdf"), "-"});
    EXPECT_NE(pdf.find("1. Switch"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("2. Test"), std::string::npos) << pdf;
    run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", at("made.pdf"),
                     QString::fromStdString(::testing::TempDir() + "document_lists_pdf")});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentFiles, PdfCarriesHeadersFootersAndThePageAsItLies)
{
    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    document_test::fillDocumentWithHeaders(notes, 3, true);
    // Only the flag is set; the export has to turn the page by itself.
    notes.page.landscape = 1;
    chooseToSave("notes.pdf");
    ExportDocument(kNotesDocumentIndex, 3);
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const QString pdf = QString::fromStdString(out + "/notes.pdf");
    const std::string info = run("pdfinfo", {pdf});
    // The sizes are points, 72 to the inch: 792 by 612 is 11 by 8.5 inches, so the long side lies
    // across.
    EXPECT_NE(info.find("792 x 612 pts (letter)"), std::string::npos) << info;
    const std::string text = run("pdftotext", {"-layout", pdf, "-"});
    // The first page's own header and the running footer both have to appear, so the text must
    // cover more than one page and each page must take the right band.
    EXPECT_NE(text.find("First page header: Relay logic"), std::string::npos) << text;
    EXPECT_NE(text.find("Running footer: instructor's copy"), std::string::npos);
    EXPECT_NE(text.find("Lesson 3: the start and stop station"), std::string::npos);
    run("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "2", pdf,
                     QString::fromStdString(::testing::TempDir() + "document_export_pdf")});
}

// A landscape page with half-inch margins, a header and a footer and the
// first page's own: Word and RTF files carry them to other programs and back.
TEST_F(DocumentFiles, WordAndRtfCarryThePageHeadersAndFooters)
{
    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    document_test::fillDocumentWithHeaders(notes, 3, true);
    notes.page.landscape = 1;
    // Margins and distances are in twips, 1440 to the inch, so 720 is half an inch. The header and
    // footer distances differ, which makes a swap of the two visible.
    notes.page.left = notes.page.right = notes.page.top = notes.page.bottom = 720;
    notes.page.headerDistance = 500;
    notes.page.footerDistance = 400;
    const auto at = [&](const char* name) { return QString::fromStdString((fs::path(out) / name).string()); };
    for (const auto& [kind, name] : {std::pair{2, "bands.docx"}, std::pair{6, "bands.rtf"}, std::pair{1, "bands.doc"}}) {
        chooseToSave(name);
        ExportDocument(kNotesDocumentIndex, kind);
    }
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const std::string docx = run("/usr/bin/python3", {"-c",
                                                      "import docx,sys\n"
                                                      "s=docx.Document(sys.argv[1]).sections[0]\n"
                                                      "print(int(s.orientation), s.page_width.twips, s.page_height.twips)\n"
                                                      "print(s.left_margin.twips, s.right_margin.twips, s.top_margin.twips,"
                                                      " s.bottom_margin.twips, s.header_distance.twips,"
                                                      " s.footer_distance.twips)\n"
                                                      "print(s.different_first_page_header_footer)\n"
                                                      "for b in (s.header, s.footer, s.first_page_header, s.first_page_footer):\n"
                                                      "  print('|'.join(p.text for p in b.paragraphs))",
                                                      at("bands.docx")});
    // The first line shows orientation 1 with a width of 15840 and a height of 12240 twips, that
    // is 11 by 8.5 inches. Then follow the margins with the two distances, the switch for a
    // separate first page, and the four bands in the order the script asks for them.
    EXPECT_EQ(docx, "1 15840 12240\n720 720 720 720 500 400\nTrue\nRunning header: Relay logic workbook\n"
                    "Running footer: instructor's copy\nFirst page header: Relay logic\nFirst page footer\n");
    // unrtf reads the body (it shows neither the page nor the bands).
    for (const char* rtf : {"bands.rtf", "bands.doc"}) {
        const std::string text = run("unrtf", {"--nopict", "--text", at(rtf)});
        EXPECT_NE(text.find("Lesson 3: the start and stop station"), std::string::npos) << rtf << "\n" << text;
    }
    for (const char* name : {"bands.docx", "bands.rtf", "bands.doc"}) {
        ASSERT_EQ(LoadTextDocument(kWorkbookDocumentIndex, at(name).toStdString()), 0) << name;
        const DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
        // The expected page is the exported one except for view mode and zoom: those belong to the
        // document that loads the file and must stay as they are there.
        docfile::PageSettings expected = notes.page;
        expected.viewMode = workbook.page.viewMode;
        expected.zoom = workbook.page.zoom;
        EXPECT_EQ(workbook.page, expected) << name;
        // Each area is one bit: 1 is the running header and 4 the running footer, 2 and 8 are the
        // other two bands. A band that did not arrive is a null pointer, so that is checked before
        // its text is read.
        for (int32_t area : {1, 2, 4, 8}) {
            ASSERT_NE(workbook.areaText(area), nullptr) << name << " " << area;
            EXPECT_EQ(textLines(*workbook.areaText(area)), textLines(*notes.areaText(area))) << name << " " << area;
        }
        EXPECT_EQ(textLines(workbook.text()), textLines(notes.text())) << name;
    }
}

// Word and RTF files made elsewhere open with their page and bands: a page
// the documents cannot take is passed over, a file without bands leaves none.
TEST_F(DocumentFiles, OpenedFilesBringTheirPageAndBands)
{
    const auto at = [&](const char* name) { return QString::fromStdString((fs::path(out) / name).string()); };
    // Made with python-docx, so the loader meets a file that this program's export had no part in.
    // Silence means that the script succeeded.
    ASSERT_EQ(run("/usr/bin/python3", {"-c",
                                       "import docx,sys\n"
                                       "from docx.enum.section import WD_ORIENT\n"
                                       "from docx.shared import Inches\n"
                                       "d=docx.Document()\n"
                                       "d.add_paragraph('Body text')\n"
                                       "s=d.sections[0]\n"
                                       "s.orientation=WD_ORIENT.LANDSCAPE\n"
                                       "s.page_width,s.page_height=Inches(11),Inches(8.5)\n"
                                       "s.left_margin=s.right_margin=Inches(0.5)\n"
                                       "s.header.paragraphs[0].text='Made elsewhere'\n"
                                       "s.footer.paragraphs[0].text='Its footer'\n"
                                       "d.save(sys.argv[1])",
                                       at("made.docx")}),
              "");
    DocumentContent& main = documentContent(kMainDocumentIndex);
    ASSERT_EQ(LoadTextDocument(kMainDocumentIndex, at("made.docx").toStdString()), 0);
    EXPECT_EQ(main.page.landscape, 1);
    // Width, height, left, right, top and bottom in twips. The script set half an inch at the
    // sides, hence 720; top and bottom keep the 1 inch of the python-docx default, hence 1440.
    EXPECT_EQ(shownPage(main.page), (PageBox{15840, 12240, 720, 720, 1440, 1440}));
    // 5 is 1 + 4: a header and a footer, without the other two bands.
    EXPECT_EQ(main.page.headerFooterSet, 5);
    EXPECT_EQ(textLines(*main.areaText(1)), std::vector<std::string>{"Made elsewhere"});
    EXPECT_EQ(textLines(*main.areaText(4)), std::vector<std::string>{"Its footer"});

    // A copy, since the next load works on main.page itself.
    const docfile::PageSettings before = main.page;
    // The width of 800 twips is below the 1440 of one inch, so the whole page is refused and the
    // earlier one stays, although the height alone would do. The text still loads, and the bands
    // of the file before are taken away.
    ASSERT_EQ(LoadTextDocument(kMainDocumentIndex, file("narrow.rtf", "{\\rtf1\\paperw800\\paperh12000 Wide\\par}")), 0);
    EXPECT_EQ(shownPage(main.page), shownPage(before)) << "a page narrower than an inch is not taken";
    EXPECT_EQ(main.page.headerFooterSet, 0);
    EXPECT_EQ(main.areaText(1), nullptr);
    EXPECT_EQ(textLines(main.text()), std::vector<std::string>{"Wide"});
    EXPECT_TRUE(messages.shown.empty());
}

// HTML: each picture goes into the folder named after the page and the page
// names it there; no format names a font the text is not drawn with.
TEST_F(DocumentFiles, HtmlKeepsItsPicturesAndFontsAreTheDrawnOnes)
{
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillFixtureDocument(workbook);
    QTextCursor end(&workbook.text());
    end.movePosition(QTextCursor::End);
    // The picture measures 16 by 12 pixels but is shown at 32 by 24, so the sizes checked below
    // tell whether the file holds the picture itself or the size it is shown at.
    document_test::insertPicture(end, QStringLiteral("picture-0123456789abcdef.img"),
                                 document_test::picturePng(16, 12, QColor(200, 40, 40)), 32, 24);
    for (const auto& [kind, name] : {std::pair{7, "the plant.htm"}, std::pair{6, "w.rtf"}, std::pair{2, "w.docx"}}) {
        chooseToSave(name);
        ExportDocument(kWorkbookDocumentIndex, kind);
    }
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const std::string html = readAll(fs::path(out) / "the plant.htm");
    // Captures the source of each picture up to its closing quote.
    static const QRegularExpression kSource(QStringLiteral("<img src=\"([^\"]*)\""));
    std::vector<QSize> sizes;
    for (auto match = kSource.globalMatch(QString::fromStdString(html)); match.hasNext();) {
        // The page's name contains a space, which a link writes as %20. The source is decoded
        // before it is compared and before the picture is looked up on disk.
        const QString source = QUrl::fromPercentEncoding(match.next().captured(1).toUtf8());
        EXPECT_TRUE(source.startsWith(QStringLiteral("the plant_files/"))) << source.toStdString();
        const QImage picture(QString::fromStdString((fs::path(out) / source.toStdString()).string()));
        EXPECT_FALSE(picture.isNull()) << source.toStdString();
        sizes.push_back(picture.size());
    }
    // Both pictures, in document order and at their own pixel sizes: the fixture's, then the one
    // added above at 16 by 12 and not at 32 by 24.
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(40, 30), QSize(16, 12)})) << html;

    // The families as the text is drawn with them (the default one a generic name Qt resolves).
    const QString drawn = QFontInfo(workbook.text().defaultFont()).family();
    // If both names were the same, the checks below would contradict each other: one wants the
    // default font's name nowhere in the file, the other wants the drawn family in it.
    ASSERT_NE(drawn, workbook.text().defaultFont().family()) << "the default font is not named by a generic family here";
    // A docx file is a zip package, so its text cannot be searched directly like the HTML and RTF
    // files. The script prints the set of font names that the runs carry.
    const std::string docxFonts = run("/usr/bin/python3", {"-c",
                                                           "import docx,sys\n"
                                                           "d=docx.Document(sys.argv[1])\n"
                                                           "print(sorted({r.font.name or '' for p in d.paragraphs for r in p.runs}))",
                                                           QString::fromStdString(out + "/w.docx")});
    for (const auto& [name, text] : {std::pair{"html", html}, std::pair{"rtf", readAll(fs::path(out) / "w.rtf")},
                                     std::pair{"docx", docxFonts}}) {
        EXPECT_EQ(text.find(workbook.text().defaultFont().family().toStdString()), std::string::npos) << name;
        EXPECT_NE(text.find(drawn.toStdString()), std::string::npos) << name;
        EXPECT_NE(text.find("DejaVu Serif"), std::string::npos) << name;
    }
}

// LibreOffice opens an exported page as the document it is: the title, the
// lists, the table and the picture at the top level of its body (Qt wraps a
// text whose root frame has its own layout in one table around everything).
TEST_F(DocumentFiles, HtmlOpensInAnOfficeProgramWithTheDocumentsOwnStructure)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillFixtureDocument(workbook);
    chooseToSave("structure.htm");
    ExportDocument(kWorkbookDocumentIndex, 7);
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const QString page = QString::fromStdString((fs::path(out) / "structure.htm").string());
    const QString converted = QString::fromStdString((fs::path(folder) / "converted").string());
    // A profile of the test's own: a second office program running elsewhere does not take the job over.
    const QString profile = QUrl::fromLocalFile(QString::fromStdString((fs::path(folder) / "office").string())).toString();
    QProcess office;
    // Started directly and not through run, because the office program gets ten minutes here and
    // run gives up after one. The import filter is named so that the page opens as a text
    // document, and the result takes the page's name with the new extension.
    office.start("soffice", {"-env:UserInstallation=" + profile, "--headless", "--infilter=HTML (StarWriter)",
                             "--convert-to", "docx:MS Word 2007 XML", "--outdir", converted, page});
    ASSERT_TRUE(office.waitForFinished(600000)) << "LibreOffice did not finish";
    // Each element at the top of the body: a paragraph with its pictures and
    // text, a table with its rows, columns and first cell.
    const std::string body = run("/usr/bin/python3", {"-c",
                                                      "import docx,sys\n"
                                                      "from docx.table import Table\n"
                                                      "from docx.text.paragraph import Paragraph\n"
                                                      "d=docx.Document(sys.argv[1])\n"
                                                      "for c in d.element.body.iterchildren():\n"
                                                      "  t=c.tag.split('}')[1]\n"
                                                      "  if t=='p':\n"
                                                      "    print('p',len(c.xpath('.//w:drawing')),Paragraph(c,d).text)\n"
                                                      "  elif t=='tbl':\n"
                                                      "    x=Table(c,d)\n"
                                                      "    print('tbl',len(x.rows),len(x.columns),x.cell(0,0).text)\n",
                                                      converted + "/structure.docx"});
    QStringList lines;
    // Trimmed because a paragraph may end in a space, as the one before the picture does. The
    // contains checks below compare whole lines.
    for (const QString& line : QString::fromStdString(body).split('\n', Qt::SkipEmptyParts)) lines << line.trimmed();
    ASSERT_FALSE(lines.isEmpty()) << body;
    // A page wrapped in one table around everything would begin with a "tbl" line and have no
    // paragraphs at this level.
    EXPECT_EQ(lines.first(), "p 0 Motor starter: a workbook") << body;
    EXPECT_TRUE(lines.contains("p 0 First item")) << body;
    // Three rows, two columns and the first cell's text.
    EXPECT_TRUE(lines.contains("tbl 3 2 R1C1")) << body;
    EXPECT_TRUE(lines.contains("p 1 A picture:")) << body;
}

TEST_F(DocumentFiles, LoadReportsUnsupportedAndUnreadableFiles)
{
    documentContent(kNotesDocumentIndex).text().setPlainText("kept");
    // The result tells the two failures apart: -2 for an extension the loader does not support, -1
    // for a supported one whose file cannot be read, whether it is damaged, in an old format or
    // not there at all.
    EXPECT_EQ(LoadTextDocument(kNotesDocumentIndex, file("lesson.xyz", "x")), -2);
    EXPECT_EQ(LoadTextDocument(kNotesDocumentIndex, file("old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))), -1);
    EXPECT_EQ(LoadTextDocument(kNotesDocumentIndex, file("broken.docx", "PK not really")), -1);
    EXPECT_EQ(LoadTextDocument(kNotesDocumentIndex, folder + "/missing.rtf"), -1);
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[0].text, "The document specified for the Notes Document is not a supported file type.");
    EXPECT_EQ(messages.shown[0].title, "File Type Not Supported");
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconInformation);
    // rfind with position 0 looks only at the very start, so this checks how the message begins
    // and leaves its end open.
    EXPECT_EQ(messages.shown[1].text.rfind("The following error has occurred while trying to load the Notes Document:\r\n\r\n'" +
                                               folder + "/old.doc':\r\n\r\nBinary Word 97-2003 documents cannot be read",
                                           0),
              0u)
        << messages.shown[1].text;
    // None of the four failed loads may have touched the text that was there before.
    EXPECT_EQ(documentContent(kNotesDocumentIndex).text().toPlainText(), "kept");
}

TEST_F(DocumentFiles, PlainTextEncodings)
{
    // A mark at the start decides first; without one, bytes that form valid UTF-8 are read as
    // that, and others as Windows-1252. In the third case E9 is followed by a space, which UTF-8
    // does not allow, so 80 is read as the euro sign. The literals are split because "c" and "a"
    // would extend the hex escape before them. The last case gives its length of 10 because a
    // plain C string would end at the first zero byte.
    const std::pair<std::string, QString> cases[] = {
        {"\xEF\xBB\xBF" "caf\xC3\xA9", QStringLiteral("caf\u00e9")},         // UTF-8 with its mark
        {"caf\xC3\xA9 \xE2\x82\xAC", QStringLiteral("caf\u00e9 \u20ac")},    // valid UTF-8
        {"caf\xE9 \x80", QStringLiteral("caf\u00e9 \u20ac")},                // Windows-1252
        {std::string("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), QStringLiteral("caf\u00e9")}, // UTF-16 with its mark
    };
    for (const auto& [bytes, text] : cases) {
        ASSERT_EQ(LoadTextDocument(kMainDocumentIndex, file("t.txt", bytes)), 0);
        EXPECT_EQ(documentContent(kMainDocumentIndex).text().toPlainText(), text);
    }
}

TEST_F(DocumentFiles, InsertedTextFileReadsAsTheChosenTypeAndSettingsFollowSuccess)
{
    // HTML under a .txt name: the extension and the type chosen later disagree, which shows which
    // of the two decides.
    const std::string page = file("page.txt", "<b>bold</b> words");
    documentContent(kMainDocumentIndex).text().setPlainText("Start");
    // No answer has been set yet, so this call is cancelled; it must still have asked exactly
    // once.
    InsertDocumentTextFile(kMainDocumentIndex);
    EXPECT_EQ(pathSetting("Insert Text Path"), "(none)"); // cancelled: nothing written
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, browsermode::kCustom);

    // The fourth value is the position in the browser's type list and the fifth the type's
    // extension. Position 4 makes the file read as HTML although its name says text.
    answer = {false, folder, "page.txt", 4, "htm"}; // the list shows HTML
    InsertDocumentTextFile(kMainDocumentIndex);
    const QTextDocument& text = documentContent(kMainDocumentIndex).text();
    // The file goes in at the start of the document, and its last paragraph joins the one already
    // there, so no line break stands between "words" and "Start". The tags are gone because they
    // were read as formatting.
    EXPECT_EQ(text.toPlainText(), "bold wordsStart");
    EXPECT_TRUE(text.begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    // The folder and the type are stored only once the text is in; the cancelled call above left
    // them unwritten.
    EXPECT_EQ(pathSetting("Insert Text Path"), folder);
    EXPECT_EQ(pathSetting("Insert Text Type"), "htm");
    EXPECT_TRUE(messages.shown.empty());
}

// A file that cannot be read: its message, and the text, its undo steps and
// its change notices as they were; no setting written.
TEST_F(DocumentFiles, ATextFileThatCannotBeReadLeavesTheTextAndItsChangesAsTheyWere)
{
    // Each file comes with the position in the type list that selects its reader: 0 for .doc, 1
    // for .docx, 2 for plain text and 3 for RTF. The contents do not fit that reader, or the file
    // is not there.
    const struct {
        const char* name;
        std::string bytes;
        int16_t listPosition;
        const char* error;
    } cases[] = {
        {"cut.docx", std::string("PK\x03\x04\x14\x00", 6), 1, "The file is not a Word document (no zip package)"},
        {"old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 0, "Binary Word 97-2003"},
        {"words.rtf", "plain words", 3, "The file is not a rich text file"},
        {"gone.txt", "", 2, ""},
    };
    QTextDocument& text = documentContent(kNotesDocumentIndex).editedText();
    // Inserted before the undo steps are read and the notices are counted, so that this edit
    // belongs to the starting state.
    QTextCursor(&text).insertText(QStringLiteral("Start"));
    const int undoSteps = text.availableUndoSteps();
    int changes = 0;
    // The document outlives the test and the slot refers to the local counter, so the connection
    // is kept and cut at the end.
    const QMetaObject::Connection counted =
        QObject::connect(&text, &QTextDocument::contentsChange, [&changes](int, int, int) { ++changes; });
    for (const auto& c : cases) {
        const std::string path = file(c.name, c.bytes);
        // The file is written and then removed, so the folder is valid and only the file itself
        // cannot be found.
        if (std::string(c.name) == "gone.txt") fs::remove(path);
        answer = {false, folder, c.name, c.listPosition, "x"};
        messages.shown.clear();
        InsertDocumentTextFile(kNotesDocumentIndex);
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text.rfind("The following error has occurred while trying to insert the text file: ", 0), 0u);
        EXPECT_NE(messages.shown[0].text.find(c.error), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(text.toPlainText(), QStringLiteral("Start")) << c.name;
        EXPECT_EQ(text.availableUndoSteps(), undoSteps) << c.name;
        EXPECT_EQ(changes, 0) << c.name;
        // Qt holds change notices back while an edit block is open. One more edit with its notice
        // counted at once shows that the failed insertion left no block open.
        QTextCursor(&text).insertText(QStringLiteral("!"));
        EXPECT_EQ(changes, 1) << c.name << ": a change after it is told at once";
        // Takes the trial edit back, so the next file starts with the same text and number of undo
        // steps. The undo raises a notice as well, so the counter is reset after it.
        text.undo();
        changes = 0;
    }
    // From here on nothing may call the slot, because its counter goes out of scope with this
    // test.
    QObject::disconnect(counted);
    EXPECT_EQ(pathSetting("Insert Text Path"), "(none)");
}

// An inserted RTF file's header and footer go to a document that has none;
// a document with its own keeps them, and its page stays either way.
TEST_F(DocumentFiles, InsertedRichTextBringsBandsWhereThereAreNone)
{
    // The file has a header, a footer and a landscape page of 15840 by 12240 twips. The bands may
    // be taken over, the page may not.
    file("banded.rtf", "{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape\\sectd{\\header\\pard Inserted header\\par}"
                       "{\\footer\\pard Inserted footer\\par}\\pard Inserted body\\par}");
    answer = {false, folder, "banded.rtf", 3, "rtf"};
    DocumentContent& main = documentContent(kMainDocumentIndex);
    main.text().setPlainText("Start");
    // A copy taken before the insertion, to compare the page with afterwards.
    const docfile::PageSettings page = main.page;
    InsertDocumentTextFile(kMainDocumentIndex);
    EXPECT_EQ(textLines(main.text()), std::vector<std::string>{"Inserted bodyStart"});
    // 1 for the header plus 4 for the footer, both taken from the file because the document had
    // none.
    EXPECT_EQ(main.page.headerFooterSet, 5);
    ASSERT_NE(main.areaText(1), nullptr);
    EXPECT_EQ(textLines(*main.areaText(1)), std::vector<std::string>{"Inserted header"});
    EXPECT_EQ(textLines(*main.areaText(4)), std::vector<std::string>{"Inserted footer"});
    EXPECT_EQ(shownPage(main.page), shownPage(page));

    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    // This document already has its own running header and footer, so the same file may add only
    // its body.
    document_test::fillDocumentWithHeaders(notes, 1, false);
    InsertDocumentTextFile(kNotesDocumentIndex);
    EXPECT_EQ(textLines(*notes.areaText(1)), std::vector<std::string>{"Running header: Relay logic workbook"});
    EXPECT_EQ(textLines(*notes.areaText(4)), std::vector<std::string>{"Running footer: instructor's copy"});
    // The inserted paragraph joins the first line already there, which shows that the body did go
    // in although the bands were left out.
    EXPECT_EQ(textLines(notes.text()).front(), "Inserted bodyLesson 1: the start and stop station");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentFiles, NewProjectEmptiesTheDocumentsAndLoadsTheTemplatesFiles)
{
    // Written to the Documents folder that SetUp made, so the bare name in the template record is
    // enough to find it.
    file("Documents/Intro.htm", "<html><body><p>Welcome to the <i>lesson</i></p></body></html>");
    // Filled beforehand, so that documents found empty afterwards must have been emptied by the
    // call.
    for (int32_t d : {0, 2, 3}) document_test::fillFixtureDocument(documentContent(d));
    ProjectTemplateRecord record;
    SetProjectTemplateDefaults(record);
    // The record keeps the name in a fixed text field of 260 bytes and not in a string, so it is
    // stored through the codec helper with that length.
    rw::le::storeText(reinterpret_cast<uint8_t*>(record.MainDocument.FileName), "Intro.htm", 260);
    // The HTML file says nothing about its page, so the sizes checked below can only come from the
    // template record. The values are twips: 15840 by 12240 is 11 by 8.5 inches, and the margin of
    // 720 is half an inch.
    record.MainDocument.PageWidth = 15840;
    record.MainDocument.PageHeight = 12240;
    record.MainDocument.LeftMargin = 720;
    SetUpNewProjectDocuments(record);
    EXPECT_EQ(documentContent(kMainDocumentIndex).text().toPlainText(), "Welcome to the lesson");
    EXPECT_EQ(documentContent(kMainDocumentIndex).page.width, 15840);
    EXPECT_EQ(documentContent(kMainDocumentIndex).page.left, 720);
    EXPECT_EQ(documentContent(kMainDocumentIndex).page.viewMode, record.MainDocument.ViewMode);
    EXPECT_TRUE(documentContent(kWorkbookDocumentIndex).text().isEmpty());
    EXPECT_TRUE(documentContent(kNotesDocumentIndex).text().isEmpty());
    EXPECT_FALSE(DocumentsForSave()[kWorkbookDocumentIndex]); // nothing left to save
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace relaywright
