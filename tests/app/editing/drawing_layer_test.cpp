// The drawing layer in the started program (offscreen), driven through the
// diagram-window poll with the real engine: new objects of every tool,
// snapping, squaring and the band's reach, the full object set, drags and
// resizes with their undo, steps, display order, the next object, a save
// and reopen, and pictures of the objects, a multiple selection and a
// resize band.

#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/commands/commands.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/window_zoom.h"
#include "app/editing/copy_data_file.h"
#include "app/editing/copy_selection.h"
#include "app/editing/diagram_templates.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_moves.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/undo_service.h"
#include "app/mainwindow/drawing_toolbar.h"
#include "app/printing/vector_build.h"
#include "app/printing/vector_drawing.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings.h"
#include "engine/model/diagram_file_format.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shared/vbmath.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/file_bytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;

// Draw menu codes.
constexpr int32_t kLine = 0, kCircle = 1, kEllipse = 2, kRectangle = 4, kTextBox = 7;

// Starts every test from the same state: snapping off, a grid of 10 by 10 and window 0 as the one
// in use. Tests choose a tool and drag through draw, or send keys through tap, and then read the
// result back with object. Points passed to gestures are window points, while stored objects use
// diagram coordinates, so the scroll position has to be added or taken off between the two.
class DrawingLayer : public press_test::ProgramWindowPresses {
protected:
    // The base class comes first because it brings up the window that the tests reach through
    // main_. The grid bitmaps are rebuilt after both steps are set, so that they match the new
    // values.
    void SetUp() override
    {
        ProgramWindowPresses::SetUp();
        SetDrawingToolDefaults();
        SETSNAPGRIDENABLED(0);
        SETSNAPGRIDVALUE(0, 10);
        SETSNAPGRIDVALUE(1, 10);
        RebuildSnapGridBitmaps();
        SETLASTWINDOWUSEDINDEX(0);
    }
    // Lets go of the modifier keys first, since a failed ASSERT leaves a test early and could
    // otherwise carry a held Shift or Ctrl into the next one. The base class goes last, mirroring
    // SetUp.
    void TearDown() override
    {
        holdModifiers(Qt::NoModifier);
        SETSNAPGRIDENABLED(0);
        SetDrawingToolDefaults();
        ProgramWindowPresses::TearDown();
    }

    // The scroll position in pixels. Window x plus hs() gives diagram x, and windowPoint does the
    // reverse.
    int32_t hs() { return main_->HScrollWindow(0).value(); }
    int32_t vs() { return main_->VScrollWindow(0).value(); }
    static int32_t objectCount() { return GETUBDRAWINGOBJECTS(0); }

    // Object n as stored (base geometry).
    static rw::DRAWINGOBJECT object(int32_t n)
    {
        // The corners are worked out again from the grid reference before they are read, so the
        // numbers are in base units even when the window is zoomed. A test that needs window
        // pixels multiplies by the zoom itself.
        SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kBaseGeometry, n);
        rw::DRAWINGOBJECT o{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, n, o);
        return o;
    }
    // The second corner may lie to the left of or above the first, as with a line drawn backwards,
    // hence the absolute value here and in height.
    static int32_t width(const rw::DRAWINGOBJECT& o) { return std::abs(o.X2 - o.X1); }
    static int32_t height(const rw::DRAWINGOBJECT& o) { return std::abs(o.Y2 - o.Y1); }

    // A drag with tool `code` of the Draw menu along the path.
    void draw(int32_t code, const std::vector<QPoint>& path, const std::function<void(size_t)>& beforeStep = {})
    {
        // The program acts on the choice of tool before the drag begins, hence the settle between
        // the two. beforeStep is handed on to the gesture and lets a test press a key or take a
        // picture in the middle of the drag.
        DrawCommand(code);
        settle();
        gesture(path, Qt::LeftButton, beforeStep);
    }
    // A window point whose diagram x and y lie `phase` past a multiple of 10.
    QPoint offGrid(QPoint near, int phase)
    {
        // Takes off the remainder of the diagram coordinate and adds the phase. With v = 150,
        // scroll = 11 and phase = 3, 161 % 10 is 1, so the result is 152, which is 163 in the
        // diagram. The result can differ from the point asked for by up to 9 pixels.
        const auto fix = [phase](int v, int scroll) { return v - (v + scroll) % 10 + phase; };
        return QPoint(fix(near.x(), hs()), fix(near.y(), vs()));
    }
    void zoomWindow(float zoom)
    {
        // The window is scrolled back to its origin after the zoom, so that window and diagram
        // coordinates start from the same point for the drags that follow.
        main_->ZoomDiagramWindow(0, zoom, true, static_cast<int32_t>(ZoomAnchor::TopLeft), 0, false, false, false, 0, 0);
        main_->HScrollWindow(0).setValue(0);
        main_->VScrollWindow(0).setValue(0);
        settle();
    }
    // Selects object n alone, as a click would.
    static void selectOnly(int32_t n)
    {
        // Deselecting comes first so that no earlier selection is left beside object n. The third
        // argument of SETDORESIZEHANDLES is 0 here; tests that add an object to the selection pass
        // 1 instead.
        DeselectDrawingObjects();
        SETDORESIZEHANDLES(0, n, 0, 1, 0);
    }
    QPoint windowPoint(int32_t x, int32_t y) { return QPoint(x - hs(), y - vs()); }
    // A tap of a key, pressed and let go before the program's poll runs (a
    // quick finger, a busy machine), with Shift or Ctrl held around it when
    // asked, each key to the widget with the focus.
    void tap(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // A failed ASSERT leaves tap alone and not the calling test, so the test runs on without
        // the key having been sent.
        ASSERT_NE(focus, nullptr);
        if (held & Qt::ShiftModifier) QTest::keyPress(focus, Qt::Key_Shift);
        if (held & Qt::ControlModifier) QTest::keyPress(focus, Qt::Key_Control, held & Qt::ShiftModifier);
        // Both events are sent back to back with no settle between them, so by the time the poll
        // runs the key is already up again. A step that relied on finding the key held down would
        // be missed here.
        QKeyEvent press(QEvent::KeyPress, key, held), release(QEvent::KeyRelease, key, held);
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
        settle();
        // The modifiers are let go only after the settle, so the poll still finds them held when
        // it handles the tap. The order is the reverse of the presses.
        if (held & Qt::ControlModifier) QTest::keyRelease(focus, Qt::Key_Control, held & Qt::ShiftModifier);
        if (held & Qt::ShiftModifier) QTest::keyRelease(focus, Qt::Key_Shift);
        settle();
    }
    void savePicture(const std::string& name, bool redraw = true)
    {
        // A redraw would paint over what a drag has put on the screen, so a picture taken in the
        // middle of a resize passes false.
        if (redraw) RedrawDiagramWindows();
        settle();
        ASSERT_TRUE(main_->grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }
};

