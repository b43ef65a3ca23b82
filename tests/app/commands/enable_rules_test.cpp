/*
 * Checks the rule functions that turn a CommandState, or a few plain numbers, into a ControlStates
 * list of changes to the interface. The tests start from openState(), alter some flags or fields,
 * run one rule function and look entries up by control and item number. A missing entry is a
 * result in itself: the rules then leave that control as it is, which tests state by expecting
 * nullptr. The interface-wide refresh comes first, then the rules of single menus, then captions
 * and tips.
 */
#include "app/commands/enable_rules.h"
#include "app/editing/wire_colour_items.h"
#include "command_test_support.h"

#include <gtest/gtest.h>

using namespace relaywright;
using relaywright::testing::openState;

namespace {

// Indexed by layer toolbar item, so slot 0 belongs to none of the buttons 1 to 4. Items 1 and 3
// are pressed, 2 and 4 are not.
const std::array<bool, 5> kLayersAsShown{false, true, false, true, false};

// The powerState argument is separate from state.powerState: the running-simulation test sets the
// field and leaves the argument at -1, while other tests pass the argument and leave the field
// alone.
ControlStates refresh(const CommandState& state, int32_t powerState = -1, int32_t layerReset = 0)
{
    return interfaceStateRules(state, powerState, layerReset, kLayersAsShown);
}

// Gives nullopt both when the list has no entry and when the entry leaves enabled unset. Since
// nullopt equals neither true nor false, expecting false demands an explicit disable, not mere
// silence.
std::optional<bool> enabled(const ControlStates& states, std::string_view control, int32_t item)
{
    const ControlState* state = findControlState(states, control, item);
    return state ? state->enabled : std::nullopt;
}

// Works as enabled() does, for visibility: expecting false passes only if a rule really hides the
// item.
std::optional<bool> shown(const ControlStates& states, std::string_view control, int32_t item)
{
    const ControlState* state = findControlState(states, control, item);
    return state ? state->visible : std::nullopt;
}

} // namespace

// Buttons 2 and 4 go in unpressed through kLayersAsShown, yet all four must come out pressed, so
// the lock overrides the pattern passed in. Menu 5 stays enabled to show that the lock does not
// reach the whole main menu.
TEST(InterfaceState, ALockedDiagramPressesAndDisablesTheLayerButtonsAndItsMenus)
{
    CommandState state = openState();
    state.flags[permission::kDiagramChanges] = 1;
    const ControlStates states = refresh(state);
    for (int32_t item = 1; item <= 4; ++item) {
        const ControlState* button = findControlState(states, control::kLayerToolbar, item);
        // Stops the test here on a missing entry, because the next lines dereference the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->checked, true);
        EXPECT_EQ(button->enabled, false);
    }
    for (int32_t menu : {2, 6, 10, 7}) EXPECT_EQ(enabled(states, control::kMainMenu, menu), false) << menu;
    EXPECT_EQ(enabled(states, control::kMainMenu, 5), true);
    EXPECT_EQ(enabled(states, control::kDrawingToolbar, 0), false);

    // The open state must enable the same items explicitly. An absent entry would leave them
    // disabled after an earlier refresh of a locked diagram.
    const ControlStates open = refresh(openState());
    for (int32_t menu : {2, 5, 6, 7, 10}) EXPECT_EQ(enabled(open, control::kMainMenu, menu), true) << menu;
    EXPECT_EQ(enabled(open, control::kDrawingToolbar, 0), true);
}

// A layerReset of -1 brings back the pattern of kLayersAsShown, so 1 and 3 are pressed, and
// enables all four buttons. Passing kPowerOn as the argument disables 1, 2 and 4.
TEST(InterfaceState, LayerResetAndPowerOnlyRules)
{
    const ControlStates reset = refresh(openState(), -1, -1);
    for (int32_t item = 1; item <= 4; ++item) {
        const ControlState* button = findControlState(reset, control::kLayerToolbar, item);
        EXPECT_EQ(button->checked, item == 1 || item == 3);
        EXPECT_EQ(button->enabled, true);
    }
    const ControlStates powered = refresh(openState(), kPowerOn, 0);
    for (int32_t item : {1, 2, 4}) EXPECT_EQ(enabled(powered, control::kLayerToolbar, item), false);
    EXPECT_EQ(findControlState(powered, control::kLayerToolbar, 3), nullptr); // keeps its state
}

