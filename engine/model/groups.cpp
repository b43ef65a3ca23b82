/*
 * Keeps the members of switch, breaker and common point groups, and for each group the range of
 * member indexes it occupies. A member record holds only a cell position; its group number is
 * stored in that cell and read through the position. The exports turn a type number into a
 * GroupTable, and the templates do the work for all three kinds. sortGroup restores order: it
 * sorts the members by group number, rebuilds the ranges and renumbers the groups from 1. A group
 * number should therefore not be kept across a sort or a deletion.
 */
#include "engine/model/assignments.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/table_records.h"
#include "engine/rw16.h"

#include <algorithm>
#include <utility>

namespace rw16 {
namespace {

// Indexes into these arrays start at 1, which leaves 0 free to mean "not found" in the searches
// below.
EngineArray<rw::GROUPMEMBER> switchMembers;
EngineArray<rw::GROUPMEMBER> breakerMembers;
EngineArray<rw::PTRRANGE> switchRanges;
EngineArray<rw::PTRRANGE> breakerRanges;

CellAddress positionOf(const rw::GROUPMEMBER& member)
{
    return {member.MemberRung, member.MemberPlane, member.MemberColumn};
}

CellAddress positionOf(const rw::CommonPointPacked& packed)
{
    // The packed form is widened first, so that the position is read from whole fields whatever
    // their packed layout.
    rw::COMMONPOINT point{};
    rw::widen(packed, point);
    return {point.Rung, point.Plane, point.Column};
}

void movePosition(rw::GROUPMEMBER& member, CellAddress to)
{
    member.MemberRung = to.rung;
    member.MemberPlane = to.plane;
    member.MemberColumn = to.column;
}

void movePosition(rw::CommonPointPacked& packed, CellAddress to)
{
    rw::narrow(rw::COMMONPOINT{to.rung, to.plane, to.column}, packed);
}

// One kind's members, its ranges and the cell field that carries a member's
// group number, read from the cell each time.
template <typename Member> struct GroupTable {
    // References, so a GroupTable passed by value still works on the live arrays.
    EngineArray<Member>& members;
    EngineArray<rw::PTRRANGE>& ranges;
    CellField numberField;
    GroupKind kind;

    // Raised to 0 so that the loops from 1 to count() do not run for an empty table.
    int32_t count() const { return std::max(members.upper(), 0); }
    CellAddress position(int32_t i) const { return positionOf(*members.at(i)); }
    int32_t groupNumber(int32_t i) const
    {
        // A member whose position lies outside the cell table counts as group 0, the same as a
        // cell without a group.
        const PackedCell* cell = ladderCell(position(i));
        return cell ? cellValue(*cell, numberField) : 0;
    }
    void setGroupNumber(int32_t i, int32_t number) const
    {
        if (PackedCell* cell = ladderCell(position(i))) setCellValue(*cell, numberField, number);
    }
    int32_t indexAt(CellAddress address) const
    {
        for (int32_t i = 1; i <= count(); ++i)
            if (position(i) == address) return i;
        return 0;
    }
    int32_t firstOfGroup(int32_t number) const
    {
        for (int32_t i = 1; i <= count(); ++i)
            if (groupNumber(i) == number) return i;
        return 0;
    }
};

GroupTable<rw::GROUPMEMBER> switchTable()
{
    return {switchMembers, switchRanges, cellfield::kDeviceGroup, GroupKind::Switch};
}
GroupTable<rw::GROUPMEMBER> breakerTable()
{
    return {breakerMembers, breakerRanges, cellfield::kDeviceGroup, GroupKind::Breaker};
}
GroupTable<rw::CommonPointPacked> commonPointTable()
{
    // Common points carry their group number in the assignment link, while switches and breakers
    // use the device group field. Mixing the two up would read a different property of the cell.
    return {commonPoints(), commonPointRanges(), cellfield::kAssignmentLink, GroupKind::CommonPoint};
}

// Calls `action` with the table of the kind.
template <class Action> decltype(auto) withGroupTable(GroupKind kind, Action action)
{
    // The tables have two different types, so `action` is instantiated for both and must return
    // the same type each time. An unlisted kind ends at the switch table.
    switch (kind) {
    case GroupKind::Breaker: return action(breakerTable());
    case GroupKind::CommonPoint: return action(commonPointTable());
    case GroupKind::Switch: break;
    }
    return action(switchTable());
}

// The kind of the exports that serve only switch and breaker groups.
GroupKind memberKindOf(int32_t type) { return type == 1 ? GroupKind::Breaker : GroupKind::Switch; }

template <typename Member> int32_t cellAssignmentLink(const GroupTable<Member>& table, int32_t i)
{
    const PackedCell* cell = ladderCell(table.position(i));
    return cell ? cellValue(*cell, cellfield::kAssignmentLink) : 0;
}

// Moves the first assigned member after a switch group's first member to
// the front of its group.
template <typename Member> void bringAssignedMemberToFront(const GroupTable<Member>& table, const rw::PTRRANGE& range)
{
    // The range is passed by copy and the swap stays inside it, so neither the ranges nor the
    // group numbers change.
    for (int32_t i = range.First + 1; i <= range.Last; ++i)
        if (cellAssignmentLink(table, i) != 0) {
            std::swap(*table.members.at(range.First), *table.members.at(i));
            return;
        }
}

template <typename Member> void sortGroup(const GroupTable<Member>& table)
{
    // Emptied before the count is tested, so a table that has lost its last member does not keep
    // old ranges.
    sizeTable(table.ranges, 0, false);
    const int32_t n = table.count();
    if (n < 1) return;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 1; i < n; ++i)
            if (table.groupNumber(i + 1) < table.groupNumber(i)) {
                std::swap(*table.members.at(i), *table.members.at(i + 1));
                swapped = true;
            }
    }
    int32_t current = 0;
    int32_t groups = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t number = table.groupNumber(i);
        // `current` starts at 0, so members without a group, sorted to the front ahead of positive
        // numbers, open no range. Numbers 0, 2, 2, 5 give the ranges 2 to 3 and 4 to 4.
        if (number == current) continue;
        // A range is opened with First and Last equal and gets its real end only when the next
        // group begins; the line after the loop closes the last one.
        if (groups > 0) table.ranges.at(groups)->Last = static_cast<int16_t>(i - 1);
        sizeTable(table.ranges, ++groups, true);
        *table.ranges.at(groups) = {static_cast<int16_t>(i), static_cast<int16_t>(i)};
        current = number;
    }
    if (groups > 0) table.ranges.at(groups)->Last = static_cast<int16_t>(n);
    for (int32_t k = 1; k <= groups; ++k) {
        const rw::PTRRANGE range = *table.ranges.at(k);
        // Closes gaps in the numbering: groups 2 and 5 become 1 and 2. It runs after the ranges
        // are complete, because finding them compares the old numbers in the cells.
        for (int32_t i = range.First; i <= range.Last; ++i) table.setGroupNumber(i, k);
        if (table.kind == GroupKind::Switch) bringAssignedMemberToFront(table, range);
    }
}

