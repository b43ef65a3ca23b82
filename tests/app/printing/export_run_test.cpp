/*
 * Checks how an export run hands a diagram to a separate exporter program and judges the outcome
 * by the file that program leaves behind. The fixture lays a two-page document out in a temporary
 * folder. The tests then run ExportFile against a shell script that records what it receives, or
 * against the real exporter. Since ExportFile deletes its temporary files, the script copies the
 * saved document and its arguments into the work folder, where they can be examined afterwards.
 * The argument list and the result-file parser are also tested directly, without starting a
 * program.
 */
#include "app/printing/export_run.h"
#include "app/files/temp_files.h"
#include "platform/cad/document_file.h"
#include "tests/app/printing/export_test_support.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace relaywright;
using relaywright::export_test::diagramDocument;

namespace {

// Returns void because ASSERT_TRUE needs it; a failed open marks the test failed but only leaves
// this helper, so the caller carries on. Opening write-only empties the file first, which lets one
// path be reused for several texts.
void writeTextFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The marker keeps an absent file distinct from an empty one, which would read as "".
std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

class ExportRunTest : public relaywright::testing::SettingsFolderTest {
protected:
    // Declaration order matters here: temporary is built from work, and layout is constructed on
    // document, so each must follow what it uses.
    QTemporaryDir work;
    QString temporary = work.filePath("Temp");
    cad::Document document = diagramDocument(1000, 300);
    ExportPageLayout layout{document, kPdfExportSettingsSection};
    // Collects what the busy view is told, in order and across runs within one test, so a second
    // run's texts start at index 2.
    std::vector<std::string> panelTexts;
    ExportBusyView busy = [this](const std::string& text) { panelTexts.push_back(text); };

    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        resetTempFileNames();
        // ExportFile does not create this folder itself; without it a run ends in the
        // unexpected-error text before the exporter starts.
        ASSERT_TRUE(QDir().mkpath(temporary));
        layout.page = LoadPageSettings(kPdfExportSettingsSection);
        layout.PrepareSelections();
        layout.ApplyDiagramScale(2); // two pages in a row
    }

    void TearDown() override
    {
        resetTempFileNames();
        SettingsFolderTest::TearDown();
    }

    ExportRunPlaces places(const QString& program) const
    {
        return {program.toStdString(), temporary.toStdString()};
    }

