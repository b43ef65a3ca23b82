// The context-menu commands on the real engine with a scripted menu host:
// orientation, block lines and labels, the power-point rows, the guards, the
// modified flag and undo after each command, and the symbol menu's choice.

#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/commands/commands.h"
#include "app/dialogs/value_prompt.h"
#include "app/editing/context_menu.h"
#include "app/editing/edit_services.h"
#include "app/help/active_help_topics.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_menu.h"
#include "app/editing/undo_service.h"
#include "app/startup/room_services.h"
#include "tests/app/cell_planes.h"
#include "tests/app/empty_diagram.h"
#include "engine/rw16.h"
#include "tests/app/editing/context_menu_test_support.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/editing/shipped_library_diagram.h"
#include "tests/app/editing/undo_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/printing/recording_preview_view.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>


#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using library_test::ShippedLibraryDiagram;

// Each test runs on the shipped library diagram: helpers write cells and the highlighted block
// straight into the engine, a command is run, and the cell, the modified flag and the undo history
// are read back. SetUp removes leftover power-point sets and swaps in a preview that counts
// instead of opening a window. TearDown puts back the shared state, so that a test that locks the
// diagram or leaves a selection doesn't disturb the next one.
class ContextMenuCommands : public ShippedLibraryDiagram {
protected:
    void SetUp() override
    {
        ShippedLibraryDiagram::SetUp();
        SIZEPOWERPOINTARRAY(0); // a program started by an earlier test leaves its diagram's sets
        // "Print..." opens a preview window that records what it is asked and shows nothing.
        previousPreview_ = SetPrintPreviewWindowFactory([this] {
            // Loading and showing are counted apart, because a preview can be created and then
            // never shown when there is nothing to print.
            ++previewsLoaded_;
            return std::make_unique<ShownPreview>(previewsShown_);
        });
    }
    void TearDown() override
    {
        // The factory installed in SetUp captures this fixture, so it has to be replaced before
        // the fixture is destroyed.
        SetPrintPreviewWindowFactory(previousPreview_);
        highlightedArea() = {};
        // A last argument of 1 locks the diagram and 0 lifts the lock. Doing it here covers a test
        // that stopped at a failed ASSERT while the lock was on.
        ACCESSPERMISSIONFLAG(1, 1, 0);
        ShippedLibraryDiagram::TearDown();
    }

    // A preview that counts its showings.
    struct ShownPreview : testing::RecordingPreviewView {
        explicit ShownPreview(int32_t& shown) : shown_(shown) { }
        void ShowModal() override { ++shown_; }
        // Refers to the fixture's counter, so the count can still be read after the preview object
        // has been destroyed.
        int32_t& shown_;
    };
    PrintPreviewWindowFactory previousPreview_;
    int32_t previewsLoaded_ = 0;
    int32_t previewsShown_ = 0;

    // The id and the parameter are kept apart because they can differ: wire colour item 151 gets
    // the colour number 4, while most block items here get their own id.
    struct UndoCase {
        int32_t id;
        int32_t parameter;
        int32_t undoKind; // 0: undo and redo cleared
    };
    // Runs a command on a fresh row of three wires (3, 2..4), highlighted,
    // unmodified, with undo reset (or both steps available when the command
    // should clear them); it marks the diagram modified and records its
    // undo kind or clears undo and redo.
    void expectModifiedWithUndo(const UndoCase& c, const std::function<bool()>& run)
    {
        SCOPED_TRACE(c.id);
        // The wires are written anew for each case, since the case before may have deleted or
        // restyled one of them. selectRow(3, 2, 3) then covers columns 2, 3 and 4.
        for (int32_t column = 2; column <= 4; ++column) wireAt(3, column);
        selectRow(3, 2, 3);
        // The flag and the undo history are reset after the cells are set up, so that what is
        // found afterwards comes from the command alone.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ResetUndoRedo();
        // Without this, a command that is meant to clear undo and redo would pass even if it did
        // nothing, as both would already be unavailable.
        if (c.undoKind == 0) SetUndoAvailable(true, true);
        ASSERT_TRUE(run());
        EXPECT_TRUE(modified());
        EXPECT_EQ(CurrentUndoHistory().canUndo, c.undoKind != 0);
        EXPECT_FALSE(CurrentUndoHistory().canRedo);
        if (c.undoKind != 0) {
            EXPECT_EQ(LastUndoKind(), c.undoKind);
        }
    }

