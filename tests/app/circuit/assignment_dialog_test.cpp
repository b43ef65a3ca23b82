// The assignment dialog and the contact-logic grid on a small diagram with
// the real engine: the preselected groups and rows, the marks of the group
// lists, the delay fields and their range messages, "Ok" against the same
// link made by assignment-mode clicks, and the position masks of a
// multi-position switch's contacts down to the contacts a run closes.

#include "app/circuit/assignment_dialog.h"
#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/contact_logic_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/help/active_help.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::kHorizontal;

// Symbols beyond the start/stop circuit's.
constexpr int32_t kSelector44 = startstop::kMotorSymbol + 1, kCounter55 = kSelector44 + 1,
                  kContactBlock71 = kSelector44 + 2, kGroupSwitch = kSelector44 + 3, kSelector40 = kSelector44 + 4,
                  kSelector38 = kSelector44 + 5, kLastSymbol = kSelector38;

// Each cell is given as rung, plane, column, while the dialogs print a location as rung, column,
// plane. So kSelector, {1, kHorizontal, 2}, is looked for further down as "1,2,Horizontal".
constexpr Cell kSelector{1, kHorizontal, 2}, kCounterCell{1, kHorizontal, 4}, kSelectorContact{2, kHorizontal, 2},
    kCounterContact{2, kHorizontal, 4}, kBlockContact{3, kHorizontal, 2}, kLooseContact{3, kHorizontal, 4},
    kSwitchA{4, kHorizontal, 2}, kSwitchB{4, kHorizontal, 3}, kSwitchC{4, kHorizontal, 4}, kMotor{5, kHorizontal, 2},
    kBareSelector{5, kHorizontal, 4};


