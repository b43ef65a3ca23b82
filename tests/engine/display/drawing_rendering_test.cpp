/*
 * Paints drawing, text box and legend objects into in-memory canvases and checks single pixels,
 * returned counts and the recorded text calls. The main fixture swaps in a colour scheme and a
 * recording text drawer, both global, and puts the old ones back in its tear-down. A test fills
 * the object set first, then paints, because the paint calls read their objects from the shared
 * arrays and not from arguments. The tests at the end need no canvas or just a small one: they
 * check how sides are cut, how a point is made proportional, and how squared objects pass through
 * their grid anchors.
 */
#include "engine/display/drawing_rendering.h"
#include "engine/model/configuration.h"
#include "engine/model/texts_and_fonts.h"
#include "platform/gdi/gdi.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/engine/display/drawing_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace drawing_test;
using gdi_test::MemoryCanvas;

namespace {

// Colour words hold blue in the high byte and red in the low one, so 0x004080 is red 128, green
// 64, blue 0.
constexpr int32_t kFrameBrown = 0x004080;
constexpr int32_t kEditedGreen = 0x008000;
constexpr int32_t kContainerGrey = 0x808080;

struct TextCall {
    std::string text;
    gdi::RECT box;
    int32_t layoutBits;
};

// A scheme with the words the layer reads, texts recorded (and drawn plainly
// at the box's top left), the layer shown; everything restored afterwards.
class DrawingRendering : public DiagramObjectsTest {
protected:
    // The current scheme must be copied out before SETDLLSCHEMEINFO overwrites it, or TearDown
    // would restore the test's own colours. The 64 words of 4 bytes fill exactly the 256 bytes
    // that savedScheme_ keeps. Words not set here stay 0, which is black.
    void SetUp() override
    {
        std::memcpy(savedScheme_.data(), rw16::colorScheme(0)->data(), savedScheme_.size());
        std::array<int32_t, 64> words{};
        words[21] = kContainerGrey;
        words[29] = 0xFFFFFF;
        words[48] = kEditedGreen;
        words[49] = 0xFFFFFF;
        words[51] = 0x404040;
        words[53] = kFrameBrown;
        SETDLLSCHEMEINFO(0, reinterpret_cast<const uint8_t*>(words.data()));
        SETGLBDISPLAYDRAWINGLAYER(1);
        SETLASTWINDOWUSEDINDEX(0);
        // The lambda captures this fixture, so it must be uninstalled before the fixture is
        // destroyed; the drawer returned here is what TearDown puts back.
        previousDrawer_ = rw16::setDescriptionTextDrawer(
            [this](gdi::HDC dc, int32_t, const std::string& text, int32_t, const gdi::RECT& box, int32_t bits) {
                calls.push_back({text, box, bits});
                // Starting the text two pixels in keeps glyphs off the box's left edge, where the
                // tests probe for the frame colour: a box at x 10 has its text from x 12.
                gdi::RECT r{box.left + 2, box.top + 2, box.right, box.bottom};
                gdi::DrawTextA(dc, text.c_str(), -1, &r, 0);
            });
    }
    void TearDown() override
    {
        rw16::setDescriptionTextDrawer(previousDrawer_);
        SETDLLSCHEMEINFO(0, savedScheme_.data());
        SETGLBDISPLAYDRAWINGLAYER(0);
        SIZELEGENDOBJECTARRAY(0);
        SIZELEGENDTEXTARRAY(0);
        DiagramObjectsTest::TearDown();
    }
    // Paints set 0 unscrolled at zoom 1 with a clip covering the whole canvas. The returned number
    // is, in the cases tested here, the count of text boxes that have a text, so a box with text
    // number 0 does not add to it.
    int32_t draw(MemoryCanvas& canvas, int32_t printMode, int32_t outlines, int32_t width, int32_t height)
    {
        const int32_t clip[4] = {0, 0, width, height};
        return DISPLAYDRAWDRAWINGOBJECTS(canvas.dc, 0, clip, 0, 0, printMode, outlines, 1.0f, 0, 1);
    }

