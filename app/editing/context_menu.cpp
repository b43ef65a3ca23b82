/*
 * Shows a context menu modally and runs the command of the item chosen. BuildContextMenu records
 * the kind and cell in one shared module state, builds the items, hands the bar to the host and
 * passes the chosen item to ExecuteContextMenuItem, which looks its id up in the table of context
 * rows. ShowContextMenuItems takes the same path but runs a callback instead of the table. The
 * items live in a bar local to the caller, and the chosen item is a pointer into it, so it must be
 * executed before that bar goes out of scope.
 */
#include "app/editing/context_menu.h"

#include "app/controls/command_bar_services.h"
#include "app/dialogs/form_dialog.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/block_wire_commands.h"
#include "app/editing/cell_selection.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/edit_services.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/multicell_components.h"
#include "app/editing/power_points.h"
#include "app/editing/rung_number_dialog.h"
#include "app/editing/rungs_columns.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_connecting_lines_dialog.h"
#include "app/editing/symbol_menu.h"
#include "app/editing/transformer_dialogs.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help_topics.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace relaywright {

namespace {

// Bits 4 and 5 of LineStyleBits, the dash bits of points 5 and 6; addStubItems tests the same two
// masks to tick Solid or Dashed.
constexpr int32_t kLeftTopDashBit = 0x10, kRightBottomDashBit = 0x20;
// First argument of the FillLine functions; it tells apart rows that otherwise run the same fill,
// such as 21 and 29.
constexpr int32_t kStubOnLeftTop = 0, kStubOnRightBottom = 1;

// ---- the QMenu host ----------------------------------------------------------

class QMenuHost final : public ContextMenuHost {
public:
    // Maps each QAction back to the item it was made from, since exec returns only the action. A
    // dismissed menu gives a null action, which is not in the map, and so nullptr; a popup's
    // heading is not a choice either and gives nullptr too.
    const ContextMenuItem* showPopup(const ContextMenuBar& bar, const MenuHighlightHandler& highlighted) override
    {
        QMenu menu(toQt(bar.title));
        std::map<const QAction*, const ContextMenuItem*> items;
        addItems(menu, bar.items, items, highlighted);
        const QAction* chosen = menu.exec(QCursor::pos());
        const auto found = items.find(chosen);
        return found == items.end() || found->second->popup ? nullptr : found->second;
    }

private:
    static void addItems(QMenu& menu, const ContextMenuItems& list, std::map<const QAction*, const ContextMenuItem*>& items,
                         const MenuHighlightHandler& highlighted)
    {
        // The map is captured by reference, which holds because the menu is modal and dies with
        // the map when showPopup returns. Each popup connects its own signal, so the handler
        // receives the window that holds the item.
        QObject::connect(&menu, &QMenu::hovered, &menu, [&items, &menu, highlighted](QAction* action) {
            const auto found = items.find(action);
            if (found != items.end()) highlighted(*found->second, &menu);
        });
        for (const ContextMenuItem& item : list) {
            // The test for an empty menu keeps a first item marked as a group start from putting a
            // separator at the top.
            if (item.beginGroup && !menu.actions().isEmpty()) menu.addSeparator();
            QAction* action = nullptr;
            if (item.popup) {
                QMenu* popup = menu.addMenu(toQt(item.caption));
                addItems(*popup, item.items, items, highlighted);
                // A popup is represented by its menu action, so it can be disabled and reported as
                // highlighted like a plain item.
                action = popup->menuAction();
            } else {
                action = menu.addAction(toQt(item.caption));
                // Only a ticked item becomes checkable, so an unticked one is shown as a plain
                // row.
                action->setCheckable(item.checked);
                action->setChecked(item.checked);
            }
            action->setEnabled(item.enabled);
            // Stores the address of the element in the bar's own list, not of a copy, so the
            // pointer outlives this menu.
            items[action] = &item;
        }
    }
};

// State shared by the menu functions. The kind and cell are kept from startMenu until the chosen
// item runs, and openBar is set only during showPopup.
struct MenuModule {
    ContextMenuState state;
    int32_t kind = 0;
    ContextMenuHost* host = nullptr;
    const ContextMenuBar* openBar = nullptr; // while the host shows it
};

MenuModule& module()
{
    static MenuModule instance;
    return instance;
}

// Falls back to a QMenu host created on first use, so the menus work without SetContextMenuHost
// ever being called.
ContextMenuHost& host()
{
    static QMenuHost qmenuHost;
    return module().host ? *module().host : qmenuHost;
}

// ---- the commands ------------------------------------------------------------
void redraw() { RedrawDiagramWindows(); }

// A change of the cell that cannot be undone.
void markChanged()
{
    SetDiagramModified();
    ResetUndoRedo();
}

// Reads the record, lets `change` edit the local copy and writes it back before the redraw, which
// would otherwise show the old cell. `change` is a plain function pointer, so the lambdas given to
// it cannot capture. The undo history is reset by markChanged.
void changeCell(const MenuCell& at, void (*change)(rw::LADINDEX&))
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    change(cell);
    SETLADINDEX(at.rung, at.plane, at.column, cell);
    markChanged();
    redraw();
}

