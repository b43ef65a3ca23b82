/*
 * Drives the symbol library window through its menu commands, keys and dialogs, then compares the
 * messages, the window state and the library files on disk with what is expected. Before a test
 * runs, the fixture points the program-wide folders, settings and library slot at a temporary
 * directory, and afterwards it puts the saved values back. A command that opens a modal dialog
 * returns only when that dialog closes, so a test queues its answers first and runs the command
 * second. Libraries are read back from their files as well as from the loaded state, so a command
 * that updates just one of the two is noticed.
 */
#include "app/dialogs/value_prompt.h"
#include "app/editing/library_edits.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/help/active_help_topics.h"
#include "app/options/file_browser.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/symbols/create_library_dialog.h"
#include "app/symbols/editor/symbol_editor_openers.h"
#include "app/symbols/library_commands.h"
#include "app/symbols/library_dialogs.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "app/tables/global_data_file.h"
#include "app/tables/global_values.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"
#include "app/dialogs/form_helpers.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <optional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
namespace lm = librarymenu;
using event_pump::settle;

// Answers the next modal dialog of type T when it shows.
template <class T> void answerModal(std::function<void(T&)> answer)
{
    // The zero-delay timer fires as soon as an event loop runs, which is meant to be the loop of
    // the modal dialog. Call this directly before the command that opens the dialog: a loop that
    // runs earlier would find no modal widget. The answer is captured by copy because this
    // function has returned by the time it is called.
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda, so the answer is not called and the test
        // body carries on. Tests that must know whether the dialog came set a flag inside the
        // answer.
        ASSERT_NE(dialog, nullptr) << "no dialog to answer";
        answer(*dialog);
    });
}

// Answers value prompts in order as they show (nullopt cancels), recording
// the text each offered.
class PromptAnswers {
public:
    // Polling every 5 ms, instead of firing once, lets one object answer several prompts in a row,
    // including one that is asked again after a refusal. The object has to stay in scope while the
    // command runs, since its timer dies with it.
    explicit PromptAnswers(std::vector<std::optional<std::string>> answers) : answers_(std::move(answers))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerShown(); });
        poll_.start(5);
    }
    std::vector<std::string> offered;
    size_t left() const { return answers_.size(); }

private:
    void answerShown()
    {
        auto* prompt = dynamic_cast<frmGetValues*>(QApplication::activeModalWidget());
        // A tick does nothing unless a visible prompt that has not been answered is on top and an
        // answer is left. An object whose list has run out therefore ignores later prompts and
        // leaves them to another one.
        if (!prompt || !prompt->isVisible() || prompt->property("answered").toBool() || answers_.empty()) return;
        // Marked before the click, so a tick that arrives while the click is still being handled
        // cannot spend a second answer on the same prompt.
        prompt->setProperty("answered", true);
        // The offered text has to be read before the answer overwrites it.
        offered.push_back(prompt->Text1().text().toStdString());
        const std::optional<std::string> answer = answers_.front();
        // Taken off the list before the click, so a prompt that opens as a result of the click
        // gets the next answer.
        answers_.erase(answers_.begin());
        if (answer) prompt->Text1().setText(QString::fromStdString(*answer));
        // Button 0 accepts the text and button 1 cancels. A nullopt answer leaves the offered text
        // as it is and clicks button 1.
        prompt->Command1(answer ? 0 : 1).click();
    }
    // Members are destroyed in reverse order, so the timer below goes first and cannot tick on a
    // destroyed list.
    std::vector<std::optional<std::string>> answers_;
    QTimer poll_;
};

// The library window over a data root of its own: the shipped standard
// library and a library "PUMPS" (PUMPS.SLB, no symbols) in its library
// folder, the starter symbols in "Library", the settings in "Program Files".
class LibraryCommands : public ::testing::Test {
protected:
    // GoogleTest runs TearDown even after a fatal failure here, so everything TearDown restores is
    // saved before the first assertion. The global values in particular must be saved before the
    // data file is read over them.
    void SetUp() override
    {
        savedFolders_ = appFolders();
        savedSettingsFolder_ = SettingsFolder();
        savedGlobals_ = globalValues().data;
        savedLibraryFolder_ = slot().folder;
        // The folder of the test executable must hold the global data file, the shipped library
        // and new_lib.dat. The copies below use the throwing form of copy_file, so a missing file
        // ends the set-up with an exception.
        const fs::path program = QCoreApplication::applicationDirPath().toStdString();
        ASSERT_EQ(readGlobalDataFile((program / rw::globaldata::kGlobalDataFileName).string(), globalValues().data),
                  GlobalDataFileStatus::Read);
        root_ = fs::path(dir_.path().toStdString());
        // The backup folder and "Modified Library" are left out on purpose of this list: tests
        // later expect to find them, which shows that the commands create them when needed.
        for (const char* folder : {"Symbol Libraries", "Library", "Temp", "Program Files", "Other"})
            fs::create_directories(root_ / folder);
        fs::copy_file(program / "Symbol Libraries" / "All Symbols.SLB",
                      root_ / "Symbol Libraries" / "All Symbols.SLB");
        fs::copy_file(program / "Library" / "new_lib.dat", root_ / "Library" / "new_lib.dat");
        writeLibrary(root_ / "Symbol Libraries" / "PUMPS.SLB", "Pumps");
        // Starts from the saved folders, so a folder that is not redirected below keeps its normal
        // value.
        AppFolders folders = savedFolders_;
        folders.dataRoot = root_.string();
        folders.symbolLibraries = (root_ / "Symbol Libraries").string();
        folders.symbolLibraryBackups = (root_ / "Symbol Libraries Backup").string();
        folders.library = (root_ / "Library").string();
        folders.modifiedLibrary = (root_ / "Library" / "Modified Library").string();
        folders.temporary = (root_ / "Temp").string();
        setAppFolders(folders);
        SetSettingsFolder((root_ / "Program Files").string());
        // The filled mark is program-wide, so it is cleared here as well as in TearDown. The copy
        // test relies on Paste being off at its start.
        SetLibraryClipboardFilled(false);
        testing::resetSymbolLibrary();
        // The slot must point at the test folder before the chooser is filled, because the chooser
        // lists the libraries it finds there.
        slot().folder = folders.symbolLibraries;
        window_ = &frmSymbolLibrary::instance();
        window_->resize(480, 420);
        window_->fillLibraryChooser();
        window_->chooseLibrary("All Symbols");
        settle();
    }
    void TearDown() override
    {
        // Runs while the temporary folders are still in place. They are removed when the fixture
        // is destroyed, which is after the program-wide paths have been put back.
        testing::resetSymbolLibrary();
        activeHelpHover().libraryMenu.reset();
        // Handlers set by the tests capture the fixture by reference, so they must be gone before
        // it is destroyed.
        SetFileBrowserHandler(nullptr);
        SetLibraryFileAccess({});
        SetLibraryClipboardFilled(false);
        slot().folder = savedLibraryFolder_;
        SetSettingsFolder(savedSettingsFolder_);
        setAppFolders(savedFolders_);
        globalValues().data = savedGlobals_;
    }

