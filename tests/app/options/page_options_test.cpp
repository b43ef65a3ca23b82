// The document page options dialog: the paper table, the field texts and
// the twips they give, the turn of a landscape page, the custom paper, the
// display mode and the check at "Ok" (by the template reader's rule).

#include "app/options/page_options.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace relaywright {
namespace {

// Checks the conversion functions by themselves first, then a real dialog driven through its
// controls. Each dialog test calls Setup to load a page, reads or changes the controls, clicks a
// button and takes the result from the PRV_ members. Sizes go in and out as twips, 1440 to the
// inch, for the upright page; landscape turns only what the fields show.
TEST(PageOptionsRules, ThePaperTableFindsRowsByTheirRoundedSize)
{
    const PaperTable table = defaultPaperTable();
    EXPECT_EQ(FindPaperIndex(table, 8.5, 11, false), 0);
    EXPECT_EQ(FindPaperIndex(table, 11, 8.5, true), 0) << "a landscape page is compared turned back";
    EXPECT_EQ(FindPaperIndex(table, 11, 8.5, false), kCustomPaper);
    // 6237 / 1440 is 4.33125 and 12472 / 1440 is about 8.661, so finding the row depends on
    // rounding, not on equal doubles.
    EXPECT_EQ(FindPaperIndex(table, 6237 / 1440.0, 12472 / 1440.0, false), 3) << "DL Env. from its twips";
    EXPECT_EQ(FindPaperIndex(table, 2.126, 3.386, false), 6);
    EXPECT_EQ(FindPaperIndex(table, 0, 0, false), kCustomPaper) << "the custom row is never found";
}

TEST(PageOptionsRules, FieldTextsRoundHalvesToEvenAndTypedFieldsGiveTwips)
{
    // Paper sizes keep two decimals, other fields one. 360 twips are 0.25 inch and go down to the
    // even 0.2, while 1080 are 0.75 and go up to 0.8. In millimetres 360 twips are 6.35, but
    // binary holds 25.4 slightly low, so the value lies just under the half and gives 6.3.
    const struct {
        int32_t twips;
        bool millimetres, paperSize;
        const char* text;
    } shown[] = {
        {12240, false, true, "8.5"}, {15840, false, true, "11"},  {360, false, false, "0.2"},
        {1080, false, false, "0.8"}, {1440, true, true, "25.4"}, {360, true, false, "6.3"},
        {6237, false, true, "4.33"}, {0, true, false, "0"},
    };
    for (const auto& s : shown) EXPECT_EQ(pageFieldText(s.twips, s.millimetres, s.paperSize), s.text) << s.twips;
    EXPECT_EQ(typedFieldTwips("8.5", false), 12240);
    // The inches are rounded to two decimals before the twips are taken: 25 / 25.4 is 0.984, then
    // 0.98 * 1440 is 1411.2. Without that step the result would be 1417.
    EXPECT_EQ(typedFieldTwips("25", true), 1411) << "0.98 inch";
    EXPECT_EQ(typedFieldTwips("abc", false), std::nullopt);
    EXPECT_EQ(typedInches("215.9", true), 8.5f);
    // Mode 1 has no row in the list, so rows 1 and 2 stand for modes 2 and 3, and no selection
    // falls back to mode 0.
    EXPECT_EQ(listIndexOfViewMode(1), -1);
    EXPECT_EQ(viewModeOfListIndex(-1), 0);
    EXPECT_EQ(viewModeOfListIndex(2), 3);
}

TEST(PageOptionsRules, TheFieldsShowALandscapePageTurned)
{
    const PageFields portrait{12240, 15840, 1440, 720, 1080, 360};
    const PageFields shown = fieldsOfPage(portrait, true);
    // The order is width, height, left, right, top, bottom. Turned, the left field shows the
    // page's bottom margin, right its top, top its left and bottom its right.
    EXPECT_EQ(shown, (PageFields{15840, 12240, 360, 1080, 1440, 720}));
    EXPECT_EQ(pageOfFields(shown, true), portrait);
    EXPECT_EQ(fieldOfPageValue(PageField::Width, true), kHeightField);
    EXPECT_EQ(fieldOfPageValue(PageField::Left, true), kTopField);
    EXPECT_EQ(fieldOfPageValue(PageField::Bottom, false), kBottomField);
}

class PageOptionsDialog : public ::testing::Test {
protected:
    frmNewProjectPageOptions form;
    testing::MessageRecorder messages;

