// Undo and redo through the Edit menu of real command bars, with the engine
// writing and reading the snapshots.

#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/copy_selection.h"
#include "app/editing/paste_selection.h"
#include "app/editing/rungs_columns.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/tables/global_values.h"
#include "tests/app/cell_planes.h"
#include "tests/app/empty_diagram.h"
#include "engine/rw16.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"
#include "tests/app/editing/block_test_support.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/editing/shipped_library_diagram.h"
#include "tests/app/editing/undo_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/symbols/symbol_library_test_support.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace relaywright {
namespace {

using library_test::ShippedLibraryDiagram;

constexpr int32_t kUndoItem = 127, kRedoItem = 128;

// Joins a real Edit menu to the engine's snapshots: an edit records a step, the menu items show
// it, and triggering an item or calling the undo functions runs it. Tests read the result from the
// diagram cells, the item captions and the recorded messages.
class UndoRedo : public ShippedLibraryDiagram {
protected:
    void SetUp() override
    {
        ShippedLibraryDiagram::SetUp();
        // Copy's clipboard file beside the snapshots, with the headers the
        // start-up loads, so that Paste reads it back.
        AppFolders folders = appFolders();
        folders.programFiles = undoFolder_.temp().string();
        setAppFolders(folders);
        // The headers belong to the whole program, so the old ones are kept here and put back in
        // TearDown.
        savedHeaders_ = globalValues().fileHeaders;
        globalValues().fileHeaders = makeFileHeaderTemplates();
        bars_ = std::make_unique<MainCommandBars>(window_);
        bars_->BuildMainMenu();
        ResetUndoRedo(); // the menu's items read "Can't Undo" and "Can't Redo"
    }
    void TearDown() override
    {
        // The command bars go first, so the undo reset in the base class runs with no menu of this
        // test left.
        bars_.reset();
        globalValues().fileHeaders = savedHeaders_;
        ShippedLibraryDiagram::TearDown();
    }

    int32_t place(const std::string& name, int32_t rung, int32_t column)
    {
        testing::pickLibrarySymbol(name);
        return PlaceSymbolInCell(rung, kHorizontal, column, 0, true);
    }
    static int32_t symbolAt(int32_t rung, int32_t column)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, kHorizontal, column, cell);
        return cell.SymbolCode;
    }
    // The pointer is used without a check, so the id must be that of an item in the menu built by
    // SetUp.
    QAction& item(int32_t id) { return *bars_->control(id); }
    // The caption without the key the menu shows beside it.
    QString caption(int32_t id) { return item(id).text().section(QLatin1Char('\t'), 0, 0); }
    // Caption and enabled state are checked together for both items, so a step that becomes
    // available without its name, or the other way round, is noticed. The ampersand is part of the
    // expected caption.
    void expectItems(const char* undo, bool undoOn, const char* redo, bool redoOn)
    {
        EXPECT_EQ(caption(kUndoItem), QString::fromLatin1(undo));
        EXPECT_EQ(item(kUndoItem).isEnabled(), undoOn);
        EXPECT_EQ(caption(kRedoItem), QString::fromLatin1(redo));
        EXPECT_EQ(item(kRedoItem).isEnabled(), redoOn);
    }

    undo_test::ScopedTempFolder undoFolder_;
    // One more than the last template's index, because the indexes start at 0.
    std::array<rw::FileHeader, kLastFileHeaderTemplate + 1> savedHeaders_{};
    testing::MessageRecorder messages_;
    // Declared before the command bars that are built on it, so it is destroyed after them.
    QMainWindow window_;
    std::unique_ptr<MainCommandBars> bars_;
};

