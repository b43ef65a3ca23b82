/*
 * Shows a one-command menu for a cell and keeps one shared flag, which is true from just before
 * the menu is shown until a choice arrives or the show call returns.
 */
#include "app/editing/troubleshooting_menu.h"

#include "app/circuit/troubleshooting_tools.h"
#include "app/editing/context_menu.h"

#include <string>

namespace relaywright {

namespace {

constexpr int32_t kReplaceCommand = 400;

bool& troubleshootingMenuShowing()
{
    static bool showing = false;
    return showing;
}

} // namespace

bool IsTroubleshootingMenuOpen() { return troubleshootingMenuShowing(); }

void ShowTroubleshootingMenu(int32_t rung, int32_t plane, int32_t column)
{
    ContextMenuItem replace;
    replace.id = kReplaceCommand;
    replace.caption = replaceMenuCaption(rung, plane, column);
    replace.parameter = std::to_string(kReplaceCommand);
    troubleshootingMenuShowing() = true;
    ShowContextMenuItems(
        kReplaceCommand, {replace},
        [&](int32_t id) {
            // Cleared before the replacement starts, so code run by ReplaceComponent already sees
            // the menu as closed.
            troubleshootingMenuShowing() = false;
            if (id == kReplaceCommand) ReplaceComponent(rung, plane, column);
        },
        "Troubleshooting Context Menu");
    // Covers a menu that ends without calling back.
    troubleshootingMenuShowing() = false;
}

} // namespace relaywright
