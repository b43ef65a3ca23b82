/*
 * Carries out the symbol library window's menu commands. RunLibraryMenuCommand checks that a
 * command is enabled and hands it to a function that works on the shared symbolLibrary() state and
 * the library file shown. Symbols travel between libraries through small library files in the
 * temporary folder, one for the clipboard and one for deletions. Deleting from an ordinary library
 * first pastes the symbols into the trash can and removes them from their source only when that
 * has worked. Commands that rewrite the library reload the window, because its directory and
 * selection refer to the file's old contents.
 */
#include "app/symbols/library_commands.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/progress_window.h"
#include "app/dialogs/value_prompt.h"
#include "app/editing/library_edits.h"
#include "app/editing/library_listing.h"
#include "app/editing/library_merge.h"
#include "app/editing/library_upgrade.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/create_library_dialog.h"
#include "app/symbols/editor/symbol_editor_openers.h"
#include "app/symbols/library_dialogs.h"
#include "app/symbols/library_menu_rules.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "app/symbols/symbol_library_window.h"
#include "app/text/search_words.h"
#include "app/text/qt_text.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"
#include "shared/text_building.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace relaywright {

namespace lm = librarymenu;

namespace {

// The clipboard and the deletions use separate files, so deleting symbols does not overwrite what
// was copied earlier and can still be pasted.
constexpr const char* kCopyFileName = "SL_Copy.TMP";
constexpr const char* kDeleteFileName = "DEL_DAT.TMP";
constexpr const char* kTrashCanFile = "TRASH_CA.SLB";
constexpr const char* kNoSearchWords = "No Search Words";

// ---- messages ---------------------------------------------------------------------

int32_t ask(const std::string& text, MessageBoxFlags buttons, MessageBoxFlags icon,
            std::string_view title = kProgramTitle)
{
    return ShowMessageBox(text, buttons | icon, title, frmSymbolLibrary::existing(), "", 0, nullptr, 0,
                          kMessageMaxWidth);
}

bool askYesNo(const std::string& text)
{
    return ask(text, msgbox::kYesNo | msgbox::kDefaultButton2, msgbox::kIconQuestion) == msgbox::kResultYes;
}

void tell(const std::string& text, MessageBoxFlags icon = msgbox::kIconInformation,
          std::string_view title = kProgramTitle)
{
    ask(text, msgbox::kOk, icon, title);
}

// ---- where things are ----------------------------------------------------------------

std::string shownLibraryPath() { return JoinPath(libraryFolder(), symbolLibrary().fileName); }
std::string temporaryFile(const char* name) { return JoinPath(appFolders().temporary, name); }

// A backup folder that has been set wins; an empty setting falls back to the default for the given
// library folder.
std::string backupFolderOf(const std::string& libraryFolderPath)
{
    const std::string& backups = appFolders().symbolLibraryBackups;
    return backups.empty() ? DefaultLibraryBackupFolder(libraryFolderPath) : backups;
}

// The selection's directory indexes (elements 1..n of the selection list).
std::vector<int32_t> selectedSymbols()
{
    // The result is a copy, so a command can go on using it after the selection has been reset.
    // The list must hold its element 0, which is skipped.
    const auto& list = symbolLibrary().selection.list;
    return {list.begin() + 1, list.end()};
}

std::string symbolName(int32_t index)
{
    const auto& directory = symbolLibrary().directory;
    // Index 0 is no symbol, so it gives an empty name just as an index past the directory does.
    if (index < 1 || index >= static_cast<int32_t>(directory.size())) return {};
    return rw::le::trimRight(directory[static_cast<size_t>(index)].name);
}

// Copies, pastes and new trash cans pass the temporary folder here, while deletions from the
// library shown pass the modified-library folder that makeSafetyCopyFolder creates.
LibraryEditContext editContext(const std::string& backupFolder)
{
    LibraryEditContext context;
    context.libraryName = libraryName();
    context.backupFolder = backupFolder;
    return context;
}

// The progress window of a library command.
std::unique_ptr<frmStatusBar> showProgress(frmSymbolLibrary& window, const std::string& caption)
{
    auto progress = LibraryProgressWindow(caption, &window);
    progress->ShowWithoutActivating();
    return progress;
}

// A command's hourglass, put back however it ends.
struct Hourglass {
    // Qt keeps override cursors on a stack, so every set needs its own restore. Tying the pair to
    // a scope covers the early returns and lets one hourglass lie within another.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// ---- the trash can ---------------------------------------------------------------------

bool retryLockedTrashCan()
{
    return ask("The library 'TRASH CAN' is in use by another user or is locked.", msgbox::kRetryCancel,
               msgbox::kIconWarning) == msgbox::kResultRetry;
}

// An old trash can that cannot be upgraded is moved aside, never deleted.
void setAsideTrashCan(const std::string& folder)
{
    tell("There was an error converting the Trash Can library to the newer format. The library is invalid and will "
         "need to be deleted.");
    const std::string backups = backupFolderOf(folder);
    CreateFolderIfMissing(backups);
    const std::string backup = MakeBackupName(backups, kTrashCanFile);
    const std::string path = JoinPath(folder, kTrashCanFile);
    // An empty backup name skips the rename. Then, or when the rename fails, the file is deleted,
    // so that either way the path is free for the new trash can EnsureTrashCan writes next.
    if (backup.empty() || RenameFile(path, JoinPath(backups, backup)).number != 0) DeleteFiles(path);
}

bool isCurrentLibrary(const rw::FileHeader& header)
{
    // The version is a float and is compared bit by bit, so only the exact stored value counts as
    // current, with no rounding allowed for.
    return rw::le::floatBits(header.version) == rw::le::floatBits(rw::symlib::kLibraryVersion);
}

// The trash can's data is bad: it does not read as a whole library.
bool trashCanIsBad(const std::string& folder) { return !ReadLibraryImage(JoinPath(folder, kTrashCanFile)); }

} // namespace

bool EnsureTrashCan(const std::string& folder)
{
    const std::string path = JoinPath(folder, kTrashCanFile);
    std::error_code sizeError;
    // A missing or empty file has no header to judge and is left to the loop below. The sizeError
    // test is needed although the size is compared first, because file_size returns the largest
    // possible value on failure, which is also greater than 0.
    if (IsExistingFile(path) && std::filesystem::file_size(toFileSystemPath(path), sizeError) > 0 && !sizeError &&
        !isCurrentLibrary(ReadLibraryFileHeader(path)) &&
        UpgradeLibraryFormat(folder, kTrashCanFile, backupFolderOf(folder)) != kUpgraded)
        setAsideTrashCan(folder);
    // Each round looks at the file anew, so whatever changed while the question was open is taken
    // into account. The loop ends with a usable trash can or with the user cancelling.
    for (;;) {
        std::error_code error;
        const bool exists = std::filesystem::exists(toFileSystemPath(path), error);
        const auto size = exists ? std::filesystem::file_size(toFileSystemPath(path), error) : 0;
        if (!error && exists && size > 0 && CanWriteLibrary(path)) return true;
        // A missing or empty trash can is replaced by a library without symbols. A file that has
        // contents but cannot be written is never overwritten here; it leads to the retry
        // question, as does a failed write.
        if (!error && (!exists || size == 0) &&
            rw::writeFileReplacing(toFileSystemPath(path), rw::symlib::encodeLibrary(lm::kTrashCanName, {})))
            return true;
        if (!retryLockedTrashCan()) return false;
    }
}

namespace {

// ---- File commands ---------------------------------------------------------------------

void renameLibrary(frmSymbolLibrary& window)
{
    const std::string& file = symbolLibrary().fileName;
    frmCreateLibrary dialog(&window);
    // The part before the first dot is offered as the file name, so "MOTORS.SLB" gives "MOTORS".
    // Without a dot, find returns npos and the whole name is kept.
    dialog.Setup(1, file.substr(0, file.find('.')), libraryName());
    dialog.exec();
}

void newLibrary(frmSymbolLibrary& window)
{
    frmCreateLibrary dialog(&window);
    dialog.Setup(0, "", "");
    dialog.exec();
}

// Every symbol of the library shown into the trash can, then its file goes.
void deleteLibrary(frmSymbolLibrary& window)
{
    const std::string name = rw::le::trimRight(libraryName());
    if (!askYesNo("Delete the " + name + " library?")) return;
    Hourglass hourglass;
    SymbolLibraryState& library = symbolLibrary();
    // Any earlier selection is dropped and the whole directory selected, since the copy below is
    // written from the selection.
    library.selection.resetMultiple();
    for (int32_t index = 1; index <= library.symbolCount; ++index) library.selection.add(index);
    const std::string folder = libraryFolder();
    const std::string deleted = temporaryFile(kDeleteFileName);
    // The clipboard flag is noted here and put back after the transfer, so deleting a library
    // leaves Paste as available as it was before.
    const bool clipboard = LibraryClipboardFilled();
    // The steps are chained so that each runs only when the one before it succeeded: trash can
    // ready, symbols written to the temporary library, that library pasted at the trash can's
    // start. Only when all three have worked is the library file deleted.
    const bool moved = EnsureTrashCan(folder) &&
                       WriteLibraryCopyWithProgress(shownLibraryPath(), deleted, selectedSymbols(),
                                                    editContext(appFolders().temporary)) == 0 &&
                       PasteSymbolsIntoLibrary(deleted, JoinPath(folder, kTrashCanFile), 1,
                                               editContext(appFolders().temporary)) == kPasted;
    SetLibraryClipboardFilled(clipboard);
    if (!moved) {
        library.selection.resetMultiple();
        return;
    }
    const std::string file = library.fileName;
    // Besides the reported error, the file's presence is checked, so a deletion that reports
    // success but leaves the file behind is announced too. The window is cleared in either case.
    if (DeleteFiles(shownLibraryPath()).number != 0 || IsExistingFile(JoinPath(folder, file)))
        tell("The library file '" + file + "' could not be deleted.");
    window.ClearLibrary(true);
}

void emptyTrashCan(frmSymbolLibrary& window)
{
    if (!askYesNo("Empty the TRASH CAN?")) return;
    Hourglass hourglass;
    LibraryEditContext context = editContext(appFolders().temporary);
    // The trash can is not removed but created again under its fixed file name and title. If that
    // fails, the window is not reloaded.
    if (!CreateSymbolLibraryFile(libraryFolder(), lm::kTrashCanFileName, ".SLB", lm::kTrashCanName, false, "",
                                 context))
        return;
    window.reloadLibrary();
}

void mergeLibrary(frmSymbolLibrary& window)
{
    frmSymbolLibraryBrowse chooser(&window);
    chooser.Setup(iniText(GetIniValue("", "Merge Library", "Path", IniValue(libraryFolder()), kIniText)));
    chooser.exec();
    // Either text being empty means no library was chosen, and neither the file nor the remembered
    // folder is touched.
    if (chooser.PRV_RetLibraryPath.empty() || chooser.PRV_RetLibraryName.empty()) return;
    int32_t count = 0;
    const MergeFolders folders{backupFolderOf(libraryFolder()), appFolders().temporary};
    const MergeResult result =
        MergeSymbolLibraries(shownLibraryPath(), JoinPath(chooser.PRV_RetLibraryPath, chooser.PRV_RetLibraryName),
                             count, folders, &window);
    WriteIniValue(MainSettingsFile(), "Merge Library", "Path", chooser.PRV_RetLibraryPath);
    // Reloaded whatever the result, while the count is announced only after a merge that ran to
    // its end.
    window.reloadLibrary();
    if (result != kMerged) return;
    tell(count == 1 ? "(1) symbol was updated or added."
                    : rw::joined({"(", std::to_string(count), ") symbols were updated or added."}),
         msgbox::kIconInformation, "Merge Libraries");
}

// The folder is set for this session and saved in the settings for the next one. The window is
// then cleared, because the library it shows belongs to the old folder.
void useLibraryFolder(frmSymbolLibrary& window, const std::string& folder)
{
    setLibraryFolder(folder);
    WriteIniValue(MainSettingsFile(), "Symbol Library", "Library Path", folder);
    window.ClearLibrary(true);
}

void setLibraryPath(frmSymbolLibrary& window)
{
    if (const std::optional<std::string> folder = BrowseForLibraryFolder(&window, libraryFolder()))
        useLibraryFolder(window, *folder);
}

void resetLibraryPath(frmSymbolLibrary& window)
{
    const std::string folder = defaultLibraryFolder();
    if (!askYesNo("Do you want to reset the library path from:\n\n'" + libraryFolder() +
                  "'\n\nto the default location of:\n\n" + folder + "?"))
        return;
    useLibraryFolder(window, folder);
}

// ---- Edit commands -------------------------------------------------------------------------

bool writeClipboard()
{
    Hourglass hourglass;
    // A result of 0 is success. Cut relies on this answer before it deletes anything, while Copy
    // has no further step and ignores it.
    return WriteLibraryCopyWithProgress(shownLibraryPath(), temporaryFile(kCopyFileName), selectedSymbols(),
                                        editContext(appFolders().temporary)) == 0;
}

void cutSymbols(frmSymbolLibrary& window)
{
    // Nothing is deleted until the symbols are on the clipboard, so a failed copy leaves the
    // library as it was.
    if (!writeClipboard()) return;
    Hourglass hourglass;
    DeleteSymbolsFromLibrary(shownLibraryPath(), selectedSymbols(), editContext(appFolders().modifiedLibrary));
    window.reloadLibrary();
}

void pasteSymbols(frmSymbolLibrary& window)
{
    Hourglass hourglass;
    window.ResetCopySelections(false);
    // The current symbol gives the place where the pasted ones go in. The window is reloaded only
    // when the paste succeeded.
    if (PasteSymbolsIntoLibrary(temporaryFile(kCopyFileName), shownLibraryPath(), CurrentLibrarySymbol(),
                                editContext(appFolders().temporary)) == kPasted)
        window.reloadLibrary();
}

std::string deleteQuestion(const std::vector<int32_t>& symbols, bool trash)
{
    // Two or more symbols get a general question. Otherwise the one symbol is named, and with an
    // empty selection it is the current symbol.
    if (symbols.size() >= 2)
        return trash ? "Remove selected symbols from TRASH CAN?" : "Send selected symbols to TRASH CAN?";
    const std::string name = symbolName(symbols.empty() ? CurrentLibrarySymbol() : symbols.front());
    return trash ? "Remove " + name + " from trash bin?" : "Send " + name + " to trash bin?";
}

bool makeSafetyCopyFolder()
{
    const std::string folder = appFolders().modifiedLibrary;
    // Deletions use this folder as their backup folder, so deleteSymbols stops before changing
    // anything when it cannot be created.
    if (CreateFolderIfMissing(folder).number == 0) return true;
    tell("An error has occurred while trying to create the folder " + rw::codepage::toUpper(folder) +
             ".\n\nThe Relaywright needs this folder when deleting symbols. Unable to delete symbol.",
         msgbox::kIconWarning);
    return false;
}

// The selection into the trash can: written to "DEL_DAT.TMP", pasted at the
// trash can's start. A trash can whose data is bad is deleted.
bool moveIntoTrashCan(const std::string& folder, const std::vector<int32_t>& symbols, frmStatusBar& progress)
{
    const auto step = [&progress](double percent) { progress.SetCurrentValue(static_cast<float>(percent), 0); };
    LibraryEditContext context = editContext(appFolders().temporary);
    context.progress = step;
    // The progress bar is shared out over three stages: writing the copy takes 1 .. 6 (base 1,
    // span 5), pasting into the trash can 6 .. 16 (base 6, span 10), and the deletion in
    // deleteSymbols 16 .. 100 (base 16, span 84). A change to one span means moving the bases
    // after it.
    context.progressBase = 1;
    context.progressSpan = 5;
    const std::string deleted = temporaryFile(kDeleteFileName);
    const bool clipboard = LibraryClipboardFilled();
    const bool written = WriteLibraryCopyWithProgress(shownLibraryPath(), deleted, symbols, context) == 0;
    // Put back before the result is tested, so the clipboard keeps its state even when the copy
    // could not be written.
    SetLibraryClipboardFilled(clipboard);
    if (!written) return false;
    context.progressBase = 6;
    context.progressSpan = 10;
    const PasteResult pasted = PasteSymbolsIntoLibrary(deleted, JoinPath(folder, kTrashCanFile), 1, context);
    if (pasted == kPasted) return true;
    // The trash can is deleted only when the paste failed and the file no longer reads as a
    // library. Any other result keeps it and reports that nothing was deleted, which holds because
    // the source library has not been touched at this point.
    if (pasted == kPasteFailed && trashCanIsBad(folder)) {
        DeleteFiles(JoinPath(folder, kTrashCanFile));
        tell("An error has occurred while trying to add the deleted symbol to the Trash Can. The Trash Can file "
             "appears to be corrupted and it has been deleted.\n\nPlease try again to delete the selected symbol.");
    } else {
        tell("An error has occurred while trying to delete one or more symbols. The symbols were not deleted.");
    }
    return false;
}

void deleteSymbols(frmSymbolLibrary& window)
{
    // Taken once at the start, so the question, the copy into the trash can and the deletion all
    // work on the same symbols.
    const std::vector<int32_t> symbols = selectedSymbols();
    const bool trash = lm::isTrashCan(libraryName());
    if (!askYesNo(deleteQuestion(symbols, trash)) || !makeSafetyCopyFolder()) return;
    Hourglass hourglass;
    // Symbols deleted from the trash can itself have nowhere further to go, so they are removed
    // directly.
    if (trash) {
        DeleteSymbolsFromLibrary(shownLibraryPath(), symbols, editContext(appFolders().modifiedLibrary));
        window.reloadLibrary();
        return;
    }
    const std::unique_ptr<frmStatusBar> progress = showProgress(window, "  Deleting Symbols");
    const std::string folder = libraryFolder();
    // The source library is changed only after the symbols have arrived in the trash can. The
    // order matters: deleting first would lose them if the paste then failed.
    if (EnsureTrashCan(folder) && moveIntoTrashCan(folder, symbols, *progress)) {
        LibraryEditContext context = editContext(appFolders().modifiedLibrary);
        context.progress = [&progress](double percent) { progress->SetCurrentValue(static_cast<float>(percent), 0); };
        context.progressBase = 16;
        context.progressSpan = 84;
        DeleteSymbolsFromLibrary(shownLibraryPath(), symbols, context);
        window.reloadLibrary();
        progress->SetCurrentValue(100, 0);
    }
    // Reached on success and on failure alike, so the progress window does not stay open.
    progress->Unload();
}

// The value prompt of `mode`; nothing when cancelled.
std::optional<std::string> promptForText(frmSymbolLibrary& window, int32_t mode, const std::string& text)
{
    frmGetValues prompt(&window);
    // Tab names and symbol names may hold any character, while the search-word prompts accept only
    // search characters.
    prompt.Setup(0, 0, 0, mode, mode == valueprompt::kLibraryTab || mode == valueprompt::kFindSymbol
                                    ? valueprompt::kAnyKey
                                    : valueprompt::kSearchCharacters,
                 text);
    prompt.exec();
    // Cancelling gives no value at all, which callers can tell apart from a confirmed empty text.
    if (prompt.PRV_FormCanceled) return std::nullopt;
    return prompt.PRV_TextboxText;
}

void editSearchWords(frmSymbolLibrary& window, int32_t promptMode, SearchWordsEdit mode)
{
    const std::optional<std::string> words = promptForText(window, promptMode, "");
    // A cancelled prompt changes nothing. After an edit, 0 means no symbol met a limit, so there
    // is nothing to explain; resetting words never reports one, which is why only two modes have a
    // message.
    if (!words || EditSearchWordsOfSelection(mode, *words) == 0) return;
    if (mode == kAddWords)
        tell("One or more symbols could not have some of the new search words added to them because it would have "
             "exceeded the total number of search word characters that each symbol can have.");
    else if (mode == kRemoveWords)
        tell("One or more of the selected symbols had all of the search words removed.\n\nTo allow you to still be "
             "able to search for these symbols without any search words, they were each given the search phrase "
             "'No Search Words'.");
}

// ---- View commands --------------------------------------------------------------------------

void showClassColours(frmSymbolLibrary& window)
{
    SymbolLibraryState& library = symbolLibrary();
    // The new state is saved at once and the window only redrawn, as the library's contents have
    // not changed.
    library.showClassColors = !library.showClassColors;
    WriteIniValue(MainSettingsFile(), "Windows", "Symbol Library Show Class Colors",
                  library.showClassColors ? "True" : "False");
    window.scheduleUpdate();
}

void findSymbol(frmSymbolLibrary& window)
{
    const std::optional<std::string> name =
        promptForText(window, valueprompt::kFindSymbol, window.PRV_LastSymbolSearchText);
    if (!name) return;
    // Remembered before the search, so the next prompt offers the text again even if no symbol is
    // found.
    window.PRV_LastSymbolSearchText = *name;
    ShowSymbolInLibrary(rw::le::trimRight(fromQt(window.ctcomboLibraries->currentText())), *name);
}

// ---- Tabs ------------------------------------------------------------------------------------

// A tab name from the prompt that no other tab holds; nothing when cancelled
// or when it is the renamed tab's own.
std::optional<std::string> promptForTabName(frmSymbolLibrary& window, const std::string& current, int32_t own)
{
    std::string text = current;
    for (;;) {
        const std::optional<std::string> name = promptForText(window, valueprompt::kLibraryTab, text);
        if (!name) return std::nullopt;
        const std::string trimmed = rw::le::trim(*name);
        const int32_t found = FindSymbolLibraryTabByCaption(symbolLibrary().tabs, trimmed);
        // When adding a tab, own is -1 and found must be at least 0, so this cannot match. When
        // renaming, entering the tab's present name counts as no change.
        if (found >= 0 && found == own) return std::nullopt;
        if (found < 0 && !trimmed.empty()) return trimmed.substr(0, kTabCaptionLength);
        if (found >= 0)
            tell("A tab with the name '" + trimmed + "' already exists. Please select a different name.");
        // A taken name is put back into the prompt for the user to alter. An empty name simply
        // asks again, without a message.
        text = trimmed;
    }
}

void addTab(frmSymbolLibrary& window)
{
    if (const std::optional<std::string> name = promptForTabName(window, "", -1)) window.addLibraryTab(*name);
}

void renameTab(frmSymbolLibrary& window)
{
    const int32_t index = symbolLibrary().selectedTab;
    if (const std::optional<std::string> name =
            promptForTabName(window, symbolLibrary().GetSelectedLibraryTabCaption(), index))
        window.renameLibraryTab(index, *name);
}

void deleteTab(frmSymbolLibrary& window)
{
    const std::string caption = symbolLibrary().GetSelectedLibraryTabCaption();
    if (askYesNo("Are you sure that you want to delete the tab '" + caption + "'?"))
        window.deleteLibraryTab(symbolLibrary().selectedTab);
}

} // namespace

void RunLibraryMenuCommand(frmSymbolLibrary& window, int32_t id)
{
    const lm::Item* item = lm::item(id);
    // The check is repeated here, not left to the menu, so a command reaching this function by
    // another route is still refused while its menu or item is disabled. An unknown id gives no
    // item and is ignored.
    if (!item || !window.libraryMenuEnabled(item->menu) || !lm::itemEnabled(id, window.menuInput())) return;
    switch (id) {
    case lm::kNewSymbol: NewSymbol(); return;
    case lm::kNewLibrary: newLibrary(window); return;
    case lm::kRenameLibrary: renameLibrary(window); return;
    case lm::kDeleteLibrary:
        // The trash can is emptied rather than deleted, so it remains in place for later
        // deletions.
        if (lm::isTrashCan(libraryName())) emptyTrashCan(window);
        else deleteLibrary(window);
        return;
    case lm::kMergeLibrary: mergeLibrary(window); return;
    case lm::kSetLibraryPath: setLibraryPath(window); return;
    case lm::kResetLibraryPath: resetLibraryPath(window); return;
    case lm::kEditSymbol: EditSymbol(); return;
    case lm::kCut: cutSymbols(window); return;
    case lm::kCopy: writeClipboard(); return;
    case lm::kPaste: pasteSymbols(window); return;
    case lm::kDelete: deleteSymbols(window); return;
    case lm::kAddSearchWords: editSearchWords(window, valueprompt::kAddSearchWords, kAddWords); return;
    case lm::kRemoveSearchWords: editSearchWords(window, valueprompt::kRemoveSearchWords, kRemoveWords); return;
    case lm::kResetSearchWords: editSearchWords(window, valueprompt::kResetSearchWords, kResetWords); return;
    case lm::kSelectAll: window.SelectAllShown(); return;
    case lm::kUnselect: window.ResetCopySelections(true); return;
    case lm::kColorDescriptions: {
        frmColorDescriptions legend(&window);
        legend.exec();
        return;
    }
    case lm::kShowClassColors: showClassColours(window); return;
    case lm::kFindSymbol: findSymbol(window); return;
    case lm::kAddTab: addTab(window); return;
    case lm::kRenameTab: renameTab(window); return;
    case lm::kDeleteTab: deleteTab(window); return;
    default: return;
    }
}

// ---- search words ------------------------------------------------------------------------------

namespace {

std::vector<std::string> wordsOf(const std::string& list)
{
    std::vector<std::string> words;
    size_t start = 0;
    // Start may equal the size, so a trailing comma yields a last empty word: "A,B," gives "A",
    // "B" and "". An empty list yields no words at all.
    while (start <= list.size() && !list.empty()) {
        const size_t comma = list.find(',', start);
        words.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ",") + word;
    return list;
}

auto sameWord(const std::string& word)
{
    // The wanted word is trimmed once and held by value, so the returned test stays valid after
    // the argument is gone.
    return [wanted = rw::le::trim(word)](const std::string& other) {
        return rw::codepage::equalsNoCase(rw::le::trim(other), wanted);
    };
}

} // namespace

std::string EditSearchWordList(const std::string& list, SearchWordsEdit mode, const std::string& words,
                               bool& limited)
{
    const std::string given = CleanSearchWords(words);
    // A reset ignores the old words altogether and cuts the new list at the maximum length,
    // without setting limited.
    if (mode == kResetWords) return given.substr(0, rw::symlib::kSearchWordsLength);
    std::vector<std::string> current = wordsOf(CleanSearchWords(list));
    for (const std::string& word : wordsOf(given)) {
        const auto found = std::find_if(current.begin(), current.end(), sameWord(word));
        if (mode == kRemoveWords) {
            if (found != current.end()) current.erase(found);
            continue;
        }
        if (found != current.end()) continue;
        // Counts the list as it would be stored, commas included: adding "CD" to "A,B" gives 3 + 1
        // + 2 = 6 characters.
        const size_t grown = joined(current).size() + (current.empty() ? 0 : 1) + word.size();
        if (grown > rw::symlib::kSearchWordsLength) {
            // The loop goes on after a word that does not fit, so a shorter one later in the list
            // can still be added. The flag is only ever set here, not cleared, so one variable can
            // collect the result over several symbols.
            limited = true;
            continue;
        }
        current.push_back(word);
    }
    // A symbol is not left without words by a removal; it gets the fixed phrase, and the flag lets
    // the caller say so.
    if (mode == kRemoveWords && current.empty()) {
        limited = true;
        return kNoSearchWords;
    }
    return joined(current);
}

int32_t EditSearchWordsOfSelection(SearchWordsEdit mode, const std::string& words)
{
    const std::string path = shownLibraryPath();
    std::optional<LibraryImage> image = CanWriteLibrary(path) ? ReadLibraryImage(path) : std::nullopt;
    bool limited = false;
    if (image) {
        for (int32_t index : selectedSymbols()) {
            // Symbols are looked up by name in the file just read, so the index used below belongs
            // to this image and not to the window's directory. The sign of the result is dropped;
            // 0 means the name is not there and the symbol is skipped.
            const int32_t entry = std::abs(FindDirectoryEntryByName(image->entries, symbolName(index), -1, 0));
            if (entry == 0) continue;
            DirectoryEntry& changed = image->entries[static_cast<size_t>(entry)];
            changed.searchWords = EditSearchWordList(rw::le::trim(changed.searchWords), mode, words, limited);
            // What gets written is image->bytes, so each changed entry has to be stored back into
            // the image before the file is replaced. The file is written once, after all the
            // symbols are done.
            image->storeEntry(entry);
        }
        ReplaceLibraryFile(path, image->bytes);
    }
    if (frmSymbolLibrary* window = frmSymbolLibrary::existing()) {
        // The reload comes first, as the tab, the selection and the highlighted cell all depend on
        // the fresh directory. The first cell is highlighted only when the tab shows at least one
        // symbol.
        window->reloadLibrary();
        window->SetLibraryTab(symbolLibrary().GetSelectedLibraryTabCaption());
        window->ResetCopySelections(false);
        if (symbolLibrary().grid.displayTotal > 0) window->SetHighlightedCell(1);
    }
    return limited ? -1 : 0;
}

// ---- finding a symbol -----------------------------------------------------------------------------

void ShowSymbolInLibrary(const std::string& libraryName, const std::string& symbolName)
{
    frmSymbolLibrary& window = frmSymbolLibrary::instance();
    const std::string library = rw::le::trim(libraryName);
    const std::string symbol = rw::le::trim(symbolName);
    QComboBox& chooser = *window.ctcomboLibraries;
    // The chooser is disabled while a library is loading below, and processEvents can deliver
    // another request in that time. This test makes such a nested call return instead of starting
    // a second load.
    if (!chooser.isEnabled()) return;
    // Searched from the end by trimmed name, ignoring case; item becomes -1 when no library
    // matches.
    int item = chooser.count() - 1;
    while (item >= 0 && !rw::codepage::equalsNoCase(rw::le::trim(fromQt(chooser.itemText(item))), library))
        --item;
    if (item < 0) {
        tell("The symbol library '" + library + "' where the symbol originally came from, could not be found.",
             msgbox::kIconInformation, "Library Not Found");
        return;
    }
    frmSymbolLibrary::ResetToolTip();
    if (chooser.currentIndex() != item) {
        chooser.setEnabled(false);
        window.chooseLibrary(fromQt(chooser.itemText(item)));
        QApplication::processEvents();
        chooser.setEnabled(true);
    }
    SymbolLibraryState& state = symbolLibrary();
    // Gives the symbol's cell on the selected tab, or 0 when that tab does not show it. It is
    // asked again after the tab changes, because cell numbers depend on the tab.
    const auto shownAt = [&] {
        const int32_t entry = std::abs(FindDirectoryEntryByName(state.directory, symbol, -1, 0));
        return state.GetLibraryDisplayIndexFromArrayIndex(entry);
    };
    int32_t cell = shownAt();
    // The symbol may be in the library but not on the present tab, so the "All" tab is tried
    // before it is reported missing.
    if (cell == 0 && !rw::codepage::equalsNoCase(state.GetSelectedLibraryTabCaption(), "All")) {
        window.SetLibraryTab("All");
        cell = shownAt();
    }
    if (cell > 0) {
        window.ResetCopySelections(true);
        window.EnsureCellVisible(cell);
        window.SetHighlightedCell(cell);
    } else {
        tell("The symbol '" + symbol + "' could not be found in the library that it originally came from.",
             msgbox::kIconInformation, "Symbol Not Found");
    }
    // The window is brought up whether or not the symbol was found, but not when the library
    // itself is missing, as that case has already returned.
    ShowSymbolLibraryWindow(-1);
}

} // namespace relaywright
