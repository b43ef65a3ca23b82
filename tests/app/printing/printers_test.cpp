/*
 * Tests the printer that writes PDF files, using Qt to produce real ones in a temporary folder. An
 * environment variable names that folder and also switches the printer on, so the fixture sets it
 * before a test and restores it afterwards. The tests cover the listing, the numbering and
 * settings of jobs, and the check that tells a whole PDF from a damaged one.
 */
#include "app/printing/printers.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

using namespace relaywright;

namespace {

// The PDF file printer's variable pointing into a folder of the test's own.
class PdfFilePrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        // The text is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional means the variable was unset, which TearDown must tell apart from set but
        // empty.
        saved_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        // The folder is named but not created, so that the listing test can see the printer make
        // it.
        folder_ = QDir(root_.path()).filePath("jobs");
        setenv(kPdfPrinterFolderVariable, folder_.toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        if (saved_) setenv(kPdfPrinterFolderVariable, saved_->c_str(), 1);
        else unsetenv(kPdfPrinterFolderVariable);
    }

    // Starts a job, draws one line of text and ends it; whether its output was complete.
    static bool printOnePage(PrinterCollection& printers)
    {
        const std::unique_ptr<QPrinter> job =
            printers.startJob(kPdfFilePrinterName, printers.defaults(kPdfFilePrinterName), "Test");
        if (!job) return false;
        QPainter painter;
        if (!painter.begin(job.get())) return false;
        painter.drawText(100, 100, "page");
        // Ending the painter finishes the document, so this must come before the output is judged.
        painter.end();
        return jobOutputComplete(*job);
    }

    QTemporaryDir root_;
    QString folder_;
    std::optional<std::string> saved_;
};

TEST_F(PdfFilePrinter, IsListedLastAndIsTheDefaultWhenTheSystemHasNone)
{
    const std::unique_ptr<PrinterCollection> printers = makeSystemPrinterCollection();
    const std::vector<InstalledPrinter> installed = printers->printers();
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(installed.back().deviceName, kPdfFilePrinterName);
    EXPECT_TRUE(QDir(folder_).exists()); // made when missing
    // On a machine with a default printer of its own, that one is expected to win, so the check
    // applies just where there is none.
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        EXPECT_EQ(printers->defaultPrinterName(), kPdfFilePrinterName);
    }

    const PrinterCapabilities offered = printers->capabilities(kPdfFilePrinterName);
    EXPECT_TRUE(acceptsPaperSize(offered, 9));  // A4
    EXPECT_TRUE(acceptsPaperSize(offered, 1));  // Letter
    EXPECT_FALSE(acceptsPaperSize(offered, kUserDefinedPaper));
    EXPECT_EQ(offered.resolutions, (std::vector<int32_t>{150, 300, 600, 1200}));
    const PrinterProperties defaults = printers->defaults(kPdfFilePrinterName);
    EXPECT_TRUE(acceptsPaperSize(offered, defaults.paperSize));
    EXPECT_EQ(defaults.printQuality, 300);

    // The same collection stops listing the printer, which shows that the variable is looked up at
    // each call and not once at creation.
    unsetenv(kPdfPrinterFolderVariable);
    for (const InstalledPrinter& printer : printers->printers()) EXPECT_NE(printer.deviceName, kPdfFilePrinterName);
}

TEST_F(PdfFilePrinter, EachJobIsANewNumberedFileWithTheJobsSettings)
{
    const std::unique_ptr<PrinterCollection> printers = makeSystemPrinterCollection();
    QDir().mkpath(folder_);
    // A file already holding the first number must survive, so the two jobs below take 2 and 3.
    QFile kept(QDir(folder_).filePath("job-1.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();

    EXPECT_TRUE(printOnePage(*printers));
    EXPECT_TRUE(printOnePage(*printers));
    EXPECT_EQ(QDir(folder_).entryList({"*.pdf"}, QDir::Files),
              (QStringList{"job-1.pdf", "job-2.pdf", "job-3.pdf"}));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    PrinterProperties landscape = printers->defaults(kPdfFilePrinterName);
    landscape.orientation = 2;
    landscape.paperSize = 5; // Legal
    // Class -4 picks the highest of the four resolutions offered, hence 1200 below.
    landscape.printQuality = -4;
    landscape.copies = 3;
    const std::unique_ptr<QPrinter> job = printers->startJob(kPdfFilePrinterName, landscape, "Settings");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(job->pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(job->resolution(), 1200);
    EXPECT_EQ(job->copyCount(), 3);
    EXPECT_EQ(job->docName(), "Settings");
}

// A job file is whole only as Qt ends it: a write lost at its end or in its
// middle (a full disk) shows, and such a job is told and removed.
TEST_F(PdfFilePrinter, AJobFileCutOrShortOfBytesIsNotWholeAndGoes)
{
    const std::unique_ptr<PrinterCollection> printers = makeSystemPrinterCollection();
    ASSERT_TRUE(printOnePage(*printers));
    QFile job(QDir(folder_).filePath("job-1.pdf"));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray whole = job.readAll();
    job.close();
    // The cuts below need enough bytes: one of them skips 100 beyond the middle, and sliced must
    // not start past the end.
    ASSERT_GT(whole.size(), 400);
    const qsizetype middle = whole.size() / 2;
    // Each damaged case defeats a simpler check. Dropping 7 bytes spoils the ending, while taking
    // 100 from the middle leaves the ending intact and shifts what follows. The last case has
    // closing lines but no document before them. An extra line break at the end is tolerated.
    const struct {
        const char* what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"as written", whole, true},
        {"with a line break more", whole + "\n", true},
        {"empty", QByteArray(), false},
        {"cut before its end", whole.first(whole.size() - 7), false},
        {"its first half", whole.first(middle), false},
        {"short of bytes in the middle", whole.first(middle) + whole.sliced(middle + 100), false},
        {"not a PDF", "startxref\n0\n%%EOF\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWholePdf(c.bytes), c.whole) << c.what;

    testing_support::FullFileSystem full;
    // The checks above have already run by now; the skip leaves out just the full disk part.
    if (!full.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    setenv(kPdfPrinterFolderVariable, full.path().toLocal8Bit().constData(), 1);
    EXPECT_FALSE(printOnePage(*printers));
    // The failed job must take its partial file with it, leaving nothing beside the filler.
    EXPECT_EQ(full.leftBesideFiller(), QStringList{});
}

} // namespace
