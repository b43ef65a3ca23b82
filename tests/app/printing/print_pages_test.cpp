// Printing the selected pages on the PDF file printer: one job a page, the
// page text of the legend, border frames, cancelling in the pause between
// pages, a page that fails; and the pictures of a printed page and of two
// preview thumbnails beside the engine's screen drawing.

#include "app/printing/print_preview.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/printing/print_preview_test_support.h"
#include "tests/app/window_render_support.h"
#include "shared/vbmath.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>
#include <optional>

using namespace relaywright;
using relaywright::testing::EngineTestClock;
using relaywright::testing::RecordingPreviewView;
using relaywright::testing::runPdfTool;

namespace {

// The window while printing: the pause between pages passes on the held
// engine clock, and a test may act in it.
class PrintingView : public RecordingPreviewView {
public:
    explicit PrintingView(EngineTestClock& clock) : clock_(clock) { }
    void LetMessagesRun(int32_t waitMs) override
    {
        // A call that asks for no wait returns here, so it neither counts as a pause nor moves the
        // clock.
        if (waitMs <= 0) return;
        ++pauses;
        // Runs after the count went up and before the clock moves: the callback gets numbers from
        // 1 and acts while the wait is still pending.
        if (onPause) onPause(pauses);
        clock_.advance(waitMs);
    }

    std::function<void(int32_t)> onPause;
    int32_t pauses = 0;

private:
    // Only a reference, so the clock must outlive the view; PrintPages declares its clock before
    // the view for this reason.
    EngineTestClock& clock_;
};

// The system printers with the PDF file printer, whose job `failingJob`
// (from 1) goes to a folder that does not exist.
class PdfPrinters : public PrinterCollection {
public:
    std::unique_ptr<PrinterCollection> system = makeSystemPrinterCollection();
    // 0 lets every job through, because the count is already 1 at the first comparison.
    int32_t failingJob = 0;
    // Counts the jobs asked for, including the one made to fail, whereas jobCount() of the fixture
    // counts the files that came out.
    int32_t jobs = 0;

    std::vector<InstalledPrinter> printers() const override { return system->printers(); }
    std::string defaultPrinterName() const override { return system->defaultPrinterName(); }
    PrinterCapabilities capabilities(std::string_view name) const override { return system->capabilities(name); }
    PrinterProperties defaults(std::string_view name) const override { return system->defaults(name); }
    std::optional<PrinterPageMetrics> pageMetrics(std::string_view name, const PrinterProperties& p) const override
    {
        return system->pageMetrics(name, p);
    }
    std::unique_ptr<QPrinter> startJob(std::string_view name, const PrinterProperties& p,
                                       std::string_view title) override
    {
        std::unique_ptr<QPrinter> job = system->startJob(name, p, title);
        // The increment stands first in the condition so that a job counts even when the system
        // collection returns null. The name is replaced only after the system collection has set
        // up the job, which overrides the output file it chose.
        if (++jobs == failingJob && job) job->setOutputFileName("/nonexistent-relaywright-folder/job.pdf");
        return job;
    }
};

// Each test gets a fresh temporary folder for its jobs, so their file numbers start at 1. The
// folder reaches the printer through an environment variable, and the printer collection is
// swapped for PdfPrinters; both are process-wide, so TearDown has to put them back for the tests
// that follow.
class PrintPages : public relaywright::testing::PrintPreviewTest {
protected:
    void SetUp() override
    {
        PrintPreviewTest::SetUp();
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        // Copied into a string at once, since the pointer from getenv may go stale with the setenv
        // below. nullopt keeps "not set" apart from "set but empty".
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        setenv(kPdfPrinterFolderVariable, jobs_.path().toLocal8Bit().constData(), 1);
        auto collection = std::make_unique<PdfPrinters>();
        // Taken before the move gives the ownership away; the tests use it to set failingJob and
        // read jobs.
        pdf = collection.get();
        previous_ = SetPrinterCollection(std::move(collection));
    }
    void TearDown() override
    {
        // From here on pdf must not be used: its collection is no longer the installed one.
        SetPrinterCollection(std::move(previous_));
        if (savedVariable_)
            setenv(kPdfPrinterFolderVariable, savedVariable_->c_str(), 1);
        else
            unsetenv(kPdfPrinterFolderVariable);
        PrintPreviewTest::TearDown();
    }