// Members of group g: switch and breaker groups by their range (0 outside the
// ranges, for both kinds), common points counted over the whole table.
template <typename Member> int32_t groupTotal(const GroupTable<Member>& table, int32_t number)
{
    if (table.kind == GroupKind::CommonPoint) {
        int32_t total = 0;
        for (int32_t i = 1; i <= table.count(); ++i) total += table.groupNumber(i) == number ? 1 : 0;
        return total;
    }
    // Numbers below 1 are not looked up. A range with a bound of 0 or less counts as unused, and a
    // range from 3 to 5 gives 3 members.
    const rw::PTRRANGE* range = number >= 1 ? table.ranges.at(number) : nullptr;
    if (!range || range->First <= 0 || range->Last <= 0) return 0;
    return range->Last - range->First + 1;
}

template <typename Member> void removeMember(const GroupTable<Member>& table, int32_t i)
{
    // Must come before the erase: the cell is found through the member's position, which is gone
    // afterwards.
    table.setGroupNumber(i, 0);
    table.members.erase(i, 1);
    sortGroup(table);
}

template <typename Member> void deleteMember(const GroupTable<Member>& table, CellAddress address, bool dissolve)
{
    const int32_t i = table.indexAt(address);
    if (i == 0) return;
    // Read now, because removeMember sets the number in the cell to 0.
    const int32_t number = table.groupNumber(i);
    removeMember(table, i);
    // In a sorted table, deleting one of a group of two leaves a total of 1, and the member left
    // over is then removed as well.
    if (dissolve && groupTotal(table, number) == 1)
        if (const int32_t last = table.firstOfGroup(number)) removeMember(table, last);
    // Reached only when a member stood at the address; a miss has returned above and does not mark
    // the diagram.
    markDiagramModified();
}

