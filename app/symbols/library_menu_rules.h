#pragma once
// The library window's menu bar as data (menus, items, captions, keys) and
// its enabling as plain functions of the window's state: what a menu shows
// when it opens, and what an Edit command checks before it runs, so its key
// obeys the same rules as its item.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright::librarymenu {

enum Id : int32_t {
    kFileMenu = 1,
    kEditMenu = 2,
    kViewMenu = 3,
    kTabsMenu = 5,
    kNewSymbol = 10,
    kNewLibrary = 11,
    kRenameLibrary = 12,
    kDeleteLibrary = 13,
    kSetLibraryPath = 14,
    kMergeLibrary = 15,
    kResetLibraryPath = 16,
    kEditSymbol = 20,
    kCut = 21,
    kCopy = 22,
    kPaste = 23,
    kDelete = 24,
    kSelectAll = 25,
    kUnselect = 26,
    kAddSearchWords = 27,
    kRemoveSearchWords = 28,
    kResetSearchWords = 29,
    kColorDescriptions = 30,
    kShowClassColors = 31,
    kFindSymbol = 32,
    kAddTab = 40,
    kRenameTab = 41,
    kDeleteTab = 42,
};

inline constexpr const char* kTrashCanName = "TRASH CAN";
inline constexpr const char* kTrashCanFileName = "TRASH_CA";

struct Menu {
    int32_t id;
    const char* caption;
};
struct Item {
    int32_t id;
    int32_t menu;
    const char* caption;
    const char* key; // QKeySequence text, "" none
    bool beginsGroup;
    bool checkable;
};
// The menus in bar order and their items in menu order.
const std::vector<Menu>& menus();
const std::vector<Item>& items();
const Item* item(int32_t id);

// What the rules read.
struct MenuInput {
    bool libraryChosen = false;   // the chooser has a current entry
    std::string libraryName;      // of the library shown ("" none)
    int32_t symbolCount = 0;      // symbols of the library shown
    bool defaultFolder = true;    // the library folder is the default one
    int32_t selectionCount = 0;   // n: symbols in the multiple selection
    bool symbolSelected = false;  // a selected symbol exists
    int32_t cellsShown = 0;       // symbols the search shows
    bool clipboardFilled = false; // a copy was written in this run
    bool showClassColors = true;
    int32_t tabCount = 1;
    bool allTabSelected = true;
};

struct ItemState {
    int32_t id;
    bool enabled;
    std::optional<std::string> caption{};
    std::optional<bool> checked{};
    bool operator==(const ItemState&) const = default;
};

bool isTrashCan(std::string_view libraryName);
std::vector<ItemState> fileMenuStates(const MenuInput& in);
std::vector<ItemState> editMenuStates(const MenuInput& in);
std::vector<ItemState> viewMenuStates(const MenuInput& in);
std::vector<ItemState> tabsMenuStates(const MenuInput& in);
// The states of the menu `menuId`'s items.
std::vector<ItemState> menuStates(int32_t menuId, const MenuInput& in);
// Whether item `id` is enabled under `in`.
bool itemEnabled(int32_t id, const MenuInput& in);

// While a library loads: File with New Library and Set Library Path (and the
// reset while the folder is not the default), the rest of File and the
// menus Edit, View and Tabs off.
std::vector<ItemState> loadingStates(bool defaultFolder);

} // namespace relaywright::librarymenu
