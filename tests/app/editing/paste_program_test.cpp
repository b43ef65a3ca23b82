// Copy and paste in the started program (offscreen) through the Edit menu:
// a block with drawing objects over it is copied, pasted far down the
// diagram, highlighted with its objects and scrolled into view; on the
// generated large diagram, saved and opened again, a block with its frame
// and text box and the whole diagram go round Copy and Paste and are in the
// file saved after. Writes pasted_block.png (the window after the paste).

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
#include "app/files/paths.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "bench/large_diagram.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/copy_paste_support.h"
#include "tests/app/editing/program_press_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

    // The texts of the diagram's text boxes, sorted.
    static std::vector<std::string> textBoxTexts()
    {
        std::vector<std::string> texts;
        for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) {
            rw::DRAWINGOBJECT o{};
            ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, n, o);
            if (o.ObjectType != 10) continue;
            const std::string text = copy_test::drawingText(o.Param4);
            texts.push_back(text);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static int32_t objectsOfType(int32_t type)
    {
        int32_t count = 0;
        for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) {
            rw::DRAWINGOBJECT o{};
            ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, n, o);
            count += o.ObjectType == type && o.Status != 4 ? 1 : 0; // not the container framing a selection
        }
        return count;
    }
    // Saves the diagram into the home folder and opens it again.
    void saveAndOpen(const std::string& name)
    {
        const std::string folder = program_.homePath().toStdString() + "/";
        ASSERT_EQ(SaveDiagramFile(folder, name), 0) << name;
        LoadDiagramFile(folder + name);
        settle();
    }
    std::vector<std::string> shownMessages() const
    {
        std::vector<std::string> texts;
        for (const ProgramMessage& m : messages_.shown) texts.push_back(m.text);
        return texts;
    }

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

// The generated diagram's text boxes have no font of their own (index 0),
// which the diagram file takes: the clipboard file takes them too.
TEST_F(ProgramPaste, TheLargeDiagramsTextBoxesGoRoundCopyAndPasteAsABlockAndAsAWhole)
{
    bench::buildLargeDiagram(500, 20);
    saveAndOpen("large.lad");
    const std::vector<std::string> texts = textBoxTexts();
    const int32_t frames = objectsOfType(3);
    ASSERT_GE(texts.size(), 90u) << "one text box a block";
    ASSERT_EQ(std::count(texts.begin(), texts.end(), "Motor starter 1"), 1);

    // The first block (rungs 2 to 6) with its frame and text box, by a band
    // drawn from above its left corner: copied, deleted and pasted back.
    surface().setFocus();
    const QPoint start = emptyPlaceNear(QPoint(2, boxCentre(2, kHorizontal, 1).y() - 40));
    const QPoint end = boxCentre(6, kHorizontal, 4) + QPoint(0, 30);
    gesture({start, (start + end) / 2, end});
    ASSERT_EQ(highlightedArea().Present, 1);
    ASSERT_TRUE(runMenu(130)); // Copy Diagram Selection
    ASSERT_EQ(clipboardState().PasteContentKind, kCopyCellsAndObjects) << "the block and its objects";
    ASSERT_TRUE(runMenu(132)); // Delete Diagram Selection
    EXPECT_EQ(textBoxTexts().size(), texts.size() - 1) << "the block's text box went with it";
    EXPECT_EQ(objectsOfType(3), frames - 1) << "the block's frame went with it";
    ClearAllSelections();
    ASSERT_TRUE(runMenu(131)); // Paste To Diagram
    EXPECT_EQ(shownMessages(), std::vector<std::string>{});
    EXPECT_EQ(textBoxTexts(), texts) << "its text box is back";
    EXPECT_EQ(objectsOfType(3), frames);
    saveAndOpen("pasted.lad");
    EXPECT_EQ(textBoxTexts(), texts) << "read back from the saved file";
    EXPECT_EQ(objectsOfType(3), frames);

    // The whole diagram: Select All, Copy, Delete, Paste (from the top). The
    // clipboard file holds every object and text box, and the paste takes it.
    ClearAllSelections(); // else Select/Unselect unselects what the open selected
    ASSERT_TRUE(runMenu(135)); // Select/Unselect
    ASSERT_TRUE(runMenu(130));
    std::ifstream in(toFileSystemPath(copyDataFilePath()), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const CopyDataRead read = readCopyDataFile(bytes, CopyDataReadContext{});
    ASSERT_EQ(read.status, CopyDataStatus::Ok);
    ASSERT_TRUE(read.file.objects.has_value());
    std::vector<std::string> copiedTexts;
    for (const rw::DRAWINGOBJECT& o : read.file.objects->objects)
        if (o.ObjectType == 10) copiedTexts.push_back(read.file.objects->texts.at(static_cast<size_t>(o.Param4)));
    std::sort(copiedTexts.begin(), copiedTexts.end());
    EXPECT_EQ(copiedTexts, texts);
    ASSERT_TRUE(runMenu(132));
    EXPECT_EQ(textBoxTexts(), std::vector<std::string>{});
    ClearAllSelections();
    main_->VScrollWindow(0).setValue(0);
    main_->HScrollWindow(0).setValue(0);
    settle();
    ASSERT_TRUE(runMenu(131));
    for (const std::string& shown : shownMessages())
        EXPECT_NE(shown, "The data file used for pasting is not valid.");
}

} // namespace
} // namespace relaywright
