#pragma once
// The diagram context menus: one modal host shows a menu built for what lies
// under the pointer (context_menu_items.h), the execute event runs the chosen
// item's command through one table of context rows, each with its guard, and
// the symbol menu's choice is left in ContextMenuChoice for the caller to run
// (symbol_menu.h).

#include "app/display/cell_context.h"
#include "app/editing/context_menu_items.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace relaywright {

// The cell a menu was opened on (the last hot area) and its window.
struct MenuCell {
    int32_t window = 0, rung = 0, plane = 0, column = 0;
};

struct ContextMenuBar {
    int32_t id = 400;
    std::string title = "Context Menu";
    ContextMenuItems items;
};

// Called with each item the pointer comes to rest on and the window of the
// bar (or popup) that holds it.
using MenuHighlightHandler = std::function<void(const ContextMenuItem& item, QWidget* window)>;

// The one modal host of the context menus.
class ContextMenuHost {
public:
    virtual ~ContextMenuHost() = default;
    // Shows the bar at the pointer; returns when it has closed with the item
    // chosen, nullptr when it was dismissed.
    virtual const ContextMenuItem* showPopup(const ContextMenuBar& bar, const MenuHighlightHandler& highlighted) = 0;
};
// The host the menus use; nullptr restores the QMenu host.
void SetContextMenuHost(ContextMenuHost* host);

struct ContextMenuState {
    int32_t ContextMenuChoice = 0;     // the parameter of the item last chosen, read as a number
    MenuCell cell;                     // the cell the open menu belongs to
};
const ContextMenuState& contextMenuState();
// The item last highlighted and the bars that showed highlighted items since
// the menu was built are active help's popup hover state (active_help_topics.h).
// Whether the open menu has an enabled item of this id (its popups searched too).
bool OpenContextMenuItemEnabled(int32_t id);

// Builds menu `kind` for the context, shows it and returns when it has
// closed; a chosen item has then run. Answers ContextMenuChoice.
int32_t BuildContextMenu(int32_t kind, const CellContext& context, const MenuCell& cell);

// Shows a menu whose items were built elsewhere (the documents' kinds 200
// and 280) on the same host; `run` executes the chosen item (a disabled one
// runs nothing); `title` names the bar. Answers ContextMenuChoice.
int32_t ShowContextMenuItems(int32_t kind, ContextMenuItems items, const std::function<void(int32_t id)>& run,
                             std::string title = "Context Menu");

// The item-selection and execute events of the host.
void ContextMenuItemHighlighted(const ContextMenuItem& item, QWidget* window);
void ExecuteContextMenuItem(const ContextMenuItem& item);

// Runs context command `id` on the cell through its row and guard; answers
// whether it ran (an id without a row, or refused by its guard, does nothing).
bool RunContextMenuCommand(int32_t id, int32_t parameter, const MenuCell& cell);
// The ids of every row (tests).
std::vector<int32_t> contextMenuCommandIds();

// Selects the multi-cell symbol and shows its menu; Delete asks and deletes.
void ShowMultiCellSymbolMenu(int32_t symbol);

} // namespace relaywright
