// The wire-label page dialog: the template picked by its numbers, the custom
// entry with its name, edits that leave no template, the orientation swap
// undone on an invalid sheet, millimetre fields, validation as a field loses
// the focus, the delayed preview, Enter's focus order, Save As through the
// file browser, Cancel, and a picture in each unit.

#include "app/documents/label_page_dialog.h"

#include "app/documents/label_sheet_picture.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::settle;
using event_pump::waitUntil;

// Drives the page dialog through its own widgets, with template files written beforehand into a
// folder the fixture points the application at. SetupPage hands the form a unit and a sheet in
// twips, 1440 to the inch. The tests then edit fields, move the focus or click buttons, and read
// the outcome from the PRV_ members, resultPage() and the settings. The application folders and
// the file browser handler are shared by the whole process, so the fixture restores the first and
// clears the second after each test.
rw::WireLabelPage sheet(const char* name, int32_t labelWidth, int32_t labelHeight)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    setLabelTemplateName(page, name);
    page.LabelWidth = labelWidth;
    page.LabelHeight = labelHeight;
    // The default sheet has tape below each label. With it left in, the preview of a chosen
    // template would draw tapes, and the test expecting none would fail.
    page.BottomTapeHeight = 0;
    return page;
}

// Gives each test its own template folder inside the settings folder. SetUp reads the folder only
// after the base has run, and TearDown undoes its steps in reverse, leaving the base for last.
class LabelPageDialog : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        testing::SettingsFolderTest::SetUp();
        saved_ = appFolders();
        templates_ = fs::path(folder) / "Wire Label Templates";
        fs::create_directories(templates_);
        // A copy with one path changed, so the other application folders stay as they were.
        AppFolders folders = saved_;
        folders.wireLabelTemplates = templates_.string();
        setAppFolders(folders);
    }
    void TearDown() override
    {
        // Handlers set by the tests capture locals by reference, and those are gone once the test
        // body has returned.
        SetFileBrowserHandler(nullptr);
        setAppFolders(saved_);
        testing::SettingsFolderTest::TearDown();
    }

    // The file name matters more than the name inside the page, since the dialog lists and reports
    // templates by file name. A failed assertion here ends this helper only, and the test goes on.
    void addTemplate(const std::string& file, const rw::WireLabelPage& page)
    {
        std::string error;
        ASSERT_TRUE(WriteLabelTemplateFile((templates_ / file).string(), page, error)) << error;
    }
    static void setUp(frmWireLabelPageOptions& form, int32_t scale, const rw::WireLabelPage& page)
    {
        form.SetupPage(scale, page);
    }
    // Focus changes take effect only in an active window, so tests that look at hasFocus() must
    // call this first. The wait is needed because activation arrives through the event loop.
    static void showActive(frmWireLabelPageOptions& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &form; }, event_pump::kGenerousMs));
        settle();
    }
    // Moves the focus (the dialog may send it back).
    static void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        // Pending events run before the caller looks, so hasFocus() tells where the focus came to
        // rest and not merely where it was sent.
        settle();
    }
    // Command1 holds Ok at 0, Cancel at 1 and Save As at 2.
    static void ok(frmWireLabelPageOptions& form) { form.Command1[0]->click(); }
    void savePicture(QWidget& form, const std::string& name)
    {
        // The leading colons pick GoogleTest's namespace. A plain testing here means
        // relaywright::testing, where the fixture base and the recorder live.
        EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }

    fs::path templates_;
    AppFolders saved_;
    // As a member it is built before SetUp and outlives TearDown, so a message shown at any point
    // of the test is recorded.
    testing::MessageRecorder messages_;
};