    // Returns a reference, so assigning to its folder changes the program's settings in place.
    static FileLocation& slot() { return programSettings().fileLocations[kSymbolLibraryFiles]; }
    static void writeLibrary(const fs::path& path, const std::string& name,
                             const std::vector<rw::symlib::LibrarySymbol>& symbols = {})
    {
        // With no symbols given this writes a valid, empty library. The name inside the file is
        // independent of the file name, as with "Pumps" in PUMPS.SLB.
        const auto bytes = rw::symlib::encodeLibrary(name, symbols);
        ASSERT_TRUE(rw::writeFileReplacing(path, bytes));
    }
    std::string libraryFolderText() const { return (root_ / "Symbol Libraries").string(); }
    SymbolLibraryState& library() { return symbolLibrary(); }
    // Runs the command without opening its menu, so the enabled state of the menu item is not
    // consulted. That lets a test check that the command itself refuses, as with Edit Symbol on
    // two symbols. It returns when the command is done, dialogs included.
    void run(int32_t id) { RunLibraryMenuCommand(*window_, id); }
    void choose(const std::string& name)
    {
        window_->chooseLibrary(name);
        // The loaded name is compared trimmed and without regard to case. A mismatch means the
        // library was not loaded, and the message then shows which one still is.
        ASSERT_TRUE(rw::codepage::equalsNoCase(rw::le::trim(libraryName()), name)) << libraryName();
    }
    // Cells count from 1 in display order, and directoryIndexAt turns a cell into a row of the
    // directory. Take the name before a command that changes the library or the tab, because the
    // same cell may show another symbol afterwards.
    std::string nameAt(int32_t cell) const
    {
        const auto& state = symbolLibrary();
        return rw::le::trim(state.directory[static_cast<size_t>(state.directoryIndexAt(cell))].name);
    }
    std::vector<std::string> namesIn(const std::string& fileName) const
    {
        std::vector<std::string> names;
        // Reads the file afresh and not the loaded state. A missing or unreadable file gives one
        // marker entry, so an expectation that the list is empty also proves that the file exists
        // and can be read.
        const auto image = ReadLibraryImage((root_ / "Symbol Libraries" / fileName).string());
        if (!image) return {"(unreadable)"};
        // Entries are numbered from 1 up to and including count().
        for (int32_t i = 1; i <= image->count(); ++i) names.push_back(rw::le::trim(image->entries[i].name));
        return names;
    }
    // A key pressed on the grid of the shown, active window.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key is sent only once the grid really has the focus, since the window treats keys
        // differently while its search box has it. If the focus does not come in time, the
        // assertion returns before the key is sent.
        window_->show();
        window_->activateWindow();
        QApplication::setActiveWindow(window_);
        window_->Picture1->setFocus();
        ASSERT_TRUE(event_pump::waitUntil([&] { return window_->Picture1->hasFocus(); }, event_pump::kGenerousMs));
        QTest::keyClick(window_->Picture1, key, modifiers);
    }
    QAction& item(int32_t id)
    {
        QAction* action = window_->menuItem(id);
        EXPECT_NE(action, nullptr) << id;
        return *action;
    }
    // The Edit menu as it opens: item `id` enabled?
    bool editItemOn(int32_t id)
    {
        // Item states and texts are brought up to date when the menu opens, so the handler runs
        // before the item is read. Calls to item() straight after this one see the state of the
        // same opening.
        window_->SymbolLibraryMenuOpening(lm::kEditMenu);
        return item(id).isEnabled();
    }
    std::vector<std::string> chooserEntries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < window_->ctcomboLibraries->count(); ++i)
            entries.push_back(window_->ctcomboLibraries->itemText(i).toStdString());
        return entries;
    }

    QTemporaryDir dir_;
    fs::path root_;
    AppFolders savedFolders_;
    rw::globaldata::GlobalDataFileContent savedGlobals_;
    std::string savedSettingsFolder_, savedLibraryFolder_;
    frmSymbolLibrary* window_ = nullptr;
    // Records each message box and takes the queued answers in order. Questions need an answer
    // queued beforehand, while plain notices are just recorded. The list grows over a whole test
    // unless it is cleared, so the expected sizes are running totals.
    testing::MessageRecorder messages_;
};

