/*
 * Checks the table that ties a parent cell to its child cells, working through the engine calls on
 * a small diagram. A parent is created together with its first child, and later children are
 * appended to the newest parent, so each parent owns one unbroken range of a shared child array.
 * Each linked cell carries the parent's number, positive on the parent and negative on a child.
 * The tests build links, read them back by range or by cell, and cover sorting, the size limit,
 * the search for a parent and the highlight check.
 */
#include "engine/model/assignments.h"

#include "engine/rw16.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace rw16;
using small_diagram::SmallDiagram;

namespace {

struct Cell {
    int32_t rung, plane, column;
    bool operator==(const Cell&) const = default;
};

rw::LADASSIGNMENT childAt(Cell c)
{
    rw::LADASSIGNMENT child{};
    child.ChildRung = c.rung;
    child.ChildPlane = c.plane;
    child.ChildColumn = c.column;
    return child;
}

// Walks the parent's inclusive start-to-end range in the shared child array. The n >= 1 test makes
// a parent without a valid start give an empty list.
std::vector<Cell> childrenOf(int32_t parent)
{
    std::vector<Cell> cells;
    for (int32_t n = GETLADASSIGNMENTPTRSSTART(parent); n >= 1 && n <= GETLADASSIGNMENTPTRSEND(parent); ++n) {
        rw::LADASSIGNMENT child{};
        GETLADASSIGNMENTSTRUCTURE(n, child);
        cells.push_back({child.ChildRung, child.ChildPlane, child.ChildColumn});
    }
    return cells;
}

int32_t link(Cell c) { return GETLADINDEXASSIGNMENTPTR(c.rung, c.plane, c.column); }

class Assignments : public SmallDiagram {
protected:
    // Both arrays outlive a test, so they are emptied here; otherwise the next test's first parent
    // would not get number 1.
    void TearDown() override
    {
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SmallDiagram::TearDown();
    }
};

} // namespace

TEST_F(Assignments, ParentsTakeTheirChildrenAndAppendGoesToTheLastParent)
{
    const Cell a{1, 1, 1}, b{4, 1, 1};
    EXPECT_EQ(CREATEFIRSTASSIGNMENT(a.rung, a.plane, a.column, childAt({2, 1, 3})), 1);
    EXPECT_EQ(CREATEFIRSTASSIGNMENT(b.rung, b.plane, b.column, childAt({5, 1, 3})), 2);
    // Appending "to A" after B exists makes the child part of B.
    EXPECT_EQ(APPENDASSIGNMENT(childAt({3, 0, 2})), 0);

    // The sign tells the roles apart: 2 on cell b means it is parent 2, while -2 on (3, 0, 2)
    // means it is a child of parent 2.
    EXPECT_EQ(link(a), 1);
    EXPECT_EQ(link(b), 2);
    EXPECT_EQ(link({2, 1, 3}), -1);
    EXPECT_EQ(link({3, 0, 2}), -2);
    EXPECT_EQ(childrenOf(1), (std::vector<Cell>{{2, 1, 3}}));
    EXPECT_EQ(childrenOf(2), (std::vector<Cell>{{5, 1, 3}, {3, 0, 2}}));
    EXPECT_EQ(GETTOTALASSIGNMENTS(b.rung, b.plane, b.column), 2);
    EXPECT_EQ(GETTOTALASSIGNMENTS(6, 0, 6), 0);
    // Child indexes run on across parents: A's child is 1 and B's are 2 and 3. The same rung and
    // column on the other plane is no match and gives 0.
    EXPECT_EQ(GETASSIGNMENTINDEXFROMCHILDPOSITION(3, 0, 2), 3);
    EXPECT_EQ(GETASSIGNMENTINDEXFROMCHILDPOSITION(3, 1, 2), 0);

    UPDATECHILDASSIGNMENTPOSITION(3, 0, 2, 6, 1, 4);
    EXPECT_EQ(childrenOf(2), (std::vector<Cell>{{5, 1, 3}, {6, 1, 4}}));
}

TEST_F(Assignments, SortOrdersByRungColumnThenPlane)
{
    CREATEFIRSTASSIGNMENT(1, 0, 1, childAt({3, 1, 2}));
    APPENDASSIGNMENT(childAt({3, 0, 2}));
    APPENDASSIGNMENT(childAt({2, 0, 5}));
    SORTASSIGNMENTS(1);
    EXPECT_EQ(childrenOf(1), (std::vector<Cell>{{2, 0, 5}, {3, 0, 2}, {3, 1, 2}}));
    SORTASSIGNMENTS(0); // nothing for p < 1
}