TEST_F(DrawingLayer, ALineClickMakesItsOnePointLineOtherToolsNothing)
{
    const QPoint at = emptyPlaceNear(QPoint(300, 200));
    draw(kLine, {at});
    ASSERT_EQ(objectCount(), 1);
    const rw::DRAWINGOBJECT line = object(1);
    EXPECT_EQ(line.ObjectType, kLineObject);
    // The stored corner is the clicked window point plus the scroll position. The second point
    // equals the first, which the size rule accepts for a line.
    EXPECT_EQ((std::array{line.X1, line.Y1}), (std::array{at.x() + hs(), at.y() + vs()}));
    EXPECT_EQ((std::array{line.X2, line.Y2}), (std::array{line.X1, line.Y1}));
    EXPECT_EQ(line.Status, kObjectOnlySelected);
    EXPECT_GT(line.Handle, 0);
    EXPECT_EQ(drawingToolState().ToolType, kNoDrawingTool);
    EXPECT_FALSE(drawingToolbar()->itemPressed(1));
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);

    // A click spans no width or height, so no rectangle is added and the count stays at 1. The
    // tool ends all the same, and its button, item 5 for code 4, comes up again.
    draw(kRectangle, {at + QPoint(40, 40)});
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(drawingToolState().ToolType, kNoDrawingTool);
    EXPECT_FALSE(drawingToolbar()->itemPressed(5));
}

TEST_F(DrawingLayer, AnObjectDrawnForTheScriptGetsItsShowAndHideLines)
{
    ScriptToolbarCommand(kFirstDrawingObjectPosition, 1); // the script's line tool
    EXPECT_EQ(drawingToolState().Purpose, 1);
    EXPECT_TRUE(scriptToolbar().down(kFirstDrawingObjectPosition));
    const QPoint at = emptyPlaceNear(QPoint(300, 200));
    gesture({at, at + QPoint(60, 40)}, Qt::LeftButton);
    ASSERT_EQ(objectCount(), 1);
    ASSERT_EQ(scriptStepCount(), 2);
    // The two steps differ in Action, 0 for the first and 1 for the second. ClassType holds the
    // object type negated, and Plane holds the object's handle, which stays with the object when
    // its place in the display order changes.
    for (int32_t n = 1; n <= 2; ++n) {
        const rw::ScriptStep step = *readScriptStep(n);
        EXPECT_EQ(stepDescription(step), "Line #1");
        EXPECT_EQ(step.ClassType, -kLineObject);
        EXPECT_EQ(step.Action, n - 1);
        EXPECT_EQ(step.Plane, object(1).Handle);
    }
    EXPECT_EQ(scriptList().ListCount(), 2);
    EXPECT_FALSE(scriptToolbar().down(kFirstDrawingObjectPosition));
    rw::ScriptStep none{};
    ACCESSSIMULATIONSCRIPTARRAY(1, 0, none);
    scriptList().Clear();
}

// Draws the same long drag with both tools. The ellipse must end about 2000 window pixels from its
// start, while the rectangle goes on past 2200.
TEST_F(DrawingLayer, TheEllipseBandStopsTwoThousandPixelsOutTheRectangleDoesNot)
{
    // A small window redraws quickly at every scroll step.
    main_->resize(700, 400);
    settle();
    constexpr float kZoom = 2.5f;
    zoomWindow(kZoom);
    const QPoint start(20, 60);
    const QPoint beyond(surface().width() + 40, 90);
    // Without this much room the scrolling would stop at the end of the diagram, and the ellipse
    // could look limited for the wrong reason.
    ASSERT_GT(GETDISPLAYTOTALSIZEX(0), 2600 + surface().width()) << "room to scroll past 2000 pixels";
    // A band first, then the pointer past the right edge: the window scrolls 25 pixels a move.
    std::vector<QPoint> path{start, QPoint(surface().width() - 60, 90)};
    // 76 moves of 25 pixels scroll 1900 pixels. Together with the visible width, which has to add
    // a little over 300, that takes the rectangle past the 2200 checked below.
    for (int i = 0; i < 76; ++i) path.push_back(beyond);
    for (int32_t code : {kEllipse, kRectangle}) {
        // The previous drag leaves the window scrolled far to the right, so the next tool has to
        // begin from the left again.
        main_->HScrollWindow(0).setValue(0);
        settle();
        draw(code, path);
        const rw::DRAWINGOBJECT o = object(objectCount());
        SCOPED_TRACE(o.ObjectType);
        // The stored width is in base units: 2000 window pixels at a zoom of 2.5 are 800 units.
        // One unit is 2.5 window pixels, so the check allows a difference of 4.
        const int32_t windowWidth = rw::roundHalfEven(width(o) * kZoom);
        if (code == kEllipse)
            EXPECT_NEAR(windowWidth, 2000, 4);
        else
            EXPECT_GT(windowWidth, 2200);
    }
}