// Names play no part in the match: the caller's "Project Labels" finds a file whose stored name is
// "whatever", and the reported document name is the file's, "Half Inch".
TEST_F(LabelPageDialog, ACallersSheetEqualToATemplateByItsNumbersSelectsIt)
{
    addTemplate("Half Inch.rwt", sheet("whatever", 1440, 720));
    addTemplate("Same Numbers.rwt", sheet("second", 1440, 720));
    addTemplate("Wide.rwt", sheet("wide", 2880, 720));
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, sheet("Project Labels", 1440, 720));
    // Three template files, then Custom as the last entry.
    ASSERT_EQ(form.ctcomboPaperStyles->count(), 4);
    EXPECT_EQ(form.ctcomboPaperStyles->itemText(3), QStringLiteral("Custom"));
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Half Inch")) << "the first of two equal ones";
    EXPECT_EQ(form.ctnPageWidth->value(), 8.5);
    // 881 twips are 0.6118 inches, which the field holds to three decimals.
    EXPECT_EQ(form.ctnLeftMargin->value(), 0.612);
    EXPECT_EQ(form.lblScale[0]->text(), QStringLiteral("Inches"));
    EXPECT_TRUE(form.ctoptOrientation[0]->isChecked());
    ok(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.PRV_Cancel, 0);
    EXPECT_EQ(form.PRV_DocumentName, "Half Inch");
    EXPECT_TRUE(sameLabelSheet(form.resultPage(), sheet("", 1440, 720)));
    EXPECT_EQ(form.PRV_ViewMode, 0);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(LabelPageDialog, ASheetMatchingNoTemplateIsTheNamedCustomEntry)
{
    addTemplate("Half Inch.rwt", sheet("", 1440, 720));
    frmWireLabelPageOptions form;
    rw::WireLabelPage page = sheet("Project Labels", 2000, 900);
    // A tape width the helper leaves at its default, so the settings and the result are seen to
    // carry more than the label size.
    page.RightTapeWidth = 144;
    setUp(form, kMeasureInches, page);
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Custom"));
    EXPECT_TRUE(sameLabelSheet(ReadCustomLabelPage(), page)) << "written to the settings at once";
    EXPECT_EQ(labelTemplateName(form.customPage()), "Project Labels");
    ok(form);
    // The sheet's own name goes in brackets. A sheet without a name is reported as plain "Custom",
    // as the next test shows.
    EXPECT_EQ(form.PRV_DocumentName, "Custom (Project Labels)");
    EXPECT_TRUE(sameLabelSheet(form.resultPage(), page));
}

// The selection follows the numbers at each edit: 1.25 inches is 1800 twips and matches no file,
// 1.0 gives 1440 and selects the template again, and 1.5 gives 2160 and leaves it once more.
TEST_F(LabelPageDialog, EditingATemplatesFieldLeavesItForCustom)
{
    addTemplate("Half Inch.rwt", sheet("", 1440, 720));
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, sheet("", 1440, 720));
    ASSERT_EQ(form.ctcomboPaperStyles->currentIndex(), 0);
    form.ctnLabelWidth->setValue(1.25);
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(form.customPage().LabelWidth, 1800);
    EXPECT_EQ(form.ctnLabelWidth->value(), 1.25) << "choosing Custom here does not refill the fields";
    form.ctnLabelWidth->setValue(1.0);
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Half Inch"));
    form.ctnLabelWidth->setValue(1.5);
    ok(form);
    EXPECT_EQ(form.PRV_DocumentName, "Custom");
    EXPECT_EQ(form.PRV_LabelWidth, 2160);
    EXPECT_EQ(ReadCustomLabelPage().LabelWidth, 2160) << "Ok writes the custom entry";
}

TEST_F(LabelPageDialog, ChoosingATemplateFillsTheFieldsAndRedrawsAfterADelay)
{
    addTemplate("Two Inch.rwt", sheet("", 2880, 1440));
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, GetDefaultLabelPage());
    EXPECT_EQ(form.picPage->geometry().labels.size(), 48u);
    EXPECT_EQ(form.picPage->geometry().tapes.size(), 48u) << "the default sheet has tape below each label";
    // Entry 0 is the only template and entry 1 is Custom, which the default sheet had selected.
    form.ctcomboPaperStyles->setCurrentIndex(0);
    EXPECT_EQ(form.ctnLabelWidth->value(), 2.0);
    EXPECT_EQ(form.ctnLabelHeight->value(), 1.0);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);
    int32_t columns = 0, rows = 0;
    GetLabelPageGrid(sheet("", 2880, 1440), columns, rows);
    // The fields change at once but the preview keeps its 48 labels until the timer fires, hence
    // the wait. The expected count comes from the grid function, so it follows the placement rule
    // if that changes.
    ASSERT_TRUE(waitUntil([&] { return form.picPage->geometry().labels.size() == size_t(columns * rows); }, event_pump::kGenerousMs));
    EXPECT_TRUE(form.picPage->geometry().tapes.empty());
    // Picking Custom by hand refills the fields from the custom entry, unlike the switch to Custom
    // that an edit causes, which must leave the typed value alone.
    form.ctcomboPaperStyles->setCurrentIndex(1);
    EXPECT_EQ(form.ctnLabelWidth->value(), 1.0) << "Custom shows the custom entry (the caller's sheet)";
}

