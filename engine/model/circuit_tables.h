#pragma once
// The power-point table (76-byte records, four to a set: set s holds records
// 4s-3..4s), the transformer table (packed 24-byte records) and the
// common-point table (packed 5-byte records, kept sorted by group) with its
// per-group range array. Entry 0 of each table is never used.

#include "engine/model/engine_array.h"
#include "shared/records/power.h"
#include "shared/records/symbol.h"

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kPointsPerPowerSet = 4;

EngineArray<rw::POWERPOINT>& powerPoints();
EngineArray<rw::XfmrPacked>& transformers();
EngineArray<rw::CommonPointPacked>& commonPoints();
EngineArray<rw::PTRRANGE>& commonPointRanges();

} // namespace rw16