TEST_F(Assignments, TheTableStopsAtItsLimitForNewParentsAndChildren)
{
    // One slot is left and there is no parent, so the first append fails for want of a parent and
    // the create then takes the last slot.
    SIZELADASSIGNMENTARRAY(kMostAssignments - 1, 0);
    EXPECT_EQ(APPENDASSIGNMENT(childAt({2, 0, 1})), -1) << "no parent yet";
    EXPECT_EQ(CREATEFIRSTASSIGNMENT(1, 0, 1, childAt({2, 0, 1})), 1);
    EXPECT_EQ(GETUBLADASSIGNMENT(), kMostAssignments);

    EXPECT_EQ(APPENDASSIGNMENT(childAt({2, 0, 2})), -1);
    EXPECT_EQ(CREATEFIRSTASSIGNMENT(1, 0, 3, childAt({2, 0, 3})), -1);
    EXPECT_EQ(GETUBLADASSIGNMENT(), kMostAssignments);
    // The refused create must leave nothing half done: no second parent entry and no link on
    // either cell.
    EXPECT_EQ(GETUBLADASSIGNMENTPTRS(), 1);
    EXPECT_EQ(link({1, 0, 3}), 0);
    EXPECT_EQ(link({2, 0, 3}), 0);
}

TEST_F(Assignments, ParentPositionFromALinkNumber)
{
    // Symbol 11 takes the first pair and symbol 12 the second, so 12 is the common point.
    small_diagram::setSymbolClasses({{1, 3}, {5, kCommonPointClass}});
    // A common point carrying 4 comes first in scan order; the coil after it.
    SETLADINDEXSYMBOLPTR(1, 0, 2, 12);
    SETLADINDEXASSIGNMENTPTR(1, 0, 2, 4);
    SETLADINDEXSYMBOLPTR(2, 1, 1, 11);
    SETLADINDEXASSIGNMENTPTR(2, 1, 1, 4);
    SETLADINDEXSYMBOLPTR(3, 0, 3, 11);
    SETLADINDEXASSIGNMENT2PTR(3, 0, 3, 4);

    struct Case {
        int32_t number, symbolClass, byGroup, found;
        std::array<int32_t, 3> position;
    };
    // Number -4 finds the same parent as 4 would. With class 0 the common point at (1, 0, 2) is
    // passed over, and byGroup matches the second link field, which only (3, 0, 3) holds.
    for (const Case& c : {Case{-4, 0, 0, 1, {2, 1, 1}}, Case{4, kCommonPointClass, 0, 1, {1, 0, 2}},
                          Case{4, 0, 1, 1, {3, 0, 3}}, Case{0, 0, 0, 0, {0, 0, 0}}, Case{5, 0, 0, 0, {0, 0, 0}}}) {
        std::array<int32_t, 3> out{};
        EXPECT_EQ(GETPARENTPOSITIONFROMPTR(c.number, c.symbolClass, c.byGroup, out.data()), c.found) << c.number;
        EXPECT_EQ(out, c.position) << c.number;
    }

    // The same rule over the cells given (rung, plane, column), in their
    // order; a cell outside the diagram is passed over.
    struct Among {
        std::vector<int32_t> cells;
        int32_t symbolClass, byGroup, found;
        std::array<int32_t, 3> position;
    };
    const Among among[] = {
        {{1, 0, 2, 2, 1, 1, 3, 0, 3}, 0, 0, 1, {2, 1, 1}},
        {{2, 1, 1, 1, 0, 2}, kCommonPointClass, 0, 1, {1, 0, 2}},
        {{2, 1, 1, 3, 0, 3}, 0, 1, 1, {3, 0, 3}},
        {{1, 0, 1, 999, 0, 2, 2, -1, 1}, 0, 0, 0, {0, 0, 0}},
        {{}, 0, 0, 0, {0, 0, 0}},
    };
    for (const Among& c : among) {
        std::array<int32_t, 3> out{};
        const auto count = static_cast<int32_t>(c.cells.size() / 3);
        EXPECT_EQ(GETPARENTPOSITIONAMONGCELLS(4, c.symbolClass, c.byGroup, c.cells.data(), count, out.data()), c.found)
            << count << " cells";
        EXPECT_EQ(out, c.position) << count << " cells";
    }
}

TEST_F(Assignments, ChildOutsideTheHighlightedBlock)
{
    small_diagram::setSymbolClasses({{1, 3}});
    SETLADINDEXSYMBOLPTR(1, 0, 1, 11);
    CREATEFIRSTASSIGNMENT(1, 0, 1, childAt({1, 0, 2}));
    APPENDASSIGNMENT(childAt({4, 0, 4}));
    rw::HighlightedArea block{};
    block.FirstRung = block.FirstColumn = 1;
    block.Plane0Cells = 2;
    block.Rows = 1;
    SETLADINDEXHIGHLIGHT(1, 0, 1, 1);
    SETLADINDEXHIGHLIGHT(1, 0, 2, 1);
    EXPECT_EQ(ISCHILDNOTHIGHLIGHTED(block), 1);
    SETLADINDEXHIGHLIGHT(4, 0, 4, 1);
    EXPECT_EQ(ISCHILDNOTHIGHLIGHTED(block), 0);
}
