/*
 * Checks case mapping, comparison and UTF-8 conversion of the free Windows-1252 routines, which
 * need no code page to be made current. The case tables and held code points match those that
 * code_page_test.cpp expects of page 1252, so a change to one belongs in both.
 */
#include "shared/cp1252.h"

#include <gtest/gtest.h>

using namespace rw::cp1252;

TEST(Cp1252, UpperCaseFollowsTheWindowsTable)
{
    struct Case {
        unsigned char in, out;
    };
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {0xE9, 0xC9}, {0xFE, 0xDE},
                          {0xF7, 0xF7}, {0xDF, 0xDF}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
                          {0xB5, 0xB5}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(toUpper(static_cast<char>(c.in))), c.out) << int(c.in);
}

TEST(Cp1252, LowerCaseInvertsTheUpperTable)
{
    // 0xDF and 0xD7 have no lower-case partner and stay.
    EXPECT_EQ(toLower("AZ az 1 \xc9\xde\x8a\x9f\xdf\xd7"), "az az 1 \xe9\xfe\x9a\xff\xdf\xd7");
}

TEST(Cp1252, ComparisonIgnoresCaseAndOptionallyTrailingBlanks)
{
    EXPECT_TRUE(equalsNoCase("Relay Coil", "RELAY coil"));
    EXPECT_FALSE(equalsNoCase("Relay", "Relay "));
    EXPECT_TRUE(equalsNoCaseTrimmed("Relay   ", "RELAY"));
    // Only trailing blanks are dropped; a leading one still counts.
    EXPECT_FALSE(equalsNoCaseTrimmed(" Relay", "Relay"));
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    // After an equal start the longer text sorts later.
    EXPECT_GT(compareNoCase("abcd", "ABC"), 0);
    EXPECT_TRUE(equalsNoCase("\xe9t\xe9", "\xc9T\xc9"));
}

TEST(Cp1252, Utf8RoundTripKeepsEveryDefinedByte)
{
    std::string all;
    // Leaves out NUL and the five bytes Windows-1252 does not define, so 250 bytes make the round
    // trip.
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) all += static_cast<char>(c);
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
    EXPECT_EQ(toUtf8("\x80"), "\xe2\x82\xac");
    EXPECT_EQ(fromUtf8("\xe4\xb8\xad"), "?");
}

TEST(Cp1252, HoldsTheCodePointsOfItsBytesOnly)
{
    for (const char32_t held : {U'a', U'\r', U'\u00e9', U'\u00ff', U'\u20ac', U'\u2122', U'\u0178'})
        EXPECT_TRUE(holds(held)) << static_cast<uint32_t>(held);
    for (const char32_t missing : {U'\u0080', U'\u0081', U'\u0100', U'\u4e2d', U'\U0001F600'})
        EXPECT_FALSE(holds(missing)) << static_cast<uint32_t>(missing);
}
