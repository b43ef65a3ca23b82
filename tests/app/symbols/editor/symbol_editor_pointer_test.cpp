// The pointer tool under real mouse events (Shift rules, press-and-drag,
// group moves at the grid's edges, handles, the arc's re-pointing, the
// rubber band, the right press), the Edit menu's keys and the clipboard
// across openings, frame steps, and pictures of the selections.
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include "app/text/engine_text.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QToolButton>

#include <tuple>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;
using testing::ObjectBox;
using testing::boxOf;
using testing::kOneFrameClass;
using testing::kStandardRelayClass;


// Drives the pointer tool and the Edit menu with real mouse and key events on a shown editor, then
// reads the outcome from the edited buffer: corners, Status values and object counts. Objects are
// put straight into the buffer at known corners, so the pointer tool stays chosen. A group appears
// as one extra object at the end of the buffer, its container, so counts rise by one while a group
// exists. A rectangle is hit on its outline, not inside it, which is why the presses aim at edges.
class SymbolEditorPointer : public SymbolEditorTest {
protected:
    void SetUp() override
    {
        SymbolEditorTest::SetUp();
        openNewSymbol(kOneFrameClass);
    }
    // No mouse event is involved, so the redraw is asked for here. The result is the object's
    // index in the buffer, ready for at().
    int32_t add(int32_t tool, ObjectPoints points)
    {
        const int32_t n = editor->addNewObject(tool, points);
        editor->ReDrawScreens();
        return n;
    }
    int32_t rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        return add(kRectangleTool, {x1, y1, x2, y2, 0, 0, 0, 0});
    }
    // A reference into the vector itself: it shows later changes and must not be kept across a
    // step that adds or removes objects, a group's container included.
    rw::DRAWINGOBJECT& at(int32_t n) { return editor->buffer.EditObjects[static_cast<size_t>(n)]; }
    int32_t status(int32_t n) { return at(n).Status; }
    void shiftClick(QPoint where) { QTest::mouseClick(&grid(), Qt::LeftButton, Qt::ShiftModifier, where); }
    void key(QKeySequence sequence) { QTest::keySequence(editor.get(), sequence); }
};

// Goes from a sole selection to none, then to a group of two and back to one. When the second
// member leaves, the container goes too, so the count falls from 3 to 2 and the remaining member
// is the sole selection again.
TEST_F(SymbolEditorPointer, ShiftPressesMakeAndUndoAGroup)
{
    const int32_t a = rectangle(2, 2, 6, 6), b = rectangle(10, 10, 14, 14);
    click(centre(2, 4));
    EXPECT_EQ(status(a), kObjectOnlySelected);
    shiftClick(centre(2, 4));
    EXPECT_EQ(status(a), 0);
    EXPECT_EQ(objectCount(), 2);

    click(centre(2, 4));
    shiftClick(centre(14, 12));
    EXPECT_EQ(status(a), kObjectSelectedWithOthers);
    EXPECT_EQ(status(b), kObjectSelectedWithOthers);
    ASSERT_EQ(objectCount(), 3);
    EXPECT_EQ(lastObject().Status, kObjectGroupContainer);
    EXPECT_EQ(boxOf(lastObject()), (ObjectBox{2, 2, 14, 14}));
    shiftClick(centre(14, 12));
    EXPECT_EQ(status(a), kObjectOnlySelected);
    EXPECT_EQ(status(b), 0);
    EXPECT_EQ(objectCount(), 2);
}

TEST_F(SymbolEditorPointer, APressSelectsAndDragsAndAGroupStopsAtEveryEdge)
{
    const int32_t a = rectangle(4, 4, 8, 8);
    click(centre(4, 6));
    EXPECT_EQ(status(a), kObjectOnlySelected);
    EXPECT_EQ(boxOf(at(a)), (ObjectBox{4, 4, 8, 8}));
    ClearEditorSelection(editor->buffer.EditObjects);
    // Pressed at (4, 6) and released at (10, 9), a shift of 6 and 3, so the corners 4, 4, 8, 8
    // become 10, 7, 14, 11.
    drag(centre(4, 6), centre(10, 9)); // an unselected object in one gesture
    EXPECT_EQ(boxOf(at(a)), (ObjectBox{10, 7, 14, 11}));
    EXPECT_EQ(status(a), kObjectOnlySelected);

    const int32_t b = add(kLineTool, {20, 3, 24, 6, 0, 0, 0, 0});
    struct Case {
        QPoint to;
        ObjectBox a, b;
    };
    // Pressed on a unit between the members (inside the box): every member keeps its distance.
    const Case cases[] = {
        {QPoint(-40, -40), {0, 4, 4, 8}, {10, 0, 14, 3}},
        {QPoint(900, 900), {16, 26, 20, 30}, {26, 22, 30, 25}},
        {centre(15, 15), {9, 15, 13, 19}, {19, 11, 23, 14}},
    };
    // The group's box runs from (10, 3) to (24, 11) on a grid of units 0 to 30. Up and left the
    // shift stops at -10 and -3, down and right at 6 and 19, and towards (15, 15) it is the plain
    // -1 and 8. Both members take the same shift, so neither is squeezed when the other meets an
    // edge.
    for (const Case& c : cases) {
        ClearEditorSelection(editor->buffer.EditObjects);
        std::tie(at(a).X1, at(a).Y1, at(a).X2, at(a).Y2) = std::tuple(10, 7, 14, 11);
        std::tie(at(b).X1, at(b).Y1, at(b).X2, at(b).Y2) = std::tuple(20, 3, 24, 6);
        editor->ReDrawScreens();
        click(centre(10, 9));
        shiftClick(centre(20, 3));
        ASSERT_EQ(lastObject().Status, kObjectGroupContainer);
        drag(centre(16, 7), c.to);
        EXPECT_EQ(boxOf(at(a)), c.a);
        EXPECT_EQ(boxOf(at(b)), c.b);
        EXPECT_EQ(status(b), kObjectSelectedWithOthers);
        EXPECT_EQ(lastObject().Status, kObjectGroupContainer);
    }
}