    // Makes the named library symbol the current one and then places it, so the order of the two
    // calls matters. The tests take a result above 0 as success.
    static int32_t place(const std::string& name, int32_t rung, int32_t column)
    {
        testing::pickLibrarySymbol(name);
        return PlaceSymbolInCell(rung, kHorizontal, column, 0, true);
    }
    static rw::LADINDEX cellAt(int32_t rung, int32_t column)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, kHorizontal, column, cell);
        return cell;
    }
    static void wireAt(int32_t rung, int32_t column, int32_t labelFlags = 0)
    {
        rw::LADINDEX wire{};
        // A code of -1 marks a cell that holds wire and no symbol; a cell whose content was
        // deleted reads 0.
        wire.SymbolCode = -1;
        wire.Enabled = 1;
        wire.LTLine = 1;
        wire.RBLine = 1;
        // Bit 0 is the label lock: 1 gives a locked label and 0 an unlocked one.
        wire.WireLabelFlags = static_cast<uint8_t>(labelFlags);
        wire.WireStyle1 = wire.WireStyle2 = 1; // both ends drawn in wire colour 1
        SETLADINDEX(rung, kHorizontal, column, wire);
    }
    // The symbol command as the right-click handler runs it: on the cell
    // read before the menu, with its context values.
    static void symbolCommand(int32_t command, int32_t rung, int32_t column)
    {
        const rw::LADINDEX cell = cellAt(rung, column);
        const CellContext context = GetCellContext(rung, kHorizontal, column);
        ExecuteSymbolMenuCommand(command, 0, rung, kHorizontal, column, cell, context.frame, context.classType,
                                 context.symbolClass);
    }
    static void selectRow(int32_t rung, int32_t firstColumn, int32_t cells)
    {
        rw::HighlightedArea& area = highlightedArea();
        // Emptied first, so that fields not set below can't keep values from an earlier selection.
        area = {};
        area.Present = 1;
        area.FirstRung = rung;
        area.FirstColumn = firstColumn;
        area.FirstPlane = kHorizontal;
        // The block is one row in one plane, so the number of cells equals the number of columns
        // spanned.
        area.Plane1Cells = cells;
        area.RungsSpanned = 1;
        area.ColumnsSpanned = cells;
        area.Rows = 1;
    }
    // One engine call both reads and writes the flag: kReadModified asks for its value, while the
    // tests pass 0 to clear it.
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(kReadModified) != 0; }

    undo_test::ScopedTempFolder undoFolder_;
    testing::MessageRecorder messages_;
};

// The cell's orientation-dependent parts and its probe's connection.
struct Oriented {
    int32_t rotated, ltLine, rbLine, shortBits, lineStyle;
    std::array<uint8_t, 6> wireStyles;
    int32_t probeConnection;
    // The defaulted comparison covers all the fields, so a single EXPECT_EQ can show that a cell
    // and its probe are fully restored.
    bool operator==(const Oriented&) const = default;
};

Oriented orientedParts(int32_t rung, int32_t column)
{
    rw::LADINDEX c{};
    GETLADINDEX(rung, kHorizontal, column, c);
    int32_t r = 0, p = 0, col = 0, side = 0, connection = 0;
    // With a first argument of 2 the call fills in the variables passed to it, and with 1, as in
    // the rotation test, it stores them. Only the connection is kept, because the probe's position
    // is not compared.
    ACCESSPROBE(2, 0, r, p, col, side, connection);
    return {c.Rotated, c.LTLine, c.RBLine, c.ShortBits, c.LineStyleBits,
            {c.WireStyle1, c.WireStyle2, c.WireStyle3, c.WireStyle4, c.WireStyle5, c.WireStyle6}, connection};
}

