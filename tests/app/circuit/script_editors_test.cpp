// The three script step editors offscreen on the real engine: the symbols
// and actions offered, what "Ok" writes in each mode, the delay boxes, the
// messages that keep a form open, and Enter.

#include "app/circuit/script_editors.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/settings/settings_ini.h"
#include "tests/app/circuit/script_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using script_test::rowTexts;

using script_test::step;

// Drives the three script step editors through their own widgets and checks what reaches the
// stored script. Setup picks the mode: 0 appends, a positive number edits that step and a negative
// one inserts before it; Command1[0] validates and writes, Command1[1] cancels. After a write
// PRV_RetArrayIndex holds the 1-based number of the step, and it stays 0 when nothing was written,
// so the tests read the result back with readScriptStep. Each test starts from the same four
// steps, a temporary settings folder and its own message recorder.
class ScriptEditors : public script_test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // The folder must be set before a form is constructed, because the symbol editor takes its
        // stored place from the settings at that point.
        SetSettingsFolder(settings_.path().toStdString());
        // The arguments after the description are delay, rung, plane and column. In the prompt
        // (step 4) rung and column hold the button positions instead, here 1 and 3; in the drawing
        // object (step 3) the plane holds its handle.
        makeScript({step(16, 1, "Close It", 0, 1, 1, 1), step(2, 4, "Turn", 3720.5f, 1, 1, 2),
                    step(-2, 1, "Line #1", 2, 1, script_test::kFirstHandle), step(-99, 2, "Wait", 0, 1, 0, 3)});
    }
    void TearDown() override
    {
        // The forms are locals of the test body and are gone by now, while settings_ is a member
        // and keeps its directory until the fixture itself is destroyed.
        SetSettingsFolder("");
        ScriptFixture::TearDown();
    }
    static QStringList actions(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
        return texts;
    }
    static void setDelay(ScriptStepEditor& form, const char* h, const char* m, const char* s)
    {
        // The boxes must be editable for this to work: a fixed combo box ignores text that is not
        // in its list and would keep its old value.
        form.ctcomboDelay.boxes[0]->setCurrentText(QString::fromLatin1(h));
        form.ctcomboDelay.boxes[1]->setCurrentText(QString::fromLatin1(m));
        form.ctcomboDelay.boxes[2]->setCurrentText(QString::fromLatin1(s));
    }
    static QStringList delayTexts(const ScriptStepEditor& form)
    {
        QStringList texts;
        for (const QComboBox* box : form.ctcomboDelay.boxes) texts << box->currentText();
        return texts;
    }

    QTemporaryDir settings_;
    testing::MessageRecorder messages;
};

