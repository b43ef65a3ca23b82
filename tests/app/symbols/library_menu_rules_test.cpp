/*
 * Checks which library menu commands are enabled, how they are captioned and how search word lists
 * are edited, all as plain functions with no menu on screen. A MenuInput describes the state of
 * the library; the state functions turn it into a list of ItemStates, and itemEnabled answers for
 * one command from the same kind of input. The menu tests mostly start from libraryWith, change
 * single fields and ask again, so an answer can be tied to the field that moved. The last test
 * works on word lists and needs no MenuInput.
 */
#include "app/symbols/library_commands.h"
#include "app/symbols/library_menu_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace relaywright {
namespace {

namespace lm = librarymenu;

// Fields not set here keep their defaults, and the tests below count on them: the clipboard is not
// filled, the folder is the default one and the All tab is selected. symbolSelected follows the
// count, so a selected symbol without a multiple selection has to be set by hand.
lm::MenuInput libraryWith(int32_t selected, int32_t shown)
{
    lm::MenuInput in;
    in.libraryChosen = true;
    in.libraryName = "STANDARD LIBRARY";
    in.symbolCount = 40;
    in.selectionCount = selected;
    in.symbolSelected = selected > 0;
    in.cellsShown = shown;
    return in;
}

// Returns a reference into the list passed in, so a result taken from a temporary list must be
// used within the same expression. An unknown id is recorded as a failure without stopping the
// test, since a function that returns a value cannot use the fatal assertions; the static fallback
// gives the reference something that outlives the call.
const lm::ItemState& stateOf(const std::vector<lm::ItemState>& states, int32_t id)
{
    for (const lm::ItemState& state : states)
        if (state.id == id) return state;
    static const lm::ItemState none{0, false};
    ADD_FAILURE() << "no state for " << id;
    return none;
}

TEST(LibraryMenuRules, EveryItemSitsInItsMenuOnceWithTheKeysOfTheEditAndViewCommands)
{
    std::set<int32_t> ids;
    for (const lm::Item& item : lm::items()) {
        // insert reports false in its second member when the id was there before, which catches an
        // item listed twice.
        EXPECT_TRUE(ids.insert(item.id).second) << item.id;
        // The ids carry the menu: below 20 is File, the 20s are Edit, the 30s View, and 40 and up
        // Tabs. A new item needs an id from the range of its menu.
        EXPECT_EQ(item.menu, item.id < 20 ? lm::kFileMenu : item.id < 30 ? lm::kEditMenu
                                                       : item.id < 40 ? lm::kViewMenu
                                                                      : lm::kTabsMenu)
            << item.id;
    }
    EXPECT_EQ(ids.size(), 23u);
    EXPECT_STREQ(lm::item(lm::kCut)->key, "Ctrl+X");
    EXPECT_STREQ(lm::item(lm::kDelete)->key, "Del");
    EXPECT_STREQ(lm::item(lm::kFindSymbol)->key, "Ctrl+F");
    EXPECT_STREQ(lm::item(lm::kNewSymbol)->key, "");
    EXPECT_EQ(lm::menus().size(), 4u);
    // The order of the menus is not that of the ids: Tabs has the highest ids but stands third.
    EXPECT_STREQ(lm::menus()[2].caption, "&Tabs");
}

// The Edit menu by the number n of symbols in the multiple selection.
TEST(LibraryMenuRules, EditItemsFollowTheSelectionCount)
{
    struct Case {
        int32_t n, shown;
        bool editSymbol, cutCopyDelete, selectAll, unselect;
        const char* deleteCaption;
    };
    // Editing needs exactly one symbol, cutting and deleting at least one, and unselecting at
    // least two. Select All goes off once all shown cells are in a selection of several (12 of
    // 12), but stays on for a single symbol even when it is the one cell shown (1 of 1).
    const Case cases[] = {
        {0, 0, false, false, false, false, "&Delete"},
        {0, 12, false, false, true, false, "&Delete"},
        {1, 12, true, true, true, false, "&Delete Symbol..."},
        {1, 1, true, true, true, false, "&Delete Symbol..."},
        {2, 12, false, true, true, true, "&Delete Selected Symbols..."},
        {12, 12, false, true, false, true, "&Delete Selected Symbols..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " shown " << c.shown);
        const auto states = lm::editMenuStates(libraryWith(c.n, c.shown));
        EXPECT_EQ(stateOf(states, lm::kEditSymbol).enabled, c.editSymbol);
        // These six commands share one condition, so one column of the table covers them.
        for (int32_t id : {lm::kCut, lm::kCopy, lm::kDelete, lm::kAddSearchWords, lm::kRemoveSearchWords,
                           lm::kResetSearchWords})
            EXPECT_EQ(stateOf(states, id).enabled, c.cutCopyDelete) << id;
        EXPECT_EQ(stateOf(states, lm::kSelectAll).enabled, c.selectAll);
        EXPECT_EQ(stateOf(states, lm::kUnselect).enabled, c.unselect);
        EXPECT_EQ(stateOf(states, lm::kDelete).caption, c.deleteCaption);
    }
    lm::MenuInput selectedOnly = libraryWith(0, 12);
    // libraryWith(0, 12) leaves this flag false; setting it alone shows that Edit Symbol looks at
    // the selected symbol and not just at the count.
    selectedOnly.symbolSelected = true;
    EXPECT_TRUE(lm::itemEnabled(lm::kEditSymbol, selectedOnly)) << "a selected symbol without a multiple selection";
}

TEST(LibraryMenuRules, PasteWaitsForACopyAndALibrary)
{
    lm::MenuInput in = libraryWith(1, 12);
    EXPECT_FALSE(lm::itemEnabled(lm::kPaste, in));
    // The input is changed one field at a time, so each of the three answers hangs on the field
    // changed just before it.
    in.clipboardFilled = true;
    EXPECT_TRUE(lm::itemEnabled(lm::kPaste, in));
    in.libraryName = "";
    EXPECT_FALSE(lm::itemEnabled(lm::kPaste, in));
}

TEST(LibraryMenuRules, TheTrashCanEmptiesInsteadOfBeingDeletedAndTakesNoNewSymbols)
{
    lm::MenuInput in = libraryWith(1, 12);
    auto states = lm::fileMenuStates(in);
    EXPECT_EQ(stateOf(states, lm::kDeleteLibrary).caption, "&Delete Library...");
    for (int32_t id : {lm::kNewSymbol, lm::kRenameLibrary, lm::kMergeLibrary, lm::kDeleteLibrary})
        EXPECT_TRUE(stateOf(states, id).enabled) << id;
    EXPECT_FALSE(stateOf(states, lm::kResetLibraryPath).enabled) << "the default folder";

    // The trailing blank is deliberate input: the trash can must be recognised by its name even
    // when the name is padded. Changing the folder in the same step affects the reset command
    // alone.
    in.libraryName = "Trash Can ";
    in.defaultFolder = false;
    states = lm::fileMenuStates(in);
    EXPECT_EQ(stateOf(states, lm::kDeleteLibrary).caption, "&Empty Trash Can...");
    EXPECT_TRUE(stateOf(states, lm::kDeleteLibrary).enabled);
    for (int32_t id : {lm::kNewSymbol, lm::kRenameLibrary, lm::kMergeLibrary})
        EXPECT_FALSE(stateOf(states, id).enabled) << id;
    EXPECT_TRUE(stateOf(states, lm::kResetLibraryPath).enabled);
    // The trash can held 40 symbols until here, which is why its command was enabled; without
    // symbols there is nothing to empty.
    in.symbolCount = 0;
    EXPECT_FALSE(lm::itemEnabled(lm::kDeleteLibrary, in)) << "an empty trash can";

    // A default MenuInput stands for no library chosen. Commands that act on a library go off,
    // while creating one and setting the path stay on, since they are the way out of that state.
    lm::MenuInput none;
    for (int32_t id : {lm::kNewSymbol, lm::kRenameLibrary, lm::kMergeLibrary, lm::kDeleteLibrary})
        EXPECT_FALSE(lm::itemEnabled(id, none)) << id;
    EXPECT_TRUE(lm::itemEnabled(lm::kNewLibrary, none));
    EXPECT_TRUE(lm::itemEnabled(lm::kSetLibraryPath, none));
    EXPECT_FALSE(lm::itemEnabled(lm::kFindSymbol, none));
}

TEST(LibraryMenuRules, TabsAndViewItems)
{
    lm::MenuInput in = libraryWith(1, 12);
    EXPECT_TRUE(lm::itemEnabled(lm::kAddTab, in));
    EXPECT_FALSE(lm::itemEnabled(lm::kRenameTab, in)) << "the All tab";
    EXPECT_FALSE(lm::itemEnabled(lm::kDeleteTab, in));
    in.allTabSelected = false;
    // Fifty tabs are the limit for adding another. Renaming and deleting do not depend on the
    // count, only on a tab other than All being selected.
    in.tabCount = 50;
    EXPECT_FALSE(lm::itemEnabled(lm::kAddTab, in));
    EXPECT_TRUE(lm::itemEnabled(lm::kRenameTab, in));
    in.showClassColors = false;
    EXPECT_EQ(stateOf(lm::viewMenuStates(in), lm::kShowClassColors).checked, false);
    // While a library loads, the Edit menu is disabled as a whole, so its own id is looked up in
    // the same list as the ids of single items.
    const auto loading = lm::loadingStates(false);
    EXPECT_FALSE(stateOf(loading, lm::kEditMenu).enabled);
    EXPECT_TRUE(stateOf(loading, lm::kNewLibrary).enabled);
    EXPECT_FALSE(stateOf(loading, lm::kNewSymbol).enabled);
    EXPECT_TRUE(stateOf(loading, lm::kResetLibraryPath).enabled);
}

// One symbol's search words after an edit; lists in normal form.
TEST(LibraryMenuRules, SearchWordListEdits)
{
    struct Case {
        const char* list;
        SearchWordsEdit mode;
        const char* words;
        const char* expected;
        bool limited;
    };
    // The 195 letters leave little room: adding \",AB\" makes 198 characters, \",TOOLONG\" would
    // make 206 and is left out, and \",C\" then makes 200, which still goes in. A word that does
    // not fit therefore does not end the search for shorter ones.
    const std::string nearlyFull(195, 'A');
    const Case cases[] = {
        {"MOTOR,PUMP", kAddWords, "pump, fan ,Motor", "MOTOR,PUMP,fan", false},
        {"", kAddWords, "fan", "fan", false},
        {"MOTOR,PUMP,FAN", kRemoveWords, "pump,  motor", "FAN", false},
        {"MOTOR", kRemoveWords, "motor", "No Search Words", true},
        {"MOTOR,PUMP", kResetWords, " coil ,, relay,", "coil,relay", false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a flag raised by the case before cannot pass for this one's
        // answer.
        bool limited = false;
        // Words are compared without regard to case and with outer blanks cut, and kept words
        // retain their spelling: \"pump\" and \"Motor\" are in the list already, so \"fan\" alone
        // is added, in lower case as typed. Removing the last word leaves the text \"No Search
        // Words\" and raises the flag.
        EXPECT_EQ(EditSearchWordList(c.list, c.mode, c.words, limited), c.expected) << c.list << " / " << c.words;
        EXPECT_EQ(limited, c.limited) << c.list;
    }
    bool limited = false;
    EXPECT_EQ(EditSearchWordList(nearlyFull, kAddWords, "AB,TOOLONG,C", limited), nearlyFull + ",AB,C")
        << "the words that fit go in";
    EXPECT_TRUE(limited);
}

} // namespace
} // namespace relaywright
