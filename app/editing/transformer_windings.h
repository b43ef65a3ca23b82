#pragma once
// What the three transformer dialogs show for a transformer's style and
// primary winding type: which winding pictures (winding_pictures.h), which
// wire-colour lists, label boxes and flow-colour panels, and the rule by
// which the chosen wire colours are stored. Plain functions of their inputs.

#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

namespace relaywright {

// Transformer styles as the Components menu makes them.
namespace xfmrstyle {
inline constexpr int32_t kTwoWire = 4, kCurrentTransformer = 5, kStandard = 6;
inline constexpr int32_t kParallelParallel = 8, kSeriesParallel = 9, kSeriesSeries = 10, kParallelSeries = 11;
} // namespace xfmrstyle

// The primary picture of a winding type: 3 single, 4 series, 5 parallel; 0 none.
int32_t primaryWindingPicture(int32_t windingType);

// ---- The wire colours dialog ---------------------------------------------------
// Lists 0..5: first cell first and second side, middle cell, last cell.
struct WireColourLayout {
    int32_t primary = 0, secondary = 0; // picture numbers, 0 none
    std::array<bool, 6> listsInUse{};
    int32_t secondaryShift = 0; // pixels the secondary moves left
};
WireColourLayout wireColourLayoutOf(int32_t style, int32_t windingType);

// The colours Ok stores, from the chosen ones (0 for a list without a
// choice): the middle cell's one chosen colour serves both its sides.
std::array<int32_t, 6> storedWireColours(std::array<int32_t, 6> chosen);

// ---- The connection labels and flow colours dialogs ----------------------------
struct LabelLayout {
    int32_t primary = 0, secondary = 0; // picture numbers, 0 none
    int32_t labelTop = 0;                // t: the top of label boxes 1..4
    // Positions in the picture; none for a hidden box. Index 1..7 (0 unused).
    std::array<std::optional<QPoint>, 8> boxes{};
    bool colourPanel1 = false; // the flow-colour dialog's middle panel
    int32_t secondaryShift = 0;
};
LabelLayout labelLayoutOf(int32_t style, int32_t windingType);

} // namespace relaywright