// Gives each test a five-rung diagram held in the engine's global tables, which the dialogs read
// and write directly. SetUp builds it and TearDown empties it again. Tests may change the diagram
// freely, but program-wide values they touch, such as the last chosen group, have to be put back.
class AssignmentDialogs : public ::testing::Test {
protected:
    // The assignment-mode services are replaced by default ones before the diagram is built, so no
    // callback set elsewhere is called from these tests. A failed load of the class data ends
    // SetUp before the engine tables are touched.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        assignmentModeServices() = AssignmentModeServices{};
        build();
        // Tests overwrite this program-wide value with 9, 0 or a parent's group, so it is kept
        // here for TearDown.
        savedLastGroup_ = LastChosenAssignmentGroup();
    }
    // The assignment mode and its services are reset while the diagram still exists. Both group
    // tables are emptied separately from the call that clears the circuit.
    void TearDown() override
    {
        LastChosenAssignmentGroup() = savedLastGroup_;
        ResetAssignmentModeValues(false);
        resetAssignmentModeServices();
        for (const int32_t table : {0, 1}) SIZELADGROUPARRAY(table, 0, 0);
        startstop::clearCircuit();
    }
    // Tests may call this again in mid-run to get back to the starting diagram. For that reason it
    // empties both group tables itself instead of relying on TearDown, and it leaves the modified
    // flag clear.
    static void build()
    {
        startstop::startDiagram(5, {"SEL", "CNT", "LOOSE", "MOTOR"});
        // The table has to reach up to kSelector38 before the symbols above kMotorSymbol are
        // defined. The start/stop symbols below them stay in use, as the plain contacts and the
        // motor are placed from them.
        SIZELADSYMBOLARRAY(kLastSymbol, 1);
        startstop::defineSymbol(kSelector44, assignmode::kMultiPosition, 44);
        startstop::defineSymbol(kCounter55, assignmode::kCounter, 55);
        startstop::defineSymbol(kContactBlock71, assignmode::kContact, 71);
        startstop::defineSymbol(kGroupSwitch, assignmode::kSwitch, 2);
        startstop::defineSymbol(kSelector40, assignmode::kMultiPosition, 40);
        startstop::defineSymbol(kSelector38, assignmode::kMultiPosition, 38);
        for (const int32_t table : {0, 1}) {
            SIZELADGROUPARRAY(table, 0, 0);
            SIZELADGROUPPTRSARRAY(table, 0, 0);
        }
        // The three plain contacts share one symbol and the three switches another, so only the
        // cell tells them apart. The symbols of the two selectors differ in class, 44 and 40, and
        // with it in their number of positions.
        const std::pair<Cell, int32_t> cells[] = {
            {kSelector, kSelector44},      {kCounterCell, kCounter55},         {kSelectorContact, startstop::kNOContactSymbol},
            {kCounterContact, startstop::kNOContactSymbol}, {kBlockContact, kContactBlock71},
            {kLooseContact, startstop::kNOContactSymbol},   {kSwitchA, kGroupSwitch}, {kSwitchB, kGroupSwitch}, {kSwitchC, kGroupSwitch},
            {kMotor, startstop::kMotorSymbol},              {kBareSelector, kSelector40}};
        for (const auto& [cell, symbol] : cells) startstop::place(cell, symbol);
        // The last argument counts from 1 through the texts given to startDiagram: 1 is "SEL", 2
        // "CNT", 3 "LOOSE" and 4 "MOTOR". kBareSelector gets no description, which a later test of
        // the grid's title uses.
        SETLADINDEXDESCRIPTIONPTR(kSelector.rung, kSelector.plane, kSelector.column, 1);
        SETLADINDEXDESCRIPTIONPTR(kCounterCell.rung, kCounterCell.plane, kCounterCell.column, 2);
        SETLADINDEXDESCRIPTIONPTR(kLooseContact.rung, kLooseContact.plane, kLooseContact.column, 3);
        SETLADINDEXDESCRIPTIONPTR(kMotor.rung, kMotor.plane, kMotor.column, 4);
        // Only these two contacts start with a parent. kLooseContact, kBlockContact and the three
        // switches stay unlinked, so tests can open them as children without an assignment.
        startstop::assign(kSelector, {{kSelectorContact, 0}});
        startstop::assign(kCounterCell, {{kCounterContact, 0}});
        SETRUNGUSAGEARRAY(0, 0);
        // Cleared last, because the flag must afterwards show only what the test itself changed.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    static int32_t classTypeAt(Cell c) { return GETLADSYMBOLCLASSTYPE(GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column)); }
    static int32_t classAt(Cell c) { return GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column)); }
    // Setup and SetTabRow are called in this order with the same class values. With setType 0 the
    // dialog links a contact or a switch to its parent, and with setType 1 it groups switches.
    static void open(frmAssignment& form, Cell c, int32_t setType)
    {
        form.Setup(c.rung, c.plane, c.column, classTypeAt(c), classAt(c), setType);
        form.SetTabRow(classTypeAt(c), classAt(c), setType);
    }
    // Joins the three columns of a list row with "|", so one comparison covers the mark with the
    // class or group, the description and the location. The row must exist: topLevelItem gives
    // null for an index out of range, and the result is used unchecked.
    static QString row(const frmAssignment& form, int i)
    {
        const QTreeWidgetItem* item = form.list()->topLevelItem(i);
        return item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    // Gives -1 when nothing is selected, a state several tests expect. A caller that passes the
    // result on to row must rule out -1 first.
    static int selectedRow(const frmAssignment& form)
    {
        const QList<QTreeWidgetItem*> selected = form.list()->selectedItems();
        return selected.isEmpty() ? -1 : form.list()->indexOfTopLevelItem(selected.front());
    }
    static QString className(int32_t symbolClass) { return QString::fromStdString(TrimmedClassName(symbolClass)); }
    // The same engine call sets and reads the flag: passing 0 clears it, and passing kReadModified
    // returns it.
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(kReadModified) != 0; }
    // The first property holds the activation delay and the second the deactivation delay, both in
    // seconds. A negative deactivation delay stands for manual reset, with its size as the time.
    static void setDelays(Cell c, float on, float off)
    {
        SETLADINDEXPROPERTY1(c.rung, c.plane, c.column, on);
        SETLADINDEXPROPERTY2(c.rung, c.plane, c.column, off);
    }

    int32_t savedLastGroup_ = 0;
    // Records the messages raised during a test, so their texts and titles can be compared
    // afterwards.
    testing::MessageRecorder messages_;
};

// Opening a child that has a parent must choose the parent's group, select the parent's row and
// mark it with "* ". Both linked contacts are tried, so the group must follow from the parent and
// cannot be a fixed default.
TEST_F(AssignmentDialogs, AContactOpensOnItsParentsGroupWithTheParentSelected)
{
    const std::tuple<Cell, const char*, QString> cases[] = {
        {kSelectorContact, "Multi-Position Switches", "* " + className(44) + "|SEL|1,2,Horizontal"},
        {kCounterContact, "Counters", "* " + className(55) + "|CNT|1,4,Horizontal"}};
    for (const auto& [child, group, selectedText] : cases) {
        frmAssignment form;
        open(form, child, 0);
        EXPECT_EQ(form.windowTitle(), "  Contact Assignment");
        EXPECT_EQ(form.HelpContextID, 2150);
        EXPECT_EQ(form.groupCombo()->count(), 10);
        EXPECT_EQ(form.groupCombo()->currentText(), group);
        // This has to be fatal, since the next line reads the selected row and would use a null
        // item for -1.
        ASSERT_GE(selectedRow(form), 0) << group;
        EXPECT_EQ(row(form, selectedRow(form)), selectedText) << group;
        EXPECT_TRUE(form.okButton()->isEnabled());
        EXPECT_EQ(form.currentAssignment()->text(), child.column == 2 ? "SEL" : "CNT");
        EXPECT_FALSE(form.onFrame()->isVisibleTo(&form)) << "a contact has no delays here";
    }
}

