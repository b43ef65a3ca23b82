// The new-project wizard's label page: the sheet drawn once per loaded
// template and only with a name, Select through the page dialog (Ok and
// Cancel), Clear, a sheet whose steps are not positive, and its picture.

#include "app/documents/wizard_label_page.h"

#include "app/documents/label_page.h"
#include "app/documents/label_page_dialog.h"
#include "app/documents/label_sheet_picture.h"
#include "app/files/app_folders.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// The page edits record_ directly and the tests compare the record afterwards. The template folder
// holds a single sheet, "Two Inch", so the page dialog has one known entry to pick.
class WizardLabels : public testing::SettingsFolderTest {
protected:
    void SetUp() override
    {
        testing::SettingsFolderTest::SetUp();
        saved_ = appFolders();
        const fs::path templates = fs::path(folder) / "Wire Label Templates";
        fs::create_directories(templates);
        // Only the label template folder is redirected; the other folders keep their saved values.
        AppFolders folders = saved_;
        folders.wireLabelTemplates = templates.string();
        setAppFolders(folders);
        // Sizes are in twips, 1440 to the inch, so 2880 is two inches. The sheet keeps the
        // default's own name inside, so "Two Inch" can only come from the file name.
        rw::WireLabelPage twoInch = GetDefaultLabelPage();
        twoInch.LabelWidth = 2880;
        twoInch.BottomTapeHeight = 0;
        std::string error;
        ASSERT_TRUE(WriteLabelTemplateFile((templates / "Two Inch.rwt").string(), twoInch, error));
        record_ = GetDefaultLabelPage();
        // Set so that a later Select can be seen to leave the view mode alone.
        record_.ViewMode = 2;
        page_ = std::make_unique<WizardLabelPage>(record_, nullptr);
        page_->resize(700, 420);
    }
    void TearDown() override
    {
        page_.reset();
        setAppFolders(saved_);
        testing::SettingsFolderTest::TearDown();
    }

    // Clicks Select and lets `answer` work the page dialog.
    void select(std::function<void(frmWireLabelPageOptions&)> answer)
    {
        // The lambda holds its own copy of `answer` and runs in the dialog's event loop. As the
        // click returns only when the dialog closes, callers can check the record right after
        // select().
        QTimer::singleShot(0, [answer] {
            auto* form = dynamic_cast<frmWireLabelPageOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            answer(*form);
        });
        page_->cmdSelect->click();
    }

    AppFolders saved_;
    rw::WireLabelPage record_{};
    std::unique_ptr<WizardLabelPage> page_;
    testing::MessageRecorder messages_;
};

TEST_F(WizardLabels, TheSheetIsDrawnOncePerLoadedTemplateAndOnlyWithAName)
{
    EXPECT_EQ(page_->txtLabelTemplateName->text(), QStringLiteral("Generic Labels"));
    EXPECT_FALSE(page_->picLabels->showsPage());
    page_->ShowPage();
    EXPECT_EQ(page_->drawingMark, "1");
    EXPECT_EQ(page_->picLabels->geometry().labels.size(), 48u);

    // Wipes the picture without touching the mark. It stays at "1", so the second ShowPage finds
    // its work done and draws nothing.
    page_->picLabels->clearPage();
    page_->ShowPage();
    EXPECT_FALSE(page_->picLabels->showsPage()) << "drawn already for this template";

    setLabelTemplateName(record_, "");
    // Fills the name box again from the record and empties the mark, which allows one more
    // drawing; the blank name then prevents it.
    page_->TemplateLoaded();
    EXPECT_EQ(page_->drawingMark, "");
    EXPECT_EQ(page_->txtLabelTemplateName->text(), QString());
    page_->ShowPage();
    EXPECT_FALSE(page_->picLabels->showsPage()) << "no template, no picture";
}

