// The diagram size dialog over a recording fake of the engine and the main
// window: the two checks with their minimum and maximum, the resize's order
// and kept cells, the modified flag, the boxes and the Enter order.

#include "app/options/diagram_size.h"

#include "app/editing/new_diagram.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"
#include "tests/app/editing/shipped_library_diagram.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <map>
#include <tuple>

namespace relaywright {
namespace {

using testing::MessageRecorder;

// A diagram of cells and crossovers in maps, recording every call that
// changes something (reads of cells and crossovers are counted only).
class RecordingDiagram : public DiagramResizeTarget {
public:
    // The defaults are 10 rungs by 6 columns, and size() returns whatever storeSize last put here,
    // so a second resize on the same fake starts from the first one's result.
    rw::DIAGRAMSIZE stored{10, 6};
    int32_t maxRungs = 300, maxColumns = 40;
    // At 0 these set no minimum. A test raises one or both members of a pair, and the larger of
    // used and extent is what the checks must report.
    int32_t usedRung = 0, usedColumn = 0, extentRung = 0, extentColumn = 0;
    // The two values differ from each other and from the 1.0 that a resize sets, so a zoom left
    // unrestored or swapped between windows shows up in the comparison.
    std::array<float, 2> zoom{0.5f, 2.0f};
    // Only nonzero symbols are held, which lets a test compare whole maps without the empty cells
    // of a grown area getting in the way.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> cells; // (rung, plane, column) -> symbol
    std::map<std::pair<int32_t, int32_t>, int32_t> crossovers;
    std::vector<std::string> calls;
    int32_t reads = 0, writes = 0;
    // Kept apart from calls, so the expected call lists say nothing about the flag and tests check
    // it on its own.
    bool modified = false;