TEST_F(LibraryCommands, CopyTwoSymbolsAndPasteThemIntoAnotherLibraryByTheirKeys)
{
    ASSERT_GT(library().symbolCount, 3);
    // Cells 1 and 3 leave a gap, so copying a plain range from the first to the last would be
    // noticed.
    const std::string first = nameAt(1), second = nameAt(3);
    EXPECT_FALSE(editItemOn(lm::kPaste)) << "nothing copied yet";
    testing::clickLibrarySymbol(first);
    testing::clickLibrarySymbol(second, Qt::ControlModifier);
    // Element 0 of the selection list is not a symbol, so two selected symbols give a size of 3
    // and an empty selection gives 1.
    ASSERT_EQ(library().selection.list.size(), 3u);
    EXPECT_TRUE(editItemOn(lm::kCopy));
    // The wording follows the selection: plural here with two symbols, and "&Delete Symbol..."
    // when one is selected.
    EXPECT_EQ(item(lm::kDelete).text(), "&Delete Selected Symbols...\tDel");
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(LibraryClipboardFilled());
    EXPECT_TRUE(fs::exists(root_ / "Temp" / "SL_Copy.TMP"));

    choose("Pumps");
    EXPECT_EQ(library().symbolCount, 0);
    EXPECT_TRUE(editItemOn(lm::kPaste));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(namesIn("PUMPS.SLB"), (std::vector<std::string>{first, second}));
    EXPECT_EQ(library().symbolCount, 2) << "reloaded";
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list. The other checks written this way rely on the same thing.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
}

TEST_F(LibraryCommands, DeletedSymbolsGoToTheTrashCanAndFromThereForGood)
{
    const int32_t before = library().symbolCount;
    const std::string name = nameAt(2);
    testing::clickLibrarySymbol(name);
    EXPECT_TRUE(editItemOn(lm::kDelete));
    EXPECT_EQ(item(lm::kDelete).text(), "&Delete Symbol...\tDel");

    // Answered No first, to show that a refused question changes nothing. The same symbol is still
    // selected for the second attempt, which uses the Del key in place of the menu.
    messages_.answer(msgbox::kResultNo);
    run(lm::kDelete);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Send " + name + " to trash bin?");
    // The second button, No, is the default, so pressing Enter without reading keeps the symbol.
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion | msgbox::kDefaultButton2);
    EXPECT_EQ(library().symbolCount, before) << "No keeps it";

    messages_.answer(msgbox::kResultYes);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(library().symbolCount, before - 1);
    // Directory rows start at 1, which leaves 0 free to mean that no such symbol exists.
    EXPECT_EQ(FindLibrarySymbol(name), 0);
    // The set-up writes no trash can, so the deletion itself has to create this file.
    EXPECT_EQ(namesIn("TRASH_CA.SLB"), std::vector<std::string>{name});
    EXPECT_TRUE(fs::exists(root_ / "Library" / "Modified Library"));
    EXPECT_FALSE(LibraryClipboardFilled()) << "a deletion fills no clipboard";

    // The trash can came into being after the chooser was last filled, so the chooser must be
    // filled again before it can offer it.
    window_->fillLibraryChooser();
    choose("TRASH CAN");
    window_->SymbolLibraryMenuOpening(lm::kFileMenu);
    // One command id serves both purposes: it deletes an ordinary library but empties the trash
    // can, and the caption changes to match.
    EXPECT_EQ(item(lm::kDeleteLibrary).text(), "&Empty Trash Can...");
    for (int32_t id : {lm::kNewSymbol, lm::kRenameLibrary, lm::kMergeLibrary})
        EXPECT_FALSE(item(id).isEnabled()) << id;
    testing::clickLibrarySymbol(name);
    messages_.answer(msgbox::kResultYes);
    run(lm::kDelete);
    EXPECT_EQ(messages_.shown.back().text, "Remove " + name + " from trash bin?");
    // An empty list and not the unreadable marker: the file of the trash can stays, with no
    // symbols in it.
    EXPECT_TRUE(namesIn("TRASH_CA.SLB").empty());
    EXPECT_EQ(library().symbolCount, 0);
    window_->SymbolLibraryMenuOpening(lm::kFileMenu);
    EXPECT_FALSE(item(lm::kDeleteLibrary).isEnabled()) << "an empty trash can";
}

TEST_F(LibraryCommands, DeleteLibraryMovesEverySymbolIntoTheTrashCanAndLeavesNoLibraryLoaded)
{
    const int32_t count = library().symbolCount;
    messages_.answer(msgbox::kResultYes);
    run(lm::kDeleteLibrary);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown[0].text, "Delete the All Symbols library?");
    // The question is the only message, so neither moving the symbols nor removing the file
    // reported a problem.
    EXPECT_EQ(messages_.shown.size(), 1u) << messages_.shown.back().text;
    EXPECT_FALSE(fs::exists(root_ / "Symbol Libraries" / "All Symbols.SLB"));
    EXPECT_EQ(static_cast<int32_t>(namesIn("TRASH_CA.SLB").size()), count);
    EXPECT_EQ(window_->windowTitle(), "Symbol Library (No Library Loaded)");
    EXPECT_EQ(chooserEntries(), (std::vector<std::string>{"Pumps", "TRASH CAN"}));
    EXPECT_FALSE(window_->libraryMenuEnabled(lm::kEditMenu));
    EXPECT_FALSE(LibraryClipboardFilled());

    choose("TRASH CAN");
    EXPECT_EQ(library().symbolCount, count);
    messages_.answer(msgbox::kResultYes);
    run(lm::kDeleteLibrary);
    EXPECT_EQ(messages_.shown.back().text, "Empty the TRASH CAN?");
    EXPECT_EQ(library().symbolCount, 0);
    EXPECT_TRUE(namesIn("TRASH_CA.SLB").empty());
    // Emptying keeps the trash can loaded, unlike deleting an ordinary library, which leaves none
    // loaded.
    EXPECT_EQ(libraryName(), "TRASH CAN");
}