TEST_F(WizardLabels, SelectTakesTheDialogsSheetAndNameAndKeepsTheViewMode)
{
    select([](frmWireLabelPageOptions& form) {
        // "Generic Labels" matches no file in the template folder, so the dialog opens on
        // "Custom". Entry 0 is the "Two Inch" sheet.
        EXPECT_EQ(form.ctcomboPaperStyles->currentText(), QStringLiteral("Custom"));
        EXPECT_EQ(form.ctnBottomMargin->value(), 0.5);
        form.ctcomboPaperStyles->setCurrentIndex(0);
        form.Command1[0]->click();
    });
    EXPECT_EQ(labelTemplateName(record_), "Two Inch");
    EXPECT_EQ(record_.LabelWidth, 2880);
    EXPECT_EQ(record_.BottomTapeHeight, 0);
    EXPECT_EQ(record_.ViewMode, 2);
    EXPECT_EQ(page_->txtLabelTemplateName->text(), QStringLiteral("Two Inch"));
    EXPECT_TRUE(page_->picLabels->showsPage());
    // The template's bottom tape height is 0, so the sheet has no tapes to draw.
    EXPECT_TRUE(page_->picLabels->geometry().tapes.empty());

    // The whole record is kept for a byte comparison, so a change to any field by the cancelled
    // dialog would show.
    const rw::WireLabelPage before = record_;
    select([](frmWireLabelPageOptions& form) {
        form.ctnLabelWidth->setValue(1.5);
        form.Command1[1]->click();
    });
    EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0) << "Cancel changes nothing";

    select([](frmWireLabelPageOptions& form) {
        // The dialog works in inches and the record in twips: 1.5 x 1440 = 2160. A changed size no
        // longer fits the "Two Inch" file, so the name turns to "Custom".
        form.ctnLabelWidth->setValue(1.5);
        form.Command1[0]->click();
    });
    EXPECT_EQ(labelTemplateName(record_), "Custom");
    EXPECT_EQ(record_.LabelWidth, 2160);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WizardLabels, ClearBlanksTheNameAndHidesTheSheet)
{
    // Shown first, so that Clear has a picture to take away.
    page_->ShowPage();
    page_->cmdClear->click();
    EXPECT_EQ(labelTemplateName(record_), "");
    EXPECT_EQ(record_.LabelWidth, 1440) << "the numbers stay";
    EXPECT_EQ(page_->txtLabelTemplateName->text(), QString());
    EXPECT_FALSE(page_->picLabels->showsPage());
    EXPECT_TRUE(page_->picLabels->geometry().sheet.isEmpty());
}

TEST_F(WizardLabels, ASheetWithoutPositiveStepsShowsThePaperAlone)
{
    // Label width and column space together make the step from one label to the next. At 0 + 0 a
    // row would never advance, so no labels are laid out, though the paper still is.
    record_.LabelWidth = 0;
    record_.ColumnSpace = 0;
    page_->TemplateLoaded();
    page_->ShowPage();
    EXPECT_FALSE(page_->picLabels->geometry().sheet.isEmpty());
    EXPECT_TRUE(page_->picLabels->geometry().labels.empty());
}

TEST_F(WizardLabels, ThePagesPicture)
{
    QWidget host;
    host.resize(760, 520);
    auto* rows = new QVBoxLayout(&host);
    auto* description = new QLabel(QStringLiteral("Select a label template document that you would like to include in "
                                                  "this project. Click <Select> to choose the paper size."),
                                   &host);
    description->setWordWrap(true);
    description->setFixedHeight(40);
    rows->addWidget(description);
    // For the length of this test the host is the page's parent, which gives the page a real
    // layout to be measured in.
    page_->setParent(&host);
    rows->addWidget(page_.get());
    host.show();
    page_->ShowPage();
    // Positions are read only after the pending layout and paint events have run.
    event_pump::settle();
    const LabelSheetGeometry& g = page_->picLabels->geometry();
    // The sheet keeps at least ten pixels from the panel's left edge, and its shadow, which
    // reaches further right than the paper, the same on the other side.
    EXPECT_GE(g.sheet.left(), 10);
    EXPECT_LE(g.shadow.right(), page_->picLabelPanel->width() - 10);
    EXPECT_GT(page_->txtLabelTemplateName->width(), 200) << "the box stretches to the buttons";
    EXPECT_LT(page_->txtLabelTemplateName->geometry().right(), page_->cmdSelect->x());
    EXPECT_TRUE(host.grab().save(QString::fromStdString(::testing::TempDir() + "wizard_label_page.png")));
    // The page is taken back before the host goes out of scope; otherwise the host would delete it
    // as a child and page_ would delete it again. The checks above are EXPECT and not ASSERT, so
    // none of them returns before this line.
    page_->setParent(nullptr);
}

} // namespace
} // namespace relaywright