    std::vector<TextCall> calls;

private:
    std::array<uint8_t, 256> savedScheme_{};
    rw16::DescriptionTextDrawer previousDrawer_;
};

rw::DRAWINGOBJECT shape(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t status = 0)
{
    rw::DRAWINGOBJECT o = object(type, x1, y1, x2, y2, status);
    o.ForeColor = 0;
    o.FillColor = 0x00C0FF;
    return o;
}

// The box is 70 by 30 from its top left corner. The text is a number counted from 1 into the text
// array, and 0 means the box has none.
rw::DRAWINGOBJECT textBox(int32_t x1, int32_t y1, int32_t status, int32_t text)
{
    rw::DRAWINGOBJECT o = shape(10, x1, y1, x1 + 70, y1 + 30, status);
    o.ForeColor = kBlue;
    o.Param2 = 10;
    o.Param4 = text;
    o.LineStyle = 14;
    return o;
}

TEST_F(DrawingRendering, EveryKindWithHandlesOutlinesAndAGroup)
{
    // The array has to be sized before its elements are written; the text boxes below refer to
    // these two strings as 1 and 2.
    SIZEDRAWINGTEXTARRAY(0, 2, 0);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "Text box", 1);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "Editing", 2);
    rw::DRAWINGOBJECT arc = shape(7, 200, 10, 260, 60);
    // The two points lie halfway up the right and left sides of the box, y 35 between 10 and 60.
    arc.Param1 = 260, arc.Param2 = 35, arc.Param3 = 200, arc.Param4 = 35;
    rw::DRAWINGOBJECT chord = shape(21, 280, 10, 340, 60);
    chord.Param1 = 340, chord.Param2 = 50, chord.Param3 = 280, chord.Param4 = 20;
    rw::DRAWINGOBJECT rounded = shape(8, 360, 10, 430, 60);
    rounded.Param1 = 16;
    rw::DRAWINGOBJECT filledRounded = shape(9, 450, 10, 520, 60);
    filledRounded.Param1 = 16;
    rw::DRAWINGOBJECT polyline = shape(11, 0, 0, 0, 0);
    // Ten x, y pairs, of which four are used; -1 marks the unused rest. The next call packs all
    // twenty numbers into the eight coordinate and parameter fields, which is why the object was
    // made with zero corners.
    const int32_t points[] = {2, 22, 10, 20, 14, 28, 6, 30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    FILLPOLYLINEINTEGERSFROMPOINTARRAY(points, polyline.X1, polyline.Y1, polyline.X2, polyline.Y2, polyline.Param1,
                                       polyline.Param2, polyline.Param3, polyline.Param4);
    rw::DRAWINGOBJECT dashed = shape(3, 100, 170, 170, 210, 2);
    dashed.LineStyle = 2;
    rw::DRAWINGOBJECT hidden = shape(4, 540, 10, 580, 60);
    hidden.Options = 1;
    rw::DRAWINGOBJECT point = shape(1, 30, 90, 30, 90);
    // The position in this list is the object's number, which the lines below rely on: the text
    // box without a text is 17, the dashed rectangle 18 and the last one 19. Inserting an object
    // means renumbering them.
    fillDiagramObjects({
        shape(2, 10, 10, 70, 60), shape(3, 90, 10, 180, 60, 1), arc, chord, rounded, filledRounded, hidden,
        shape(4, 10, 90, 60, 140), point, shape(5, 80, 90, 150, 140), shape(6, 170, 90, 240, 140),
        shape(15, 260, 90, 310, 140), shape(18, 330, 90, 380, 140), polyline, textBox(400, 90, 0, 1),
        textBox(400, 160, 16, 2), textBox(10, 170, 2, 0), dashed, shape(3, 200, 170, 260, 200, 0),
    });
    diagramObject(18).GroupNumber = 3;
    diagramObject(17).GroupNumber = 3;
    CREATEDOGROUPCONTAINER(0); // frames objects 17 and 18
    // With 19 objects in the list, the container is appended as number 20.
    ASSERT_EQ(diagramObject(20).Status, 4);
    diagramObject(2).Status = 0; // the container's handles show
    MemoryCanvas canvas(600, 300);
    EXPECT_EQ(draw(canvas, 0, 1, 600, 300), 2);
    // A single selection's handles, plain and locked, below the layer.
    for (int32_t locked : {0, 1}) {
        rw::DRAWINGOBJECT single = shape(5, 100 + 200 * locked, 240, 200 + 200 * locked, 285, 1);
        DRAWOBJECT(canvas.dc, single, 0, 0, 1.0f, 1, 1, 0, 1, 0);
        rw::ResizeHandleSet handles{};
        GETRESIZEHANDLEXYS(handles, single, 8, 8, 0, 0);
        DRAWRESIZEHANDLES(canvas.dc, single, handles, 0, 0, locked);
    }
    // The probes sit where just one thing can colour the pixel: the middle of the hidden and the
    // filled shape, the left edges of the two text boxes, and the container's top left corner,
    // which is that of object 17.
    EXPECT_EQ(canvas.at(560, 30), gdi_test::kWhite); // hidden
    EXPECT_EQ(canvas.at(35, 115), gdi::RGB(255, 192, 0)); // filled rectangle's fill (BGR 0x00C0FF)
    EXPECT_EQ(canvas.at(400, 100), gdi::COLORREF(kFrameBrown)); // unselected box with outlines on
    EXPECT_EQ(canvas.at(400, 170), gdi_test::kWhite);           // in-place editing: no frame
    EXPECT_EQ(canvas.at(10, 170), gdi::COLORREF(0x404040));     // container handle fill
    // The sheet is saved at double size for looking at by eye; no check depends on it.
    const std::string path = ::testing::TempDir() + "drawing_objects.png";
    canvas.image().scaled(1200, 600).save(QString::fromStdString(path));
    std::printf("drawing objects sheet: %s\n", path.c_str());
}