TEST_F(LibraryCommands, ALibraryFileThatCannotBeRemovedIsToldAndItsSymbolsStayInTheTrashCan)
{
    // Only root can switch to another user's rights for the command, so the test is skipped for
    // anyone else.
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user in a sticky folder";
    // The user may add files to the folder and write the library, but not
    // remove it, which root owns.
    using fs::perms;
    // QTemporaryDir makes its folder accessible to its owner alone. The other user needs read and
    // search rights on it to reach the folders below.
    fs::permissions(root_, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                               perms::others_exec);
    // In a sticky folder a file can be removed only by its owner, the owner of the folder or root.
    // Full rights on the folder still allow new files, so the trash can can be written while the
    // library cannot be removed.
    fs::permissions(root_ / "Symbol Libraries", perms::all | perms::sticky_bit);
    fs::permissions(root_ / "Symbol Libraries" / "All Symbols.SLB", perms::all);
    fs::permissions(root_ / "Temp", perms::all);
    const int32_t count = library().symbolCount;
    {
        // Held for this block only, so the checks that follow do not run under the restricted
        // user.
        program_test::AsOrdinaryFileUser user;
        messages_.answer(msgbox::kResultYes);
        run(lm::kDeleteLibrary);
    }
    ASSERT_EQ(messages_.shown.size(), 2u) << messages_.shown.back().text;
    EXPECT_EQ(messages_.shown[1].text, "The library file 'All Symbols.SLB' could not be deleted.");
    EXPECT_TRUE(fs::exists(root_ / "Symbol Libraries" / "All Symbols.SLB"));
    // The symbols are put into the trash can before the library file is removed. When the removal
    // fails they exist in both places and nothing is lost.
    EXPECT_EQ(static_cast<int32_t>(namesIn("TRASH_CA.SLB").size()), count);
}

TEST_F(LibraryCommands, ALockedOrBadTrashCanIsKeptOrSetAsideAndNothingIsDeleted)
{
    const fs::path trash = root_ / "Symbol Libraries" / "TRASH_CA.SLB";
    writeLibrary(trash, "TRASH CAN");
    const std::string name = nameAt(1);
    const int32_t before = library().symbolCount;
    testing::clickLibrarySymbol(name);
    // Stands in for a lock by another user: the check answers false for paths that contain
    // TRASH_CA and true for the rest, so the library itself stays usable.
    SetLibraryFileAccess({[](const std::string& path) { return path.find("TRASH_CA") == std::string::npos; }, {}});
    // Two answers for two boxes: Yes to the deletion, then Cancel to the Retry/Cancel box about
    // the lock. Retry would meet the same refusal again.
    messages_.answer(msgbox::kResultYes);
    messages_.answer(msgbox::kResultCancel);
    run(lm::kDelete);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].text, "The library 'TRASH CAN' is in use by another user or is locked.");
    EXPECT_EQ(messages_.shown[1].flags, msgbox::kRetryCancel | msgbox::kIconWarning);
    EXPECT_TRUE(fs::exists(trash)) << "a locked trash can is kept";
    EXPECT_EQ(library().symbolCount, before);
    // The default access has to be back before the next part, or the trash can would still count
    // as locked and its bad contents would not be reached.
    SetLibraryFileAccess({});

    // Bad data: the paste fails on it and it goes; the symbol stays.
    std::vector<uint8_t> bad = rw::symlib::encodeLibrary("TRASH CAN", {});
    // Dropping the last byte and adding another keeps the file at its proper length, so the
    // contents are wrong and not the size.
    bad.resize(bad.size() - 1);
    bad.push_back(9);
    ASSERT_TRUE(rw::writeFileReplacing(trash, bad));
    // Cleared so that the checks below see the messages of this part alone.
    messages_.shown.clear();
    testing::clickLibrarySymbol(name);
    messages_.answer(msgbox::kResultYes);
    run(lm::kDelete);
    EXPECT_EQ(messages_.shown.back().text,
              "An error has occurred while trying to add the deleted symbol to the Trash Can. The Trash Can file "
              "appears to be corrupted and it has been deleted.\n\nPlease try again to delete the selected symbol.");
    EXPECT_FALSE(fs::exists(trash));
    EXPECT_EQ(library().symbolCount, before);
    EXPECT_NE(FindLibrarySymbol(name), 0);

    // An old trash can that cannot be upgraded moves into the backups.
    const auto header = rw::symlib::libraryHeader(rw::symlib::kOldLibraryVersion).encode();
    // A header of the old version followed by ten blanks: enough to be taken for an old library,
    // but with nothing that can be converted.
    std::vector<uint8_t> old(header.begin(), header.end());
    old.resize(old.size() + 10, ' ');
    ASSERT_TRUE(rw::writeFileReplacing(trash, old));
    messages_.shown.clear();
    // The result is true although the conversion failed, because a new trash can has taken the old
    // one's place.
    EXPECT_TRUE(EnsureTrashCan(libraryFolderText()));
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown[0].text, "There was an error converting the Trash Can library to the newer format. The "
                                       "library is invalid and will need to be deleted.");
    EXPECT_TRUE(fs::exists(root_ / "Symbol Libraries Backup" / "TRASH_CA.SLB.Backup(1)"));
    EXPECT_TRUE(namesIn("TRASH_CA.SLB").empty()) << "a new, empty trash can";
}

// A delete reads the library whole first: a damaged one is told as such and
// neither the library nor the trash can changes.
TEST_F(LibraryCommands, DeletingFromADamagedLibrarySaysItCouldNotBeReadAndChangesNothing)
{
    const fs::path path = root_ / "Symbol Libraries" / "All Symbols.SLB";
    auto image = ReadLibraryImage(path.string());
    ASSERT_TRUE(image);
    image->entries[1].length += 36; // a record length one object too long
    // Puts the changed entry back into the raw bytes. Without this the file written next would
    // still be intact.
    image->storeEntry(1);
    ASSERT_TRUE(rw::writeFileReplacing(path, image->bytes));
    // The window loaded its directory before the file was damaged, so the symbol can still be
    // selected and the question still comes. The damage shows only when the deletion reads the
    // file.
    const std::string name = nameAt(2);
    const int32_t before = library().symbolCount;
    testing::clickLibrarySymbol(name);
    messages_.answer(msgbox::kResultYes);
    run(lm::kDelete);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].text,
              "The library [All Symbols] could not be read: its file is damaged. Nothing was changed.");
    EXPECT_EQ(testing::readBytes(path), image->bytes);
    EXPECT_EQ(library().symbolCount, before);
    // The trash can exists and is readable but empty, so nothing was moved before the damage was
    // found.
    EXPECT_TRUE(namesIn("TRASH_CA.SLB").empty());
}

