// The plain rules of moving blocks, rungs and columns and of modules, as
// tables: where a dragged block may go, the insert/delete window's captions
// and number checks, the transformer refusals, the rung-number box and the
// module kinds with their loader messages.

#include "app/editing/block_move.h"
#include "app/editing/multicell_components.h"
#include "app/editing/rung_number_dialog.h"
#include "app/editing/rungs_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace relaywright {
namespace {

// Each axis is clamped by itself, so a candidate that is wrong in rung only keeps its column. The
// highest first rung is 50 - 3 + 1 = 48 and the highest first column is 15 - 4 + 1 = 12.
TEST(BlockDragRules, ThePlaceStaysInsideTheGridForTheBlocksSpan)
{
    const BlockBounds bounds{3, 4, 50, 15}; // 3 rungs, 4 columns high and wide
    struct Case {
        BlockPlace candidate, expected;
    };
    // The pair (49, 13) is one too far on both axes and becomes (48, 12), while (48, 12) itself
    // must pass unchanged. (-7, 20) leaves the grid on opposite sides at once and gives (1, 12).
    const Case cases[] = {
        {{10, 5}, {10, 5}}, {{0, -2}, {1, 1}}, {{49, 13}, {48, 12}}, {{48, 12}, {48, 12}}, {{-7, 20}, {1, 12}}};
    for (const Case& c : cases)
        EXPECT_EQ(clampBlockPlace(c.candidate, bounds), c.expected) << c.candidate.rung << "," << c.candidate.column;
    // A block of every column stays in column 1.
    EXPECT_EQ(clampBlockPlace({5, 3}, BlockBounds{2, 15, 50, 15}), (BlockPlace{5, 1}));
}

TEST(BlockDragRules, AFrameStepPastTheMarginKeepsThatAxisOnly)
{
    // Pitch 40 x 30 (steps of 39 and 29 pixels), diagram 600 x 900, margin 10.
    const FrameLimits limits{40, 30, 600, 900, 10};
    // The edges are left, top, right and bottom, and the last two are exclusive: the last pixels
    // are 199 and 149, and the far-side checks count from those.
    const int32_t frame[4] = {50, 40, 200, 150};
    struct Case {
        BlockPlace candidate, expected;
        const char* why;
    };
    // The block stands at (5, 5), so a refused axis shows up as a 5 in the expected place. A step
    // is one pixel less than the pitch: column 15 is ten steps of 39, rung 30 is 25 steps of 29.
    const Case cases[] = {
        {{6, 6}, {6, 6}, "inside"},
        {{4, 4}, {4, 4}, "left 50 - 39 = 11 and top 40 - 29 = 11 stay above the margin"},
        {{5, 3}, {5, 5}, "left 50 - 78 < 10 keeps the column"},
        {{3, 6}, {5, 6}, "top 40 - 58 < 10 keeps the rung, the column moves"},
        {{5, 15}, {5, 15}, "last pixel 199 + 390 = 589"},
        {{5, 16}, {5, 5}, "last pixel 199 + 429 > 590 keeps the column"},
        {{30, 9}, {30, 9}, "bottom 149 + 725 = 874 <= 890"},
        {{31, 9}, {5, 9}, "bottom 149 + 754 > 890 keeps the rung"},
    };
    for (const Case& c : cases) EXPECT_EQ(nextFramePlace(frame, {5, 5}, c.candidate, limits), c.expected) << c.why;
    // The exclusive right edge may reach one past the limit, not two.
    const int32_t atLimit[4] = {50, 40, 201, 150}, pastLimit[4] = {50, 40, 202, 150};
    // Last pixel 200 + 390 = 590 is exactly 600 - 10 and still passes.
    EXPECT_EQ(nextFramePlace(atLimit, {5, 5}, {5, 15}, limits), (BlockPlace{5, 15}));
    // One pixel wider gives 201 + 390 = 591, so the column falls back to 5.
    EXPECT_EQ(nextFramePlace(pastLimit, {5, 5}, {5, 15}, limits), (BlockPlace{5, 5}));
}

TEST(PositionWindowRules, CaptionsMaximaAndNumbers)
{
    // The first argument chooses insert (0) or delete (1), the second rung (0) or column (1).
    // RunPositionCommand takes its first two arguments in the same order.
    EXPECT_EQ(positionOkCaption(0, 0), "Insert Rung");
    EXPECT_EQ(positionOkCaption(1, 0), "Delete Rung");
    EXPECT_EQ(positionOkCaption(0, 1), "Insert Column");
    EXPECT_EQ(positionOkCaption(1, 1), "Delete Column");
    // The maximum is one less than the size of the grid, 50 - 1 and 15 - 1, so the check turns
    // away the number of the last line.
    EXPECT_EQ(positionMaximum(0, 50, 15), 49);
    EXPECT_EQ(positionMaximum(1, 50, 15), 14);
    EXPECT_EQ(positionMaximumText(49), "(Maximum = 49)");

    const std::optional<std::string> valid;
    const std::string invalid = "Please enter a valid number.", tooLarge = "The value cannot exceed 49.";
    struct Case {
        const char* typed;
        std::optional<std::string> refusal;
    };
    // Blanks around a number are ignored. Zero and negative numbers count as invalid, not as out
    // of range. The 23-digit entry fits no 64-bit integer and must still be answered as too large,
    // so a failed conversion alone cannot decide for "invalid".
    const Case cases[] = {{"1", valid},          {"49", valid},           {" 7 ", valid},
                          {"", invalid},         {"0", invalid},          {"-3", invalid},
                          {"1.5", invalid},      {"abc", invalid},        {"50", tooLarge},
                          {"999999999", tooLarge}, {"99999999999999999999999", tooLarge}};
    for (const Case& c : cases) EXPECT_EQ(positionNumberRefusal(c.typed, 49), c.refusal) << '"' << c.typed << '"';
}

TEST(RungColumnRules, TransformersRefuseTheLinesThatWouldSplitThem)
{
    // The flags tell which parts of a transformer the line meets: its first end, its middle, its
    // last end. Insertion pushes the line itself onward, so only the middle and the last end would
    // be torn from cells that stay behind.
    const TransformerParts none{}, firstEnd{true, false, false}, middle{false, true, false}, lastEnd{false, false, true};
    EXPECT_FALSE(transformerRefusesInsertion(none));
    EXPECT_FALSE(transformerRefusesInsertion(firstEnd)) << "a new line before the transformer moves it whole";
    EXPECT_TRUE(transformerRefusesInsertion(middle));
    EXPECT_TRUE(transformerRefusesInsertion(lastEnd));
    EXPECT_FALSE(transformerRefusesDeletion(none));
    // Deletion has no harmless part, because removing any of the three cells breaks the
    // transformer.
    for (const TransformerParts& parts : {firstEnd, middle, lastEnd}) EXPECT_TRUE(transformerRefusesDeletion(parts));

    // A rung can only cut a vertical transformer and a column only a horizontal one, so the
    // orientation word follows from the kind of line.
    EXPECT_EQ(transformerInsertionMessage(GridLine::Rung, 7),
              "Rung 7 intersects one or more vertical transformers. Transformers cannot be split in half. Reposition "
              "any transformers that this rung intersects before inserting an empty rung here.");
    EXPECT_EQ(transformerDeletionMessage(GridLine::Column, 3),
              "Column 3 contains part of a horizontal transformer. Move or delete the transformer manually before "
              "deleting this column.");
    EXPECT_EQ(multiCellInsertionMessage(GridLine::Column, 4, "PLC Input Module - 8 Inputs"),
              "Column 4 intersects the PLC Input Module - 8 Inputs. This item cannot be split in half. You will need to "
              "reposition it before attempting to insert an empty column here.");
}

TEST(RungNumberRules, OnlyDigitsMakeANumber)
{
    // 98000 is also the largest number the options window accepts.
    EXPECT_EQ(typedRungNumber("98000"), 98000);
    EXPECT_EQ(typedRungNumber("7"), 7);
    EXPECT_EQ(typedRungNumber(""), std::nullopt);
    // The automatic text gives no number, just as an empty box does, and so cannot be confused
    // with a typed value.
    EXPECT_EQ(typedRungNumber(std::string(kRungNumberAutoText)), std::nullopt);
    // A digit prefix is not enough: the whole text is refused, not read as 12.
    EXPECT_EQ(typedRungNumber("12a"), std::nullopt);
}

TEST(ModuleRules, KindsAndLoaderMessages)
{
    struct Case {
        int32_t kind, mode, slot, fileKind, undo;
    };
    // The file kind is the kind plus one, but the undo kinds do not follow the same order: kind 0
    // has 14 and kind 1 has 13. They cannot be computed from the kind.
    for (const Case& c : {Case{0, 26, 17, 1, 14}, Case{1, 27, 18, 2, 13}, Case{2, 28, 19, 3, 15}, Case{3, 29, 20, 4, 16}}) {
        const std::optional<MultiCellComponentKind> kind = multiCellComponentKind(c.kind);
        // The fatal check comes first because the lines below dereference the optional.
        ASSERT_TRUE(kind) << c.kind;
        EXPECT_EQ(kind->browserMode, c.mode);
        EXPECT_EQ(kind->fileSlot, c.slot);
        EXPECT_EQ(kind->fileKind, c.fileKind);
        EXPECT_EQ(kind->undoKind, c.undo);
    }
    EXPECT_FALSE(multiCellComponentKind(4));
    EXPECT_FALSE(multiCellComponentKind(-1));

    // The second argument is the file kind, 1 to 4, not the component kind, 0 to 3. It selects the
    // wording for result -2.
    EXPECT_EQ(multiCellLoadMessage(-2, 1), "This is not a valid PLC I/O file.");
    EXPECT_EQ(multiCellLoadMessage(-2, 2), "This is not a valid terminal strip file.");
    EXPECT_EQ(multiCellLoadMessage(-2, 3), "This is not a variable speed drive file.");
    EXPECT_EQ(multiCellLoadMessage(-2, 4), "This is not a soft starter file.");
    EXPECT_NE(multiCellLoadMessage(-6, 1).find("size of your diagram."), std::string::npos);
    EXPECT_NE(multiCellLoadMessage(-3, 2).find("must be upgraded"), std::string::npos);
    // These results give an empty text, which is different from a missing entry: the function
    // returns a string for them too.
    for (int32_t silent : {0, -1, -4, -5}) EXPECT_EQ(multiCellLoadMessage(silent, 1), "") << silent;
}

} // namespace
} // namespace relaywright