TEST_F(ScriptEditors, TheSymbolEditorListsTheOperableSymbolsInCellOrder)
{
    frmSimulationScriptSymbolEditor form;
    form.Setup(0);
    const QTreeWidget& list = *form.ctlistSelections;
    ASSERT_EQ(list.topLevelItemCount(), 7); // the inactive symbol is not offered
    // Rows are ordered by rung, then column: the ones checked here are at (1,1), (2,1), (3,1) and
    // (3,2). The last column is the plane in words, 1 for Horizontal and 0 for Vertical.
    EXPECT_EQ(rowTexts(list, 0), (QStringList{"Circuit Breaker", "Main Breaker", "1", "1", "Horizontal"}));
    EXPECT_EQ(rowTexts(list, 2), (QStringList{"Contact", "Centre Contact", "2", "1", "Horizontal"}));
    EXPECT_EQ(rowTexts(list, 4), (QStringList{"Motor", "<No Symbol Description>", "3", "1", "Horizontal"}));
    EXPECT_EQ(rowTexts(list, 5), (QStringList{"Relay Coil", "CR1", "3", "2", "Vertical"}));
    // The two roles hold the pair that offeredActionCodes takes. For 2 and 72 it answers 3, 4, 5,
    // which read as the center position and the two numbered positions expected for this row
    // below.
    EXPECT_EQ(list.topLevelItem(1)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(list.topLevelItem(1)->data(0, Qt::UserRole + 1).toInt(), 72);
    EXPECT_FALSE(form.ctcomboActions->isEnabled());
    EXPECT_EQ(delayTexts(form), (QStringList{"0", "0", "0"}));

    // Each line offers its actions, the first chosen.
    const std::vector<QStringList> offered{
        {"Close", "Open"},
        {"Center Position (Off)", "Position #1", "Position #2"},
        {"Open Contacts", "Close Contact #1", "Close Contact #2"},
        {"Release Button", "Press Button"},
        {"Defective (None)", "Defective (Open)", "Defective (Shorted)", "Defective (Loaded)", "Defective (Locked Rotor)"},
        {"Defective (None)", "Defective (Open)", "Defective (Shorted)"},
        {"Previous Position", "Next Position"},
    };
    // Making a line current refills the action box and returns it to its first entry, so no choice
    // carries over from the symbol before.
    for (int row = 0; row < 7; ++row) {
        form.ctlistSelections->setCurrentItem(form.ctlistSelections->topLevelItem(row));
        EXPECT_EQ(actions(*form.ctcomboActions), offered[static_cast<size_t>(row)]) << row;
        EXPECT_EQ(form.ctcomboActions->currentIndex(), 0);
        EXPECT_TRUE(form.ctcomboActions->isEnabled());
    }
}

TEST_F(ScriptEditors, EditingASwitchStepShowsItsActionAndDelay)
{
    frmSimulationScriptSymbolEditor form;
    form.Setup(2);
    ASSERT_NE(form.ctlistSelections->currentItem(), nullptr);
    // The step is matched to its list line by cell: rung 1, column 2 is the second line. Its
    // action code 4 is then the second of the offered codes 3, 4, 5, hence "Position #1".
    EXPECT_EQ(form.ctlistSelections->indexOfTopLevelItem(form.ctlistSelections->currentItem()), 1);
    EXPECT_EQ(form.ctcomboActions->currentText(), "Position #1");
    EXPECT_EQ(form.txtDescription->text(), "Turn");
    EXPECT_EQ(delayTexts(form), (QStringList{"1", "2", ".5"}));

    // The breaker's "Open" is stored as the script codes it.
    form.ctlistSelections->setCurrentItem(form.ctlistSelections->topLevelItem(0));
    // The box now holds the breaker's entries, so index 1 is "Open". Its codes start at 1, not 0,
    // so the stored action is 2.
    form.ctcomboActions->setCurrentIndex(1);
    form.Command1[0]->click();
    EXPECT_EQ(form.PRV_RetArrayIndex, 2);
    const rw::ScriptStep s = *readScriptStep(2);
    EXPECT_EQ(std::tie(s.ClassType, s.Action, s.Rung, s.Column, s.Plane), std::make_tuple(16, 2, 1, 1, 1));
    // Choosing another symbol leaves the delay boxes alone; 1, 2 and .5 join to 3600 + 120 + 0.5
    // again.
    EXPECT_FLOAT_EQ(s.Delay, 3720.5f);
    EXPECT_EQ(GetScriptActionName(s.ClassType, s.Action), "Open");
    EXPECT_TRUE(modified());
}

TEST_F(ScriptEditors, InsertingBeforeStepThreeWritesTheChosenContactActionThere)
{
    frmSimulationScriptSymbolEditor form;
    form.Setup(-3);
    form.ctlistSelections->setCurrentItem(form.ctlistSelections->topLevelItem(2));
    form.ctcomboActions->setCurrentText("Close Contact #2");
    setDelay(form, "1", "2", ".5");
    // The surrounding blanks are trimmed before the description is stored.
    form.txtDescription->setText("  Flip  ");
    form.Command1[0]->click();
    // The new step takes number 3 itself, and the old step 3, "Line #1", moves to 4.
    EXPECT_EQ(form.PRV_RetArrayIndex, 3);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Close It", "Turn", "Flip", "Line #1", "Wait"}));
    const rw::ScriptStep s = *readScriptStep(3);
    EXPECT_EQ(std::tie(s.Enabled, s.ClassType, s.Action, s.Rung, s.Column, s.Plane),
              std::make_tuple(1, 10, 5, 2, 1, 1));
    EXPECT_FLOAT_EQ(s.Delay, 3720.5f);

    // Appending answers the new number of steps.
    frmSimulationScriptSymbolEditor append;
    append.Setup(0);
    append.ctlistSelections->setCurrentItem(append.ctlistSelections->topLevelItem(3));
    append.txtDescription->setText("Push");
    // No action is picked here: the first one is already chosen once a line is current. The insert
    // above left five steps, so the appended one is number 6.
    append.Command1[0]->click();
    EXPECT_EQ(append.PRV_RetArrayIndex, 6);
    EXPECT_EQ(readScriptStep(6)->ClassType, 14);
}

TEST_F(ScriptEditors, MissingActionOrDescriptionKeepsTheFormOpenAndWritesNothing)
{
    frmSimulationScriptSymbolEditor form;
    form.Setup(0);
    form.txtDescription->setText("Something");
    form.Command1[0]->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You must select an action for a symbol.");
    EXPECT_EQ(messages.shown[0].title, "Add an Action");
    // After the message the form makes the first line current, which also fills in an action. That
    // is why the second "Ok" gets past the action check and reaches the description check.
    EXPECT_EQ(form.ctlistSelections->indexOfTopLevelItem(form.ctlistSelections->currentItem()), 0);
    // Blanks alone count as no description.
    form.txtDescription->setText("   ");
    form.Command1[0]->click();
    EXPECT_EQ(messages.shown.back().text, "Enter a script description.");
    EXPECT_EQ(messages.shown.back().title, "Script Description");
    EXPECT_EQ(form.PRV_RetArrayIndex, 0);
    EXPECT_EQ(scriptStepCount(), 4);
    EXPECT_FALSE(modified());
    form.Command1[1]->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.PRV_RetArrayIndex, 0);
}