// A zoom step draws the window's snap-grid dots again at the new spacing.
// The grid shows (as with a drawing tool): the zoom's redraw lays the dots.
TEST_F(DrawingLayer, AZoomStepDrawsTheSnapGridDotsAtTheNewSpacing)
{
    // The zoom is kept here and put back at the end of the test.
    const float zoom = GETSCREENZOOMVALUE(0);
    SETSNAPGRIDENABLED(-1);
    SETSNAPGRIDVISIBLE(1);
    zoomWindow(1.0F);
    ASSERT_EQ(GETSNAPGRIDVALUE(0, 1.0F), 10);
    // The grid step grows with the zoom: 10 times 1.2 gives 12.
    zoomWindow(1.2F);
    ASSERT_EQ(GETSNAPGRIDVALUE(0, 1.2F), 12);
    // The mask: black dots on white.
    const gdi::HDC dc = GETSNAPGRIDBITMAPMASKHDC(0);
    const gdi::COLORREF dot = gdi::RGB(0, 0, 0);
    EXPECT_EQ(gdi::GetPixel(dc, 12, 0), dot);
    EXPECT_EQ(gdi::GetPixel(dc, 24, 12), dot);
    // Neither 10 nor 20 is a multiple of 12, so a dot at these places would be left over from the
    // old spacing. The two checks fail if the new dots are laid over the old ones without clearing
    // them.
    EXPECT_NE(gdi::GetPixel(dc, 10, 0), dot);
    EXPECT_NE(gdi::GetPixel(dc, 20, 10), dot);
    zoomWindow(zoom);
}

TEST_F(DrawingLayer, SnappedCornersLieOnTheDiagramsGridWithAnOddScrollAndOnCellsWithCtrl)
{
    SETSNAPGRIDENABLED(-1);
    // Neither scroll position, 13 or 11, is a multiple of 7. Corners snapped in window coordinates
    // would therefore miss the diagram's grid, and the remainders below would not be 0.
    SETSNAPGRIDVALUE(0, 7);
    SETSNAPGRIDVALUE(1, 7);
    ASSERT_GE(main_->HScrollWindow(0).maximum(), 13);
    ASSERT_GE(main_->VScrollWindow(0).maximum(), 11);
    main_->HScrollWindow(0).setValue(13);
    main_->VScrollWindow(0).setValue(11);
    settle();
    draw(kRectangle, {QPoint(201, 152), QPoint(260, 190), QPoint(333, 237)});
    ASSERT_EQ(objectCount(), 1);
    const rw::DRAWINGOBJECT snapped = object(1);
    for (int32_t v : {snapped.X1, snapped.Y1, snapped.X2, snapped.Y2}) EXPECT_EQ(v % 7, 0) << v;
    // Window x 201 is 214 in the diagram, and the nearest multiple of 7 is 217, three away.
    // Rounding to a grid of 7 moves a corner by at most 3, so the limit of 4 also rules out a
    // corner that jumped a whole step.
    EXPECT_NEAR(snapped.X1, 201 + 13, 4);
    EXPECT_NEAR(snapped.Y2, 237 + 11, 4);

    // A cell is two connecting lines plus the symbol, less one pixel. Columns begin after the left
    // width, so x is measured from there, while rows are measured from 0.
    const int32_t cellX = GETSYMBOLHORIZLINE(0) * 2 + GETSYMBOLSIZE(0) - 1;
    const int32_t cellY = GETSYMBOLVERTLINE(0) * 2 + GETSYMBOLSIZE(0) - 1;
    const int32_t left = GETVERTICALCELLLEFTWIDTH(0);
    // Ctrl goes down from inside the gesture and not before the tool is chosen. The grid of 7 is
    // still on, so the cell positions below show that Ctrl takes precedence over it.
    draw(kRectangle, {QPoint(150, 120), QPoint(260, 190), QPoint(420, 300)}, [this](size_t step) {
        if (step == 1) holdModifiers(Qt::ControlModifier);
    });
    holdModifiers(Qt::NoModifier);
    ASSERT_EQ(objectCount(), 2);
    const rw::DRAWINGOBJECT onCells = object(2);
    EXPECT_EQ((onCells.X1 - left) % cellX, 0);
    EXPECT_EQ((onCells.X2 - left) % cellX, 0);
    EXPECT_EQ(onCells.Y1 % cellY, 0);
    EXPECT_EQ(onCells.Y2 % cellY, 0);
    // Two corners on the same cell line would pass the remainder checks as well, so the width must
    // be shown to be more than zero.
    EXPECT_GT(width(onCells), 0);
}

TEST_F(DrawingLayer, ShiftSquaresARectangleButNotALine)
{
    // Both drags cover 100 by 40 pixels. The rectangle takes the shorter side and becomes 40 by
    // 40, while the line keeps 100 by 40.
    holdModifiers(Qt::ShiftModifier);
    draw(kRectangle, {QPoint(200, 150), QPoint(240, 170), QPoint(300, 190)});
    draw(kLine, {QPoint(200, 250), QPoint(240, 270), QPoint(300, 290)});
    holdModifiers(Qt::NoModifier);
    ASSERT_EQ(objectCount(), 2);
    EXPECT_EQ(width(object(1)), height(object(1)));
    EXPECT_EQ(width(object(1)), 40);
    EXPECT_EQ((std::array{width(object(2)), height(object(2))}), (std::array{100, 40}));
}