template <typename Member> int32_t nextGroupNumber(const GroupTable<Member>& table)
{
    // Gives the lowest number that no member carries: 1, 2 and 4 in use give 3, and an empty table
    // gives 1. The loop ends because a finite number of members can occupy only so many numbers.
    for (int32_t number = 1;; ++number)
        if (table.firstOfGroup(number) == 0) return number;
}

template <typename Member> void updatePosition(const GroupTable<Member>& table, CellAddress from, CellAddress to)
{
    // Moves the record alone. From here the group number is read from the cell at `to`, so the
    // cell's content has to move as well for the member to stay in its group.
    if (const int32_t i = table.indexAt(from)) movePosition(*table.members.at(i), to);
}

} // namespace

GroupKind groupKindOf(int32_t type)
{
    if (type == 1) return GroupKind::Breaker;
    if (type == 2) return GroupKind::CommonPoint;
    // An unknown type number is treated as a switch, without an error.
    return GroupKind::Switch;
}

EngineArray<rw::GROUPMEMBER>& groupMembers(GroupKind kind)
{
    // Common points have another record type and cannot be returned here; a CommonPoint kind would
    // get the switch members. The callers below pass memberKindOf, which does not yield that kind.
    return kind == GroupKind::Breaker ? breakerMembers : switchMembers;
}

EngineArray<rw::PTRRANGE>& groupRanges(GroupKind kind)
{
    // The return type is spelled out because a plain lambda would return a copy of the array. The
    // reference stays good after the lambda ends, since it refers to the array and not to the
    // local `table`.
    return withGroupTable(kind, [](auto table) -> EngineArray<rw::PTRRANGE>& { return table.ranges; });
}

} // namespace rw16

using namespace rw16;

// --- switch and breaker tables -----------------------------------------------

void SIZELADGROUPARRAY(int32_t type, int32_t n, int32_t keep)
{
    // A negative size is taken as 0. Type 2 reaches the switch table here, because memberKindOf
    // knows only two kinds.
    sizeTable(groupMembers(memberKindOf(type)), std::max(n, 0), keep != 0);
}

void SIZELADGROUPPTRSARRAY(int32_t type, int32_t n, int32_t keep)
{
    sizeTable(groupRanges(memberKindOf(type)), std::max(n, 0), keep != 0);
}

void GETLADGROUPSTRUCTURE(int32_t type, int32_t n, rw::GROUPMEMBER& record)
{
    copyRecordOut(groupMembers(memberKindOf(type)), n, record);
}

void SETLADGROUPSTRUCTURE(int32_t type, int32_t n, const rw::GROUPMEMBER& record)
{
    copyRecordIn(groupMembers(memberKindOf(type)), n, record);
}

int32_t GETLADGROUPPTRSTART(int32_t type, int32_t g)
{
    return rangeFieldOf(groupRanges(memberKindOf(type)), g, &rw::PTRRANGE::First);
}

void SETLADGROUPPTRSTART(int32_t type, int32_t g, int32_t index)
{
    // A bound set by hand lasts until the next sortGroup, which discards the ranges and builds
    // them from the cells.
    setRangeFieldOf(groupRanges(memberKindOf(type)), g, &rw::PTRRANGE::First, index);
}

void SETLADGROUPPTREND(int32_t type, int32_t g, int32_t index)
{
    setRangeFieldOf(groupRanges(memberKindOf(type)), g, &rw::PTRRANGE::Last, index);
}

// --- all three kinds ------------------------------------------------------------

int32_t GETUBGROUP(int32_t type)
{
    // Passes on the array's own upper bound, not count(), which would raise a negative one to 0.
    return withGroupTable(groupKindOf(type), [](auto table) { return table.members.upper(); });
}

int32_t GETUBGROUPPTRS(int32_t type) { return groupRanges(groupKindOf(type)).upper(); }

int32_t GETGROUPINDEXNUMBER(int32_t type, int32_t rung, int32_t plane, int32_t column)
{
    // 0 means that no member stands at this position.
    return withGroupTable(groupKindOf(type), [&](auto table) { return table.indexAt({rung, plane, column}); });
}

int32_t GETGROUPFIRSTINDEX(int32_t type, int32_t g)
{
    return withGroupTable(groupKindOf(type), [&](auto table) { return table.firstOfGroup(g); });
}

int32_t GETGROUPTOTAL(int32_t type, int32_t g)
{
    return withGroupTable(groupKindOf(type), [&](auto table) { return groupTotal(table, g); });
}

