#pragma once
// What the main window's command bars offer the rooms above them: the menus
// of a main view and the few control states other subsystems set, beside
// what they offer every room (app/controls/command_bar_services.h, filled in
// by InstallCommandBarServices). Each acts on the main window's command bars;
// with no main window (headless tests) the control changes are skipped.

#include "app/commands/enable_rules.h"
#include "app/controls/command_bar_services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace relaywright {

// What the command bars and the interface refresh reach of the main window's
// own bars and panels, which the main window hands in as it is built; an
// empty member is skipped, so the bars run headless.
struct CommandWindowSteps {
    // The interface rules' states on the connecting-wire panel and on the
    // window's furniture.
    std::function<void(const ControlStates& states)> applyWirePanelStates;
    std::function<void(const ControlStates& states)> applyFurnitureStates;
    // A state of the drawing toolbar (control::kDrawingToolbar).
    std::function<void(const ControlState& state)> applyDrawingToolbarState;
    // The main tab bar's choice changed (its caption), the bar shown or not.
    std::function<void(std::string_view caption, bool tabBarVisible)> mainTabSelected;
};
CommandWindowSteps& commandWindowSteps();

// What the interface refresh reaches of the second window (app/mainwindow),
// whose state runs headless too: the start-up fills it in beside the command
// bars' services (InstallRoomServices) and never empties it: its member is
// required (app/files/service_calls.h).
struct InterfaceRefreshSteps {
    // The second window's tabs and menu follow the permissions.
    std::function<void()> refreshSecondWindow;
};
InterfaceRefreshSteps& interfaceRefreshSteps();

// Fills in commandBarServices() with the command bars' routines.
void InstallCommandBarServices();

// The engine's side of the refresh, from the rules' results: the power
// switch's new state, the troubleshooting log and the paste-status check.
void applyInterfaceSideEffects(const CommandState& state, const ControlStates& states);

// Shows the menu set of main view t (0 diagram, 1..4 the documents) and binds
// its Ctrl keys.
void SetMenusForDisplayType(int32_t displayType);

// The reference-boxes button of the edit toolbar, with its tool tip.
void SetReferenceBoxesButtonPressed(bool pressed);

// EnableDrawingTools: the drawing toolbar's tool buttons released and
// enabled or disabled, the Draw menu with them.
void EnableDrawingTools(bool on);

// Whether menu item `id` is enabled now (false when there is no such item).
bool IsMainMenuItemEnabled(int32_t id);
// Closes the main window, which runs the program's closing sequence.
void CloseMainWindow();

} // namespace relaywright
