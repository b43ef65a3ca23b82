#pragma once
// The power sources in the flow: the flood of every power-point set, common
// points joining their flows, and powered transformers feeding their own
// power-point set; and the judgement whether a device across two or three
// connection points is powered.

#include "engine/model/ladder_joints.h"
#include "engine/model/power_point_sets.h"
#include "shared/records/power.h"

#include <array>
#include <cstdint>

namespace rw16 {

// The power type of a three-phase transformer's secondary set; the source
// types and isSourcePowerType are the power-point sets' own.
inline constexpr int32_t kThreePhaseTransformer = 6;

// The power type of set s (that of its first record); 0 when there is none.
int32_t powerSetType(int32_t set);

// A transformer's three cells in order (first, middle, last) and the map
// code of its primary and secondary side in those cells.
struct TransformerCells {
    std::array<CellAddress, 3> cells;
    int32_t primaryCode;
    int32_t secondaryCode;
};
TransformerCells transformerCells(const rw::XFMR& transformer);

// Rebuilds the FlowMapTest from the sources: every source set (set < 1) or
// set s alone, then common points, jumpers and powered transformers.
void flowAllPowerPoints(int32_t set);
// Spreads the sources across every common-point group until nothing changes.
void flowAllCommonPoints();

// 0 not powered, 1 between a line wire and the neutral of its set, 2 between
// two line wires of one set.
int32_t twoPointPowerSourceResult(int64_t maskA, int64_t maskB);
// Three-phase: 3 when a three-phase set reaches with all its phases, 2 when
// the best reaches with two, else 0. Otherwise 1 when some set reaches with
// its wires 1, 2 and 3, else 0.
int32_t threePointPowerSourceResult(int64_t maskA, int64_t maskB, int64_t maskC, bool threePhase);

} // namespace rw16