    // The options and the Letter page at 300 dpi on the PDF file printer.
    void settings(const std::string& printOptions)
    {
        // The caller's lines land in [Print Options] because that section comes last; each of them
        // needs its own line end.
        writeSettings("[Diagram Printer]\nName=PDF File Printer\nPaper Index=1\nPrint Quality=300\nOrientation=1\n"
                      "Copies=1\nColorMode=2\n[Print Options]\n" +
                      printOptions);
    }

    QString job(int32_t n) const { return jobs_.filePath(QStringLiteral("job-%1.pdf").arg(n)); }
    // A job sent to the missing folder does not show up here, which is how the tests tell pages
    // printed from pages tried.
    int32_t jobCount() const { return static_cast<int32_t>(QDir(jobs_.path()).entryList({"*.pdf"}).size()); }

    // The page of a job at 300 dpi in grey, nullopt without pdftoppm.
    std::optional<QImage> rendered(int32_t n) const
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return std::nullopt;
        const QString prefix = jobs_.filePath(QStringLiteral("page-%1").arg(n));
        // With -singlefile pdftoppm adds no page number to the prefix, so the picture's name is
        // known below. The resolution equals the print quality in settings(), so one pixel of the
        // picture is one printer dot.
        QProcess::execute("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", job(n), prefix});
        return QImage(prefix + ".png");
    }

    // How many pixels of column x (or row y) are dark, as a share of its length.
    static double darkShareOfColumn(const QImage& page, int x) { return darkShare(page, QPoint(x, 0), QPoint(0, 1)); }
    static double darkShareOfRow(const QImage& page, int y) { return darkShare(page, QPoint(0, y), QPoint(1, 0)); }
    // Walks from `at` by `step` until it leaves the picture: (0, 1) goes down a column, (1, 0)
    // along a row. The unprintable margins count in the length too.
    static double darkShare(const QImage& page, QPoint at, QPoint step)
    {
        int dark = 0, all = 0;
        for (; page.valid(at); at += step, ++all) dark += qGray(page.pixel(at)) < 128 ? 1 : 0;
        // A start outside the picture visits no pixel and gives 0 instead of a division by zero.
        return all == 0 ? 0.0 : double(dark) / all;
    }

    // Must stay above `printing`, which binds to it: members are constructed in the order of their
    // declaration.
    EngineTestClock clock;
    PrintingView printing{clock};
    PdfPrinters* pdf = nullptr;

private:
    QTemporaryDir jobs_;
    std::optional<std::string> savedVariable_;
    std::unique_ptr<PrinterCollection> previous_;
};

// The printable area starts a quarter inch in: 75 pixels at 300 dpi.
constexpr int kPrintableLeft = 75;

TEST_F(PrintPages, ThreeSelectedPagesOfAThreeByFourGridAreThreeJobsWithTheirPageTexts)
{
    settings("Legend=2\n");
    bench::buildLargeDiagram(45, 40);
    addPageNumberLegend(0, 0, 150, 20);
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    ASSERT_EQ(currentPrinter().DeviceName(), kPdfFilePrinterName);
    // 300 dpi over the 96 units of an inch: 300 / 96 = 3.125 printer dots a unit.
    ASSERT_EQ(preview.state.caps.ratio, 3.125f);
    ASSERT_EQ(preview.state.totalRows, 3);
    ASSERT_EQ(preview.state.totalCols, 4);
    // A new selection holds every page, so it is cleared before the three pages are picked.
    preview.state.selection.SetAllPagesSelected(false);
    for (const auto& [row, column] : {std::pair{1, 1}, {2, 3}, {3, 4}}) preview.state.selection.setSelected(row, column, true);
    // A copy, compared after printing: PrintPages has to leave the printer's properties as it
    // found them.
    const PrinterProperties before = currentPrinter().Properties();
    // Drops what Setup recorded, because the list below is compared whole and in order.
    printing.calls.clear();

    preview.PrintPages();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(jobCount(), 3);
    EXPECT_EQ(printing.pauses, 3);
    EXPECT_EQ(currentPrinter().Properties(), before);
    const std::vector<std::string> expected{"EnableControls 0",
                                            "Cancel 1",
                                            "StatusPanel 1",
                                            "Status Printing page 1 of 3 selected page(s).",
                                            "Status Printing page 1 of 3 selected page(s).",
                                            "Status Printing page 2 of 3 selected page(s).",
                                            "Status Printing page 3 of 3 selected page(s).",
                                            "StatusPanel 0",
                                            "EnableControls 1"};
    EXPECT_EQ(printing.calls, expected);

    const std::optional<QString> info = runPdfTool("pdfinfo", {job(2)});
    // The checks above need no tools and have run by now; only those that read the PDF files are
    // skipped.
    if (!info) GTEST_SKIP() << "poppler tools are not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(R"(Pages:\s+1\n)"))) << info->toStdString();
    // Pages are numbered row by row over the 4 columns: row 2, column 3 is (2 - 1) * 4 + 3 = 7,
    // and row 3, column 4 is 2 * 4 + 4 = 12.
    EXPECT_TRUE(runPdfTool("pdftotext", {job(1), "-"})->contains("Page 1 of 12"));
    EXPECT_TRUE(runPdfTool("pdftotext", {job(2), "-"})->contains("Page 7 of 12"));
    EXPECT_TRUE(runPdfTool("pdftotext", {job(3), "-"})->contains("Page 12 of 12"));
}