// The Edit menu's rows run cut, copy, delete, paste and the templates.
void runEditRow(int32_t menuId)
{
    // Goes through the main menu command, so without a program window the row does nothing.
    if (programWindow()) RunMainMenuCommand(menuId);
}

void deleteSymbol(const MenuCell& at)
{
    // The diagram counts as modified only if DeleteSymbol reports success, but the redraw happens
    // either way.
    if (DeleteSymbol(at.rung, at.plane, at.column)) SetDiagramModified();
    redraw();
}

// The power-point and transformer commands of the cell menus.
void runPowerPointCommand(int32_t id, const MenuCell& at)
{
    const int32_t r = at.rung, p = at.plane, c = at.column;
    switch (id) {
    case 137: RotateTransformer(r, p, c); return;
    case 140: DeleteTransformer(r, p, c); return;
    // The last argument is the power type to convert to: 181 gives 3, 182 gives 1, 183 gives 2 and
    // 184 gives 7. addPowerPointItems switches on the same codes to leave out the type the set
    // already has.
    case 181: ConvertPowerPointSetType(r, p, c, 3); return;
    case 182: ConvertPowerPointSetType(r, p, c, 1); return;
    case 183: ConvertPowerPointSetType(r, p, c, 2); return;
    case 184: ConvertPowerPointSetType(r, p, c, 7); return;
    case 185: ChangePowerPointFlowColor(r, p, c); return;
    case 187: RemovePowerPointSet(r, p, c); return;
    default: return;
    }
}

void printBlock()
{
    const rw::HighlightedArea& a = highlightedArea();
    // The limits are inclusive: a block starting at rung 5 and spanning 3 is previewed as 5 to 7.
    // Nothing happens when no preview service is set.
    if (const auto& preview = editServices().previewBlock)
        preview(a.FirstRung, a.FirstRung + a.RungsSpanned - 1, a.FirstColumn, a.FirstColumn + a.ColumnsSpanned - 1);
}

void changeWireColours(const MenuCell& at)
{
    // Command 186 appears in both the transformer and the power-point menu, so the cell decides
    // which dialog opens.
    if (ISCELLPARTOFXFMR(GETLADINDEXSYMBOLPTR(at.rung, at.plane, at.column)) != 0)
        ShowXfmrWireStylesDialog(at.rung, at.plane, at.column);
    else
        ShowSymbolConnectingLinesDialog(at.rung, at.plane, at.column);
}

// One command: its id, whether CanChangeDiagram must agree first, and the function to run. That
// function gets the id so that one helper can serve several rows, and the parameter for rows such
// as 151 that need a value.
struct ContextRow {
    int32_t id;
    bool changesDiagram;
    void (*run)(int32_t id, int32_t parameter, const MenuCell& at);
};

