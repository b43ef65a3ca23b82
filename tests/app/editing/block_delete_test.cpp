// Deleting the highlighted block and the Delete command on the engine with
// the shipped library (no main window): power-point sets and transformers in
// the block, the question about assignments outside it (asked before
// anything changes), the progress window's half second, and a document with
// the keyboard focus.

#include "app/documents/document_pane.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/edit_services.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/startup/room_services.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/block_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/symbols/symbol_library_test_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using block_test::selectBetween;

class BlockDeletes : public block_test::BlockDiagram {
protected:
    static int32_t place(const char* name, int32_t rung, int32_t column)
    {
        testing::pickLibrarySymbol(name);
        return PlaceSymbolInCell(rung, kHorizontal, column, 0, true);
    }
    static int32_t codeAt(const CellPosition& c) { return GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column); }
    // Highlights the cells under the band through the cell's box as the
    // engine does, without the program's refusal of part of a transformer.
    static rw::HighlightedArea& engineBlockOf(const CellPosition& cell)
    {
        const gdi::POINT centre = block_test::boxCentre(cell);
        const int32_t a[2] = {centre.x - 2, centre.y - 2}, b[2] = {centre.x + 2, centre.y + 2};
        rw::HighlightedArea& area = highlightedArea();
        EXPECT_GT(SETCELLSINRUBBERBAND(0, area, a, b), 0);
        GETHIGHLIGHTEDAREASIZE(0, area);
        return area;
    }
    // One selected rectangle on the drawing layer.
    static void selectedObject()
    {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = 3;
        o.X1 = 100, o.Y1 = 100, o.X2 = 200, o.Y2 = 150;
        o.Status = 1;
        SIZEDRAWINGOBJECTARRAY(0, 1);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, o);
    }
};

TEST_F(BlockDeletes, OnePointOfAPowerPointSetDeletesTheWholeSet)
{
    int32_t firstRung = 0, firstColumn = 0;
    ASSERT_EQ(SETPOWERPOINTS(3, 0, 5, 3, nullptr, 0, 1, firstRung, firstColumn), 0);
    int32_t positions[12] = {};
    GETPOWERPOINTCELLPOSITIONS(1, positions);
    const CellPosition first{positions[0], positions[1], positions[2]};
    ASSERT_EQ(codeAt(first), 1);
    ASSERT_EQ(selectBetween(first, first, false), 0);

    DeleteSelection();
    EXPECT_LE(GETUBPOWERPOINT(), 0);
    for (int k = 0; k < 4; ++k) {
        if (positions[3 * k] > 0) {
            EXPECT_EQ(codeAt({positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]}), 0);
        }
    }
    EXPECT_EQ(highlightedArea().Present, 0);
    EXPECT_EQ(LastUndoKind(), kUndoDeleteSelection);
}

TEST_F(BlockDeletes, ATransformersMiddleCellDeletesItItsEndsAloneDoNot)
{
    for (const int32_t plane : {kVertical, kHorizontal}) {
        SCOPED_TRACE(plane);
        int32_t outRung = 0, outColumn = 0;
        ASSERT_EQ(SETXFMR(6, 0, 1, 10, plane == kVertical ? 1 : 0, 5, 0, 0, outRung, outColumn), 0);
        int32_t positions[9] = {};
        GETXFMRCELLPOSITIONS(1, positions);
        const std::array<CellPosition, 3> cells{{{positions[0], positions[1], positions[2]},
                                                 {positions[3], positions[4], positions[5]},
                                                 {positions[6], positions[7], positions[8]}}};
        ASSERT_EQ(cells[1].plane, plane);
        for (const CellPosition& end : {cells[0], cells[2]}) {
            EXPECT_EQ(DeleteHighlightedArea(engineBlockOf(end), false), 0);
            EXPECT_EQ(GETUBXFMR(), 1);
            EXPECT_NE(codeAt(end), 0);
        }
        EXPECT_EQ(DeleteHighlightedArea(engineBlockOf(cells[1]), false), 0);
        EXPECT_EQ(GETUBXFMR(), 0);
        for (const CellPosition& cell : cells) EXPECT_EQ(codeAt(cell), 0);
    }
}

