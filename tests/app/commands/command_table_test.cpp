/*
 * Checks the command table and what is built on it: menu visibility, Ctrl key bindings, the
 * dispatch with its guards, popup opening rules and the support mail link. Table tests look rows
 * up directly. Dispatch tests give a CommandDispatch two collaborators, a RecordingHandlers that
 * appends whatever gets run to a log vector, and a callback that supplies the CommandState. A
 * command counts as run when Execute or ExecuteCtrlKey returns true and the log gained its record.
 * State, log and key bindings carry over from step to step within a test, so the order of the
 * steps matters.
 */
#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/help/update_check.h"
#include "command_test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace relaywright;
using relaywright::testing::openState;
using relaywright::testing::RecordedCommand;
using relaywright::testing::RecordingHandlers;

TEST(CommandTable, IdsAreUniquePerBarAndEveryParentIsAPopupOfTheSameSet)
{
    // Ids need to be unique only within one bar: the edit toolbar reuses small numbers such as 1
    // to 7 that the main menu also has, so the key is the pair of bar and id.
    std::set<std::pair<CommandBar, int32_t>> seen;
    for (const CommandRow& row : commandTable()) {
        EXPECT_TRUE(seen.insert({row.bar, row.id}).second) << "duplicate id " << row.id;
        // Parent 0 marks a top-level row, which has nothing to look up.
        if (row.parent == 0) continue;
        const CommandRow* parent = findCommand(row.bar, row.parent);
        // Stops the test here, since the next checks read through the pointer.
        ASSERT_NE(parent, nullptr) << row.id;
        EXPECT_EQ(parent->kind, CommandKind::Popup) << row.id;
        // Ids below 1000 form one menu set and ids from 1000 up the other; a row and its parent
        // must fall on the same side, so 1141 could not hang under menu 2.
        EXPECT_EQ(row.id >= 1000, parent->id >= 1000) << row.id << " sits in the other set";
    }
    for (int32_t top : {1, 2, 4, 5, 6, 7, 8, 9, 10, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008})
        EXPECT_EQ(findCommand(CommandBar::MainMenu, top)->kind, CommandKind::Popup) << top;
    // Id 3 is left out of the popup list above because it is a top-level item that is itself a
    // command.
    EXPECT_EQ(findCommand(CommandBar::MainMenu, 3)->kind, CommandKind::Button);
}

TEST(CommandTable, EditToolbarPositionsCountTheSeparators)
{
    // Pairs of position and id, counted from 1. An id of 0 is a slot without a command that still
    // takes up a position: slot 3 is empty, so button 5 sits at 4 and not at 3.
    const std::vector<std::pair<int32_t, int32_t>> positions{
        {1, 4},   {2, 13},  {3, 0},   {4, 5},   {5, 6},   {6, 0},   {7, 2},   {8, 0},   {9, 10},
        {10, 14}, {11, 11}, {12, 0},  {13, 3},  {14, 1},  {15, 16}, {16, 12}, {17, 0},  {18, 7},
        {19, 0},  {20, 17}, {21, 0},  {22, 18}, {23, 19}, {24, 0},  {25, 20}, {26, 21}, {27, 0}};
    for (const auto& [position, id] : positions) {
        EXPECT_EQ(editToolbarIdAt(position), id) << position;
        // The reverse lookup makes sense only for real ids, because 0 stands at several positions.
        if (id != 0) {
            EXPECT_EQ(editToolbarPosition(id), position);
        }
    }
}

TEST(CommandTable, MenuSetsFollowTheMainViewAndTheDocumentPermissions)
{
    // Collects the visible top-level menu ids in table order, so the expected lists also fix that
    // order: 3 comes after 4, and 10 between 6 and 7. An id without a visibility answer counts as
    // hidden.
    const auto shownTopLevel = [](int32_t view, const CommandState& state) {
        std::vector<int32_t> shown;
        for (const CommandRow& row : commandTable())
            if (row.bar == CommandBar::MainMenu && row.parent == 0 &&
                menuVisibleForDisplayType(row.id, view, state).value_or(false))
                shown.push_back(row.id);
        return shown;
    };
    CommandState state = openState();
    EXPECT_EQ(shownTopLevel(0, state), (std::vector<int32_t>{1, 2, 4, 3, 5, 6, 10, 7, 8, 9}));
    EXPECT_EQ(shownTopLevel(2, state), (std::vector<int32_t>{1001, 1003, 1004, 1008}));
    EXPECT_EQ(shownTopLevel(1, state), (std::vector<int32_t>{1001, 1002, 1003, 1005, 1006, 1007, 1008}));
    state.flags[permission::kWireLabels] = 1; // labels locked
    EXPECT_EQ(shownTopLevel(2, state), (std::vector<int32_t>{1001, 1003, 1008}));
    // The label lock from the step above is still set, so both flags are in force when view 3 is
    // asked.
    state.flags[permission::kWorkbook] = 2; // workbook hidden
    EXPECT_EQ(shownTopLevel(3, state), (std::vector<int32_t>{1001, 1003, 1008}));
    EXPECT_EQ(menuVisibleForDisplayType(1141, 2, state), false); // view modes: text documents only
    EXPECT_EQ(menuVisibleForDisplayType(1141, 3, state), true);
    // An empty result means the view has no say over this item, which differs from false, where
    // the item is to be hidden.
    EXPECT_EQ(menuVisibleForDisplayType(1149, 3, state), std::nullopt);
}

