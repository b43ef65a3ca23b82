#pragma once
// What the main window's command bars (app/commands) offer the rooms below
// them: the one interface refresh, rule results applied to the menu bar and
// the edit toolbar, and a menu command run through the one dispatch. The
// commands room fills the record in when the program sets up
// (InstallCommandBarServices, called by the start-up's InstallRoomServices)
// and never empties it: every member is required (app/files/service_calls.h),
// an empty one is reported (a debug build stops). Each filled member acts on the command
// bars and skips the controls when there is no main window (headless tests).
// The layer toolbar keeps its buttons' states without a main window too.

#include "app/controls/control_states.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The layer toolbar's buttons (app/commands/layer_toolbar.h); a pressed
// button means visible or locked.
inline constexpr int32_t kLayerToolbarItems = 4;
enum LayerToolbarItem : int32_t {
    kGridVisibleItem = 1,
    kGridLockedItem = 2,
    kDrawingVisibleItem = 3,
    kDrawingLockedItem = 4,
};

struct CommandBarServices {
    // The interface refresh (see UpdateInterfaceState).
    std::function<void(int32_t powerState, int32_t layerReset)> updateInterfaceState;
    // Rule results applied to the menu bar and the edit toolbar.
    std::function<void(const ControlStates& states)> apply;
    // A menu item's command through the one dispatch, as a click runs it.
    std::function<void(int32_t menuId)> runMenuCommand;
    std::function<void(bool enabled)> setCutCopyButtonsEnabled;
    // An edit toolbar button drawn from a program picture (by its image
    // index, with the hot picture shown under the pointer) with its tip.
    std::function<void(int32_t position, int32_t image, int32_t hotImage, int32_t size, const std::string& tip)>
        showPictureButton;
    // A layer toolbar button pressed and its command run.
    std::function<void(int32_t item)> pressLayerButton;
};
CommandBarServices& commandBarServices();

// The one refresh of the command states after a change of power state,
// interface mode, main view, layer state or permissions. powerState: 0..2 as
// the caller knows it, -1 to read it; layerReset: -1 only after the project
// options were applied, else 0.
void UpdateInterfaceState(int32_t powerState, int32_t layerReset);

// Rule results for the main window's menu bar and edit toolbar.
void ApplyMainControlStates(const ControlStates& states);

// Runs menu item `id`'s command through the dispatch.
void RunMainMenuCommand(int32_t id);

// The edit toolbar's Cut and Copy buttons, which follow the selection (the
// highlighted block and the selected drawing objects).
void SetCutCopyButtonsEnabled(bool enabled);

// Enables, disables, checks or clears menu item `id` (nothing without a main window).
void SetMainMenuItemEnabled(int32_t id, bool enabled);
void SetMainMenuItemChecked(int32_t id, bool checked);

// The Edit menu's Undo (127) and Redo (128) items: captions and enabled
// states as the undo service holds them.
void ShowUndoRedoMenuItems(const std::string& undoCaption, bool undoEnabled, const std::string& redoCaption,
                           bool redoEnabled);

// Presses layer toolbar button `item` (LayerToolbarItem) and runs its
// command, as a click on the released button does: a hidden layer is shown.
void PressLayerToolbarButton(int32_t item);

// The edit toolbar's button at `position` drawn from program picture `image`
// (`hotImage` under the pointer) at `size` pixels, with its tool tip.
void ShowEditToolbarPicture(int32_t position, int32_t image, int32_t hotImage, int32_t size, const std::string& tip);

} // namespace relaywright