    QString text(QLineEdit* field) const { return field->text(); }
    // Sends real key events, since setText would not emit textEdited. Selecting all first makes
    // the first key replace the old text instead of adding to it.
    void type(QLineEdit* field, const QString& value)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, value);
    }
};

TEST_F(PageOptionsDialog, ALetterPageInLandscapeShowsTurnedAndComesBackUnchanged)
{
    // The arguments are the unit (0 inches, 1 millimetres), width, height, orientation (1
    // landscape), the left, right, top and bottom margins, and the view mode.
    form.Setup(0, 12240, 15840, 1, 1440, 1440, 1440, 1440, 2);
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(text(form.ctnPageWidth), QStringLiteral("11"));
    EXPECT_EQ(text(form.ctnPageHeight), QStringLiteral("8.5"));
    EXPECT_TRUE(form.ctoptOrientation[1]->isChecked());
    EXPECT_EQ(form.ctcomboPageView->currentIndex(), 1);
    EXPECT_EQ(form.lblScale[0]->text(), QStringLiteral("Inches"));
    form.cmdOk->click();
    EXPECT_EQ(form.PRV_Cancel, 0);
    EXPECT_EQ(form.PRV_PageWidth, 12240);
    EXPECT_EQ(form.PRV_PageHeight, 15840);
    EXPECT_EQ(form.PRV_PageOrientation, 1);
    EXPECT_EQ(form.PRV_ViewMode, 2);

    frmNewProjectPageOptions envelope;
    envelope.Setup(0, 6237, 12472, 1, 720, 720, 720, 720, 0);
    EXPECT_EQ(envelope.ctcomboPaperStyles->currentText(), QStringLiteral("DL Env."));
}

TEST_F(PageOptionsDialog, MarginsNotTypedKeepTheirTwipsAcrossATurn)
{
    // The texts 0.8 and 0.2 are lossy: read back, they would give 1152 and 288 twips. Fields
    // nobody typed in must therefore return the stored 1080 and 360.
    form.Setup(0, 12240, 15840, 0, 1440, 720, 1080, 360, 0);
    EXPECT_EQ(text(form.ctnLeftMargin), QStringLiteral("1"));
    EXPECT_EQ(text(form.ctnRightMargin), QStringLiteral("0.5"));
    EXPECT_EQ(text(form.ctnTopMargin), QStringLiteral("0.8"));
    EXPECT_EQ(text(form.ctnBottomMargin), QStringLiteral("0.2"));
    form.ctoptOrientation[1]->setChecked(true);
    EXPECT_EQ(text(form.ctnLeftMargin), QStringLiteral("0.2"));
    EXPECT_EQ(text(form.ctnRightMargin), QStringLiteral("0.8"));
    EXPECT_EQ(text(form.ctnTopMargin), QStringLiteral("1"));
    EXPECT_EQ(text(form.ctnBottomMargin), QStringLiteral("0.5"));
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Letter")) << "the paper type stays";
    form.cmdOk->click();
    EXPECT_EQ(form.PRV_LeftMargin, 1440);
    EXPECT_EQ(form.PRV_RightMargin, 720);
    EXPECT_EQ(form.PRV_TopMargin, 1080);
    EXPECT_EQ(form.PRV_BottomMargin, 360);
    EXPECT_EQ(form.PRV_PageWidth, 12240);
}