TEST(AssignmentHelp, TopicsByKindSpotAndClass)
{
    using K = AssignmentDialogKind;
    using S = AssignmentHelpSpot;
    // All cases use group 3, which the topics count from 1 as 4. The kind adds its own hundred:
    // the list gives 4 for a contact, 104 for a reaction and 304 for common points, and the class
    // box of a switch grouping gives 204. A result of -1 means there is no topic for that spot,
    // while 0 is a topic value of its own.
    const std::tuple<K, S, int32_t> cases[] = {
        {K::ContactAssignment, S::ClassBox, 4},      {K::ContactAssignment, S::List, 4},
        {K::ContactAssignment, S::FirstOption, 35},  {K::ContactAssignment, S::SecondOption, 36},
        {K::ContactAssignment, S::DirectChild, 0},   {K::ContactAssignment, S::Window, -1},
        {K::ContactAssignment, S::Other, -1},        {K::AssociatedReaction, S::List, 104},
        {K::AssociatedReaction, S::FirstDelayFrame, 121}, {K::AssociatedReaction, S::SecondDelayFrame, 122},
        {K::AssociatedReaction, S::FirstOption, -1}, {K::SwitchGrouping, S::Window, 200},
        {K::SwitchGrouping, S::ClassBox, 204},       {K::SwitchGrouping, S::DirectChild, 200},
        {K::CommonPointGroup, S::FirstOption, 321},  {K::CommonPointGroup, S::SecondOption, 322},
        {K::CommonPointGroup, S::List, 304},         {K::BreakerGrouping, S::List, -1},
        {K::BreakerGrouping, S::Window, -1},
    };
    for (const auto& [kind, spot, topic] : cases)
        EXPECT_EQ(AssignmentPanelHelpTopic(kind, 3, spot), topic)
            << static_cast<int>(kind) << " " << static_cast<int>(spot);
}

// The query finds the dialog by itself from the widget it is given, so it must cope with a dialog
// that is hidden, shown or already destroyed. The inner block destroys the form before the last
// query.
TEST_F(AssignmentDialogs, ActiveHelpAsksTheShownDialogOnly)
{
    {
        frmAssignment form;
        open(form, kSelectorContact, 0);
        EXPECT_EQ(GetAssignmentPanelHelpTopic(form.list()), -1) << "hidden";
        form.show();
        // The combo index counts from 0 and the help topic from 1, hence the added 1 in the
        // checks. The list is asked through its viewport, the child widget that covers its rows.
        const int32_t group = form.groupCombo()->currentIndex();
        EXPECT_EQ(GetAssignmentPanelHelpTopic(form.list()->viewport()), group + 1);
        EXPECT_EQ(GetAssignmentPanelHelpTopic(form.groupCombo()), group + 1);
        EXPECT_EQ(GetAssignmentPanelHelpTopic(form.okButton()), 0);
        form.hide();
    }
    EXPECT_EQ(GetAssignmentPanelHelpTopic(nullptr), -1) << "the dialog is gone";
}

// The contact block's class, 71, narrows the groups to one, where a plain contact is offered ten.
// Both selectors are listed although one has contacts already and the other has none.
TEST_F(AssignmentDialogs, AContactBlockIsOfferedOnlyMultiPositionSwitches)
{
    frmAssignment form;
    open(form, kBlockContact, 0);
    ASSERT_EQ(form.groupCombo()->count(), 1);
    EXPECT_EQ(form.groupCombo()->itemText(0), "Multi-Position Switches");
    EXPECT_EQ(form.list()->topLevelItemCount(), 2) << "the two selectors";
    EXPECT_EQ(form.currentAssignment()->text(), "<No Assignment>");
}

TEST_F(AssignmentDialogs, AChildWithoutParentOpensOnTheLastChosenGroupCappedWithOkDisabled)
{
    // For a contact, 9 is the last of the ten groups, "Counters", so it can be used as it stands.
    // The switch further down has fewer groups, and there the same 9 has to be capped.
    LastChosenAssignmentGroup() = 9;
    {
        frmAssignment form;
        open(form, kLooseContact, 0);
        EXPECT_EQ(form.groupCombo()->currentText(), "Counters");
        EXPECT_EQ(selectedRow(form), -1);
        EXPECT_FALSE(form.okButton()->isEnabled());
        form.groupCombo()->setCurrentIndex(0); // the user's choice is remembered
        EXPECT_EQ(LastChosenAssignmentGroup(), 0);
        EXPECT_EQ(form.countPanel()->text(), "(No Items Available For This Class)");
    }
    // Set again because the combo change above stored 0, and with 0 the capping would not be
    // tried.
    LastChosenAssignmentGroup() = 9;
    frmAssignment form;
    open(form, kSwitchA, 0);
    EXPECT_EQ(form.windowTitle(), "  Associated Reaction");
    EXPECT_EQ(form.groupCombo()->currentText(), "Motors") << "capped to the dialog's last group";
    EXPECT_FALSE(form.okButton()->isEnabled());
    EXPECT_FALSE(form.onFrame()->isEnabled());
    // A row click enables the link and the motor condition with its first option.
    form.list()->topLevelItem(0)->setSelected(true);
    // Until a row is selected, Ok and the delay frame are disabled. The selection enables Ok and
    // the reaction frame and checks the first option, so a link cannot be made without a motor
    // condition.
    EXPECT_TRUE(form.okButton()->isEnabled());
    EXPECT_TRUE(form.reactionFrame()->isEnabled());
    EXPECT_TRUE(form.option(0)->isChecked());
    EXPECT_EQ(form.reactionFrame()->title(), "Motor Condition For Switch Activation");
    // The choice is stored in the candidate of the selected row, so the second option gives that
    // candidate the reaction type 1.
    form.option(1)->click();
    EXPECT_EQ(form.candidates()[0].reactionType, 1);
}