TEST_F(DrawingRendering, TextBoxFramesByStatusAndMode)
{
    SIZEDRAWINGTEXTARRAY(0, 1, 0);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "T", 1);
    struct Case {
        int32_t status, text, printMode, outlines;
        gdi::COLORREF frame;
        int32_t counted;
    };
    // An unselected box has a frame only with outlines on and outside print mode. Status 2 brings
    // the frame without outlines, but print mode removes it again. The count follows the text
    // number alone: the one case with text 0 expects 0.
    const Case cases[] = {
        {0, 1, 0, 1, kFrameBrown, 1}, {0, 1, 0, 0, gdi_test::kWhite, 1}, {0, 1, 1, 1, gdi_test::kWhite, 1},
        {2, 1, 0, 0, kFrameBrown, 1}, {1, 1, 0, 0, 0xFFFFFF, 1},         {1, 0, 0, 0, 0xFFFFFF, 0},
        {2, 1, 1, 0, gdi_test::kWhite, 1},
    };
    for (const Case& c : cases) {
        // Refilling resizes the set to this one object, so nothing of the previous case is painted
        // again.
        fillDiagramObjects({textBox(10, 10, c.status, c.text)});
        MemoryCanvas canvas(100, 60);
        EXPECT_EQ(draw(canvas, c.printMode, c.outlines, 100, 60), c.counted) << c.status << " " << c.printMode;
        EXPECT_EQ(canvas.at(10, 25), c.frame) << c.status << " " << c.printMode << " " << c.outlines;
    }
    // A single selection's frame lies under the handle frame (scheme word 49).
    ASSERT_FALSE(calls.empty());
    // The recorder has gathered the calls of all cases; the last one shows that the text drawer
    // gets the object's own left edge, without an inset.
    EXPECT_EQ(calls.back().box.left, 10);
}

TEST_F(DrawingRendering, ClipAndVisibility)
{
    fillDiagramObjects({shape(2, 90, 5, 30, 40)}); // a line drawn right to left
    MemoryCanvas canvas(100, 60);
    // The line starts at x 90, outside a clip that ends at 40, and ends at x 30, inside it.
    // Comparing X1 with the clip without first ordering the ends would drop it.
    const int32_t clip[4] = {0, 0, 40, 60};
    DISPLAYDRAWDRAWINGOBJECTS(canvas.dc, 0, clip, 0, 0, 0, 0, 1.0f, 0, 1);
    EXPECT_NE(canvas.inked(), QRect()); // its box meets the clip, so it is drawn
    diagramObject(1).Options = 1;
    MemoryCanvas hidden(100, 60);
    draw(hidden, 0, 1, 100, 60);
    EXPECT_EQ(hidden.inked(), QRect());
}