TEST_F(ContextMenuCommands, RotatingTwiceRestoresStubsLineAndWireStylesAndTheProbe)
{
    ASSERT_GT(place("NO CONTACT", 2, 3), 0);
    wireAt(2, 2);
    rw::LADINDEX cell = cellAt(2, 3);
    // The two ends get different styles, as a cell that is the same at both ends would look
    // unchanged by half a turn and hide a swap that was left out.
    cell.LineStyleBits = 0x01;
    cell.WireStyle1 = 5;
    cell.WireStyle2 = 7;
    SETLADINDEX(2, kHorizontal, 3, cell);
    int32_t r = 2, p = kHorizontal, c = 3, side = 1, connection = 1;
    ACCESSPROBE(1, 0, r, p, c, side, connection);
    // Taken after the probe is attached, so that its connection is part of the state the second
    // rotation must bring back.
    const Oriented before = orientedParts(2, 3);
    SetUndoAvailable(true, true);

    symbolCommand(2, 2, 3);
    const Oriented turned = orientedParts(2, 3);
    EXPECT_EQ(turned.rotated, kRotated180);
    EXPECT_NE(turned.probeConnection, before.probeConnection);
    EXPECT_NE(turned.lineStyle, before.lineStyle);
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);

    // Half a turn is its own inverse, so the same command has to undo itself in each of the
    // compared parts, not just in the Rotated value.
    symbolCommand(2, 2, 3);
    EXPECT_EQ(orientedParts(2, 3), before);
}

TEST_F(ContextMenuCommands, RotateThenFlipVerticallyEqualsFlipHorizontally)
{
    // Two cells start out alike: the one in column 3 is rotated (2) and flipped vertically (23),
    // the one in column 6 is flipped horizontally (24) in one step.
    for (int32_t column : {3, 6}) {
        ASSERT_GT(place("NO CONTACT", 2, column), 0);
        rw::LADINDEX cell = cellAt(2, column);
        cell.LineStyleBits = 0x02;
        cell.WireStyle1 = 9;
        SETLADINDEX(2, kHorizontal, column, cell);
    }
    symbolCommand(2, 2, 3);
    symbolCommand(23, 2, 3);
    symbolCommand(24, 2, 6);
    const rw::LADINDEX twoSteps = cellAt(2, 3), oneStep = cellAt(2, 6);
    EXPECT_EQ(twoSteps.Rotated, kFlippedHorizontally);
    // Comparing the raw bytes also catches a difference in fields that this test doesn't name.
    EXPECT_EQ(std::memcmp(&twoSteps, &oneStep, sizeof twoSteps), 0);
}