TEST_F(AssignmentDialogs, ANegativeDeactivationDelayTicksManualResetWithItsFields)
{
    // The four fields are hours, minutes, seconds and hundredths. The value -999999 means manual
    // reset with no time, because a zero cannot carry the sign. The value -2.5 means manual reset
    // with 2 seconds and 50 hundredths.
    const std::tuple<float, std::array<int, 4>> cases[] = {{-999999.0f, {0, 0, 0, 0}}, {-2.5f, {0, 0, 2, 50}}};
    for (const auto& [stored, fields] : cases) {
        setDelays(kSwitchA, 0.0f, stored);
        frmAssignment form;
        open(form, kSwitchA, 0);
        EXPECT_TRUE(form.manualReset()->isChecked()) << stored;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(form.offField(i)->value(), fields[static_cast<size_t>(i)]) << stored;
    }
}

// Groups switch A with B and leaves C out, then opens the dialog from both sides. From C the
// existing group is only offered, while from B it is the switch's own group and gets the "* "
// mark.
TEST_F(AssignmentDialogs, ASwitchGroupListsItsMembersByNumberAndMarksTheChildsOwnGroup)
{
    const LinkDelays none{};
    LinkParentAndChild(kSwitchA.rung, kSwitchA.plane, kSwitchA.column, 0, kSwitchB.rung, kSwitchB.plane,
                       kSwitchB.column, assignmode::kSwitch, 2, LinkSet::SwitchGroup, none, false);
    // The group number is read back from the cell instead of being assumed, as the expected row
    // texts are made from it.
    const int32_t group = GETLADINDEXASSIGNMENT2PTR(kSwitchA.rung, kSwitchA.plane, kSwitchA.column);
    ASSERT_GT(group, 0);
    {
        frmAssignment form;
        open(form, kSwitchC, 1);
        EXPECT_EQ(form.windowTitle(), "  Switch Grouping");
        EXPECT_EQ(form.list()->headerItem()->text(0), "Group");
        ASSERT_EQ(form.list()->topLevelItemCount(), 2);
        EXPECT_EQ(form.list()->topLevelItem(0)->text(0), QString::number(group));
        EXPECT_EQ(form.list()->topLevelItem(0)->text(2), "4,2,Horizontal");
        EXPECT_EQ(selectedRow(form), -1);
        EXPECT_EQ(form.currentAssignment()->text(), "<No Assignment>");
    }
    frmAssignment form;
    open(form, kSwitchB, 1);
    ASSERT_EQ(form.list()->topLevelItemCount(), 2);
    EXPECT_EQ(form.list()->topLevelItem(0)->text(0), "* " + QString::number(group));
    EXPECT_EQ(form.list()->topLevelItem(1)->text(0), "<Not Assigned>");
    // A switch's own group is marked but its row is not selected, unlike a contact's parent. The
    // membership shows in the text of the current assignment instead.
    EXPECT_EQ(selectedRow(form), -1);
    EXPECT_EQ(form.currentAssignment()->text(), "Group " + QString::number(group));
}

TEST_F(AssignmentDialogs, AnOutOfRangeDelayFieldIsRefusedAndGetsItsOwnEarlierValueBack)
{
    // 61 seconds give an activation delay of 1 minute and 1 second, and 420 seconds a deactivation
    // delay of 7 minutes. The two minute fields therefore differ, and a value restored from the
    // wrong field would be noticed.
    setDelays(kSwitchA, 61.0f, 7 * 60.0f);
    frmAssignment form;
    open(form, kSwitchA, 0);
    DelaySpinField* minutes = form.offField(1);
    ASSERT_EQ(minutes->value(), 7);
    // The events are sent straight to the field, so the test does not depend on a window getting
    // the keyboard focus. The value 75 can be set while the field has the focus, and the range is
    // checked when it loses it.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(minutes, &in);
    minutes->setValue(75);
    QCoreApplication::sendEvent(minutes, &out);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Minutes must be in the range from 0 to 59.");
    EXPECT_EQ(messages_.shown[0].title, "The Relaywright");
    EXPECT_EQ(minutes->value(), 7) << "the deactivation field's own value, not the activation minutes (1)";
    minutes->stepBy(100);
    EXPECT_EQ(minutes->value(), 59) << "the arrows stop at the limit";
}

