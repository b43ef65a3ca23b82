// Every topic number the program can ask the active-help pane for, gathered
// from the program's own tables: the commands, the context menus in many
// contexts, the symbol classes and the fixed topics of its windows.
#pragma once

#include "app/commands/command_table.h"
#include "app/documents/document_rules.h"
#include "app/editing/context_menu_items.h"
#include "app/editing/drawing_tool_state.h"
#include "app/input/interface_modes.h"
#include "app/options/new_project_rules.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <map>
#include <set>
#include <string>

namespace relaywright::help_test {

// Goes down into submenus as well. An id already in the map is left as it is, so the order in
// which callers walk the menus decides which caption stays.
inline void collectItems(const ContextMenuItems& items, std::map<int32_t, std::string>& found)
{
    for (const ContextMenuItem& item : items) {
        found.emplace(item.id, item.caption);
        collectItems(item.items, found);
    }
}

// The context menu items by id (the first caption met), over every menu kind
// and the contexts that change which items a menu holds.
inline std::map<int32_t, std::string> contextMenuItemsById()
{
    std::map<int32_t, std::string> found;
    const int32_t kinds[] = {menukind::kLeftStub,   menukind::kRightStub,      menukind::kTopStub,
                             menukind::kBottomStub, menukind::kTransformer,    menukind::kBlock,
                             menukind::kEmptyPlace, menukind::kRungNumber,     menukind::kContactLocation,
                             menukind::kPowerPoint, menukind::kMultiCellSymbol, menukind::kWireLabel,
                             menukind::kDescriptionLabel};
    // Three symbol references by four paste kinds make 12 contexts, each tried on the 13 kinds
    // above: 156 menus.
    for (const int32_t symbolReference : {0, -1, 5})
        for (const int32_t pasteKind : {0, 1, 2, 3}) {
            CellContext c;
            c.symbolReference = symbolReference;
            ContextMenuValues v;
            v.pasteContentKind = pasteKind;
            v.blockLineStyle = 0;
            for (const int32_t kind : kinds) collectItems(contextMenuItems(kind, c, v), found);
        }
    // Classes 0 to 73 with three assignments, three options and two states make 1332 contexts. A
    // new value of one of these that changes the menu has to be added to its loop, or its items
    // are missed.
    for (int32_t cls = 0; cls < 74; ++cls)
        for (const int32_t assignment : {0, 1, -1})
            for (const int32_t option : {0, 1, 2})
                for (const int32_t state : {0, 1}) {
                    CellContext c;
                    c.symbolReference = 5;
                    c.symbolClass = cls;
                    // Derived from the class, so the menu code never sees a class and a class type
                    // that contradict each other.
                    c.classType = GETCLASSTYPE(cls);
                    c.assignment = assignment;
                    // Assignments 1 and -1 both get group 1; an unassigned symbol stays in group
                    // 0.
                    c.group = assignment == 0 ? 0 : 1;
                    c.numbers[3] = option;
                    c.simulationState = state;
                    SymbolMenuValues v;
                    v.maxFrames = 3;
                    // Tied to the simulation state, so the walk covers off with not highlighted
                    // and on with highlighted, but not the two mixed pairs.
                    v.inHighlightedGroup = state == 1;
                    ContextMenuItems bar;
                    // Puts the items of each menu bit into one bar, so a single collection covers
                    // the whole symbol menu for this context.
                    for (const int32_t bit : symbolMenuBitOrder()) AddSymbolPopupItems(bar, bit, c, v);
                    collectItems(bar, found);
                }
    for (const int32_t kind : {menukind::kDocumentText, menukind::kDocumentObject})
        for (const bool rich : {false, true}) {
            DocumentState s;
            s.document = 0;
            // The caret flags move together: either the caret is in a field and a table, or in
            // neither.
            s.caretInField = s.caretInTable = s.tableAtCaret = rich;
            s.fieldData = rich ? "x" : "";
            for (const int32_t object : {0, 1, 2}) {
                // The state is reused and just the object kind changes, so the caret and field
                // values hold for the three kinds.
                s.objectKind = object;
                collectItems(documentContextMenuItems(kind, s), found);
            }
        }
    return found;
}

// Every topic number: what the pointer's places give and what the commands
// and dialogs show directly.
inline std::set<int32_t> everyAskedTopic()
{
    std::set<int32_t> topics{GETACTIVEHELPID(27, 0, 0, 0, 0)};
    // The index comes before the flag here, while GETACTIVEHELPID takes the flag first: add(1, 5,
    // 1) calls GETACTIVEHELPID(1, 1, 5, 0, 0).
    const auto add = [&topics](int32_t kind, int32_t index, int32_t flag = 0) {
        topics.insert(GETACTIVEHELPID(kind, flag, index, 0, 0));
    };
    // Main menu commands are asked for as kind 4, those of the other bars as kind 6, with the
    // command id as the index.
    for (const CommandRow& row : commandTable()) add(row.bar == CommandBar::MainMenu ? 4 : 6, row.id);
    for (const auto& [id, caption] : contextMenuItemsById()) add(25, id);
    add(1, 0); // an empty cell, the power off
    // Classes whose type is 0 are passed over, except class 1, which is asked for whatever its
    // type. Both flag values are tried for each class kept.
    for (int32_t cls = 1; cls < 74; ++cls)
        if (GETCLASSTYPE(cls) != 0 || cls == 1)
            for (const int32_t flag : {0, 1}) add(1, cls, flag);
    // Adds two runs, 3101 to 3104 and 3111 to 3114. The loop below gives 3200 to 3210 and 3211 to
    // 3221, which join into one unbroken range.
    for (int32_t topic = 3101; topic <= 3104; ++topic) topics.insert({topic, topic + 10});
    for (int32_t topic = 3200; topic <= 3210; ++topic) topics.insert({topic, topic + 11});
    for (int32_t kind = 1; kind <= 4; ++kind) add(24, kind);
    add(7, 1), add(7, 11), add(7, 12);
    for (int32_t n = 1; n <= 4; ++n) add(8, n), add(12, n);
    for (int32_t state = 0; state <= 3; ++state) add(13, state);
    for (int32_t n = 0; n <= 2; ++n) add(14, n);
    add(15, 0), add(16, 0), add(20, 0);
    for (int32_t n = 0; n <= 4; ++n) add(21, n);
    for (int32_t n = 1; n <= kInterfaceModeButtons; ++n) add(34, n);
    // Drawing tools (kind 5), objects (9) and their handles (10) by type.
    for (int32_t type = 1; type <= 20; ++type)
        if (type != 12)
            for (const int32_t kind : {5, 9, 10}) add(kind, type);
    for (const int32_t part : {0, 1, 2, 3, 4, 6}) add(18, part);
    // Counts from 0 and follows kPageCount, so a page added there is walked without a change here;
    // the loops below have fixed bounds.
    for (int32_t page = 0; page < wizard::kPageCount; ++page) add(23, page);
    for (int32_t page = 1; page <= 3; ++page) add(28, page);
    add(29, 0);
    for (int32_t page = 0; page <= 3; ++page) add(30, page);
    // Removes 0 after the calls above, whichever of them gave it, so a caller can treat each
    // number in the set as a topic to look for.
    topics.erase(0);
    return topics;
}

} // namespace relaywright::help_test