// While power is on, the rules give no entry for the power switch, so a refresh cannot flip it.
// Edit items 14, 22, 23, 25 and 26 stay usable although item 1 is disabled.
TEST(InterfaceState, ARunningSimulationKeepsThePowerJumpersAndPanelButtons)
{
    CommandState state = openState();
    state.powerState = kPowerOn;
    const ControlStates states = refresh(state);
    EXPECT_EQ(findControlState(states, control::kPowerSwitch, 0), nullptr);
    for (int32_t clip : {22, 23, 25, 26}) EXPECT_EQ(enabled(states, control::kEditToolbar, clip), true);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 14), true);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 1), false);

    // The trip and the placed clip are tested together: 22 and 14, both enabled a moment ago, are
    // now disabled, while 23 stays enabled.
    state.powerState = kPowerTripped;
    state.clipPlaced[2] = true;
    const ControlStates tripped = refresh(state);
    EXPECT_EQ(enabled(tripped, control::kEditToolbar, 22), false);
    EXPECT_EQ(enabled(tripped, control::kEditToolbar, 23), true);
    EXPECT_EQ(enabled(tripped, control::kEditToolbar, 14), false);
}

// A simulation flag of 1 disables the switch unless access mode is also 1, and a hidden grid
// disables it whatever power state is passed. With the grid visible and simulation permitted,
// passing 1 sets no value, so the switch keeps its position.
TEST(InterfaceState, ThePowerSwitchFollowsSimulationPermissionAndTheGridLayer)
{
    struct Case {
        int32_t simulation, accessMode;
        bool gridVisible;
        int32_t powerState; // as passed
        std::optional<int32_t> switchState;
    };
    const std::vector<Case> cases{
        {0, 0, true, -1, kPowerOff},      {1, 0, true, -1, kPowerDisabled},
        {1, 1, true, -1, kPowerOff},      {0, 0, false, -1, kPowerDisabled},
        {0, 0, false, 1, kPowerDisabled}, {0, 0, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        CommandState state = openState();
        state.flags[permission::kSimulation] = c.simulation;
        state.flags[permission::kAccessMode] = c.accessMode;
        state.gridVisible = c.gridVisible;
        const ControlStates states = refresh(state, c.powerState);
        const ControlState* sw = findControlState(states, control::kPowerSwitch, 0);
        // A missing entry and an entry without a value both count as nullopt here, as either one
        // leaves the switch alone.
        EXPECT_EQ(sw ? sw->value : std::nullopt, c.switchState) << c.simulation << c.accessMode << c.gridVisible;
    }
}

TEST(InterfaceState, DocumentTabsByPermissionAndTroubleshooting)
{
    // Per flag value 0, 1, 2 and troubleshooting: shown and edit mode of tabs 1..4.
    struct Expect {
        bool shown;
        int32_t editMode;
    };
    // The row picks the flags and the column is the tab number less one. Hidden tabs still get an
    // edit mode: in the last row tab 3 has 2 and tab 4 has 0, though neither is shown.
    const std::array<std::array<Expect, 4>, 5> table{{
        {{{true, 0}, {true, 2}, {true, 0}, {true, 0}}},     // flags 0
        {{{true, 2}, {true, 2}, {true, 2}, {true, 2}}},     // flags 1
        {{{false, 2}, {false, 2}, {false, 0}, {false, 0}}}, // flags 2
        {{{false, 2}, {false, 2}, {false, 0}, {false, 0}}}, // troubleshooting, flags 0
        {{{false, 2}, {false, 2}, {false, 2}, {false, 0}}}, // troubleshooting, flags 1
    }};
    for (size_t row = 0; row < table.size(); ++row) {
        CommandState state = openState();
        // Rows 0 to 2 use their own number as the flag value; rows 3 and 4 start again from 0, so
        // row 4 tests flag 1 with access mode on.
        const int32_t flag = row < 3 ? static_cast<int32_t>(row) : static_cast<int32_t>(row) - 3;
        // Sets every flag from kMainDocument to kNotes alike, which relies on these constants
        // being consecutive.
        for (int32_t f = permission::kMainDocument; f <= permission::kNotes; ++f) state.flags[f] = flag;
        state.flags[permission::kAccessMode] = row >= 3 ? 1 : 0;
        const ControlStates states = refresh(state);
        for (int32_t tab = 1; tab <= 4; ++tab) {
            EXPECT_EQ(shown(states, control::kTabBar, tab), table[row][tab - 1].shown) << row << tab;
            // Checked against the same column as visibility, since a hidden tab must be disabled
            // too.
            EXPECT_EQ(enabled(states, control::kTabBar, tab), table[row][tab - 1].shown) << row << tab;
            // Text controls count from 0 while tab 0 is the diagram, so tab 1 goes with text 0.
            EXPECT_EQ(findControlState(states, control::kDocumentText, tab - 1)->value, table[row][tab - 1].editMode)
                << row << tab;
        }
        EXPECT_EQ(findControlState(states, control::kTabBar, 0), nullptr); // the diagram tab is never hidden
    }
}

TEST(InterfaceState, EditToolbarRules)
{
    CommandState state = openState();
    state.pasteContentKind = 2;
    ControlStates states = refresh(state);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 11), true);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 5), true);
    EXPECT_EQ(findControlState(states, control::kEditToolbar, 9), nullptr); // Cut and Copy follow the selection
    EXPECT_EQ(findControlState(states, control::kEditToolbar, 10), nullptr);
    // pasteContentKind is still 2, so item 11 goes off only because both layers are hidden.
    state.gridVisible = state.drawingVisible = false;
    EXPECT_EQ(enabled(refresh(state), control::kEditToolbar, 11), false);
    // Starts afresh so that the hidden layers do not affect the saving checks.
    state = openState();
    state.flags[permission::kFileSaving] = 1;
    EXPECT_EQ(enabled(refresh(state), control::kEditToolbar, 5), false);
    // kFileSaving is still 1, yet item 5 must come back: with access mode 1 and
    // kTroubleshootingSaving at 1, that flag no longer blocks it.
    state.flags[permission::kAccessMode] = 1;
    state.flags[permission::kTroubleshootingSaving] = 1;
    states = refresh(state);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 5), true);
    EXPECT_EQ(enabled(states, control::kEditToolbar, 18), false);
    EXPECT_EQ(shown(states, control::kWindowToolbar0, 11), false);
    EXPECT_EQ(enabled(states, control::kTroubleshootingLog, 0), true);
}

