#include "shared/text_building.h"

#include <gtest/gtest.h>

TEST(TextBuilding, JoinsPartsInOrder)
{
    EXPECT_EQ(rw::joined({"h", std::to_string(12), "", ":m", std::string(20, 'x')}), "h12:m" + std::string(20, 'x'));
    EXPECT_EQ(rw::joined({}), "");
}

TEST(TextBuilding, ReplacesLeftToRightWithoutSearchingAReplacementAgain)
{
    struct Case {
        const char *text, *from, *to, *expected;
    };
    const Case cases[] = {
        {"a    b", "  ", " ", "a  b"},    // one scan: four blanks become two, not one
        {"a   b", "  ", " ", "a  b"},     // three become two
        {"x\r\n\r\ny\r\n", "\r\n", " ", "x  y "},
        {"aaa", "a", "aa", "aaaaaa"},     // the replacement holds what is sought
        {"", "a", "b", ""},
        {"no match", "zz", "y", "no match"},
        {",,,", ",,", ",", ",,"},
    };
    for (const Case& c : cases) EXPECT_EQ(rw::replacedAll(c.text, c.from, c.to), c.expected) << c.text;
}