TEST_F(LibraryCommands, MergingOneSymbolTellsItUnderItsOwnTitle)
{
    // A library of one standard symbol in another folder.
    const std::string copy = (root_ / "Temp" / "one.tmp").string();
    // Copies directory entry 1 alone into a temporary file, and 0 means success. Pasting that file
    // into the empty library below gives a source with exactly one symbol.
    ASSERT_EQ(WriteLibraryCopyWithProgress(JoinPath(libraryFolderText(), "All Symbols.SLB"), copy, {1}, {}), 0);
    const fs::path other = root_ / "Other" / "ONE.SLB";
    writeLibrary(other, "Just One");
    ASSERT_EQ(PasteSymbolsIntoLibrary(copy, other.string(), 0, {}), kPasted);
    SetLibraryClipboardFilled(false);

    choose("Pumps");
    // Takes the place of the folder dialog. It is called while the chooser is open, when the
    // button for the library path is clicked.
    SetFileBrowserHandler([&](const FileBrowserRequest& request) {
        EXPECT_EQ(request.mode, browsermode::kCustom);
        FileBrowserAnswer answer;
        answer.cancelled = false;
        answer.folder = (root_ / "Other").string();
        return answer;
    });
    // Set on the last line of the answer, so it stays false if the chooser did not come or an
    // assertion inside stopped early.
    bool answered = false;
    answerModal<frmSymbolLibraryBrowse>([&](frmSymbolLibraryBrowse& chooser) {
        EXPECT_EQ(chooser.ctlistLibraries->count(), 2) << "the library folder first";
        chooser.Command1[2]->click(); // "Set Library Path..."
        ASSERT_EQ(chooser.ctlistLibraries->count(), 1);
        EXPECT_FALSE(chooser.Command1[0]->isEnabled());
        EXPECT_EQ(chooser.lblPath->text().toStdString(), "Library Path = \"" + (root_ / "Other").string() + "/\"");
        QListWidgetItem* entry = chooser.ctlistLibraries->item(0);
        chooser.ctlistLibraries->setCurrentItem(entry);
        // Setting the current item does not emit itemClicked, and the chooser acts on that signal,
        // so it is sent by hand. Before it the OK button is disabled and no library is named as
        // selected.
        emit chooser.ctlistLibraries->itemClicked(entry);
        EXPECT_EQ(chooser.lblSelection->text(), "Just One");
        chooser.Command1[0]->click();
        answered = true;
    });
    run(lm::kMergeLibrary);
    EXPECT_TRUE(answered);
    ASSERT_FALSE(messages_.shown.empty());
    EXPECT_EQ(messages_.shown.back().text, "(1) symbol was updated or added.");
    EXPECT_EQ(messages_.shown.back().title, "Merge Libraries");
    EXPECT_EQ(library().symbolCount, 1);
    // The folder is stored without the trailing slash that the label in the chooser shows.
    EXPECT_EQ(iniText(GetIniValue("", "Merge Library", "Path", IniValue(std::string()), kIniText)),
              (root_ / "Other").string());
}

TEST_F(LibraryCommands, TheCreateDialogTypesNamesUpperCaseProposesAFileNameAndRefusesTakenNames)
{
    frmCreateLibrary dialog(window_);
    // A first argument of 0 opens the dialog for a new library, with both texts empty. The rename
    // test sees the same dialog with another title and a locked file name.
    dialog.Setup(0, "", "");
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "  Create A New Library");
    EXPECT_EQ(dialog.ctlistLibraries->count(), 2);
    dialog.txtFileName->setFocus();
    // Typed keys are raised to upper case, and the characters ":", "*" and "?" are dropped while
    // "-" is kept.
    QTest::keyClicks(dialog.txtFileName, "motor-1:*?");
    EXPECT_EQ(dialog.txtFileName->text(), "MOTOR-1");
    dialog.txtFileName->clear();
    dialog.txtDescription->setFocus();
    QTest::keyClicks(dialog.txtDescription, "Pump Motors");
    dialog.txtFileName->setFocus();
    ASSERT_TRUE(event_pump::waitUntil([&] { return dialog.txtFileName->hasFocus(); }, event_pump::kGenerousMs));
    // The proposal is the first eight characters of the description in upper case, with the blank
    // turned into an underscore: "Pump Motors" gives "PUMP MOT" and then "PUMP_MOT".
    EXPECT_EQ(dialog.txtFileName->text(), "PUMP_MOT") << "proposed on leaving the description";

    // setText bypasses the handling of typed keys, so the lower case stays and shows up in the
    // message. The name is still refused, because the comparison with PUMPS.SLB ignores case.
    dialog.txtFileName->setText("pumps");
    dialog.Command1[0]->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "The library file name 'pumps' already exists. Please select another file name.");
    dialog.txtFileName->setText("PUMPMOT");
    // The file name is free now, so this refusal can come from the description alone. A refusal
    // leaves the dialog open, which is why the same one is used for the next try.
    dialog.txtDescription->setText("all SYMBOLS");
    dialog.Command1[0]->click();
    EXPECT_EQ(messages_.shown.back().text, "The library description 'all SYMBOLS' already exists in another "
                                           "library. Please select another description.");
    dialog.txtDescription->setText("Pump Motors");
    dialog.Command1[0]->click();
    EXPECT_EQ(messages_.shown.size(), 2u);
    EXPECT_TRUE(fs::exists(root_ / "Symbol Libraries" / "PUMPMOT.SLB"));
    EXPECT_EQ(libraryName(), "Pump Motors") << "loaded";
    EXPECT_GT(library().symbolCount, 0) << "the starter symbols";
}