TEST_F(ScriptEditors, TheSymbolEditorKeepsItsPlaceWithinItsBoundsInTheSettings)
{
    const std::string file = MainSettingsFile();
    const char* section = "Script Symbol Action Assignment";
    WriteIniValue(file, section, "Form State", "1"); // closed minimised: comes back normal
    // Stored places are in twips, 15 to a pixel, and sizes include the frame. 300 twips are 20
    // pixels and are raised to the minimum width of 718; 7950 give 530; a left of -600 is brought
    // back to 0; a top of 1500 gives 100.
    WriteIniValue(file, section, "Form Width", "300");
    WriteIniValue(file, section, "Form Height", "7950");
    WriteIniValue(file, section, "Form Left", "-600");
    WriteIniValue(file, section, "Form Top", "1500");
    frmSimulationScriptSymbolEditor form;
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.geometry(), QRect(0, 100, 718 - kFrameWidthAllowance, 530 - kFrameHeightAllowance));
    form.move(30, 45);
    // Cancelling stores the place too; only the script stays untouched by it.
    form.Command1[1]->click();
    const auto stored = [&](const char* key) {
        // The default of -1 makes a missing key fail each of the expectations below instead of
        // passing as 0.
        return iniInt(GetIniValue(file, section, key, -1.0, kIniNumber));
    };
    EXPECT_EQ(stored("Form State"), 0);
    // The frame allowance taken off when the form was placed is added back, so opening and closing
    // repeatedly does not shrink the stored size.
    EXPECT_EQ(stored("Form Width"), 718 * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Height"), 530 * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Left"), 30 * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Top"), 45 * kTwipsPerPixel);
}