TEST_F(ContextMenuCommands, SymbolCommandsChangeTheCellMarkTheDiagramAndClearUndo)
{
    ASSERT_GT(place("NO CONTACT", 2, 3), 0);
    struct Case {
        int32_t command;
        int32_t (*read)(const rw::LADINDEX&);
        int32_t expected;
    };
    // One byte holds two fields: the defect in bits 0 to 2 and the maintained setting in bits 3 to
    // 5. A byte of 8 thus reads as defect 0 and maintained 1.
    const auto defect = [](const rw::LADINDEX& c) { return c.Defective & 7; };
    const auto maintained = [](const rw::LADINDEX& c) { return (c.Defective >> 3) & 7; };
    const auto bits = [](const rw::LADINDEX& c) { return c.BitProperty; };
    const auto property1 = [](const rw::LADINDEX& c) { return static_cast<int32_t>(c.Property1); };
    // The order matters, because all the cases work on the same cell. For the bit property, 32
    // gives 4, 41 toggles bit 0 and makes it 5, 31 removes the 4 and leaves 1, and the second 41
    // toggles bit 0 back to 0. In the same way 9 clears the defect that 63 has just set.
    const Case cases[] = {{7, defect, 3}, {8, defect, 4}, {16, defect, 2}, {17, defect, 1}, {63, defect, 3},
                          {9, defect, 0}, {5, maintained, 1}, {6, maintained, 0}, {32, bits, 4}, {41, bits, 5},
                          {31, bits, 1}, {41, bits, 0}, {38, property1, 1}, {37, property1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        SetUndoAvailable(true, true);
        symbolCommand(c.command, 2, 3);
        EXPECT_EQ(c.read(cellAt(2, 3)), c.expected);
        EXPECT_TRUE(modified());
        EXPECT_FALSE(CurrentUndoHistory().canUndo);
        EXPECT_FALSE(CurrentUndoHistory().canRedo);
    }
    // Showing the group changes nothing.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    SetUndoAvailable(true, false);
    symbolCommand(12, 2, 3);
    EXPECT_FALSE(modified());
    EXPECT_TRUE(CurrentUndoHistory().canUndo);
}

TEST_F(ContextMenuCommands, ThreePositionSelectorFramesJumpOverTheMiddle)
{
    ASSERT_GT(place("3-POSITION SELECTOR", 2, 3), 0);
    // Frame 2 is needed below, so the test stops here if the symbol's class has fewer than three
    // frames.
    ASSERT_GE(GETCLASSMAXFRAMES(GETLADSYMBOLCLASS(cellAt(2, 3).SymbolCode)), 3);
    symbolCommand(53, 2, 3);
    EXPECT_EQ(cellAt(2, 3).Frame, 2);
    symbolCommand(52, 2, 3);
    EXPECT_EQ(cellAt(2, 3).Frame, 1);
    symbolCommand(53, 2, 3);
    // The position commands set a frame directly instead of stepping: 51 stands for frame 0, 52
    // for frame 1 and 53 for frame 2. From frame 2 this goes to 0 without a stop at 1.
    symbolCommand(51, 2, 3);
    EXPECT_EQ(cellAt(2, 3).Frame, 0);
}

TEST_F(ContextMenuCommands, BlockAndLineCommandsRecordUndoOrClearIt)
{
    // The third number is the undo kind: line style and colour changes record 17 and clearing the
    // labels records 18. The rows with 0 are those that must leave neither undo nor redo.
    const UndoCase cases[] = {{146, 146, 17}, {147, 147, 17}, {151, 4, 17}, {152, 152, 18}, {153, 153, 0},
                              {10, 10, 0},    {11, 11, 0},    {12, 12, 0},  {24, 24, 0},    {25, 25, 0},
                              {32, 32, 0},    {33, 33, 0}};
    // The menu cell is rung 3, column 3, the middle of the row. The single-cell commands act on
    // it, while the block commands use the highlighted area.
    for (const UndoCase& c : cases)
        expectModifiedWithUndo(c, [&] { return RunContextMenuCommand(c.id, c.parameter, MenuCell{0, 3, kHorizontal, 3}); });
    // What they did to the cells.
    selectRow(3, 2, 3);
    RunContextMenuCommand(147, 147, MenuCell{0, 3, kHorizontal, 3});
    // Style 1 is dashed, the value for which the block menu checks its dashed item.
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(highlightedArea()), 1);
    RunContextMenuCommand(151, 4, MenuCell{0, 3, kHorizontal, 3});
    EXPECT_EQ(cellAt(3, 4).WireStyle1, 4);
    // Bit 0x10 is the dash of the left end and 0x20 that of the right. 25 dashes the left, 33
    // dashes the right and 32 makes the right solid again, so the mask 0x30 must leave 0x10. A
    // command that wrote both bits would fail here.
    RunContextMenuCommand(25, 25, MenuCell{0, 3, kHorizontal, 2});
    RunContextMenuCommand(33, 33, MenuCell{0, 3, kHorizontal, 2});
    RunContextMenuCommand(32, 32, MenuCell{0, 3, kHorizontal, 2});
    EXPECT_EQ(cellAt(3, 2).LineStyleBits & 0x30, 0x10);
    RunContextMenuCommand(12, 12, MenuCell{0, 3, kHorizontal, 2});
    EXPECT_EQ(cellAt(3, 2).WireLabelFlags & 1, 1);
    // Deleting comes last, since nothing of the wire is left to check after it.
    RunContextMenuCommand(10, 10, MenuCell{0, 3, kHorizontal, 2});
    EXPECT_EQ(cellAt(3, 2).SymbolCode, 0);
}

