/*
 * Passes requests on to the function objects of one shared record. Each forwarder hands
 * callRequired the member's name, the member itself and the arguments. The menu item helpers take
 * one step more: they build ControlState values and send them through ApplyMainControlStates. The
 * members start out empty, so the record has to be filled in before the first request.
 */
#include "app/controls/command_bar_services.h"

#include "app/files/service_calls.h"

namespace relaywright {

namespace {
constexpr int32_t kUndoItem = 127, kRedoItem = 128;
} // namespace

CommandBarServices& commandBarServices()
{
    // Built on the first call and returned by reference, so a member assigned through it is the
    // one the forwarders below run.
    static CommandBarServices services;
    return services;
}

void UpdateInterfaceState(int32_t powerState, int32_t layerReset)
{
    callRequired("CommandBarServices::updateInterfaceState", commandBarServices().updateInterfaceState, powerState,
                 layerReset);
}

void ApplyMainControlStates(const ControlStates& states)
{
    callRequired("CommandBarServices::apply", commandBarServices().apply, states);
}

void RunMainMenuCommand(int32_t id)
{
    callRequired("CommandBarServices::runMenuCommand", commandBarServices().runMenuCommand, id);
}

void SetCutCopyButtonsEnabled(bool enabled)
{
    callRequired("CommandBarServices::setCutCopyButtonsEnabled", commandBarServices().setCutCopyButtonsEnabled,
                 enabled);
}

void SetMainMenuItemEnabled(int32_t id, bool enabled)
{
    ControlState state(control::kMainMenu, id);
    // The other optional fields stay unset, so the caption and check mark are not part of the
    // change.
    state.enabled = enabled;
    ApplyMainControlStates({state});
}

void SetMainMenuItemChecked(int32_t id, bool checked)
{
    ControlState state(control::kMainMenu, id);
    state.checked = checked;
    ApplyMainControlStates({state});
}

void ShowUndoRedoMenuItems(const std::string& undoCaption, bool undoEnabled, const std::string& redoCaption,
                           bool redoEnabled)
{
    // The indexes below rely on this order: 0 is Undo, 1 is Redo. Both travel in one list, so a
    // single apply covers the pair.
    ControlStates states{ControlState(control::kMainMenu, kUndoItem), ControlState(control::kMainMenu, kRedoItem)};
    states[0].caption = undoCaption;
    states[0].enabled = undoEnabled;
    states[1].caption = redoCaption;
    states[1].enabled = redoEnabled;
    ApplyMainControlStates(states);
}

void PressLayerToolbarButton(int32_t item)
{
    callRequired("CommandBarServices::pressLayerButton", commandBarServices().pressLayerButton, item);
}

void ShowEditToolbarPicture(int32_t position, int32_t image, int32_t hotImage, int32_t size, const std::string& tip)
{
    callRequired("CommandBarServices::showPictureButton", commandBarServices().showPictureButton, position, image,
                 hotImage, size, tip);
}

} // namespace relaywright