TEST_F(DrawingLayer, FillingMakesAFilledRectangleUnderTheRectangleButton)
{
    // With filling on, the rectangle command gives tool 4 in place of 3. That tool has no toolbar
    // item of its own, so the button pressed must still be the plain rectangle's, item 5.
    drawingToolState().Filled = 1;
    DrawCommand(kRectangle);
    EXPECT_EQ(drawingToolState().ToolType, 4);
    EXPECT_TRUE(drawingToolbar()->itemPressed(5));
    for (int32_t item : {1, 2, 3, 4, 6, 7, 8}) EXPECT_FALSE(drawingToolbar()->itemPressed(item)) << item;
    gesture({QPoint(200, 150), QPoint(300, 220)});
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(object(1).ObjectType, 4);
    EXPECT_EQ(object(1).FillColor, drawingToolState().FillColor);
}

TEST_F(DrawingLayer, TheObjectAfterTheLastIsRefusedAndTheToolStays)
{
    // Sizing the array to 10000 sets the object count directly, which spares drawing that many
    // shapes. The next object would be one too many.
    SIZEDRAWINGOBJECTARRAY(0, 10000);
    draw(kRectangle, {QPoint(200, 150), QPoint(300, 220)});
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The maximum number of drawing objects has been reached.");
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kIconInformation);
    EXPECT_EQ(messages_.shown[0].title, "The Relaywright");
    EXPECT_EQ(objectCount(), 10000);
    // Unlike a rectangle that is too small, a refused one leaves the tool chosen and its button
    // pressed.
    EXPECT_EQ(drawingToolState().ToolType, kRectangleObject);
    EXPECT_TRUE(drawingToolbar()->itemPressed(5));
}

TEST_F(DrawingLayer, ADragKeepsTheObjectOffTheSnapGridAndUndoPutsItBack)
{
    // The rectangle is drawn with snapping off and 3 pixels past the grid. Snapping is switched on
    // afterwards, so only the drag is affected by it.
    const QPoint from = offGrid(QPoint(200, 150), 3);
    draw(kRectangle, {from, from + QPoint(60, 40)});
    ASSERT_EQ(objectCount(), 1);
    const rw::DRAWINGOBJECT before = object(1);
    ASSERT_EQ(before.X1 % 10, 3);
    SETSNAPGRIDENABLED(-1);
    // The undo history and the modified flag are cleared after drawing, so what the checks below
    // find must come from the drag.
    ResetUndoRedo();
    ACCESSDIAGRAMMODIFIEDFLAG(0);

    const QPoint inside = windowPoint(before.X1 + 20, before.Y1 + 20);
    gesture({inside, inside + QPoint(20, 10), inside + QPoint(47, 26)});
    const rw::DRAWINGOBJECT after = object(1);
    // The distance moved is rounded to the grid and not the corner itself: 47 and 26 become 50 and
    // 30. X1 therefore keeps its remainder of 3 and the object does not jump onto the grid.
    EXPECT_EQ(after.X1, before.X1 + 50);
    EXPECT_EQ(after.Y1, before.Y1 + 30);
    EXPECT_EQ(width(after), width(before));
    EXPECT_EQ(after.Status, kObjectOnlySelected);
    EXPECT_TRUE(modified());
    EXPECT_EQ(LastUndoKind(), kUndoMoveKind);

    UndoLastEdit();
    EXPECT_EQ((std::array{object(1).X1, object(1).Y1, object(1).X2, object(1).Y2}),
              (std::array{before.X1, before.Y1, before.X2, before.Y2}));
}

TEST_F(DrawingLayer, AgainstTheRightEdgeWithSnappingTheObjectIsPulledBackAStep)
{
    main_->HScrollWindow(0).setValue(main_->HScrollWindow(0).maximum());
    settle();
    // The rightmost x an object may reach: the total width less the overlap, less one pixel.
    const int32_t limit = GETDISPLAYTOTALSIZEX(0) - GETDISPLAYOVERLAPSIZE(0) - 1;
    const QPoint from = offGrid(QPoint(surface().width() - 200, 150), 3);
    draw(kRectangle, {from, from + QPoint(64, 40)});
    SETSNAPGRIDENABLED(-1);
    const rw::DRAWINGOBJECT before = object(1);
    const QPoint inside = windowPoint(before.X1 + 10, before.Y1 + 10);
    gesture({inside, inside + QPoint(100, 0), QPoint(surface().width() - 1, inside.y())});
    const rw::DRAWINGOBJECT after = object(1);
    EXPECT_LE(after.X2, limit);
    // The object has to stop within one grid step of the limit. Together with the remainder of 3
    // below, this shows that it was moved back by whole steps and not pushed flush against the
    // edge.
    EXPECT_GT(after.X2, limit - 10);
    EXPECT_EQ(after.X1 % 10, 3);
    EXPECT_EQ(after.Y1, before.Y1);
}

