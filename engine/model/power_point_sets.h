#pragma once
// Power-point sets (the supply terminals of a circuit) in the cell table and
// the power-point array, and the empty-cell finders the power-point and
// transformer operations share. A set is four consecutive records of the
// power-point array (set s: records 4s-3..4s); a transformer's secondary
// terminals are a set of their own, so sources and transformers together
// count against `kMostPowerSets`.

#include "engine/model/ladder_joints.h"
#include "shared/records/power.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rw16 {

inline constexpr int32_t kMostPowerSets = 15;

// Power types of a source set (the others are the kinds of transformers).
inline constexpr int32_t kSinglePhaseTwoWire = 1;
inline constexpr int32_t kSinglePhaseThreeWire = 2;
inline constexpr int32_t kThreePhase = 3;
inline constexpr int32_t kThreePhaseFourWire = 7;
inline bool isSourcePowerType(int32_t type) { return type <= kThreePhase || type == kThreePhaseFourWire; }

// Caption of the engine's warnings.
inline constexpr const char* kWarningCaption = "The Relaywright";
inline constexpr const char* kFifteenSetsMessage =
    "The total number of power points and transformers combined cannot exceed fifteen.";

// Shows a warning box (no owner, exclamation icon, OK) when `show`.
void showWarning(bool show, const char* text);

// Sets in the power-point array (its upper bound / 4; 0 before it exists).
int32_t powerSetCount();
// Grows the power-point array by one set of zeroed records and answers the
// index of its first record.
int32_t appendPowerSet();
// Terminal t (1..4) of set s; nullptr outside the array.
rw::POWERPOINT* powerSetRecord(int32_t set, int32_t terminal);
// The QB colour of index n as a flow colour.
int32_t qbFlowColour(int32_t index);

// Count empty cells in a row: direction 1 plane-0 cells along a rung, any
// other direction plane-1 cells down a column. The start is clamped into the
// diagram in both passes.
std::optional<std::vector<CellAddress>> findContiguousEmptyCells(int32_t count, int32_t direction,
                                                                 int32_t startRung, int32_t startColumn);
// The first `count` empty cells by rung, plane, column.
std::optional<std::vector<CellAddress>> findAnyEmptyCells(int32_t count);
// The next empty cell from the start (see GETNEXTEMPTYCELL).
std::optional<CellAddress> findNextEmptyCell(int32_t startRung, int32_t plane, int32_t startColumn);

// Removes set s: a source set's cells are erased, later sets move down
// (display ids lowered when `renumberDisplayIds`), and transformers whose set
// lay behind it are pointed at its new place.
void deletePowerSet(int32_t set, bool renumberDisplayIds);

// Installs the power-point and transformer readers of the cell queries and
// the flow colour of the symbol drawing.
void installCircuitTableReaders();

} // namespace rw16