    rw::DIAGRAMSIZE size() override { return stored; }
    int32_t maximumRungs() override { return maxRungs; }
    int32_t maximumColumns() override { return maxColumns; }
    int32_t lastUsedRung() override { return usedRung; }
    int32_t lastUsedColumn() override { return usedColumn; }
    int32_t drawingExtentRung() override { return extentRung; }
    int32_t drawingExtentColumn() override { return extentColumn; }
    float setZoom(int32_t window, float value) override
    {
        calls.push_back("zoom " + std::to_string(window) + " " + std::to_string(value));
        // Returns the previous zoom while storing the new one; the resize needs that return value
        // to put the zoom back at the end. The window must be 0 or 1, as the array index is not
        // range checked.
        return std::exchange(zoom[static_cast<size_t>(window)], value);
    }
    void readCell(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell) override
    {
        ++reads;
        // Clears the caller's record first, so a cell reused across reads carries nothing over
        // from the one before.
        cell = {};
        const auto found = cells.find({rung, plane, column});
        cell.SymbolCode = found == cells.end() ? 0 : found->second;
    }
    void writeCell(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell) override
    {
        ++writes;
        // A zero symbol counts as a write but adds no entry. It does not erase an existing entry
        // either, so emptying cells relies on sizeCellArray having cleared the map.
        if (cell.SymbolCode != 0) cells[{rung, plane, column}] = cell.SymbolCode;
    }
    int32_t readCrossover(int32_t rung, int32_t column) override
    {
        const auto found = crossovers.find({rung, column});
        return found == crossovers.end() ? 0 : found->second;
    }
    void writeCrossover(int32_t rung, int32_t column, int32_t value) override
    {
        if (value != 0) crossovers[{rung, column}] = value;
    }
    void sizeCellArray(int32_t rungs, int32_t columns) override
    {
        calls.push_back("cells " + std::to_string(rungs) + "x" + std::to_string(columns));
        // Sizing drops the contents, so a resize must have read each cell it wants to keep before
        // this call and write it back afterwards. Sizing first would lose the cells here.
        cells.clear();
    }
    void sizeCrossoverArray(int32_t rungs, int32_t columns) override
    {
        calls.push_back("crossovers " + std::to_string(rungs) + "x" + std::to_string(columns));
        // Same rule as for the cells: crossovers survive only if they were read before this call.
        crossovers.clear();
    }
    void storeSize(const rw::DIAGRAMSIZE& size) override
    {
        calls.push_back("store " + std::to_string(size.Rungs) + "x" + std::to_string(size.Columns));
        stored = size;
    }
    void refreshRungUsage() override { calls.push_back("rung usage"); }
    void showSize() override { calls.push_back("show size"); }
    void computeDisplayRecords() override { calls.push_back("display records"); }
    void layOutWindows() override { calls.push_back("lay out"); }
    void markModified() override { modified = true; }
};

TEST(DiagramSize, ChecksNameTheMinimumOrTheMaximum)
{
    const std::string smaller = "The number of columns that you specified is smaller then the size of the currently "
                                "loaded diagram. Reduce the size of the diagram or select a work area that is large "
                                "enough to contain the diagram. The minimum number of columns for this diagram is ";
    RecordingDiagram diagram;
    // With 7 used columns and a drawing extent of 9, the minimum is 9. The stored width of 6 plays
    // no part: 8 is refused though it is wider than the present diagram.
    diagram.usedColumn = 7;
    diagram.extentColumn = 9; // a drawing object reaches further than the cells
    const struct {
        int32_t value;
        bool accepted;
        std::string message;
    } columns[] = {
        {0, false, "Not a valid column number."},
        {8, false, smaller + "9."},
        {9, true, ""},
        {40, true, ""},
        {41, false, "The maximum number of columns allowed with the current diagram spacing format is 40. Reduce "
                    "the diagram's horizontal spacing if you wish to increase this number."},
    };
    for (const auto& c : columns) {
        const SizeCheck check = CheckColNumber(c.value, diagram);
        EXPECT_EQ(check.accepted, c.accepted) << c.value;
        EXPECT_EQ(check.message, c.message) << c.value;
    }
    diagram.usedRung = 12;
    // The reverse of the column case: the cells reach rung 12 and the drawing only rung 3, so the
    // used rung decides the minimum.
    diagram.extentRung = 3;
    EXPECT_EQ(CheckRungNumber(0, diagram).message, "Not a valid rung number.");
    EXPECT_EQ(CheckRungNumber(11, diagram).message,
              "The number of rungs that you specified is smaller then the size of the currently loaded diagram. "
              "Reduce the size of the diagram or select a work area that is large enough to contain the diagram. "
              "The minimum number of rungs for this diagram is 12.");
    EXPECT_TRUE(CheckRungNumber(12, diagram).accepted);
    EXPECT_EQ(CheckRungNumber(301, diagram).message,
              "The maximum number of rungs allowed with the current diagram spacing format is 300. Reduce the "
              "diagram's vertical spacing if you wish to increase this number.");
}

TEST(DiagramSize, GrowingKeepsEveryCellAndCrossoverInTheEnginesOrder)
{
    RecordingDiagram diagram;
    for (int32_t rung = 1; rung <= 10; ++rung)
        for (int32_t column = 1; column <= 6; ++column) {
            // The value encodes the position, and plane 1 holds the negative, so a cell that lands
            // in the wrong rung, column or plane changes the map. Rung 4, column 2 holds 402 in
            // plane 0 and -402 in plane 1.
            diagram.cells[{rung, 0, column}] = rung * 100 + column;
            diagram.cells[{rung, 1, column}] = -(rung * 100 + column);
            // Columns 1, 2, 4 and 5 get the values 1, 2, 1, 2; columns 3 and 6 stay without a
            // crossover.
            if (column % 3 != 0) diagram.crossovers[{rung, column}] = column % 3;
        }
    const auto cellsBefore = diagram.cells;
    const auto crossoversBefore = diagram.crossovers;
    std::vector<int64_t> progress;
    ResizeDiagram(12, 9, diagram, [&](int64_t done, int64_t total) {
        // Packs both arguments into one number, so the first and last reports can be compared
        // together with their totals.
        if (done == 1 || done == total) progress.push_back(done * 1000 + total);
    });
    EXPECT_EQ(diagram.cells, cellsBefore);
    EXPECT_EQ(diagram.crossovers, crossoversBefore);
    // 10 rungs by 6 columns by 2 planes makes 120 reads. The writes match that old area, not the
    // 12 by 9 of the new one, and the progress total of 240 equals reads plus writes.
    EXPECT_EQ(diagram.reads, 120);
    EXPECT_EQ(diagram.writes, 120);
    EXPECT_EQ(progress, (std::vector<int64_t>{1 * 1000 + 240, 240 * 1000 + 240}));
    // The zoom goes to 1 before the arrays are sized and comes back only after the display records
    // are computed, with the layout last so that it runs at the restored zoom. The new size is
    // stored after both arrays have it and before the steps that follow from it.
    const std::vector<std::string> order = {
        "zoom 0 1.000000", "zoom 1 1.000000", "cells 12x9",      "crossovers 12x9", "store 12x9",
        "rung usage",      "show size",       "display records", "zoom 0 0.500000", "zoom 1 2.000000",
        "lay out"};
    EXPECT_EQ(diagram.calls, order);
    EXPECT_EQ(diagram.zoom, (std::array<float, 2>{0.5f, 2.0f}));

    // Shrinking keeps what still fits.
    ResizeDiagram(4, 2, diagram, nullptr);
    // 4 rungs by 2 columns by 2 planes leaves 16 cells.
    EXPECT_EQ(diagram.cells.size(), 16u);
    EXPECT_EQ(diagram.cells.at({4, 1, 2}), -402);
    EXPECT_EQ(diagram.crossovers.size(), 8u); // columns 1 and 2 of rungs 1..4
}

// Each test gets a fresh 10 by 6 diagram, which must outlive the dialogs built on it.
class DiagramSizeDialog : public ::testing::Test {
protected:
    RecordingDiagram diagram;
};

TEST_F(DiagramSizeDialog, OkWithoutEditsRebuildsButLeavesTheModifiedFlag)
{
    frmPreviewSize dialog(diagram);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  Diagram Size"));
    // Index 0 belongs to the columns and index 1 to the rungs, the reverse of the rungs-first
    // order used in sizes.
    EXPECT_EQ(dialog.Label1[0]->text(), QStringLiteral("(40 Maximum)"));
    EXPECT_EQ(dialog.Label1[1]->text(), QStringLiteral("(300 Maximum)"));
    EXPECT_EQ(dialog.ctnTotalCols->value(), 6);
    EXPECT_EQ(dialog.ctnTotalRungs->value(), 10);
    dialog.show();
    dialog.okClicked();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK runs the full resize even at an unchanged size; only the modified flag depends on an
    // edit.
    EXPECT_NE(std::find(diagram.calls.begin(), diagram.calls.end(), "cells 10x6"), diagram.calls.end());
    EXPECT_FALSE(diagram.modified);

    // A second dialog on the same diagram, whose flag was just shown to be false, so a true flag
    // below can only come from this edit.
    frmPreviewSize edited(diagram);
    edited.ctnTotalRungs->setValue(20);
    edited.okClicked();
    EXPECT_EQ(diagram.stored.Rungs, 20);
    EXPECT_TRUE(diagram.modified);
}

TEST_F(DiagramSizeDialog, ARefusedCountIsPutBackAndTheDialogStays)
{
    diagram.usedColumn = 5;
    frmPreviewSize dialog(diagram);
    dialog.show();
    event_pump::settle();
    dialog.ctnTotalCols->setValue(0);
    // The spin box clamps 0 to 1, so the dialog meets the minimum message here and not the one for
    // an invalid number.
    EXPECT_EQ(dialog.ctnTotalCols->value(), 1); // never below 1
    dialog.ctnTotalRungs->setValue(4);
    // Has to exist before OK is pressed in order to record the message.
    MessageRecorder messages;
    dialog.okClicked();
    // Stops the test here if nothing was shown, as the lines below index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("minimum number of columns for this diagram is 5."), std::string::npos);
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    // Back to the stored 6 columns, not to the minimum of 5 named in the message.
    EXPECT_EQ(dialog.ctnTotalCols->value(), 6);
    EXPECT_EQ(dialog.ctnTotalRungs->value(), 4); // only the refused box goes back
    EXPECT_TRUE(dialog.isVisible());
    // The refusal comes before the first engine call, so not even the zoom has been touched.
    EXPECT_TRUE(diagram.calls.empty());
}

TEST_F(DiagramSizeDialog, EnterTwiceFromTheColumnsReachesOk)
{
    frmPreviewSize dialog(diagram);
    dialog.show();
    dialog.activateWindow();
    // Focus arrives through the event loop after activation. Without the wait, focusWidget() could
    // be null when the first key is sent.
    ASSERT_TRUE(event_pump::waitUntil([&] { return dialog.ctnTotalCols->hasFocus(); }, event_pump::kGenerousMs));
    for (int n = 0; n < 2; ++n) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The focus widget is looked up on each pass because the first Enter moves it: columns to
        // rungs, then rungs to the OK button.
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
    }
    EXPECT_TRUE(dialog.Command1[0]->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    // Enter in the boxes only moves the focus; reaching the button does not press it, so no resize
    // has run.
    EXPECT_TRUE(diagram.calls.empty());

    QImage picture(dialog.size(), QImage::Format_ARGB32);
    dialog.render(&picture);
    picture.save(QString::fromStdString(::testing::TempDir() + "diagram_size_dialog.png"));
}

} // namespace
} // namespace relaywright

