/*
 * Holds the menu tables and computes from a MenuInput which items are enabled, and for some of
 * them the caption or check mark. Ids tie everything together: an item names its menu, and
 * menuStates picks the rule function for that menu. itemEnabled takes the same path for a single
 * command, so a shortcut and an opened menu cannot disagree. The functions keep no state of their
 * own; the tables are built once and stay unchanged.
 */
#include "app/symbols/library_menu_rules.h"

#include "app/symbols/library_tabs.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright::librarymenu {

const std::vector<Menu>& menus()
{
    static const std::vector<Menu> list{
        {kFileMenu, "&File"}, {kEditMenu, "&Edit"}, {kTabsMenu, "&Tabs"}, {kViewMenu, "&View"}};
    return list;
}

// The order here is the menu order and differs from the order of the ids, so entries are looked up
// by id and not by position. The last two values of a row are beginsGroup and checkable.
const std::vector<Item>& items()
{
    static const std::vector<Item> list{
        {kNewSymbol, kFileMenu, "&New Symbol...", "", false, false},
        {kNewLibrary, kFileMenu, "New &Library...", "", true, false},
        {kRenameLibrary, kFileMenu, "&Rename Library...", "", false, false},
        {kDeleteLibrary, kFileMenu, "&Delete Library...", "", false, false},
        {kMergeLibrary, kFileMenu, "Merge A Library...", "", true, false},
        {kSetLibraryPath, kFileMenu, "Set Library &Path...", "", true, false},
        {kResetLibraryPath, kFileMenu, "ReSet Library Path To Default Location...", "", false, false},
        {kEditSymbol, kEditMenu, "&Edit Symbol...", "", false, false},
        {kCut, kEditMenu, "Cu&t", "Ctrl+X", true, false},
        {kCopy, kEditMenu, "&Copy", "Ctrl+C", false, false},
        {kPaste, kEditMenu, "&Paste", "Ctrl+V", false, false},
        {kDelete, kEditMenu, "&Delete...", "Del", false, false},
        {kAddSearchWords, kEditMenu, "Add New Search Words..", "", true, false},
        {kRemoveSearchWords, kEditMenu, "Remove Selected Search Words...", "", false, false},
        {kResetSearchWords, kEditMenu, "Reset Search Words...", "", false, false},
        {kSelectAll, kEditMenu, "Select &All", "Ctrl+A", true, false},
        {kUnselect, kEditMenu, "&Unselect", "", false, false},
        {kAddTab, kTabsMenu, "&Add New Tab...", "", false, false},
        {kRenameTab, kTabsMenu, "Change Tab Name...", "", false, false},
        {kDeleteTab, kTabsMenu, "Delete Tab...", "", false, false},
        {kColorDescriptions, kViewMenu, "Color Descriptions", "", false, false},
        {kShowClassColors, kViewMenu, "Show Class Colors", "", false, true},
        {kFindSymbol, kViewMenu, "Find Symbol In Library By Symbol Name...", "Ctrl+F", true, false},
    };
    return list;
}

// The pointer refers to the static table and stays valid for the whole run. Ids without a row, the
// menu ids among them, give nullptr.
const Item* item(int32_t id)
{
    const auto& list = items();
    const auto found = std::find_if(list.begin(), list.end(), [id](const Item& entry) { return entry.id == id; });
    return found == list.end() ? nullptr : &*found;
}

// Compares the library's name, not its file name: " Trash Can " matches, TRASH_CA does not.
bool isTrashCan(std::string_view libraryName)
{
    return rw::codepage::toUpper(rw::le::trim(std::string(libraryName))) == kTrashCanName;
}

std::vector<ItemState> fileMenuStates(const MenuInput& in)
{
    const bool named = !rw::le::trim(in.libraryName).empty();
    const bool trash = isTrashCan(in.libraryName);
    // The trash can counts as a library that can be emptied but not renamed, merged into or given
    // new symbols.
    const bool ownLibrary = in.libraryChosen && named && !trash;
    return {
        {kNewSymbol, ownLibrary},
        {kNewLibrary, true},
        {kRenameLibrary, ownLibrary},
        {kDeleteLibrary, in.libraryChosen && named && in.symbolCount > 0,
         trash ? "&Empty Trash Can..." : "&Delete Library..."},
        {kMergeLibrary, ownLibrary},
        {kSetLibraryPath, true},
        {kResetLibraryPath, !in.defaultFolder},
    };
}

// The rules turn on n being 0, 1 or more. Editing needs one definite symbol: the selected one when
// n is 0, or the only member of the multiple selection when n is 1. Paste ignores the selection
// and asks for a named library and a filled clipboard.
std::vector<ItemState> editMenuStates(const MenuInput& in)
{
    const int32_t n = in.selectionCount;
    const bool some = n >= 1;
    const bool named = !rw::le::trim(in.libraryName).empty();
    const char* deleteCaption = n == 0 ? "&Delete" : n == 1 ? "&Delete Symbol..." : "&Delete Selected Symbols...";
    // From two symbols on, only the counts are compared: 5 of 8 leaves the item on, 5 of 5 turns
    // it off. With 1 of 1 it stays on, because n below 2 only asks whether cells are shown.
    const bool selectAll = n >= 2 ? n != in.cellsShown : in.cellsShown > 0;
    return {
        {kEditSymbol, n == 0 ? in.symbolSelected : n == 1},
        {kCut, some},
        {kCopy, some},
        {kPaste, named && in.clipboardFilled},
        {kDelete, some, deleteCaption},
        {kAddSearchWords, some},
        {kRemoveSearchWords, some},
        {kResetSearchWords, some},
        {kSelectAll, selectAll},
        {kUnselect, n >= 2},
    };
}

std::vector<ItemState> viewMenuStates(const MenuInput& in)
{
    return {
        {kColorDescriptions, true},
        {kShowClassColors, true, std::nullopt, in.showClassColors},
        {kFindSymbol, in.symbolCount > 0},
    };
}

std::vector<ItemState> tabsMenuStates(const MenuInput& in)
{
    return {
        {kAddTab, in.tabCount < static_cast<int32_t>(kMostLibraryTabs)},
        {kRenameTab, !in.allTabSelected},
        {kDeleteTab, !in.allTabSelected},
    };
}

std::vector<ItemState> menuStates(int32_t menuId, const MenuInput& in)
{
    switch (menuId) {
    case kFileMenu: return fileMenuStates(in);
    case kEditMenu: return editMenuStates(in);
    case kViewMenu: return viewMenuStates(in);
    case kTabsMenu: return tabsMenuStates(in);
    default: return {};
    }
}

// Computes the states of the item's whole menu and picks one. An unknown id counts as disabled.
bool itemEnabled(int32_t id, const MenuInput& in)
{
    const Item* entry = item(id);
    if (!entry) return false;
    for (const ItemState& state : menuStates(entry->menu, in))
        if (state.id == id) return state.enabled;
    return false;
}

// Unlike the other state lists, this one mixes menu ids with item ids. They share one enum without
// overlapping, so a single list can switch off whole menus and single File items.
std::vector<ItemState> loadingStates(bool defaultFolder)
{
    return {
        {kFileMenu, true},         {kNewSymbol, false},      {kNewLibrary, true},
        {kRenameLibrary, false},   {kDeleteLibrary, false},  {kMergeLibrary, false},
        {kSetLibraryPath, true},   {kResetLibraryPath, !defaultFolder},
        {kEditMenu, false},        {kViewMenu, false},       {kTabsMenu, false},
    };
}

} // namespace relaywright::librarymenu
