/*
 * Tests the PDF page settings at two levels. The rule tests call the free functions that find a
 * paper by size, format the six number fields and check a page. The dialog tests run `Setup`,
 * change fields and lists as a user would, and press OK, then look at the fields, the messages and
 * the settings file. The unit of length is a global program setting, so it has to be set before a
 * dialog is made.
 */
#include "app/printing/pdf_page_options_dialog.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <fstream>

using namespace relaywright;

namespace {

// Saves the global unit of length around each test, so one in millimetres does not change the
// next.
class PdfPageOptionsTest : public relaywright::testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        savedScale_ = programSettings().app.MeasurementScale;
    }
    void TearDown() override
    {
        programSettings().app.MeasurementScale = savedScale_;
        SettingsFolderTest::TearDown();
    }

    std::array<std::string, 6> shown(const frmCreatePDFPageOptions& dialog) const
    {
        std::array<std::string, 6> texts;
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = dialog.numberFields[i]->text().toStdString();
        return texts;
    }
    // `setText` does not emit `editingFinished`, on which the dialog takes over a typed value, so
    // it is emitted by hand.
    static void type(QLineEdit* field, const char* text)
    {
        field->setText(QString::fromLatin1(text));
        emit field->editingFinished();
    }

    relaywright::testing::MessageRecorder messages;

private:
    int32_t savedScale_ = 0;
};

} // namespace

TEST(PdfPageOptionsRules, SizeLookupToTwoDecimals)
{
    const auto table = pdfPaperTable();
    ASSERT_EQ(table.size(), 46u);
    struct Case {
        float width, height;
        const char* name;
    };
    // Sizes match when they agree to two decimals: A4 is 8.2677 x 11.6929 in the table, so 8.27 x
    // 11.69 finds it and 8.3 x 11.7 does not. Width and height are not exchanged, so Letter on its
    // side counts as custom.
    const std::vector<Case> cases{{8.5f, 11, "Letter"},      {8.27f, 11.69f, "A4"},  {8.3f, 11.7f, "Custom..."},
                                  {11, 8.5f, "Custom..."},   {2.91f, 4.13f, "A7"},   {7.17f, 10.12f, "B5"},
                                  {9.02f, 12.76f, "C4"},     {6.93f, 9.84f, "ISO B5"}, {11, 17, "Ledger"}};
    for (const Case& c : cases)
        EXPECT_STREQ(table[static_cast<size_t>(pdfPaperIndex(table, c.width, c.height))].name, c.name)
            << c.width << " x " << c.height;
    EXPECT_NEAR(table[11].width, 2.9134f, 1e-4);
    EXPECT_NEAR(table[11].height, 4.1339f, 1e-4);
}

TEST(PdfPageOptionsRules, FieldsAndChecks)
{
    PdfPageValues a4{210 / 25.4f, 297 / 25.4f};
    EXPECT_EQ(pdfFieldTexts(a4, true), (std::array<std::string, 6>{"210", "297", "12.7", "12.7", "12.7", "12.7"}));
    a4.orientation = 1;
    // Landscape swaps the two sizes in the fields, and inches are cut to two decimals. The margins
    // stay as they are.
    EXPECT_EQ(pdfFieldTexts(a4, false), (std::array<std::string, 6>{"11.69", "8.27", "0.5", "0.5", "0.5", "0.5"}));

    PdfPageValues custom{0, 0};
    // Width and height are both too small here; the width is reported first.
    EXPECT_EQ(checkPdfPage(custom, false, false)->message, "The width of the paper must be a minimum of 1 inch.");
    EXPECT_EQ(checkPdfPage(custom, true, false)->message, "The width of the paper must be a minimum of 25.4 millimeters.");
    PdfPageValues tall{8.5f, 120};
    // 99.99 inches in millimetres, rounded to two decimals; the page is 120 inches high.
    EXPECT_EQ(checkPdfPage(tall, true, false)->message, "The height of the paper cannot exceed 2539.75 millimeters.");
    EXPECT_EQ(checkPdfPage(tall, true, false)->field, kPdfHeight);
    // Margins of 4 and 4 leave only half an inch of 8.5, less than the one inch required, and the
    // left field is named.
    PdfPageValues wide{8.5f, 11, 4, 4};
    EXPECT_EQ(checkPdfPage(wide, false, true)->field, kPdfLeft);
    EXPECT_EQ(checkPdfPage(wide, false, true)->caption, "Invalid Margin Setting");
    PdfPageValues negative{8.5f, 11, 0.5f, 0.5f, 0.5f, -1};
    EXPECT_EQ(checkPdfPage(negative, false, false)->field, kPdfBottom);
    EXPECT_EQ(checkPdfPage(negative, false, false)->message, "Margin values cannot be less than zero.");
    EXPECT_FALSE(checkPdfPage(PdfPageValues{}, false, false));
    EXPECT_TRUE(checkPdfPage(custom, false, true)) << "the margins leave no inch of a 0-wide page";
}