// A handle moves its own sides while the opposite ones stay. The object is selected first, as a
// drag from an unselected object's outline would move it whole.
TEST_F(SymbolEditorPointer, HandlesKeepTheirFixedCorners)
{
    const int32_t r = rectangle(5, 10, 25, 20);
    click(centre(5, 15));
    drag(centre(15, 10), centre(12, 4)); // handle 5: only the top moves
    EXPECT_EQ(boxOf(at(r)), (ObjectBox{5, 4, 25, 20}));
    EXPECT_EQ(status(r), kObjectOnlySelected);
    // The corner opposite handle 1 is (25, 20). Pulled past it to (28, 26), the box is stored with
    // its corners in order, the fixed one now upper left.
    drag(centre(5, 4), centre(28, 26)); // handle 1 past handle 3
    EXPECT_EQ(boxOf(at(r)), (ObjectBox{25, 20, 28, 26}));
    const int32_t line = add(kLineTool, {2, 2, 6, 3, 0, 0, 0, 0});
    click(centre(2, 2));
    drag(centre(6, 3), centre(9, 8)); // a line's second end
    EXPECT_EQ(boxOf(at(line)), (ObjectBox{2, 2, 9, 8}));
}

// After a resize an arc needs its two points set again, so a large enough box hides the arc and
// starts the first point phase. Escape drops the resize and the former arc returns.
TEST_F(SymbolEditorPointer, AnArcResizedTooSmallStaysAndALargerOneWaitsForItsPoints)
{
    const int32_t arc = add(kArcTool, {5, 5, 15, 15, 15, 10, 10, 5});
    const rw::DRAWINGOBJECT before = at(arc);
    click(centre(15, 10));
    ASSERT_EQ(status(arc), kObjectOnlySelected);
    // This would leave a box from 5 to 6 on both axes, which is refused and leaves the arc
    // selected as it was.
    drag(centre(15, 15), centre(6, 6));
    EXPECT_EQ(boxOf(at(arc)), boxOf(before));
    EXPECT_EQ(status(arc), kObjectOnlySelected);
    drag(centre(15, 15), centre(20, 22));
    EXPECT_EQ(status(arc), kObjectHiddenWhileMoved);
    EXPECT_EQ(grid().arcPointPhase(), 1);
    pressEscape();
    EXPECT_EQ(grid().arcPointPhase(), 0);
    EXPECT_NE(status(arc), kObjectHiddenWhileMoved);
    EXPECT_EQ(boxOf(at(arc)), boxOf(before));
    EXPECT_EQ(at(arc).Param3, before.Param3);
}

// A band selects what it touches, not just what it encloses. The first lies within the big outline
// and meets no line, the second encloses the small rectangle, and the third cuts the big one's
// upper left corner and takes both.
TEST_F(SymbolEditorPointer, TheRubberBandAndTheRightPress)
{
    const int32_t big = rectangle(2, 2, 28, 28);
    const int32_t small = rectangle(8, 8, 10, 10);
    drag(centre(14, 14), centre(20, 20)); // inside the big one, touching nothing
    EXPECT_EQ(status(big), 0);
    EXPECT_EQ(status(small), 0);
    drag(centre(6, 6), centre(12, 12));
    EXPECT_EQ(status(small), kObjectOnlySelected);
    EXPECT_EQ(status(big), 0);
    drag(centre(1, 1), centre(12, 12)); // across the big one's outline
    EXPECT_EQ(status(big), kObjectSelectedWithOthers);
    EXPECT_EQ(lastObject().Status, kObjectGroupContainer);

    click(centre(9, 8), Qt::RightButton); // a member: nothing changes
    EXPECT_EQ(status(small), kObjectSelectedWithOthers);
    click(centre(20, 20), Qt::RightButton); // empty space clears a group
    EXPECT_EQ(status(big), 0);
    click(centre(2, 9), Qt::RightButton); // an unselected object becomes the sole selection
    EXPECT_EQ(status(big), kObjectOnlySelected);
    click(centre(20, 20), Qt::RightButton); // empty space keeps a sole selection
    EXPECT_EQ(status(big), kObjectOnlySelected);
}