TEST_F(DrawingLayer, ResizeStepsRefuseAFlatShapeAndFollowShiftWithAnArrow)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(210, 180)});
    draw(kRectangle, {QPoint(300, 150), QPoint(307, 180)});
    ASSERT_EQ(width(object(1)), 10);
    ASSERT_EQ(width(object(2)), 7);
    SETSNAPGRIDENABLED(-1);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // Direction 8 of the resize table, which takes the step off X2.
    constexpr int32_t kMoveRightSideIn = 8;

    selectOnly(1);
    const rw::DRAWINGOBJECT ten = object(1);
    // A width of 10 less a step of 10 leaves a flat shape, so the step is refused. The corners
    // stay as they were and the diagram does not count as modified.
    EXPECT_FALSE(ResizeDrawingObjectStep(kMoveRightSideIn, false));
    EXPECT_EQ((std::array{object(1).X1, object(1).X2}), (std::array{ten.X1, ten.X2}));
    EXPECT_FALSE(modified());

    selectOnly(2);
    const rw::DRAWINGOBJECT seven = object(2);
    // Undo is made available first, so that finding it gone afterwards shows that the step itself
    // withdrew it.
    SetUndoAvailable(true, false);
    EXPECT_TRUE(ResizeDrawingObjectStep(kMoveRightSideIn, false));
    // The right side moves 10 to the left of a shape 7 wide and ends up 3 past the left side. The
    // corners are then put back in order: the old X1 becomes X2, and the new X1 lies 3 before it.
    EXPECT_EQ((std::array{object(2).X1, object(2).X2}), (std::array{seven.X1 - 3, seven.X1}));
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);

    SETSNAPGRIDENABLED(0);
    draw(kLine, {QPoint(200, 300), QPoint(260, 330)});
    draw(kCircle, {QPoint(400, 300), QPoint(440, 340)});
    constexpr int32_t kRightArrow = 4;
    selectOnly(3);
    const rw::DRAWINGOBJECT line = object(3);
    // With true the number is read as an arrow and goes through the keyboard mapping. Arrow 4
    // moves just the second point of a line, but both sides of a circle, so that it stays round.
    // Without snapping a step is one pixel.
    EXPECT_TRUE(ResizeDrawingObjectStep(kRightArrow, true));
    EXPECT_EQ((std::array{object(3).X1, object(3).Y1, object(3).X2, object(3).Y2}),
              (std::array{line.X1, line.Y1, line.X2 + 1, line.Y2}));
    selectOnly(4);
    const rw::DRAWINGOBJECT circle = object(4);
    EXPECT_TRUE(ResizeDrawingObjectStep(kRightArrow, true));
    EXPECT_EQ((std::array{object(4).X1, object(4).Y1, object(4).X2, object(4).Y2}),
              (std::array{circle.X1, circle.Y1, circle.X2 + 1, circle.Y2 + 1}));
}

TEST_F(DrawingLayer, StepsMoveTheSelectionWithinTheDrawingArea)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(260, 200)});
    SETSNAPGRIDENABLED(-1);
    ResetUndoRedo();
    // Undo is made available so that the check below can show that a step takes it away.
    SetUndoAvailable(true, false);
    const rw::DRAWINGOBJECT before = object(1);
    // Direction 4 goes right and 2 goes down, each by one grid step of 10.
    EXPECT_TRUE(NudgeDrawingObjects(4, false));
    EXPECT_TRUE(NudgeDrawingObjects(2, false));
    EXPECT_EQ((std::array{object(1).X1, object(1).Y1}), (std::array{before.X1 + 10, before.Y1 + 10}));
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_TRUE(modified());
    // Up to the top of the drawing area, and no step beyond it.
    while (NudgeDrawingObjects(1, false)) {
    }
    // The loop relies on the step returning false at the border; otherwise it would not end. The
    // object may come to rest up to 9 pixels below the border, since the moves are whole grid
    // steps.
    EXPECT_GE(object(1).Y1, GETDISPLAYOVERLAPSIZE(kBaseGeometry));
    EXPECT_LT(object(1).Y1, GETDISPLAYOVERLAPSIZE(kBaseGeometry) + 10);
    EXPECT_EQ(object(1).X1, before.X1 + 10);
}

TEST_F(DrawingLayer, EveryTapOfAnArrowStepsTheSelectionAndWithShiftResizesIt)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(260, 200)});
    ASSERT_EQ(object(1).Status, kObjectOnlySelected);
    // tap sends its keys to the widget with the focus, so the drawing surface must have it before
    // the first one.
    surface().setFocus();
    settle();
    // Three taps each: without snap a tap is one pixel. Shift moves the
    // right side and the bottom of a rectangle.
    struct Case {
        Qt::Key key;
        bool shift;
        std::array<int32_t, 4> change; // x1, y1, x2, y2
    };
    // Each group of three taps is undone by a later one, so the rectangle ends as it began. The
    // corners are read again before each case, so a failure in one row does not carry over into
    // the next.
    const Case cases[] = {
        {Qt::Key_Right, false, {3, 0, 3, 0}}, {Qt::Key_Down, false, {0, 3, 0, 3}},
        {Qt::Key_Left, false, {-3, 0, -3, 0}}, {Qt::Key_Up, false, {0, -3, 0, -3}},
        {Qt::Key_Right, true, {0, 0, 3, 0}},  {Qt::Key_Down, true, {0, 0, 0, 3}},
        {Qt::Key_Left, true, {0, 0, -3, 0}},  {Qt::Key_Up, true, {0, 0, 0, -3}},
    };
    for (const Case& c : cases) {
        const rw::DRAWINGOBJECT before = object(1);
        for (int n = 0; n < 3; ++n) tap(c.key, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        const rw::DRAWINGOBJECT after = object(1);
        EXPECT_EQ((std::array{after.X1 - before.X1, after.Y1 - before.Y1, after.X2 - before.X2, after.Y2 - before.Y2}),
                  c.change)
            << QKeySequence(c.key).toString().toStdString() << (c.shift ? " with Shift" : "");
    }
}

