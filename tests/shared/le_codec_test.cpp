/*
 * Checks that Writer and Reader agree on little-endian fields without padding, and that a Reader
 * asked for too much fails for good instead of reading past its data.
 */
#include "shared/le_codec.h"

#include <gtest/gtest.h>

using namespace rw::le;

TEST(LeCodec, WriterEncodesLittleEndianFieldByField)
{
    Writer w;
    w.i8(-2);
    w.i16(-2);
    w.u32(0x11223344u);
    w.i64(-1);
    w.f32(1.14f);
    w.text("AB", 4);
    // 23 bytes in all: -2 is FE as one byte and FE FF as two, and the text is filled with blanks
    // to its 4.
    const std::vector<uint8_t> expected = {0xFE, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0x85, 0xEB, 0x91, 0x3F, 'A', 'B', ' ', ' '};
    EXPECT_EQ(w.data(), expected);
}

TEST(LeCodec, ReaderRoundTripsEveryWidth)
{
    Writer w;
    w.u8(200);
    w.i16(-12345);
    w.i32(-123456789);
    w.u64(0x8000000000000001ull);
    w.f32(12345.543f);
    w.text("name", 6);
    Reader r(w.data());
    EXPECT_EQ(r.u8(), 200);
    EXPECT_EQ(r.i16(), -12345);
    EXPECT_EQ(r.i32(), -123456789);
    EXPECT_EQ(r.u64(), 0x8000000000000001ull);
    EXPECT_EQ(floatBits(r.f32()), 0x4640E62Cu);
    EXPECT_EQ(r.text(6), "name  ");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(LeCodec, ReaderPastTheEndTurnsBadAndYieldsZeros)
{
    const uint8_t bytes[3] = {1, 2, 3};
    Reader r(bytes);
    EXPECT_EQ(r.u16(), 0x0201);
    // The failed read also uses up the byte that was left, hence remaining() of 0 below.
    EXPECT_EQ(r.u32(), 0u); // only one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0); // stays bad even where a byte would fit
    uint8_t out[4] = {9, 9, 9, 9};
    r.bytes(out, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(LeCodec, HugeLengthNeverOverflowsTheBoundsCheck)
{
    const uint8_t bytes[8] = {};
    Reader r(bytes);
    r.skip(4);
    // Added to position 4, this length would wrap round to 1 and seem to fit in the 8 bytes.
    EXPECT_TRUE(r.span(SIZE_MAX - 2).empty());
    EXPECT_FALSE(r.ok());
}

TEST(LeCodec, TextsArePaddedCutAndTrimmed)
{
    uint8_t field[5];
    // A text that fills the field is cut, with no terminator stored.
    storeText(field, "toolong", 5);
    EXPECT_EQ(loadText(field, 5), "toolo");
    storeText(field, "ab", 5);
    EXPECT_EQ(loadText(field, 5), "ab   ");
    EXPECT_EQ(trimRight("ab  \0"), "ab");
    EXPECT_EQ(trim("  a b  "), "a b");
}
