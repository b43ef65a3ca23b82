#include "app/commands/commands_services.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_toolbar.h"
#include "app/editing/paste_status.h"
#include "app/mainwindow/layer_toolbar.h"
#include "app/mainwindow/second_window.h"
#include "engine/rw16.h"

#include <QAction>

namespace relaywright {

namespace {
constexpr int32_t kCutPosition = 9, kCopyPosition = 10, kReferenceBoxesPosition = 18;
constexpr int32_t kTroubleshootingLog = 1;
constexpr int32_t kUndoItem = 127, kRedoItem = 128;
} // namespace

CommandWindowSteps& commandWindowSteps()
{
    static CommandWindowSteps steps;
    return steps;
}

void applyInterfaceSideEffects(const CommandState& state, const ControlStates& states)
{
    UpdatePasteStatusTimer(!state.diagramLocked() && !state.powered() && (state.drawingVisible || state.gridVisible));
    if (const ControlState* powerSwitch = findControlState(states, control::kPowerSwitch, 0))
        SetPowerSwitchState(*powerSwitch->value);
    // Troubleshooting access: the snapshot of the diagram's own colours and marks.
    ApplyTroubleshootingAccess(ACCESSPERMISSIONFLAG(0, permission::kAccessMode, 0));
    if (const ControlState* log = findControlState(states, control::kTroubleshootingLog, 0))
        SETLOGENABLED(kTroubleshootingLog, *log->enabled ? -1 : 0);
    const CommandWindowSteps& window = commandWindowSteps();
    if (window.applyWirePanelStates) window.applyWirePanelStates(states);
    ApplyLayerToolbarStates(states);
    if (window.applyFurnitureStates) window.applyFurnitureStates(states);
    ApplyDocumentInterfaceStates(states);
    UpdateScriptToolbarState();
}

void UpdateInterfaceState(int32_t powerState, int32_t layerReset)
{
    if (MainCommandBars* bars = activeCommandBars()) {
        bars->UpdateInterfaceState(powerState, layerReset);
    } else {
        const CommandState state = readCommandState();
        applyInterfaceSideEffects(state, interfaceStateRules(state, powerState, layerReset,
                                                             {false, state.gridVisible, state.gridLocked,
                                                              state.drawingVisible, state.drawingLocked}));
    }
    // The second window's tabs and menu follow the permissions.
    SetSecondaryWindowTabsVisible();
    if (diagramDisplay().SplitScreen != 0) BuildSecondaryWindowMenu(SecondWindowType());
}

void SetMenusForDisplayType(int32_t displayType)
{
    if (MainCommandBars* bars = activeCommandBars()) bars->SetMenusForDisplayType(displayType);
}

void SetCutCopyButtonsEnabled(bool enabled)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr || bars->editToolbarBuilt() == false) return;
    bars->editToolbar().setItemEnabled(kCutPosition, enabled);
    bars->editToolbar().setItemEnabled(kCopyPosition, enabled);
}

void SetReferenceBoxesButtonPressed(bool pressed)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr || bars->editToolbarBuilt() == false) return;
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
    return action != nullptr && action->isEnabled();
}

void SetMainMenuItemEnabled(int32_t id, bool enabled)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr) return;
    ControlState state(control::kMainMenu, id);
    state.enabled = enabled;
    bars->apply({state});
}

void SetMainMenuItemChecked(int32_t id, bool checked)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr) return;
    ControlState state(control::kMainMenu, id);
    state.checked = checked;
    bars->apply({state});
}

void ShowUndoRedoMenuItems(const std::string& undoCaption, bool undoEnabled, const std::string& redoCaption,
                           bool redoEnabled)
{
    MainCommandBars* bars = activeCommandBars();
    if (bars == nullptr) return;
    ControlStates states{ControlState(control::kMainMenu, kUndoItem), ControlState(control::kMainMenu, kRedoItem)};
    states[0].caption = undoCaption;
    states[0].enabled = undoEnabled;
    states[1].caption = redoCaption;
    states[1].enabled = redoEnabled;
    bars->apply(states);
}

void CloseMainWindow()
{
    if (MainCommandBars* bars = activeCommandBars()) bars->closeWindow();
}

} // namespace relaywright
