// The script list over the real engine: filling and colouring, adding steps
// and drawing-object pairs, and the toolbar's editing commands with their
// questions, selections and drawing objects.

#include "app/circuit/script_commands.h"
#include "app/circuit/script_list.h"
#include "app/dialogs/message_box.h"
#include "tests/app/circuit/script_test_support.h"
#include "tests/app/message_recorder.h"

#include <Qt>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using script_test::kFirstHandle;
using script_test::kLineTool;
using script_test::kSecondHandle;
using script_test::step;

class ScriptList : public script_test::ScriptFixture {
protected:
    static std::vector<bool> checks()
    {
        std::vector<bool> values;
        for (const ScriptListLine& line : scriptList().lines()) values.push_back(line.checked);
        return values;
    }
    static std::vector<int32_t> colours()
    {
        std::vector<int32_t> values;
        for (const ScriptListLine& line : scriptList().lines()) values.push_back(line.colourEntry);
        return values;
    }
    static std::vector<int32_t> selection() { return scriptIndexList(scriptList().selectedIndexText()); }
    static void select(std::initializer_list<int32_t> lines)
    {
        scriptList().selectAll(false);
        for (const int32_t i : lines) scriptList().setSelected(i, true);
    }
    // The "Show" and "Hide" steps of both drawing objects around two symbol steps.
    static void makeObjectScript()
    {
        makeScript({step(16, 1, "Close"), step(-kLineTool, 0, "Line #1", 1, 1, kFirstHandle),
                    step(-kLineTool, 1, "Line #1", 1, 1, kFirstHandle), step(14, 2, "Press"),
                    step(-15, 0, "Box #1", 1, 1, kSecondHandle), step(-15, 1, "Box #1", 1, 1, kSecondHandle)});
    }
    testing::MessageRecorder messages;
};

TEST_F(ScriptList, FillingListsEveryStepWithItsCheckAndColour)
{
    rw::ScriptStep disabled = step(14, 2, "Press", 2.5f, 2, 1, 2);
    disabled.Enabled = 0;
    makeScript({step(16, 1, "Close", 0, 1, 1, 1), disabled, step(0, 0, "")});
    EXPECT_EQ(listedDescriptions(), (std::vector<std::string>{"Close", "Press", ""}));
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(colours(), (std::vector<int32_t>{43, 46, 43}));

    // The power decides the colours; the delay column is rewritten from the engine.
    scriptList().setColumnText(1, 2, "9.9s");
    ColorScriptLines();
    EXPECT_EQ(colours(), (std::vector<int32_t>{42, 42, 42}));
    EXPECT_EQ(scriptLineColumn(scriptList().line(1).text, 2), "2.5s");
    SETGLBPOWERSWITCH(1);
    ColorScriptLines();
    EXPECT_EQ(colours(), (std::vector<int32_t>{43, 46, 43}));
}

