// The Panel Button Editor offscreen on the script tests' diagram (a breaker,
// a three-position switch, a class-71 contact, a pushbutton head, a motor, a
// coil, a multi-position head and an inactive symbol): what it lists and
// offers, its refusals, what "Ok" and "Clear" store, and link mode.

#include "app/circuit/panel_button_editor.h"
#include "app/circuit/panel_button_rules.h"
#include "app/settings/settings_ini.h"
#include "tests/app/circuit/script_test_support.h"
#include "tests/app/message_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using script_test::rowTexts;

// The symbol list's rows in cell order.
enum ListRow { kBreakerRow, kSelectorRow, kContactRow, kStartRow, kModeRow };

// Gives the form the script diagram, empty panel buttons and a settings folder of its own, since
// the form writes both button records and its window place.
class PanelButtonEditor : public script_test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // The form saves its size in the main settings file; the temporary folder keeps that away
        // from real settings and lets a test read it back.
        SetSettingsFolder(settings_.path().toStdString());
        SIZEPANELBUTTONASSIGNMENTARRAY(19);
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
    }
    void TearDown() override
    {
        // Button records are global and would otherwise show up in the next test's forms.
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
        SetSettingsFolder("");
        ScriptFixture::TearDown();
    }
    // Picks symbol row `row` and the action named `action`, then adds it.
    static bool add(frmPanelButtonAssignment& form, int row, const char* action)
    {
        // The symbol row has to be picked first: that selection fills the action box with the
        // choices for its family, which the search below relies on.
        form.ctList1[0]->setCurrentItem(form.ctList1[0]->topLevelItem(row));
        const int index = form.ctcomboActions->findText(QString::fromLatin1(action));
        // findText gives -1 for a missing action. EXPECT is used because a fatal assertion cannot
        // stand in a function that returns a value.
        EXPECT_GE(index, 0) << action;
        form.ctcomboActions->setCurrentIndex(index);
        return form.addAction();
    }
    static rw::PBASSIGNMENT stored(int32_t n)
    {
        rw::PBASSIGNMENT record{};
        GETPANELBUTTONSTRUCTURE(n, record);
        return record;
    }

    QTemporaryDir settings_;
    testing::MessageRecorder messages_;
};

// Checks the form before anything is added. The list leaves out symbols that have no panel action,
// and the action box follows the selected row.
TEST_F(PanelButtonEditor, ListsTheOperableFamiliesAndTheirChoices)
{
    frmPanelButtonAssignment form;
    form.SetupPanelButton(4);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Panel Button Editor"));
    EXPECT_EQ(form.labelButtonText->text(), QStringLiteral("Button Label:"));
    EXPECT_EQ(form.Text1->maxLength(), 60);
    EXPECT_EQ(form.Command1[2]->text(), QStringLiteral("Clear"));
    const QTreeWidget& list = *form.ctList1[0];
    ASSERT_EQ(list.topLevelItemCount(), 5); // no motor, coil or inactive symbol
    // The columns are family, description, rung, column and plane; the list of added actions has
    // the action name as a sixth.
    EXPECT_EQ(rowTexts(list, kBreakerRow), (QStringList{"Circuit Breaker", "Main Breaker", "1", "1", "Horizontal"}));
    EXPECT_EQ(rowTexts(list, kStartRow).at(0), QStringLiteral("Pushbutton Control Head"));
    EXPECT_EQ(rowTexts(list, kModeRow).at(1), QStringLiteral("Mode"));
    // There is no added action yet, so there is nothing to delete.
    EXPECT_FALSE(form.Command3[0]->isEnabled());

    form.ctList1[0]->setCurrentItem(list.topLevelItem(kBreakerRow));
    EXPECT_EQ(form.ctcomboActions->itemText(0), QStringLiteral("Close"));
    // The item carries the action code as its data, here 0 for Close, so the code need not be
    // worked out from the text or the position.
    EXPECT_EQ(form.ctcomboActions->currentData().toInt(), 0);
    form.ctList1[0]->setCurrentItem(list.topLevelItem(kStartRow));
    EXPECT_EQ(form.ctcomboActions->count(), 1);
    EXPECT_EQ(form.ctcomboActions->itemText(0), QStringLiteral("Press Button"));
}

