/*
 * Checks the conversions between diagram points and ladder cells, and what is built on them:
 * object anchors, block moves, visible cell areas and terminal lookups. An object's corner is held
 * as a cell plus an offset. Tests store objects, take their anchors, change the geometry or the
 * anchors, and then read corners or anchors back. Nearly all expected numbers follow from the
 * fixture's cell advance of 52, so changing its symbol size means recomputing them.
 */
#include "engine/display/display_frame.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/circuit_table_services.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "engine/simulation/grid_queries.h"
#include "tests/engine/display/display_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

using namespace rw16;
using namespace display_test;

namespace {

constexpr int32_t kEntry = 2; // the 100 % reference
constexpr int32_t kAutoSize = 1 << 2;

struct Found {
    int32_t rung, plane, column, x, y;
    bool operator==(const Found&) const = default;
};

// Lets a failed comparison print the cell and its offsets in readable form.
std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << "(" << f.rung << "," << f.plane << "," << f.column << " +" << f.x << "," << f.y << ")";
}

Found nearest(int32_t x, int32_t y, int32_t hScroll = 0, int32_t vScroll = 0)
{
    // The value -9 is no valid cell, so an output the call leaves unwritten shows up as a
    // mismatch.
    Found f{-9, -9, -9, -9, -9};
    GETSYMBOLGRIDREFERENCEFROMPOINT(0, kEntry, x, y, hScroll, vScroll, f.rung, f.plane, f.column, f.x, f.y);
    return f;
}

rw::DRAWINGOBJECT rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t flags = 0, int32_t group = 0)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = kRectangleObject;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.Flags = flags;
    o.GroupNumber = group;
    return o;
}

// Sizes the set to the list and writes the objects under numbers counted from 1. Each is copied
// first, because the list is const and the access call takes a modifiable object.
void storeObjects(const std::vector<rw::DRAWINGOBJECT>& objects)
{
    SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        rw::DRAWINGOBJECT o = objects[i];
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i) + 1, o);
    }
}

const rw::DRAWINGOBJECT& storedObject(int32_t n) { return *drawingObjects(0)->at(n); }
const rw::DrawingObjectGridReference& reference(int32_t n) { return *gridReferences().at(n); }

// Symbol box 31, line stubs 11: a cell pitch of 53, so neighbouring boxes
// (which share a seam) advance by 52. Plane-0 boxes of rung 1: y 11..41,
// column c: x 52(c-1)..52(c-1)+30. Plane-1 boxes: x 52(c-1)+26.., y 52r-15..
class GridReferences : public DisplayStateTest {
protected:
    void SetUp() override
    {
        clearTextStyles();
        // The symbol size has to be set before the display entry is built, since the entry takes
        // its cell geometry from it.
        setReferenceSymbolSize(31, 11, 11);
        setDiagramSize(6, 6);
        SETDISPLAYSTRUCTURE(kEntry, 0);
        SETSCREENZOOMVALUE(0, 1.0f);
    }
    // Single tests replace the table services and the cell box test. Both outlive the fixture, so
    // they are put back here before the base class cleans up.
    void TearDown() override
    {
        setUpDrawingLayer();
        resetCircuitTableServices();
        installCellBoxTest();
        DisplayStateTest::TearDown();
    }
};

} // namespace

TEST_F(GridReferences, NearestCellAndTies)
{
    // An expected offset is the point less the top left corner of the chosen box. For (54, 38)
    // that is the plane 1 box at (26, 37), giving 28 and 1, although the point also lies in column
    // 2's plane 0 box.
    const std::vector<std::pair<std::array<int32_t, 2>, Found>> cases{
        {{10, 20}, {1, 0, 1, 10, 9}},   // inside a plane-0 box
        {{28, 38}, {1, 0, 1, 28, 27}},  // in both planes' boxes: plane 0
        {{54, 38}, {1, 1, 1, 28, 1}},   // plane 1 of column 1 ties column 2: the lower column
        {{28, 64}, {1, 1, 1, 2, 27}},   // plane 1 of rung 1 ties rung 2: the lower rung
        {{200, 300}, {6, 1, 4, 18, 3}},  // below the last rung: its horizontal cell
    };
    for (const auto& [point, expected] : cases) EXPECT_EQ(nearest(point[0], point[1]), expected) << point[0];
    // The scroll offsets move the window point into the diagram.
    EXPECT_EQ(nearest(10, 20, 0, 52), (Found{2, 0, 1, 10, 9}));
}