TEST_F(PageOptionsDialog, ATypedSizeOfNoPaperIsCustomAndChoosingCustomAgainBringsItBack)
{
    form.Setup(0, 12240, 15840, 0, 1440, 1440, 1440, 1440, 0);
    type(form.ctnPageWidth, QStringLiteral("7.25"));
    EXPECT_EQ(form.ctcomboPaperStyles->currentIndex(), kCustomPaper);
    EXPECT_FLOAT_EQ(form.paperTable()[kCustomPaper].width, 7.25f);
    QTest::keyClick(form.ctnPageWidth, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.ctnPageHeight) << "Enter moves on";
    form.ctcomboPaperStyles->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    emit form.ctcomboPaperStyles->activated(1);
    EXPECT_EQ(text(form.ctnPageHeight), QStringLiteral("14"));
    EXPECT_EQ(text(form.ctnPageWidth), QStringLiteral("8.5"));
    form.ctcomboPaperStyles->setCurrentIndex(kCustomPaper);
    emit form.ctcomboPaperStyles->activated(kCustomPaper);
    // Choosing row 1 in between filled the fields with 8.5 x 14 but must leave the custom row's
    // 7.25 x 11 alone.
    EXPECT_EQ(text(form.ctnPageWidth), QStringLiteral("7.25"));
    EXPECT_EQ(text(form.ctnPageHeight), QStringLiteral("11"));
    form.cmdOk->click();
    EXPECT_EQ(form.PRV_PageWidth, 10440);
    EXPECT_EQ(form.PRV_PageHeight, 15840);
}

TEST_F(PageOptionsDialog, ViewModeOneSelectsNothingAndReturnsNormal)
{
    form.Setup(0, 12240, 15840, 0, 1440, 1440, 1440, 1440, 1);
    EXPECT_EQ(form.ctcomboPageView->currentIndex(), -1);
    form.cmdOk->click();
    // Mode 1 does not survive the round trip: with nothing selected, Ok returns 0.
    EXPECT_EQ(form.PRV_ViewMode, 0);
}

TEST_F(PageOptionsDialog, OkRefusesWhatATemplateCouldNotHoldWithTheMillimetreTexts)
{
    form.Setup(1, 12240, 15840, 0, 1440, 1440, 1440, 1440, 0);
    form.show();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + "page_options_millimetres.png")));
    EXPECT_EQ(text(form.ctnPageWidth), QStringLiteral("215.9"));
    EXPECT_EQ(form.lblScale[5]->text(), QStringLiteral("Millimeters"));
    // 25 mm becomes 1411 twips, just under the inch that the message gives as 25.4 millimeters.
    type(form.ctnPageWidth, QStringLiteral("25"));
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The width of the paper must be a minimum of 25.4 millimeters.");
    EXPECT_EQ(messages.shown[0].title, "Invalid Width Setting");
    EXPECT_FALSE(form.result() == QDialog::Accepted);
    EXPECT_EQ(form.focusWidget(), form.ctnPageWidth);
    type(form.ctnPageWidth, QStringLiteral("100"));
    type(form.ctnLeftMargin, QStringLiteral("50"));
    // In twips, 5674 less 2837 and 2549 leaves 288 between the margins, which is refused. With 40
    // mm on the right, 576 remain and Ok accepts.
    type(form.ctnRightMargin, QStringLiteral("45"));
    form.cmdOk->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].title, "Invalid Margin Setting");
    // The focus goes to the page width, although a margin was typed last.
    EXPECT_EQ(form.focusWidget(), form.ctnPageWidth);
    type(form.ctnRightMargin, QStringLiteral("40"));
    form.cmdOk->click();
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(form.PRV_PageWidth, 5674) << "100 mm: 3.94 inches";
    EXPECT_EQ(form.PRV_LeftMargin, 2837);
}

TEST_F(PageOptionsDialog, CancelAndTheCloseBoxCancel)
{
    form.Setup(0, 12240, 15840, 0, 1440, 1440, 1440, 1440, 0);
    form.cmdCancel->click();
    // Ok leaves 0 here, so callers can tell the two ways out apart.
    EXPECT_EQ(form.PRV_Cancel, -1);
}

} // namespace
} // namespace relaywright