namespace relaywright {
namespace {

// The engine's own side: what the diagram uses sets the minimum, and a grown
// diagram holds its cells and crossovers where they were.
class DiagramSizeInTheEngine : public library_test::ShippedLibraryDiagram {};

TEST_F(DiagramSizeInTheEngine, TheEngineTargetKeepsCellsAndNamesTheLastUsedColumn)
{
    const std::unique_ptr<DiagramResizeTarget> engine = engineResizeTarget();
    const rw::DIAGRAMSIZE before = engine->size();
    // Gives the crossover array the current size before the test sets a crossover in it.
    SIZELADXOVERARRAY(before.Rungs, before.Columns);
    rw::LADINDEX cell{};
    // Read, change and write back, so the other fields of the cell keep their values.
    GETLADINDEX(3, 1, 4, cell);
    cell.SymbolCode = 5;
    SETLADINDEX(3, 1, 4, cell);
    SETLADXOVER(2, 3, 1);
    ASSERT_EQ(GETLADXOVER(2, 3), 1);
    // The cell in column 4 sets the minimum; the crossover in column 3 lies below it. Three
    // columns are therefore refused and four accepted.
    const SizeCheck refused = CheckColNumber(3, *engine);
    EXPECT_FALSE(refused.accepted);
    EXPECT_NE(refused.message.find("minimum number of columns for this diagram is 4."), std::string::npos)
        << refused.message;
    EXPECT_TRUE(CheckColNumber(4, *engine).accepted);
    // Returns the zoom that was in force, kept for the restore at the end. The value 2 differs
    // from the 1 used while resizing, so finding it again afterwards proves it was put back.
    const float zoom = SETSCREENZOOMVALUE(0, 2.0f);
    ResizeDiagram(before.Rungs + 5, before.Columns + 2, *engine, nullptr);
    const rw::DIAGRAMSIZE after = engine->size();
    EXPECT_EQ(after.Rungs, before.Rungs + 5);
    EXPECT_EQ(after.Columns, before.Columns + 2);
    rw::LADINDEX kept{};
    GETLADINDEX(3, 1, 4, kept);
    EXPECT_EQ(kept.SymbolCode, 5);
    EXPECT_EQ(GETLADXOVER(2, 3), 1);
    EXPECT_EQ(GETSCREENZOOMVALUE(0), 2.0f);
    // An edited size marks the diagram modified; the undo of an earlier edit goes.
    SetUndoAvailable(true, false);
    engine->markModified();
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    // The engine functions take no diagram argument, so their state is shared beyond this test.
    // The flag, the zoom, both arrays and the stored size all go back to what they were, and the
    // arrays need sizing as well as the structure.
    ResetDiagramModified();
    SETSCREENZOOMVALUE(0, zoom);
    SIZELADINDEXARRAY(before.Rungs, before.Columns);
    SIZELADXOVERARRAY(before.Rungs, before.Columns);
    SETDLLDIAGRAMSIZESTRUCTURE(before);
}

} // namespace
} // namespace relaywright