TEST_F(GridReferences, KeepCellModeOnlyMeasuresTheOffsets)
{
    int32_t rung = 3, plane = 1, column = 2, x = 0, y = 0;
    // A first argument of 1 keeps the cell passed in, even when the point is nearer to another.
    // The box of (3, 1, 2) starts at (78, 141), so the point (100, 100) gets the offsets 22 and
    // -41.
    GETSYMBOLGRIDREFERENCEFROMPOINT(1, kEntry, 100, 100, 0, 0, rung, plane, column, x, y);
    const std::vector<int32_t> got{rung, plane, column, x, y};
    EXPECT_EQ(got, std::vector<int32_t>({3, 1, 2, 100 - 78, 100 - 141}));
}

TEST_F(GridReferences, CornersFollowTheirCellsOnlyWithAutoSize)
{
    storeObjects({rectangle(10, 20, 120, 90), rectangle(10, 20, 120, 90, kAutoSize), rectangle(10, 20, 10, 20)});
    // The anchors must be taken while the old geometry is in force; the resize below then shows
    // what they hold on to.
    for (int32_t n = 1; n <= 3; ++n) SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(kEntry, n);
    // Without auto size both corners hang on the first corner's cell. With it, the corner at x 120
    // gets a cell of its own, column 3, which covers 104 to 134.
    EXPECT_EQ(reference(1).Column[1], 1);
    EXPECT_EQ(reference(2).Column[1], 3);

    // Wider cells: a pitch of 73 (line stubs 21).
    setReferenceSymbolSize(31, 21, 11);
    // The entry still has the old pitch until it is built again.
    SETDISPLAYSTRUCTURE(kEntry, 0);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kEntry);
    EXPECT_EQ(storedObject(1).X2 - storedObject(1).X1, 110);
    // The second corner is two columns from the first, and each column is now 20 wider. The height
    // stays 70 because the vertical stubs did not change.
    EXPECT_EQ(storedObject(2).X2 - storedObject(2).X1, 110 + 2 * 20);
    EXPECT_EQ(storedObject(2).Y2 - storedObject(2).Y1, 70);
    EXPECT_EQ(storedObject(3).X2 - storedObject(3).X1, 1); // a flat rectangle gets a width of 1
    EXPECT_EQ(storedObject(3).Y2 - storedObject(3).Y1, 1);
}

TEST_F(GridReferences, AGroupAnchorsToTheCellOfItsTopLeftCorner)
{
    // Objects 1 and 3 form group 4, whose joint top left corner is (60, 70). That lies in the
    // plane 0 box of rung 2, column 2, which starts at (52, 63), and all corners of both objects
    // are measured from there, even with auto size.
    storeObjects({rectangle(150, 150, 200, 200, 0, 4), rectangle(10, 20, 40, 30, kAutoSize), rectangle(60, 70, 90, 160, kAutoSize, 4)});
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kEntry);
    for (int32_t n : {1, 3}) {
        EXPECT_EQ(reference(n).Rung[0], 2) << n;
        EXPECT_EQ(reference(n).Column[0], 2) << n;
        EXPECT_EQ(reference(n).Plane[0], 0) << n;
        EXPECT_EQ(reference(n).Rung[1], 2) << n;
        EXPECT_EQ(reference(n).Column[1], 2) << n;
    }
    EXPECT_EQ(reference(1).XOffset[1], 200 - 52);
    EXPECT_EQ(reference(2).Column[0], 1);

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_EQ(GETDOGROUPCONTAINERBOUNDARYBYGROUPNUMBER(kEntry, 4, left, top, right, bottom), 2);
    EXPECT_EQ(std::vector<int32_t>({left, top, right, bottom}), std::vector<int32_t>({60, 70, 200, 200}));
    // With no member found the count is 0 and the boundary keeps its starting value of 999999, so
    // callers have to look at the count before using the edges.
    EXPECT_EQ(GETDOGROUPCONTAINERBOUNDARYBYGROUPNUMBER(kEntry, 9, left, top, right, bottom), 0);
    EXPECT_EQ(left, 999999);
}

