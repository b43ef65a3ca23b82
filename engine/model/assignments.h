#pragma once
// Assignments (a parent coil or load and the children it operates) and the
// three group kinds (switch groups, circuit-breaker groups, common-point
// groups). Parent p owns the contiguous assignment records of range p; its
// cell holds +p in AssignmentLink, each child -p. Group members stay sorted
// by group number with numbers 1..K in table order once sorted; a member's
// number lives in its cell (DeviceGroup for switch and breaker groups,
// AssignmentLink for common points).

#include "engine/model/engine_array.h"
#include "engine/model/ladder_joints.h"
#include "shared/records/assignment.h"
#include "shared/records/symbol.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rw16 {

// Record indexes are held as int16 in the ranges; tables stop growing here.
inline constexpr int32_t kMostAssignments = 32675;
// The class of a common-point symbol.
inline constexpr int32_t kCommonPointClass = 6;

EngineArray<rw::LadAssignmentPacked>& assignmentTable();
EngineArray<rw::PTRRANGE>& assignmentRanges();

enum class GroupKind { Switch, Breaker, CommonPoint };
// The kind a group export's type names: 1 breaker, 2 common point, any other
// value switch.
GroupKind groupKindOf(int32_t type);

EngineArray<rw::GROUPMEMBER>& groupMembers(GroupKind kind); // switch or breaker
EngineArray<rw::PTRRANGE>& groupRanges(GroupKind kind);     // all three kinds

// Each cell a child record names with the record GETASSIGNMENTINDEXFROMCHILDPOSITION
// finds for it, sorted by cell: a block move looks its cells up here instead
// of searching the table once per cell.
std::vector<std::pair<CellAddress, int32_t>> childRecordsByCell();
// Child record n names the cell `to`.
void setChildCell(int32_t n, CellAddress to);

} // namespace rw16
