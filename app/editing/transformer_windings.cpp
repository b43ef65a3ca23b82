/*
 * Maps a transformer's style and winding type to what its dialogs show. Both layout functions test
 * the standard style first, then the four styles with fixed pictures, and only then use the
 * winding type to choose the primary. They keep no state, so equal inputs give equal layouts.
 */
#include "app/editing/transformer_windings.h"

namespace relaywright {

namespace {

using namespace xfmrstyle;

constexpr int32_t kWideSecondaryShift = 4;
constexpr int32_t kSecondaryLabelTop = 44;

struct StylePictures {
    int32_t style, primary, secondary;
};

// The styles with pictures of their own; the others take the primary of
// their winding type.
std::optional<StylePictures> fixedPictures(int32_t style)
{
    switch (style) {
    case kParallelParallel: return StylePictures{style, 4, 52};
    case kSeriesParallel: return StylePictures{style, 4, 51};
    case kSeriesSeries: return StylePictures{style, 5, 51};
    case kParallelSeries: return StylePictures{style, 5, 52};
    default: return std::nullopt;
    }
}

// The four fixed styles count whatever their winding type says, as their primary is picture 4 or
// 5, the same ones that types 1 and 2 get.
bool twoWindingPrimary(int32_t style, int32_t windingType)
{
    return fixedPictures(style).has_value() || windingType == 1 || windingType == 2;
}

} // namespace

int32_t primaryWindingPicture(int32_t windingType)
{
    switch (windingType) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 5;
    default: return 0;
    }
}

WireColourLayout wireColourLayoutOf(int32_t style, int32_t windingType)
{
    WireColourLayout layout;
    layout.listsInUse = {true, true, false, false, true, true};
    if (style == kStandard) {
        layout.primary = 2;
        layout.secondary = 6;
        layout.listsInUse[2] = layout.listsInUse[3] = true;
        layout.secondaryShift = kWideSecondaryShift;
    } else if (const auto fixed = fixedPictures(style)) {
        layout.primary = fixed->primary;
        layout.secondary = fixed->secondary;
    } else {
        layout.primary = primaryWindingPicture(windingType);
        if (style == kCurrentTransformer) {
            layout.secondary = 53;
            // Only the lower middle list is shown. List 2 then reports 0, and storedWireColours
            // copies the choice of list 3 into it.
            layout.listsInUse[3] = true;
        } else if (style == kTwoWire) {
            layout.secondary = 54;
        }
    }
    return layout;
}

std::array<int32_t, 6> storedWireColours(std::array<int32_t, 6> chosen)
{
    // A chosen pair (0, 12) is stored as (12, 12), and so is (12, 0). Two different non-zero
    // values stay as they are, and two zeros stay zero.
    if (chosen[2] == 0)
        chosen[2] = chosen[3];
    else if (chosen[3] == 0)
        chosen[3] = chosen[2];
    return chosen;
}

LabelLayout labelLayoutOf(int32_t style, int32_t windingType)
{
    LabelLayout layout;
    // Set by the winding type alone: type 0 puts the upper row at 13, any other at 6.
    layout.labelTop = windingType != 0 ? 6 : 13;
    const int32_t t = layout.labelTop;
    layout.boxes[1] = QPoint(66, t);
    layout.boxes[4] = QPoint(186, t);
    layout.boxes[5] = QPoint(69, kSecondaryLabelTop);
    layout.boxes[7] = QPoint(189, kSecondaryLabelTop);
    const QPoint centreTapLabel(111, kSecondaryLabelTop);
    if (twoWindingPrimary(style, windingType)) {
        layout.boxes[2] = QPoint(107, t);
        layout.boxes[3] = QPoint(145, t);
    }
    layout.secondaryShift = kWideSecondaryShift;
    if (style == kStandard) {
        layout.primary = 2;
        layout.secondary = 6;
        layout.boxes[2] = QPoint(107, t);
        // Box 3 may have been placed above for winding type 1 or 2. This style shows box 2 without
        // it, so it is cleared again.
        layout.boxes[3].reset();
        layout.boxes[6] = centreTapLabel;
        layout.colourPanel1 = true;
    } else if (const auto fixed = fixedPictures(style)) {
        layout.primary = fixed->primary;
        layout.secondary = fixed->secondary;
        layout.secondaryShift = 0;
    } else {
        layout.primary = primaryWindingPicture(windingType);
        if (style == kCurrentTransformer) {
            layout.secondary = 6;
            layout.boxes[6] = centreTapLabel;
            layout.colourPanel1 = true;
        } else if (style == kTwoWire) {
            layout.secondary = 7;
        } else {
            layout.boxes[6] = centreTapLabel; // where the form places it
        }
    }
    return layout;
}

} // namespace relaywright
