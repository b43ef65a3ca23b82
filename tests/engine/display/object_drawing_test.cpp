/*
 * Checks the geometry of drawing objects against small tables of literal cases: resize handles,
 * hot spots, the object under a pixel, rubber band codes, dragging limits, autoscroll steps and
 * outlines. Tests without a fixture pass plain structures or numbers straight to the engine. Those
 * on the fixture first fill diagram 0, because the calls they make look objects up there by
 * number. Point lists hold ten x and y pairs, with -1 in the unused places.
 */
#include "engine/display/object_drawing.h"
#include "engine/display/object_selection.h"
#include "tests/engine/display/drawing_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace drawing_test;
using gdi_test::MemoryCanvas;
using rw16::resizeHandles;

namespace {

// Gathers the handle numbers in rising order, so a whole set can be compared with a literal list.
std::vector<int32_t> presentHandles(const rw::ResizeHandleSet& set)
{
    std::vector<int32_t> present;
    for (int32_t h = 1; h <= 10; ++h)
        if (set.Present[h] != 0) present.push_back(h);
    return present;
}

TEST(ResizeHandles, WhichHandlesEachKindGets)
{
    rw::DRAWINGOBJECT polyline = object(11, 0, 0, 0, 0);
    // Three points are used, (1, 1), (5, 2) and (3, 7). Packing spreads them over the four
    // coordinates and four parameters, so a polyline's X1 to Y2 are no bounding box, and it gets
    // one handle for each point.
    const int32_t points[] = {1, 1, 5, 2, 3, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    FILLPOLYLINEINTEGERSFROMPOINTARRAY(points, polyline.X1, polyline.Y1, polyline.X2, polyline.Y2, polyline.Param1,
                                       polyline.Param2, polyline.Param3, polyline.Param4);
    struct Case {
        rw::DRAWINGOBJECT o;
        bool noMidpoints;
        std::vector<int32_t> handles;
    };
    // In the narrow case the width is 25 - 10 = 15, below 16, so the top and bottom midpoints 5
    // and 7 go; the height of 30 keeps the side midpoints 6 and 8.
    const Case cases[] = {
        {object(3, 10, 10, 50, 40), false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {object(3, 10, 10, 25, 40), false, {1, 2, 3, 4, 6, 8}}, // narrower than twice the half width 8
        {object(3, 10, 10, 50, 40), true, {1, 2, 3, 4}},
        {object(15, 10, 10, 50, 50), false, {1, 2, 3, 4}},        // proportional: corners only
        {object(2, 10, 10, 50, 40), false, {1, 3}},
        {object(1, 10, 10, 10, 10), false, {1}},
        {polyline, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const rw::ResizeHandleSet set = resizeHandles(c.o, 8, 8, c.noMidpoints);
        EXPECT_EQ(presentHandles(set), c.handles) << "type " << c.o.ObjectType;
    }
    // Handle 5 sits at the middle of the top edge, x = (10 + 50) / 2 = 30. The right and bottom
    // values 34 and 14 are exclusive, which makes the square cover 27 to 33 and 7 to 13.
    const rw::ResizeHandleSet box = resizeHandles(object(3, 10, 10, 50, 40), 8, 8, false);
    EXPECT_EQ((std::array{box.Rect[5][0], box.Rect[5][1], box.Rect[5][2], box.Rect[5][3]}),
              (std::array{27, 7, 34, 14})); // the 7 x 7 square around (30, 10)
}

TEST(ResizeHandles, HotSpots)
{
    const rw::DRAWINGOBJECT box = object(3, 10, 10, 50, 40, 1);
    const rw::ResizeHandleSet boxHandles = resizeHandles(box, 8, 8, false);
    const rw::DRAWINGOBJECT point = object(1, 20, 20, 20, 20, 1);
    const rw::ResizeHandleSet pointHandles = resizeHandles(point, 8, 8, false);
    struct Case {
        // These are references, so the objects and handle sets must be locals that outlive the
        // table.
        const rw::DRAWINGOBJECT& o;
        const rw::ResizeHandleSet& set;
        int32_t x, y, xOffset, disable, expected;
    };
    // The copy is tested with the handles of the selected box, so its answer of 0 comes from the
    // status and not from absent handles.
    rw::DRAWINGOBJECT unselected = box;
    unselected.Status = 0;
    // Codes 1 to 8 name a box's handle, 9 is a point object and 11 the inside of a box. The corner
    // handle at (50, 40) spans 47 to 54, so x = 54 already misses. An offset of 10 turns window x
    // = 20 into 30, which is inside.
    const Case cases[] = {
        {point, pointHandles, 20, 20, 0, 0, 9},
        {point, pointHandles, 24, 20, 0, 0, 9},  // the right edge counts for a point
        {point, pointHandles, 25, 20, 0, 0, 0},
        {box, boxHandles, 50, 40, 0, 0, 3},
        {box, boxHandles, 54, 40, 0, 0, 0},      // right edges of handles are out
        {box, boxHandles, 30, 25, 0, 0, 11},
        {box, boxHandles, 20, 25, 10, 0, 11},    // the pointer is in window pixels
        {box, boxHandles, 30, 25, 0, 1, 0},
        {unselected, boxHandles, 30, 25, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int32_t p[2] = {c.x, c.y};
        EXPECT_EQ(GETRESIZEHANDLEHOTSPOT(c.set, p, c.o, 0, c.xOffset, 0, c.disable), c.expected)
            << c.x << "," << c.y;
    }
}

// Adds nothing to its base; the status search and move tests use it too, as they need a filled
// diagram.
class PixelProbe : public DiagramObjectsTest {};

TEST_F(PixelProbe, FindsTheTopmostObjectOnStrokeOrInside)
{
    rw::DRAWINGOBJECT filled = object(4, 10, 10, 40, 40);
    rw::DRAWINGOBJECT text = object(10, 30, 30, 60, 60);
    rw::DRAWINGOBJECT container = object(3, 0, 0, 100, 100, 4);
    fillDiagramObjects({filled, text, container});
    MemoryCanvas probe(1, 1);
    struct Case {
        int32_t x, y, scroll, expected;
    };
    // A positive answer is the number of the object whose stroke was hit, the same number negated
    // means its inside, and 0 means nothing. Later objects lie on top, so (35, 35), inside both
    // shapes, answers -2.
    const Case cases[] = {
        {10, 20, 0, 1},   // the filled rectangle's stroke
        {20, 20, 0, -1},  // its inside
        {35, 35, 0, -2},  // the text box lies over it and counts as filled
        {30, 45, 0, 2},
        {80, 80, 0, 0},   // only the container is there, and it is skipped
        {10, 10, 10, -1}, // scrolled: diagram pixel (20, 20)
    };
    for (const Case& c : cases)
        EXPECT_EQ(GETDRAWINGOBJECTINDEX(0, probe.dc, c.x, c.y, c.scroll, c.scroll, 1.0f, 1), c.expected)
            << c.x << "," << c.y;
}

TEST(RubberBand, RelationCodes)
{
    struct Case {
        rw::DRAWINGOBJECT o;
        int32_t expected;
    };
    // For boxes the code adds one value for each axis: 1 inside or 8 covering across, 16 inside or
    // 32 cut along. So 17 = 1 + 16, 24 = 8 + 16 and 40 = 8 + 32. A box that covers the band on
    // both axes gives 0 instead of a sum.
    const Case cases[] = {
        {object(1, 15, 15, 15, 15), -1},
        {object(1, 5, 15, 5, 15), 0},
        {object(2, 12, 12, 40, 40), 10},  // a line wholly inside
        {object(2, 12, 12, 80, 80), 2},   // cut by the band
        {object(3, 12, 12, 40, 40), 17},  // inside on both axes
        {object(3, 0, 0, 100, 100), 0},   // covers the band on both axes
        {object(3, 0, 20, 100, 40), 24},  // covers it across, inside along
        {object(3, 0, 20, 100, 80), 40},  // covers it across, cut at the bottom edge
        {object(3, 60, 60, 80, 80), 0},   // outside
    };
    const int32_t a[2] = {50, 50}, b[2] = {10, 10}; // corners in any order
    for (const Case& c : cases) EXPECT_EQ(ISOBJECTINRUBBERBAND(c.o, a, b), c.expected) << c.o.X1 << " " << c.o.Y2;
}

TEST(Dragging, NewPositionStopsAtTheLimitsAndLinesKeepTheirDirection)
{
    int32_t p1[2] = {0, 0}, p2[2] = {0, 0};
    const int32_t pointer[2] = {195, 50};
    // The grab offset gives x = 195 - 5 = 190, but a width of 40 would end at 230; the box is
    // pushed back to 160 to 200 with its size kept. In y, 50 - 5 = 45 fits.
    GETOBJECTSNEWPOSITION(pointer, 3, p1, p2, 5, 40, 5, 20, 0, 0, 200, 200);
    EXPECT_EQ((std::array{p1[0], p1[1], p2[0], p2[1]}), (std::array{160, 45, 200, 65}));
    int32_t l1[2] = {50, 10}, l2[2] = {10, 30}; // a line drawn right to left, downwards
    const int32_t at[2] = {25, 25};
    // The new box is 20 to 60 by 20 to 40. The first end was the right one, so it receives x = 60;
    // the incoming points carry that direction and must be filled in before the call.
    GETOBJECTSNEWPOSITION(at, 2, l1, l2, 5, 40, 5, 20, -100, -100, 200, 200);
    EXPECT_EQ((std::array{l1[0], l1[1], l2[0], l2[1]}), (std::array{60, 20, 20, 40}));
}

TEST_F(PixelProbe, SearchByStatusSkipsTheStartGroup)
{
    fillDiagramObjects({object(3, 0, 0, 1, 1, 2, 7), object(3, 0, 0, 1, 1, 2, 7), object(3, 0, 0, 1, 1, 2, 0),
                        object(3, 0, 0, 1, 1, 0, 7), object(3, 0, 0, 1, 1, 2, 7)});
    const intptr_t array = GETDRAWINGOBJECTARRAYPTR(0);
    // The last argument picks the direction: 0 searches upwards, 1 downwards. A start of 0 takes
    // in the whole array, so the downward search finds object 5 first.
    EXPECT_EQ(FINDOBJECTWITHSTATUS(array, 5, 2, 2, 0), 3);
    EXPECT_EQ(FINDOBJECTWITHSTATUS(array, 5, 0, 2, 1), 5);
    EXPECT_EQ(FINDOBJECTWITHSTATUS(array, 5, 5, 2, 1), 3);
    const int32_t skip[] = {1, 3};
    EXPECT_EQ(FINDOBJECTWITHSTATUSEXCLUDE(array, 5, 0, 2, skip, 2, 0), 2);
    diagramObject(3).GroupNumber = -1;
    EXPECT_EQ(FINDOBJECTWITHSTATUS(array, 5, 3, 2, 0), 0); // a negative start group finds nothing
    EXPECT_EQ(FINDOBJECTWITHSTATUS(array, 5, 9, 2, 0), 0);
}

TEST_F(PixelProbe, AssignedPositionMovesTheSelectionOnce)
{
    rw::DRAWINGOBJECT arc = object(7, 0, 0, 10, 10, 2);
    arc.Param1 = 1;
    arc.Param3 = 3;
    fillDiagramObjects({arc, object(3, 0, 0, 10, 10, 0), object(3, 0, 0, 10, 10, 4)});
    // The last two numbers are a shift, not a target: Y2 becomes 10 + 7 = 17 and the arc's Param1
    // 1 + 5 = 6. Status 0 stays put, and object 3 with status 4 moves by 5 once, not twice.
    ASSIGNNEWPOSITIONTOOBJECT(GETDRAWINGOBJECTARRAYPTR(0), 3, 3, 4, 5, 7);
    EXPECT_EQ((std::array{diagramObject(1).X1, diagramObject(1).Y2, diagramObject(1).Param1, diagramObject(1).Param4}),
              (std::array{5, 17, 6, 7}));
    EXPECT_EQ(diagramObject(2).X1, 0);
    EXPECT_EQ(diagramObject(3).X1, 5);
}

TEST(Dragging, AutoscrollSteps)
{
    struct Case {
        int32_t y, value, expectedStep, expectedY;
    };
    // With a margin of 10 in a height of 100, y from 12 to 88 needs no scrolling. Beyond that the
    // pointer is held at 11 or 89, and the step is cut so that the value stays within 0 to 1000:
    // 990 allows only 10, and 7 only -7.
    const Case cases[] = {
        {100 - 10 - 1, 0, 3, 89}, {95, 0, 25, 89}, {95, 990, 10, 89}, // limited by the maximum 1000
        {11, 50, -3, 11},         {50, 50, 0, 50}, {5, 50, -25, 11},   {5, 7, -7, 11},
    };
    for (const Case& c : cases) {
        int32_t pointer[2] = {50, c.y};
        int32_t h = 99, v = 99;
        AUTOSCROLLINGVALUES(0, pointer, 100, 100, 0, 1000, c.value, 1000, 10, 0, h, 1, v);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(v, c.expectedStep) << c.y;
        EXPECT_EQ(pointer[1], c.expectedY) << c.y;
    }
}

TEST(ObjectBoundary, PolygonClosesBackToItsFirstPoint)
{
    MemoryCanvas canvas(40, 40);
    const int32_t points[] = {5, 5, 30, 5, 30, 30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    DRAWCURRENTOBJECTBOUNDARY(canvas.dc, 11, 0, 1, 0, 0, points, 2.0f); // points are not scaled
    EXPECT_NE(canvas.at(17, 17), gdi_test::kWhite); // on the closing diagonal
    EXPECT_NE(canvas.at(30, 17), gdi_test::kWhite);
    EXPECT_EQ(canvas.inked(), QRect(QPoint(5, 5), QPoint(30, 30)));
    MemoryCanvas box(40, 40);
    const int32_t corners[] = {5, 5, 15, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Scaling gives (10, 10) to (30, 24); the rectangle leaves out its right and bottom edges, so
    // the ink ends at (29, 23).
    DRAWCURRENTOBJECTBOUNDARY(box.dc, 3, 0, 1, 0, 0, corners, 2.0f); // the corners scaled, drawn exact
    EXPECT_EQ(box.inked(), QRect(QPoint(10, 10), QPoint(29, 23)));
}

} // namespace