// The rows are added with codes 5, 4 and 3, and moving the last one up gives 5, 3, 4. The stored
// slots 1 to 3 must follow that order. The contact's cell may appear twice, since a list can step
// the same symbol more than once.
TEST_F(PanelButtonEditor, OkStoresTheRowsInOrderAndTheButtonIsModified)
{
    frmPanelButtonAssignment form;
    form.SetupPanelButton(2);
    // Label and list are both empty here, and the missing action is reported first.
    form.Command1[0]->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "You must select at least one action for a symbol.");
    ASSERT_TRUE(add(form, kContactRow, "Close Contact #2"));
    ASSERT_TRUE(add(form, kSelectorRow, "Position #1"));
    ASSERT_TRUE(add(form, kContactRow, "Open Contacts")); // the same cell again
    EXPECT_EQ(rowTexts(*form.ctList1[1], 0),
              (QStringList{"Contact", "Centre Contact", "2", "1", "Horizontal", "Close Contact #2"}));
    form.Command3[1]->click(); // the last row up
    // Now only the label is missing. The refusal leaves the form open with its rows, so the test
    // can go on filling it.
    form.Command1[0]->click();
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].text, "Enter a label for the button.");
    EXPECT_EQ(messages_.shown[1].title, "Button Label");
    // The blanks around the text are there to be trimmed: the stored label is "Run Mode".
    form.Text1->setText(QStringLiteral("  Run Mode  "));
    form.Command1[0]->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.PRV_RetButtonIndex, 0);

    const rw::PBASSIGNMENT record = stored(2);
    EXPECT_EQ(panelButtonLabel(record), "Run Mode");
    ASSERT_EQ(record.EntryCount, 3);
    EXPECT_EQ(record.ClassType[1], 10);
    EXPECT_EQ(record.Action[1], 5) << "Close Contact #2";
    EXPECT_EQ(record.Plane[1], 1);
    EXPECT_EQ(record.Rung[1], 2);
    EXPECT_EQ(record.Action[2], 3);
    EXPECT_EQ(record.ClassType[3], 2);
    EXPECT_EQ(record.Action[3], 4);
    // Slot 4 follows the last row and must be empty.
    EXPECT_EQ(record.ClassType[4], 0);
    EXPECT_TRUE(modified());
    // The default of -1 comes back when the width was not written, so a value above 0 proves that
    // the form saved it.
    EXPECT_GT(iniInt(GetIniValue(MainSettingsFile(), "Action Assignment", "Form Width", -1.0, kIniNumber)), 0)
        << "the place is kept";
}

