/*
 * Tests the tables of switch groups, breaker groups and common points, and the group numbers kept
 * beside them in the diagram's cells. A test fills a table with setMembers or setCommonPoints,
 * runs a sort, deletion or move, and reads the result back with members() as pairs of column and
 * group number. The range queries are asked after SORTGROUP, which rebuilds the ranges. Table,
 * cells and ranges are engine-wide state, so the fixture empties the tables after each test.
 */
#include "engine/model/assignments.h"

#include "engine/rw16.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rw16;
using small_diagram::SmallDiagram;

namespace {

// The type picks the storage: switch and breaker groups share one set of routines and keep the
// group number in the cell's second assignment field, while common points have their own table and
// use the first.
constexpr int32_t kSwitch = 0;
constexpr int32_t kBreaker = 1;
constexpr int32_t kCommonPoint = 2;

struct Member {
    int32_t column; // members stand on rung 1, plane 0
    int32_t group;
};

// Member table of switch or breaker groups with the cells' group numbers.
void setMembers(int32_t type, const std::vector<Member>& members)
{
    SIZELADGROUPARRAY(type, static_cast<int32_t>(members.size()), 0);
    // The vector counts from 0 and the engine's records from 1, hence the i + 1. The record holds
    // just the position; the group number goes into the cell, so both have to be written.
    for (size_t i = 0; i < members.size(); ++i) {
        const rw::GROUPMEMBER record{7, 1, 0, members[i].column};
        SETLADGROUPSTRUCTURE(type, static_cast<int32_t>(i) + 1, record);
        SETLADINDEXASSIGNMENT2PTR(1, 0, members[i].column, members[i].group);
    }
}

void setCommonPoints(const std::vector<Member>& members)
{
    SIZECOMMONPOINTARRAY(static_cast<int32_t>(members.size()), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        SETCOMMONPOINTSTRUCTURE(static_cast<int32_t>(i) + 1, rw::COMMONPOINT{1, 0, members[i].column});
        SETLADINDEXASSIGNMENTPTR(1, 0, members[i].column, members[i].group);
    }
}

// The members in table order as (column, the cell's group number).
std::vector<std::pair<int32_t, int32_t>> members(int32_t type)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    // The upper bound is also the number of records because they count from 1, and an empty table
    // gives an empty list.
    for (int32_t n = 1; n <= GETUBGROUP(type); ++n) {
        int32_t column = 0;
        if (type == kCommonPoint) {
            rw::COMMONPOINT point{};
            GETCOMMONPOINTSTRUCTURE(n, point);
            column = point.Column;
            out.emplace_back(column, GETLADINDEXASSIGNMENTPTR(1, 0, column));
        } else {
            rw::GROUPMEMBER member{};
            GETLADGROUPSTRUCTURE(type, n, member);
            column = member.MemberColumn;
            out.emplace_back(column, GETLADINDEXASSIGNMENT2PTR(1, 0, column));
        }
    }
    return out;
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

class Groups : public SmallDiagram {
protected:
    void TearDown() override
    {
        for (int32_t type : {kSwitch, kBreaker}) {
            SIZELADGROUPARRAY(type, 0, 0);
            SIZELADGROUPPTRSARRAY(type, 0, 0);
        }
        SIZECOMMONPOINTARRAY(0, 0);
        SIZECOMMONPOINTPTRARRAY(0, 0);
        SmallDiagram::TearDown();
    }
};

} // namespace

TEST_F(Groups, SortRenumbersWithoutGapsAndRebuildsTheRanges)
{
    for (int32_t type : {kSwitch, kBreaker, kCommonPoint}) {
        // Group 2 becomes 1 and group 5 becomes 2. Columns 2 and 4 therefore come first, then 1
        // and 3, and members of one group keep their earlier order.
        const std::vector<Member> start{{1, 5}, {2, 2}, {3, 5}, {4, 2}};
        type == kCommonPoint ? setCommonPoints(start) : setMembers(type, start);
        SORTGROUP(type);
        EXPECT_EQ(members(type), (Pairs{{2, 1}, {4, 1}, {1, 2}, {3, 2}})) << type;
        EXPECT_EQ(GETUBGROUPPTRS(type), 2);
        EXPECT_EQ(GETGROUPTOTAL(type, 2), 2);
        // The sorted table holds group 1 in records 1 and 2 and group 2 in records 3 and 4. Column
        // 4 is record 2, and the same column in plane 1 is no member.
        EXPECT_EQ(GETGROUPFIRSTINDEX(type, 2), 3);
        EXPECT_EQ(GETGROUPINDEXNUMBER(type, 1, 0, 4), 2);
        EXPECT_EQ(GETGROUPINDEXNUMBER(type, 1, 1, 4), 0);
    }
    // Common points were the last type in the loop, so their ranges are the ones still in place.
    EXPECT_EQ(GETCOMMONPOINTPTRSTART(2), 3);
    EXPECT_EQ(GETCOMMONPOINTPTREND(2), 4);
}