// The Edit menu's wire commands are the block menu's: they change the diagram,
// so it is marked modified and undo follows the same kinds.
TEST_F(ContextMenuCommands, EditMenuWireCommandsMarkTheDiagramModified)
{
    // The main menu has its own numbering: 143 changes the diagram here, whereas 143 in the
    // context menu is Copy, which leaves it as it is.
    const UndoCase cases[] = {{kWireColourItemId, 4, 17}, {143, 0, 18}, {144, 0, 0}, {202, 0, 18}, {203, 0, 18}};
    MainCommands commands;
    CommandDispatch dispatch(commands);
    for (const UndoCase& c : cases) {
        // The answer is queued before the command runs, so that a confirmation question finds a
        // Yes waiting.
        messages_.answer(msgbox::kResultYes);
        expectModifiedWithUndo(c, [&] { return dispatch.Execute(CommandBar::MainMenu, c.id, c.parameter); });
        if (c.id == kWireColourItemId) {
            EXPECT_EQ(cellAt(3, 4).WireStyle1, 4);
        }
    }
}

TEST_F(ContextMenuCommands, LockUnlockLocksEveryLabelUnlessAllAreLocked)
{
    wireAt(4, 2, 1);
    wireAt(4, 3, 0);
    wireAt(4, 4, 1);
    selectRow(4, 2, 3);
    const MenuCell cell{0, 4, kHorizontal, 2};
    RunContextMenuCommand(153, 0, cell);
    // The first argument chooses what is counted: 0 counts unlocked labels and 1 counts locked
    // ones. The labels start as locked, unlocked, locked; the single unlocked one makes the first
    // run lock all three, and the second run, finding none unlocked, frees them.
    EXPECT_EQ(GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(0, highlightedArea()), 0) << "one unlocked: all lock";
    RunContextMenuCommand(153, 0, cell);
    EXPECT_EQ(GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(1, highlightedArea()), 0) << "all locked: all unlock";
    // Counting three unlocked labels shows that they are still there; a count of 0 locked would
    // also be true of a block without labels.
    EXPECT_EQ(GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(0, highlightedArea()), 3);
}

// The rows share one dispatch to the power-point commands; one three-phase
// set shows it reaches them (the commands themselves are tested on their own).
TEST_F(ContextMenuCommands, PowerPointRowsConvertAndRemoveTheSetAtTheCell)
{
    // The position is read from the engine before each command, so the test doesn't depend on a
    // converted set staying where it was first placed.
    const auto firstPointCell = [] {
        rw::POWERPOINT point{};
        GETPOWERPOINTSTRUCTURE(1, point);
        return MenuCell{0, point.Rung, point.Plane, point.Column};
    };
    int32_t firstRung = 0, firstColumn = 0;
    ASSERT_EQ(SETPOWERPOINTS(3, 0, 1, 1, nullptr, 0, 1, firstRung, firstColumn), 0);
    // Each conversion starts from the type the one before left, so the set passes through types 3,
    // 1, 2 and 7 in turn.
    for (const auto& [id, type] : {std::pair{181, 3}, {182, 1}, {183, 2}, {184, 7}}) {
        EXPECT_TRUE(RunContextMenuCommand(id, id, firstPointCell()));
        EXPECT_EQ(GETPOWERPOINTPOWERTYPE(1), type) << id;
    }
    // Removing the set needs a confirmation, so a Yes is queued before the command runs.
    messages_.answer(msgbox::kResultYes);
    EXPECT_TRUE(RunContextMenuCommand(187, 187, firstPointCell()));
    EXPECT_LE(GETUBPOWERPOINT(), 0);
}