TEST_F(BlockDeletes, TheAssignmentQuestionComesFirstAndNoChangesNothingDrawingObjectsAndUndoIncluded)
{
    ASSERT_GT(place("CR COIL", 3, 8), 0);
    ASSERT_GT(place("NO CONTACT", 6, 3), 0);
    rw::LADASSIGNMENT child{};
    child.ChildRung = 6, child.ChildPlane = kHorizontal, child.ChildColumn = 3;
    child.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(6, kHorizontal, 3));
    ASSERT_GT(CREATEFIRSTASSIGNMENT(3, kHorizontal, 8, child), 0);
    RecordUndo(4);
    ASSERT_EQ(selectBetween({3, kHorizontal, 8}, {3, kHorizontal, 8}), 0);
    selectedObject();
    ACCESSDIAGRAMMODIFIEDFLAG(0);

    messages_.answer(msgbox::kResultNo);
    DeleteSelection();
    ASSERT_EQ(messages_.shown.size(), 1u) << messages_.shown.front().text;
    EXPECT_EQ(messages_.shown[0].text, kOutsideAssignmentsQuestion);
    EXPECT_GT(GETLADINDEXSYMBOLPTR(3, kHorizontal, 8), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 1) << "No keeps the drawing objects too";
    EXPECT_EQ(LastUndoKind(), 4) << "and the undo step before";
    EXPECT_FALSE(ACCESSDIAGRAMMODIFIEDFLAG(2) != 0);
    EXPECT_EQ(DeleteHighlightedArea(highlightedArea(), false), -1) << "No (queued by default) answers -1";

    messages_.answer(msgbox::kResultYes);
    DeleteSelection();
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, kHorizontal, 8), 0);
    EXPECT_LE(GETUBDRAWINGOBJECTS(0), 0);
    EXPECT_EQ(GETASSIGNMENTINDEXFROMCHILDPOSITION(6, kHorizontal, 3), 0) << "the contact outside lost its assignment";
    EXPECT_GT(GETLADINDEXSYMBOLPTR(6, kHorizontal, 3), 0);
    EXPECT_EQ(LastUndoKind(), kUndoDeleteSelection);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

TEST_F(BlockDeletes, TheProgressWindowStaysAtLeastHalfASecond)
{
    ASSERT_GT(place("NO CONTACT", 4, 4), 0);
    ASSERT_EQ(selectBetween({4, kHorizontal, 4}, {4, kHorizontal, 4}), 0);
    bool shownWhileWaiting = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("Deleting...")) shownWhileWaiting = true;
    });
    QElapsedTimer clock;
    clock.start();
    DeleteSelection();
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, kHorizontal, 4), 0);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowTitle() == QStringLiteral("Deleting..."));
}

TEST_F(BlockDeletes, NothingIsDeletedWhileADocumentHasTheFocusOrNothingIsSelected)
{
    ASSERT_GT(place("NO CONTACT", 4, 4), 0);
    DeleteSelection();
    EXPECT_FALSE(CurrentUndoHistory().canUndo) << "no undo step of a delete of nothing";

    ASSERT_EQ(selectBetween({4, kHorizontal, 4}, {4, kHorizontal, 4}), 0);
    const EditServices saved = editServices();
    FillEditServices(editServices()); // the documents' focus, as the start-up gives it
    DocumentPane document(0, nullptr);
    document.show();
    QApplication::setActiveWindow(&document);
    document.setFocus();
    ASSERT_TRUE(event_pump::waitUntil([&] { return QApplication::focusWidget() == &document; }, 5000));
    DeleteSelection();
    EXPECT_GT(GETLADINDEXSYMBOLPTR(4, kHorizontal, 4), 0);
    EXPECT_NE(highlightedArea().Present, 0);
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    editServices() = saved;
}

} // namespace
} // namespace relaywright

namespace relaywright {
namespace {

// The stored diagram, saved into the test's temporary folder.
std::vector<uint8_t> storedBytes(const std::filesystem::path& folder, const char* name)
{
    const std::string path = (folder / name).string();
    int32_t reserved = 0, error = 0;
    std::string errorText(255, ' ');
    SAVEDIAGRAM(path.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    EXPECT_EQ(error, 0) << name;
    return testing::readBytes(path);
}

// The diagram file the delete wrote before its walk left the renumbering to
// its end, built from the same generated diagram and the same block by the
// tree of that time (tests/data/block_delete, see the README there): a
// reference that shares no walk with today's delete.
std::vector<uint8_t> bytesBeforeTheBatchedWalk(const char* file)
{
    const std::filesystem::path path = std::filesystem::path(RW_TEST_DATA_DIR) / "block_delete" / file;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return testing::readBytes(path);
}

// The block's cells removed one at a time, each removal renumbering the
// whole table at once: what the delete did before its walk left the
// renumbering to its end, and the stored result it must still leave.
void deleteOneByOne(rw::HighlightedArea& area)
{
    DELETEHIGHLIGHTEDMULTICELLSYMBOLS();
    for (const CellPosition& cell : HighlightedBlockCells(area)) DeleteBlockCell(cell);
    RESETALLHIGHLIGHTEDCELLS(area.Present);
    RESETINVALIDXOVERS();
    UpdateRungUsage(0, 0);
    RefreshMultiCellSymbolPictures();
}

// The stored files were written by a process that had made no diagram
// before: the project-access block still as the engine starts it, which an
// earlier test's new diagram changes (a cleared password is stored
// scrambled). So the comparison runs in a child process of its own.
constexpr const char* kFreshProcessVariable = "RW_BLOCK_DELETE_FRESH_PROCESS";

class BlockDeletesInAFreshProcess : public BlockDeletes {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kFreshProcessVariable))
            GTEST_SKIP() << "runs in the child BlockDeleteBytes.ByteForByteAsBeforeTheBatchedWalk starts";
        BlockDeletes::SetUp();
    }
};

