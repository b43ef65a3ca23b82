#pragma once
// The items of the diagram context menus as plain functions of the menu kind,
// the clicked cell's context and the engine values they read: ids, captions,
// group lines, check marks and parameters. The symbol menu (kind 47) is made
// of item groups chosen by the bits of the symbol class's menu information.

#include "app/display/cell_context.h"
#include "app/editing/wire_colour_items.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct ContextMenuItem {
    int32_t id = 0;
    std::string caption;
    bool beginGroup = false;
    bool enabled = true;
    bool checked = false;
    bool popup = false;
    std::string parameter; // the item's id as text, a symbol command number, or empty
    std::vector<ContextMenuItem> items; // a popup's items
};
using ContextMenuItems = std::vector<ContextMenuItem>;

// The menu kinds the openers pass.
namespace menukind {
inline constexpr int32_t kLeftStub = 20, kRightStub = 28, kTopStub = 35, kBottomStub = 41; // by plane 1, 1, 0, 0
inline constexpr int32_t kSymbol = 47, kTransformer = 136, kBlock = 141, kEmptyPlace = 154, kRungNumber = 160,
                         kContactLocation = 170, kPowerPoint = 180, kMultiCellSymbol = 190, kWireLabel = 195,
                         kDescriptionLabel = 196;
} // namespace menukind

// What the symbol item groups read besides the cell context.
struct SymbolMenuValues {
    uint64_t menuBits = 0;          // the class's menu information, bit n = group n
    bool workbookPermitted = true;  // permission flag 4 reads 0
    bool scriptPermitted = true;    // permission flag 9 reads 0
    std::string classTypeName;      // trimmed, from the global data file
    int32_t maxFrames = 0;          // of the class
    bool normallyClosedClass = false;
    bool inHighlightedGroup = false; // the cell belongs to the engine's highlight group 0
    bool switchGroupMemberAssigned = false;
};

// What the other kinds read.
struct ContextMenuValues {
    SymbolMenuValues symbol;
    int32_t blockLineStyle = -2; // of the highlighted block: 0 solid, 1 dashed, -1 mixed, -2 no line
    std::vector<WireColourItem> wireColours; // named entries of the wire colour table
    int32_t pasteContentKind = 0; // 0 nothing, 1 drawing objects, 2 cells, 3 both
    int32_t plane = 0;            // of the clicked cell
    int32_t powerType = 0;        // of the clicked power point's set
};

// The items of menu `kind` (the top level of the "Context Menu" bar).
ContextMenuItems contextMenuItems(int32_t kind, const CellContext& context, const ContextMenuValues& values);

// The symbol menu's groups in the order they are added.
const std::vector<int32_t>& symbolMenuBitOrder();
// Adds the items of symbol item group `bit`.
void AddSymbolPopupItems(ContextMenuItems& bar, int32_t bit, const CellContext& context,
                         const SymbolMenuValues& values);

// Reads the values of menu `kind` for the cell from the engine and the program.
ContextMenuValues readContextMenuValues(int32_t kind, const CellContext& context, int32_t rung, int32_t plane,
                                        int32_t column);

} // namespace relaywright