TEST_F(ContextMenuCommands, PrintOnABlockBeyondTheUsedAreaSaysNothingToPrintAndShowsNoWindow)
{
    ASSERT_GT(place("NO CONTACT", 2, 3), 0);
    // The only symbol placed by the test is on rung 2, so a block on rung 6 lies outside the used
    // part of the diagram.
    selectRow(6, 2, 3);
    // The services are shared by the whole program, so a copy is kept and put back as soon as the
    // command has run.
    const EditServices saved = editServices();
    FillEditServices(editServices()); // the print preview, as the start-up gives it
    EXPECT_TRUE(RunContextMenuCommand(149, 149, MenuCell{0, 6, kHorizontal, 2}));
    editServices() = saved;
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Nothing To Print");
    EXPECT_EQ(previewsLoaded_, 1) << "the window is loaded, as the opening always does";
    EXPECT_EQ(previewsShown_, 0);
}

TEST_F(ContextMenuCommands, TheDeleteRowRemovesTheSymbolWithItsOwnUndoStep)
{
    ASSERT_GT(place("NO CONTACT", 5, 7), 0);
    EXPECT_TRUE(RunContextMenuCommand(171, 171, MenuCell{0, 5, kHorizontal, 7}));
    EXPECT_EQ(cellAt(5, 7).SymbolCode, 0);
    EXPECT_TRUE(modified());
    // Most symbol commands clear the undo history; the delete leaves a step of kind 1 that can be
    // undone.
    EXPECT_EQ(LastUndoKind(), 1) << "the delete's own undo step";
}

TEST_F(ContextMenuCommands, TheScriptItemsAddTheSymbolsActionToTheScript)
{
    ASSERT_GT(place("NO CONTACT", 5, 7), 0);
    symbolCommand(56, 5, 7); // "Activate"
    ASSERT_EQ(scriptStepCount(), 1);
    // Engine steps are numbered from 1, while the lines of the script list below are numbered from
    // 0. The ASSERT before this makes sure there is a step to read.
    const rw::ScriptStep step = *readScriptStep(1);
    EXPECT_EQ(std::tie(step.ClassType, step.Action, step.Rung, step.Plane, step.Column),
              std::make_tuple(10, 2, 5, kHorizontal, 7));
    EXPECT_EQ(scriptLineColumn(scriptList().line(0).text, 5), "Activate");
    EXPECT_TRUE(modified());
    EXPECT_TRUE(messages_.shown.empty());
    // The script is shared state outside this fixture's own TearDown, so the test resets the
    // engine's steps and the list's lines itself.
    rw::ScriptStep none{};
    ACCESSSIMULATIONSCRIPTARRAY(1, 0, none);
    scriptList().Clear();
}

TEST_F(ContextMenuCommands, NothingChangesWhileTheDiagramIsLockedOrPowered)
{
    ASSERT_GT(place("NO CONTACT", 2, 3), 0);
    wireAt(3, 2);
    selectRow(3, 2, 1);
    // These commands must still run, and return true, on a diagram that can't be changed: copy,
    // unselect, save as template, print and selecting a multi-cell symbol.
    const std::set<int32_t> showOnly{143, 145, 148, 149, 192};
    for (const bool powered : {false, true}) {
        SCOPED_TRACE(powered ? "power on" : "changes forbidden");
        // Each pass switches on one guard alone: first the lock with the power off, then the power
        // with the lock lifted. With both on, a missing check of one would be hidden by the other.
        ACCESSPERMISSIONFLAG(1, 1, powered ? 0 : 1);
        SETGLBPOWERSWITCH(powered ? 1 : 0);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        const rw::LADINDEX contact = cellAt(2, 3), wire = cellAt(3, 2);
        for (int32_t id : contextMenuCommandIds())
            EXPECT_EQ(RunContextMenuCommand(id, id, MenuCell{0, 3, kHorizontal, 2}), showOnly.count(id) == 1) << id;
        // The commands are run even when SymbolCommandAllowed says no, which tests the guard
        // within the command as well as the question. 11, 12 and 60 are allowed, and the
        // comparison below shows that they leave the cell alone too.
        for (int32_t command = 1; command <= 63; ++command) {
            EXPECT_EQ(SymbolCommandAllowed(command), command == 11 || command == 12 || command == 60) << command;
            symbolCommand(command, 2, 3);
        }
        const rw::LADINDEX contactAfter = cellAt(2, 3), wireAfter = cellAt(3, 2);
        EXPECT_EQ(std::memcmp(&contact, &contactAfter, sizeof contact), 0);
        EXPECT_EQ(std::memcmp(&wire, &wireAfter, sizeof wire), 0);
        EXPECT_FALSE(modified());
    }
}