TEST_F(UndoRedo, DeleteUndoRedoThroughTheEditMenu)
{
    const int32_t contact = place("NO CONTACT", 2, 5);
    ASSERT_GT(contact, 0);
    // Placing a symbol records no step, so the first step seen below is the delete.
    expectItems("Can't Undo", false, "Can't Redo", false);
    ASSERT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    expectItems("&Undo Delete", true, "Can't Redo", false);
    ACCESSDIAGRAMMODIFIEDFLAG(0); // saved: the undo must count as a change again

    item(kUndoItem).trigger();
    // The contact must come back under its old table index, not merely as some symbol.
    EXPECT_EQ(symbolAt(2, 5), contact);
    expectItems("Can't Undo", false, "&Redo Delete", true);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1) << "closing must ask to save";
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);

    // A second Undo is not available, whatever calls it.
    MainCommands().EditCommand(0, 0);
    // The command is called directly because a disabled menu item would not pass it on. The
    // contact must stay, and so must the redo.
    EXPECT_EQ(symbolAt(2, 5), contact);
    expectItems("Can't Undo", false, "&Redo Delete", true);

    item(kRedoItem).trigger();
    EXPECT_EQ(symbolAt(2, 5), 0);
    expectItems("&Undo Delete", true, "Can't Redo", false);
    EXPECT_TRUE(messages_.shown.empty());
}

// Files flushed to the disk by the engine and by the program together.
uint64_t diskFlushes() { return static_cast<uint64_t>(GETFILEFLUSHCOUNT()) + rw::fileFlushCount(); }

// The snapshots of the edits and the clipboard file of Copy are scratch: each
// step writes its file, and none waits for the disk.
TEST_F(UndoRedo, EditsAndCopyWriteTheirFilesWithNoFlush)
{
    ASSERT_GT(place("NO CONTACT", 2, 5), 0);
    // Each step names the file it must write: the undo snapshot, or for Copy the clipboard file.
    struct Step {
        const char* what;
        std::function<void()> run;
        std::string written;
    };
    // The order matters. The rung inserted first moves the contact from rung 2 to rung 3, which is
    // where Copy selects it and Delete removes it, and Paste needs the file that Copy wrote.
    const std::vector<Step> steps{
        {"Insert Rung", [] { RunPositionCommand(0, 0, 1); }, undoSnapshotPath()},
        {"Copy",
         [] {
             ASSERT_EQ(block_test::selectBetween({3, kHorizontal, 5}, {3, kHorizontal, 5}), 0);
             ASSERT_EQ(CopySelection(), kCopyCells);
         },
         copyDataFilePath()},
        {"Paste", [] { PasteCopyData(); }, undoSnapshotPath()},
        {"Delete", [] { ASSERT_TRUE(DeleteSymbol(3, kHorizontal, 5)); }, undoSnapshotPath()},
        {"Delete Column", [] { RunPositionCommand(1, 1, 9); }, undoSnapshotPath()},
    };
    for (const Step& step : steps) {
        // The file left by an earlier step is removed first, so finding it afterwards proves that
        // this step wrote it.
        std::filesystem::remove(step.written);
        // The counter keeps running through the program, so only the difference across one step
        // says anything.
        const uint64_t before = diskFlushes();
        step.run();
        EXPECT_TRUE(std::filesystem::exists(step.written)) << step.what;
        EXPECT_EQ(diskFlushes(), before) << step.what;
    }
    EXPECT_EQ(symbolAt(2, 5), 0) << "the rung inserted above moved the contact";
    EXPECT_TRUE(messages_.shown.empty());
}