// Every link the engine holds: each cell's two pointers and delays, each parent's children.
using TableSnapshot = std::vector<std::vector<float>>;
// Turns the links on the diagram into plain numbers, so two ways of making a link can be compared
// with one equality check. Link numbers and positions are small enough to be held exactly in a
// float.
TableSnapshot snapshot()
{
    TableSnapshot tables;
    for (int32_t rung = 1; rung <= 5; ++rung)
        for (int32_t column = 1; column <= startstop::kColumns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                std::vector<float> values{static_cast<float>(cell.AssignmentLink), static_cast<float>(cell.DeviceGroup),
                                          cell.Property1, cell.Property2};
                // Only a parent has a positive link number with children behind it. A child holds
                // the negative number of its parent's list, and 0 means no link, so neither may be
                // used to look up a list.
                if (cell.AssignmentLink > 0 && GETTOTALASSIGNMENTS(rung, plane, column) > 0)
                    for (int32_t n = GETLADASSIGNMENTPTRSSTART(cell.AssignmentLink);
                         n <= GETLADASSIGNMENTPTRSEND(cell.AssignmentLink); ++n) {
                        rw::LADASSIGNMENT record{};
                        GETLADASSIGNMENTSTRUCTURE(n, record);
                        for (const int32_t v : {record.ChildRung, record.ChildPlane, record.ChildColumn, record.Mode})
                            values.push_back(static_cast<float>(v));
                    }
                // A cell without links is stored too, so each cell keeps its place in the outer
                // vector and one with more children does not shift the others.
                tables.push_back(values);
            }
    return tables;
}