// Any selection turns the command into an unselect that names what is selected. With nothing
// selected, the usable layers choose the wording: a usable grid alone gives "&Select Entire
// Diagram Grid". With neither usable, the general caption stays but the item is disabled.
TEST(PopupRules, SelectUnselectCaptionFollowsSelectionAndLayers)
{
    struct Case {
        bool objects, cells, gridUsable, drawingUsable;
        const char* caption;
        bool enabled;
    };
    const std::vector<Case> cases{
        {true, true, true, true, "&Unselect All In Diagram", true},
        {false, true, true, true, "&Unselect Diagram Grid", true},
        {true, false, true, true, "&Unselect Drawing Objects", true},
        {false, false, true, true, "&Select All In Diagram", true},
        {false, false, true, false, "&Select Entire Diagram Grid", true},
        {false, false, false, true, "&Select All Drawing Objects", true},
        {false, false, false, false, "&Select All In Diagram", false},
    };
    for (const Case& c : cases) {
        CommandState state = openState();
        state.drawingObjectsSelected = c.objects;
        state.cellsHighlighted = c.cells;
        // The two layers are made unusable in different ways, the grid by locking it and the
        // drawing by hiding it.
        state.gridLocked = !c.gridUsable;
        state.drawingVisible = c.drawingUsable;
        const ControlStates states = editMenuRules(state);
        const ControlState* item = findControlState(states, control::kMainMenu, 135);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->caption, c.caption);
        EXPECT_EQ(item->enabled, c.enabled);
    }
}

TEST(PopupRules, EditMenuItems)
{
    CommandState state = openState();
    // A single rung and column with nothing highlighted is the smallest diagram, where all the
    // items below must be disabled; a second column, highlighted cells and something to paste
    // enable them.
    state.rungs = state.columns = 1;
    ControlStates states = editMenuRules(state);
    EXPECT_EQ(enabled(states, control::kMainMenu, 134), false);
    for (int32_t id : {129, 130, 132, 137, 131, 138}) EXPECT_EQ(enabled(states, control::kMainMenu, id), false) << id;
    state.columns = 2;
    state.cellsHighlighted = true;
    state.pasteContentKind = 1;
    states = editMenuRules(state);
    for (int32_t id : {134, 129, 130, 132, 137, 131, 138, 143, 144}) EXPECT_EQ(enabled(states, control::kMainMenu, id), true) << id;
    EXPECT_EQ(findControlState(states, control::kMainMenu, 127), nullptr); // undo belongs to the undo code

    // Names arrive padded with spaces. The all-blank one gives no item, and the others are trimmed
    // at both ends. styleIndex keeps the position in this list, so "Blue" is the second item but
    // has index 3.
    state.wireStyleNames = {"", "Red Wire                        ", "                                ", " Blue"};
    const std::vector<WireColourItem> items = wireColourItems(state.wireStyleNames);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "Red Wire");
    EXPECT_EQ(items[0].styleIndex, 1);
    EXPECT_EQ(items[1].caption, "Blue");
    EXPECT_EQ(items[1].styleIndex, 3);
}