TEST_F(DrawingLayer, ATapOfCtrlTabOrDeleteLetGoBeforeThePollStillActs)
{
    for (int i = 0; i < 2; ++i) draw(kRectangle, {QPoint(200 + 80 * i, 150), QPoint(260 + 80 * i, 200)});
    ASSERT_EQ(objectCount(), 2);
    selectOnly(1);
    surface().setFocus();
    settle();
    // The modifier stays down until the poll has run, while Tab itself is already up. Object 2 is
    // then the one selected, so it is also the one that Delete removes below.
    tap(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(object(1).Status, kObjectNotSelected);
    EXPECT_EQ(object(2).Status, kObjectOnlySelected) << "Ctrl+Tab selects the next object";
    tap(Qt::Key_Delete);
    EXPECT_EQ(objectCount(), 1) << "Delete deletes the selected object";
}

TEST_F(DrawingLayer, AHandleDragResizesTheObjectAndCannotBeUndone)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(300, 220)});
    const rw::DRAWINGOBJECT before = object(1);
    SetUndoAvailable(true, false);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // The lower right corner, handle 3 in the handle table. The upper left corner is its anchor,
    // which is why X1 and Y1 must not change.
    const QPoint corner = windowPoint(before.X2, before.Y2);
    gesture({corner, corner + QPoint(20, 10), corner + QPoint(40, 30)}, Qt::LeftButton, [this](size_t step) {
        // The picture is taken without a redraw, so that the resize band is still on the screen.
        if (step == 2) savePicture("drawing_layer_resize_band.png", false);
    });
    const rw::DRAWINGOBJECT after = object(1);
    EXPECT_EQ((std::array{after.X1, after.Y1, after.X2, after.Y2}),
              (std::array{before.X1, before.Y1, before.X2 + 40, before.Y2 + 30}));
    // The object is changed in place and keeps its handle, so whatever refers to it by handle
    // still finds it.
    EXPECT_EQ(after.Handle, before.Handle);
    EXPECT_EQ(after.Status, kObjectOnlySelected);
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
}

TEST_F(DrawingLayer, FrontAndBackMoveTheSelectionKeepingItsOrder)
{
    for (int i = 0; i < 3; ++i) draw(kRectangle, {QPoint(200 + 30 * i, 150), QPoint(260 + 30 * i, 220)});
    // Handles tell the objects apart, because their numbers change with the display order. Number
    // 1 is at the back and the highest number is at the front.
    const auto handles = [] { return std::array{object(1).Handle, object(2).Handle, object(3).Handle}; };
    const auto [a, b, c] = handles();
    selectOnly(1);
    BringDrawingObjectsToFront();
    EXPECT_EQ(handles(), (std::array{b, c, a}));
    EXPECT_TRUE(modified());

    // b and c selected together (with their group container), sent to the back.
    DeselectDrawingObjects();
    SETDORESIZEHANDLES(0, 1, 0, 1, 0);
    SETDORESIZEHANDLES(0, 2, 1, 1, 0);
    // Selecting a second object adds a container for the group to the object array. Deselecting
    // removes it again, which is why the count is checked to be 3 before the handles are compared.
    EXPECT_GT(FINDOBJECTWITHSTATUS(GETDRAWINGOBJECTARRAYPTR(0), objectCount(), 0, kObjectGroupContainer, 0), 0);
    savePicture("drawing_layer_multiple_selection.png");
    SendDrawingObjectsToBack();
    DeselectDrawingObjects();
    ASSERT_EQ(objectCount(), 3);
    EXPECT_EQ(handles(), (std::array{b, c, a}));
    // The selection is now b and a, at places 1 and 3 of b, c, a. Sent to the back they keep their
    // order, which leaves c in front: b, a, c.
    selectOnly(1);
    SETDORESIZEHANDLES(0, 3, 1, 1, 0);
    SendDrawingObjectsToBack();
    DeselectDrawingObjects();
    EXPECT_EQ(handles(), (std::array{b, a, c}));
}

TEST_F(DrawingLayer, TheNextObjectIsSelectedOnlyWhenThereIsOne)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(260, 220)});
    SelectNextDrawingObject(false, true, false);
    EXPECT_EQ(object(1).Status, kObjectOnlySelected);

    draw(kLine, {QPoint(300, 150), QPoint(360, 220)});
    draw(kTextBox, {QPoint(400, 150), QPoint(500, 220)});
    // A new text box is being edited in place, so the editing has to end before another object is
    // selected.
    EndInPlaceTextEdits();
    EXPECT_EQ(DrawingObjectTypeName(object(3).ObjectType), "Text Box");
    EXPECT_EQ(DrawingObjectTypeName(20), "Filled Rounded Box");
    selectOnly(1);
    SelectNextDrawingObject(false, false, false);
    EXPECT_EQ(object(2).Status, kObjectOnlySelected);
    EXPECT_EQ(object(1).Status, kObjectNotSelected);
    // With true as its first argument the call goes backwards. From object 2 it reaches 1 and then
    // wraps round to 3; going forwards would have ended on 1.
    SelectNextDrawingObject(true, false, false);
    SelectNextDrawingObject(true, false, false);
    EXPECT_EQ(object(3).Status, kObjectOnlySelected);
    SelectNextDrawingObject(false, false, true);
    EXPECT_EQ(object(3).Status, kObjectOnlySelected) << "the one text box stays selected";
}

