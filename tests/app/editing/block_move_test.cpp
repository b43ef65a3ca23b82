// Dragging and deleting the highlighted block in the started program
// (offscreen), every drag through the diagram-window poll: the move with its
// undo step, links and objects; a drag back to the start; a block of every
// column; a refused drop and the drag after it; the Edit menu's Select All,
// Delete and position window. Writes block_drag_frame.png (the frame
// mid-drag).

#include "app/circuit/action_link_data.h"
#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_content.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/position_window.h"
#include "app/editing/symbol_cells.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/program_press_support.h"

#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;
using press_test::ProgramWindowPresses;
using Rect = std::array<int32_t, 4>;

class BlockMoves : public ProgramWindowPresses {
protected:
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        highlightedArea() = {};
        pick("NO CONTACT");
    }
    void TearDown() override
    {
        if (frmGetPosition* window = positionWindow()) window->reject();
        UnloadGetPositionWindow();
        ClearAllSelections();
        ProgramWindowPresses::TearDown();
    }

    static int32_t contactAt(int32_t rung, int32_t column)
    {
        return PlaceSymbolInCell(rung, kHorizontal, column, 0, true);
    }
    static bool holdsSymbol(int32_t rung, int32_t column) { return symbolAt(rung, kHorizontal, column) > 0; }

    // The block of the horizontal cells from the first to the last, as the
    // rubber band selects it (with descriptions).
    void selectRow(int32_t rung, int32_t firstColumn, int32_t lastRung, int32_t lastColumn)
    {
        const QPoint a = boxCentre(rung, kHorizontal, firstColumn), b = boxCentre(lastRung, kHorizontal, lastColumn);
        const int32_t h = main_->HScrollWindow(0).value(), v = main_->VScrollWindow(0).value();
        ASSERT_EQ(SelectCellsInRubberBand(0, gdi::POINT{a.x() - 2 + h, a.y() - 2 + v},
                                          gdi::POINT{b.x() + 2 + h, b.y() + 2 + v}, true),
                  0);
        ASSERT_NE(highlightedArea().Present, 0);
        RedrawDiagramWindows();
        settle();
    }
    void drag(const std::vector<std::array<int32_t, 2>>& cells, const std::function<void()>& beforeRelease = {})
    {
        std::vector<QPoint> path;
        for (const auto& [rung, column] : cells) path.push_back(boxCentre(rung, kHorizontal, column));
        gesture(path, Qt::LeftButton, [&](size_t step) {
            if (step == path.size() && beforeRelease) beforeRelease();
        });
    }
    static Rect rectOf(std::span<const int32_t, 4> r) { return {r[0], r[1], r[2], r[3]}; }
    // A workbook action link naming the two cells, and its data afterwards.
    static int32_t linkToCells(const std::string& groups)
    {
        DocumentContent& workbook = documentContent(2);
        workbook.clear();
        QTextCharFormat link;
        link.setProperty(kFieldIdProperty, workbook.addField(std::string(kActionLinkHeader) + groups));
        QTextCursor(&workbook.text()).insertText(QStringLiteral("both contacts"), link);
        return fieldIdOf(link);
    }
    static std::string linkData(int32_t field) { return documentContent(2).fieldData(field).value_or(""); }
};