using P = int32_t;
// The table is built once. Ids must be unique, because the lookup stops at the first match. Left
// and top stubs have separate ids for the same action (23 and 38, 24 and 39), as do right and
// bottom ones (31 and 44). Id 193 has no row; ShowMultiCellSymbolMenu handles it.
const std::vector<ContextRow>& contextRows()
{
    static const std::vector<ContextRow> rows{
        {10, true, [](P, P, const MenuCell& at) { EraseWireCell(at.rung, at.plane, at.column); redraw(); }},
        {11, true, [](P, P, const MenuCell& at) { DELETEALLCELLTEXT(at.rung, at.plane, at.column); markChanged(); redraw(); }},
        {12, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.WireLabelFlags ^= 1; }); }},
        {13, true, [](P, P, const MenuCell& at) { ShowSymbolConnectingLinesDialog(at.rung, at.plane, at.column); }},
        {14, true, [](P, P, const MenuCell& at) { EditDescriptionInPlace(at.window, at.rung, at.plane, at.column); }},
        {21, true, [](P, P, const MenuCell& at) { FillLineLeft(kStubOnLeftTop, at.rung, at.column); }},
        {29, true, [](P, P, const MenuCell& at) { FillLineLeft(kStubOnRightBottom, at.rung, at.column); }},
        {22, true, [](P, P, const MenuCell& at) { FillLineRight(kStubOnLeftTop, at.rung, at.column); }},
        {30, true, [](P, P, const MenuCell& at) { FillLineRight(kStubOnRightBottom, at.rung, at.column); }},
        {36, true, [](P, P, const MenuCell& at) { FillLineUp(kStubOnLeftTop, at.rung, at.column); }},
        {42, true, [](P, P, const MenuCell& at) { FillLineUp(kStubOnRightBottom, at.rung, at.column); }},
        {37, true, [](P, P, const MenuCell& at) { FillLineDown(kStubOnLeftTop, at.rung, at.column); }},
        {43, true, [](P, P, const MenuCell& at) { FillLineDown(kStubOnRightBottom, at.rung, at.column); }},
        {23, true, [](P, P, const MenuCell& at) { ToggleLeftTopLine(at.rung, at.plane, at.column); }},
        {38, true, [](P, P, const MenuCell& at) { ToggleLeftTopLine(at.rung, at.plane, at.column); }},
        {31, true, [](P, P, const MenuCell& at) { ToggleRightBottomLine(at.rung, at.plane, at.column); }},
        {44, true, [](P, P, const MenuCell& at) { ToggleRightBottomLine(at.rung, at.plane, at.column); }},
        {24, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits &= ~kLeftTopDashBit; }); }},
        {39, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits &= ~kLeftTopDashBit; }); }},
        {25, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits |= kLeftTopDashBit; }); }},
        {40, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits |= kLeftTopDashBit; }); }},
        {32, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits &= ~kRightBottomDashBit; }); }},
        {45, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits &= ~kRightBottomDashBit; }); }},
        {33, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits |= kRightBottomDashBit; }); }},
        {46, true, [](P, P, const MenuCell& at) { changeCell(at, [](rw::LADINDEX& c) { c.LineStyleBits |= kRightBottomDashBit; }); }},
        {137, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {140, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {181, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {182, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {183, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {184, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {185, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {187, true, [](P id, P, const MenuCell& at) { runPowerPointCommand(id, at); }},
        {138, true, [](P, P, const MenuCell& at) { ChangeXfmrPowerFlowColors(at.rung, at.plane, at.column); }},
        {139, true, [](P, P, const MenuCell& at) { ShowXfmrConnectionLabelsDialog(at.rung, at.plane, at.column); }},
        {186, true, [](P, P, const MenuCell& at) { changeWireColours(at); }},
        {142, true, [](P, P, const MenuCell&) { runEditRow(129); }},
        {191, true, [](P, P, const MenuCell&) { runEditRow(129); }},
        {143, false, [](P, P, const MenuCell&) { runEditRow(130); }},
        {192, false, [](P, P, const MenuCell&) { runEditRow(130); }},
        {144, true, [](P, P, const MenuCell&) { runEditRow(132); }},
        {155, true, [](P, P, const MenuCell&) { runEditRow(131); }},
        {148, false, [](P, P, const MenuCell&) { runEditRow(137); }},
        {156, true, [](P, P, const MenuCell&) { runEditRow(136); }},
        {145, false, [](P, P, const MenuCell&) { ClearSelectionAndRedraw(); }},
        {146, true, [](P, P, const MenuCell&) { SetBlockLineStyle(0); }},
        {147, true, [](P, P, const MenuCell&) { SetBlockLineStyle(1); }},
        {149, false, [](P, P, const MenuCell&) { printBlock(); }},
        {151, true, [](P, P style, const MenuCell&) { ChangeBlockWireColour(style); }},
        {152, true, [](P, P, const MenuCell&) { ClearBlockWireLabels(); }},
        {153, true, [](P, P, const MenuCell&) { LockOrUnlockBlockWireLabels(); }},
        {161, true, [](P, P, const MenuCell& at) { ShowRungNumberOptions(at.rung, at.plane, at.column); }},
        {162, true, [](P, P, const MenuCell& at) { FillWithRungNumbers(at.rung, at.plane, at.column); }},
        {163, true, [](P, P, const MenuCell& at) { deleteSymbol(at); }},
        {171, true, [](P, P, const MenuCell& at) { deleteSymbol(at); }},
    };
    return rows;
}

} // namespace

// The pointer is kept, not owned, so a host must stay alive until it is replaced or reset with
// nullptr.
void SetContextMenuHost(ContextMenuHost* host) { module().host = host; }

const ContextMenuState& contextMenuState() { return module().state; }

namespace {

void startMenu(int32_t kind, const MenuCell& cell)
{
    MenuModule& m = module();
    // Cleared before the menu shows, so that a dismissed menu answers 0 and not the choice of the
    // previous one.
    m.state.ContextMenuChoice = 0;
    activeHelpHover().popupMenu.reset();
    m.state.cell = cell;
    m.kind = kind;
}

const ContextMenuItem* showOpenBar(const ContextMenuBar& bar)
{
    MenuModule& m = module();
    // Lets OpenContextMenuItemEnabled look into the menu while the host blocks; it is cleared
    // afterwards because the bar belongs to the caller and is about to go.
    m.openBar = &bar;
    const ContextMenuItem* chosen = host().showPopup(bar, ContextMenuItemHighlighted);
    m.openBar = nullptr;
    return chosen;
}

// Searches depth first and returns the first match. The wire colour entries all carry id 151, so a
// search for 151 finds the first of them.
const ContextMenuItem* findItem(const ContextMenuItems& items, int32_t id)
{
    for (const ContextMenuItem& item : items) {
        if (item.id == id) return &item;
        if (const ContextMenuItem* inner = findItem(item.items, id)) return inner;
    }
    return nullptr;
}

} // namespace

bool OpenContextMenuItemEnabled(int32_t id)
{
    const ContextMenuBar* bar = module().openBar;
    // With no menu open the answer is false. Only the item's own flag counts, not that of the
    // popup around it.
    const ContextMenuItem* item = bar != nullptr ? findItem(bar->items, id) : nullptr;
    return item != nullptr && item->enabled;
}

int32_t BuildContextMenu(int32_t kind, const CellContext& context, const MenuCell& cell)
{
    startMenu(kind, cell);
    ContextMenuBar bar;
    bar.items = contextMenuItems(kind, context, readContextMenuValues(kind, context, cell.rung, cell.plane, cell.column));
    // The bar is still in scope here, so the chosen pointer is valid while the item executes.
    if (const ContextMenuItem* chosen = showOpenBar(bar)) ExecuteContextMenuItem(*chosen);
    return module().state.ContextMenuChoice;
}

// Runs a ready-made list on the shared host. The cell is reset to a blank one, since these items
// act through `run` and not on a diagram cell. `run` is called without a test, so it must hold a
// function.
int32_t ShowContextMenuItems(int32_t kind, ContextMenuItems items, const std::function<void(int32_t id)>& run,
                             std::string title)
{
    startMenu(kind, MenuCell{});
    ContextMenuBar bar;
    bar.title = std::move(title);
    bar.items = std::move(items);
    const ContextMenuItem* chosen = showOpenBar(bar);
    if (chosen == nullptr || !chosen->enabled) return 0;
    // Set before `run`, so the callback can already read the choice from contextMenuState.
    module().state.ContextMenuChoice = std::atoi(chosen->parameter.c_str());
    run(chosen->id);
    WaitForMouseRelease();
    return module().state.ContextMenuChoice;
}

void ContextMenuItemHighlighted(const ContextMenuItem& item, QWidget* window)
{
    ResetLibraryToolTip();
    activeHelpHover().popupMenu.highlight(item.id, window);
}

void ExecuteContextMenuItem(const ContextMenuItem& item)
{
    MenuModule& m = module();
    // The choice is the item's parameter, not its id. A wire colour entry with id 151 and
    // parameter "4" leaves 4 here, and 4 is what its row receives as the style.
    m.state.ContextMenuChoice = std::atoi(item.parameter.c_str());
    // The symbol menu's items act through ExecuteSymbolMenuCommand once the
    // menu has closed; running id 14 here too would open the editor twice.
    if (m.kind != menukind::kSymbol) RunContextMenuCommand(item.id, m.state.ContextMenuChoice, m.state.cell);
    WaitForMouseRelease();
}

// Finds the row and asks CanChangeDiagram only if the row changes the diagram, so copy (143) or
// unselect (145) works even when changes are refused. True means that the command was started, not
// that it altered anything.
bool RunContextMenuCommand(int32_t id, int32_t parameter, const MenuCell& cell)
{
    const auto& rows = contextRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const ContextRow& r) { return r.id == id; });
    if (row == rows.end() || (row->changesDiagram && !CanChangeDiagram())) return false;
    row->run(id, parameter, cell);
    return true;
}

std::vector<int32_t> contextMenuCommandIds()
{
    std::vector<int32_t> ids;
    for (const ContextRow& row : contextRows()) ids.push_back(row.id);
    return ids;
}

// The selection is made and drawn before the menu opens, so the user sees what it applies to and
// Cut and Copy have it to work on. The blank cell is enough because rows 191 and 192 ignore their
// cell.
void ShowMultiCellSymbolMenu(int32_t symbol)
{
    ClearAllSelections();
    SelectMultiCellSymbol(symbol);
    RedrawDiagramWindows();
    constexpr int32_t kDeleteMultiCellSymbol = 193;
    // Id 193 has no row and so does nothing inside BuildContextMenu, but its parameter is its id
    // and comes back as the choice. The guard a row would apply is therefore asked here.
    if (BuildContextMenu(menukind::kMultiCellSymbol, CellContext{}, MenuCell{}) == kDeleteMultiCellSymbol &&
        CanChangeDiagram())
        ConfirmDeleteMultiCellSymbol(symbol);
}

} // namespace relaywright
