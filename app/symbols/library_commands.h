#pragma once
// The commands of the library window's menus: library files (new, rename,
// delete, empty the trash can, merge, the library folder), the symbols of
// the library shown (edit, cut, copy, paste, delete through the trash can,
// search words, select all), the view (colour legend, class colours, find a
// symbol) and the tabs. The file work is the library routines'
// (app/editing/library_*); every change reloads the window keeping its view.
//
// Safe forms: a trash can that is only in use or locked is kept (Retry or
// Cancel); it is deleted only when its data is bad, and one whose upgrade
// fails is moved into "Symbol Libraries Backup", never deleted. Deleting
// symbols leaves the library's copy of the library clipboard alone: Paste
// stays off until Cut or Copy wrote it.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

class frmSymbolLibrary;

// Runs menu item `id` when the item's rules allow it now (a key runs through
// here too); nothing while its menu is off.
void RunLibraryMenuCommand(frmSymbolLibrary& window, int32_t id);

// "TRASH_CA.SLB" in `folder`, made a current library named "TRASH CAN" when
// missing, empty or old. False when the user cancelled or it cannot be made.
bool EnsureTrashCan(const std::string& folder);

// The modes of EditSearchWordsOfSelection.
enum SearchWordsEdit : int32_t { kAddWords = 0, kRemoveWords = 1, kResetWords = 2 };
// One symbol's search words after the edit (both lists in normal form);
// `limited` is set when a word did not fit into the 200 characters (add) or
// the list became "No Search Words" (remove).
std::string EditSearchWordList(const std::string& list, SearchWordsEdit mode, const std::string& words,
                               bool& limited);
// Edits the search words of every symbol of the window's selection in the
// library file, reloads the window on its tab and selects the first cell:
// -1 when some symbol hit a limit, else 0.
int32_t EditSearchWordsOfSelection(SearchWordsEdit mode, const std::string& words);

// Shows the symbol in the library window: loads its library from the
// chooser, switches to the "All" tab when the current tab hides it, selects
// it, scrolls to it and shows the window. A library or symbol not found is
// told.
void ShowSymbolInLibrary(const std::string& libraryName, const std::string& symbolName);

} // namespace relaywright