    // A stand-in exporter: notes its arguments one a line, keeps the
    // document it was given and answers `answer` in the result file.
    QString fakeExporter(const std::string& answer)
    {
        // The blank in the script's name also shows that a program path with a space can be
        // started.
        const QString script = work.filePath("fake exporter");
        // The answer is pasted between single quotes in the shell text, so it must not contain one
        // itself; double quotes and commas are fine. Arguments are appended with >>, so a test
        // that runs twice has to delete arguments.txt in between. The document must be copied
        // while the script runs, because it is gone once ExportFile returns.
        writeTextFile(script, "#!/bin/sh\n"
                          "here=\"$(dirname \"$0\")\"\n"
                          "for a in \"$@\"; do\n"
                          "  printf '%s\\n' \"$a\" >> \"$here/arguments.txt\"\n"
                          "  case \"$a\" in\n"
                          "    ProjectFilePath=*) cp \"${a#ProjectFilePath=}\" \"$here/saved.vdf\" ;;\n"
                          "    ReturnResultsFilePath=*) printf '%s' '" + answer + "' > \"${a#ReturnResultsFilePath=}\" ;;\n"
                          "  esac\n"
                          "done\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
};

} // namespace

TEST(ExporterArgumentList, APdfRunOnLetterPaperWithTwoRows)
{
    ExporterRequest request;
    request.kind = ExportKind::Pdf;
    request.projectFilePath = "/data/Temp/1001.vdf";
    request.exportFilePath = " /home/me/Plant (Ladder Diagram).pdf ";
    request.resultFilePath = "/data/Temp/1002.dat";
    request.settingsFilePath = "/data/Program Files/Relaywright.ini";
    request.title = "Plant";
    request.pageRows = 2;
    request.pageCols = 1;
    // The blanks around the export path are gone, and the unset author and subject are still
    // passed as empty items. The paper size and margins come from the request's defaults, as the
    // test sets none.
    const std::vector<std::string> expected{
        "ShowParams=False",
        "ShowErrors=True",
        "ProjectFilePath=/data/Temp/1001.vdf",
        "ExportFilePath=/home/me/Plant (Ladder Diagram).pdf",
        "ExportType=1",
        "ReturnResultsFilePath=/data/Temp/1002.dat",
        "PDFPropertiesINIPath=/data/Program Files/Relaywright.ini",
        "PDFTitleText=Plant",
        "PDFAuthorText=",
        "PDFSubjectText=",
        "PDFPaperWidth=8.5",
        "PDFPaperHeight=11",
        "PDFPaperOrientation=0",
        "PDFPaperMarginLeft=0.5",
        "PDFPaperMarginRight=0.5",
        "PDFPaperMarginTop=0.5",
        "PDFPaperMarginBottom=0.5",
        "PDFPAGEROWS=2",
        "PDFPAGECOLS=1",
    };
    EXPECT_EQ(ExporterArguments(request), expected);

    ExporterRequest dxf;
    dxf.kind = ExportKind::Dxf;
    dxf.projectFilePath = "/t/1.vdf";
    dxf.exportFilePath = "/t/plant.dxf";
    dxf.resultFilePath = "/t/2.dat";
    dxf.dxfVersion = "2013";
    // A DXF run shares the first six items and adds only the version, seven in all, with no PDF
    // item.
    EXPECT_EQ(ExporterArguments(dxf),
              (std::vector<std::string>{"ShowParams=False", "ShowErrors=True", "ProjectFilePath=/t/1.vdf",
                                        "ExportFilePath=/t/plant.dxf", "ExportType=2", "ReturnResultsFilePath=/t/2.dat",
                                        "ExportVersion=2013"}));
}

TEST_F(ExportRunTest, TheDocumentTextsAreCutThenTrimmed)
{
    // After 99 x's come two blanks and "tail". The cut drops "tail" but may leave a blank at the
    // end, which the trim then removes; trimming first would let that blank stay.
    writeMain("[PDF Export Settings]\nTitle=" + std::string(99, 'x') + "  tail\nAuthor=  A. Teacher  \n");
    ExporterRequest request;
    ReadPdfDocumentTexts(request);
    EXPECT_EQ(request.title, std::string(99, 'x'));
    EXPECT_EQ(request.author, "A. Teacher");
    EXPECT_EQ(request.subject, "");
}

TEST_F(ExportRunTest, TheResultFileDecides)
{
    const QString result = work.filePath("1.dat");
    // Must come before the loop, which creates the file. An exporter that leaves no result counts
    // as failed, while an empty result means success.
    EXPECT_EQ(ReadExportResult(result.toStdString()), kExportProblemText); // missing
    struct Case {
        const char* text;
        const char* error;
    };
    // Only the first comma-separated item counts: unquoted, "Disk full, try again" stops at the
    // comma; quoted, it stays whole and the 2 after it is dropped. Blanks are trimmed inside the
    // quotes too.
    const Case cases[] = {
        {"", ""},
        {"   \r\n", ""},
        {"Disk full, try again\r\n", "Disk full"},
        {"\"Disk full, try again\", 2\r\n", "Disk full, try again"},
        {"  \"  spaced  \"\r\n", "spaced"},
    };
    for (const Case& c : cases) {
        writeTextFile(result, c.text);
        EXPECT_EQ(ReadExportResult(result.toStdString()), c.error) << c.text;
    }
}

TEST_F(ExportRunTest, ARunHandsOverItemByItemAndCleansUp)
{
    writeMain("[PDF Export Settings]\nTitle=Plant \"North\" \nPage Select String=0\n");
    // SetUp laid out the pages before these settings were written, so the scale is applied again.
    // The stored "0" takes out page 1; page 2 has no entry and stays selected.
    layout.ApplyDiagramScale(2);
    const QString target = work.filePath("my plant.pdf");
    const ExportRunResult result =
        ExportFile(layout, ExportKind::Pdf, target.toStdString(), "1", busy, places(fakeExporter("\"Refused, sorry\"")));
    EXPECT_EQ(result.errorText, "Refused, sorry");
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(panelTexts, (std::vector<std::string>{"Exporting the pages...", ""}));

    // One argument per item, quotes and blanks as they stand.
    const QStringList arguments = QString::fromStdString(fileText(work.filePath("arguments.txt"))).split('\n', Qt::SkipEmptyParts);
    // Six items common to both kinds plus thirteen for PDF. Skipping empty parts drops only the
    // piece after the last newline, since even an item without a value still has its name.
    ASSERT_EQ(arguments.size(), 19);
    EXPECT_EQ(arguments[3], "ExportFilePath=" + target);
    EXPECT_EQ(arguments[7], "PDFTitleText=Plant \"North\"");
    EXPECT_EQ(arguments[18], "PDFPAGECOLS=2");
    EXPECT_TRUE(arguments[2].startsWith("ProjectFilePath=" + temporary + "/"));
    EXPECT_TRUE(arguments[2].endsWith(".vdf"));

    // The document as saved: pages marked, their layer unlocked and frozen;
    // in the window, locked and shown again.
    const cad::ReadResult written = cad::loadDocument(work.filePath("saved.vdf").toStdString());
    ASSERT_TRUE(written.document) << written.message;
    const cad::Layer& pages = written.document->layers()[*written.document->findLayer("PAGES")];
    EXPECT_TRUE(pages.frozen);
    EXPECT_FALSE(pages.locked);
    std::map<std::string, std::string> marks;
    for (const cad::Entity& e : written.document->entities())
        if (e.name.rfind("PAGE_", 0) == 0) marks[e.name] = e.text;
    // Both pages of the single row are in the saved document, the deselected one marked "0" rather
    // than left out.
    EXPECT_EQ(marks, (std::map<std::string, std::string>{{"PAGE_1_1_1", "0"}, {"PAGE_1_2_2", "1"}}));
    const cad::Layer& shown = document.layers()[*document.findLayer("PAGES")];
    EXPECT_FALSE(shown.frozen);
    EXPECT_TRUE(shown.locked);

    // Both temporary files are gone; a second run makes a fresh pair.
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList{});
    // The script appends, so the first run's 19 lines would otherwise be counted with the
    // second's.
    QFile::remove(work.filePath("arguments.txt"));
    // An answer of one blank is trimmed to nothing and so counts as success.
    ASSERT_TRUE(ExportFile(layout, ExportKind::Dxf, target.toStdString(), "2013", busy, places(fakeExporter(" ")))
                    .succeeded());
    const QStringList second = QString::fromStdString(fileText(work.filePath("arguments.txt"))).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(second.size(), 7);
    EXPECT_EQ(second[6], "ExportVersion=2013");
    EXPECT_NE(second[2], arguments[2]);
    EXPECT_EQ(panelTexts.at(2), "Exporting the document...");
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList{});
}

