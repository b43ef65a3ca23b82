/*
 * Checks the rw16convert bit helpers against words worked out by hand. The set, clear, toggle,
 * change, shift and connecting-line calls alter the variable passed to them, so a check that needs
 * the original value must load it again. In the connecting-line byte the low four bits are the
 * current flags and the high four a saved copy. ROTATEEXTRALINESTYLEBITS instead returns its
 * result: it moves the six low bits among the line ends and leaves the top two alone.
 */
#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Rw16ConvertVersion, Is1601UnderItsOwnSymbol)
{
    EXPECT_EQ(RW16CONVERT_GETDLLVERSION(), 1601);
    EXPECT_EQ(rw16convert::GETDLLVERSION(), 1601);
}

// One word and bit number with the outcome of each operation, every outcome counted from the
// original word and not from the one before. For a bit outside 0 to 31 the word stays as it is and
// examines as 0.
struct BitCase {
    int32_t word;
    int32_t bit;
    int32_t examined;
    int32_t afterSet;
    int32_t afterClear;
    int32_t afterToggle;
};

TEST(Rw16ConvertBits, ExamineSetClearToggleTouchOnlyTheNamedBit)
{
    const BitCase cases[] = {
        {0, 0, 0, 1, 0, 1},
        {0x00F0, 4, 1, 0x00F0, 0x00E0, 0x00E0},
        {0x00F0, 3, 0, 0x00F8, 0x00F0, 0x00F8},
        {0, 15, 0, 0x8000, 0, 0x8000}, // a key state's "held" bit
        {INT32_MIN, 31, 1, INT32_MIN, 0, 0},
        {-1, 31, 1, -1, INT32_MAX, INT32_MAX},
        {0x1234, -1, 0, 0x1234, 0x1234, 0x1234}, // no bit outside 0..31
        {0x1234, 32, 0, 0x1234, 0x1234, 0x1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " bit " << c.bit);
        EXPECT_EQ(EXAMINEBIT(c.word, c.bit), c.examined);
        int32_t word = c.word;
        SETBIT(word, c.bit);
        EXPECT_EQ(word, c.afterSet);
        word = c.word;
        CLEARBIT(word, c.bit);
        EXPECT_EQ(word, c.afterClear);
        word = c.word;
        TOGGLEBIT(word, c.bit);
        EXPECT_EQ(word, c.afterToggle);
        word = c.word;
        // The value 7 shows that anything other than zero sets the bit. The call with 0 then works
        // on the word just set, so it has to undo that.
        CHANGEBIT(word, c.bit, 7);
        EXPECT_EQ(word, c.afterSet);
        CHANGEBIT(word, c.bit, 0);
        EXPECT_EQ(word, c.afterClear);
    }
}

TEST(Rw16ConvertBits, ShiftLeftChangesTheWordInPlace)
{
    int32_t code = 0x13;
    EXPECT_EQ(SHIFTBITSLEFT(code, 4), 0x130);
    EXPECT_EQ(code, 0x130);
    int32_t high = 0x40000001;
    // The top bit moves out of the sign position and the next one into it: 0x40000001 becomes
    // 0x80000002, a negative number.
    EXPECT_EQ(SHIFTBITSLEFT(high, 1), static_cast<int32_t>(0x80000002u));
    int32_t kept = 5;
    EXPECT_EQ(SHIFTBITSLEFT(kept, 0), 5);
    // A negative count changes nothing, while a count of 32 pushes every bit out and gives 0. A
    // plain C++ shift is undefined for both.
    EXPECT_EQ(SHIFTBITSLEFT(kept, -3), 5);
    EXPECT_EQ(SHIFTBITSLEFT(kept, 32), 0);
}