TEST_F(PrintPages, BorderStyleThreeDrawsLinesNoughtAndThreeUnitsIn)
{
    settings("Border=2\nBorder Type=3\n");
    bench::buildLargeDiagram(10, 8);
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    ASSERT_EQ(preview.PrintSelectedPages(), 0);
    const std::optional<QImage> page = rendered(1);
    if (!page) GTEST_SKIP() << "pdftoppm is not installed";
    // Line n lies n + 1 units in (the edge offset round(3.125) / 2 = 1), one
    // unit (3 pixels) wide: line 0 at 3.125 -> 3, line 3 at 12.5 -> 12.
    const int y = page->height() / 2;
    // x counts from the left edge of the printable area, not of the paper.
    const auto dark = [&](int x) { return qGray(page->pixel(kPrintableLeft + x, y)) < 128; };
    // The samples alternate between gap and line: the lines cover pixels 3 to 5 and 12 to 14, so
    // 0, 7 and 16 lie beside them.
    EXPECT_FALSE(dark(0));
    EXPECT_TRUE(dark(3));
    EXPECT_FALSE(dark(7));
    EXPECT_TRUE(dark(12));
    EXPECT_FALSE(dark(16));
    // Not 1 even for an unbroken line: the frame stops at the printable area, while the share is
    // taken over the full height of the paper.
    EXPECT_GT(darkShareOfColumn(*page, kPrintableLeft + 3), 0.9);
    EXPECT_GT(darkShareOfColumn(*page, kPrintableLeft + 12), 0.9);
}

TEST_F(PrintPages, ABorderOfTheEntireDiagramLeavesAMiddlePageFrameless)
{
    settings("Page Usage=1\nBorder=1\nBorder Type=3\n");
    bench::buildLargeDiagram(45, 40);
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    // It takes three rows and three columns for page (2, 2) to have no outer edge of the diagram
    // on any side.
    ASSERT_GE(preview.state.totalRows, 3);
    ASSERT_GE(preview.state.totalCols, 3);
    preview.state.selection.SetAllPagesSelected(false);
    preview.state.selection.setSelected(1, 1, true);
    // Pages print row by row, so the corner is job 1 and this page job 2.
    preview.state.selection.setSelected(2, 2, true);
    ASSERT_EQ(preview.PrintSelectedPages(), 0);
    const std::optional<QImage> corner = rendered(1);
    if (!corner) GTEST_SKIP() << "pdftoppm is not installed";
    const std::optional<QImage> middle = rendered(2);
    for (int x : {3, 12}) {
        EXPECT_GT(darkShareOfColumn(*corner, kPrintableLeft + x), 0.9) << x;
        // The limit is above 0 because the diagram itself may put some ink in these columns; a
        // frame line would fill over 0.9.
        EXPECT_LT(darkShareOfColumn(*middle, kPrintableLeft + x), 0.2) << x;
    }
    // The same 75 pixels serve as the top margin here.
    EXPECT_GT(darkShareOfRow(*corner, kPrintableLeft + 3), 0.9);
    EXPECT_LT(darkShareOfRow(*middle, kPrintableLeft + 3), 0.2);
}

TEST_F(PrintPages, CancellingInThePauseBeforeThePageTwoPrintsOnePageWithoutAMessage)
{
    settings("");
    bench::buildLargeDiagram(45, 40);
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    printing.onPause = [&](int32_t pause) {
        // Pause 1 precedes the first page and pause 2 the second, so this cancels from inside the
        // running PrintPages, with one job finished.
        if (pause == 2) preview.CancelPrinting();
    };
    printing.calls.clear();
    preview.PrintPages();
    EXPECT_EQ(jobCount(), 1);
    EXPECT_TRUE(messages.shown.empty());
    // No third pause: printing ends at the cancelled one instead of going through the remaining
    // pages.
    EXPECT_EQ(printing.pauses, 2);
    const auto& calls = printing.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Status Canceling printing..."), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Cancel 0"), calls.end());
    EXPECT_EQ(calls.back(), "EnableControls 1");
}