TEST_F(ExportRunTest, NoExporterOrNoTemporaryFolderFails)
{
    const std::string target = work.filePath("out.pdf").toStdString();
    // A program that cannot be started leaves no result file, and gives the same text as a missing
    // result; the temporary files are still removed.
    EXPECT_EQ(ExportFile(layout, ExportKind::Pdf, target, "1", busy, places(work.filePath("missing"))).errorText,
              kExportProblemText);
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList{});

    const ExportRunPlaces nowhere{fakeExporter("").toStdString(), work.filePath("no folder").toStdString()};
    const ExportRunResult result = ExportFile(layout, ExportKind::Pdf, target, "1", busy, nowhere);
    // Only the beginning is compared, as further detail may follow the fixed text.
    EXPECT_EQ(result.errorText.rfind(kUnexpectedExportErrorText, 0), 0u) << result.errorText;
    EXPECT_FALSE(QFile::exists(work.filePath("arguments.txt"))); // never started
    // The busy text is cleared on the failing path as well, so the panel does not stay up.
    EXPECT_EQ(panelTexts.back(), "");
}

// The whole road: the real exporter writes the PDF, its title as stored.
TEST_F(ExportRunTest, TheExporterWritesThePdfWithItsTitle)
{
    // The comma and the quotes in the title would show up any splitting or unquoting between the
    // settings and the finished PDF.
    writeMain("[PDF Export Settings]\nTitle=Plant \"North\", line 2\nAuthor=A. Teacher\n");
    const QString target = work.filePath("Plant (Ladder Diagram).pdf");
    const ExportRunResult result =
        ExportFile(layout, ExportKind::Pdf, target.toStdString(), "1", busy, places(RW_EXPORTER_PROGRAM));
    ASSERT_TRUE(result.succeeded()) << result.errorText;
    QProcess info;
    info.start("pdfinfo", {target});
    // Needs pdfinfo on the machine: if it cannot be started the wait returns false and the test
    // fails rather than being skipped.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Title: +Plant \"North\", line 2\n"))) << text.toStdString();
    // No page selection is stored here, so both pages of the fixture's layout are written.
    EXPECT_TRUE(text.contains(QRegularExpression("Pages: +2\n"))) << text.toStdString();
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList{});
}