TEST_F(BlockMoves, ADragMovesTheCellsAndTheirLinksAndKeepsTheBlockSelectedAtItsNewPlace)
{
    ASSERT_GT(contactAt(2, 3), 0);
    ASSERT_GT(contactAt(2, 4), 0);
    selectRow(2, 3, 2, 4);
    const int32_t link = linkToCells("10,2,3,1,0,10,2,4,1,2");
    ACCESSDIAGRAMMODIFIEDFLAG(0);

    Rect frameMidDrag{};
    drag({{2, 3}, {3, 4}, {4, 5}}, [&] {
        frameMidDrag = rectOf(workingRect(highlightedArea(), 0));
        ASSERT_TRUE(surface().grab().save(QString::fromStdString(::testing::TempDir() + "block_drag_frame.png")));
    });

    EXPECT_TRUE(holdsSymbol(4, 5));
    EXPECT_TRUE(holdsSymbol(4, 6));
    EXPECT_FALSE(holdsSymbol(2, 3));
    EXPECT_FALSE(holdsSymbol(2, 4));
    EXPECT_TRUE(modified());
    EXPECT_TRUE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(LastUndoKind(), kUndoMoveBlock);

    rw::HighlightedArea& area = highlightedArea();
    EXPECT_NE(area.Present, 0);
    EXPECT_EQ(area.FirstRung, 4);
    EXPECT_EQ(area.FirstColumn, 5);
    EXPECT_EQ(area.RungOffset, 0);
    EXPECT_EQ(area.ColumnOffset, 0);
    EXPECT_NE(GETLADINDEXHIGHLIGHT(4, kHorizontal, 5), 0);
    EXPECT_EQ(GETLADINDEXHIGHLIGHT(2, kHorizontal, 3), 0);
    // The frame was where the block lands, and the block's rectangle is the
    // one measured there.
    const Rect moved = rectOf(blockRect(area, 0));
    EXPECT_EQ(frameMidDrag, rectOf(workingRect(area, 0)));
    ComputeHighlightedAreaRect(0, area, true, true);
    EXPECT_EQ(moved, rectOf(blockRect(area, 0)));

    // The workbook's link follows both cells (the cell furthest along the move
    // goes first, so no cell is moved twice).
    EXPECT_EQ(linkData(link), std::string(kActionLinkHeader) + "10,4,5,1,0,10,4,6,1,2");
    documentContent(2).clear();

    UndoLastEdit();
    EXPECT_TRUE(holdsSymbol(2, 3));
    EXPECT_FALSE(holdsSymbol(4, 5));
}

TEST_F(BlockMoves, TheSelectedDrawingObjectMovesWithTheBlock)
{
    ASSERT_GT(contactAt(2, 3), 0);
    // A rectangle over the cell right of the block, anchored to the cells,
    // selected with the block.
    int32_t box[4] = {};
    GETSYMBOLBOXXY(1.0F, 2, kHorizontal, 4, box, 0, 0);
    rw::DRAWINGOBJECT o{};
    o.ObjectType = 3;
    o.X1 = box[0], o.Y1 = box[1], o.X2 = box[2], o.Y2 = box[3];
    o.Status = 1;
    SIZEDRAWINGOBJECTARRAY(0, 1);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, o);
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(2, 1);
    selectRow(2, 3, 2, 3);
    for (int32_t window = 0; window <= 1; ++window) WidenToFirstSelectedObject(window, highlightedArea());
    RedrawDiagramWindows();
    settle();

    drag({{2, 3}, {3, 4}, {4, 5}});
    EXPECT_TRUE(holdsSymbol(4, 5));
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(2, 1);
    rw::DRAWINGOBJECT moved{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 1, moved);
    EXPECT_EQ(moved.X1 - o.X1, 2 * (GETDISPLAYCELLSIZEX(2) - 1));
    EXPECT_EQ(moved.Y1 - o.Y1, 2 * (GETDISPLAYCELLSIZEY(2) - 1));
    SIZEDRAWINGOBJECTARRAY(0, 0);
}

TEST_F(BlockMoves, ADragBackToTheStartMovesNothingButKeepsItsUndoStep)
{
    ASSERT_GT(contactAt(2, 3), 0);
    selectRow(2, 3, 2, 3);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    drag({{2, 3}, {4, 6}, {2, 3}});
    EXPECT_TRUE(holdsSymbol(2, 3));
    EXPECT_FALSE(holdsSymbol(4, 6));
    EXPECT_FALSE(modified());
    EXPECT_TRUE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(LastUndoKind(), kUndoMoveBlock);
    EXPECT_EQ(highlightedArea().RungOffset, 0);
    EXPECT_EQ(highlightedArea().ColumnOffset, 0);
}