TEST_F(ScriptList, AddingAppendsWithoutACurrentLineAndInsertsBeforeTheSelectedOrCurrentLine)
{
    EXPECT_EQ(AddScriptLine(16, 1, 1, 1, 2, 0, "ignored"), 0);
    EXPECT_EQ(scriptStepCount(), 1);
    EXPECT_TRUE(modified());
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Main Breaker"}));
    // The current line stays on the new one; the next goes before it.
    EXPECT_EQ(AddScriptLine(2, 1, 1, 2, 4, 0, ""), 0);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Selector Switch", "Main Breaker"}));
    // A selected line wins over the current line; multi-line texts become one line.
    scriptList().setSelected(1, true);
    EXPECT_EQ(AddScriptLine(10, 2, 1, 1, 5, 0, ""), 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Selector Switch", "Centre Contact", "Main Breaker"}));
    EXPECT_EQ(scriptList().ListIndex(), 1);
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
    // A symbol without a description; a class type 0 step is stored and listed empty.
    scriptList().setListIndex(-1);
    scriptList().selectAll(false);
    EXPECT_EQ(AddScriptLine(18, 3, 1, 1, 0, 0, ""), 3);
    EXPECT_EQ(descriptions().back(), "<No Description>");
    scriptList().setListIndex(-1);
    EXPECT_EQ(AddScriptLine(0, 0, 0, 0, 0, 0, "text"), 4);
    EXPECT_EQ(descriptions().back(), "");
    EXPECT_EQ(scriptList().line(4).text, "");
    const rw::ScriptStep breaker = *readScriptStep(3);
    EXPECT_EQ(std::tie(breaker.Enabled, breaker.ClassType, breaker.Rung, breaker.Plane, breaker.Column, breaker.Action),
              std::make_tuple(1, 16, 1, 1, 1, 2));
}

TEST_F(ScriptList, DrawnObjectsGetNumberedShowAndHidePairsAtTheCurrentLine)
{
    ScriptToolbarCommand(kFirstDrawingObjectPosition, 1);
    AddDrawingObjectScriptLines(kLineTool, kFirstHandle);
    EXPECT_FALSE(scriptToolbar().down(kFirstDrawingObjectPosition)); // drawn: the item comes up
    EXPECT_TRUE(scriptToolbar().item(18).enabled);                   // the new pair is selected
    AddDrawingObjectScriptLines(kLineTool, kSecondHandle);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Line #1", "Line #1", "Line #2", "Line #2"}));
    EXPECT_EQ(scriptList().ListIndex(), -1);
    EXPECT_EQ(selection(), (std::vector<int32_t>{0, 1, 2, 3}));
    for (int32_t n = 1; n <= 4; ++n) {
        const rw::ScriptStep s = *readScriptStep(n);
        EXPECT_EQ(s.ClassType, -kLineTool);
        EXPECT_EQ(s.Action, (n - 1) % 2);
        EXPECT_EQ(s.Rung, 1); // the first sequence number of each object
        EXPECT_EQ(s.Plane, n <= 2 ? kFirstHandle : kSecondHandle);
        EXPECT_FLOAT_EQ(s.Delay, 1.0f);
    }
    EXPECT_EQ(scriptLineColumn(scriptList().line(1).text, 5), "Hide");

    // With a current line the pair goes before it, "Hide" right after "Show".
    scriptList().selectAll(false);
    scriptList().setListIndex(1);
    AddDrawingObjectScriptLines(kLineTool, kFirstHandle);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Line #1", "Line #3", "Line #3", "Line #1", "Line #2", "Line #2"}));
    EXPECT_EQ(readScriptStep(2)->Rung, 2); // the object's next free sequence number
    EXPECT_EQ(readScriptStep(3)->Action, 1);
    EXPECT_EQ(scriptList().ListIndex(), 2);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1, 2}));
}

TEST_F(ScriptList, AddCommandsAppendOrInsertBeforeTheCurrentLineWhichStaysCurrent)
{
    makeScript({step(16, 1, "First"), step(16, 2, "Second")});
    ScriptToolbarCommand(5, 1);
    EXPECT_EQ(editorModes, (std::vector<int32_t>{0}));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"First", "Second", "Edited"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_TRUE(modified());

    scriptList().setListIndex(1);
    scriptList().setSelected(0, true);
    ScriptToolbarCommand(16, 1); // a user prompt
    EXPECT_EQ(editorModes.back(), -2);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"First", "Edited", "Second", "Edited"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_EQ(scriptList().ListIndex(), 2);
    EXPECT_EQ(scriptLineColumn(scriptList().line(2).text, 3), "Second");
    EXPECT_EQ(scriptList().selectedCount(), 0);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true, true}));

    // A cancelled editor changes nothing.
    editorWrites = false;
    ResetDiagramModified();
    ScriptToolbarCommand(5, 1);
    EXPECT_EQ(scriptStepCount(), 4);
    EXPECT_FALSE(modified());
}

TEST_F(ScriptList, DrawingObjectItemsChooseTheToolForTheScriptAndStayDownUntilReleased)
{
    ScriptToolbarCommand(9, 1); // the ellipse
    EXPECT_EQ(calls, (std::vector<std::string>{"clear selection", "release tools", "tool 5"}));
    EXPECT_TRUE(scriptToolbar().down(9));
    ScriptToolbarCommand(14, 1); // the text box takes over
    EXPECT_FALSE(scriptToolbar().down(9));
    EXPECT_TRUE(scriptToolbar().down(14));
    ReleaseScriptToolbarItem();
    EXPECT_FALSE(scriptToolbar().down(14));
    // Commands 1 to 4 go to the playback.
    calls.clear();
    ScriptToolbarCommand(3, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"playback 3"}));
}

