/*
 * Runs the exporter as a separate process and checks what its caller can see: the exit code,
 * stderr, the result file and the files left in the folder. For each test the fixture saves a
 * fresh document of one row and two pages, with page 1 marked. The tests then change the arguments
 * or save another document over it before they run again, so the order of the steps within a test
 * matters.
 */
#include "exporter/export_job.h"
#include "tests/exporter/exporter_test_support.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace exporter;
using namespace exporter_test;

namespace {

class ExportJob : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    QTemporaryDir dir;
    QString project = dir.filePath("1.vdf");
    QString target = dir.filePath("out.pdf");
    QString result = dir.filePath("2.dat");

    // A fatal failure here makes GoogleTest skip the test's body, so no test runs on a document
    // that wasn't saved.
    void SetUp() override { ASSERT_TRUE(cad::saveDocument(pagedDocument(1, 2, {1}), project.toStdString())); }

    // Runs the exporter and expects `exitCode`, no target, and the reason
    // once on stderr and quoted in the result file.
    void expectRefused(const QStringList& arguments, int exitCode, const std::string& reason)
    {
        const ProgramState run = runExporter(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << reason;
        EXPECT_EQ(run.err.toStdString(), "Relaywright Export: " + reason + "\n");
        EXPECT_EQ(readText(result), "\"" + reason + "\"\r\n");
        EXPECT_FALSE(QFile::exists(target)) << reason;
        // Without this, a later run that writes no result file could pass on the text left by this
        // one.
        QFile::remove(result);
    }
};

} // namespace

TEST_F(ExportJob, BadArgumentsExitTwo)
{
    Arguments unknown = pdfArguments(project, target, result, 1, 2);
    unknown.set("Colour", "red");
    expectRefused(unknown.list(), kExitBadArguments, "Unknown item 'Colour'.");
    Arguments missing = pdfArguments(project, target, result, 1, 2);
    missing.remove("PDFPaperHeight");
    expectRefused(missing.list(), kExitBadArguments, "Item 'PDFPaperHeight' is missing.");
    // The DXF run keeps the target out.pdf, because that is the path expectRefused looks for.
    Arguments dxf = commonArguments(project, target, result, 2);
    dxf.set("ExportVersion", "13");
    expectRefused(dxf.list(), kExitBadArguments,
                  "Item 'ExportVersion' must be one of 12, 14, 2000, 2004, 2007, 2010, 2013, not '13'.");

    // Without a result file the reason goes to stderr alone; ShowErrors False hushes it.
    Arguments noResult = pdfArguments(project, target, result, 1, 2);
    noResult.remove("ReturnResultsFilePath");
    const ProgramState run = runExporter(noResult.list());
    EXPECT_EQ(run.exitCode, kExitBadArguments);
    EXPECT_EQ(run.err.toStdString(), "Relaywright Export: Item 'ReturnResultsFilePath' is missing.\n");
    noResult.set("ShowErrors", "False");
    EXPECT_EQ(runExporter(noResult.list()).err.toStdString(), "");
    // Only the document is left: expectRefused has removed its result files, and the two runs
    // without a result path must not have made a file of their own.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"1.vdf"});
}

TEST_F(ExportJob, FailedExportsExitOneAndLeaveNoFile)
{
    // The document has one row of two pages, so a grid of 2 x 2 can't match it.
    expectRefused(pdfArguments(project, target, result, 2, 2).list(), kExitFailed,
                  "The pages of the document do not form the grid of 2 rows and 2 columns asked for.");
    // The grid now fits, so the run gets as far as the marks. It takes more than one page to fail
    // here, as a lone page is exported without a mark.
    ASSERT_TRUE(cad::saveDocument(pagedDocument(1, 2, {}), project.toStdString()));
    expectRefused(pdfArguments(project, target, result, 1, 2).list(), kExitFailed,
                  "No page of the document is marked for export.");

    // Opening for writing alone empties the good document; nine bytes take its place.
    QFile damaged(project);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("RWVECTOR\x01");
    // Closing writes out the buffered bytes, which the exporter's process could not see before.
    damaged.close();
    const ProgramState run = runExporter(pdfArguments(project, target, result, 1, 2).list());
    EXPECT_EQ(run.exitCode, kExitFailed);
    // rfind with position 0 tests for a beginning: only the text up to the colon is fixed here,
    // and the details after it are left open.
    EXPECT_EQ(readText(result).rfind("\"The document '" + project.toStdString() + "' could not be read: ", 0), 0u)
        << readText(result);
    EXPECT_FALSE(QFile::exists(target));

    // The document is good again and has a marked page, so only the missing folder can stop the
    // run.
    ASSERT_TRUE(cad::saveDocument(pagedDocument(1, 2, {2}), project.toStdString()));
    const QString nowhere = dir.filePath("no folder/out.pdf");
    const ProgramState unwritable = runExporter(pdfArguments(project, nowhere, result, 1, 2).list());
    EXPECT_EQ(unwritable.exitCode, kExitFailed);
    EXPECT_EQ(readText(result).rfind("\"The file '" + nowhere.toStdString() + "' could not be written: ", 0), 0u);

    // A good target written earlier stays when a later export fails.
    ASSERT_EQ(runExporter(pdfArguments(project, target, result, 1, 2).list()).exitCode, kExitWritten);
    const std::string good = readText(target);
    ASSERT_TRUE(cad::saveDocument(pagedDocument(1, 2, {}), project.toStdString()));
    EXPECT_EQ(runExporter(pdfArguments(project, target, result, 1, 2).list()).exitCode, kExitFailed);
    EXPECT_EQ(readText(target), good);
    // The result file is there because the last run failed and wrote its reason. The exact list
    // also shows that no temporary file stayed behind.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"1.vdf", "2.dat", "out.pdf"}));
}

// A small file fails only when its last buffered bytes are written: the run
// must say so and leave nothing on the full disk, PDF and DXF alike.
TEST_F(ExportJob, AFullDiskFailsAndLeavesNoFile)
{
    testing_support::FullFileSystem full;
    if (!full.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    // Only the target lies on the full disk. The result file stays in the fixture's folder, so the
    // reason can still be written.
    Arguments dxf = commonArguments(project, full.filePath("out.dxf"), result, 2);
    dxf.set("ExportVersion", "12");
    const struct {
        const char* kind;
        Arguments arguments;
        QString target;
    } cases[] = {{"PDF", pdfArguments(project, full.filePath("out.pdf"), result, 1, 2), full.filePath("out.pdf")},
                 {"DXF", dxf, full.filePath("out.dxf")}};
    for (const auto& c : cases) {
        const ProgramState run = runExporter(c.arguments.list());
        EXPECT_EQ(run.exitCode, kExitFailed) << c.kind;
        EXPECT_EQ(readText(result).rfind("\"The file '" + c.target.toStdString() + "' could not be written: ", 0), 0u)
            << c.kind << ": " << readText(result);
        EXPECT_EQ(full.leftBesideFiller(), QStringList{}) << c.kind;
    }
}

TEST_F(ExportJob, ShowParamsListsTheItems)
{
    // set() replaces the "False" in its place, so the order of the items stays as the program was
    // given it.
    Arguments a = pdfArguments(project, target, result, 1, 2);
    a.set("ShowParams", "True");
    const ProgramState run = runExporter(a.list());
    EXPECT_EQ(run.exitCode, kExitWritten) << run.err.toStdString();
    // The items come out one to a line, in the order given; skipping empty parts drops the piece
    // after the last newline.
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), a.list());
}
