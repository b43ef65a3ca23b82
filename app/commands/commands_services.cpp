/*
 * Connects code that needs the command bars with the bars of the active main window.
 * InstallCommandBarServices enters functions in a shared service table, which has them only after
 * that call; most requests are passed to the active bars and dropped when there are none. An
 * interface refresh does more: without bars it works out the rules itself and still applies their
 * side effects. The two step tables here are shared objects whose entries are filled from
 * elsewhere.
 */
#include "app/commands/commands_services.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/commands/layer_toolbar.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/documents/document_toolbar.h"
#include "app/editing/paste_status.h"
#include "app/commands/layer_toolbar.h"
#include "app/files/service_calls.h"
#include "engine/rw16.h"

#include <QAction>

namespace relaywright {

namespace {
// These are toolbar positions, counted from 1 with separators included, not button ids. Adding or
// moving a button ahead of them in the command table means changing them too.
constexpr int32_t kCutPosition = 9, kCopyPosition = 10, kReferenceBoxesPosition = 18;
constexpr int32_t kTroubleshootingLog = 1;

// The one interface refresh: the command bars' own with a main window, else
// the rules' side effects alone.
void refreshInterfaceState(int32_t powerState, int32_t layerReset)
{
    if (MainCommandBars* bars = activeCommandBars()) {
        bars->UpdateInterfaceState(powerState, layerReset);
    } else {
        // One reading of the state feeds both the rules and the side effects, so the two agree.
        // With no toolbar to ask, the layer settings come from that state as well.
        const CommandState state = readCommandState();
        applyInterfaceSideEffects(state, interfaceStateRules(state, powerState, layerReset,
                                                             {false, state.gridVisible, state.gridLocked,
                                                              state.drawingVisible, state.drawingLocked}));
    }
    // Runs after either branch, so the second window is refreshed with or without command bars.
    callRequired("InterfaceRefreshSteps::refreshSecondWindow", interfaceRefreshSteps().refreshSecondWindow);
}

void applyToCommandBars(const ControlStates& states)
{
    if (MainCommandBars* bars = activeCommandBars()) bars->apply(states);
}

void runMenuCommand(int32_t id)
{
    // Goes through the dispatch, so the row's guard applies; a refusal is not reported to the
    // caller.
    if (MainCommandBars* bars = activeCommandBars()) bars->dispatch().Execute(CommandBar::MainMenu, id);
}

void enableCutCopyButtons(bool enabled)
{
    MainCommandBars* bars = activeCommandBars();
    // The bars can exist before the edit toolbar is built, so both are tested before the toolbar
    // is touched.
    if (bars == nullptr || bars->editToolbarBuilt() == false) return;
    bars->editToolbar().setItemEnabled(kCutPosition, enabled);
    bars->editToolbar().setItemEnabled(kCopyPosition, enabled);
}

void showPictureButton(int32_t position, int32_t image, int32_t hotImage, int32_t size, const std::string& tip)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr || !bars->editToolbarBuilt()) return;
    bars->editToolbar().setItemClipPicture(position, image, hotImage, size);
    bars->editToolbar().setItemTip(position, tip);
}

} // namespace

void InstallCommandBarServices()
{
    CommandBarServices& s = commandBarServices();
    s.updateInterfaceState = refreshInterfaceState;
    s.apply = applyToCommandBars;
    s.runMenuCommand = runMenuCommand;
    s.setCutCopyButtonsEnabled = enableCutCopyButtons;
    s.showPictureButton = showPictureButton;
    s.pressLayerButton = [](int32_t item) {
        // The item is pressed before its command runs, as it would be after a click, so the
        // command finds the new state.
        SetLayerToolbarItemPressed(item, true);
        LayerToolbarCommand(item);
    };
}

CommandWindowSteps& commandWindowSteps()
{
    // Created on the first call and shared from then on, so steps can be entered at start-up
    // whatever the order of initialization.
    static CommandWindowSteps steps;
    return steps;
}

InterfaceRefreshSteps& interfaceRefreshSteps()
{
    static InterfaceRefreshSteps steps;
    return steps;
}

void applyInterfaceSideEffects(const CommandState& state, const ControlStates& states)
{
    // The timer is wanted only while pasting is possible: diagram unlocked, power off, and the
    // drawing or the grid visible. With just the grid visible it runs; switching the power on
    // stops it.
    UpdatePasteStatusTimer(!state.diagramLocked() && !state.powered() && (state.drawingVisible || state.gridVisible));
    // States that do not mention the power switch leave it as it is. An entry for it must carry a
    // value, which is read here directly.
    if (const ControlState* powerSwitch = findControlState(states, control::kPowerSwitch, 0))
        SetPowerSwitchState(*powerSwitch->value);
    // Troubleshooting access: the snapshot of the diagram's own colours and marks.
    ApplyTroubleshootingAccess(ACCESSPERMISSIONFLAG(0, permission::kAccessMode, 0));
    if (const ControlState* log = findControlState(states, control::kTroubleshootingLog, 0))
        SETLOGENABLED(kTroubleshootingLog, *log->enabled ? -1 : 0);
    const CommandWindowSteps& window = commandWindowSteps();
    // A window step that was not entered is skipped, and the remaining steps still run.
    if (window.applyWirePanelStates) window.applyWirePanelStates(states);
    ApplyLayerToolbarStates(states);
    if (window.applyFurnitureStates) window.applyFurnitureStates(states);
    ApplyDocumentInterfaceStates(states);
    UpdateScriptToolbarState();
}

void SetMenusForDisplayType(int32_t displayType)
{
    if (MainCommandBars* bars = activeCommandBars()) bars->SetMenusForDisplayType(displayType);
}

void SetReferenceBoxesButtonPressed(bool pressed)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr || bars->editToolbarBuilt() == false) return;
    // The pressed state and the tip change together, because the tip's wording depends on whether
    // the button is pressed.
    bars->editToolbar().setItemPressed(kReferenceBoxesPosition, pressed);
    bars->editToolbar().setItemTip(kReferenceBoxesPosition, referenceBoxesTip(pressed));
}

void EnableDrawingTools(bool on)
{
    if (MainCommandBars* bars = activeCommandBars()) bars->apply(enableDrawingToolsRules(on));
}

bool IsMainMenuItemEnabled(int32_t id)
{
    MainCommandBars* bars = activeCommandBars();
    const QAction* action = bars ? bars->control(id) : nullptr;
    // No main window and an unknown id both answer false, the same as a disabled item.
    return action != nullptr && action->isEnabled();
}

void CloseMainWindow()
{
    if (MainCommandBars* bars = activeCommandBars()) bars->closeWindow();
}

} // namespace relaywright
