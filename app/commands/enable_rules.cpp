/*
 * Derives what the menus and toolbars offer from a CommandState snapshot, without touching a
 * control. interfaceStateRules covers the whole window and the menu functions one popup each; they
 * return lists of control states in which a rule fills in just the fields it decides. The guards
 * at the end answer yes or no for a single command from the same snapshot. Several conditions
 * therefore stand twice, once as a control state and once as a guard, and a change to one usually
 * needs the other changed too.
 */
#include "app/commands/enable_rules.h"

#include "app/circuit/power_switch_rules.h"

#include <optional>
#include <utility>

namespace relaywright {

namespace {

// Leaves every field beyond the address unset, for a caller that fills in several itself.
ControlState menuItem(int32_t id) { return ControlState{control::kMainMenu, id}; }

// Sets the enabled field alone; a caller that also decides the check or visibility adds it to the
// returned state.
ControlState enabledItem(std::string_view control, int32_t item, bool enabled)
{
    ControlState state{control, item};
    state.enabled = enabled;
    return state;
}

ControlState visibleItem(std::string_view control, int32_t item, bool visible)
{
    ControlState state{control, item};
    state.visible = visible;
    return state;
}

ControlState checkedItem(std::string_view control, int32_t item, bool checked)
{
    ControlState state{control, item};
    state.checked = checked;
    return state;
}

// Appends one entry per id with the same value, after whatever the list already holds.
void enableMenuItems(ControlStates& out, std::initializer_list<int32_t> ids, bool enabled)
{
    for (int32_t id : ids) out.push_back(enabledItem(control::kMainMenu, id, enabled));
}

void showMenuItems(ControlStates& out, std::initializer_list<int32_t> ids, bool visible)
{
    for (int32_t id : ids) out.push_back(visibleItem(control::kMainMenu, id, visible));
}

// The document tabs (step 11): tab index, its permission flag.
struct TabRule {
    int32_t tab;
    bool shown;
    int32_t editMode; // 0 editable, 2 read-only
};

// A flag of 1 shows the tab read-only, 2 hides it, and other values show it. Troubleshooting hides
// all four tabs whatever the flag says. The edit mode is worked out for hidden tabs too, because
// the caller reports it for the text control separately. Tab 2 comes out read-only on every path.
// For example, tab 3 with flag 1 in troubleshooting gives hidden and read-only, with flag 0 hidden
// and editable.
TabRule documentTabRule(const CommandState& s, int32_t tab)
{
    constexpr int32_t kEditable = 0, kReadOnly = 2;
    const int32_t flag = s.documentFlag(tab);
    const bool wireLabels = tab == 2;
    if (s.troubleshooting()) {
        if (tab == 1 || wireLabels) return {tab, false, kReadOnly};
        if (tab == 3) return {tab, false, flag == 1 ? kReadOnly : kEditable};
        return {tab, false, kEditable};
    }
    if (flag == 1) return {tab, true, kReadOnly};
    if (flag == 2) return {tab, false, (tab == 1 || wireLabels) ? kReadOnly : kEditable};
    return {tab, true, wireLabels ? kReadOnly : kEditable};
}

} // namespace

// ---------------------------------------------------------------------------
ControlStates interfaceStateRules(const CommandState& input, int32_t powerState, int32_t layerReset,
                                  std::array<bool, 5> layerPressed)
{
    // Worked on as a copy because the power state may be replaced below, and the later rules must
    // read the replaced value through s.
    CommandState s = input;
    ControlStates out;

    // 1, 2: the power switch.
    const std::optional<int32_t> switchState =
        refreshedPowerSwitchState(powerState, s.powerState, s.flags[permission::kSimulation],
                                  s.flags[permission::kAccessMode], s.gridVisible);
    // The switch rule above has to run first, since it compares the caller's value with the one in
    // the snapshot. After it, a caller's value other than -1 wins for the rest of the rules, and
    // the switch result is then just reported. With -1, a switch result becomes the power state
    // the rest go by; without one the snapshot's value stays.
    if (powerState != -1) s.powerState = powerState;
    if (switchState && powerState == -1) s.powerState = *switchState;
    if (switchState) {
        ControlState sw{control::kPowerSwitch, 0};
        sw.value = *switchState;
        out.push_back(sw);
    }

    // Taken after the power state is settled. P covers both on and tripped, so E, its opposite,
    // means fully off; T picks out the tripped case.
    const bool P = s.powered(), T = s.tripped(), E = !P, L = s.diagramLocked(), TS = s.troubleshooting(),
               M = s.otherMode();
    const bool GV = s.gridVisible, GL = s.gridLocked, DV = s.drawingVisible;

    // 4: the synchronise button of window 0 and its separator.
    for (int32_t item : {11, 12}) out.push_back(visibleItem(control::kWindowToolbar0, item, s.accessModeNormal()));

    // 5: the layer toolbar.
    if (L || TS) {
        // A locked diagram or troubleshooting disables the four buttons and shows them pressed.
        // Recording them as pressed also matters for step 9: button 4 counts as pressed there,
        // which disables the drawing toolbar.
        for (int32_t item = 1; item <= 4; ++item) {
            ControlState button = enabledItem(control::kLayerToolbar, item, false);
            button.checked = true;
            out.push_back(button);
            layerPressed[item] = true;
        }
    } else if (layerReset != -1) {
        // The pressed states passed in are kept here, so step 9 goes by the buttons as the caller
        // found them.
        for (int32_t item : {1, 2, 4}) out.push_back(enabledItem(control::kLayerToolbar, item, E));
    } else {
        // A layerReset of -1 puts the buttons back to both layers visible and unlocked: 1 and 3
        // pressed, 2 and 4 released. layerPressed is a copy, so these writes reach step 9 but not
        // the caller.
        for (int32_t item = 1; item <= 4; ++item) {
            ControlState button = enabledItem(control::kLayerToolbar, item, true);
            button.checked = item == 1 || item == 3;
            layerPressed[item] = *button.checked;
            out.push_back(button);
        }
    }

    // 6: the top-level diagram menus.
    out.push_back(enabledItem(control::kMainMenu, 2, E && !L && !TS && !M));
    // The Draw menu also waits for an unlocked diagram, as the drawing toolbar does.
    out.push_back(enabledItem(control::kMainMenu, 7, E && !L && !TS && !M));
    // Neither the lock nor troubleshooting closes this menu, the same two conditions as
    // guard::optionsMenu.
    out.push_back(enabledItem(control::kMainMenu, 5, E && !M));
    out.push_back(enabledItem(control::kMainMenu, 6, E && !L && !GL && !TS && !M));
    // The same condition drives position 13 of the edit toolbar in step 8, so menu and button
    // change together.
    out.push_back(enabledItem(control::kMainMenu, 10, !L && !P && !GL && GV && !TS && !M));

    // 7: the current-symbol panel.
    out.push_back(enabledItem(control::kCurrentSymbolPanel, 0, E && !L && !GL && GV));

    // 8: the edit toolbar, by position.
    const auto toolbar = [&](int32_t position, bool enabled) {
        out.push_back(enabledItem(control::kEditToolbar, position, enabled));
    };
    for (int32_t position : {1, 2, 4}) toolbar(position, E);
    toolbar(5, E && s.savingAllowed());
    // Tripped power disables this button although power that is simply on does not, as in
    // guard::panelButtons.
    toolbar(14, GV && !T && !M);
    toolbar(13, !L && !P && !GL && GV && !TS && !M);
    toolbar(20, P && s.probeSkinLoaded);
    // Clip n sits at entry n - 1; the positions are not consecutive, so they are listed rather
    // than computed.
    constexpr std::array<int32_t, 4> kClipPositions{22, 23, 25, 26};
    // With power on all four clips are offered, with power off none. When tripped, just the clips
    // already placed are offered: if clip 3 alone is placed, position 25 is enabled and 22, 23 and
    // 26 are disabled.
    for (int32_t clip = 1; clip <= 4; ++clip)
        toolbar(kClipPositions[clip - 1], s.powerState == kPowerOn || (s.powerState == kPowerTripped && s.clipPlaced[clip]));
    toolbar(15, !L && !P && !TS && !M);
    toolbar(16, GV && !M);
    toolbar(18, E && !TS);
    // Needs something to paste and at least one visible layer; which layer suits the content is
    // not checked here.
    toolbar(11, !L && !P && s.pasteContentKind > 0 && (DV || GV) && !TS && !M);

    // 9: the drawing toolbar as a whole (item 0).
    out.push_back(enabledItem(control::kDrawingToolbar, 0, !L && !P && layerPressed[3] && !layerPressed[4] && !TS));

    // 10: wire colour and wire type controls.
    const bool W = s.wiresUsable();
    // The style choice has the extra condition of normal wire colours; the other wire controls
    // follow W alone.
    out.push_back(enabledItem(control::kWireStyleCombo, 0, W && s.normalWireColours));
    out.push_back(enabledItem(control::kWireTypeCombo, 0, W));
    out.push_back(enabledItem(control::kWireTypeLabel, 0, W));
    for (int32_t item : {2, 3}) out.push_back(enabledItem(control::kInterfaceModeToolbar, item, W));

    // 11: the document tabs; the "Ladder Diagram" tab is never hidden.
    for (int32_t tab = 1; tab <= 4; ++tab) {
        // One rule feeds two controls. Tabs count from 1 and the texts from 0, so tab 2 pairs with
        // text item 1.
        const TabRule rule = documentTabRule(s, tab);
        ControlState state{control::kTabBar, tab};
        state.visible = rule.shown;
        state.enabled = rule.shown;
        out.push_back(state);
        ControlState text{control::kDocumentText, tab - 1};
        text.value = rule.editMode;
        out.push_back(text);
    }

    // 12: the second window's "Set Tabs" items.
    for (int32_t item : {13, 14, 15}) out.push_back(visibleItem(control::kSecondWindowMenu, item, s.accessModeNormal()));

    // 17: the troubleshooting log.
    out.push_back(enabledItem(control::kTroubleshootingLog, 0, TS));
    return out;
}

// ---------------------------------------------------------------------------
ControlStates fileMenuRules(const CommandState& s)
{
    // None of the entries below looks at the selection, and the saving entries do not look at the
    // power state either.
    ControlStates out;
    const bool S = s.powerOff(), normalAccess = s.accessModeNormal(), mode0 = !s.otherMode();
    enableMenuItems(out, {50, 53, 122, 123, 124, 125}, S);
    enableMenuItems(out, {99}, S && s.autoSaveFileExists && normalAccess);
    // Shown for a login state of -1 alone, so a refused login (-2) hides it as a successful one
    // does.
    showMenuItems(out, {56}, S && s.loginState == -1);
    enableMenuItems(out, {98}, normalAccess && mode0);
    // Just flag 2 hides a document's items; a read-only document with flag 1 keeps them. The
    // wire-label items also need a label template.
    showMenuItems(out, {103, 118}, s.flags[permission::kMainDocument] != 2);
    showMenuItems(out, {104, 119}, s.labelTemplateSet && s.flags[permission::kWireLabels] != 2);
    showMenuItems(out, {105, 120}, s.flags[permission::kWorkbook] != 2);
    showMenuItems(out, {106, 121}, s.flags[permission::kNotes] != 2);
    enableMenuItems(out, {54, 55}, s.savingAllowed() && mode0);
    // Normal access is required on top of saving, so this item stays disabled in troubleshooting
    // even when the troubleshooting saving flag allows a save.
    enableMenuItems(out, {60}, s.savingAllowed() && mode0 && normalAccess);
    return out;
}

ControlStates editMenuRules(const CommandState& s)
{
    ControlStates out;
    const bool O = s.drawingObjectsSelected, H = s.cellsHighlighted;
    // Either kind of selection is enough here, whereas the items set with H below need highlighted
    // cells in a visible grid.
    enableMenuItems(out, {129, 130, 132, 137}, O || H);
    enableMenuItems(out, {131}, s.pasteContentKind > 0);
    enableMenuItems(out, {136}, !s.gridLocked && !s.drawingLocked);
    // A diagram of one rung and one column disables this item; a second rung or column is enough
    // to enable it.
    enableMenuItems(out, {134}, !s.gridLocked && s.gridVisible && (s.rungs > 1 || s.columns > 1));
    enableMenuItems(out, {145}, true);
    enableMenuItems(out, {138, 143, 144}, H && s.gridVisible);

    const bool gridUsable = s.gridVisible && !s.gridLocked;
    const bool drawingUsable = s.drawingVisible && !s.drawingLocked;
    ControlState selectItem = menuItem(135);
    selectItem.enabled = true;
    // An existing selection decides first, so the item offers to unselect even if a layer has
    // since been locked or hidden. Without a selection the caption names the layers that are
    // visible and unlocked: with the grid locked and the drawing layer usable it reads "&Select
    // All Drawing Objects". If neither is usable, the item keeps the general caption but is
    // disabled.
    if (O && H) selectItem.caption = "&Unselect All In Diagram";
    else if (H) selectItem.caption = "&Unselect Diagram Grid";
    else if (O) selectItem.caption = "&Unselect Drawing Objects";
    else if (gridUsable && drawingUsable) selectItem.caption = "&Select All In Diagram";
    else if (gridUsable) selectItem.caption = "&Select Entire Diagram Grid";
    else if (drawingUsable) selectItem.caption = "&Select All Drawing Objects";
    else {
        selectItem.caption = "&Select All In Diagram";
        selectItem.enabled = false;
    }
    out.push_back(selectItem);
    return out;
}

ControlStates viewMenuRules(const CommandState& s)
{
    ControlStates out;
    const bool unlocked = !s.diagramLocked(), S = s.powerOff(), mode0 = !s.otherMode();
    // The same three conditions as guard::layerItems, so the menu and the dispatch agree on the
    // five layer items.
    const bool R = unlocked && S && s.accessModeNormal();
    const std::array<std::pair<int32_t, bool>, 5> layerItems{
        {{150, s.gridVisible}, {151, s.gridLocked}, {152, s.referenceBoxes}, {153, s.drawingVisible},
         {154, s.drawingLocked}}};
    for (const auto& [id, checked] : layerItems) {
        // The check follows the layer's real state even when the item is disabled, so a locked
        // diagram still shows how its layers are set.
        ControlState item = checkedItem(control::kMainMenu, id, checked);
        item.enabled = R;
        out.push_back(item);
    }
    // Visibility and enabling differ on purpose of the rule: with power on in an unlocked,
    // normal-access diagram the item stays visible but disabled, while a lock or troubleshooting
    // hides it.
    ControlState library = enabledItem(control::kMainMenu, 146, unlocked && S && !s.gridLocked && s.gridVisible && mode0);
    library.visible = unlocked && s.accessModeNormal();
    out.push_back(library);
    enableMenuItems(out, {148, 149}, s.gridVisible && mode0);
    // Visible in an unlocked diagram with power off as well, but enabled just while powered and
    // with the probe skin loaded.
    ControlState probe = enabledItem(control::kMainMenu, 158, s.powered() && s.probeSkinLoaded && mode0);
    probe.visible = unlocked;
    out.push_back(probe);
    showMenuItems(out, {157}, s.accessModeNormal() && mode0);
    return out;
}

ControlStates optionsMenuRules(const CommandState& s)
{
    ControlStates out;
    // Shared by three items and the snap item below, so a locked or hidden grid hides all four
    // together.
    const bool D = !s.diagramLocked() && !s.gridLocked && s.gridVisible && s.accessModeNormal();
    showMenuItems(out, {162, 161, 165}, D);
    showMenuItems(out, {163}, s.accessModeNormal());
    // A refused login (-2) hides this item; logged in and not logged in both show it.
    showMenuItems(out, {164}, s.loginState == 1 || s.loginState == -1);
    out.push_back(checkedItem(control::kMainMenu, 166, s.soundEffectsOn));
    // Sets the check alone; whether item 149 is enabled comes from viewMenuRules.
    out.push_back(checkedItem(control::kMainMenu, 149, s.volumeWindowShown));
    ControlState snap = visibleItem(control::kMainMenu, 167, D);
    snap.checked = s.snapToGrid && s.accessModeNormal();
    out.push_back(snap);
    return out;
}

ControlStates wireColorsMenuRules(const CommandState& s)
{
    // The two checks are opposites of one flag, so exactly one of the items is marked.
    return {checkedItem(control::kMainMenu, 206, s.normalWireColours),
            checkedItem(control::kMainMenu, 207, !s.normalWireColours)};
}

ControlStates enableDrawingToolsRules(bool on)
{
    ControlStates out;
    // Releases the eight tool buttons whether they are being enabled or disabled, so no tool stays
    // pressed across the change. Item 0, the toolbar as a whole, is left to interfaceStateRules.
    for (int32_t item = 1; item <= 8; ++item) {
        ControlState button = enabledItem(control::kDrawingToolbar, item, on);
        button.checked = false;
        out.push_back(button);
    }
    out.push_back(enabledItem(control::kMainMenu, 7, on));
    return out;
}

ControlStates layerToolbarTips(const CommandState& s)
{
    const auto tip = [](int32_t item, bool state, const char* whenTrue, const char* whenFalse) {
        // Carries the tip alone, so applying it decides nothing about whether the button is
        // enabled or pressed.
        ControlState button{control::kLayerToolbar, item};
        button.tip = state ? whenTrue : whenFalse;
        return button;
    };
    return {tip(1, s.gridVisible, "Grid Layer Visibility (Currently Visible)", "Grid Layer Visibility (Currently Hidden)"),
            tip(2, s.gridLocked, "Grid Layer Lock (Currently Locked)", "Grid Layer Lock (Currently Unlocked)"),
            tip(3, s.drawingVisible, "Drawing Layer Visibility (Currently Visible)",
                "Drawing Layer Visibility (Currently Hidden)"),
            tip(4, s.drawingLocked, "Drawing Layer Lock (Currently Locked)", "Drawing Layer Lock (Currently Unlocked)")};
}

std::string referenceBoxesTip(bool pressed)
{
    return pressed ? "Reference Boxes Are On (Click To Turn Off)" : "Reference Boxes Are Off (Click To Turn On)";
}

ControlStates spacingDisplayRules(int32_t axis, int32_t spacingValue)
{
    constexpr int32_t kSpacingMinimum = 15;
    // The display counts from the minimum of 15: a value of 15 reads "0%" and 40 reads "25%".
    // Nothing is clamped, so a value below 15 would give a negative percentage.
    const std::string percent = std::to_string(spacingValue - kSpacingMinimum) + "%";
    const std::string what = axis == 0 ? "Column" : "Rung";
    // Axis 0 uses the X label with buttons 1 and 2; any other axis uses the Y label with 5 and 6.
    ControlState label{axis == 0 ? control::kSpacingLabelX : control::kSpacingLabelY, 0};
    label.caption = percent;
    ControlState up{control::kSpacingToolbar, axis == 0 ? 1 : 5};
    up.tip = "Increase The Diagram's " + what + " Spacing (Currently it is " + percent + ")";
    ControlState down{control::kSpacingToolbar, axis == 0 ? 2 : 6};
    down.tip = "Decrease The Diagram's " + what + " Spacing (Currently it is " + percent + ")";
    return {label, up, down};
}

ControlStates borderSizeComboRules(int32_t lineStyle, int32_t lineWidth)
{
    constexpr int32_t kSolid = 0, kNoEntry = -1;
    ControlState combo{control::kBorderSizeCombo, 0};
    // The width can be chosen for a solid line alone. Other styles disable the list and select
    // entry 0.
    combo.enabled = lineStyle == kSolid;
    if (lineStyle != kSolid) combo.value = 0;
    else combo.value = lineWidth <= 0 ? kNoEntry : lineWidth - 1;
    // The label copies the list's enabled state, which was set above and so can be read here.
    return {combo, enabledItem(control::kBorderSizeLabel, 0, *combo.enabled)};
}

// ---------------------------------------------------------------------------
namespace guard {

// Serves commands with no condition of their own, so that a guard can still be called for them
// like any other.
bool always(const CommandState&) { return true; }
bool powerOff(const CommandState& s) { return s.powerOff(); }
bool autoSaveLoad(const CommandState& s) { return s.powerOff() && s.accessModeNormal(); }
bool grabClip(const CommandState& s) { return s.accessModeNormal() && !s.otherMode(); }
bool saveProject(const CommandState& s) { return s.savingAllowed() && !s.otherMode(); }
// Builds on saveProject, so a tighter saving rule there applies to the export too.
bool exportDiagram(const CommandState& s) { return saveProject(s) && s.accessModeNormal(); }
// Like the three guards after it, refuses flag 2 alone, so a read-only document still passes.
bool documentShown(const CommandState& s) { return s.flags[permission::kMainDocument] != 2; }
bool labelsShown(const CommandState& s) { return s.flags[permission::kWireLabels] != 2; }
bool workbookShown(const CommandState& s) { return s.flags[permission::kWorkbook] != 2; }
bool notesShown(const CommandState& s) { return s.flags[permission::kNotes] != 2; }
// The same four conditions as menus 2 and 7 in interfaceStateRules. drawMenu and componentsMenu
// call it, so a change here reaches all three.
bool editMenu(const CommandState& s) { return s.powerOff() && !s.diagramLocked() && !s.troubleshooting() && !s.otherMode(); }
bool drawMenu(const CommandState& s) { return editMenu(s); }
bool optionsMenu(const CommandState& s) { return s.powerOff() && !s.otherMode(); }
bool componentsMenu(const CommandState& s) { return editMenu(s); }
bool wiresMenu(const CommandState& s)
{
    // Equal in effect to editMenu, since powerOff is the opposite of powered. The grid layer's
    // visibility and lock are not part of it.
    return !s.diagramLocked() && !s.powered() && !s.troubleshooting() && !s.otherMode();
}
bool layerItems(const CommandState& s) { return !s.diagramLocked() && s.powerOff() && s.accessModeNormal(); }
bool symbolLibrary(const CommandState& s) { return layerItems(s) && !s.otherMode(); }
bool normalMode(const CommandState& s) { return !s.otherMode(); }
// Does not ask for the probe skin, which the menu item and toolbar button do require.
bool testProbe(const CommandState& s) { return s.powered() && !s.otherMode() && !s.diagramLocked(); }
bool defectiveList(const CommandState& s) { return s.accessModeNormal() && !s.otherMode(); }
bool diagramOptions(const CommandState& s) { return !s.diagramLocked() && s.accessModeNormal(); }
bool environmentOptions(const CommandState& s) { return s.accessModeNormal(); }
bool toolbarSave(const CommandState& s) { return s.powerOff() && s.savingAllowed(); }
bool panelButtons(const CommandState& s) { return !s.tripped() && !s.otherMode(); }
bool toolbarProbe(const CommandState& s) { return s.powered(); }
// Passes for every clip while tripped too; the narrower rule that an unplaced clip is not offered
// then stands in step 8 of interfaceStateRules.
bool jumperClip(const CommandState& s) { return s.powered(); }
bool referenceBoxes(const CommandState& s) { return s.powerOff() && !s.troubleshooting(); }
bool documentSaveProject(const CommandState& s) { return s.powerOff() && s.savingAllowed(); }
bool documentEditing(const CommandState& s)
{
    const int32_t t = s.mainDisplayType;
    // The view has to be tested before the flag: for the diagram (0), documentFlag would index one
    // place before the document flags. View 2 is left to labelMenu. A flag of 1 or 2 refuses
    // editing, so view 3 passes just with flag 0.
    return (t == 1 || t == 3 || t == 4) && s.documentFlag(t) == 0;
}
bool documentViewModes(const CommandState& s)
{
    const int32_t t = s.mainDisplayType;
    // The same views as documentEditing but without the permission, so a read-only document can
    // still change how it is viewed.
    return t == 1 || t == 3 || t == 4;
}
bool labelMenu(const CommandState& s) { return s.mainDisplayType == 2 && s.flags[permission::kWireLabels] == 0; }

} // namespace guard

} // namespace relaywright