TEST_F(DrawingLayer, EachToolsObjectSavedAndReopenedSitsAtTheSameCells)
{
    SETSNAPGRIDENABLED(-1);
    for (int32_t code = 0; code < 8; ++code) {
        // Places the tools four to a row. Code 5 starts at (220, 270). The columns are 180 apart
        // and the rows 150, so objects of 150 by 100 do not overlap.
        const QPoint from(40 + 180 * (code % 4), 120 + 150 * (code / 4));
        draw(code, {from, from + QPoint(60, 40), from + QPoint(150, 100)});
    }
    // A new text box goes straight into in-place editing, snapping or not.
    EXPECT_EQ(object(8).Status, kObjectTextEditing);
    EXPECT_EQ(FocusedInPlaceBox(), 0);
    EndInPlaceTextEdits();
    ASSERT_EQ(objectCount(), 8);
    DeselectDrawingObjects();
    savePicture("drawing_layer_every_tool.png");
    // Nine entries for eight objects, so that the object number, which starts at 1, can be used as
    // the index.
    std::vector<rw::DrawingObjectGridReference> references(9);
    std::vector<rw::DRAWINGOBJECT> objects(9);
    for (int32_t n = 1; n <= 8; ++n) {
        GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(n, references[static_cast<size_t>(n)]);
        objects[static_cast<size_t>(n)] = object(n);
    }
    const std::string folder = ::testing::TempDir() + "drawing_layer_saved/";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SaveDiagramToPath(folder, "tools.lad"), 0);
    // A new diagram empties the object list first, so the objects found after opening must have
    // come from the file.
    ASSERT_EQ(StartNewDiagram(0, 1), 0);
    ASSERT_EQ(objectCount(), 0);
    OpenDiagram(folder + "tools.lad");
    ASSERT_EQ(objectCount(), 8);
    for (int32_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        rw::DrawingObjectGridReference reopened{};
        GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(n, reopened);
        // The grid reference is compared byte for byte, since it is what the position is worked
        // out from. The corners are checked as well, in base units.
        EXPECT_EQ(std::memcmp(&reopened, &references[static_cast<size_t>(n)], sizeof reopened), 0);
        const rw::DRAWINGOBJECT o = object(n);
        const rw::DRAWINGOBJECT& was = objects[static_cast<size_t>(n)];
        EXPECT_EQ(o.ObjectType, was.ObjectType);
        EXPECT_EQ((std::array{o.X1, o.Y1, o.X2, o.Y2}), (std::array{was.X1, was.Y1, was.X2, was.Y2}));
    }
    std::filesystem::remove_all(folder);
}

// What a reader of a diagram file finds of its drawing objects: the count
// the file gives and each stored record's status, group and handle.
struct StoredObject {
    int32_t status = 0, group = 0, handle = 0;
};
std::vector<StoredObject> storedDrawingObjects(const std::string& path)
{
    using namespace rw16::diagramfile;
    namespace le = rw::le;
    const std::vector<uint8_t> bytes = testing::readBytes(path);
    // A file too short to hold the fixed part gives an empty list, which the callers notice
    // because they expect two objects.
    if (bytes.size() < kVariablePartOffset) return {};
    // The words of the count block are numbered from 1 and take two bytes each, so word n begins 2
    // * (n - 1) bytes into the block.
    const int16_t count = le::loadI16(bytes.data() + kCountBlockOffset + 2 * (kDrawingObjectsWord - 1));
    // Each object is stored together with its grid reference, so the next record begins after
    // both.
    constexpr size_t kStride = sizeof(rw::DRAWINGOBJECT) + sizeof(rw::DrawingObjectGridReference);
    // The stored position counts from 1, so one is taken off to get an index into the bytes.
    size_t at = static_cast<size_t>(le::loadI32(bytes.data() + kDrawingLayerPositionOffset)) - 1;
    std::vector<StoredObject> stored;
    // Stops before a record that would run past the end of the file. The list is then shorter than
    // the count, and the check after the loop reports it.
    for (int16_t n = 0; n < count && at + kStride <= bytes.size(); ++n, at += kStride) {
        const uint8_t* o = bytes.data() + at;
        stored.push_back({le::loadI32(o + offsetof(rw::DRAWINGOBJECT, Status)),
                          le::loadI32(o + offsetof(rw::DRAWINGOBJECT, GroupNumber)),
                          le::loadI32(o + offsetof(rw::DRAWINGOBJECT, Handle))});
    }
    EXPECT_EQ(stored.size(), static_cast<size_t>(count)) << path << " ends inside its drawing objects";
    return stored;
}

// Returns the number of objects given at the start of a copy-data or template file. A wrong status
// is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
int16_t copyDataObjectCount(const std::string& path, rw::FileHeaderType type)
{
    const std::vector<uint8_t> bytes = testing::readBytes(path);
    const CopyDataRead read = readCopyDataPrologue(bytes, static_cast<int32_t>(type));
    EXPECT_EQ(read.status, CopyDataStatus::Ok) << path;
    return read.file.objectCount;
}

TEST_F(DrawingLayer, SeveralSelectedObjectsReachEveryFileAndTheExportWithoutTheirFrame)
{
    draw(kRectangle, {QPoint(200, 150), QPoint(260, 200)});
    draw(kRectangle, {QPoint(320, 150), QPoint(380, 200)});
    DeselectDrawingObjects();
    RedrawDiagramWindows();
    // A click on the first one's left side, a Shift+click on the second's.
    click(windowPoint(object(1).X1, (object(1).Y1 + object(1).Y2) / 2));
    holdModifiers(Qt::ShiftModifier);
    click(windowPoint(object(2).X1, (object(2).Y1 + object(2).Y2) / 2));
    holdModifiers(Qt::NoModifier);
    // The two rectangles and their group container, which takes up a place in the array as object
    // 3. It must not reach any of the files or the export below.
    ASSERT_EQ(objectCount(), 3);
    ASSERT_EQ(object(3).Status, kObjectGroupContainer);
    // The undo snapshot and the automatic save are written while the selection stands, so the
    // stored objects still have the selected status and a group.
    const auto onlyTheTwoObjects = [](const std::string& path) {
        const std::vector<StoredObject> stored = storedDrawingObjects(path);
        EXPECT_EQ(stored.size(), 2u) << path;
        for (const StoredObject& o : stored) {
            EXPECT_EQ(o.status, kObjectSelectedWithOthers) << path;
            EXPECT_GT(o.group, -1) << path;
            EXPECT_GT(o.handle, 0) << path;
        }
    };

    RecordUndo(kUndoPasteKind);
    onlyTheTwoObjects(undoSnapshotPath());

    const int32_t delay = programSettings().app.AutoSaveDelay;
    // With no delay the automatic save is due at once. The old delay is put back before the file
    // is checked.
    programSettings().app.AutoSaveDelay = 0;
    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    AutoSaveDiagram();
    programSettings().app.AutoSaveDelay = delay;
    onlyTheTwoObjects(autoSaveFilePath());

    ASSERT_GT(CopySelection(), 0);
    EXPECT_EQ(copyDataObjectCount(copyDataFilePath(), rw::FileHeaderType::DiagramCopyData), 2);
    const std::string folder = ::testing::TempDir() + "drawing_layer_frame/";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SaveTemplateFile(folder + "two.tpl"), 0);
    EXPECT_EQ(copyDataObjectCount(folder + "two.tpl", rw::FileHeaderType::Template), 2);

    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    // Counts the entities on the drawing-object layer. Two rectangles must give two entities; a
    // third would be the frame of the selection.
    const std::optional<uint32_t> layer = drawing.document.findLayer("DrawingObjects");
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(std::count_if(drawing.document.entities().begin(), drawing.document.entities().end(),
                            [&](const cad::Entity& e) { return e.layer == *layer; }),
              2);
    EXPECT_EQ(objectCount(), 3) << "the selection keeps its frame through all of them";

    // A save clears the selection first and stores the objects alone.
    ASSERT_EQ(SaveDiagramToPath(folder, "two.lad"), 0);
    // Saving has cleared the selection and with it the container, in memory as well as in the
    // file.
    EXPECT_EQ(objectCount(), 2);
    const std::vector<StoredObject> saved = storedDrawingObjects(folder + "two.lad");
    ASSERT_EQ(saved.size(), 2u);
    for (const StoredObject& o : saved) EXPECT_EQ(o.status, kObjectNotSelected);
    std::filesystem::remove_all(folder);
}

