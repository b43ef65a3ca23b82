#pragma once
// The edit-mode context menu under troubleshooting access: one command that
// replaces the component in the cell (app/circuit/troubleshooting_tools.h).

#include <cstdint>

namespace relaywright {

// The right click's menu (id 400) on the cell; the chosen command replaces
// the component.
void ShowTroubleshootingMenu(int32_t rung, int32_t plane, int32_t column);
// Whether that menu is showing now (the hover leaves its border alone then).
bool IsTroubleshootingMenuOpen();

} // namespace relaywright