TEST_F(Groups, SwitchGroupSortBringsTheFirstOtherAssignedMemberToTheFront)
{
    struct Case {
        std::vector<int32_t> assignedColumns;
        Pairs order;
    };
    // With columns 1 and 3 assigned, member 3 changes places with member 1, giving 3, 2, 1 and not
    // the 3, 1, 2 of a shift. With column 1 alone assigned there is no other member to bring
    // forward.
    for (const Case& c : {Case{{1, 3}, {{3, 1}, {2, 1}, {1, 1}}}, Case{{1}, {{1, 1}, {2, 1}, {3, 1}}}}) {
        // gtest has already called SetUp once, so it has to stand being run again for each case.
        SmallDiagram::SetUp();
        setMembers(kSwitch, {{1, 1}, {2, 1}, {3, 1}});
        for (int32_t column : c.assignedColumns) SETLADINDEXASSIGNMENTPTR(1, 0, column, -1);
        SORTSWITCHGROUP();
        EXPECT_EQ(members(kSwitch), c.order);
    }
    // Breaker groups are not reordered.
    setMembers(kBreaker, {{1, 1}, {2, 1}, {3, 1}});
    SORTGROUP(kBreaker);
    EXPECT_EQ(members(kBreaker), (Pairs{{1, 1}, {2, 1}, {3, 1}}));
    // Column 1 still carries the -1 of the last case, so group 1 counts as assigned. Groups 0 and
    // 2 have no members and answer 0.
    EXPECT_EQ(ISANYMEMBEROFSWITCHGROUPASSIGNED(1), 1);
    EXPECT_EQ(ISANYMEMBEROFSWITCHGROUPASSIGNED(0), 0);
    EXPECT_EQ(ISANYMEMBEROFSWITCHGROUPASSIGNED(2), 0);
}

TEST_F(Groups, DeletingAMemberDissolvesAGroupOfOneOnlyWhenAsked)
{
    for (int32_t type : {kSwitch, kBreaker, kCommonPoint}) {
        for (int32_t dissolve : {0, 1}) {
            SmallDiagram::SetUp();
            const std::vector<Member> start{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}};
            type == kCommonPoint ? setCommonPoints(start) : setMembers(type, start);
            SORTGROUP(type);
            DELETEGROUPMEMBER(type, 1, 0, 1, dissolve);
            // Deleting column 1 leaves column 2 alone in group 1. When dissolving, that member
            // goes too and the group of columns 3 to 5 moves up from 2 to 1; otherwise all numbers
            // stay.
            const Pairs left = dissolve ? Pairs{{3, 1}, {4, 1}, {5, 1}} : Pairs{{2, 1}, {3, 2}, {4, 2}, {5, 2}};
            EXPECT_EQ(members(type), left) << type << " dissolve " << dissolve;
            // Which field held the group number depends on the type, so the sum covers both.
            EXPECT_EQ(GETLADINDEXASSIGNMENT2PTR(1, 0, 1) + GETLADINDEXASSIGNMENTPTR(1, 0, 1), 0);
            DELETEGROUPMEMBER(type, 6, 0, 6, dissolve); // not a member
            EXPECT_EQ(members(type), left);
        }
    }
}

TEST_F(Groups, DissolvingTheLastGroupOfBreakersStaysInTheTable)
{
    // The member deleted is the only one of the last group: its number lies
    // beyond the ranges after the sort, which counts as no member for breaker
    // groups as for switch groups.
    setMembers(kBreaker, {{1, 1}, {2, 1}, {3, 2}});
    SORTGROUP(kBreaker);
    DELETEGROUPMEMBER(kBreaker, 1, 0, 3, 1);
    EXPECT_EQ(members(kBreaker), (Pairs{{1, 1}, {2, 1}}));
    // Group 2 is gone, and numbers outside the existing groups, 0 and 99 here, have a total of 0.
    EXPECT_EQ(GETGROUPTOTAL(kBreaker, 2), 0);
    EXPECT_EQ(GETGROUPTOTAL(kBreaker, 0), 0);
    EXPECT_EQ(GETGROUPTOTAL(kBreaker, 99), 0);
}

TEST_F(Groups, NextGroupNumberReusesAGap)
{
    // Groups 1 and 3 are taken, so 2 is the lowest free number. No sort runs in this test, so the
    // answers must hold for an unsorted table.
    setMembers(kSwitch, {{1, 1}, {2, 3}});
    EXPECT_EQ(GETGROUPNEXTGROUPNUMBER(kSwitch), 2);
    setCommonPoints({{1, 2}});
    EXPECT_EQ(GETCOMMONPOINTNEXTGROUPNUMBER(), 1);
    EXPECT_EQ(GETCOMMONPOINTGROUPTOTAL(2), 1);
}

TEST_F(Groups, PositionUpdatesMoveTheRecordOfTheOldCell)
{
    setMembers(kSwitch, {{1, 1}});
    setMembers(kBreaker, {{2, 1}});
    setCommonPoints({{3, 1}});
    // The arguments are the old rung, plane and column, then the new ones. Each record keeps index
    // 1 in its own table and is found under the new cell.
    UPDATESWITCHGROUPPOSITION(1, 0, 1, 5, 1, 6);
    UPDATECIRCUITBREAKERGROUPPOSITION(1, 0, 2, 5, 1, 5);
    UPDATECOMMONPOINTPOSITION(1, 0, 3, 5, 1, 4);
    EXPECT_EQ(GETGROUPINDEXNUMBER(kSwitch, 5, 1, 6), 1);
    EXPECT_EQ(GETGROUPINDEXNUMBER(kBreaker, 5, 1, 5), 1);
    EXPECT_EQ(GETCOMMONPOINTINDEXNUMBER(5, 1, 4), 1);
}