// A snapshot is written over the last one where it stands (the same file),
// cut to its own length: an Undo after a longer snapshot was there reads the
// new one whole.
TEST_F(UndoRedo, ASnapshotIsWrittenOverTheLastOneInPlaceAndCutToItsLength)
{
    ASSERT_GT(place("NO CONTACT", 2, 5), 0);
    const std::string snapshot = undoSnapshotPath();
    // Puts 4 MB of filler where the snapshot goes, far more than this small diagram needs. Any
    // filler left behind the new snapshot would show in the file size.
    std::ofstream(snapshot, std::ios::binary) << std::string(4 << 20, 'x');
    // The inode number tells writing into the same file from putting a new file in its place under
    // the same name.
    const auto inode = [&snapshot] {
        struct stat status {};
        EXPECT_EQ(::stat(snapshot.c_str(), &status), 0);
        return status.st_ino;
    };
    const ino_t before = inode();

    RunPositionCommand(0, 0, 1);
    EXPECT_EQ(inode(), before);
    EXPECT_LT(std::filesystem::file_size(snapshot), 4u << 20);
    EXPECT_EQ(symbolAt(2, 5), 0);
    // Undoing the inserted rung brings the contact back to rung 2, which needs a snapshot that can
    // be read to its end.
    UndoLastEdit();
    EXPECT_GT(symbolAt(2, 5), 0) << "the undo read the new snapshot back";
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(UndoRedo, AWireFillIsUndoneAndAnotherEditDropsTheSteps)
{
    place("NO CONTACT", 2, 3);
    place("NO CONTACT", 2, 8);
    // The fill starts at the contact in column 3 and runs towards the one in column 8; column 5,
    // between them, shows whether the wire is there.
    FillLineRight(1, 2, 3);
    expectItems("&Undo Fill Line", true, "Can't Redo", false);
    EXPECT_NE(GETLADINDEXSYMBOLPTR(2, kHorizontal, 5), 0);
    UndoLastEdit();
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kHorizontal, 5), 0);
    expectItems("Can't Undo", false, "&Redo Fill Line", true);

    // The redo would bring back a diagram from before this erase, so an edit without a snapshot
    // has to drop both steps.
    EraseWireCell(6, kHorizontal, 4); // an edit that cannot be undone
    expectItems("Can't Undo", false, "Can't Redo", false);
    RedoLastEdit();
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kHorizontal, 5), 0) << "the dropped redo does not run";
}

// The states of the two steps: each action from each state.
TEST_F(UndoRedo, StatesOfTheTwoSteps)
{
    enum class Step { Record, Undo, Redo, Reset };
    struct Case {
        Step step;
        bool canUndo, canRedo;
        int32_t kind;
    };
    // The rows are one continuous walk, not separate cases: each starts from the state the row
    // before it left. Undo or redo without a step to run changes nothing, and a new recording
    // after an undo takes the redo away.
    const Case walk[] = {
        {Step::Undo, false, false, 0},  {Step::Record, true, false, 10}, {Step::Redo, true, false, 10},
        {Step::Undo, false, true, 10},  {Step::Undo, false, true, 10},   {Step::Redo, true, false, 10},
        {Step::Undo, false, true, 10},  {Step::Record, true, false, 1},  {Step::Reset, false, false, 0},
        {Step::Redo, false, false, 0},
    };
    int32_t kind = 10;
    for (const Case& c : walk) {
        switch (c.step) {
        // The first recording has kind 10 and the second kind 1, so the walk shows that a new
        // recording replaces the kind as well as the flags.
        case Step::Record: RecordUndo(kind); kind = 1; break;
        case Step::Undo: UndoLastEdit(); break;
        case Step::Redo: RedoLastEdit(); break;
        case Step::Reset: ResetUndoRedo(); break;
        }
        const UndoHistory& h = CurrentUndoHistory();
        // The pointer difference is the row's index in the walk, printed to tell which step
        // failed.
        EXPECT_EQ(h.canUndo, c.canUndo) << &c - walk;
        EXPECT_EQ(h.canRedo, c.canRedo) << &c - walk;
        EXPECT_EQ(LastUndoKind(), c.kind) << &c - walk;
    }
}