TEST(Rw16ConvertConnectingLines, FlagsReplaceTheLowBitsAndKeepTheSavedCopy)
{
    uint8_t line = 0;
    SETCONNECTINGLINE(line, 1, 0, 0, 0, 0);
    EXPECT_EQ(line, 1); // a plain present line reads exactly 1

    line = 0x5B; // saved copy 5, current bits 1011
    SETCONNECTINGLINE(line, 1, 0, 1, 0, 0);
    // The flags 1, 0, 1, 0 stand for bits 0 to 3 and make 5. The last argument 0 replaces the old
    // low bits, so B becomes 5 and the saved 5 above it stays.
    EXPECT_EQ(line, 0x55);

    line = 0x51;
    SETCONNECTINGLINE(line, 0, 1, 0, 1, 1); // added to the bits present
    // Flags two and four make 2 + 8 = A. The last argument 1 adds them to the 1 already there,
    // which gives B.
    EXPECT_EQ(line, 0x5B);

    line = 0;
    SETCONNECTINGLINE(line, 5, -1, 2, 9, 0); // any non-zero flag counts as 1
    EXPECT_EQ(line, 0x0F);
}

TEST(Rw16ConvertConnectingLines, LongFormKeepsEveryOtherBit)
{
    int32_t code = 0x12340;
    SETCONNECTINGLINELONG(code, 1, 1, 0, 0, 1);
    EXPECT_EQ(code, 0x12343);
    code = static_cast<int32_t>(0xFFFFFFF0u);
    SETCONNECTINGLINELONG(code, 0, 1, 0, 0, 0);
    EXPECT_EQ(code, static_cast<int32_t>(0xFFFFFFF2u));
}

TEST(Rw16ConvertConnectingLines, ClearingTheBufferTouchesOnlyBitOne)
{
    for (int value = 0; value < 256; ++value) {
        uint8_t line = static_cast<uint8_t>(value);
        CLEARCONNECTINGLINEBUFFER(line);
        EXPECT_EQ(line, value & ~0x02);
    }
}

TEST(Rw16ConvertConnectingLines, LineStyleBitsFollowTheTestPointOrder)
{
    // For each orientation, the line end that end k moves to (the test-point
    // order of a cell with that rotation byte).
    struct Move {
        int32_t plane;
        int32_t orientation;
        int endOf[6];
    };
    const Move moves[] = {
        {0, 0x01, {4, 3, 2, 1, 6, 5}}, {1, 0x01, {4, 3, 2, 1, 6, 5}}, {0, 0x04, {3, 4, 1, 2, 6, 5}},
        {1, 0x04, {2, 1, 4, 3, 5, 6}}, {1, 0x08, {3, 4, 1, 2, 6, 5}}, {0, 0x08, {2, 1, 4, 3, 5, 6}},
        {0, 0x00, {1, 2, 3, 4, 5, 6}}, {1, 0x02, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& m : moves) {
        for (int end = 1; end <= 6; ++end) {
            SCOPED_TRACE(testing::Message() << "plane " << m.plane << " orientation " << m.orientation << " end " << end);
            // One bit goes in at a time. For plane 0, orientation 1 and end 1, the input 1 must
            // come out as 8, the bit of end 4.
            const int32_t moved = ROTATEEXTRALINESTYLEBITS(m.plane, m.orientation, 1 << (end - 1));
            EXPECT_EQ(moved, 1 << (m.endOf[end - 1] - 1));
        }
    }
}

TEST(Rw16ConvertConnectingLines, AnOrientationAppliedTwiceGivesTheByteBack)
{
    // This holds because each move swaps ends in pairs or leaves them, as end 1 goes to 4 and 4
    // back to 1 under orientation 1.
    for (int32_t plane = 0; plane <= 1; ++plane)
        for (int32_t orientation : {0, 1, 2, 4, 8})
            for (int32_t value = 0; value < 256; ++value) {
                const int32_t once = ROTATEEXTRALINESTYLEBITS(plane, orientation, value);
                EXPECT_EQ(once & 0xC0, value & 0xC0); // bits 6 and 7 belong to no line end
                EXPECT_EQ(ROTATEEXTRALINESTYLEBITS(plane, orientation, once), value);
            }
}

} // namespace