TEST_F(LibraryCommands, ARenameMayChangeTheCaseOfItsOwnNameOnly)
{
    choose("Pumps");
    // Queues the answer to the dialog and then runs the command, so one call is one complete
    // attempt at renaming.
    const auto rename = [&](const char* name) {
        answerModal<frmCreateLibrary>([name](frmCreateLibrary& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "  Rename Current Library");
            EXPECT_FALSE(dialog.txtFileName->isEnabled());
            EXPECT_EQ(dialog.txtFileName->text(), "PUMPS");
            dialog.txtDescription->setText(name);
            dialog.Command1[0]->click();
            // A refused name leaves the dialog open, and the command would then not return. After
            // an accepted name it is already closed and needs nothing.
            if (dialog.isVisible()) dialog.reject();
        });
        run(lm::kRenameLibrary);
    };
    rename("ALL symbols");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The library description 'ALL symbols' already exists in another "
                                       "library. Please select another description.");
    // Differs from the current name "Pumps" in case alone. The check for duplicates must leave out
    // the library being renamed, or this would be refused like the name above.
    rename("PUMPS");
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(libraryName(), "PUMPS");
    EXPECT_EQ(window_->windowTitle().left(24), "Symbol Library - PUMPS, ");
}

TEST_F(LibraryCommands, SearchWordNoticesWhenTheListIsFullOrEmptied)
{
    testing::clickLibrarySymbol(nameAt(1));
    const std::string name = nameAt(1);
    std::string nearlyFull;
    // Each round adds five characters, such as "WRDA,", so 38 rounds give 190, and the last word
    // of five makes 195. The letter starts over after Z, so some words occur twice, and the
    // expected length shows that they are kept.
    for (int i = 0; i < 38; ++i) nearlyFull += std::string("WRD") + char('A' + i % 26) + ",";
    nearlyFull += "ABCDE";
    ASSERT_EQ(nearlyFull.size(), 195u);
    {
        // Each answerer lives in a block of its own, so it is gone before the next one starts
        // polling.
        PromptAnswers answers({nearlyFull});
        run(lm::kResetSearchWords);
    }
    EXPECT_TRUE(messages_.shown.empty());
    // Looks the symbol up by name on each call, so it does not depend on a row number that a
    // command may have changed.
    const auto wordsOf = [&] { return rw::le::trim(library().directory[FindLibrarySymbol(name)].searchWords); };
    EXPECT_EQ(wordsOf().size(), 195u);

    testing::clickLibrarySymbol(name);
    {
        // With 195 characters in use neither word can be added. The old words stay whole and are
        // not cut to make room.
        PromptAnswers answers({"extra,longer"});
        run(lm::kAddSearchWords);
    }
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "One or more symbols could not have some of the new search words added to them "
                                       "because it would have exceeded the total number of search word characters "
                                       "that each symbol can have.");
    EXPECT_EQ(wordsOf().size(), 195u);

    testing::clickLibrarySymbol(name);
    {
        PromptAnswers answers({"ab"});
        run(lm::kResetSearchWords);
    }
    testing::clickLibrarySymbol(name);
    {
        PromptAnswers answers({"AB"});
        run(lm::kRemoveSearchWords);
    }
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].text,
              "One or more of the selected symbols had all of the search words removed.\n\nTo allow you to still be "
              "able to search for these symbols without any search words, they were each given the search phrase "
              "'No Search Words'.");
    EXPECT_EQ(wordsOf(), "No Search Words");
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(1)) << "the first cell selected";
}

// The one-time notice about search words is meant for older libraries: the
// shipped default library, "All Symbols", never brings it.
TEST_F(LibraryCommands, TheSearchWordsNoticeShowsOnceAndNeverForTheShippedLibrary)
{
    WriteIniValue(GeneralSettingsFile(), "Older Symbol Library Search Message", "Result", "1");
    window_->show();
    EXPECT_EQ(rw::le::trim(libraryName()), "All Symbols");
    // setText emits textChanged when the text differs, so no keys need to be typed to start a
    // search.
    window_->txtSymbolsSearchWords->setText("coil");
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;

    choose("Pumps");
    window_->txtSymbolsSearchWords->setText("pump");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Symbol Library Search Words");
    // A different text is needed here. Setting "pump" again would emit no signal and prove nothing
    // about the notice showing once.
    window_->txtSymbolsSearchWords->setText("motor");
    EXPECT_EQ(messages_.shown.size(), 1u) << "once";
    window_->hide();
}