TEST_F(UndoRedo, AFailedSnapshotSaveIsReportedAndLeavesNothingToUndo)
{
    place("NO CONTACT", 2, 5);
    // With an ordinary file in the folder's place, no snapshot can be created below it, whatever
    // rights the test runs with.
    std::filesystem::remove_all(undoFolder_.temp());
    std::ofstream(undoFolder_.temp()).put('x'); // a file where the folder was
    ASSERT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    EXPECT_EQ(symbolAt(2, 5), 0) << "the edit goes on";
    ASSERT_EQ(messages_.shown.size(), 1u);
    const std::string& text = messages_.shown[0].text;
    // A result of 0 from rfind with position 0 means that the text begins with this sentence. The
    // system's own reason follows it and is left open.
    EXPECT_EQ(text.rfind("The following error has occurred while trying to save the undo information:\r\n\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find(".\r\n\r\nThis change cannot be undone."), std::string::npos) << text;
    expectItems("Can't Undo", false, "Can't Redo", false);
    // The second argument chooses the redo wording; the reason is given without a full stop
    // because the message adds one.
    EXPECT_EQ(undoSaveFailureMessage("Disk full", true),
              "The following error has occurred while trying to save the redo information:\r\n\r\nDisk full.\r\n\r\n"
              "This change cannot be redone.");
}

// A snapshot written over in place that the disk has no room for is reported
// and removed, not left cut short for an Undo to read.
TEST_F(UndoRedo, ASnapshotTheDiskHasNoRoomForIsReportedAndRemoved)
{
    testing_support::FullFileSystem full;
    // Where such a file system cannot be mounted, the test is skipped, not failed.
    if (!full.mounted()) GTEST_SKIP() << "no full file system could be mounted here";
    place("NO CONTACT", 2, 5);
    AppFolders folders = appFolders();
    // The folder is changed after the contact is placed, so the delete is the edit that meets the
    // full disk.
    folders.temporary = full.path().toStdString();
    setAppFolders(folders);
    ASSERT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    EXPECT_EQ(symbolAt(2, 5), 0) << "the edit goes on";
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("there is no room left on the disk"), std::string::npos)
        << messages_.shown[0].text;
    // A file left beside the filler would be the part of the snapshot that still fitted.
    EXPECT_TRUE(full.leftBesideFiller().isEmpty()) << full.leftBesideFiller().join(u' ').toStdString();
    expectItems("Can't Undo", false, "Can't Redo", false);
}

TEST_F(UndoRedo, ADamagedSnapshotLeavesTheDiagramAndClearsBothSteps)
{
    place("NO CONTACT", 2, 5);
    ASSERT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    // Cuts the recorded snapshot to 100 bytes, so the file still exists but ends early.
    std::filesystem::resize_file(undoSnapshotPath(), 100);
    // Cleared so that the check after the undo can show that a failed load does not mark the
    // diagram as changed.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    UndoLastEdit();
    EXPECT_EQ(messages_.shown.size(), 1u) << "the loader reports the damage";
    EXPECT_EQ(symbolAt(2, 5), 0);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    expectItems("Can't Undo", false, "Can't Redo", false);
}

// Takes over a string returned by the engine: it is copied first and then released through the
// engine's own function. Calls that only set something go through here too, because their result
// also has to be released. Null gives an empty string.
std::string engineText(char* text)
{
    std::string copy = text ? text : "";
    RW16_FREESTRING(text);
    return copy;
}

TEST_F(UndoRedo, UndoKeepsTheAccessSettingsSetSinceTheRecording)
{
    constexpr int32_t kSet = 1, kVerify = 2, kGet = 0, kPassword = 1, kHint = 2, kSimulation = 6;
    place("NO CONTACT", 2, 5);
    ASSERT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    // These settings are made after the snapshot was written, so the snapshot holds the older
    // ones. Loading it must bring back the contact without undoing them.
    engineText(ACCESSPASSWORD(kSet, kPassword, "secret"));
    engineText(ACCESSPASSWORD(kSet, kHint, "the usual"));
    ACCESSPERMISSIONFLAG(kSet, kSimulation, 1);

    UndoLastEdit();
    ASSERT_NE(symbolAt(2, 5), 0);
    // The engine answers a password check with text; "-1" means that the password matches.
    EXPECT_EQ(engineText(ACCESSPASSWORD(kVerify, kPassword, "secret")), "-1");
    EXPECT_EQ(rw::le::trim(engineText(ACCESSPASSWORD(kGet, kHint, ""))), "the usual");
    EXPECT_EQ(ACCESSPERMISSIONFLAG(kGet, kSimulation, 0), 1);
    RedoLastEdit();
    EXPECT_EQ(symbolAt(2, 5), 0);
    EXPECT_EQ(engineText(ACCESSPASSWORD(kVerify, kPassword, "secret")), "-1");
    // The settings are kept by the engine, not by this fixture, so they are cleared here for the
    // tests that follow.
    ACCESSPERMISSIONFLAG(kSet, kSimulation, 0);
    engineText(ACCESSPASSWORD(kSet, kPassword, ""));
}

} // namespace
} // namespace relaywright