TEST_F(LabelPageDialog, LandscapeThatWouldBeTooWideIsUndone)
{
    frmWireLabelPageOptions form;
    rw::WireLabelPage tall = GetDefaultLabelPage();
    // 20 by 30 inches is valid upright, but swapping would make the width 30 inches, over the
    // limit of 22. Heights may go up to 48.
    tall.PageWidth = 20 * 1440;
    tall.PageHeight = 30 * 1440;
    setUp(form, kMeasureInches, tall);
    form.ctoptOrientation[1]->setChecked(true);
    // Exactly one message: setting the buttons back to portrait must not run the swap and its
    // check a second time.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The width of the paper cannot exceed 22 inches.");
    EXPECT_TRUE(form.ctoptOrientation[0]->isChecked());
    EXPECT_EQ(form.ctnPageWidth->value(), 20.0);
    EXPECT_EQ(form.ctnPageHeight->value(), 30.0);

    // With a height of 15 the swap gives 15 by 20 inches, which passes. The message count is
    // cumulative and so stays at 1.
    form.ctnPageHeight->setValue(15);
    form.ctoptOrientation[1]->setChecked(true);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(form.ctnPageWidth->value(), 15.0);
    EXPECT_EQ(form.ctnPageHeight->value(), 20.0);
    ok(form);
    EXPECT_EQ(form.PRV_PageOrientation, 1);
    EXPECT_EQ(form.PRV_PageWidth, 21600);
}

TEST_F(LabelPageDialog, MillimetreFieldsReadAsTwips)
{
    frmWireLabelPageOptions form;
    setUp(form, kMeasureMillimetres, GetDefaultLabelPage());
    EXPECT_EQ(form.lblScale[13]->text(), QStringLiteral("Millimeters"));
    EXPECT_EQ(form.ctnPageWidth->value(), 215.9);
    EXPECT_EQ(form.ctnLabelHeight->value(), 12.7);
    form.ctnLabelWidth->setValue(25.4);
    form.ctnColumnSpace->setValue(10);
    ok(form);
    // 25.4 millimetres is one inch, and 10 millimetres comes to 567 twips. The two fields never
    // touched, page width and left margin, must return the twips they were filled from, or merely
    // opening the dialog would alter a sheet.
    EXPECT_EQ(form.PRV_LabelWidth, 1440);
    EXPECT_EQ(form.PRV_ColumnSpace, 567);
    EXPECT_EQ(form.PRV_PageWidth, 12240);
    EXPECT_EQ(form.PRV_LeftMargin, 881);
}

TEST_F(LabelPageDialog, LeavingAnInvalidFieldKeepsTheFocusThereUnlessForCancel)
{
    frmWireLabelPageOptions form;
    setUp(form, kMeasureMillimetres, GetDefaultLabelPage());
    showActive(form);
    focus(form.ctnLabelWidth);
    // 5 millimetres is about 283 twips, under the minimum of 360.
    form.ctnLabelWidth->setValue(5); // below 6.3 millimetres
    focus(form.ctnLabelHeight);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The width of the label must be a minimum of 6.3 millimeters.");
    EXPECT_EQ(messages_.shown[0].title, "Invalid Label Width");
    EXPECT_TRUE(form.ctnLabelWidth->hasFocus());

    focus(form.ctcomboPaperStyles);
    EXPECT_TRUE(form.ctcomboPaperStyles->hasFocus());
    focus(form.ctnLabelWidth);
    focus(form.Command1[1]);
    EXPECT_TRUE(form.Command1[1]->hasFocus());
    EXPECT_EQ(messages_.shown.size(), 1u) << "no message when the focus goes to the list or to Cancel";
    form.ctnLabelWidth->setValue(30);
    // The focus was on Cancel, and the check runs as a field loses the focus, so the field has to
    // be entered again before it can be left.
    focus(form.ctnLabelWidth);
    focus(form.ctnRowSpace);
    EXPECT_TRUE(form.ctnRowSpace->hasFocus());
    EXPECT_EQ(messages_.shown.size(), 1u);
    // Scales the drawn label from preview units back to twips through the sheet's 12240 twip
    // width; 30 millimetres is 1701 twips.
    EXPECT_NEAR(form.picPage->geometry().labels.front().width() * 12240 / form.picPage->geometry().sheet.width(),
                twipsForScale(kMeasureMillimetres, 30), 1.0)
        << "a valid sheet is drawn as the field is left";
    form.reject();
}