TEST(CommandTable, CtrlKeysFollowTheMainViewAndComeBackWithTheDiagram)
{
    const std::map<char, int32_t> diagram = ctrlKeyBindings(0);
    EXPECT_EQ(diagram, (std::map<char, int32_t>{{'A', 135}, {'C', 130}, {'D', 61},  {'F', 133}, {'G', 98},
                                                {'L', 56},  {'N', 51},  {'O', 53},  {'P', 102}, {'Q', 128},
                                                {'R', 164}, {'S', 55},  {'U', 204}, {'V', 131}, {'W', 52},
                                                {'X', 129}, {'Z', 127}}));
    for (int32_t view = 1; view <= 4; ++view) {
        const std::map<char, int32_t> keys = ctrlKeyBindings(view);
        // Letters without a command in a document view stay in the map with id 0; at() would throw
        // if they were dropped instead.
        for (char inert : {'G', 'D', 'F', 'U', 'R'}) EXPECT_EQ(keys.at(inert), 0) << view << inert;
        EXPECT_EQ(keys.at('L'), 56);
        // Each document view has its own id for P: view 1 gives 1100 and view 4 gives 1103.
        EXPECT_EQ(keys.at('P'), 1099 + view);
        EXPECT_EQ(keys.at('S'), 1085);
        EXPECT_EQ(keys.at('X'), 1127);
    }

    std::vector<RecordedCommand> log;
    RecordingHandlers handlers(log);
    CommandDispatch dispatch(handlers, [] { return openState(); });
    dispatch.BindCtrlKeys(0);
    dispatch.BindCtrlKeys(1);
    // G is bound to 0 here, so nothing may run. The log size of 1 at the end proves it, as L is
    // the only key that should leave a record.
    EXPECT_FALSE(dispatch.ExecuteCtrlKey('G'));
    EXPECT_TRUE(dispatch.ExecuteCtrlKey('L'));
    dispatch.BindCtrlKeys(0);
    for (const auto& [letter, id] : diagram) EXPECT_EQ(dispatch.CtrlKeyCommand(letter), id) << letter;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, Action::ProjectLogin);
}

// Every id reaches its procedure with the table's arguments; popups do nothing.
TEST(CommandDispatch, EveryCommandReachesItsHandlerWithItsArguments)
{
    std::vector<RecordedCommand> log;
    RecordingHandlers handlers(log);
    CommandState state = openState();
    // The state is captured by reference, so the changes made for each row below reach the guards
    // without building a new dispatch.
    CommandDispatch dispatch(handlers, [&] { return state; });
    for (const CommandRow& row : commandTable()) {
        log.clear();
        // Each row in a state that allows it: its view, the power off or else on.
        state.mainDisplayType = row.id == 1004 || row.parent == 1004 ? 2 : 1;
        // Overrides the document view chosen above for rows of the diagram menu set, which need
        // view 0.
        if (row.bar == CommandBar::MainMenu && row.id < 1000) state.mainDisplayType = 0;
        state.powerState = kPowerOff;
        bool ran = dispatch.Execute(row.bar, row.id, 7);
        // Some commands run only with the power on, so a refused button gets a second try. Popups
        // get none, since they must not run in either case.
        if (!ran && row.kind == CommandKind::Button) {
            state.powerState = kPowerOn;
            ran = dispatch.Execute(row.bar, row.id, 7);
        }
        if (row.kind == CommandKind::Popup) {
            EXPECT_FALSE(ran) << row.id;
            EXPECT_TRUE(log.empty()) << row.id;
            continue;
        }
        ASSERT_TRUE(ran) << row.id;
        ASSERT_EQ(log.size(), 1u) << row.id;
        EXPECT_EQ(log[0].action, row.action) << row.id;
        EXPECT_NE(log[0].action, Action::None) << row.id;
        // Only ChangeWireColour takes its first argument from the caller, here 7; for the other
        // rows the passed 7 must be ignored in favour of the table's value.
        EXPECT_EQ(log[0].arg1, row.action == Action::ChangeWireColour ? 7 : row.arg1) << row.id;
        EXPECT_EQ(log[0].arg2, row.arg2) << row.id;
    }
    EXPECT_FALSE(dispatch.Execute(CommandBar::MainMenu, 57));
    EXPECT_FALSE(dispatch.Execute(CommandBar::EditToolbar, 8));
}

