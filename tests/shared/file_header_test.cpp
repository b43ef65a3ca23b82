/*
 * Pins the 133-byte encoded header offset by offset, then checks that decoding restores it and
 * refuses anything shorter.
 */
#include "shared/file_header.h"

#include "shared/le_codec.h"

#include <gtest/gtest.h>

TEST(FileHeader, EncodesTheByteLayout)
{
    const auto h = rw::FileHeader::make("Title", rw::FileHeaderType::SymbolLibrary, 1.1f);
    const auto bytes = h.encode();
    // Must hold before the reads below, which reach up to byte 132.
    ASSERT_EQ(bytes.size(), 133u);
    EXPECT_EQ(rw::le::loadText(bytes.data(), 70), "Title" + std::string(65, ' '));
    EXPECT_EQ(bytes[70], 13);
    EXPECT_EQ(bytes[71], 10);
    EXPECT_EQ(bytes[72], 26);
    EXPECT_EQ(rw::le::loadI16(bytes.data() + 73), 3);
    // Compares the float's bits, so no rounding can hide a difference.
    EXPECT_EQ(rw::le::loadU32(bytes.data() + 75), rw::le::floatBits(1.1f));
    for (size_t i = 79; i < 91; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (size_t i = 91; i < 129; ++i) EXPECT_EQ(bytes[i], ' ') << i;
    EXPECT_EQ(rw::le::loadU32(bytes.data() + 129), 0x4640E62Cu);
}

TEST(FileHeader, DecodeRoundTripsAndRefusesShortInput)
{
    auto h = rw::FileHeader::make("x", rw::FileHeaderType::Legend, 1.0f);
    // Values make() does not set, so a field dropped by encode or decode shows up.
    h.value1 = -5;
    h.blanks[3] = 'Q';
    const auto bytes = h.encode();
    const auto back = rw::FileHeader::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->encode(), bytes);
    EXPECT_EQ(back->value1, -5);
    EXPECT_FALSE(rw::FileHeader::decode(std::span(bytes).first(132)));
}