TEST_F(DrawingRendering, LegendPageCountFieldStaysTopLeft)
{
    SIZELEGENDOBJECTARRAY(2);
    rw::DRAWINGOBJECT page = textBox(10, 10, 0, 0);
    // The type change makes the box show the page string handed to the paint call, so its text
    // number can stay 0.
    page.ObjectType = 14;
    page.Param3 = 0x0F; // alignment bits asked for, and ignored
    SETLEGENDOBJECTSTRUCTURE(1, page);
    SIZELEGENDTEXTARRAY(1);
    SETLEGENDTEXT(1, "Legend");
    SETLEGENDOBJECTSTRUCTURE(2, textBox(10, 50, 0, 1));
    MemoryCanvas canvas(100, 100);
    const int32_t clip[4] = {0, 0, 100, 100};
    DISPLAYDRAWLEGENDOBJECTS(canvas.dc, clip, 0, 0, 1, 0, "Page 1 of 2", 1.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Page 1 of 2");
    EXPECT_EQ(calls[0].layoutBits, 0);
    EXPECT_EQ(calls[1].text, "Legend");
}

TEST(RectangleWithLines, SidesAreCutIntoSegments)
{
    using Segments = std::vector<std::pair<int32_t, int32_t>>;
    // Both ends belong to the side, so 0 to 5000 is 5001 pixels: 2000, 2000 and a last piece of
    // 1001. Each pair is a start and a length.
    EXPECT_EQ(rw16::sideSegments(0, 5000, 2000), (Segments{{0, 2000}, {2000, 2000}, {4000, 1001}}));
    EXPECT_EQ(rw16::sideSegments(5, 9, 0), (Segments{{5, 5}})); // no segment length: the side whole
    MemoryCanvas canvas(60, 60);
    const int32_t clip[4] = {0, 0, 60, 60};
    RECTANGLEABSWITHLINES(canvas.dc, 10, 10, 40, 40, 7, 0, 0, 1, clip);
    // The side from 10 to 40 is 31 pixels, drawn in pieces of 7 with a last one of 3. An unbroken
    // run shows that the joins leave no gap, and the dots at 9 and 41 that it does not overshoot.
    EXPECT_EQ(canvas.column(10, 9, 41), "." + std::string(31, '#') + ".");
}

TEST(Proportional, MovingPointKeepsItsDirection)
{
    struct Case {
        int32_t x, y, expectedX, expectedY;
    };
    // The shorter of the two distances from the fixed point wins and each axis keeps its sign.
    // From (10, 10), the point (0, 40) is 10 left and 30 down, so it becomes (0, 20). With a
    // distance of 0, as in the last case, it falls onto the fixed point.
    const Case cases[] = {{50, 20, 20, 20}, {0, 40, 0, 20}, {-30, -5, -5, -5}, {10, 40, 10, 10}};
    const int32_t fixed[2] = {10, 10};
    for (const Case& c : cases) {
        int32_t moving[2] = {c.x, c.y};
        MAKEXYSPROPORTIONAL(fixed, moving);
        EXPECT_EQ((std::array{moving[0], moving[1]}), (std::array{c.expectedX, c.expectedY})) << c.x << "," << c.y;
    }
}

// Builds on the display state fixture and not on DiagramObjectsTest, so it has to empty the object
// set itself.
class ProportionalReset : public display_test::DisplayStateTest {
protected:
    void TearDown() override
    {
        SIZEDRAWINGOBJECTARRAY(0, 0);
        display_test::DisplayStateTest::TearDown();
    }
};

TEST_F(ProportionalReset, SquaredObjectsStaySquareAtTheNextPaint)
{
    display_test::setReferenceSymbolSize(31, 10, 10);
    display_test::setReferenceDisplay(60, 60);
    display_test::setDiagramSize(10, 10);
    SETSCREENZOOMVALUE(0, 2.0f);
    fillDiagramObjects({object(17, 100, 100, 180, 140), object(5, 100, 100, 180, 140)});
    // The order matters: the anchors are taken from the corners, the reset works on the anchored
    // objects, and the corners are then read back from the anchors. Both objects start as 80 by
    // 40, and the squared one ends with its shorter side, 40.
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    RESETALLPROPORTIONALDRAWINGOBJECTSXYS();
    EXPECT_EQ(GETSCREENZOOMVALUE(0), 2.0f);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(2);
    const rw::DRAWINGOBJECT& circle = diagramObject(1);
    EXPECT_EQ(circle.X2 - circle.X1, circle.Y2 - circle.Y1);
    EXPECT_EQ(circle.X2 - circle.X1, 40);
    EXPECT_EQ(diagramObject(2).X2 - diagramObject(2).X1, 80); // not a proportional type

    SETDLLPICTUREBOXARRAY(0, 0, 0, 100, 100);
    // Zoom 1 lets the coordinates below be read against the picture box width of 100: a line
    // spanning 90 to 150 reaches into it, one spanning 110 to 150 does not. Object 3 does not
    // exist and counts as not visible.
    SETSCREENZOOMVALUE(0, 1.0f);
    diagramObject(2) = object(2, 150, 20, 90, 60); // a line whose end lies left of its start
    EXPECT_EQ(ISDRAWINGOBJECTVISIBLE(0, 2), 1);
    diagramObject(2) = object(2, 150, 20, 110, 60);
    EXPECT_EQ(ISDRAWINGOBJECTVISIBLE(0, 2), 0);
    EXPECT_EQ(ISDRAWINGOBJECTVISIBLE(0, 3), 0);
}

} // namespace
