// The drawing grid under real mouse events: box drags and their minimum
// sizes, the frame limit, arc pointing, the polyline and Escape.
#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;
using testing::ObjectBox;
using testing::boxOf;
using testing::kOneFrameClass;


// Drives the symbol editor's drawing grid with mouse and key events and checks what reaches the
// edit buffer, the status line, the object count and the cursor. The fixture opens a new symbol
// before each test. A test usually selects a tool, drags or clicks at unit centres and reads the
// newest object through lastObject(). Box tools store their object when the drag ends, while arcs
// and polylines pass through intermediate states, read from arcPointPhase() and
// polylinePointCount().
class SymbolEditorCanvas : public SymbolEditorTest {
protected:
    void SetUp() override
    {
        SymbolEditorTest::SetUp();
        openNewSymbol(kOneFrameClass);
    }
    // The units the arc's ellipse lights on the grid (drawn inverted over
    // the empty frame, so they are the dark unit centres).
    std::vector<QPoint> outlineUnits() const
    {
        std::vector<QPoint> units;
        const QImage& image = editor->PicDrawingGrid->gridImage();
        // Rows are the outer loop, so the units run from the top down: front() lies on the
        // ellipse's top row and back() on its bottom row.
        for (int32_t y = 0; y < kSymbolGridUnits; ++y)
            for (int32_t x = 0; x < kSymbolGridUnits; ++x)
                if (qGray(image.pixel(gridUnitCentre(x), gridUnitCentre(y))) < 64) units.push_back({x, y});
        return units;
    }
};