// Each case runs three times from the same starting diagram: Cancel, Ok, and two clicks in
// assignment mode. The cases cover a contact on a counter, a switch reacting to a motor, and a
// switch joining another.
TEST_F(AssignmentDialogs, OkLinksExactlyAsAssignmentModeClicksAndCancelChangesNothing)
{
    setDelays(kSwitchA, 1.5f, -3.0f);
    // Child, parent, set type, the parent's group.
    const std::tuple<Cell, Cell, int32_t, int32_t> cases[] = {
        {kLooseContact, kCounterCell, 0, 9}, {kSwitchA, kMotor, 0, 2}, {kSwitchC, kSwitchA, 1, 0}};
    for (const auto& [child, parent, setType, group] : cases) {
        build();
        // The child has no parent yet, so the dialog opens on the last chosen group. Setting it to
        // the parent's group puts the parent in the list.
        LastChosenAssignmentGroup() = group;
        // build starts the diagram anew, so the delays are set after it. With 1.5 seconds on and 3
        // seconds with manual reset off, the comparison also covers what each way of linking does
        // to a switch's delays.
        setDelays(kSwitchA, 1.5f, -3.0f);
        const TableSnapshot before = snapshot();
        {
            frmAssignment form;
            open(form, child, setType);
            form.cancelButton()->click();
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(modified());

        frmAssignment form;
        open(form, child, setType);
        // Candidates and list rows share their index, so a match in one selects the same row in
        // the other. Rung and column are enough to find the parent because all cells of this
        // diagram lie in the horizontal plane.
        for (size_t i = 0; i < form.candidates().size(); ++i)
            if (form.candidates()[i].rung == parent.rung && form.candidates()[i].column == parent.column)
                form.list()->topLevelItem(static_cast<int>(i))->setSelected(true);
        ASSERT_TRUE(form.okButton()->isEnabled()) << child.rung << "," << child.column;
        form.okButton()->click();
        EXPECT_TRUE(modified());
        const TableSnapshot byDialog = snapshot();
        // Without this check the test would also pass if neither the dialog nor the clicks made a
        // link.
        EXPECT_NE(byDialog, before);

        build();
        setDelays(kSwitchA, 1.5f, -3.0f);
        ResetAssignmentModeValues(true);
        if (setType == 1) AssignmentModeValues()[assignmode::kParentKind] = assignmode::kSwitch;
        // The order matters: the first click chooses the parent and the second links the child to
        // it.
        AssignmentModeClick(0, parent.rung, parent.plane, parent.column);
        AssignmentModeClick(0, child.rung, child.plane, child.column);
        ResetAssignmentModeValues(false);
        EXPECT_EQ(snapshot(), byDialog) << child.rung << "," << child.column;
    }
}

// ---- The contact-logic grid -------------------------------------------------------------------

TEST_F(AssignmentDialogs, TheGridHasOneColumnPerSwitchPosition)
{
    // The grid has one row for each contact of the selector, so the bare selector needs a contact
    // before a row can be expected.
    startstop::assign(kBareSelector, {{kLooseContact, 0}});
    for (const auto& [selector, positions] : {std::pair{kSelector, 3}, {kBareSelector, 5}}) {
        frmMPContactLogic form;
        form.Setup(selector.rung, selector.plane, selector.column);
        // Four columns come before the positions and one after them, so three positions give 8
        // columns and five give 10. "Position 1" is therefore at index 4.
        EXPECT_EQ(form.grid()->columnCount(), 4 + positions + 1);
        EXPECT_EQ(form.grid()->horizontalHeaderItem(4)->text(), "Position 1");
        ASSERT_EQ(form.grid()->rowCount(), 1);
        EXPECT_EQ(form.grid()->item(0, 0)->text(), "1");
        EXPECT_EQ(form.grid()->item(0, 1)->background().color(), QColor(230, 230, 230));
    }
}

TEST_F(AssignmentDialogs, AContactBlockCyclesAndOkStoresSecondClosedInMaskB)
{
    LinkParentAndChild(kSelector.rung, kSelector.plane, kSelector.column, 0, kBlockContact.rung, kBlockContact.plane,
                       kBlockContact.column, assignmode::kContact, 71, LinkSet::Assignment, LinkDelays{}, false);
    // Linking the block goes through the program's own link function, so the flag is cleared again
    // before the grid is opened.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    frmMPContactLogic form;
    form.Setup(kSelector.rung, kSelector.plane, kSelector.column);
    ASSERT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(form.windowTitle(), "MP Switch Contact Configuration (SEL)");
    const int block = 1; // the children in cell order
    ASSERT_EQ(form.grid()->item(block, 3)->text(), "3,2,Horizontal");
    // cellClicked counts columns from 1 but rows from 0, while the table's item counts both from
    // 0. Position 2 is thus clicked as column 6 and read as item 5.
    const int position2 = 4 + 2; // columns counted from 1
    std::vector<QString> seen;
    for (int click = 0; click < 3; ++click) {
        form.cellClicked(block, position2);
        seen.push_back(form.grid()->item(block, position2 - 1)->text());
    }
    EXPECT_EQ(seen, (std::vector<QString>{"#1 Closed", "#2 Closed", ""}));
    // The three clicks above ended on an empty cell, so two more bring the block to "#2 Closed".
    form.cellClicked(block, position2);
    form.cellClicked(block, position2);
    form.cellClicked(1 - block, 4 + 1); // the plain contact: "Activated" in position 1
    EXPECT_EQ(form.grid()->item(1 - block, 4)->text(), "Activated");
    form.okButton()->click();
    EXPECT_TRUE(modified());
    rw::LADASSIGNMENT record{};
    GETLADASSIGNMENTSTRUCTURE(GETASSIGNMENTINDEXFROMCHILDPOSITION(kBlockContact.rung, kBlockContact.plane,
                                                                  kBlockContact.column),
                              record);
    // Mask A, Reserved7, holds the positions where the first contact of the block closes, and mask
    // B, Reserved8, those of the second. Bit 0 stands for position 1, so position 2 gives 0b10.
    // The cell was "#1 Closed" on the way, and that must leave nothing in mask A.
    EXPECT_EQ(record.Reserved7, 0);
    EXPECT_EQ(record.Reserved8, 0b10);
}

// Ok writes the masks back from what the grid shows, even if no cell was clicked. Bits that the
// grid cannot show are dropped, and this tidying does not count as a change to the diagram.
TEST_F(AssignmentDialogs, OkWithoutAClickRewritesTheMasksAndLeavesTheModifiedFlag)
{
    const int32_t n = GETASSIGNMENTINDEXFROMCHILDPOSITION(kSelectorContact.rung, kSelectorContact.plane,
                                                          kSelectorContact.column);
    rw::LADASSIGNMENT record{};
    GETLADASSIGNMENTSTRUCTURE(n, record);
    record.Reserved7 = 0b11110101; // positions 4..8 do not exist on a three-position head
    record.Reserved8 = 0b00000010;
    SETLADASSIGNMENTSTRUCTURE(n, record);
    {
        frmMPContactLogic form;
        form.Setup(kSelector.rung, kSelector.plane, kSelector.column);
        EXPECT_EQ(form.grid()->item(0, 4)->text(), "Activated");
        EXPECT_EQ(form.grid()->item(0, 5)->text(), "");
        form.okButton()->click();
    }
    GETLADASSIGNMENTSTRUCTURE(n, record);
    // Of 0b11110101 only bits 0 and 2 belong to the three positions, which leaves 0b101. The bit
    // in mask B goes as well, because a plain contact has no second contact and the grid showed
    // position 2 as empty.
    EXPECT_EQ(record.Reserved7, 0b101);
    EXPECT_EQ(record.Reserved8, 0);
    EXPECT_FALSE(modified());

    // This selector has neither contacts nor a description, so the grid is empty and keeps its
    // general title. Ok must cope with having no row to store.
    frmMPContactLogic bare;
    bare.Setup(kBareSelector.rung, kBareSelector.plane, kBareSelector.column);
    EXPECT_EQ(bare.grid()->rowCount(), 0);
    EXPECT_EQ(bare.windowTitle(), "  Multi-Position Switch Contact Configuration");
    bare.okButton()->click();
    EXPECT_FALSE(modified());
}

TEST_F(AssignmentDialogs, ASavedMinimisedStateOpensTheGridMaximised)
{
    const std::string file = MainSettingsFile();
    WriteIniValue(file, "MP Config Settings", "Form State", "1");
    {
        frmMPContactLogic form;
        form.Setup(kSelector.rung, kSelector.plane, kSelector.column);
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        form.cancelButton()->click();
    }
    // The state is written when the dialog closes, and 2 stands for maximised. The default of -1
    // would show that the key is absent.
    EXPECT_EQ(iniInt(GetIniValue(file, "MP Config Settings", "Form State", -1.0, kIniNumber)), 2);
    // The settings file outlives this test, so the normal state is put back for whatever opens the
    // grid next.
    WriteIniValue(file, "MP Config Settings", "Form State", "0");
}

// The grid keeps the place of its frame and its outside size (its inside plus
// the allowance for borders and caption).
TEST_F(AssignmentDialogs, TheGridKeepsItsFramePlaceAndOutsideSize)
{
    QTemporaryDir settings;
    SetSettingsFolder(settings.path().toStdString());
    // Puts the settings folder back even if a failed assertion leaves the test early. It is
    // declared after the temporary folder and so is destroyed first, while that folder still
    // exists.
    const struct SettingsBack {
        ~SettingsBack() { SetSettingsFolder(""); }
    } settingsBack;
    const std::string file = MainSettingsFile();
    const char* section = "MP Config Settings";
    const auto stored = [&](const char* key) { return iniInt(GetIniValue(file, section, key, -1.0, kIniNumber)); };
    WriteIniValue(file, section, "Form State", "0");
    WriteIniValue(file, section, "Form Left", "1500");
    WriteIniValue(file, section, "Form Top", "1200");
    WriteIniValue(file, section, "Form Width", "9000");
    WriteIniValue(file, section, "Form Height", "7500");
    {
        frmMPContactLogic form;
        form.Setup(kSelector.rung, kSelector.plane, kSelector.column);
        // The settings hold twips, 15 to a pixel: 9000 by 7500 is an outside size of 600 by 500
        // pixels, and 1500 and 1200 give the corner at 100, 80. The form's own size is the inside,
        // so the allowances are taken off.
        EXPECT_EQ(form.size(), QSize(600 - kFrameWidthAllowance, 500 - kFrameHeightAllowance));
        form.show();
        // A window system may apply a position some time after show or move, so the test handles
        // events until the frame has arrived. Closing earlier could store a place that is out of
        // date.
        ASSERT_TRUE(event_pump::waitUntil([&] { return form.frameGeometry().topLeft() == QPoint(100, 80); },
                                            event_pump::kGenerousMs));
        form.move(40, 30);
        form.resize(700, 420);
        ASSERT_TRUE(event_pump::waitUntil([&] {
            return form.frameGeometry().topLeft() == QPoint(40, 30) && form.size() == QSize(700, 420);
        }, event_pump::kGenerousMs));
        // Cancel stores the window's place and size too. On the way out the allowances are added
        // back before the change to twips.
        form.cancelButton()->click();
    }
    EXPECT_EQ(stored("Form State"), 0);
    EXPECT_EQ(stored("Form Left"), 40 * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Top"), 30 * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Width"), (700 + kFrameWidthAllowance) * kTwipsPerPixel);
    EXPECT_EQ(stored("Form Height"), (420 + kFrameHeightAllowance) * kTwipsPerPixel);
}