TEST_F(ScriptEditors, TheDrawingObjectEditorChangesDescriptionAndDelayOnly)
{
    frmSimulationScriptDrawingObjectEditor form;
    form.Setup(3);
    EXPECT_EQ(form.txtDescription->text(), "Line #1");
    EXPECT_EQ(delayTexts(form), (QStringList{"0", "0", "2"}));
    form.txtDescription->setText("");
    // The refused Enter leaves the form usable, so the same instance is corrected and confirmed
    // below.
    QTest::keyClick(form.txtDescription, Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a description.");
    form.txtDescription->setText("Lamp");
    // Seconds that are no number count as 0, giving 60. Had the box kept its former "2", the delay
    // would be 62.
    setDelay(form, "0", "1", "x");
    QTest::keyClick(form.txtDescription, Qt::Key_Return); // Enter presses "Ok"
    EXPECT_EQ(form.PRV_RetArrayIndex, 3);
    const rw::ScriptStep s = *readScriptStep(3);
    EXPECT_EQ(stepDescription(s), "Lamp");
    EXPECT_FLOAT_EQ(s.Delay, 60.0f);
    // Class type, action, sequence number and handle tie the step to its drawn object, so the
    // editor must hand them back unchanged.
    EXPECT_EQ(std::tie(s.ClassType, s.Action, s.Rung, s.Plane), std::make_tuple(-2, 1, 1, script_test::kFirstHandle));
}

TEST_F(ScriptEditors, ThePromptEditorStoresTypeAndButtonPositions)
{
    frmSimulationScriptPromptEditor form;
    form.Setup(4);
    // Action 2 selects the prompt type, column 3 the horizontal position and rung 1 the vertical
    // one.
    EXPECT_TRUE(form.ctoptPromptType[2]->isChecked());
    EXPECT_TRUE(form.ctoptHorizontalPosition[3]->isChecked());
    EXPECT_TRUE(form.ctoptVerticalPosition[1]->isChecked());
    // This is the radio button's own wording; in the script list the same code reads "Ok Button".
    EXPECT_EQ(form.ctoptPromptType[1]->text(), "OK Button");
    form.ctoptPromptType[1]->setChecked(true);
    form.Command1[0]->click();
    const rw::ScriptStep s = *readScriptStep(4);
    EXPECT_EQ(std::tie(s.ClassType, s.Action, s.Column, s.Rung), std::make_tuple(-99, 1, 3, 1));

    // A new prompt with "Use Current" in both rows keeps the buttons where they are (0, 0).
    frmSimulationScriptPromptEditor fresh;
    fresh.Setup(0);
    EXPECT_TRUE(fresh.ctoptPromptType[0]->isChecked());
    EXPECT_TRUE(fresh.ctoptHorizontalPosition[0]->isChecked());
    EXPECT_TRUE(fresh.ctoptVerticalPosition[0]->isChecked());
    fresh.txtDescription->setText("Ready?");
    setDelay(fresh, "0", "0", "3");
    fresh.Command1[0]->click();
    EXPECT_EQ(fresh.PRV_RetArrayIndex, 5);
    const rw::ScriptStep p = *readScriptStep(5);
    EXPECT_EQ(std::tie(p.Enabled, p.ClassType, p.Action, p.Column, p.Rung), std::make_tuple(1, -99, 0, 0, 0));
    EXPECT_FLOAT_EQ(p.Delay, 3.0f);
    // A prompt line ends with an empty last field, because only symbol steps name a cell there.
    EXPECT_EQ(FormatScriptLine(p), "\n3.0s\nReady?\nUser Prompt\nBoth\n");
}

} // namespace
} // namespace relaywright

namespace relaywright {
namespace {

TEST_F(ScriptEditors, PicturesOfTheThreeForms)
{
    // ASSERT_TRUE returns from this lambda only, so a picture that cannot be saved fails the test
    // but the remaining ones are still made. Nothing is compared with a reference image; the
    // printed path is for looking at the result.
    const auto save = [](QWidget& form, const char* name) {
        form.show();
        event_pump::settle();
        const QString path = QDir(QString::fromStdString(::testing::TempDir())).filePath(QString::fromLatin1(name));
        ASSERT_TRUE(form.grab().save(path));
        std::cout << "picture: " << path.toStdString() << std::endl;
    };
    frmSimulationScriptSymbolEditor symbol;
    symbol.Setup(2);
    symbol.resize(700, 460);
    save(symbol, "script_symbol_editor.png");
    frmSimulationScriptDrawingObjectEditor object;
    object.Setup(3);
    save(object, "script_drawing_object_editor.png");
    frmSimulationScriptPromptEditor prompt;
    prompt.Setup(4);
    save(prompt, "script_prompt_editor.png");
}

} // namespace
} // namespace relaywright
