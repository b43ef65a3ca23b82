#include "app/controls/command_bar_services.h"

namespace relaywright {

namespace {
constexpr int32_t kUndoItem = 127, kRedoItem = 128;

template <typename Member, typename... Args>
void callService(const Member& member, Args&&... args)
{
    if (member) member(std::forward<Args>(args)...);
}
} // namespace

CommandBarServices& commandBarServices()
{
    static CommandBarServices services;
    return services;
}

void UpdateInterfaceState(int32_t powerState, int32_t layerReset)
{
    callService(commandBarServices().updateInterfaceState, powerState, layerReset);
}

void ApplyMainControlStates(const ControlStates& states) { callService(commandBarServices().apply, states); }

void RunMainMenuCommand(int32_t id) { callService(commandBarServices().runMenuCommand, id); }

void SetCutCopyButtonsEnabled(bool enabled) { callService(commandBarServices().setCutCopyButtonsEnabled, enabled); }

void SetMainMenuItemEnabled(int32_t id, bool enabled)
{
    ControlState state(control::kMainMenu, id);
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
    ControlStates states{ControlState(control::kMainMenu, kUndoItem), ControlState(control::kMainMenu, kRedoItem)};
    states[0].caption = undoCaption;
    states[0].enabled = undoEnabled;
    states[1].caption = redoCaption;
    states[1].enabled = redoEnabled;
    ApplyMainControlStates(states);
}

void PressLayerToolbarButton(int32_t item) { callService(commandBarServices().pressLayerButton, item); }

void ShowEditToolbarPicture(int32_t position, int32_t image, int32_t hotImage, int32_t size, const std::string& tip)
{
    callService(commandBarServices().showPictureButton, position, image, hotImage, size, tip);
}

} // namespace relaywright