// The procedures and arguments where the menu order and the codes part ways.
TEST(CommandDispatch, RowsCarryTheProceduresOfTheirItems)
{
    // Arguments cannot be derived from the ids: 1190 carries 7 while 1191 carries 6. Nor are they
    // shared between bars: menu 129 and toolbar button 10 both carry EditCommand 2, but the second
    // argument is 1 from the menu and 0 from the toolbar.
    struct Case {
        CommandBar bar;
        int32_t id;
        Action action;
        int32_t arg1, arg2;
    };
    const CommandBar M = CommandBar::MainMenu, T = CommandBar::EditToolbar;
    const std::vector<Case> cases{
        {M, 55, Action::FileCommand, 5, 0},      {M, 54, Action::FileCommand, 4, 0},
        {M, 70, Action::FileCommand, 17, 0},     {M, 121, Action::FileCommand, 14, 0},
        {M, 129, Action::EditCommand, 2, 1},     {M, 131, Action::EditCommand, 4, 1},
        {M, 132, Action::EditCommand, 5, 0},     {M, 135, Action::EditCommand, 13, 0},
        {M, 151, Action::ViewCommand, 11, 0},    {M, 152, Action::ViewCommand, 6, 0},
        {M, 164, Action::OptionsCommand, 6, 0},  {M, 167, Action::OptionsCommand, 3, 0},
        {M, 172, Action::InsertPowerPointsOrTransformer, 10, 0},
        {M, 186, Action::InsertPowerPointsOrTransformer, 9, 0},
        {M, 190, Action::InsertPowerPointsOrTransformer, 12, 0},
        {M, 188, Action::InsertPowerPointsOrTransformer, 14, 0},
        {M, 200, Action::InsertMultiCellComponent, 3, 0},
        {M, 201, Action::InsertMultiCellComponent, 2, 0},
        {M, 215, Action::DrawCommand, 7, 0},     {M, 230, Action::HelpMenuCommand, 4, 0},
        {M, 1250, Action::HelpMenuCommand, 4, 0}, {M, 1242, Action::SupportMail, 0, 0},
        {M, 1088, Action::DocumentFileMenuCommand, 12, 0},
        {M, 1127, Action::DocumentToolbarClick, 1, 0},
        {M, 1190, Action::DocumentNumbering, 7, 0}, {M, 1191, Action::DocumentNumbering, 6, 0},
        {M, 1213, Action::DocumentTableInsert, 0, 2},
        {T, 10, Action::EditCommand, 2, 0},      {T, 16, Action::ShowDiagramOptions, 2, 0},
        {T, 21, Action::JumperClipCommand, 4, 0},
    };
    for (const Case& c : cases) {
        const CommandRow* row = findCommand(c.bar, c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->action, c.action) << c.id;
        EXPECT_EQ(row->arg1, c.arg1) << c.id;
        EXPECT_EQ(row->arg2, c.arg2) << c.id;
    }
}

