// What the transformer dialogs show for each style and winding type, and the
// colours their Ok stores: tables over the plain rules.

#include "app/editing/transformer_windings.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using Lists = std::array<bool, 6>;

// Each row gives a style and winding type with the picture numbers, the colour lists in use and
// the shift expected for them. For style 5 the winding type chooses the primary picture, 3, 4 or 5
// for types 0, 1 and 2, while the secondary stays 53.
TEST(TransformerWindings, TheWireColourDialogsPicturesAndListsByStyle)
{
    const struct {
        int32_t style, windingType;
        int32_t primary, secondary;
        Lists lists;
        int32_t shift;
    } cases[] = {
        {6, 0, 2, 6, {true, true, true, true, true, true}, 4},
        {8, 0, 4, 52, {true, true, false, false, true, true}, 0},
        {9, 0, 4, 51, {true, true, false, false, true, true}, 0},
        {10, 0, 5, 51, {true, true, false, false, true, true}, 0},
        {11, 0, 5, 52, {true, true, false, false, true, true}, 0},
        {5, 0, 3, 53, {true, true, false, true, true, true}, 0},
        {5, 1, 4, 53, {true, true, false, true, true, true}, 0},
        {5, 2, 5, 53, {true, true, false, true, true, true}, 0},
        {4, 2, 5, 54, {true, true, false, false, true, true}, 0},
        {7, 1, 4, 0, {true, true, false, false, true, true}, 0},
        {7, 3, 0, 0, {true, true, false, false, true, true}, 0},
    };
    for (const auto& c : cases) {
        const WireColourLayout layout = wireColourLayoutOf(c.style, c.windingType);
        // The checks go on after a failure, so each one prints style and winding type to tell
        // which row went wrong.
        EXPECT_EQ(layout.primary, c.primary) << c.style << "/" << c.windingType;
        EXPECT_EQ(layout.secondary, c.secondary) << c.style << "/" << c.windingType;
        EXPECT_EQ(layout.listsInUse, c.lists) << c.style << "/" << c.windingType;
        EXPECT_EQ(layout.secondaryShift, c.shift) << c.style << "/" << c.windingType;
    }
}

// The third and fourth colours are the two middle sides, and 0 means none chosen. A single choice
// is copied to the other side: 0 and 7 become 7 and 7. Two choices are both kept, and with none
// chosen both stay 0.
TEST(TransformerWindings, OneChosenMiddleColourServesBothMiddleSides)
{
    using C = std::array<int32_t, 6>;
    EXPECT_EQ(storedWireColours(C{1, 2, 0, 7, 3, 4}), (C{1, 2, 7, 7, 3, 4}));
    EXPECT_EQ(storedWireColours(C{1, 2, 5, 0, 3, 4}), (C{1, 2, 5, 5, 3, 4}));
    EXPECT_EQ(storedWireColours(C{1, 2, 5, 6, 3, 4}), (C{1, 2, 5, 6, 3, 4}));
    EXPECT_EQ(storedWireColours(C{0, 0, 0, 0, 0, 0}), (C{0, 0, 0, 0, 0, 0}));
}

TEST(TransformerWindings, TheLabelAndFlowColourDialogsByStyle)
{
    // An empty position means that the box is not shown, so a hidden box and one at a wrong place
    // both fail the same comparison.
    const std::optional<QPoint> hidden;
    const struct {
        int32_t style, windingType;
        int32_t primary, secondary, shift;
        std::optional<QPoint> box2, box3, box6;
        bool panel1;
    } cases[] = {
        {6, 0, 2, 6, 4, QPoint(107, 13), hidden, QPoint(111, 44), true},
        {8, 0, 4, 52, 0, QPoint(107, 13), QPoint(145, 13), hidden, false},
        {9, 0, 4, 51, 0, QPoint(107, 13), QPoint(145, 13), hidden, false},
        {10, 0, 5, 51, 0, QPoint(107, 13), QPoint(145, 13), hidden, false},
        {11, 0, 5, 52, 0, QPoint(107, 13), QPoint(145, 13), hidden, false},
        {5, 0, 3, 6, 4, hidden, hidden, QPoint(111, 44), true},
        {5, 2, 5, 6, 4, QPoint(107, 6), QPoint(145, 6), QPoint(111, 44), true},
        {4, 1, 4, 7, 4, QPoint(107, 6), QPoint(145, 6), hidden, false},
        {4, 0, 3, 7, 4, hidden, hidden, hidden, false},
        {7, 0, 3, 0, 4, hidden, hidden, QPoint(111, 44), false},
    };
    // Style 5 shows how the winding type matters: type 0 hides boxes 2 and 3, while type 2 shows
    // them at height 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.windingType));
        const LabelLayout layout = labelLayoutOf(c.style, c.windingType);
        EXPECT_EQ(layout.primary, c.primary);
        EXPECT_EQ(layout.secondary, c.secondary);
        EXPECT_EQ(layout.secondaryShift, c.shift);
        EXPECT_EQ(layout.boxes[2], c.box2);
        EXPECT_EQ(layout.boxes[3], c.box3);
        EXPECT_EQ(layout.boxes[6], c.box6);
        EXPECT_EQ(layout.colourPanel1, c.panel1);
        // Boxes 1, 4, 5 and 7 have the same place across in each row, so they are not in the
        // table. Boxes 1 and 4 sit at height 13 for winding type 0 and move up to 6 for the
        // others; boxes 5 and 7 stay at 44.
        const int t = c.windingType != 0 ? 6 : 13;
        EXPECT_EQ(layout.boxes[1], QPoint(66, t));
        EXPECT_EQ(layout.boxes[4], QPoint(186, t));
        EXPECT_EQ(layout.boxes[5], QPoint(69, 44));
        EXPECT_EQ(layout.boxes[7], QPoint(189, 44));
    }
}

} // namespace
} // namespace relaywright