TEST_F(ContextMenuCommands, TheSymbolMenuLeavesItsChoiceAndOpensTheEditorOnce)
{
    ASSERT_GT(place("NO CONTACT", 2, 3), 0);
    menu_test::ScriptedMenuHost host;
    const CellContext context = GetCellContext(2, kHorizontal, 3);
    const MenuCell cell{0, 2, kHorizontal, 3};
    // The host has been given no choice yet, which counts as closing the menu, and that returns 0.
    EXPECT_EQ(BuildContextMenu(menukind::kSymbol, context, cell), 0) << "dismissed";
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].id, 400);
    EXPECT_EQ(host.shown[0].title, "Context Menu");

    // The editors of the two windows, on their own.
    InPlaceTextBox box0(0, nullptr), box1(1, nullptr);
    // The host picks by item id, but the menu returns the item's parameter: item 14 of the symbol
    // menu carries 33. The id itself is kept for the help.
    host.choose(14);
    const int32_t choice = BuildContextMenu(menukind::kSymbol, context, cell);
    EXPECT_EQ(choice, 33);
    EXPECT_EQ(activeHelpHover().popupMenu.lastId, 14);
    EXPECT_FALSE(inPlaceEditState().active) << "the execute event leaves the symbol's items to the symbol command";
    // Passing the returned parameter on is what opens the editor. If the menu had opened it as
    // well, it would have been opened twice.
    symbolCommand(choice, 2, 3);
    const auto editing = [](int32_t rung, int32_t column) {
        const InPlaceEditState& e = inPlaceEditState();
        return e.active && e.rung == rung && e.plane == kHorizontal && e.column == column &&
               e.kind == kDescriptionTextKind;
    };
    EXPECT_TRUE(editing(2, 3));
    EXPECT_TRUE(box0.isVisible());
    EndInPlaceTextEdits();

    wireAt(4, 2);
    host.choose(14);
    // For a wire label the parameter is 14, the same as the id, and the editor opens from within
    // the menu call with no symbol command after it. The cell's first number is 1 here, and it is
    // box1 that becomes visible.
    EXPECT_EQ(BuildContextMenu(menukind::kWireLabel, GetCellContext(4, kHorizontal, 2), MenuCell{1, 4, kHorizontal, 2}),
              14);
    EXPECT_TRUE(editing(4, 2));
    EXPECT_TRUE(box1.isVisible());
    EndInPlaceTextEdits();
    EXPECT_FALSE(inPlaceEditState().active);
    host.choose(140);
    EXPECT_EQ(BuildContextMenu(menukind::kTransformer, {}, cell), 0) << "an item without a parameter reads 0";
}