TEST_F(PrintPages, AFailingPageShowsThePrinterMessageAndKeepsThePagesPrinted)
{
    settings("");
    bench::buildLargeDiagram(45, 40);
    // Set before printing starts, as startJob compares it with its running count.
    pdf->failingJob = 2;
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    preview.PrintPages();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "An error has occurred while accessing the printer. Check to make sure the printer is ready.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
    // Only the first job left a file. The later pages are not tried after the failure, which the
    // job count of 2 at the end confirms.
    EXPECT_EQ(jobCount(), 1);
    EXPECT_TRUE(QFileInfo(job(1)).size() > 0);
    EXPECT_EQ(printing.calls.back(), "EnableControls 1");

    // Without a selected page nothing is sent.
    messages.shown.clear();
    preview.state.selection.SetAllPagesSelected(false);
    preview.PrintPages();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You don't have any pages selected for printing.");
    // Still the two jobs of the first run: the empty selection stopped before startJob.
    EXPECT_EQ(pdf->jobs, 2);
}

// The pictures to look at: a printed page beside the engine's screen drawing
// of the same cells, and two preview thumbnails (individual and combined).
TEST_F(PrintPages, PicturesOfAPrintedPageAndOfPreviewThumbnails)
{
    settings("Border=2\nBorder Type=1\nLegend=2\n");
    bench::buildLargeDiagram(30, 8);
    measureTextStyles();
    addPageNumberLegend(0, 0, 150, 20);
    DiagramPrintPreview preview(printing);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    const QString out = QString::fromStdString(::testing::TempDir());
    renderWindow(560, 1000).save(out + "print_screen_drawing.png");

    // A reference, not a copy, so the combined thumbnail below sees the scale of 0.6 set after the
    // first one was drawn.
    const PreviewState& s = preview.state;
    const float zoom = 0.5f;
    const int width = rw::roundHalfEven(s.pageWidth * zoom) - 1;
    const int height = rw::roundHalfEven(s.pageHeight * zoom) - 1;
    {
        gdi_test::MemoryCanvas canvas(width, height);
        preview.DrawIndividualPagePreview(canvas.dc, 1, 1, s.pageWidth, s.pageHeight, 0, 0, s.options.scale, zoom);
        EXPECT_NE(canvas.at(0, height / 2), gdi_test::kWhite); // the frame at the page edge
        EXPECT_EQ(canvas.at(3, height / 2), gdi_test::kWhite); // the border margin
        canvas.image().save(out + "print_thumbnail_individual.png");
    }
    preview.state.options.pageUsage = 1;
    preview.state.options.scale = 0.6f;
    preview.state.options.border = 1;
    // The options were changed directly in the state, so the page grid has to be computed again
    // before a page of it is drawn.
    preview.ComputePageGrid();
    {
        gdi_test::MemoryCanvas canvas(width, height);
        preview.DrawCombinedPagePreview(canvas.dc, 1, 1, s.pageWidth, s.pageHeight, 0, 0, s.options.scale, zoom,
                                        gdi_test::kWhite);
        EXPECT_TRUE(canvas.inked().isValid());
        canvas.image().save(out + "print_thumbnail_combined.png");
    }
    EXPECT_TRUE(messages.shown.empty());

    // Reads the settings written at the start again, which undoes the combined layout tried above;
    // the grid must follow once more.
    preview.state.options = ReadPrintOptions();
    preview.ComputePageGrid();
    // Comes after the grid is computed, because pages new to a grown selection start out selected.
    preview.state.selection.SetAllPagesSelected(false);
    preview.state.selection.setSelected(1, 1, true);
    ASSERT_EQ(preview.PrintSelectedPages(), 0);
    const std::optional<QImage> page = rendered(1);
    if (!page) GTEST_SKIP() << "pdftoppm is not installed";
    page->save(out + "print_page_1.png");
    page->scaled(page->size() / 3, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(out + "print_page_1_third.png");
    // From the corner of the printable area, 3 inches wide and 2 1/3 high at 300 dpi.
    page->copy(kPrintableLeft, kPrintableLeft, 900, 700).save(out + "print_page_1_corner.png");
    EXPECT_GT(darkShareOfColumn(*page, kPrintableLeft + 3), 0.9); // the frame
}

} // namespace