TEST_F(GridReferences, AnObjectWithoutACellKeepsItsCorners)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    storeObjects({rectangle(10, 20, 40, 50), rectangle(kMost, kMost, kMost, 5)});
    // No anchor was ever taken for this object, so its cell is 0 and the corners are left as they
    // were.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kEntry, 1);
    EXPECT_EQ(storedObject(1).X1, 10);
    EXPECT_EQ(storedObject(1).Y2, 50);
    // A flat box at the very end of the range (as a damaged file can hold)
    // keeps its one pixel without overflowing.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kEntry, 2);
    // The flat side is widened by moving the first corner back, as adding 1 to the largest value
    // would overflow. The Y2 of 5 lies above Y1, so it is first brought level with it.
    EXPECT_EQ(std::vector<int32_t>({storedObject(2).X1, storedObject(2).X2, storedObject(2).Y1, storedObject(2).Y2}),
              std::vector<int32_t>({kMost - 1, kMost, kMost - 1, kMost}));
}

TEST_F(GridReferences, MovingABlockMovesWholeObjectsAndWholeGroups)
{
    // Fills the first two anchors and leaves the others 0, meaning unset.
    const auto anchored = [](int32_t rung1, int32_t column1, int32_t rung2, int32_t column2) {
        rw::DrawingObjectGridReference r{};
        r.Rung[0] = rung1;
        r.Column[0] = column1;
        r.Rung[1] = rung2;
        r.Column[1] = column2;
        return r;
    };
    storeObjects({rectangle(0, 0, 1, 1), rectangle(0, 0, 1, 1), rectangle(0, 0, 1, 1, 0, 3), rectangle(0, 0, 1, 1, 0, 3),
                  rectangle(0, 0, 1, 1, 0, 5), rectangle(0, 0, 1, 1)});
    // For the block of rungs and columns 2 to 3: object 1 fits, object 2 reaches rung 5, and group
    // 3 has one member inside and one at (5, 5). Group 5 fits, and object 6 has no cell.
    const std::vector<rw::DrawingObjectGridReference> refs{anchored(2, 2, 3, 3), anchored(2, 2, 5, 3), anchored(2, 2, 2, 2),
                                                           anchored(5, 5, 5, 5), anchored(3, 3, 3, 3), anchored(0, 0, 0, 0)};
    for (size_t i = 0; i < refs.size(); ++i) SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(static_cast<int32_t>(i) + 1, refs[i]);

    const std::vector<int32_t> inside{ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(1, 2, 3, 2, 3), ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(2, 2, 3, 2, 3),
                                      ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(6, 2, 3, 2, 3), ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(9, 2, 3, 2, 3)};
    // 1 is wholly inside and 0 is not; -1 stands for an object without a cell and for a number
    // past the end.
    EXPECT_EQ(inside, std::vector<int32_t>({1, 0, -1, -1}));
    const std::vector<int32_t> groups{ISENTIREDOGROUPINCELLBLOCK(3, 2, 3, 2, 3), ISENTIREDOGROUPINCELLBLOCK(5, 2, 3, 2, 3),
                                      ISENTIREDOGROUPINCELLBLOCK(7, 2, 3, 2, 3), ISENTIREDOGROUPINCELLBLOCK(0, 2, 3, 2, 3)};
    // A group without members gives -1, and group number 0, which means ungrouped, gives -2.
    EXPECT_EQ(groups, std::vector<int32_t>({0, 1, -1, -2}));

    // The third argument shifts the rungs by 10 and the sixth the columns by 1. Two objects move,
    // 1 and 5. The new rung 13 is not held to the diagram's six rungs.
    EXPECT_EQ(MOVEDRAWINGOBJECTSINCELLBLOCKAREA(2, 3, 10, 2, 3, 1), 2);
    EXPECT_EQ(reference(1).Rung[1], 13);
    EXPECT_EQ(reference(1).Column[0], 3);
    EXPECT_EQ(reference(1).Rung[2], 0); // an unset anchor stays unset
    EXPECT_EQ(reference(5).Rung[0], 13);
    EXPECT_EQ(reference(3).Rung[0], 2); // its group reaches outside the block
    EXPECT_EQ(reference(2).Rung[0], 2);
}