// Follows the masks from the grid to the running circuit: the positions are clicked in the dialog,
// stored by Ok, and then carried out by the engine.
TEST_F(AssignmentDialogs, EachContactOfASelectorClosesOnlyInItsOwnPosition)
{
    // A three-position selector with two contacts: the first marked for position 2, the second for 3.
    SETLADINDEXSYMBOLPTR(kBareSelector.rung, kBareSelector.plane, kBareSelector.column, kSelector38);
    const Cell second{3, kHorizontal, 3};
    startstop::place(second, startstop::kNOContactSymbol);
    // The contact at 3,4 is assigned before the one at 3,3, against their order on the diagram.
    // The grid's rows follow the assignment, so row 0 is kLooseContact.
    startstop::assign(kBareSelector, {{kLooseContact, 0}, {second, 0}});
    {
        frmMPContactLogic form;
        form.Setup(kBareSelector.rung, kBareSelector.plane, kBareSelector.column);
        ASSERT_EQ(form.grid()->columnCount(), 4 + 3 + 1);
        ASSERT_EQ(form.grid()->item(0, 3)->text(), "3,4,Horizontal") << "assignment order";
        form.cellClicked(0, 4 + 2); // the contact at 3,4: position 2
        form.cellClicked(1, 4 + 3); // the contact at 3,3: position 3
        form.okButton()->click();
    }
    startstop::powerOn(5);
    const auto closed = [](Cell c) { return GETLADINDEXFRAME(c.rung, c.plane, c.column) != 0; };
    std::vector<std::pair<bool, bool>> states;
    // Frames count from 0 where the grid counts positions from 1, so frame 1 is position 2.
    for (int32_t frame = 0; frame < 3; ++frame) {
        const Cell s = kBareSelector;
        // Each step first releases the selector's contacts and then sets those of the new frame.
        // Without the release, the contact closed in position 2 could still be closed in position
        // 3.
        DEACTIVATEMPNCAUXCONTACTS(s.rung, s.plane, s.column, frame);
        DEACTIVATEMPNOAUXCONTACTS(s.rung, s.plane, s.column, frame);
        ACTIVATEMPNCAUXCONTACTS(s.rung, s.plane, s.column, frame);
        ACTIVATEMPNOAUXCONTACTS(s.rung, s.plane, s.column, frame);
        states.emplace_back(closed(kLooseContact), closed(second));
    }
    startstop::powerOff(5);
    // In position 1 neither contact is marked, in position 2 only the first, and in position 3
    // only the second. The comparison comes after powerOff, so a mismatch does not leave the
    // circuit running.
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}}));
}