TEST(PopupRules, FileViewAndOptionsMenus)
{
    CommandState state = openState();
    state.flags[permission::kWorkbook] = 2;
    ControlStates file = fileMenuRules(state);
    EXPECT_EQ(shown(file, control::kMainMenu, 105), false);
    EXPECT_EQ(shown(file, control::kMainMenu, 120), false);
    EXPECT_EQ(shown(file, control::kMainMenu, 104), false); // no label template
    EXPECT_EQ(shown(file, control::kMainMenu, 56), true);
    EXPECT_EQ(enabled(file, control::kMainMenu, 99), false); // no auto-save file
    // From here the auto-save file exists, yet item 99 must still be disabled below, because power
    // is on and loginState is 1.
    state.autoSaveFileExists = true;
    state.labelTemplateSet = true;
    state.loginState = 1;
    state.powerState = kPowerOn;
    file = fileMenuRules(state);
    EXPECT_EQ(shown(file, control::kMainMenu, 104), true);
    EXPECT_EQ(shown(file, control::kMainMenu, 56), false);
    for (int32_t id : {50, 53, 99, 122}) EXPECT_EQ(enabled(file, control::kMainMenu, id), false) << id;

    state = openState();
    state.flags[permission::kDiagramChanges] = 1;
    const ControlStates view = viewMenuRules(state);
    EXPECT_EQ(enabled(view, control::kMainMenu, 150), false);
    EXPECT_EQ(findControlState(view, control::kMainMenu, 150)->checked, true);
    EXPECT_EQ(shown(view, control::kMainMenu, 146), false);
    EXPECT_EQ(shown(view, control::kMainMenu, 158), false);

    state = openState();
    state.flags[permission::kAccessMode] = 1;
    // Snapping is on, yet item 167 must come out unchecked as well as hidden under access mode 1.
    state.snapToGrid = true;
    const ControlStates options = optionsMenuRules(state);
    for (int32_t id : {161, 162, 163, 165, 167}) EXPECT_EQ(shown(options, control::kMainMenu, id), false) << id;
    EXPECT_EQ(findControlState(options, control::kMainMenu, 167)->checked, false);
    EXPECT_EQ(shown(options, control::kMainMenu, 164), true);
}

// The first argument selects columns (0) or rungs (1). Both percentages fit the spacing less 15:
// 115 gives 100% and 15 gives 0%.
TEST(DisplayTexts, SpacingTipsAndReferenceBoxTip)
{
    const ControlStates columns = spacingDisplayRules(0, 115);
    const ControlStates rungs = spacingDisplayRules(1, 15);
    EXPECT_EQ(findControlState(columns, control::kSpacingLabelX, 0)->caption, "100%");
    EXPECT_EQ(findControlState(columns, control::kSpacingToolbar, 2)->tip,
              "Decrease The Diagram's Column Spacing (Currently it is 100%)");
    EXPECT_EQ(findControlState(rungs, control::kSpacingToolbar, 5)->tip,
              "Increase The Diagram's Rung Spacing (Currently it is 0%)");
    EXPECT_EQ(referenceBoxesTip(false), "Reference Boxes Are Off (Click To Turn On)");
    EXPECT_EQ(referenceBoxesTip(true), "Reference Boxes Are On (Click To Turn Off)");

    CommandState state = openState();
    state.gridLocked = true;
    state.drawingVisible = false;
    const ControlStates tips = layerToolbarTips(state);
    EXPECT_EQ(findControlState(tips, control::kLayerToolbar, 2)->tip, "Grid Layer Lock (Currently Locked)");
    EXPECT_EQ(findControlState(tips, control::kLayerToolbar, 3)->tip, "Drawing Layer Visibility (Currently Hidden)");

    // Returns a copy of the value, so nothing refers to the local list afterwards.
    const auto entry = [](int32_t style, int32_t width) {
        const ControlStates combo = borderSizeComboRules(style, width);
        return findControlState(combo, control::kBorderSizeCombo, 0)->value;
    };
    // Style 1 selects entry 0 despite width 5. Style 0 selects the width less one: width 3 gives
    // entry 2, and width 0 gives -1.
    EXPECT_EQ(entry(1, 5), 0);
    EXPECT_EQ(entry(0, 0), -1);
    EXPECT_EQ(entry(0, 3), 2);
    EXPECT_EQ(enabled(borderSizeComboRules(1, 3), control::kBorderSizeLabel, 0), false);
}
