// The selection and edit rules without a window: quarter turns, paste
// limits, drawing order, the Edit menu's captions and the toolbar's states.
#include "app/symbols/editor/symbol_selection.h"

#include "tests/app/symbols/editor/symbol_editor_test_support.h"

#include <random>

namespace relaywright {
namespace {

using testing::SymbolEditorTest;
using testing::ObjectBox;
using testing::boxOf;

// Each test builds a small symbol in an edit buffer through the helpers here, selects records by
// index, runs one rule function and compares boxes, Status values or captions with worked numbers.
// Objects start at index 1, and the helpers hand back the index where a new object landed.
// Selecting a second object appends a container record at the end, so the upper bound grows by one
// while a group exists. Deleting, pasting or reordering records can leave an index pointing at a
// different object, so such indices hold only until the array changes.
class SymbolSelectionRules : public SymbolEditorTest {
protected:
    int32_t add(int32_t tool, ObjectPoints points) { return buffer.AddObjectProcedure(0, tool, points); }
    int32_t rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        return add(kRectangleTool, {x1, y1, x2, y2, 0, 0, 0, 0});
    }
    int32_t polyline(std::vector<int32_t> pairs)
    {
        // The packing call gets a bare pointer and no length, so the list is brought to ten full
        // pairs first. Six given values leave fourteen entries of -1, and anything past twenty
        // values would be cut off.
        pairs.resize(20, -1);
        for (size_t i = pairs.size() / 2; i < 10; ++i) pairs[2 * i] = -1;
        ObjectPoints v{};
        FILLPOLYLINEINTEGERSFROMPOINTARRAY(pairs.data(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        return add(kFilledPolylineTool, v);
    }
    // The reference points into the array itself. Fetch it again after a call that adds or removes
    // records, such as a group selection, because the storage may have moved.
    rw::DRAWINGOBJECT& at(int32_t n) { return buffer.EditObjects[static_cast<size_t>(n)]; }
    void select(int32_t n) { UpdateSelection(buffer.EditObjects, n, false); }
    void selectAlso(int32_t n) { UpdateSelection(buffer.EditObjects, n, true); }
    std::vector<std::pair<int32_t, int32_t>> pointsOf(int32_t n)
    {
        std::vector<std::pair<int32_t, int32_t>> points;
        forEachObjectPoint(at(n), [&](int32_t& x, int32_t& y) { points.emplace_back(x, y); });
        return points;
    }

    SymbolEditBuffer buffer;
    // Starts with one blank record, so copied objects follow from index 1 and a clipboard of two
    // objects has size 3.
    EditObjectArray clipboard{rw::DRAWINGOBJECT{}};
};

TEST_F(SymbolSelectionRules, OneObjectTurnsInItsSquareWithTheParityRuleAndStaysOnTheGrid)
{
    struct Case {
        ObjectBox before;
        bool clockwise;
        ObjectBox after;
    };
    // Boxes include both end units, so 10 .. 14 is five units wide. In the sixth case a 3 x 11 box
    // turns about (29, 7) into columns 24 .. 34 and moves left by 4 to 20 .. 30. The last case
    // would start at column -4 and moves right by 4 to 0 .. 10.
    const Case cases[] = {
        // 5 x 2: clockwise in a 5 x 4 box (rows 9 .. 12), counter-clockwise in the 5 x 5 square (rows 9 .. 13).
        {{10, 10, 14, 11}, true, {12, 9, 13, 13}},
        {{10, 10, 14, 11}, false, {11, 9, 12, 13}},
        {{10, 10, 13, 12}, false, {10, 10, 12, 13}}, // 4 x 3 counter-clockwise: square one column short
        {{4, 4, 6, 6}, true, {4, 4, 6, 6}},
        {{26, 10, 30, 10}, true, {28, 8, 28, 12}},
        {{28, 2, 30, 12}, true, {20, 6, 30, 8}}, // would pass unit 30: ends on it
        {{0, 20, 2, 30}, false, {0, 24, 10, 26}},
    };
    for (const Case& c : cases) {
        // A fresh buffer keeps the previous case's object out, so the turned rectangle is the sole
        // record and its selection stays a single one.
        buffer = SymbolEditBuffer{};
        const int32_t n = rectangle(c.before.x1, c.before.y1, c.before.x2, c.before.y2);
        select(n);
        EditRotateObjects(buffer.EditObjects, c.clockwise);
        const UnitBox after = objectBounds(at(n));
        EXPECT_EQ(boxOf(at(n)), c.after) << c.before.x1 << "," << c.before.y1 << " cw " << c.clockwise;
        EXPECT_LE(after.right, kSymbolGridUnits - 1);
        EXPECT_GE(after.left, 0);
        EXPECT_EQ(at(n).Status, kObjectOnlySelected);
    }
}

TEST_F(SymbolSelectionRules, AGroupTurnsAboutItsSquareKeepingEachShapeAndShiftsByTheSquaresOvershoot)
{
    const int32_t line = add(kLineTool, {10, 10, 14, 10, 0, 0, 0, 0});
    const int32_t p1 = polyline({10, 12, 12, 12, 10, 14});
    const int32_t p2 = polyline({13, 13, 14, 14, 13, 14, 12, 14});
    select(line);
    selectAlso(p1);
    selectAlso(p2);
    // Offsets from the first point drop the position, so the comparison sees only the form and the
    // order of the points.
    const auto shapeOf = [&](int32_t n) {
        auto points = pointsOf(n);
        const auto first = points.front();
        for (auto& p : points) p = {p.first - first.first, p.second - first.second};
        return points;
    };
    // Taken as copies before the turn, since the rotation changes the records in place.
    const auto before1 = shapeOf(p1), before2 = shapeOf(p2);
    EditRotateObjects(buffer.EditObjects, true);
    // Box 10..14 x 10..14: clockwise (x, y) -> (24 - y, x).
    EXPECT_EQ(boxOf(at(line)), (ObjectBox{14, 10, 14, 14}));
    EXPECT_EQ(pointsOf(p1), (std::vector<std::pair<int32_t, int32_t>>{{12, 10}, {12, 12}, {10, 10}}));
    // Rows count downwards, so a clockwise turn sends the offset (dx, dy) to (-dy, dx). For the
    // first polyline (2, 0) becomes (0, 2) and (0, 2) becomes (-2, 0).
    const auto turned = [](std::vector<std::pair<int32_t, int32_t>> shape) {
        for (auto& p : shape) p = {-p.second, p.first};
        return shape;
    };
    EXPECT_EQ(shapeOf(p1), turned(before1));
    EXPECT_EQ(shapeOf(p2), turned(before2));
    // The container is the last record. Its box is already square, 5 x 5, so the turn leaves it
    // where it was.
    const rw::DRAWINGOBJECT& box = buffer.EditObjects.back();
    EXPECT_EQ(box.Status, kObjectGroupContainer);
    EXPECT_EQ(boxOf(box), (ObjectBox{10, 10, 14, 14}));

    // A flat group by the top: its square (rows -4 .. 6) passes the top and moves down by 4.
    buffer = SymbolEditBuffer{};
    // The pair spans 0 .. 10 by 0 .. 2, so clockwise maps (x, y) to (6 - y, x - 4) before the
    // shift. The small box lands on rows -1 .. 0 and, moved down by the same 4, on rows 3 .. 4.
    // Both objects share one shift, which keeps their relative places.
    const int32_t a = rectangle(0, 0, 10, 2);
    const int32_t b = rectangle(3, 1, 4, 2);
    select(a);
    selectAlso(b);
    EditRotateObjects(buffer.EditObjects, true);
    EXPECT_EQ(boxOf(at(a)), (ObjectBox{4, 0, 6, 10}));
    EXPECT_EQ(boxOf(at(b)), (ObjectBox{4, 3, 5, 4}));
}

TEST_F(SymbolSelectionRules, FourFrameTurnsRestoreTheFrameAndAnArcKeepsItsSense)
{
    // The checks compare with a snapshot and not with fixed coordinates, so they hold for whatever
    // values the generator yields.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> unit(0, kSymbolGridUnits - 1);
    for (int32_t i = 0; i < 12; ++i) rectangle(unit(random), unit(random), unit(random), unit(random));
    add(kLineTool, {unit(random), unit(random), unit(random), unit(random), 0, 0, 0, 0});
    add(kPointTool, {unit(random), unit(random), 0, 0, 0, 0, 0, 0});
    polyline({unit(random), unit(random), unit(random), unit(random), unit(random), unit(random)});
    // The first four values are the box, the next two the start point and the last two the end
    // point. After one turn the start (12, 7) is at (23, 12) and the end (8, 4) at (26, 8).
    const int32_t arc = add(kArcTool, {4, 4, 12, 10, 12, 7, 8, 4}); // right middle to top middle
    const EditObjectArray before = buffer.EditObjects;
    for (int32_t turn = 0; turn < 4; ++turn) {
        RotateFrame(buffer, true);
        if (turn == 0) {
            // Clockwise about the grid: (x, y) -> (30 - y, x); start now bottom middle, end right middle.
            EXPECT_EQ(boxOf(at(arc)), (ObjectBox{20, 4, 26, 12}));
            EXPECT_EQ((std::array{at(arc).Param1, at(arc).Param2, at(arc).Param3, at(arc).Param4}),
                      (std::array{23, 12, 26, 8}));
        }
    }
    for (size_t n = 1; n < before.size(); ++n) EXPECT_EQ(boxOf(buffer.EditObjects[n]), boxOf(before[n])) << n;
    // A box comparison does not look at the arc's end points, so one of their coordinates is
    // checked separately.
    EXPECT_EQ(at(arc).Param3, before[static_cast<size_t>(arc)].Param3);
}

TEST_F(SymbolSelectionRules, CopyCutAndPasteKeepPlacesLimitsAndTheClipboard)
{
    const int32_t a = rectangle(2, 2, 5, 5);
    const int32_t b = add(kLineTool, {7, 1, 9, 8, 0, 0, 0, 0});
    rectangle(20, 20, 22, 22);
    EXPECT_FALSE(CollectHighlightedObjects(clipboard, buffer.EditObjects));
    select(a);
    selectAlso(b);
    const ObjectBox boxA = boxOf(at(a)), boxB = boxOf(at(b));
    // A cut is this collection followed by the deletion; the other way round there would be no
    // selected objects left to collect.
    ASSERT_TRUE(CollectHighlightedObjects(clipboard, buffer.EditObjects));
    DeleteSelectedObjects(buffer.EditObjects);
    // Only the unselected rectangle remains: both selected objects and their container record are
    // gone.
    ASSERT_EQ(buffer.upperBound(), 1);
    ClearEditorSelection(buffer.EditObjects);
    // Collecting with nothing selected returns false and leaves the earlier clipboard alone, as
    // the size of 3 below shows.
    EXPECT_FALSE(CollectHighlightedObjects(clipboard, buffer.EditObjects));
    ASSERT_EQ(clipboard.size(), 3U);
    pasteObjects(buffer, clipboard);
    // One remaining object, two pasted ones and a new container make four. The pasted objects keep
    // their original places and arrive selected as a group.
    ASSERT_EQ(buffer.upperBound(), 4);
    EXPECT_EQ(boxOf(at(2)), boxA);
    EXPECT_EQ(boxOf(at(3)), boxB);
    EXPECT_EQ(at(2).Status, kObjectSelectedWithOthers);
    EXPECT_EQ(at(4).Status, kObjectGroupContainer);

    // The frame limit: 191 + 10 is refused, 190 + 10 taken.
    clipboard.assign(11, at(1));
    buffer = SymbolEditBuffer{};
    for (int32_t i = 0; i < 191; ++i) rectangle(1, 1, 3, 3);
    EXPECT_TRUE(pasteOverfillsFrame(buffer, clipboard));
    pasteObjects(buffer, clipboard);
    EXPECT_EQ(buffer.objectsInCurrentFrame(), 191);
    // The refused paste added nothing, so the record removed here is a rectangle and 190 objects
    // remain.
    buffer.EditObjects.pop_back();
    EXPECT_FALSE(pasteOverfillsFrame(buffer, clipboard));
    pasteObjects(buffer, clipboard);
    // Exactly 200 is still accepted.
    EXPECT_EQ(buffer.objectsInCurrentFrame(), 200);
    EXPECT_EQ(pasteLimitMessage(), "Pasting the additional objects would put the total for the frame over the "
                                   "maximum of 200 objects. The objects cannot be added.");

    // A record reaching past the grid: noticed, pulled back onto unit 30.
    rw::DRAWINGOBJECT wide = at(1);
    wide.X1 = 28;
    wide.X2 = 34;
    const EditObjectArray oversized{rw::DRAWINGOBJECT{}, wide};
    EXPECT_TRUE(clipboardOversized(oversized));
    buffer = SymbolEditBuffer{};
    pasteObjects(buffer, oversized);
    EXPECT_EQ(boxOf(at(1)), (ObjectBox{24, wide.Y1, 30, wide.Y2}));
    EXPECT_EQ(at(1).Status, kObjectOnlySelected);
}

TEST_F(SymbolSelectionRules, DrawingOrderStepsWithinTheFrameOnly)
{
    buffer.FrameCount = 2;
    const int32_t first = rectangle(1, 1, 4, 4);
    const int32_t second = rectangle(2, 2, 5, 5);
    // Both frames share one array, and new objects go to the current frame, so this rectangle
    // becomes record 3 behind the two of frame 1.
    buffer.CurrentFrame = 2;
    rectangle(3, 3, 6, 6);
    buffer.CurrentFrame = 1;
    select(second);
    const EditObjectArray before = buffer.EditObjects;
    EXPECT_FALSE(MoveForward(buffer)); // only a record of frame 2 follows
    EXPECT_EQ(buffer.EditObjects.size(), before.size());
    EXPECT_EQ(boxOf(at(3)), boxOf(before[3]));
    EXPECT_TRUE(MoveBackward(buffer));
    // The move exchanges the records, so the selection travels with the object: index first now
    // holds what was at index second. A further step back is refused because it leads the frame.
    EXPECT_EQ(at(first).Status, kObjectOnlySelected);
    EXPECT_EQ(boxOf(at(first)), boxOf(before[static_cast<size_t>(second)]));
    EXPECT_FALSE(MoveBackward(buffer));
}

TEST_F(SymbolSelectionRules, ShiftRulesMakeAndUndoAGroup)
{
    const int32_t a = rectangle(1, 1, 4, 4), b = rectangle(6, 6, 9, 9);
    select(a);
    // Adding the sole selected object again unselects it, and no container record is made.
    selectAlso(a);
    EXPECT_EQ(at(a).Status, 0);
    EXPECT_EQ(buffer.upperBound(), 2);
    select(a);
    selectAlso(b);
    EXPECT_EQ(at(a).Status, kObjectSelectedWithOthers);
    EXPECT_EQ(at(b).Status, kObjectSelectedWithOthers);
    EXPECT_EQ(boxOf(buffer.EditObjects.back()), (ObjectBox{1, 1, 9, 9}));
    EXPECT_EQ(buffer.EditObjects.back().GroupNumber, -1);
    // Taking one of two objects out of the group dissolves it: the container goes, bringing the
    // upper bound from 3 back to 2, and the other object becomes a single selection.
    selectAlso(a);
    EXPECT_EQ(at(a).Status, 0);
    EXPECT_EQ(at(b).Status, kObjectOnlySelected);
    EXPECT_EQ(buffer.upperBound(), 2);
}

TEST_F(SymbolSelectionRules, EditMenuCaptionsAndToolbarStatesFollowTheSelection)
{
    const std::string line = rw::le::trim(globalValues().drawingObjectTypeName(kLineTool));
    const std::string rect = rw::le::trim(globalValues().drawingObjectTypeName(kRectangleTool));
    ASSERT_FALSE(line.empty());
    EditMenuItems items = initialEditMenuItems();
    const auto menu = [&] {
        SetEditMenu(items, buffer, clipboard);
        return items;
    };
    const auto toolbar = [&] { return editToolbarStates(buffer, clipboard); };

    // Nothing at all: Select All and the frame turns are off.
    menu();
    EXPECT_EQ(items[31].caption, "Select &All");
    EXPECT_FALSE(items[31].enabled);
    EXPECT_FALSE(items[29].enabled);
    EXPECT_FALSE(items[22].enabled);
    // The initializer sets only the first state; the other fifteen default to false.
    EXPECT_EQ(toolbar(), (std::array<bool, 16>{true}));

    const int32_t r = rectangle(1, 1, 5, 5);
    select(r);
    menu();
    EXPECT_EQ(items[31].caption, "Unselect &All");
    EXPECT_EQ(items[20].caption, "Cu&t " + rect);
    EXPECT_EQ(items[27].caption, "Rotate " + rect + " &+90 Degrees");
    EXPECT_EQ(items[25].caption, "Move &Forward"); // the last of its frame
    EXPECT_FALSE(items[25].enabled);
    EXPECT_TRUE(items[29].enabled);
    // The new line lies behind the still selected rectangle in the array, so Move Forward gains
    // its caption and Move Backward loses it.
    const int32_t l = add(kLineTool, {1, 1, 5, 5, 0, 0, 0, 0});
    menu();
    EXPECT_EQ(items[31].caption, "Select &All");
    EXPECT_EQ(items[25].caption, "Move " + rect + " &Forward");
    EXPECT_EQ(items[26].caption, "Move &Backward"); // the first of its frame
    EXPECT_FALSE(items[26].enabled);
    EXPECT_EQ(toolbar(), (std::array<bool, 16>{true, false, true, true, false, false, true, false, true, true, false,
                                               true, false, false, true, true}));

    const int32_t p = add(kPointTool, {8, 8, 0, 0, 0, 0, 0, 0});
    select(p);
    menu();
    // A point has no turn of its own, so the captions drop the type name and both rotate items are
    // off.
    EXPECT_EQ(items[27].caption, "Rotate &+90 Degrees");
    EXPECT_FALSE(items[27].enabled);
    EXPECT_FALSE(items[28].enabled);
    EXPECT_TRUE(items[26].enabled);
    EXPECT_FALSE(toolbar()[8]);
    EXPECT_FALSE(toolbar()[9]);

    selectAlso(l);
    CollectHighlightedObjects(clipboard, buffer.EditObjects);
    menu();
    EXPECT_EQ(items[21].caption, "&Copy Group");
    EXPECT_EQ(items[28].caption, "Rotate Group &-90 Degrees");
    // The rectangle is not selected here, yet a group of two out of three objects is enough for
    // the Unselect caption.
    EXPECT_EQ(items[31].caption, "Unselect &All");
    EXPECT_FALSE(items[25].enabled);
    // This caption describes the clipboard and not the selection: two collected objects read as a
    // group, and a single one below gives its type name.
    EXPECT_EQ(items[22].caption, "Paste Group");
    select(l);
    CollectHighlightedObjects(clipboard, buffer.EditObjects);
    menu();
    EXPECT_EQ(items[22].caption, "Paste " + line);
    // The same state was false above while the clipboard was still empty.
    EXPECT_TRUE(toolbar()[4]);
}

TEST_F(SymbolSelectionRules, MenuAndToolbarIdsRunTheSameCommands)
{
    // The two id ranges differ, so equal commands are what ties a button to its menu item: menu id
    // 29 and toolbar id 5 both give 9.
    EXPECT_EQ(editCommandOfMenuId(29), 9); // Rotate Frame +90: clockwise
    EXPECT_EQ(editCommandOfToolbarId(5), 9);
    EXPECT_EQ(editCommandOfMenuId(30), editCommandOfToolbarId(6));
    EXPECT_EQ(editCommandOfMenuId(27), editCommandOfToolbarId(7));
    EXPECT_EQ(editCommandOfMenuId(23), editCommandOfToolbarId(11));
    EXPECT_EQ(gatingMenuId(3), 23);
    EXPECT_EQ(gatingMenuId(6), 0);
}

} // namespace
} // namespace relaywright