TEST_F(LibraryCommands, KeysActOnTheTypedTextWhileTheSearchBoxHasTheFocus)
{
    window_->show();
    window_->activateWindow();
    QApplication::setActiveWindow(window_);
    // A symbol stays selected while the box has the focus, so a Ctrl+C that reached the grid would
    // fill the library clipboard and be noticed. The click must come before setFocus, because it
    // moves the focus to the grid.
    testing::clickLibrarySymbol(nameAt(1));
    QLineEdit* box = window_->txtSymbolsSearchWords;
    box->setFocus();
    ASSERT_TRUE(event_pump::waitUntil([&] { return box->hasFocus(); }, event_pump::kGenerousMs));
    box->setText("coil");
    box->selectAll();
    // Emptied first, so that "coil" can only come from the key press below.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "coil");
    EXPECT_FALSE(LibraryClipboardFilled()) << "no symbol copied";
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Ctrl+F does nothing here";

    testing::clickLibrarySymbol(nameAt(1)); // the grid takes the focus
    ASSERT_TRUE(event_pump::waitUntil([&] { return window_->Picture1->hasFocus(); }, event_pump::kGenerousMs));
    QTest::keyClick(window_->Picture1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(LibraryClipboardFilled()) << "the keys are back";
    window_->hide();
}

TEST_F(LibraryCommands, FindSelectsAllWhenTheTabHidesTheSymbolAndScrollsToIt)
{
    window_->ZoomLibraryProcedure(3, kZoomAbsolute, 0);
    // The last cell is the target because reaching it requires scrolling. Its name is read before
    // the tab changes, since the new tab shows no symbols.
    const int32_t last = library().grid.displayTotal;
    const std::string name = nameAt(last);
    window_->addLibraryTab("Nothing");
    window_->SetLibraryTab("Nothing");
    EXPECT_EQ(library().grid.displayTotal, 0);
    // The first answer is in lower case, to show that the search ignores case. The second is used
    // by the later run, so this object must live until the end of the test.
    PromptAnswers find({rw::codepage::toLower(name), "NO SUCH SYMBOL"});
    run(lm::kFindSymbol);
    EXPECT_EQ(find.offered, std::vector<std::string>{""});
    EXPECT_EQ(library().GetSelectedLibraryTabCaption(), "All");
    EXPECT_EQ(window_->SymbolsTabToolBar->currentIndex(), 0);
    // Goes back from the directory row of the current symbol to its cell, which is possible only
    // if the chosen tab shows that symbol.
    const int32_t cell = library().GetLibraryDisplayIndexFromArrayIndex(CurrentLibrarySymbol());
    EXPECT_EQ(nameAt(cell), name);
    EXPECT_TRUE(library().grid.IsLibraryCellVisible(cell));
    EXPECT_GT(window_->VScroll1->value(), 0);
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    EXPECT_EQ(window_->PRV_LastSymbolSearchText, rw::codepage::toLower(name));

    run(lm::kFindSymbol);
    EXPECT_EQ(find.offered.back(), rw::codepage::toLower(name)) << "the last search is offered";
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Symbol Not Found");
    // Called directly with the name of a library that is not there, which gives a message of its
    // own instead of the one for a missing symbol.
    ShowSymbolInLibrary("Elsewhere", name);
    EXPECT_EQ(messages_.shown.back().text,
              "The symbol library 'Elsewhere' where the symbol originally came from, could not be found.");
    EXPECT_EQ(messages_.shown.back().title, "Library Not Found");
    ShowSymbolLibraryWindow(0);
}

TEST_F(LibraryCommands, TabsAreAddedRenamedAndDeletedWithoutDuplicateNames)
{
    window_->SymbolLibraryMenuOpening(lm::kTabsMenu);
    EXPECT_FALSE(item(lm::kRenameTab).isEnabled()) << "the All tab";
    PromptAnswers add({"Relays"});
    run(lm::kAddTab);
    ASSERT_EQ(library().tabs.size(), 2u);
    EXPECT_EQ(window_->SymbolsTabToolBar->tabText(1), "Relays");

    // The name is trimmed and compared without regard to case, so " relays " collides with
    // "Relays". The prompt then comes again, and the second answer has to cancel it, or the
    // command would not end. The answerer above has used up its list and does not interfere.
    PromptAnswers again({" relays ", std::nullopt});
    run(lm::kAddTab);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "A tab with the name 'relays' already exists. Please select a different name.");
    EXPECT_EQ(again.offered, (std::vector<std::string>{"", "relays"})) << "asked again with the refused name";
    EXPECT_EQ(library().tabs.size(), 2u);

    // Changing the index emits the signal of the tab bar, so the library follows as it would after
    // a click.
    window_->SymbolsTabToolBar->setCurrentIndex(1);
    EXPECT_EQ(library().GetSelectedLibraryTabCaption(), "Relays");
    PromptAnswers rename({"Coils"});
    run(lm::kRenameTab);
    EXPECT_EQ(rename.offered, std::vector<std::string>{"Relays"});
    EXPECT_EQ(window_->SymbolsTabToolBar->tabText(1), "Coils");
    // The record of the window must follow the rename, or it would go on naming a tab that no
    // longer exists.
    EXPECT_EQ(symbolLibraryWindowRecord().selectedTab, "Coils");

    messages_.answer(msgbox::kResultYes);
    run(lm::kDeleteTab);
    EXPECT_EQ(messages_.shown.back().text, "Are you sure that you want to delete the tab 'Coils'?");
    EXPECT_EQ(library().tabs.size(), 1u);
    // Deleting the selected tab falls back to "All", which shows every symbol of the library
    // again.
    EXPECT_EQ(library().GetSelectedLibraryTabCaption(), "All");
    EXPECT_EQ(library().grid.displayTotal, library().symbolCount);
}

TEST_F(LibraryCommands, SetAndResetLibraryPathListTheChosenAndTheDefaultFolder)
{
    writeLibrary(root_ / "Other" / "MOTORS.SLB", "Motors");
    SetFileBrowserHandler([&](const FileBrowserRequest&) {
        FileBrowserAnswer answer;
        answer.cancelled = false;
        // Given with a trailing slash on purpose: the stored path and the question below are both
        // expected without it.
        answer.folder = (root_ / "Other").string() + "/";
        return answer;
    });
    window_->SymbolLibraryMenuOpening(lm::kFileMenu);
    EXPECT_FALSE(item(lm::kResetLibraryPath).isEnabled());
    run(lm::kSetLibraryPath);
    EXPECT_EQ(chooserEntries(), std::vector<std::string>{"Motors"});
    // The library loaded so far is not in the new folder, so none stays loaded even though the
    // chooser has an entry.
    EXPECT_EQ(window_->windowTitle(), "Symbol Library (No Library Loaded)");
    EXPECT_EQ(iniText(GetIniValue("", "Symbol Library", "Library Path", IniValue(std::string()), kIniText)),
              (root_ / "Other").string());
    window_->SymbolLibraryMenuOpening(lm::kFileMenu);
    EXPECT_TRUE(item(lm::kResetLibraryPath).isEnabled());

    messages_.answer(msgbox::kResultYes);
    run(lm::kResetLibraryPath);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Do you want to reset the library path from:\n\n'" +
                                           (root_ / "Other").string() + "'\n\nto the default location of:\n\n" +
                                           libraryFolderText() + "?");
    EXPECT_EQ(chooserEntries(), (std::vector<std::string>{"All Symbols", "Pumps"}));
    window_->SymbolLibraryMenuOpening(lm::kFileMenu);
    EXPECT_FALSE(item(lm::kResetLibraryPath).isEnabled());
}