TEST_F(ScriptList, EditingASymbolOrPromptLineRewritesItsLine)
{
    makeScript({step(16, 1, "Close"), step(-99, 0, "Prompt")});
    scriptList().setListIndex(1);
    edited = step(-99, 0, "Answer me");
    ScriptToolbarCommand(kEditPosition, 1);
    EXPECT_EQ(editorModes, (std::vector<int32_t>{2}));
    EXPECT_EQ(listedDescriptions(), (std::vector<std::string>{"Close", "Answer me"}));
    EXPECT_TRUE(modified());
}

TEST_F(ScriptList, EditingAnObjectLineCarriesTheDescriptionToItsPartnerAndOnYesToAllItsLines)
{
    makeObjectScript();
    // A third line of the first object (a copy whose object could not be found keeps the handle).
    appendScriptStep(step(-kLineTool, 0, "Line #1", 1, 2, kFirstHandle));
    FillScriptList();
    scriptList().setListIndex(2);
    edited = step(-kLineTool, 0, "Lamp");
    messages.answer(msgbox::kResultNo);
    ScriptToolbarCommand(kEditPosition, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Change Additional Script Lines");
    EXPECT_EQ(descriptions(),
              (std::vector<std::string>{"Close", "Lamp", "Lamp", "Press", "Box #1", "Box #1", "Line #1"}));
    messages.answer(msgbox::kResultYes);
    edited = step(-kLineTool, 0, "Pump");
    ScriptToolbarCommand(kEditPosition, 1);
    EXPECT_EQ(descriptions(),
              (std::vector<std::string>{"Close", "Pump", "Pump", "Press", "Box #1", "Box #1", "Pump"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    // Only the description travels: the "Hide" line keeps its action.
    EXPECT_EQ(readScriptStep(3)->Action, 1);
}

TEST_F(ScriptList, DuplicatingOneShowLineCopiesItsPairAndMakesOneNewObject)
{
    makeObjectScript();
    select({1});
    ScriptToolbarCommand(18, 1);
    EXPECT_TRUE(modified());
    EXPECT_EQ(descriptions(),
              (std::vector<std::string>{"Close", "Line #1", "Line #1", "Line #1", "Line #1", "Press", "Box #1", "Box #1"}));
    const std::vector<int32_t> handles = objectHandles();
    ASSERT_EQ(handles.size(), 3u);
    const int32_t copy = handles[2];
    EXPECT_NE(copy, kFirstHandle);
    EXPECT_EQ(readScriptStep(4)->Plane, copy);
    EXPECT_EQ(readScriptStep(5)->Plane, copy);
    EXPECT_EQ(readScriptStep(4)->Action, 0);
    EXPECT_EQ(readScriptStep(5)->Action, 1);
    EXPECT_EQ(readScriptStep(2)->Plane, kFirstHandle);
    EXPECT_EQ(scriptList().ListIndex(), 3);
    EXPECT_EQ(selection(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(listedDescriptions(), descriptions());

    // Symbol lines copy as they are, after the last selected line.
    select({0, 3});
    ScriptToolbarCommand(18, 1);
    EXPECT_EQ(descriptions().size(), 11u);
    EXPECT_EQ(objectHandles().size(), 4u); // the copied object's pair gets an object of its own
    EXPECT_EQ(descriptions()[5], "Close");
    EXPECT_EQ(selection(), (std::vector<int32_t>{5, 6, 7}));
}

TEST_F(ScriptList, DeleteAsksWhatTheSelectionHolds)
{
    makeObjectScript();
    appendScriptStep(step(-99, 0, "Prompt"));
    FillScriptList();
    struct Row {
        std::vector<int32_t> lines;
        const char* question;
    };
    const std::vector<Row> table{
        {{6}, "Delete The User Prompt?"},
        {{2}, "Delete The Drawing Object?"},
        {{0}, "Delete The Symbol Action?"},
        {{4, 5}, "Delete The Drawing Object?"},
        {{0, 3}, "Delete Multiple Items?"},
        {{1, 4}, "Delete Multiple Items?"},
        {{0, 1, 2}, "Delete Multiple Items?"},
    };
    for (const Row& row : table) {
        scriptList().selectAll(false);
        for (const int32_t i : row.lines) scriptList().setSelected(i, true);
        messages.answer(msgbox::kResultNo);
        ScriptToolbarCommand(kDeletePosition, 1);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, row.question);
        EXPECT_EQ(messages.shown.back().title, "Delete");
    }
    // No leaves everything.
    EXPECT_EQ(scriptStepCount(), 7);
    EXPECT_EQ(objectHandles().size(), 2u);
    EXPECT_FALSE(modified());

    // An object with more than two lines asks about its show/hide pair only.
    appendScriptStep(step(-15, 0, "Box #1", 1, 2, kSecondHandle));
    FillScriptList();
    select({4, 5});
    messages.answer(msgbox::kResultNo);
    ScriptToolbarCommand(kDeletePosition, 1);
    EXPECT_EQ(messages.shown.back().text, "Delete The Drawing Object's Show/Hide?");
}

TEST_F(ScriptList, DeletingALoneHideLineTakesItsShowLineAndTheObject)
{
    makeObjectScript();
    select({2});
    scriptList().setListIndex(2);
    messages.answer(msgbox::kResultYes);
    ScriptToolbarCommand(kDeletePosition, 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Close", "Press", "Box #1", "Box #1"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_EQ(objectHandles(), (std::vector<int32_t>{kSecondHandle}));
    EXPECT_EQ(scriptList().ListIndex(), 2);
    EXPECT_TRUE(modified());
    EXPECT_EQ(calls.back(), "redraw");

    // The current line past the end comes back to the last line.
    select({2, 3});
    scriptList().setListIndex(3);
    messages.answer(msgbox::kResultYes);
    ScriptToolbarCommand(kDeletePosition, 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Close", "Press"}));
    EXPECT_EQ(scriptList().ListIndex(), 1);
    EXPECT_TRUE(objectHandles().empty());
}

TEST_F(ScriptList, AShowLineWhoseObjectOtherLinesStillNameKeepsTheObject)
{
    makeObjectScript();
    appendScriptStep(step(-kLineTool, 0, "Line #1", 1, 2, kFirstHandle));
    appendScriptStep(step(-kLineTool, 1, "Line #1", 1, 2, kFirstHandle));
    FillScriptList();
    select({1, 2});
    messages.answer(msgbox::kResultYes);
    ScriptToolbarCommand(kDeletePosition, 1);
    EXPECT_EQ(messages.shown.back().text, "Delete The Drawing Object's Show/Hide?");
    EXPECT_EQ(scriptStepCount(), 6);
    EXPECT_EQ(objectHandles(), (std::vector<int32_t>{kFirstHandle, kSecondHandle}));
}

TEST_F(ScriptList, AMovedBlockStaysSelectedAndEveryLineKeepsItsCheckAndColour)
{
    rw::ScriptStep off = step(16, 2, "B");
    off.Enabled = 0;
    makeScript({step(16, 1, "A"), off, step(14, 2, "C"), step(14, 1, "D")});
    select({1, 2});
    scriptList().setListIndex(2);
    UpdateScriptToolbarState();
    EXPECT_TRUE(scriptToolbar().item(20).enabled);
    ScriptToolbarCommand(20, 1); // up
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"B", "C", "A", "D"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(colours(), (std::vector<int32_t>{46, 43, 43, 43}));
    EXPECT_EQ(readScriptStep(1)->Enabled, 0);
    EXPECT_EQ(selection(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(scriptList().ListIndex(), 1);
    EXPECT_TRUE(modified());
    // Line 0 selected: no move up.
    EXPECT_FALSE(scriptToolbar().item(20).enabled);
    ScriptToolbarCommand(20, 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"B", "C", "A", "D"}));

    ScriptToolbarCommand(21, 1); // down twice: the block reaches the end
    ScriptToolbarCommand(21, 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_EQ(listedDescriptions(), descriptions());
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(selection(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(scriptList().ListIndex(), 3);
    EXPECT_FALSE(scriptToolbar().item(21).enabled);
    EXPECT_TRUE(scriptList().Tag.empty());
}

TEST_F(ScriptList, TickingALineStoresItsFlagColoursItAndMarksTheDiagramModified)
{
    makeScript({step(16, 1, "A"), step(16, 2, "B")});
    ScriptListCheckChanged(1, false);
    EXPECT_EQ(readScriptStep(2)->Enabled, 0);
    EXPECT_EQ(scriptList().line(1).colourEntry, 46);
    EXPECT_FALSE(scriptList().line(1).checked);
    EXPECT_TRUE(modified());
    // Space toggles the current line back.
    scriptList().setListIndex(1);
    ScriptListKeyDown(Qt::Key_Space);
    EXPECT_EQ(readScriptStep(2)->Enabled, 1);
    EXPECT_EQ(scriptList().line(1).colourEntry, 42);
    EXPECT_TRUE(scriptList().line(1).checked);
}

TEST_F(ScriptList, KeysSelectionAndDoubleClickReachTheirHandlers)
{
    makeObjectScript();
    // A single symbol line with the focus frames its cell; objects stay hidden.
    scriptList().hasFocus = true;
    select({0});
    ScriptListSelectionChanged();
    EXPECT_EQ(calls.front(), "border 0,0,0");
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 1, 0, 0), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 2, 0, 0), 1);
    // An object's line shows that object alone, and no border.
    calls.clear();
    select({4});
    ScriptListSelectionChanged();
    EXPECT_EQ(calls.front(), "hide border");
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 1, 0, 0), 1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 2, 0, 0), 0);
    // While the program changes the selection, or the power is on, nothing happens.
    calls.clear();
    scriptList().Tag = "1";
    ScriptListSelectionChanged();
    scriptList().Tag.clear();
    SETGLBPOWERSWITCH(1);
    ScriptListSelectionChanged();
    ScriptListDoubleClick();
    EXPECT_TRUE(calls.empty());
    SETGLBPOWERSWITCH(0);
    ScriptListDoubleClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"edit timer"}));

    // ESC: no current line, every script object hidden.
    ACCESSDRAWINGOBJECTOPTIONS(1, 2, 0, 0);
    scriptList().setListIndex(3);
    ScriptListKeyDown(Qt::Key_Escape);
    EXPECT_EQ(scriptList().ListIndex(), -1);
    EXPECT_EQ(ACCESSDRAWINGOBJECTOPTIONS(0, 2, 0, 0), 1);
    // Delete runs the delete item only when it is enabled.
    select({0});
    UpdateScriptToolbarState();
    messages.answer(msgbox::kResultYes);
    ScriptListKeyDown(Qt::Key_Delete);
    EXPECT_EQ(scriptStepCount(), 5);
    ACCESSPERMISSIONFLAG(1, 9, 1);
    select({0});
    UpdateScriptToolbarState();
    ScriptListKeyDown(Qt::Key_Delete);
    EXPECT_EQ(scriptStepCount(), 5);
    // Nor does a command reached any other way, or the key while the script runs.
    ScriptToolbarCommand(kDeletePosition, 1);
    ScriptToolbarCommand(5, 1);
    EXPECT_EQ(scriptStepCount(), 5);
    EXPECT_TRUE(editorModes.empty());
    ACCESSPERMISSIONFLAG(1, 9, 0);
    SETGLBPOWERSWITCH(1);
    UpdateScriptToolbarState();
    ScriptListKeyDown(Qt::Key_Delete);
    EXPECT_EQ(scriptStepCount(), 5);
    EXPECT_EQ(messages.shown.size(), 1u); // the one delete answered above
}

TEST_F(ScriptList, StepQueriesTellAnObjectsLinesByKindAndHandle)
{
    // A symbol step on plane 1 is no line of an object with handle 1.
    makeScript({step(16, 1, "A", 0, 1, 1, 1), step(-kLineTool, 0, "L", 1, 1, 1), step(-kLineTool, 1, "L", 1, 1, 1),
                step(-15, 0, "B", 1, 1, kSecondHandle)});
    EXPECT_EQ(CountScriptStepsOfObject(1), 2);
    EXPECT_EQ(DrawingStepIndexList(1), "1,2");
    EXPECT_EQ(PartnerDrawingStepIndex(2), 1);
    EXPECT_EQ(PartnerDrawingStepIndex(0), -1);
    EXPECT_EQ(PartnerDrawingStepIndex(3), -1);
    select({0, 1});
    EXPECT_EQ(SelectedDrawingObjectHandle(), 1);
    select({1, 3});
    EXPECT_EQ(SelectedDrawingObjectHandle(), -1);
    select({0});
    EXPECT_EQ(SelectedDrawingObjectHandle(), 0);
}

} // namespace
} // namespace relaywright