// The guard holds whatever the way in: a refused command does nothing.
TEST(CommandDispatch, GuardsRefuseByMenuKeyAndToolbar)
{
    std::vector<RecordedCommand> log;
    RecordingHandlers handlers(log);
    CommandState state = openState();
    CommandDispatch dispatch(handlers, [&] { return state; });
    // True only if the call reported success and exactly one handler run was logged; clearing the
    // log first keeps earlier commands out of the count.
    const auto runs = [&](auto&& execute) {
        log.clear();
        const bool ran = execute();
        return ran && log.size() == 1;
    };
    const auto key = [&](char letter) { return runs([&] { return dispatch.ExecuteCtrlKey(letter); }); };
    const auto item = [&](int32_t id) { return runs([&] { return dispatch.Execute(CommandBar::MainMenu, id); }); };
    const auto button = [&](int32_t id) { return runs([&] { return dispatch.Execute(CommandBar::EditToolbar, id); }); };

    // No BindCtrlKeys call has been made yet, so this also shows that a new dispatch starts with
    // the diagram's keys.
    for (char letter : {'X', 'V', 'Z', 'A', 'U', 'G', 'D', 'S'}) EXPECT_TRUE(key(letter)) << letter;

    state.flags[permission::kDiagramChanges] = 1; // a locked diagram
    for (char letter : {'X', 'V', 'Z', 'A', 'U'}) EXPECT_FALSE(key(letter)) << letter;
    for (int32_t id : {129, 131, 127, 135, 204, 169, 208}) EXPECT_FALSE(item(id)) << id;
    for (int32_t id : {10, 11, 16, 3}) EXPECT_FALSE(button(id)) << id;
    EXPECT_TRUE(key('S'));
    EXPECT_TRUE(key('P'));

    state = openState();
    state.flags[permission::kFileSaving] = 1; // saving "none"
    // View and bindings change together, because the guard reads the state while the letter's id
    // comes from the binding: S means 55 in view 0 and 1085 in the others, and both must be
    // refused.
    for (int32_t view = 0; view <= 4; ++view) {
        state.mainDisplayType = view;
        dispatch.BindCtrlKeys(view);
        EXPECT_FALSE(key('S')) << view;
        EXPECT_TRUE(key('O')) << view;
    }
    EXPECT_FALSE(item(54));
    EXPECT_FALSE(item(1084));
    EXPECT_FALSE(button(6));
    // In this mode another flag decides about saving, and 1 means the opposite there: kFileSaving
    // at 1 forbids, kTroubleshootingSaving at 1 allows. The first is still set, yet the button
    // runs.
    state.flags[permission::kAccessMode] = 1;
    state.flags[permission::kTroubleshootingSaving] = 1; // saving allowed in troubleshooting
    EXPECT_TRUE(button(6));

    state = openState();
    // The loop above left view 4's keys bound, where G and D are 0 and would be refused without
    // the guard ever being asked.
    dispatch.BindCtrlKeys(0);
    state.flags[permission::kAccessMode] = 1; // troubleshooting
    EXPECT_FALSE(key('G'));
    EXPECT_FALSE(key('D'));
    EXPECT_TRUE(key('P'));

    state = openState();
    state.powerState = kPowerOn;
    EXPECT_FALSE(key('N'));
    EXPECT_FALSE(key('X'));
    EXPECT_FALSE(button(4));
    EXPECT_TRUE(button(18)); // jumper clips need the power
    EXPECT_TRUE(button(17));
    // The power is still on here, so button 12 is refused with both conditions set.
    state.interfaceMode = 2;
    EXPECT_FALSE(button(12));
}

// Selection, layer and clipboard rules stay the command's own.
TEST(CommandDispatch, LayerAndSelectionRulesAreLeftToTheCommand)
{
    std::vector<RecordedCommand> log;
    RecordingHandlers handlers(log);
    CommandState state = openState();
    // Even with both layers locked the dispatch passes the commands on; the handler has to deal
    // with the locks.
    state.gridLocked = state.drawingLocked = true;
    CommandDispatch dispatch(handlers, [&] { return state; });
    EXPECT_TRUE(dispatch.ExecuteCtrlKey('A'));
    EXPECT_TRUE(dispatch.ExecuteCtrlKey('X'));
    EXPECT_TRUE(dispatch.ExecuteCtrlKey('V'));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].action, Action::EditCommand);
    EXPECT_EQ(log[0].arg1, 13);
}

TEST(CommandDispatch, PopupsCommitCellTextsExceptTheWiresMenu)
{
    // Committing and refreshing are independent: menu 2 does both, 205 refreshes without
    // committing, and 10 does neither.
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(popupOpeningRule(id).commitEdits) << id;
    for (int32_t id : {10, 205, 1001, 138, 168}) EXPECT_FALSE(popupOpeningRule(id).commitEdits) << id;
    EXPECT_EQ(popupOpeningRule(2).refresh, PopupRefresh::EditMenu);
    EXPECT_EQ(popupOpeningRule(205).refresh, PopupRefresh::WireColorsMenu);
    EXPECT_EQ(popupOpeningRule(10).refresh, PopupRefresh::None);
}

TEST(SupportMail, OnlyOnePlainAddressIsUsedElseTheFallback)
{
    const std::string fallback(kFallbackSupportAddress);
    // A candidate is used whole or not at all, with only outer spaces trimmed. Characters such as
    // ?, & or a line break could add fields to the mail link, a comma would add a recipient, and
    // the domain needs a dot with no empty part, so help@localhost falls back.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"help@maker.example", "help@maker.example"},
        {"  first.last+tag@sub.maker.example ", "first.last+tag@sub.maker.example"},
        {"", fallback},
        {"help@maker.example?cc=other@x.example", fallback},
        {"help@maker.example&subject=x", fallback},
        {"a@b.example,c@d.example", fallback},
        {"help@maker.example\r\nBcc: x@y.example", fallback},
        {"help maker@x.example", fallback},
        {"mailto:help@maker.example", fallback},
        {"@maker.example", fallback},
        {"help@localhost", fallback},
        {"help@maker..example", fallback},
        {"help@@maker.example", fallback},
        {"\"quoted\"@maker.example", fallback},
    };
    for (const auto& [candidate, used] : cases) EXPECT_EQ(supportAddress(candidate), used) << candidate;
    EXPECT_EQ(supportMailLink("help@maker.example"), "mailto:help@maker.example?body=&subject=Support%20Inquiry");
}