TEST_F(SymbolEditorCanvas, BoxDragsKeepTheirSizeRulesOrderAndStayOnTheGrid)
{
    struct Case {
        int32_t tool;
        QPoint from, to;
        bool made;
        ObjectBox stored;
    };
    // A rectangle needs at least two units each way and is stored with its smaller corner first,
    // while a line may cover a single unit. Ends outside the grid are pulled to the nearest edge
    // unit: QPoint(-60, -45) to (0, 0) and QPoint(900, 700) to (30, 30).
    const Case cases[] = {
        {kRectangleTool, centre(4, 4), centre(4, 4), false, {}},
        {kRectangleTool, centre(4, 4), centre(4, 9), false, {}}, // one unit wide
        {kRectangleTool, centre(4, 4), centre(5, 5), true, {4, 4, 5, 5}},
        {kRectangleTool, centre(12, 14), centre(6, 8), true, {6, 8, 12, 14}}, // from the bottom right
        {kLineTool, centre(10, 5), centre(4, 7), true, {10, 5, 4, 7}},            // leftwards keeps its direction
        {kLineTool, centre(3, 3), centre(3, 3), true, {3, 3, 3, 3}},
        {kRoundedRectangleTool, centre(5, 5), QPoint(-60, -45), true, {0, 0, 5, 5}},
        {kTextBoxTool, centre(5, 5), QPoint(900, 700), true, {5, 5, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        editor->SelectTool(c.tool);
        const int32_t before = objectCount();
        drag(c.from, c.to);
        ASSERT_EQ(objectCount(), before + (c.made ? 1 : 0));
        if (!c.made) continue;
        EXPECT_EQ(lastObject().ObjectType, c.tool);
        EXPECT_EQ(lastObject().GroupNumber, 1);
        EXPECT_EQ(boxOf(lastObject()), c.stored);
    }
    EXPECT_EQ(editor->Label3->text().toStdString(), "( 6 Objects)");
    EXPECT_EQ(grid().arcPointPhase(), 0);
}

TEST_F(SymbolEditorCanvas, NewObjectsTakeTheirTypesFormAndTheDefaults)
{
    // The defaults are set before the drag because a new object takes them when it is made; the
    // two flags appear in Spare2 as 4 + 8 = 12.
    editor->buffer.defaults.drawmodebit_print = 1;
    editor->buffer.defaults.drawmodebit_rotate = 1;
    editor->SelectTool(kFilledRoundedRectangleTool);
    drag(centre(2, 2), centre(8, 6));
    const rw::DRAWINGOBJECT rounded = lastObject();
    EXPECT_EQ(rounded.Param1, 7); // the corner size in units
    EXPECT_EQ(rounded.LineWidth, 1);
    EXPECT_EQ(rounded.ForeColor, 0x000000); // the pen colour
    // Colours keep red in the lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(rounded.FillColor, 0x0000FF); // the fill colour: red
    EXPECT_EQ(rounded.Spare2, 4 | 8);
    editor->SelectTool(kTextBoxTool);
    drag(centre(2, 10), centre(12, 14));
    EXPECT_EQ(lastObject().Param1, 0);
    EXPECT_EQ(lastObject().Param2, 10); // the font size
    EXPECT_EQ(lastObject().FillColor, 0); // no text yet
    EXPECT_EQ(editor->Label3->text().toStdString(), "( 2 Objects)");
}

TEST_F(SymbolEditorCanvas, TheTwoHundredAndFirstObjectOfAFrameIsRefused)
{
    SymbolEditBuffer& b = editor->buffer;
    b.CurrentFrame = 2; // another frame's objects do not count
    for (int32_t i = 0; i < kMaxObjectsPerFrame; ++i) ASSERT_GT(b.AddObjectProcedure(0, kLineTool, {1, 1, 2, 2}), 0);
    b.CurrentFrame = 1;
    // One short of the limit, so the first drag below makes the 200th object without a message and
    // the second is refused.
    for (int32_t i = 0; i < kMaxObjectsPerFrame - 1; ++i) ASSERT_GT(b.AddObjectProcedure(0, kLineTool, {1, 1, 2, 2}), 0);
    editor->SelectTool(kRectangleTool);
    drag(centre(3, 3), centre(6, 6));
    EXPECT_TRUE(messages.shown.empty());
    drag(centre(3, 3), centre(6, 6));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The maximum of  200 objects per frame has been reached. The object cannot be added.");
    EXPECT_EQ(b.objectsInCurrentFrame(), kMaxObjectsPerFrame);
    // The buffer holds 400 objects over both frames, while the label and the limit count only the
    // current frame's 200.
    EXPECT_EQ(objectCount(), 2 * kMaxObjectsPerFrame);
    EXPECT_EQ(editor->Label3->text().toStdString(), "( 200 Objects)");
}

TEST_F(SymbolEditorCanvas, AnArcIsPointedOnItsOutlineCounterClockwise)
{
    editor->SelectTool(kArcTool);
    // An arc needs a larger box than a rectangle: the two by two units that a rectangle accepts
    // start no point selection here.
    drag(centre(4, 4), centre(5, 5)); // two units each way
    EXPECT_EQ(grid().arcPointPhase(), 0);
    EXPECT_EQ(objectCount(), 0);
    drag(centre(4, 4), centre(16, 12));
    ASSERT_EQ(grid().arcPointPhase(), 1);
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Select Starting Point Of Arc.  [Press ESC To Cancel]");

    const std::vector<QPoint> outline = outlineUnits();
    ASSERT_GE(outline.size(), 8u);
    click(centre(10, 8)); // the middle: only the pointer changes
    EXPECT_EQ(grid().arcPointPhase(), 1);
    EXPECT_EQ(grid().cursor().shape(), Qt::ArrowCursor);
    const QPoint start = outline.front(), end = outline.back();
    click(centre(start.x(), start.y()));
    ASSERT_EQ(grid().arcPointPhase(), 2);
    EXPECT_EQ(grid().cursor().shape(), Qt::CrossCursor);
    // Escape goes back one phase at a time: from 2 to 1 here, keeping the box, and from 1 to 0 for
    // the chord below, which gives up the shape.
    pressEscape(); // back to the start point
    EXPECT_EQ(grid().arcPointPhase(), 1);
    click(centre(start.x(), start.y()));
    click(centre(end.x(), end.y()));
    EXPECT_EQ(grid().arcPointPhase(), 0);
    ASSERT_EQ(objectCount(), 1);
    const rw::DRAWINGOBJECT& arc = lastObject();
    EXPECT_EQ(arc.ObjectType, kArcTool);
    EXPECT_EQ(boxOf(arc), (ObjectBox{4, 4, 16, 12}));
    EXPECT_EQ((ObjectBox{arc.Param1, arc.Param2, arc.Param3, arc.Param4}), (ObjectBox{start.x(), start.y(), end.x(), end.y()}));

    editor->SelectTool(kChordTool);
    drag(centre(2, 2), centre(9, 9));
    ASSERT_EQ(grid().arcPointPhase(), 1);
    pressEscape();
    EXPECT_EQ(grid().arcPointPhase(), 0);
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Create A Chord");
}

TEST_F(SymbolEditorCanvas, PolylinePointsEscapeOneByOneThenTheSelectionClears)
{
    editor->SelectTool(kFilledPolylineTool);
    click(centre(3, 3));
    click(centre(12, 3));
    EXPECT_EQ(grid().polylinePointCount(), 2);
    click(centre(8, 9), Qt::RightButton); // too few points: nothing
    // The abandoned polyline leaves -1, not the 0 that remains when Escape has removed the last
    // point.
    EXPECT_EQ(grid().polylinePointCount(), -1);
    EXPECT_EQ(objectCount(), 0);

    click(centre(3, 3));
    click(centre(12, 3));
    editor->buffer.AddObjectProcedure(0, kLineTool, {20, 20, 25, 25});
    // Marked as selected to show when Escape turns from removing points to clearing the selection:
    // the first two presses must leave this status alone.
    editor->buffer.EditObjects.back().Status = kObjectOnlySelected;
    pressEscape();
    EXPECT_EQ(grid().polylinePointCount(), 1);
    pressEscape();
    EXPECT_EQ(grid().polylinePointCount(), 0);
    EXPECT_EQ(lastObject().Status, kObjectOnlySelected);
    pressEscape();
    EXPECT_EQ(lastObject().Status, 0);

    const std::vector<QPoint> corners{{3, 3}, {12, 3}, {12, 10}, {3, 10}};
    for (const QPoint& p : corners) click(centre(p.x(), p.y()));
    // The right click only finishes the polyline: its own position, (0, 0), is not among the four
    // stored points.
    click(centre(0, 0), Qt::RightButton);
    ASSERT_EQ(objectCount(), 2);
    const rw::DRAWINGOBJECT& polyline = lastObject();
    EXPECT_EQ(polyline.ObjectType, kFilledPolylineTool);
    // Room for ten x, y pairs; the call unpacks the points from the object's eight coordinate and
    // parameter fields and returns their number.
    std::array<int32_t, 20> points{};
    EXPECT_EQ(FILLPOLYLINEPOINTARRAYFROMINTEGERS(points.data(), polyline.X1, polyline.Y1, polyline.X2, polyline.Y2,
                                                 polyline.Param1, polyline.Param2, polyline.Param3, polyline.Param4),
              4);
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(QPoint(points[2 * i], points[2 * i + 1]), corners[i]) << i;
}

TEST_F(SymbolEditorCanvas, TheStatusLineFollowsToolAndButton)
{
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Pointer");
    editor->SelectTool(kEllipseTool);
    const std::string name = rw::le::trim(globalValues().drawingObjectTypeName(kEllipseTool));
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Create A " + name);
    press(centre(3, 3));
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Sizing " + name + " ...");
    QTest::mouseRelease(&grid(), Qt::LeftButton, {}, centre(3, 3));
    EXPECT_EQ(editor->lblStatus->text().toStdString(), "Create A " + name);
}

TEST_F(SymbolEditorCanvas, ThePointerToolShowsTheHandleUnderTheMouse)
{
    editor->buffer.AddObjectProcedure(0, kRectangleTool, {4, 4, 24, 14});
    editor->buffer.EditObjects.back().Status = kObjectOnlySelected;
    // Needed because the object went into the buffer directly, and the image tested below has to
    // show it.
    editor->ReDrawScreens();
    const std::string name = rw::le::trim(globalValues().drawingObjectTypeName(kRectangleTool));
    // Sent straight to the grid with no button down, so it counts as hovering and not as a drag,
    // and does not depend on the real pointer.
    const auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, grid().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&grid(), &move);
    };
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
        std::string status;
    };
    // The box spans x 4 to 24 and y 4 to 14, so its top middle handle is at x = (4 + 24) / 2 = 14,
    // while (12, 9) lies inside and (28, 20) outside.
    const Case cases[] = {
        {centre(4, 4), Qt::SizeFDiagCursor, "Resize " + name + "."},
        {centre(24, 4), Qt::SizeBDiagCursor, "Resize " + name + "."},
        {centre(14, 4), Qt::SizeVerCursor, "Resize " + name + "."}, // half of 20 units: an edge handle
        {centre(12, 9), Qt::SizeAllCursor, "Move " + name + "."},
        {centre(28, 20), Qt::ArrowCursor, name + " selected."},
    };
    for (const Case& c : cases) {
        moveTo(c.at);
        EXPECT_EQ(grid().cursor().shape(), c.shape) << c.status;
        EXPECT_EQ(editor->lblStatus->text().toStdString(), c.status);
    }
    // A handle square covers its corner's unit; the edge between shows the selected grey.
    const QImage& image = grid().gridImage();
    // Pixel x 102 falls on the top edge between the corner handle at unit 4 and the middle one at
    // unit 14; x 42 falls in the corner's own unit.
    EXPECT_EQ(image.pixel(102, 42), qRgb(128, 128, 128));
    EXPECT_NE(image.pixel(42, 42), qRgb(128, 128, 128));
}

} // namespace
} // namespace relaywright
