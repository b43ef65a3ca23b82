#include "engine/model/ladder_joints.h"

#include "engine/model/constants.h"

namespace rw16 {
namespace {

// Plane 0 (vertical): lines 1 and 2 leave the top corners upwards, 3 and 4 the
// bottom corners downwards, towards the horizontal cells above and below.
constexpr std::array<ExtraLineFacing, 4> kVerticalFacings{{
    {0, -1, -1, 4, true},
    {2, -1, 0, 0, true},
    {4, 0, -1, 6, false},
    {6, 0, 0, 2, false},
}};

// Plane 1 (horizontal): lines 1 and 2 leave the left corners leftwards, 3 and
// 4 the right corners rightwards, towards the vertical cells beside them.
constexpr std::array<ExtraLineFacing, 4> kHorizontalFacings{{
    {0, 1, 0, 2, true},
    {2, 0, 0, 6, true},
    {4, 1, 1, 0, false},
    {6, 0, 1, 4, false},
}};

} // namespace

const std::array<ExtraLineFacing, 4>& extraLineFacings(int32_t plane)
{
    return plane == kVerticalPlane ? kVerticalFacings : kHorizontalFacings;
}

std::vector<CellAddress> adjoiningCells(CellAddress cell, int32_t rungs, int32_t columns)
{
    std::vector<CellAddress> order;
    forEachAdjoiningCell(cell, rungs, columns, [&](CellAddress a) { order.push_back(a); });
    return order;
}

} // namespace rw16