int32_t GETGROUPNEXTGROUPNUMBER(int32_t type)
{
    return withGroupTable(groupKindOf(type), [](auto table) { return nextGroupNumber(table); });
}

void SORTGROUP(int32_t type)
{
    withGroupTable(groupKindOf(type), [](auto table) { sortGroup(table); });
}

void DELETEGROUPMEMBER(int32_t type, int32_t rung, int32_t plane, int32_t column, int32_t dissolve)
{
    withGroupTable(groupKindOf(type), [&](auto table) { deleteMember(table, {rung, plane, column}, dissolve != 0); });
}

void UPDATEGROUPPOSITION(int32_t type, int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                         int32_t newPlane, int32_t newColumn)
{
    // Serves switches and breakers only: memberKindOf sends type 2 to the switch table, so common
    // points have their own export below.
    withGroupTable(memberKindOf(type), [&](auto table) {
        updatePosition(table, {oldRung, oldPlane, oldColumn}, {newRung, newPlane, newColumn});
    });
}

// --- by kind ----------------------------------------------------------------------

namespace {
// The type numbers that groupKindOf understands; the two have to change together.
constexpr int32_t kSwitchType = 0;
constexpr int32_t kBreakerType = 1;
constexpr int32_t kCommonPointType = 2;
} // namespace

void SORTSWITCHGROUP() { SORTGROUP(kSwitchType); }
int32_t GETSWITCHGROUPFIRSTINDEX(int32_t g) { return GETGROUPFIRSTINDEX(kSwitchType, g); }
void DELETESWITCHGROUPMEMBER(int32_t rung, int32_t plane, int32_t column, int32_t dissolve)
{
    DELETEGROUPMEMBER(kSwitchType, rung, plane, column, dissolve);
}
void UPDATESWITCHGROUPPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                               int32_t newPlane, int32_t newColumn)
{
    UPDATEGROUPPOSITION(kSwitchType, oldRung, oldPlane, oldColumn, newRung, newPlane, newColumn);
}
void UPDATECIRCUITBREAKERGROUPPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                                       int32_t newPlane, int32_t newColumn)
{
    UPDATEGROUPPOSITION(kBreakerType, oldRung, oldPlane, oldColumn, newRung, newPlane, newColumn);
}
void SORTCOMMONPOINTS() { SORTGROUP(kCommonPointType); }
int32_t GETCOMMONPOINTGROUPTOTAL(int32_t g) { return GETGROUPTOTAL(kCommonPointType, g); }
int32_t GETCOMMONPOINTINDEXNUMBER(int32_t rung, int32_t plane, int32_t column)
{
    return GETGROUPINDEXNUMBER(kCommonPointType, rung, plane, column);
}
int32_t GETCOMMONPOINTGROUPFIRSTINDEX(int32_t g) { return GETGROUPFIRSTINDEX(kCommonPointType, g); }
int32_t GETCOMMONPOINTNEXTGROUPNUMBER() { return GETGROUPNEXTGROUPNUMBER(kCommonPointType); }
void DELETECOMMONPOINTGROUPMEMBER(int32_t rung, int32_t plane, int32_t column, int32_t dissolve)
{
    DELETEGROUPMEMBER(kCommonPointType, rung, plane, column, dissolve);
}
void UPDATECOMMONPOINTPOSITION(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung,
                               int32_t newPlane, int32_t newColumn)
{
    // Goes to the table directly, because UPDATEGROUPPOSITION would take the common point type for
    // a switch.
    withGroupTable(GroupKind::CommonPoint, [&](auto table) {
        updatePosition(table, {oldRung, oldPlane, oldColumn}, {newRung, newPlane, newColumn});
    });
}

int32_t ISANYMEMBEROFSWITCHGROUPASSIGNED(int32_t g)
{
    const GroupTable<rw::GROUPMEMBER> table = switchTable();
    const rw::PTRRANGE* range = g >= 1 ? table.ranges.at(g) : nullptr;
    if (!range) return 0;
    // The bounds can be set through the exports, so they are cut to the members that exist;
    // position() dereferences its member without a test. The result is the index of the first
    // assigned member, not just a yes.
    for (int32_t i = std::max<int32_t>(range->First, 1); i <= std::min<int32_t>(range->Last, table.count()); ++i)
        if (cellAssignmentLink(table, i) != 0) return i;
    return 0;
}