// Saves pictures to the test's temporary folder for a person to look at. It checks only that each
// picture could be written, not what it shows.
TEST_F(AssignmentDialogs, PicturesOfEachDialogKindAndOfTheGrid)
{
    LinkParentAndChild(kSwitchA.rung, kSwitchA.plane, kSwitchA.column, 0, kSwitchB.rung, kSwitchB.plane,
                       kSwitchB.column, assignmode::kSwitch, 2, LinkSet::SwitchGroup, LinkDelays{}, false);
    // The first delay is 1 minute and 30 seconds, in the order hours, minutes, seconds,
    // hundredths, so the reaction picture has filled fields. Switch C is linked only to the motor
    // and is in no group, which lets it serve for the reaction and the grouping picture.
    LinkParentAndChild(kMotor.rung, kMotor.plane, kMotor.column, 1, kSwitchC.rung, kSwitchC.plane, kSwitchC.column,
                       assignmode::kSwitch, 2, LinkSet::Assignment, LinkDelays{{0, 1, 30, 0}, {}, true}, false);
    const std::tuple<const char*, Cell, int32_t> kinds[] = {
        {"contact", kCounterContact, 0}, {"reaction", kSwitchC, 0}, {"switch_group", kSwitchC, 1},
        {"relay_contact", kLooseContact, 0}};
    for (const auto& [name, child, setType] : kinds) {
        LastChosenAssignmentGroup() = 0; // "Standard Relays" for the contact without a parent
        frmAssignment form;
        open(form, child, setType);
        form.show();
        EXPECT_TRUE(form.grab().save(QString::fromStdString(::testing::TempDir()) + "assignment_dialog_" + name + ".png"));
    }
    // Done only after the loop, because the "relay_contact" picture needs kLooseContact without a
    // parent.
    startstop::assign(kBareSelector, {{kLooseContact, 0}});
    LinkParentAndChild(kSelector.rung, kSelector.plane, kSelector.column, 0, kBlockContact.rung, kBlockContact.plane,
                       kBlockContact.column, assignmode::kContact, 71, LinkSet::Assignment, LinkDelays{}, false);
    frmMPContactLogic grid;
    grid.Setup(kSelector.rung, kSelector.plane, kSelector.column);
    // Columns count from 1 with position 1 at 5. The plain contact is activated in position 1, and
    // the block gets "#1 Closed" in position 2 and, by two clicks, "#2 Closed" in position 3, so
    // the picture shows each kind of mark.
    grid.cellClicked(0, 5);
    grid.cellClicked(1, 6);
    grid.cellClicked(1, 7);
    grid.cellClicked(1, 7);
    grid.resize(760, 300);
    grid.show();
    EXPECT_TRUE(grid.grab().save(QString::fromStdString(::testing::TempDir()) + "contact_logic_grid.png"));
    grid.cancelButton()->click();
}

} // namespace
} // namespace relaywright
