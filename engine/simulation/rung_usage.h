#pragma once
// The rung-usage table (`rungUsageTable()`, six 16-bit words per rung): for
// rung R, word 0/1 the first/last used column over both planes, word 2+p the
// first and word 4+p the last used column of plane p (0 and -1 when none);
// entry 0 the diagram extent: word 2 the top rung, 3 the leftmost column,
// 4 the bottom rung, 5 the rightmost column (0, 0, -1, -1 when empty). A cell
// is used when it has a symbol pointer or a line code.

#include "engine/model/ladder_cells.h"

#include <algorithm>
#include <cstdint>

namespace rw16 {

// The words of the records, named for every reader of the table.
namespace rungusage {
// A rung's record.
inline constexpr int32_t kFirstOverall = 0;
inline constexpr int32_t kLastOverall = 1;
inline constexpr int32_t kFirstOfPlane = 2; // + plane
inline constexpr int32_t kLastOfPlane = 4;  // + plane
// Entry 0, the diagram extent.
inline constexpr int32_t kTopRung = 2;
inline constexpr int32_t kLeftmostColumn = 3;
inline constexpr int32_t kBottomRung = 4;
inline constexpr int32_t kRightmostColumn = 5;
} // namespace rungusage

// The first and last used column 1..columns of the rung's plane; 0 when none.
int32_t firstUsedColumn(int32_t rung, int32_t plane);
int32_t lastUsedColumn(int32_t rung, int32_t plane);

// Recomputes the plane's words of the rung (both planes of every rung when
// rung < 1), that rung's words 0 and 1, then entry 0.
void updateRungUsage(int32_t rung, int32_t plane);

// Sets the status word of every used cell whose symbol has the class type.
void setAllStatusWords(int32_t classType, int32_t value);

// The word (0..5) of the rung's record; 0 outside the table.
int32_t rungUsageWord(int32_t rung, int32_t word);

// Visits the used area as the table describes it: rungs from the top to the
// bottom rung of entry 0, plane 0 before plane 1, and each rung's first to
// last used column of that plane. `visit(CellAddress, PackedCell&)`.
template <typename Visit>
void forEachUsedCell(Visit visit)
{
    using namespace rungusage;
    for (int32_t r = std::max(1, rungUsageWord(0, kTopRung)); r <= rungUsageWord(0, kBottomRung); ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = std::max(1, rungUsageWord(r, kFirstOfPlane + p)); c <= rungUsageWord(r, kLastOfPlane + p);
                 ++c)
                if (PackedCell* cell = ladderCell(r, p, c)) visit(CellAddress{r, p, c}, *cell);
}

} // namespace rw16
