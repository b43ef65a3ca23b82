#pragma once
// What the Environment Options dialog decides, as plain functions: the rule
// that couples the two crossover styles, the ranges of its number boxes,
// the file name extension it accepts, the snap-grid sample, and the
// lowering of crossover marks the engine no longer offers.

#include <cstdint>
#include <string_view>

#include <QImage>

namespace relaywright {

// A crossing that connects: 0 plain, 1 with a dot. One that does not: 0 a
// hop, 1 a gap, which only the dotted connection allows.
struct CrossoverStyles {
    int32_t connection = 0;
    int32_t noConnection = 0;
    bool gapAllowed = false; // the non-connecting button 1 is enabled
    bool operator==(const CrossoverStyles&) const = default;
};
// Connecting style 1 keeps the chosen non-connecting style and allows the
// gap; style 0 (or any other) forces the non-connecting style to 0.
CrossoverStyles coupledCrossoverStyles(int32_t connection, int32_t noConnection);

// The snap grid's spacing: 2 to 50 pixels at zoom 1.
inline constexpr int32_t kSnapSpacingMin = 2, kSnapSpacingMax = 50;
// The minutes between auto-saves: 1 to 99 (the range the settings read).
inline constexpr int32_t kAutoSaveMinutesMin = 1, kAutoSaveMinutesMax = 99;

// A default diagram file name extension: one to three letters or digits,
// blanks around it ignored.
bool validDiagramFileExtension(std::string_view text);
inline constexpr const char* kExtensionMessage =
    "The default diagram file name extension must have one to three letters or digits.";

// The grid sample: white, with a dot of the grid colour at every (x, y) from
// (1, 1) stepping by the spacings (RGB colour 0x00BBGGRR).
QImage snapGridSample(int width, int height, int32_t spacingX, int32_t spacingY, int32_t colour);

// Lowers every crossover mark of the diagram (rungs and columns from 1 to
// the diagram's size) that exceeds the engine's number of crossover
// variants to that number; answers how many it lowered.
int32_t LowerCrossoverMarksToMaximum();

} // namespace relaywright
