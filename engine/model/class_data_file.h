#pragma once
// The symbol classes: the class records, the connection descriptions, the
// test-spot table, the word table and the line-code records, filled once at
// start-up from the class data file (layout: data/classes/class_data_file.h).
//
// The reader checks every count and text length against the bytes left in
// the file before it dimensions anything, and loads into staging tables that
// replace the engine's only when the whole file was read: a short or hostile
// file is refused with a run-time error number and leaves the tables as they
// were.

#include "data/classes/class_data_file.h"
#include "engine/model/constants.h"
#include "engine/model/engine_array.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rw16 {

using ConnectionDescriptions = std::array<std::string, rw::classdata::kConnectionsPerClass>;

// Results of a load besides a run-time error number.
inline constexpr int32_t kClassDataLoaded = 1;
inline constexpr int32_t kClassDataTrailerWrong = 2;

// Reads the class data file at `path`: 1, 2 (read, but the trailer does not
// round to 12346) or the run-time error number of the failed step.
int32_t loadClassDataFile(const std::string& path);
// The same over the file's bytes.
int32_t loadClassData(std::span<const uint8_t> bytes);

EngineArray<rw::CLASSRECORD>& classRecords();
// Connection n (1..6) of a class; nullptr outside the table.
std::string* connectionDescription(int32_t connection, int32_t symbolClass);
// Test spot (first, second, point 1..S); nullptr outside the table.
const rw::classdata::TestSpot* testSpot(int32_t first, int32_t second, int32_t point);
const EngineArray<int16_t>& classDataWords();

// MaxFrames of a class; 0 when the class is not in the table.
int32_t classMaxFrames(int32_t symbolClass);

} // namespace rw16