// A pushbutton head must be the only action of its button, so the mix is tried from both sides,
// each with its own message. Other actions may fill the list up to ten.
TEST_F(PanelButtonEditor, TheEleventhActionAndPushbuttonMixesAreRefused)
{
    frmPanelButtonAssignment form;
    form.SetupPanelButton(0);
    ASSERT_TRUE(add(form, kStartRow, "Press Button"));
    EXPECT_FALSE(add(form, kBreakerRow, "Open"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "The Relaywright");
    // rfind with position 0 matches only at the start, so this compares just the beginning of the
    // long message.
    EXPECT_EQ(messages_.shown[0].text.rfind("There can only be one action assigned when", 0), 0u);
    // Deleting the head lifts the restriction, and the breaker is accepted next.
    form.Command3[0]->click(); // "Delete Item"
    EXPECT_EQ(form.ctList1[1]->topLevelItemCount(), 0);

    ASSERT_TRUE(add(form, kBreakerRow, "Open"));
    EXPECT_FALSE(add(form, kStartRow, "Press Button"));
    EXPECT_EQ(messages_.shown.back().text, "Pushbutton control head actions cannot be mixed with a contact, switch or "
                                           "multi-position switch action.");
    // The breaker is row 1 and nine more make ten. Repeats of one cell count as separate actions,
    // and the refused eleventh leaves the count at 10.
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(add(form, kModeRow, "Next Position"));
    EXPECT_FALSE(add(form, kModeRow, "Next Position"));
    EXPECT_EQ(messages_.shown.back().text,
              "The maximum of ten actions has been reached. This action cannot be added.");
    EXPECT_EQ(form.ctList1[1]->topLevelItemCount(), 10);
}

// A record can outlast changes to the diagram. Its entries are checked against the cells on
// loading: the first names a switch where a contact now stands and the third names rung 9, so only
// the breaker is listed.
TEST_F(PanelButtonEditor, StaleEntriesAreDroppedAndClearAsksNothing)
{
    rw::PBASSIGNMENT record{};
    setPanelButtonLabel(record, "Old");
    const int32_t entries[][5] = {// class type, rung, plane, column, action
                                  {2, 2, 1, 1, 0},  // the cell now holds a contact
                                  {16, 1, 1, 1, 1}, // the breaker, open
                                  {10, 9, 1, 1, 0}}; // outside the diagram
    for (size_t i = 0; i < 3; ++i) {
        // The table counts from 0 and the record's slots from 1.
        record.ClassType[i + 1] = entries[i][0];
        record.Rung[i + 1] = entries[i][1];
        record.Plane[i + 1] = entries[i][2];
        record.Column[i + 1] = entries[i][3];
        record.Action[i + 1] = entries[i][4];
    }
    record.EntryCount = 3;
    SETPANELBUTTONSTRUCTURE(7, record);
    {
        frmPanelButtonAssignment form;
        form.SetupPanelButton(7);
        EXPECT_EQ(form.Text1->text(), QStringLiteral("Old"));
        ASSERT_EQ(form.ctList1[1]->topLevelItemCount(), 1);
        EXPECT_EQ(form.ctList1[1]->topLevelItem(0)->text(5), QStringLiteral("Open"));
        // Accepting the form writes the shortened list back. The breaker moves from slot 2 to slot
        // 1, and slot 2 is emptied.
        form.Command1[0]->click();
        const rw::PBASSIGNMENT kept = stored(7);
        EXPECT_EQ(kept.EntryCount, 1);
        EXPECT_EQ(kept.ClassType[1], 16);
        EXPECT_EQ(kept.Action[1], 1);
        EXPECT_EQ(kept.ClassType[2], 0);
    }
    // The Ok above may have marked the diagram as modified; with the mark reset, the final check
    // can only be met by Clear.
    ResetDiagramModified();
    frmPanelButtonAssignment form;
    form.SetupPanelButton(7);
    form.Command1[2]->click();
    EXPECT_TRUE(messages_.shown.empty());
    // The return index tells the caller which button closed the form: 0 for Ok, 2 for Clear.
    EXPECT_EQ(form.PRV_RetButtonIndex, 2);
    const rw::PBASSIGNMENT cleared = stored(7);
    EXPECT_EQ(cleared.EntryCount, 0);
    EXPECT_EQ(cleared.ClassType[1], 0);
    // Without label and actions the caption falls back to the button number, index 7 plus 1.
    EXPECT_EQ(panelButtonCaption(cleared, 7), "(Panel Button 8)");
    EXPECT_TRUE(modified());
}

// The last argument selects a new link (false) or an existing one (true), which changes the title
// and whether the delete button is offered. The result comes back in the form's return fields, not
// in a button record.
TEST_F(PanelButtonEditor, LinkModeHandsBackTheActionsAndTheLabel)
{
    rw::PBASSIGNMENT none{};
    frmPanelButtonAssignment fresh;
    fresh.SetupWorkbookAction("", none, false);
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("New Workbook Simulation Action Link"));
    // isHidden is asked because the form is not shown: isVisible would be false for a button that
    // is on offer, too.
    EXPECT_TRUE(fresh.Command1[2]->isHidden());
    EXPECT_EQ(fresh.labelButtonText->text(), QStringLiteral("Link Text:"));
    EXPECT_EQ(fresh.Text1->maxLength(), 300);

    rw::PBASSIGNMENT link{};
    link.ClassType[1] = 14;
    link.Rung[1] = 2;
    link.Plane[1] = 1;
    link.Column[1] = 2;
    link.Action[1] = 2;
    link.EntryCount = 1;
    frmPanelButtonAssignment form;
    form.SetupWorkbookAction("  Press START ", link, true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Workbook Simulation Action Link"));
    EXPECT_FALSE(form.Command1[2]->isHidden());
    EXPECT_EQ(form.Command1[2]->text(), QStringLiteral("Delete Link"));
    form.Text1->clear();
    form.Command1[0]->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Enter a label for the simulation link.");
    EXPECT_EQ(messages_.shown[0].title, "Simulation Link Label");
    form.Text1->setText(QStringLiteral(" Press START "));
    form.Command1[0]->click();
    EXPECT_EQ(form.PRV_RetButtonIndex, 0);
    // The order is class type, rung, column, plane, action. Column comes before plane, unlike the
    // record filled above: rung 2, plane 1, column 2 gives "2,2,1".
    EXPECT_EQ(form.PRV_RetString, "14,2,2,1,2");
    EXPECT_EQ(form.PRV_RetButtonLabel, "Press START");
    EXPECT_EQ(stored(0).EntryCount, 0) << "no panel button is touched";
}

} // namespace
} // namespace relaywright
