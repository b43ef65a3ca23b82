#pragma once
// The settings the main program hands to the engine and reads back: folders,
// colour schemes, the sixteen QB colours, layer switches, modified flags,
// rung-number settings, window choices, the diagram size, scroll positions and
// the rung-usage table. Every other module reads them through these functions.

#include "engine/model/engine_array.h"

#include <array>
#include <cstdint>
#include <string>

namespace rw16 {

// Colour schemes: 0 the screen, 1 printing. 64 little-endian 32-bit words.
inline constexpr int32_t kScreenScheme = 0;
inline constexpr int32_t kPrintScheme = 1;
inline constexpr size_t kColorSchemeSize = 256;
using ColorScheme = std::array<uint8_t, kColorSchemeSize>;
// Words 13..28 of a scheme hold its sixteen basic colours.
inline constexpr int32_t kSchemeBasicColorWord = 13;
inline constexpr int32_t kBasicColorCount = 16;

struct ColorParts {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

struct LayerSwitches {
    int32_t gridShown = 0;
    int32_t drawingShown = 0;
    int32_t gridLocked = 0;
    int32_t drawingLocked = 0;
};

struct DiagramExtent {
    int32_t rungs = 0;
    int32_t columns = 0;
};

// Six 16-bit values per rung. Record r >= 1: value 2 + p the first and 4 + p
// the last used column of plane p (-1 when empty). Record 0: value 2 the top
// used rung, 3 the leftmost column, 4 the bottom rung, 5 the rightmost column.
using RungUsage = std::array<int16_t, 6>;

const std::string& programFolder();
const std::string& temporaryFolder();

// Nullptr outside schemes 0..1.
const ColorScheme* colorScheme(int32_t scheme);
// Word n (0..63) of a scheme; 0 outside the bounds.
int32_t schemeWord(int32_t scheme, int32_t word);

// 0 outside 0..15.
int32_t qbColor(int32_t index);
ColorParts qbColorParts(int32_t index);

const LayerSwitches& layerSwitches();

// The engine's own edit operations mark the diagram as changed.
void markDiagramModified();

int32_t rungNumberFontSize();
int32_t rungNumberJustification();
int32_t lastWindowUsed();
int32_t splitScreenType();
// The hidden text box the text painters measure with.
int32_t formatTextWindow();

DiagramExtent diagramExtent();

// 0 outside windows 0..1.
int32_t verticalScroll(int32_t window);
int32_t horizontalScroll(int32_t window);

EngineArray<RungUsage>& rungUsageTable();

// The index (from 1) of the first element from 1 up to the upper bound that
// equals the value; 0 when none does. Element 0 is never examined.
int32_t findLongArrayIndex(const EngineArray<int32_t>& table, int32_t value);

} // namespace rw16
