#pragma once
// Older diagram file versions (1.03 to 1.13): the versions at which the
// sections of the file changed, and the upgrades the reader applies so that
// an older file loads into the tables' current forms. The reader decides
// which form a section has; the functions here convert what it read.
// Versions are float32 values and are compared as such.

#include "engine/model/engine_array.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/texts_and_fonts.h"
#include "shared/records/power.h"

#include <cstdint>

namespace rw16::diagramfile {

inline constexpr float kVersion103 = 1.03f;
inline constexpr float kVersion104 = 1.04f; // multi-cell symbols
inline constexpr float kVersion105 = 1.05f; // 57-byte cells, switch groups, grid references
inline constexpr float kVersion108 = 1.08f; // access block, wire labels, documents, ID-box texts
inline constexpr float kVersion109 = 1.09f; // 76-byte power points, 200-byte symbols, breaker groups
inline constexpr float kVersion110 = 1.10f; // 52-byte drawing objects
inline constexpr float kVersion111 = 1.11f; // wide styles and drawing objects, script steps
inline constexpr float kVersion112 = 1.12f; // current defect codes, troubleshooting log
inline constexpr float kVersion113 = 1.13f; // jumper clips
inline constexpr float kVersion114 = 1.14f; // 61-byte cells, last export name

// Older files store three power points per set; the table holds four.
inline constexpr int32_t kOldPointsPerSet = 3;
inline constexpr int32_t kPointsPerSet = 4;

// The table size for a stored count of three-point sets.
int32_t upgradedPowerPointCount(int32_t storedCount);
// Widens the 19-byte point `old` into element i of the table, or, for the
// fourth point of a set (not stored), makes it from element i - 1.
void upgradeStoredPowerPoint(rw::PowerPointPacked old, EngineArray<rw::POWERPOINT>& points, int32_t i);
void addFourthPowerPoint(EngineArray<rw::POWERPOINT>& points, int32_t i);
bool isFourthPowerPoint(int32_t i);
// Older files hold a basic colour number 0..15 (a number outside is taken
// as the nearest one) in place of the colour.
void upgradePowerPointColours(EngineArray<rw::POWERPOINT>& points);
// The first power point of a transformer, counted in three-point sets.
void upgradeTransformerFirstPoint(rw::XfmrPacked& transformer);
// The defect byte of files before 1.12.
void upgradeDefectCode(PackedCell& cell);

// After the load of a file up to 1.05: the twelve standard channels, and a
// channel for every symbol cell by its symbol's class type.
void setStandardSoundChannels();
// Before 1.08 wire texts were numbered texts of their own (1..T in
// `oldWireTexts`). The first pass gives each wire cell's text to a new
// description; the second appends the texts other cells still name to the
// ID-box texts. A number outside 1..T is taken as none.
void moveOldWireTextsToDescriptions(const TextArray& oldWireTexts);
void moveOldWireTextsToIdBoxes(const TextArray& oldWireTexts);

} // namespace rw16::diagramfile