TEST_F(DrawingLayer, TheToolbarsButtonsChooseAndEndTheToolsAndTheDrawMenuPressesThem)
{
    DrawingToolbar& toolbar = *drawingToolbar();
    const auto click = [&](int32_t item) {
        QTest::mouseClick(toolbar.button(item), Qt::LeftButton);
        settle();
    };
    // Collects the pressed items in order. Comparing the whole list with one entry also shows that
    // the other buttons are up.
    const auto pressedItems = [&] {
        std::vector<int32_t> pressed;
        for (int32_t item = 1; item <= kDrawingToolbarItems; ++item)
            if (toolbar.itemPressed(item)) pressed.push_back(item);
        return pressed;
    };
    click(5);
    EXPECT_EQ(drawingToolState().ToolType, kRectangleObject);
    EXPECT_EQ(pressedItems(), std::vector<int32_t>{5});
    click(2);
    EXPECT_EQ(drawingToolState().ToolType, kCircleObject);
    EXPECT_EQ(pressedItems(), std::vector<int32_t>{2});
    // The Draw menu's item of the pressed button chooses the tool again, buttons unchanged.
    drawingToolState().ToolType = kNoDrawingTool;
    // The tool was cleared by hand while button 2 stayed down. The menu item must choose the
    // circle again and not take the pressed button as a sign to end the tool. Items 209 and 215
    // are six apart, like the Draw codes 1 and 7.
    main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 209);
    EXPECT_EQ(drawingToolState().ToolType, kCircleObject);
    EXPECT_EQ(pressedItems(), std::vector<int32_t>{2});
    main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 215);
    EXPECT_EQ(drawingToolState().ToolType, kTextBoxObject);
    EXPECT_EQ(pressedItems(), std::vector<int32_t>{8});
    ASSERT_TRUE(toolbar.grab().save(QString::fromStdString(::testing::TempDir() + "drawing_layer_toolbar.png")));
    // A click on the button that is already pressed ends the tool, unlike the menu item above.
    click(8);
    EXPECT_EQ(drawingToolState().ToolType, kNoDrawingTool);
    EXPECT_TRUE(pressedItems().empty());

    // A locked drawing layer disables the toolbar as a whole.
    SETGLBDISPLAYDRAWINGLAYERLOCK(1);
    UpdateInterfaceState(-1, 0);
    EXPECT_FALSE(toolbar.isEnabled());
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    UpdateInterfaceState(-1, 0);
    EXPECT_TRUE(toolbar.isEnabled());
}

TEST_F(DrawingLayer, SnapToGridShowsTheGridOnlyWithAToolOrASelection)
{
    CommandDispatch& dispatch = main_->commandBars().dispatch();
    constexpr int32_t kSnapItem = 167;
    dispatch.Execute(CommandBar::MainMenu, kSnapItem);
    // The menu item turns snapping on here, but the dots stay hidden until there is a tool or a
    // selection that uses them.
    EXPECT_NE(GETSNAPGRIDENABLED(), 0);
    EXPECT_EQ(GETSNAPGRIDVISIBLE(), 0) << "no tool and nothing selected";
    dispatch.Execute(CommandBar::MainMenu, kSnapItem);
    EXPECT_EQ(GETSNAPGRIDENABLED(), 0);

    // With a tool chosen first, the same menu item shows the grid at once.
    DrawCommand(kRectangle);
    dispatch.Execute(CommandBar::MainMenu, kSnapItem);
    EXPECT_NE(GETSNAPGRIDVISIBLE(), 0);
    SETSNAPGRIDVALUE(0, 20);
    SETSNAPGRIDVALUE(1, 20);
    RebuildSnapGridBitmaps();
    gesture({QPoint(200, 150), QPoint(330, 240)});
    // Drawing the rectangle ended the tool, so another one is chosen before the picture is taken.
    DrawCommand(kEllipse);
    savePicture("drawing_layer_snap_grid.png");
    dispatch.Execute(CommandBar::MainMenu, kSnapItem);
    EXPECT_EQ(GETSNAPGRIDENABLED(), 0);
    // Turning snapping off hides the dots too, although a tool is still chosen.
    EXPECT_EQ(GETSNAPGRIDVISIBLE(), 0);
}

} // namespace
} // namespace relaywright