TEST_F(ContextMenuCommands, TheCounterValueComesFromTheValuePrompt)
{
    ASSERT_GT(place("COUNTER", 2, 3), 0);
    SETLADINDEXPROPERTY1(2, kHorizontal, 3, 12.0f);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    const auto answerPrompt = [](const char* typed, bool ok) {
        // EditSymbolCounterValue doesn't return while its prompt is open, so the answer is queued
        // beforehand; the zero timer fires once the prompt's own event loop runs.
        QTimer::singleShot(0, [typed, ok] {
            auto* prompt = dynamic_cast<frmGetValues*>(QApplication::activeModalWidget());
            if (!prompt) return;
            EXPECT_EQ(prompt->windowTitle(), "Counter Value");
            EXPECT_EQ(prompt->Label1(1).text(), "Enter the number that the counter will count up to.");
            EXPECT_EQ(prompt->Text1().text(), "12") << "the cell's preset";
            prompt->Text1().setText(typed);
            prompt->Command1(ok ? 0 : 1).click();
        });
    };
    // Both runs type 250, so the button is the only difference: Cancel must keep 12 and OK must
    // store 250.
    answerPrompt("250", false);
    EditSymbolCounterValue(2, kHorizontal, 3);
    float preset = 0;
    GETLADINDEXPROPERTY1(2, kHorizontal, 3, preset);
    EXPECT_EQ(preset, 12.0f) << "Cancel keeps the preset";
    EXPECT_FALSE(modified());

    answerPrompt("250", true);
    EditSymbolCounterValue(2, kHorizontal, 3);
    GETLADINDEXPROPERTY1(2, kHorizontal, 3, preset);
    EXPECT_EQ(preset, 250.0f);
    EXPECT_TRUE(modified());
}

TEST_F(ContextMenuCommands, AMultiCellSymbolIsDeletedOnlyThroughItsDeleteAnsweredYes)
{
    // Only this test's component (the stand-in start keeps the tables).
    SIZEMULTICELLSYMBOLARRAY(0, 0);
    SIZEMULTICELLSYMBOLOBJECTINFOARRAY(0, 0);
    SIZEDRAWINGOBJECTARRAY(1, 0);
    // The component file is looked up beside the test program, so it must have been copied there
    // for the load to succeed.
    const std::string strip =
        QCoreApplication::applicationDirPath().toStdString() + "/Terminal Strips/Terminal Strip - 4 Terminals.TIO";
    int32_t symbol = 0, rung = 0, column = 0;
    ASSERT_EQ(LOADMULTICELLSYMBOLDATAFILE(strip.c_str(), 2, 3, 6, symbol, rung, column), 0);
    // A symbol is present when the engine's table has an entry and the cell it was placed in reads
    // -4. The count is checked first, so the cell is read only if there is an entry.
    const auto present = [&] { return GETUBMULTICELLSYMBOLS() >= 1 && GETLADINDEXSYMBOLPTR(rung, kHorizontal, column) == -4; };
    menu_test::ScriptedMenuHost host;
    // 192 selects the symbol's cells and must leave the symbol in place.
    host.choose(192);
    ShowMultiCellSymbolMenu(symbol);
    EXPECT_NE(highlightedArea().Present, 0) << "the menu selects the symbol's cells";
    EXPECT_TRUE(present());

    // The lock has to be noticed before the question is asked, so no message may appear at all.
    ACCESSPERMISSIONFLAG(1, 1, 1);
    host.choose(193);
    ShowMultiCellSymbolMenu(symbol);
    EXPECT_TRUE(messages_.shown.empty()) << "a locked diagram is not asked";
    ACCESSPERMISSIONFLAG(1, 1, 0);

    // After a No the symbol stays. The count of one message also shows that neither the selection
    // nor the locked attempt asked anything.
    messages_.answer(msgbox::kResultNo);
    host.choose(193);
    ShowMultiCellSymbolMenu(symbol);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Are you sure you want to delete the Terminal Strip - 4 Terminals?");
    EXPECT_TRUE(present());

    messages_.answer(msgbox::kResultYes);
    host.choose(193);
    ShowMultiCellSymbolMenu(symbol);
    EXPECT_FALSE(present());
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
    EXPECT_EQ(LastUndoKind(), 1);
    SIZEDRAWINGOBJECTARRAY(1, 0);
}

} // namespace
} // namespace relaywright