TEST_F(BlockMoves, ABlockOfEveryColumnCannotMoveSidewaysAndStopsWhereItsLastRungIsTheDiagramsLast)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    main_->VScrollWindow(0).setValue(main_->VScrollWindow(0).maximum());
    settle();
    const int32_t top = size.Rungs - 4;
    ASSERT_GT(contactAt(top, 1), 0);
    ASSERT_GT(contactAt(top + 1, size.Columns), 0);
    selectRow(top, 1, top + 1, size.Columns);
    const rw::HighlightedArea before = highlightedArea();
    ASSERT_EQ(before.FirstColumn, 1);
    ASSERT_EQ(before.ColumnsSpanned, size.Columns);

    // Sideways and far down: past the last rung under the pointer.
    drag({{top, 3}, {top + 2, 5}, {size.Rungs, 7}});
    const int32_t lastPlace = size.Rungs - before.RungsSpanned + 1;
    const rw::HighlightedArea& area = highlightedArea();
    EXPECT_EQ(area.FirstColumn, 1);
    EXPECT_EQ(area.FirstRung, lastPlace);
    const int32_t shift = lastPlace - top;
    EXPECT_TRUE(holdsSymbol(top + shift, 1));
    EXPECT_TRUE(holdsSymbol(top + 1 + shift, size.Columns));
}

TEST_F(BlockMoves, ARefusedDropLeavesTheFrameThereAndTheNextDragFromItMovesTheBlockFromItsCells)
{
    ASSERT_GT(contactAt(2, 3), 0);
    ASSERT_GT(contactAt(2, 4), 0);
    ASSERT_GT(contactAt(4, 6), 0); // under the second cell of the drop
    selectRow(2, 3, 2, 4);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    drag({{2, 3}, {3, 4}, {4, 5}});
    EXPECT_TRUE(holdsSymbol(2, 3));
    EXPECT_TRUE(holdsSymbol(2, 4));
    EXPECT_FALSE(holdsSymbol(4, 5));
    EXPECT_FALSE(modified());
    rw::HighlightedArea& area = highlightedArea();
    EXPECT_EQ(area.RungOffset, 2);
    EXPECT_EQ(area.ColumnOffset, 2);
    EXPECT_NE(rectOf(workingRect(area, 0)), rectOf(blockRect(area, 0))) << "the frame stays at the drop";
    EXPECT_EQ(LastUndoKind(), kUndoMoveBlock) << "Undo gives back the diagram before the drag";

    // A press inside the frame drags on from there.
    drag({{4, 5}, {5, 5}, {5, 4}});
    EXPECT_TRUE(holdsSymbol(5, 4));
    EXPECT_TRUE(holdsSymbol(5, 5));
    EXPECT_FALSE(holdsSymbol(2, 3));
    EXPECT_FALSE(holdsSymbol(2, 4));
    EXPECT_TRUE(holdsSymbol(4, 6));
    EXPECT_EQ(area.FirstRung, 5);
    EXPECT_EQ(area.FirstColumn, 4);
    EXPECT_EQ(area.RungOffset, 0);
}

TEST_F(BlockMoves, TheEditMenuSelectsAllDeletesAndOpensThePositionWindow)
{
    const auto runMenu = [this](int32_t id) { return main_->commandBars().dispatch().Execute(CommandBar::MainMenu, id); };
    ASSERT_GT(contactAt(3, 5), 0);
    ASSERT_TRUE(runMenu(135)); // Select/Unselect
    EXPECT_NE(highlightedArea().Present, 0);
    ASSERT_TRUE(runMenu(132)); // Delete Diagram Selection
    EXPECT_FALSE(holdsSymbol(3, 5));
    EXPECT_EQ(LastUndoKind(), kUndoDeleteSelection);
    EXPECT_TRUE(messages_.shown.empty());

    ASSERT_TRUE(runMenu(134)); // Insert/Delete Rungs And Columns...
    ASSERT_NE(positionWindow(), nullptr);
    EXPECT_GT(GetPositionWindowState(), 0);
    EXPECT_TRUE(positionWindow()->isVisible());
    ASSERT_TRUE(runMenu(134));
    EXPECT_EQ(GetPositionWindowState(), 1) << "a second command only focuses the open window";
    // Closing asks the next poll tick to unload it.
    positionWindow()->Command1[1]->click();
    EXPECT_LT(GetPositionWindowState(), 0);
    activateMainWindow();
    send(surface(), QEvent::MouseMove, boxCentre(6, kHorizontal, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(event_pump::waitUntil([] { return GetPositionWindowState() == 0; }, 5000));
}

} // namespace
} // namespace relaywright