TEST(BlockDeleteBytes, ByteForByteAsBeforeTheBatchedWalk)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFreshProcessVariable), QStringLiteral("1"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("BlockDeletesInAFreshProcess"), environment, 600000), "");
}

TEST_F(BlockDeletesInAFreshProcess, ABlockDeleteStoresWhatTheDeleteOneCellAtATimeStored)
{
    // The generated 30 x 20 diagram: five blocks of circuits (symbols shared
    // by every block, each with its description and terminal IDs, contacts
    // assigned to coils, timed contacts, counters), rails from a power-point
    // set, a transformer below.
    const auto sharedTexts = [] {
        // A description and an ID-box text two cells share (one inside rungs
        // 8-17, one outside), and stray indexes past the end of the array
        // (one outside, one inside, whose delete fails).
        SETLADINDEXDESCRIPTIONPTR(4, kHorizontal, 9, GETLADINDEXDESCRIPTIONPTR(12, kHorizontal, 1));
        SETLADINDEXIDBOXPTR(1, 22, kHorizontal, 19, GETLADINDEXIDBOXPTR(1, 12, kHorizontal, 19));
        SETLADINDEXDESCRIPTIONPTR(23, kHorizontal, 9, GETUBDESCRIPTIONTEXT() + 3);
        SETLADINDEXDESCRIPTIONPTR(9, kHorizontal, 9, GETUBDESCRIPTIONTEXT() + 1);
    };
    const struct {
        const char* what;
        CellPosition first, last;
        std::function<void()> prepare;
        const char* stored;
    } cases[] = {
        {"rungs 8-17, through two blocks", {8, kVertical, 1}, {17, kHorizontal, 20}, [] {}, "rungs_8_17.lad"},
        {"columns 2-5 of every rung", {1, kVertical, 2}, {30, kHorizontal, 5}, [] {}, "columns_2_5.lad"},
        {"the whole diagram", {1, kVertical, 1}, {30, kHorizontal, 20}, [] {}, "whole_diagram.lad"},
        {"rungs 8-17 with shared and stray text indexes", {8, kVertical, 1}, {17, kHorizontal, 20}, sharedTexts,
         "rungs_8_17_shared_texts.lad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto deleted = [&](const std::function<void(rw::HighlightedArea&)>& remove, const char* name) {
            const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(30, 20);
            EXPECT_EQ(diagram.blocks, 5);
            c.prepare();
            ClearAllSelections();
            EXPECT_GT(HighlightCellRange(c.first, c.last), 0);
            // Both deletes ask the question about assignments outside the
            // block first, as the Delete command does; Yes.
            if (ISCHILDNOTHIGHLIGHTED(highlightedArea()) != 0) messages_.answer(msgbox::kResultYes);
            remove(highlightedArea());
            ClearAllSelections();
            return storedBytes(temporary_.temp(), name);
        };
        const std::vector<uint8_t> before = deleted([](rw::HighlightedArea&) {}, "before.rwd");
        const std::vector<uint8_t> oneByOne = deleted(
            [](rw::HighlightedArea& area) {
                EXPECT_TRUE(ConfirmBlockDeletion(area));
                deleteOneByOne(area);
            },
            "one-by-one.rwd");
        const std::vector<uint8_t> block = deleted(
            [](rw::HighlightedArea& area) { EXPECT_EQ(DeleteHighlightedArea(area, false), 0); }, "block.rwd");
        const std::vector<uint8_t> stored = bytesBeforeTheBatchedWalk(c.stored);
        EXPECT_NE(stored, before);
        EXPECT_TRUE(block == stored) << "the block delete stores " << block.size() << " bytes, the delete before "
                                     << "its walk was batched " << stored.size();
        EXPECT_TRUE(oneByOne == stored) << "the removals one by one store " << oneByOne.size() << " bytes, the "
                                        << "delete before its walk was batched " << stored.size();
    }
}

} // namespace
} // namespace relaywright
