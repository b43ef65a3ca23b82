// The document print preview: its rules (placement, picture, zoom, range,
// paper), set-up without printers and with a printer that is gone, stepping
// through the pages, and a real print to the PDF file printer read back with
// poppler's tools. A picture of the preview is left in the test's temporary
// folder (document_print_preview.png).

#include "app/documents/document_print_preview.h"
#include "app/documents/document_services.h"
#include "app/printing/printer_selection.h"
#include "app/settings/settings_ini.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/event_pump.h"
#include "tests/app/printing/printing_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace relaywright {
namespace {

using testing::FakePrintersTest;
using testing::runPdfTool;

TEST(DocumentPreviewRules, ThePlacementHasItsDefaultsAndRangesAndAMinimisedWindowComesBackMaximised)
{
    QTemporaryDir folder;
    SetSettingsFolder(folder.path().toStdString());
    ScreenMetrics screen;
    screen.widthTwips = 28800;
    screen.heightTwips = 16200;
    // Nothing has been saved in the new folder, so the default size is centred: left (28800 -
    // 14460) / 2 = 7170 and top (16200 - 9000) / 2 = 3600.
    EXPECT_EQ(ReadCentredFormPlacement(kDocumentPreviewSection, screen),
              (FormPlacement{0, (28800 - 14460) / 2, (16200 - 9000) / 2, 14460, 9000}));
    // Each value breaks a limit: state 1, minimised, comes back as 2, maximised; left -50 rises to
    // 0; top 99999 falls to 16200 - 600 = 15600; width 100 rises to 3000; height 99999 falls to
    // the screen's 16200.
    WriteFormPlacement(kDocumentPreviewSection, {1, -50, 99999, 100, 99999});
    EXPECT_EQ(ReadCentredFormPlacement(kDocumentPreviewSection, screen), (FormPlacement{2, 0, 16200 - 600, 3000, 16200}));
    // The temporary folder is deleted at the end of this test, so the settings must not go on
    // pointing at it.
    SetSettingsFolder("");
}

TEST(DocumentPreviewRules, ThePictureFitsThePageAreaAndTheZoomFollowsIt)
{
    // A Letter page in a wide area: as tall as the area less 300, centred across.
    const QSize letter(12240, 15840);
    // Across, 14460 - 3750 = 10710. Down, 9000 - 375 = 8625, and a further 480 comes off to give
    // 8145.
    EXPECT_EQ(previewPageArea(QSize(14460, 9000), 3750, 375), QSize(10710, 8145));
    const std::optional<QRect> tall = previewPictureRect(QSize(10710, 8145), letter);
    ASSERT_TRUE(tall);
    // 8145 - 300 = 7845. The width follows the page's shape, 7845 * 12240 / 15840, about 6062, and
    // leaves some 2324 on either side.
    EXPECT_EQ(tall->height(), 7845);
    EXPECT_EQ(tall->top(), 100);
    EXPECT_EQ(tall->left(), (10710 - tall->width()) / 2);
    // A landscape page in a narrow area: as wide as the area less 300, centred down.
    const std::optional<QRect> wide = previewPictureRect(QSize(5000, 9000), letter.transposed());
    ASSERT_TRUE(wide);
    // 5000 - 300 = 4700. At that width the page is about 3632 high, well within 9000, so the width
    // is what limits it.
    EXPECT_EQ(wide->width(), 4700);
    EXPECT_EQ(wide->left(), 100);
    EXPECT_FALSE(previewPictureRect(QSize(200, 200), letter)) << "no room: left as it was";
    // 6120 of 12240 and 7920 of 15840 are both 50 %. With 8000 down the second would be 50.5 %,
    // and the smaller still decides.
    EXPECT_EQ(previewZoom(QSize(6120, 7920), letter), 50);
    EXPECT_EQ(previewZoom(QSize(6120, 8000), letter), 50) << "the smaller of the two";
    // Across, 1200 of 12240 is 9.8 %, which still passes the limit of 10; down, 1000 of 15840 is
    // 6.3 % and gives the 6. In the next case 1000 across is 8.2 %, and no zoom comes back however
    // tall the area is.
    EXPECT_EQ(previewZoom(QSize(1200, 1000), letter), 6) << "down, below 10 %";
    EXPECT_FALSE(previewZoom(QSize(1000, 5000), letter)) << "across below 10 %: nothing drawn";
}

TEST(DocumentPreviewRules, RangesPageFieldsAndPaper)
{
    // First and last page given the wrong way round, 5 and 2, are put in order. With true for the
    // whole document the two fields are ignored and the range is 1 to 7.
    EXPECT_EQ(previewPrintRange(false, 5, 2, 7), std::make_pair(2, 5));
    EXPECT_EQ(previewPrintRange(true, 5, 2, 7), std::make_pair(1, 7));
    // A field is held to 1 up to the page count: 0 becomes 1, 12 becomes 7, and 3 stays.
    EXPECT_EQ(heldPageField(0, 7), 1);
    EXPECT_EQ(heldPageField(12, 7), 7);
    EXPECT_EQ(heldPageField(3, 7), 3);
    EXPECT_EQ(previewPageText(2, 3), "Page 2 of 3");
    PrinterProperties a4;
    a4.paperSize = 9;
    // A4 is 210 by 297 mm. At 1440 twips to the inch of 25.4 mm that makes 11906 by 16838;
    // orientation 2 swaps the two.
    EXPECT_EQ(printerPaperTwips(a4), QSize(11906, 16838));
    a4.orientation = 2;
    EXPECT_EQ(printerPaperTwips(a4), QSize(16838, 11906));
    EXPECT_EQ(printerPaperTwips(PrinterProperties{}), QSize(12240, 15840)) << "an unknown paper reads as Letter";
}

// A settings folder of the test's own and the main document with three pages.
class DocumentPreview : public FakePrintersTest {
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, so its fake printers are in place
        // for as long as this fixture's own set-up lasts.
        FakePrintersTest::SetUp();
        SetSettingsFolder(folder_.path().toStdString());
        document_test::fillDocumentWithHeaders(documentContent(kMainDocumentIndex), 3, true);
    }
    void TearDown() override
    {
        SetSettingsFolder("");
        FakePrintersTest::TearDown();
    }

