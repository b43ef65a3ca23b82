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

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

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
    EXPECT_EQ(ReadPreviewPlacement(screen), (PreviewPlacement{0, (28800 - 14460) / 2, (16200 - 9000) / 2, 14460, 9000}));
    WritePreviewPlacement({1, -50, 99999, 100, 99999});
    EXPECT_EQ(ReadPreviewPlacement(screen), (PreviewPlacement{2, 0, 16200 - 600, 3000, 16200}));
    SetSettingsFolder("");
}

TEST(DocumentPreviewRules, ThePictureFitsThePageAreaAndTheZoomFollowsIt)
{
    // A Letter page in a wide area: as tall as the area less 300, centred across.
    const QSize letter(12240, 15840);
    EXPECT_EQ(previewPageArea(QSize(14460, 9000), 3750, 375), QSize(10710, 8145));
    const std::optional<QRect> tall = previewPictureRect(QSize(10710, 8145), letter);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->height(), 7845);
    EXPECT_EQ(tall->top(), 100);
    EXPECT_EQ(tall->left(), (10710 - tall->width()) / 2);
    // A landscape page in a narrow area: as wide as the area less 300, centred down.
    const std::optional<QRect> wide = previewPictureRect(QSize(5000, 9000), letter.transposed());
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 4700);
    EXPECT_EQ(wide->left(), 100);
    EXPECT_FALSE(previewPictureRect(QSize(200, 200), letter)) << "no room: left as it was";
    EXPECT_EQ(previewZoom(QSize(6120, 7920), letter), 50);
    EXPECT_EQ(previewZoom(QSize(6120, 8000), letter), 50) << "the smaller of the two";
    EXPECT_EQ(previewZoom(QSize(1200, 1000), letter), 6) << "down, below 10 %";
    EXPECT_FALSE(previewZoom(QSize(1000, 5000), letter)) << "across below 10 %: nothing drawn";
}

TEST(DocumentPreviewRules, RangesPageFieldsAndPaper)
{
    EXPECT_EQ(previewPrintRange(false, 5, 2, 7), std::make_pair(2, 5));
    EXPECT_EQ(previewPrintRange(true, 5, 2, 7), std::make_pair(1, 7));
    EXPECT_EQ(heldPageField(0, 7), 1);
    EXPECT_EQ(heldPageField(12, 7), 7);
    EXPECT_EQ(heldPageField(3, 7), 3);
    EXPECT_EQ(previewPageText(2, 3), "Page 2 of 3");
    PrinterProperties a4;
    a4.paperSize = 9;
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
    EXPECT_EQ(ReadDocumentPrinterSettings(kMainDocumentIndex).deviceName, "Old Plotter");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Main Document Preview"));

    // Stepping through the three pages.
    EXPECT_EQ(form.pageCount(), 3);
    EXPECT_EQ(form.lblPage->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(form.btnPrevious->isEnabled());
    form.btnNext->click();
    form.btnNext->click();
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_TRUE(form.btnPrevious->isEnabled());
    // The page fields are held to the pages; "All" leaves them off.
    EXPECT_FALSE(form.sspanelRange->isEnabled());
    form.ctoptRange[1]->setChecked(true);
    EXPECT_TRUE(form.sspanelRange->isEnabled());
    form.ctnPages[0]->setText(QStringLiteral("0"));
    emit form.ctnPages[0]->editingFinished();
    form.ctnPages[1]->setText(QStringLiteral("9"));
    emit form.ctnPages[1]->editingFinished();
    EXPECT_EQ(form.ctnPages[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(form.ctnPages[1]->text(), QStringLiteral("3"));
    // A job that cannot start is reported and the preview stays.
    form.btnPrint->click();
    EXPECT_EQ(printers->jobsStarted, 1);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].title, "Printer Error");
    form.reject();
}

TEST_F(DocumentPreview, AWindowClosedMinimisedOpensMaximised)
{
    printers->add("Laser One");
    WriteIniValue(MainSettingsFile(), "Document Print Preview", "Form State", "1");
    frmDocumentPrintPreview form;
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

// The real printers with the PDF file printer in a folder of the test's own.
class DocumentPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        jobs_ = QDir(folder_.path()).filePath(QStringLiteral("jobs"));
        setenv(kPdfPrinterFolderVariable, jobs_.toLocal8Bit().constData(), 1);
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

TEST_F(DocumentPrinting, ThreePagesToThePdfPrinterCarryTheFirstPageHeaderOnPageOneOnly)
{
    PrinterSettingsRecord pdf;
    pdf.deviceName = std::string(kPdfFilePrinterName);
    pdf.paperIndex = 1; // Letter, the document's paper
    pdf.orientation = 1;
    pdf.copies = 1;
    WriteDocumentPrinterSettings(kMainDocumentIndex, pdf);
    frmDocumentPrintPreview form;
    form.resize(900, 640);
    ASSERT_EQ(form.Setup(kMainDocumentIndex), 1);
    form.show();
    event_pump::settle();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + "document_print_preview.png")));
    form.btnPrint->click();
    EXPECT_TRUE(messages_.shown.empty());
    form.reject();

    const QString job = QDir(jobs_).filePath(QStringLiteral("job-1.pdf"));
    ASSERT_TRUE(QFileInfo::exists(job));
    const std::optional<QString> info = runPdfTool(QStringLiteral("pdfinfo"), {job});
    if (!info) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info->toStdString();
    EXPECT_TRUE(info->contains(QStringLiteral("612 x 792 pts"))) << info->toStdString();
    const auto pageText = [&](int page) {
        const QString number = QString::number(page);
        return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                                        job, QStringLiteral("-")})
            .value_or(QString());
    };
    const QString first = pageText(1), second = pageText(2), third = pageText(3);
    EXPECT_TRUE(first.contains(QStringLiteral("First page header: Relay logic")));
    EXPECT_TRUE(first.contains(QStringLiteral("Lesson 1")));
    EXPECT_FALSE(first.contains(QStringLiteral("Running header")));
    for (const QString& later : {second, third}) {
        EXPECT_TRUE(later.contains(QStringLiteral("Running header: Relay logic workbook")));
        EXPECT_TRUE(later.contains(QStringLiteral("Running footer")));
        EXPECT_FALSE(later.contains(QStringLiteral("First page header")));
    }
    EXPECT_TRUE(third.contains(QStringLiteral("Lesson 3")));
}

} // namespace
} // namespace relaywright
