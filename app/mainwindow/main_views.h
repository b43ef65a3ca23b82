#pragma once
// The switch between the main window's five views (the ladder diagram and
// the four text documents) from the main tab bar, and the main window's
// caption. The view's state, the status text and `MainViewHost`, through
// which the main window offers the widgets the switch shows and hides, live
// in app/display/main_view_state.h. With no host (headless tests) the switch
// still sets the state, the menus and the keys.

#include "app/display/main_view_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// The view a main tab's caption chooses; -1 for any other caption.
int32_t mainViewOfTabCaption(std::string_view caption);

// What a view shows of the document furniture and the diagram's own.
MainViewControls mainViewControls(int32_t displayType, int32_t splitScreen);

// Makes `displayType` (0..4) the shown view: its furniture, the current
// document, the menus and keys of the view, the document colour boxes and
// the interface refresh.
void SetMainDisplayType(int32_t displayType);

// The main tab bar's change to the tab with `caption`. Ignored while the tab
// bar is not visible (it is hidden while it is built).
void MainTabSelectedChanged(std::string_view caption, bool tabBarVisible);

// The caption of the main window: the program title and the trimmed project
// name ("New Project" when blank). `path` is not shown.
void SetMainCaption(const std::string& path, const std::string& name);

} // namespace relaywright