TEST_F(LabelPageDialog, EnterWalksTheFieldsInTheirOrderToOk)
{
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, GetDefaultLabelPage());
    showActive(form);
    EXPECT_TRUE(form.ctcomboPaperStyles->hasFocus()) << "the list has the focus when the dialog comes up";
    // Portrait is selected, so the chain enters the orientation pair at its first button. The
    // sheet is valid throughout, so no check holds the focus back.
    std::vector<QWidget*> order = {form.ctoptOrientation[0], form.ctnPageWidth,  form.ctnPageHeight,
                                   form.ctnLeftMargin,      form.ctnRightMargin, form.ctnTopMargin,
                                   form.ctnBottomMargin,    form.ctnLabelWidth,  form.ctnLabelHeight,
                                   form.ctnColumnSpace,     form.ctnRowSpace,    form.ctnTapeWidth[0],
                                   form.ctnTapeWidth[1],    form.ctnTapeHeight[0], form.ctnTapeHeight[1],
                                   form.Command1[0]};
    for (QWidget* next : order) {
        // The key goes to whichever widget has the focus, so each press depends on the one before
        // having landed. The sixteenth only reaches Ok and does not press it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return next->hasFocus(); }, event_pump::kGenerousMs)) << next->objectName().toStdString();
    }
    EXPECT_TRUE(form.isVisible()) << "Enter never closed the dialog";
    EXPECT_TRUE(messages_.shown.empty());
    form.reject();
}

TEST_F(LabelPageDialog, SaveAsWritesATemplateNamedAfterItsFileAndSelectsIt)
{
    FileBrowserRequest asked;
    // The handler stands in for the user: it keeps the request for the checks below and answers
    // with a folder, ending in a slash, and a file name.
    SetFileBrowserHandler([&](const FileBrowserRequest& request) {
        asked = request;
        return FileBrowserAnswer{false, templates_.string() + "/", "Narrow Labels.rwt"};
    });
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, sheet("Mine", 1800, 720));
    ASSERT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Custom"));
    form.Command1[2]->click();
    EXPECT_EQ(asked.mode, 31);
    EXPECT_EQ(asked.folder, templates_.string());
    std::ifstream file(templates_ / "Narrow Labels.rwt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), 112u);
    // The name field is 48 bytes padded with spaces: 13 characters and 35 spaces. The caller's
    // name "Mine" has given way to the file's.
    EXPECT_EQ(bytes.substr(0, 48), "Narrow Labels" + std::string(35, ' '));
    EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Narrow Labels"));
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    ok(form);
    EXPECT_EQ(form.PRV_DocumentName, "Narrow Labels");
}

TEST_F(LabelPageDialog, SaveAsAsksNothingForAnInvalidSheetAndKeepsCancelledOnes)
{
    int asked = 0;
    SetFileBrowserHandler([&](const FileBrowserRequest&) {
        ++asked;
        // A default answer counts as cancelled, so the template folder must stay empty.
        return FileBrowserAnswer{};
    });
    frmWireLabelPageOptions form;
    setUp(form, kMeasureInches, GetDefaultLabelPage());
    form.Command1[2]->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fs::is_empty(templates_));
    // The field accepts -1 without clamping it, which leaves the sheet check to catch it. That
    // check comes before the browser, so the handler's count stays at 1.
    form.ctnRowSpace->setValue(-1);
    form.Command1[2]->click();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The row space cannot be less than zero.");
}

TEST_F(LabelPageDialog, CancelAndTheCloseBoxReportCancelled)
{
    for (bool closeBox : {false, true}) {
        frmWireLabelPageOptions form;
        setUp(form, kMeasureInches, GetDefaultLabelPage());
        // QDialog turns a close into a rejection only while it is visible, so the close box case
        // needs the dialog shown first.
        form.show();
        if (closeBox) form.close();
        else form.Command1[1]->click();
        EXPECT_EQ(form.PRV_Cancel, -1);
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

TEST_F(LabelPageDialog, PicturesInInchesAndMillimetres)
{
    addTemplate("Return Address.rwt", sheet("", 2520, 720));
    addTemplate("Half Inch.rwt", sheet("", 1440, 720));
    for (int32_t scale : {kMeasureInches, kMeasureMillimetres}) {
        frmWireLabelPageOptions form;
        setUp(form, scale, GetDefaultLabelPage());
        showActive(form);
        const LabelSheetGeometry& g = form.picPage->geometry();
        ASSERT_EQ(g.labels.size(), 48u);
        // toAlignedRect rounds outwards, so even a shadow edge part way into a pixel has to lie
        // inside the widget.
        EXPECT_TRUE(form.picPage->contentsRect().contains(g.shadow.toAlignedRect()));
        EXPECT_NEAR(g.sheet.height() / g.sheet.width(), 15840.0 / 12240.0, 0.01);
        savePicture(form, scale == kMeasureInches ? "label_page_dialog_inches.png" : "label_page_dialog_millimetres.png");
        form.reject();
    }
}

} // namespace
} // namespace relaywright
