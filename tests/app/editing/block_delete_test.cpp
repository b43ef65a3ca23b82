// Deleting the highlighted block and the Delete command on the engine with
// the shipped library (no main window): power-point sets and transformers in
// the block, the question about assignments outside it (asked before
// anything changes), the progress window's half second, and a document with
// the keyboard focus.

#include "app/documents/document_pane.h"
#include "app/editing/block_delete.h"
#include "app/editing/cell_selection.h"
#include "app/editing/edit_services.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/startup/room_services.h"
#include "engine/rw16.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/block_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <array>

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
