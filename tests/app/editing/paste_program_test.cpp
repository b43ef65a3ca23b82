// Copy and paste in the started program (offscreen) through the Edit menu:
// a block with drawing objects over it is copied, pasted far down the
// diagram, highlighted with its objects and scrolled into view. Writes
// pasted_block.png (the window after the paste).

#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/editing/copy_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/paste_selection.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/program_press_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using event_pump::settle;
using press_test::ProgramWindowPresses;

class ProgramPaste : public ProgramWindowPresses {
protected:
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        highlightedArea() = {};
        clipboardState() = {};
    }
    void TearDown() override
    {
        ClearAllSelections();
        clipboardState() = {};
        ProgramWindowPresses::TearDown();
    }
    bool runMenu(int32_t id) { return main_->commandBars().dispatch().Execute(CommandBar::MainMenu, id); }

    // A selected rectangle around the cells of rung 2, columns 2 to 4, and a
    // selected text box under them.
    static void objectsOverRungTwo()
    {
        int32_t first[4] = {}, last[4] = {};
        GETSYMBOLBOXXY(1.0f, 2, kHorizontal, 2, first, 0, 0);
        GETSYMBOLBOXXY(1.0f, 2, kHorizontal, 4, last, 0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 2);
        rw::DRAWINGOBJECT frame{};
        frame.ObjectType = 3, frame.Status = 1, frame.ForeColor = 0x0000C0, frame.LineWidth = 2;
        frame.X1 = first[0] - 6, frame.Y1 = first[1] - 6, frame.X2 = last[2] + 6, frame.Y2 = last[3] + 6;
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, frame);
        rw::DRAWINGOBJECT note{};
        note.ObjectType = 10, note.Status = 1, note.Param1 = 1, note.Param2 = 10;
        note.X1 = first[0], note.Y1 = last[3] + 10, note.X2 = last[2], note.Y2 = last[3] + 30;
        note.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "MOTOR START", 0);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 2, note);
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
        SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(0);
    }
};

TEST_F(ProgramPaste, APastedBlockWithObjectsIsHighlightedAndScrolledIntoView)
{
    pick("NO CONTACT");
    ASSERT_GT(PlaceSymbolInCell(2, kHorizontal, 2, 0, true), 0);
    ASSERT_GT(PlaceSymbolInCell(2, kHorizontal, 3, 0, true), 0);
    pick("CR COIL");
    ASSERT_GT(PlaceSymbolInCell(2, kHorizontal, 4, 0, true), 0);
    CommitCellText(2, kHorizontal, 4, kDescriptionTextKind, "CR1");
    const QPoint a = boxCentre(2, kHorizontal, 2), b = boxCentre(2, kHorizontal, 4);
    ASSERT_EQ(SelectCellsInRubberBand(0, gdi::POINT{a.x() - 2, a.y() - 2}, gdi::POINT{b.x() + 2, b.y() + 2}, true), 0);
    objectsOverRungTwo();
    RedrawDiagramWindows();
    settle();
    ASSERT_TRUE(surface().grab().save(QString::fromStdString(::testing::TempDir() + "copied_block.png")));

    ASSERT_TRUE(runMenu(130)); // Copy Diagram Selection
    ASSERT_EQ(clipboardState().PasteContentKind, kCopyCellsAndObjects);
    ClearAllSelections();
    ASSERT_EQ(PasteFromDataFile(copyDataFilePath(), 5, 40, 3, 1, false), kCopyCellsAndObjects);
    RedrawDiagramWindows();
    settle();

    const rw::HighlightedArea& area = highlightedArea();
    EXPECT_EQ(area.Present, 1);
    EXPECT_EQ(area.FirstRung, 40);
    EXPECT_GT(main_->VScrollWindow(0).value(), 0) << "the block was scrolled into view";
    EXPECT_GE(GETUBDRAWINGOBJECTS(0), 4) << "two objects pasted";
    rw::DRAWINGOBJECT pasted{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 3, pasted);
    int32_t box[4] = {};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), 40, kHorizontal, 3, box, 0, 0);
    EXPECT_LT(pasted.X1, box[0]);
    EXPECT_LT(pasted.Y1, box[1]);
    EXPECT_TRUE(CurrentUndoHistory().canUndo || LastUndoKind() == 0);
    ASSERT_TRUE(surface().grab().save(QString::fromStdString(::testing::TempDir() + "pasted_block.png")));

    // The Paste command puts a second copy at the next free place from the window's first shown cell.
    ClearAllSelections();
    ASSERT_TRUE(runMenu(131)); // Paste To Diagram
    EXPECT_EQ(LastUndoKind(), kUndoPasteKind);
    EXPECT_EQ(highlightedArea().Present, 1);
    EXPECT_NE(highlightedArea().FirstRung, 40);
}

} // namespace
} // namespace relaywright