TEST_F(LibraryCommands, SelectAllUnselectAndShowClassColors)
{
    EXPECT_TRUE(editItemOn(lm::kSelectAll));
    run(lm::kSelectAll);
    // One is taken off for element 0 of the list, which is not a symbol.
    EXPECT_EQ(static_cast<int32_t>(library().selection.list.size()) - 1, library().grid.displayTotal);
    EXPECT_FALSE(editItemOn(lm::kSelectAll)) << "every shown symbol is selected";
    EXPECT_TRUE(item(lm::kUnselect).isEnabled());
    run(lm::kUnselect);
    EXPECT_EQ(library().selection.list.size(), 1u);
    EXPECT_FALSE(library().selection.MultipleSelectionActive);

    EXPECT_TRUE(library().showClassColors);
    window_->SymbolLibraryMenuOpening(lm::kViewMenu);
    EXPECT_TRUE(item(lm::kShowClassColors).isChecked());
    run(lm::kShowClassColors);
    EXPECT_FALSE(library().showClassColors);
    EXPECT_EQ(iniText(GetIniValue("", "Windows", "Symbol Library Show Class Colors", IniValue(std::string()),
                                  kIniText)),
              "False");
    window_->SymbolLibraryMenuOpening(lm::kViewMenu);
    EXPECT_FALSE(item(lm::kShowClassColors).isChecked());
    // Switches the colours on again, as they were at the start.
    run(lm::kShowClassColors);

    bool legendShown = false;
    answerModal<frmColorDescriptions>([&](frmColorDescriptions& legend) {
        legendShown = true;
        legend.Command1->click();
    });
    run(lm::kColorDescriptions);
    EXPECT_TRUE(legendShown);

    // Edit Symbol opens the editor on the selected symbol; the keys and the
    // menu refuse it with two symbols selected.
    int edits = 0;
    // Counts the calls instead of showing an editor. The handler refers to a local variable and
    // TearDown does not clear it, so it has to be removed before this test ends.
    SetSymbolEditorHandler([&](frmSymbolEditor&) { ++edits; });
    testing::clickLibrarySymbol(nameAt(1));
    run(lm::kEditSymbol);
    testing::clickLibrarySymbol(nameAt(2), Qt::ControlModifier);
    run(lm::kEditSymbol);
    SetSymbolEditorHandler(nullptr);
    // Two runs but one edit: the second was refused because two symbols were selected.
    EXPECT_EQ(edits, 1);
}

} // namespace
} // namespace relaywright

namespace relaywright {
namespace {

// Pictures to look at: the window with each menu open, the create dialog,
// the chooser and the legend.
TEST_F(LibraryCommands, PicturesOfTheMenusAndDialogs)
{
    window_->show();
    window_->activateWindow();
    QApplication::setActiveWindow(window_);
    // Two symbols are selected so that the pictures show the menus as they look with a multiple
    // selection.
    testing::clickLibrarySymbol(nameAt(2));
    testing::clickLibrarySymbol(nameAt(4), Qt::ControlModifier);
    settle();
    const std::string folder = ::testing::TempDir();
    for (const lm::Menu& entry : lm::menus()) {
        QMenu* popup = window_->menu(entry.id);
        const QRect title = window_->commandbarMainMenu->actionGeometry(popup->menuAction());
        // popup() returns at once, unlike exec(), so the loop can wait for the menu and take its
        // picture.
        popup->popup(window_->commandbarMainMenu->mapToGlobal(title.bottomLeft()));
        ASSERT_TRUE(event_pump::waitUntil([&] { return popup->isVisible(); }, event_pump::kGenerousMs));
        settle();
        const QImage menuImage = popup->grab().toImage();
        // A popup is a window of its own and is missing from a picture of the main window. Its
        // image is therefore painted in below the menu title.
        QImage sheet = window_->grab().toImage();
        {
            QPainter painter(&sheet);
            painter.drawImage(title.bottomLeft(), menuImage);
        }
        popup->close();
        // Checked after the popup has closed, so the record must keep the last menu that was
        // shown.
        EXPECT_EQ(activeHelpHover().libraryMenu.lastId, entry.id);
        EXPECT_TRUE(activeHelpHover().libraryMenu.shows(popup)) << "the active help knows the popup";
        // Leaves out the first character of the caption, so "&File" would give
        // library_menu_file.png.
        const std::string name = rw::codepage::toLower(std::string(entry.caption).substr(1));
        EXPECT_TRUE(sheet.save(QString::fromStdString(folder + "library_menu_" + name + ".png")));
    }

    frmCreateLibrary create(window_);
    create.Setup(0, "", "");
    create.txtFileName->setText("PUMPMOT");
    create.txtDescription->setText("Pump Motors");
    create.show();
    settle();
    EXPECT_TRUE(create.grab().save(QString::fromStdString(folder + "library_create_dialog.png")));
    create.close();

    frmSymbolLibraryBrowse chooser(window_);
    chooser.Setup("");
    chooser.show();
    chooser.ctlistLibraries->setCurrentRow(1);
    // As in the merge test, the row change alone does not count as a click, and the button checked
    // below stays disabled until a library is clicked.
    emit chooser.ctlistLibraries->itemClicked(chooser.ctlistLibraries->item(1));
    settle();
    EXPECT_TRUE(chooser.Command1[0]->isEnabled());
    EXPECT_TRUE(chooser.grab().save(QString::fromStdString(folder + "library_chooser.png")));
    chooser.close();

    frmColorDescriptions legend(window_);
    legend.show();
    settle();
    EXPECT_EQ(legend.SSPanel1[9]->text(), "  Multi-Position Switch Control Head");
    // Each row's circle takes its class type's colour, as the grid's frames do.
    const QImage legendImage = legend.grab().toImage();
    // Samples the middle of a circle, away from its outline and the smoothing at its edge.
    const auto dotColour = [&](size_t row) {
        return legendImage.pixelColor(legend.Shape1[row]->geometry().center());
    };
    // Rows count from 0, and this one belongs to class type 7, so the two numbers differ by one.
    EXPECT_EQ(dotColour(6), colorOfRgb(ClassTypeColour(7))) << "Relay Coil";
    // Would fail if the circles were drawn in one common colour.
    EXPECT_NE(dotColour(6), dotColour(3)) << "coil and contact differ";
    EXPECT_TRUE(legend.grab().save(QString::fromStdString(folder + "library_colour_legend.png")));
    legend.close();
    window_->hide();
}

} // namespace
} // namespace relaywright