    QTemporaryDir folder_;
    document_test::ClearedDocuments cleared_;
};

TEST_F(DocumentPreview, WithoutPrintersThereIsAMessageAndNoWindow)
{
    frmDocumentPrintPreview form;
    // No printer was added to the fake collection. Setup answers 0 when the preview cannot be
    // shown and 1 when it can.
    EXPECT_EQ(form.Setup(kMainDocumentIndex), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You do not have any printers installed on this computer.");
    EXPECT_EQ(messages.shown[0].title, "No Printers Found");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
}

TEST_F(DocumentPreview, AVanishedPrinterGivesOneMessageAndTheDefaultWhileTheSettingsStay)
{
    printers->add("Laser One");
    printers->add("Ink Two");
    // The default is not the first printer in the list, so ending up with "Ink Two" shows that the
    // default was taken and not simply the first entry.
    printers->defaultName = "Ink Two";
    PrinterSettingsRecord saved;
    saved.deviceName = "Old Plotter";
    saved.paperIndex = 1;
    saved.orientation = 1;
    WriteDocumentPrinterSettings(kMainDocumentIndex, saved);
    frmDocumentPrintPreview form;
    ASSERT_EQ(form.Setup(kMainDocumentIndex), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The printer that was previously selected; 'Old Plotter', could not be found. "
                                      "The default printer will be used instead.");
    EXPECT_EQ(messages.shown[0].title, "Printer Error");
    EXPECT_EQ(currentPrinter().DeviceName(), "Ink Two");
    EXPECT_EQ(form.sspanelPrinterInfo[0]->text(), QStringLiteral("Ink Two"));
    EXPECT_EQ(form.sspanelPrinterInfo[2]->text(), QStringLiteral("Portrait"));
    // The replacement is not written back; the saved record still names the missing printer after
    // Setup.
    EXPECT_EQ(ReadDocumentPrinterSettings(kMainDocumentIndex).deviceName, "Old Plotter");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Main Document Preview"));

    // Stepping through the three pages.
    EXPECT_EQ(form.pageCount(), 3);
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(form.btnPrevious->isEnabled());
    // Two steps lead from page 1 to page 3, the last, where Next goes off and Previous is on.
    form.btnNext->click();
    form.btnNext->click();
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_TRUE(form.btnPrevious->isEnabled());
    // The page fields are held to the pages; "All" leaves them off.
    EXPECT_FALSE(form.sspanelRange->isEnabled());
    form.ctoptRange[1]->setChecked(true);
    EXPECT_TRUE(form.sspanelRange->isEnabled());
    // Typed and left by Tab and Shift+Tab: each field is held as it is left.
    form.show();
    // A widget has the keyboard focus only in the active window, and Tab moves that focus, so the
    // form must be active before the keys are sent.
    QApplication::setActiveWindow(&form);
    form.ctnPages[0]->setFocus();
    ASSERT_TRUE(event_pump::waitUntil([&] { return form.ctnPages[0]->hasFocus(); }, event_pump::kGenerousMs));
    form.ctnPages[0]->selectAll();
    QTest::keyClicks(form.ctnPages[0], QStringLiteral("0"));
    QTest::keyClick(form.ctnPages[0], Qt::Key_Tab);
    EXPECT_TRUE(form.ctnPages[1]->hasFocus());
    form.ctnPages[1]->selectAll();
    QTest::keyClicks(form.ctnPages[1], QStringLiteral("9"));
    // Shift+Tab leaves the second field, which is when its 9 is brought down to 3. The 0 in the
    // first field became 1 when Tab left it.
    QTest::keyClick(form.ctnPages[1], Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(form.ctnPages[0]->hasFocus());
    EXPECT_EQ(form.ctnPages[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(form.ctnPages[1]->text(), QStringLiteral("3"));
    // A job that cannot start is reported and the preview stays.
    form.btnPrint->click();
    // The start was attempted once. The message list still holds the one about the missing
    // printer, so the failed job makes it two.
    EXPECT_EQ(printers->jobsStarted, 1);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].title, "Printer Error");
    form.reject();
}

TEST_F(DocumentPreview, AWindowClosedMinimisedOpensMaximised)
{
    printers->add("Laser One");
    // Written straight into the settings file before the form exists. Setup is not called here, so
    // the constructor itself has to read the state.
    WriteIniValue(MainSettingsFile(), "Document Print Preview", "Form State", "1");
    frmDocumentPrintPreview form;
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

// The real printers with the PDF file printer in a folder of the test's own.
class DocumentPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied at once, because setenv below may invalidate the pointer. An empty
        // optional means that the variable was not set at all, which TearDown restores with
        // unsetenv.
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        jobs_ = QDir(folder_.path()).filePath(QStringLiteral("jobs"));
        // Set before the system's printers are collected on the next line, so the collection is
        // built with the test's folder in place.
        setenv(kPdfPrinterFolderVariable, jobs_.toLocal8Bit().constData(), 1);
        // The call hands back the collection used so far; it is kept here and TearDown moves it
        // back in.
        previous_ = SetPrinterCollection(makeSystemPrinterCollection());
        SetSettingsFolder(folder_.path().toStdString());
        document_test::fillDocumentWithHeaders(documentContent(kMainDocumentIndex), 3, true);
    }
    void TearDown() override
    {
        SetSettingsFolder("");
        SetPrinterCollection(std::move(previous_));
        if (savedVariable_) setenv(kPdfPrinterFolderVariable, savedVariable_->c_str(), 1);
        else unsetenv(kPdfPrinterFolderVariable);
    }

    QTemporaryDir folder_;
    QString jobs_;
    std::optional<std::string> savedVariable_;
    std::unique_ptr<PrinterCollection> previous_;
    document_test::ClearedDocuments cleared_;
    testing::MessageRecorder messages_;
};

// A Letter document prints on Letter though the printer is set to A4, and
// each page carries its own lines only: none of the next page's at its foot.
TEST_F(DocumentPrinting, ThreeLetterPagesOnAnA4PrinterEachWithItsOwnLines)
{
    PrinterSettingsRecord pdf;
    pdf.deviceName = std::string(kPdfFilePrinterName);
    pdf.paperIndex = 9; // A4
    pdf.orientation = 1;
    pdf.copies = 1;
    // Setup reads the printer from these settings, so they have to be written before it is called.
    WriteDocumentPrinterSettings(kMainDocumentIndex, pdf);
    frmDocumentPrintPreview form;
    form.resize(900, 640);
    ASSERT_EQ(form.Setup(kMainDocumentIndex), 1);
    form.show();
    // Lets the form finish its pending events before its picture is taken.
    event_pump::settle();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + "document_print_preview.png")));
    form.btnPrint->click();
    EXPECT_TRUE(messages_.shown.empty());
    form.reject();

    // The jobs folder is new for this test, so the first job has the number 1.
    const QString job = QDir(jobs_).filePath(QStringLiteral("job-1.pdf"));
    ASSERT_TRUE(QFileInfo::exists(job));
    // Pictures of the pages for looking at only; no check depends on them.
    runPdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), job,
                                            QString::fromStdString(::testing::TempDir() + "document_printed")});
    const std::optional<std::vector<testing::PdfPageWords>> pages = testing::pdfWords(job);
    // By now the job file is known to exist, so without the tools only the reading of its contents
    // is skipped.
    if (!pages) GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_EQ(pages->size(), 3u);
    // "Lesson k:" and "Paragraph k.i." belong to page k.
    static const QRegularExpression ownLine(QStringLiteral("^(\\d):$|^(\\d)\\.\\d\\.$"));
    for (size_t p = 0; p < pages->size(); ++p) {
        const testing::PdfPageWords& page = (*pages)[p];
        // Letter is 8.5 by 11 inches, 612 by 792 points. A4 would be about 595 by 842, far outside
        // the tolerance.
        EXPECT_NEAR(page.width, 612, 0.5) << "page " << p + 1;
        EXPECT_NEAR(page.height, 792, 0.5) << "page " << p + 1;
        QStringList text;
        int ownLines = 0;
        for (const testing::PdfWord& word : page.words) {
            text << word.text;
            // Each word is matched by itself: of "Lesson 2:" the word "2:" fits the first form,
            // and "2.3." fits the second.
            const QRegularExpressionMatch m = ownLine.match(word.text);
            if (!m.hasMatch()) continue;
            ++ownLines;
            // Only one of the two groups matches and the other gives an empty string, so joining
            // them leaves the page digit: "2." and the like must stand on page 2.
            EXPECT_EQ(m.captured(1) + m.captured(2), QString::number(p + 1))
                << "page " << p + 1 << " holds a line of another page at y = " << word.yMin;
        }
        EXPECT_EQ(ownLines, 6) << "page " << p + 1 << ": its heading and five paragraphs";
        // The PDF is read as single words; they are joined by spaces so that the header phrases
        // can be searched for whole.
        const QString joined = text.join(' ');
        // The first page has a header of its own; the running header and footer must appear on
        // pages 2 and 3 and be absent from page 1.
        EXPECT_EQ(joined.contains(QStringLiteral("First page header: Relay logic")), p == 0) << p + 1;
        EXPECT_EQ(joined.contains(QStringLiteral("Running header: Relay logic workbook")), p > 0) << p + 1;
        EXPECT_EQ(joined.contains(QStringLiteral("Running footer")), p > 0) << p + 1;
    }
}

} // namespace
} // namespace relaywright
