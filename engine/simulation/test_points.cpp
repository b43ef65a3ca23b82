/*
 * Keeps a table, sized to the used area, that tells where each symbol's terminals lie after
 * turning or mirroring. The full rebuild sizes the table and then fills it from the grid; single
 * updates and lookups depend on that size, so before the first rebuild updates are dropped and
 * lookups give zeros.
 */
#include "engine/simulation/test_points.h"

#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"

#include <algorithm>
#include <new>
#include <vector>

namespace rw16 {
namespace {

constexpr uint8_t kRotatedHalfTurn = 0x01;
constexpr uint8_t kMirroredTopBottom = 0x04;
constexpr uint8_t kMirroredLeftRight = 0x08;

constexpr TestPointOrder kStraight{1, 2, 3, 4, 5, 6};
// Read by index: terminal 1 lies at point 4, terminal 2 at point 3. This equals exchanging both
// the ends and the sides.
constexpr TestPointOrder kHalfTurn{4, 3, 2, 1, 6, 5};
constexpr TestPointOrder kEndsExchanged{3, 4, 1, 2, 6, 5};
constexpr TestPointOrder kSidesExchanged{2, 1, 4, 3, 5, 6};

// Orders of the cells 1..rungs x 0..1 x 1..columns, rung fastest.
struct TestPointTable {
    int32_t rungs = 0;
    int32_t columns = 0;
    std::vector<TestPointOrder> orders;

    TestPointOrder* at(CellAddress a)
    {
        if (a.rung < 1 || a.rung > rungs || a.plane < 0 || a.plane > 1 || a.column < 1 || a.column > columns)
            return nullptr;
        const auto r = static_cast<size_t>(a.rung - 1);
        const auto p = static_cast<size_t>(a.plane);
        const auto c = static_cast<size_t>(a.column - 1);
        const auto rungCount = static_cast<size_t>(rungs);
        // With 10 rungs, the cell at rung 3, plane 1, column 2 has index 2 + 10 * (1 + 2 * 1) =
        // 32.
        return &orders[r + rungCount * (p + 2 * c)];
    }
};

TestPointTable table;

void dimToUsedArea()
{
    const int32_t rungs = std::max(0, rungUsageWord(0, rungusage::kBottomRung));
    const int32_t columns = std::max(0, rungUsageWord(0, rungusage::kRightmostColumn));
    table = {};
    try {
        table.orders.assign(static_cast<size_t>(rungs) * 2 * static_cast<size_t>(columns), TestPointOrder{});
        // The sizes are set after the allocation has succeeded, so at() cannot index orders that
        // do not exist.
        table.rungs = rungs;
        table.columns = columns;
    } catch (const std::bad_alloc&) {
        table = {};
    }
}

} // namespace

TestPointOrder testPointOrderFor(int32_t rotated, int32_t plane)
{
    const bool vertical = plane == kVerticalPlane;
    // The half turn is tested first and wins over mirror bits: 0x05 gives kHalfTurn.
    if (rotated & kRotatedHalfTurn) return kHalfTurn;
    // A vertical symbol has its ends at top and bottom, so this mirroring exchanges its ends, but
    // the sides of a horizontal one.
    if (rotated & kMirroredTopBottom) return vertical ? kEndsExchanged : kSidesExchanged;
    if (rotated & kMirroredLeftRight) return vertical ? kSidesExchanged : kEndsExchanged;
    return kStraight;
}

void setTestPointOrder(CellAddress cell)
{
    TestPointOrder* order = table.at(cell);
    const PackedCell* packed = ladderCell(cell);
    if (!order || !packed) return;
    *order = testPointOrderFor(cellValue(*packed, cellfield::kRotated), cell.plane);
}

void setAllTestPointOrders()
{
    dimToUsedArea();
    forEachUsedCell([](CellAddress at, const PackedCell& cell) {
        // Wires and empty cells keep the zeros from the sizing.
        if (cellValue(cell, cellfield::kSymbolCode) > 0) setTestPointOrder(at);
    });
}

TestPointOrder testPointOrder(CellAddress cell)
{
    const TestPointOrder* order = table.at(cell);
    return order ? *order : TestPointOrder{};
}

} // namespace rw16

using namespace rw16;

void SETTESTPOINTPTRS(int32_t rung, int32_t plane, int32_t column) { setTestPointOrder({rung, plane, column}); }
void SETALLTESTPOINTPTRS() { setAllTestPointOrders(); }
