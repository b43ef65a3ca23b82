/*
 * Drives the selection, stacking and grouping of drawing objects and reads the outcome from the
 * diagram's object array. Tests fill the array with known objects, send clicks, moves or queries,
 * then compare Status, Handle or GroupNumber. Objects are numbered from 1, and a number is a place
 * in the stack, so it changes when objects move. Status carries over from call to call, which
 * makes one click's result the starting point of the next.
 */
#include "engine/display/object_selection.h"
#include "engine/model/configuration.h"
#include "engine/model/ladder_cells.h"
#include "tests/engine/display/drawing_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drawing_test;

namespace {

// In these tests 0 is unselected, 1 the only selected object, 2 one of several, 4 the frame around
// them and 16 a text box in editing. The frame is an extra object at the end, so the list grows by
// one while it exists.
std::vector<int32_t> statuses()
{
    std::vector<int32_t> s;
    for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) s.push_back(diagramObject(n).Status);
    return s;
}

// The handle stays with its object through a move, so this list shows where each one ended up.
std::vector<int32_t> order()
{
    std::vector<int32_t> s;
    for (int32_t n = 1; n <= GETUBDRAWINGOBJECTS(0); ++n) s.push_back(diagramObject(n).Handle);
    return s;
}

class DrawingGroups : public DiagramObjectsTest {};

