#pragma once
// Runs of connecting lines along one row of cells of a plane: a rung line
// (horizontal cells, indexed by column) or a column line (vertical cells,
// indexed by rung). Every cell of a row has three parts: its left/top stub,
// its body and its right/bottom stub; a run end kind says which part an end
// is. A run never passes a cell that does not match the target state, a
// fixed stub (line flag bit 1) or a stop stub (line flag bit 3).

#include <cstdint>
#include <vector>

namespace relaywright {

// Run end kinds (the hot-area kinds 1, 7 and 8, and 12 and 13 for a stub
// whose flag bit 3 stops the run there).
inline constexpr int32_t kRunBody = 1;
inline constexpr int32_t kRunLeftTopStub = 7;
inline constexpr int32_t kRunRightBottomStub = 8;
inline constexpr int32_t kRunLeftTopStop = 12;
inline constexpr int32_t kRunRightBottomStop = 13;

// The value a part keeps in a BuildLineRunCells triple.
inline constexpr int32_t kKeepPart = -999;

// Line byte flags.
inline constexpr int32_t kLinePresent = 1;   // bit 0
inline constexpr int32_t kLineFixed = 2;     // bit 1: a symbol stub that never takes a run
inline constexpr int32_t kLineStopsRun = 8;  // bit 3: a run ends at this stub

// The number of a part within the run first..last: (index - first) x 3 + 1,
// 2 or 3 for the left/top stub, body and right/bottom stub; 0 when the run is
// empty, the index outside it or the kind not a run end kind.
int32_t RunPosition(int32_t first, int32_t last, int32_t index, int32_t kind);

struct LineRun {
    int32_t first = 0;
    int32_t firstKind = 0;
    int32_t last = 0;
    int32_t lastKind = 0;
};

// The run through the part `kind` of cell (rung, plane, column) that drawing
// (erase 0: empty cells, absent lines) or erasing (erase non-zero: wire cells,
// present lines) can cover. A start that cannot begin a run gives first =
// last = the start index with both kinds 0 (no range).
void ScanLineRun(int32_t rung, int32_t plane, int32_t column, int32_t kind, int32_t erase, int32_t& first,
                 int32_t& firstKind, int32_t& last, int32_t& lastKind);
LineRun ScanLineRun(int32_t rung, int32_t plane, int32_t column, int32_t kind, int32_t erase);

// What one cell of a run gets: each part the value or kKeepPart.
struct LineRunCell {
    int32_t index = 0;
    int32_t leftTop = kKeepPart;
    int32_t mode = kKeepPart;
    int32_t rightBottom = kKeepPart;
    bool operator==(const LineRunCell&) const = default;
};

// One triple per cell from the lower to the higher index of a run from part
// fromKind of cell `from` to part toKind of cell `to`; value non-zero draws,
// 0 erases. Nothing when either index is below 1.
void BuildLineRunCells(int32_t from, int32_t fromKind, int32_t to, int32_t toKind, int32_t value,
                       std::vector<LineRunCell>& list);

} // namespace relaywright