TEST_F(GridReferences, OffsetsAndTheExtentOfAReferenceArray)
{
    storeObjects({rectangle(10, 20, 40, 50), rectangle(60, 20, 90, 50)});
    ACCESSDRAWINGOBJECTSTATUS(1, 0, 2, kObjectOnlySelected);
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kEntry);
    const rw::DrawingObjectGridReference before = reference(2);
    // The four amounts are x and y for the first corner, then x and y for the second. The result
    // counts the moved objects: just the selected one.
    EXPECT_EQ(OFFSETHIGHLIGHTEDDRAWINGOBJECTSGRIDREFERENCEVALUES(1, 2, 3, 4), 1);
    EXPECT_EQ(reference(2).XOffset[0], before.XOffset[0] + 1);
    EXPECT_EQ(reference(2).YOffset[1], before.YOffset[1] + 4);
    EXPECT_EQ(reference(1).XOffset[0], 10);

    int32_t firstColumn = -1, firstRung = -1, lastColumn = -1, lastRung = -1;
    // The count of 99 is larger than the set, yet the extent is that of the two stored objects:
    // columns 1 to 2 on rung 1.
    EXPECT_EQ(GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(gridReferences().at(1), 99, firstColumn, firstRung, lastColumn, lastRung), 0);
    EXPECT_EQ(std::vector<int32_t>({firstColumn, firstRung, lastColumn, lastRung}), std::vector<int32_t>({1, 1, 2, 1}));
    rw::DrawingObjectGridReference unset{};
    EXPECT_EQ(GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(&unset, 1, firstColumn, firstRung, lastColumn, lastRung), -1);
    // The OR is 0 only if all four are 0, so this checks that the outputs are cleared when no
    // anchor is set.
    EXPECT_EQ(firstColumn | firstRung | lastColumn | lastRung, 0);
}

TEST_F(GridReferences, RungAndColumnUnderAPoint)
{
    int32_t plane = -1;
    EXPECT_EQ(GETRUNGFROMY(0, 60, 0, plane), 1); // on the line below rung 1
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(GETRUNGFROMY(0, 8, 52, plane), 1); // the scroll counts
    EXPECT_EQ(plane, 1);
    // A point far past the end is held to the last rung, with plane 0.
    EXPECT_EQ(GETRUNGFROMY(0, 5000, 0, plane), 6);
    EXPECT_EQ(plane, 0);
    EXPECT_EQ(GETCOLUMNFROMX(0, 55, 0, plane), 1);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(GETCOLUMNFROMX(0, 5000, 0, plane), 6);
    // The 7 is a marker: a call that finds no rung returns 0 and must leave the plane untouched.
    plane = 7;
    EXPECT_EQ(GETRUNGFROMY(2, 60, 0, plane), 0);
    EXPECT_EQ(plane, 7);

    // Cell n covers 52(n-1)+1 to 52n, so 52 is still cell 1 and 53 is the first of cell 2; 0 lies
    // before the first cell.
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 0}, {1, 1}, {52, 1}, {53, 2}, {104, 2}, {105, 3}};
    for (const auto& [v, cell] : cases) {
        EXPECT_EQ(GETRUNGFROMDIAGRAMY(v), cell) << v;
        EXPECT_EQ(GETCOLFROMDIAGRAMX(v), cell) << v;
    }
}