// The cut group comes back with its container, so two objects count as three. The clipboard must
// live outside the window, since the second paste happens in a new editor after the first is
// destroyed.
TEST_F(SymbolEditorPointer, EditKeysRunOnlyEnabledCommandsAndTheClipboardOutlivesTheWindow)
{
    const int32_t a = rectangle(3, 3, 6, 6);
    rectangle(9, 9, 12, 12);
    key(QKeySequence::Delete); // nothing selected
    EXPECT_EQ(objectCount(), 2);
    key(QKeySequence(Qt::CTRL | Qt::Key_A));
    ASSERT_EQ(lastObject().Status, kObjectGroupContainer);
    key(QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(editor->Label3->text().toStdString(), objectCountText(0));
    key(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_EQ(objectCount(), 3);
    EXPECT_EQ(boxOf(at(a)), (ObjectBox{3, 3, 6, 6}));
    EXPECT_EQ(lastObject().Status, kObjectGroupContainer);
    key(QKeySequence(Qt::CTRL | Qt::Key_A)); // reads "Unselect &All" now
    EXPECT_EQ(objectCount(), 2);
    EXPECT_EQ(status(a), 0);

    click(centre(3, 4));
    key(QKeySequence(Qt::CTRL | Qt::Key_C));
    editor->close();
    editor.reset();
    openNewSymbol(kOneFrameClass);
    editor->SetEditMenu();
    EXPECT_EQ(editor->editMenuActions.at(22)->text().toStdString(),
              "Paste " + rw::le::trim(globalValues().drawingObjectTypeName(kRectangleTool)));
    editor->editToolbarClick(4);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(boxOf(lastObject()), (ObjectBox{3, 3, 6, 6}));
    EXPECT_EQ(lastObject().Status, kObjectOnlySelected);
    EXPECT_TRUE(editor->editToolbarItems[2]->isEnabled()); // Cut
    EXPECT_FALSE(editor->editToolbarItems[11]->isEnabled()); // Move Forward: the last of its frame
    editor->editToolbarClick(11);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_FALSE(editor->editToolbarItems[14]->isEnabled()); // Rotate Frame: an empty frame
}

TEST_F(SymbolEditorPointer, FrameStepsClearTheSelectionAndStopAtBothEnds)
{
    // The fixture's symbol has a single frame, so an editor with several replaces it. Without the
    // reset the new window would be built while the old one still exists.
    editor.reset();
    openNewSymbol(kStandardRelayClass);
    ASSERT_GT(editor->buffer.FrameCount, 1);
    const int32_t a = rectangle(3, 3, 6, 6);
    click(centre(3, 4));
    const std::vector<rw::DRAWINGOBJECT> before = editor->buffer.EditObjects;
    // At the first frame this press does nothing and the selection survives, so the clearing
    // belongs to an actual change of frame.
    editor->previousFrameButton->click();
    EXPECT_EQ(editor->buffer.CurrentFrame, 1);
    EXPECT_EQ(status(a), kObjectOnlySelected);
    editor->nextFrameButton->click();
    EXPECT_EQ(editor->buffer.CurrentFrame, 2);
    EXPECT_EQ(status(a), 0);
    EXPECT_EQ(editor->Label3->text().toStdString(), objectCountText(0));
    EXPECT_EQ(editor->lblCurrentFrame->text(), editorTextOf(globalValues().frameCaption(kStandardRelayClass, 2)));
    // More presses than there are frames left: with three frames, five presses from frame 2.
    // Wrapping round would end on frame 1, not on the last.
    for (int32_t i = 0; i < editor->buffer.FrameCount + 2; ++i) editor->nextFrameButton->click();
    EXPECT_EQ(editor->buffer.CurrentFrame, editor->buffer.FrameCount);
}

TEST_F(SymbolEditorPointer, PicturesOfAGroupAndOfASoleSelection)
{
    rectangle(3, 3, 12, 9);
    add(kFilledEllipseTool, {14, 6, 24, 14, 0, 0, 0, 0});
    add(kLineTool, {4, 20, 26, 26, 0, 0, 0, 0});
    const QDir folder(QString::fromStdString(::testing::TempDir()));
    drag(centre(1, 1), centre(29, 16));
    event_pump::settle();
    EXPECT_TRUE(editor->grab().save(folder.filePath("symbol_editor_group.png")));
    click(centre(28, 28));
    click(centre(3, 6));
    event_pump::settle();
    EXPECT_TRUE(editor->grab().save(folder.filePath("symbol_editor_sole.png")));
}

} // namespace
} // namespace relaywright