TEST_F(DrawingGroups, ClickStateMachine)
{
    rw::DRAWINGOBJECT text = object(10, 0, 0, 20, 20);
    rw::DRAWINGOBJECT lockedText = text;
    lockedText.Flags = 1;
    fillDiagramObjects({object(3, 0, 0, 10, 10), object(3, 20, 20, 30, 30, 0, 7), object(3, 40, 40, 50, 50, 0, 7),
                        text, lockedText});
    // The second argument is the object's number, negative for a click inside a text box, and the
    // third tells whether shift is held.
    EXPECT_EQ(SETDORESIZEHANDLES(0, 1, 0, 1, 0), 0);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
    SETDORESIZEHANDLES(0, 2, 1, 1, 0); // shift adds the whole group and frames it
    EXPECT_EQ(statuses(), (std::vector<int32_t>{2, 2, 2, 0, 0, 4}));
    // This reference is good only until the next click, which removes the frame and the element
    // behind it.
    const rw::DRAWINGOBJECT& container = diagramObject(6);
    EXPECT_EQ((std::vector<int32_t>{container.X1, container.Y1, container.X2, container.Y2, container.GroupNumber,
                                    container.ObjectType}),
              (std::vector<int32_t>{0, 0, 50, 50, -1, 3}));
    EXPECT_EQ(container.ForeColor, rw16::schemeWord(0, 21));
    SETDORESIZEHANDLES(0, 3, 1, 1, 0); // shift on a group member: the group leaves, one object is left
    EXPECT_EQ(statuses(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(SETDORESIZEHANDLES(0, 1, 1, 1, 0), -1); // the only selected object, shift-clicked
    EXPECT_EQ(statuses(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    SETDORESIZEHANDLES(0, -4, 0, 1, 0); // inside an unlocked text box: in-place editing
    EXPECT_EQ(diagramObject(4).Status, 16);
    SETDORESIZEHANDLES(0, 1, 0, 1, 0);
    SETDORESIZEHANDLES(0, -5, 0, 1, 0); // a locked text box after a plain click ends unselected
    EXPECT_EQ(statuses(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    SETDORESIZEHANDLES(0, -5, 0, 1, 0); // with nothing selected it keeps its status
    EXPECT_EQ(diagramObject(5).Status, 0);
    SETDORESIZEHANDLES(0, 1, 0, 1, 0);
    SETDORESIZEHANDLES(0, 5, 1, 1, 0); // locked state differs: refused
    EXPECT_EQ(statuses(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(DrawingGroups, StackingMovesKeepTheSelectionsOrder)
{
    // Objects 2 and 4 are selected and 7 is their frame. The selected ones move up in unchanged
    // order, but stay below the frame, which remains last.
    fillDiagramObjects({object(3, 0, 0, 1, 1), object(3, 0, 0, 1, 1, 2), object(3, 0, 0, 1, 1),
                        object(3, 0, 0, 1, 1, 2), object(3, 0, 0, 1, 1), object(3, 0, 0, 1, 1),
                        object(3, 0, 0, 1, 1, 4)});
    rw16::gridReferences().at(2)->Rung[0] = 22;
    MOVEHIGHLIGHTEDDRAWINGOBJECTTOTOP();
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 5, 6, 2, 4, 7}));
    EXPECT_EQ(rw16::gridReferences().at(5)->Rung[0], 22); // references travel with their objects
    // Going down, objects 3 and 5 become the first two, and frame 6 again keeps the last place.
    fillDiagramObjects({object(3, 0, 0, 1, 1), object(3, 0, 0, 1, 1), object(3, 0, 0, 1, 1, 2),
                        object(3, 0, 0, 1, 1), object(3, 0, 0, 1, 1, 2), object(3, 0, 0, 1, 1, 4)});
    MOVEHIGHLIGHTEDDRAWINGOBJECTTOBOTTOM();
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 5, 1, 2, 4, 6}));
}

TEST_F(DrawingGroups, RubberBandSelectsGroupsAndModeTwoTakesWholeLines)
{
    // The band runs from (10, 10) to (50, 50). Object 1 is partly inside, object 2 is far off but
    // in the same group, object 3 is fully inside, and the line of object 4 runs out at x = 80.
    fillDiagramObjects({object(3, 40, 40, 90, 90, 0, 3), object(3, 200, 200, 210, 210, 0, 3),
                        object(2, 12, 12, 20, 20), object(2, 12, 12, 80, 12)});
    const int32_t a[2] = {10, 10}, b[2] = {50, 50};
    EXPECT_EQ(SETOBJECTSINRUBBERBAND(GETDRAWINGOBJECTARRAYPTR(0), a, b, 2, 0), 1);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{0, 0, 1, 0}));
    // Without this reset the second run would start with object 3 still selected.
    RESETALLRESIZEFLAGSTOOFF(GETDRAWINGOBJECTARRAYPTR(0), 4);
    // Mode 1 accepts partial overlap, so objects 1, 3 and 4 are hit and object 1 brings in object
    // 2 through group 3.
    EXPECT_EQ(SETOBJECTSINRUBBERBAND(GETDRAWINGOBJECTARRAYPTR(0), a, b, 1, 0), 4);
    EXPECT_EQ(statuses(), (std::vector<int32_t>{2, 2, 2, 2}));
    int32_t unlocked = 0, locked = 0;
    diagramObject(4).Flags = 1;
    EXPECT_EQ(GETTOTALOBJECTSINRUBBERBAND(0, a, b, 1, unlocked, locked), 3);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(SETOBJECTSINRUBBERBANDPROCEDURE(0, 5, a, b, 1, 0), 0);
}

TEST_F(DrawingGroups, GroupQueries)
{
    fillDiagramObjects({object(3, 0, 0, 1, 1, 2, 7), object(3, 0, 0, 1, 1, 0), object(3, 0, 0, 1, 1, 2, 7),
                        object(3, 0, 0, 1, 1, 2, 0)});
    // Object 4 is selected but in no group, and that alone turns the answer into -1. Once it is
    // deselected, group 7 is the only one left.
    EXPECT_EQ(GETTOTALGROUPSHIGHLIGHTED(), -1);
    EXPECT_EQ(ISONLYONEGROUPHIGHLIGHTED(), 0);
    diagramObject(4).Status = 0;
    EXPECT_EQ(GETTOTALGROUPSHIGHLIGHTED(), 1);
    EXPECT_EQ(ISONLYONEGROUPHIGHLIGHTED(), 7);
    EXPECT_EQ(ISOBJECTFIRSTINGROUP(1), 1);
    EXPECT_EQ(ISOBJECTFIRSTINGROUP(3), 0);
    // An object outside any group gives -1, which is not zero either, so the result cannot be used
    // as a plain yes or no.
    EXPECT_EQ(ISOBJECTFIRSTINGROUP(2), -1);
    EXPECT_EQ(ISOBJECTLASTINGROUP(3), 3);
    EXPECT_EQ(ISAVALIDDRAWINGOBJECTGROUPNUMBER(7), 1);
    EXPECT_EQ(ISAVALIDDRAWINGOBJECTGROUPNUMBER(8), 0);
    diagramObject(2).GroupNumber = 1;
    // Groups 1 and 7 are taken, which makes 2 the lowest free number.
    EXPECT_EQ(GETUNUSEDGROUPNUMBER(), 2);
    SETGROUPLOCKTOGRIDVALUE(7, 1);
    EXPECT_EQ(diagramObject(1).Flags, 2);
}

TEST_F(DrawingGroups, CellGroupsShareTheNumbers)
{
    rw16::sizeCellTable(3, 3);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{3, 3});
    fillDiagramObjects({object(3, 0, 0, 1, 1, 1)});
    rw16::setCellValue(*rw16::ladderCell(2, 1, 3), rw16::cellfield::kHighlight, 1);
    // One call puts the selected object and the highlighted cell into group 1, so later queries
    // must look at both kinds.
    SETGROUPNUMBERS(1);
    EXPECT_EQ(diagramObject(1).GroupNumber, 1);
    EXPECT_EQ(ISAVALIDCELLGROUPNUMBER(1), 1);
    EXPECT_EQ(ISONLYONEGROUPHIGHLIGHTED(), 1);
    EXPECT_EQ(GETUNUSEDGROUPNUMBER(), 2);
    // Cleared first, so that the 1 in the next check comes from a cell that call highlights
    // itself.
    RESETHIGHLIGHTGROUPEDCELLS(1);
    EXPECT_EQ(HIGHLIGHTGROUPEDCELLS(1), 1);
    DELETEGROUPNUMBER(1);
    EXPECT_EQ(ISAVALIDCELLGROUPNUMBER(1), 0);
    EXPECT_EQ(HIGHLIGHTGROUPEDCELLS(1), 0);
    EXPECT_EQ(diagramObject(1).GroupNumber, 0);
    // Diagram size and cell table are global and were set together, so both go back to zero.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
    rw16::sizeCellTable(0, 0);
}

} // namespace