TEST_F(GridReferences, OutermostVisibleCells)
{
    // Cells of rungs 2..3, columns 2..4 show; of column 4 only the left line,
    // of rung 3 only the box.
    setCellBoxTest([](CellBox box, int32_t, CellAddress c, int32_t, int32_t, const int32_t*) {
        if (c.rung < 2 || c.rung > 3 || c.column < 2 || c.column > 4) return false;
        if (c.column == 4 && box != CellBox::LeftTopLine) return false;
        if (c.rung == 3 && box != CellBox::Symbol) return false;
        return true;
    });
    SETDLLPICTUREBOXARRAY(0, 0, 1, 400, 300);
    std::array<uint8_t, kVisibleRangeSize> range{};
    // The range reaches beyond the cells admitted above, so the answers depend on the box test and
    // not on the range's ends.
    encodeVisibleRange(VisibleRange{1, 5, 0, 1, 6, 1}, range.data());
    SETDISPLAYSTARTSTOPSTRUCTURE(0, range.data());

    std::array<int32_t, 2> found{};
    GETLEFTVISIBLEHORIZONTALCELLAREA(0, found[0], found[1]);
    EXPECT_EQ(found, (std::array<int32_t, 2>{2, 7}));
    GETRIGHTVISIBLEHORIZONTALCELLAREA(0, found[0], found[1]);
    EXPECT_EQ(found, (std::array<int32_t, 2>{4, 7}));
    GETTOPVISIBLEVERTICALCELLAREA(0, found[0], found[1]);
    EXPECT_EQ(found, (std::array<int32_t, 2>{2, 7}));
    GETBOTTOMVISIBLEVERTICALCELLAREA(0, found[0], found[1]);
    // The second value is 1 here because rung 3 shows just its symbol box.
    EXPECT_EQ(found, (std::array<int32_t, 2>{3, 1}));
    setCellBoxTest(nullptr);
    GETBOTTOMVISIBLEVERTICALCELLAREA(0, found[0], found[1]);
    // With no box test installed no cell counts as visible, and both outputs become 0.
    EXPECT_EQ(found, (std::array<int32_t, 2>{0, 0}));
}

TEST_F(GridReferences, PowerPointsAndTransformerTerminals)
{
    circuitTableServices().powerPointUpper = [] { return 8; };
    // Stands in for a table of eight terminals: 1 to 4 have type 7 and sit at (1, 0, 3), 5 to 8
    // have type 5 and sit at (2, 0, 3). The result tells whether the number is in range.
    circuitTableServices().powerPoint = [](int32_t n, rw::POWERPOINT& p) {
        p = rw::POWERPOINT{};
        p.PowerType = n <= 4 ? 7 : 5;
        p.Rung = n <= 4 ? 1 : 2; // every terminal of a set on one cell
        p.Plane = 0;
        p.Column = 3;
        return n >= 1 && n <= 8;
    };
    // The two queries look at different types, so neither answers for the other's cell, and the
    // plane has to match as well.
    EXPECT_EQ(ISCELLPOWERPOINT(1, 0, 3), 1);
    EXPECT_EQ(ISCELLXFMR(1, 0, 3), 0);
    EXPECT_EQ(ISCELLXFMR(2, 0, 3), 5);
    EXPECT_EQ(ISCELLPOWERPOINT(2, 0, 3), 0);
    EXPECT_EQ(ISCELLPOWERPOINT(1, 1, 3), 0);
}