TEST_F(PdfPageOptionsTest, ReadingHoldsTheMarginsAndOkWritesTenKeys)
{
    writeMain("[PDF Export Settings]\nPage Left Margin=4\nPage Right Margin=4\nTitle=  Plant  \n");
    frmCreatePDFPageOptions dialog;
    dialog.Setup();
    // Two margins of 4 would leave half an inch, so each is held to (8.5 - 1) / 2 = 3.75, which
    // leaves exactly one.
    EXPECT_EQ(dialog.page.left, 3.75f);
    EXPECT_EQ(dialog.page.right, 3.75f);
    EXPECT_EQ(dialog.ctcomboPaperStyles->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  PDF Document Settings"));
    type(dialog.numberFields[kPdfLeft], "0.75");
    type(dialog.numberFields[kPdfRight], "1");
    dialog.txtAuthor->setText(QStringLiteral(" Me "));
    dialog.okClicked();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialog.PRV_Cancel, 0);
    std::ifstream in(MainSettingsFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The three keys already in the file keep their lines, and the seven missing ones follow in
    // the order they are written. Title and author lose their outer spaces, and an empty subject
    // is still written.
    const std::vector<std::string> expected{"[PDF Export Settings]", "Page Left Margin=0.75", "Page Right Margin=1",
                                            "Title=Plant",           "Page Width=8.5",        "Page Height=11",
                                            "Page Top Margin=0.5",   "Page Bottom Margin=0.5", "Page orientation=0",
                                            "Author=Me",             "Subject="};
    EXPECT_EQ(lines, expected);
}

TEST_F(PdfPageOptionsTest, PapersOrientationAndTheCustomSize)
{
    frmCreatePDFPageOptions dialog;
    dialog.Setup();
    dialog.ctoptOrientation[1]->setChecked(true);
    EXPECT_EQ(shown(dialog)[kPdfWidth], "11");
    EXPECT_EQ(shown(dialog)[kPdfHeight], "8.5");
    // Only the fields are swapped. The page keeps its upright size, and the orientation is stored
    // beside it.
    EXPECT_EQ(dialog.page.width, 8.5f) << "the paper stays upright";
    dialog.ctoptOrientation[0]->setChecked(true);

    // A width that fits no paper switches the list to custom. The typed 20 is remembered while
    // Letter is shown and comes back with the custom entry.
    type(dialog.numberFields[kPdfWidth], "20");
    EXPECT_EQ(dialog.ctcomboPaperStyles->currentText(), QStringLiteral("Custom..."));
    dialog.ctcomboPaperStyles->setCurrentIndex(0);
    EXPECT_EQ(shown(dialog)[kPdfWidth], "8.5");
    dialog.ctcomboPaperStyles->setCurrentIndex(kPdfCustomPaper);
    EXPECT_EQ(shown(dialog)[kPdfWidth], "20");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PdfPageOptionsTest, CustomBeforeAnySizeIsRefused)
{
    frmCreatePDFPageOptions dialog;
    dialog.Setup();
    // No custom size has been typed yet, so the width is below the minimum and OK stops before
    // writing.
    dialog.ctcomboPaperStyles->setCurrentIndex(kPdfCustomPaper);
    dialog.okClicked();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The width of the paper must be a minimum of 1 inch.");
    EXPECT_EQ(messages.shown[0].title, "Invalid Width Setting");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(MainSettingsFile()))) << "nothing written";
}

TEST_F(PdfPageOptionsTest, MillimetresShowA4)
{
    programSettings().app.MeasurementScale = 1;
    frmCreatePDFPageOptions dialog;
    dialog.Setup();
    dialog.ctcomboPaperStyles->setCurrentIndex(8);
    // The page is held in inches, yet the fields show whole millimetres: 210 and 297 come back
    // without a rounding tail, and the default half-inch margins show as 12.7.
    EXPECT_EQ(shown(dialog), (std::array<std::string, 6>{"210", "297", "12.7", "12.7", "12.7", "12.7"}));
    EXPECT_EQ(dialog.Label1[0]->text(), QStringLiteral("(Millimeters)"));
}
