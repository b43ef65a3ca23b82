/*
 * Checks that a tag reading as the number 2, even with a space or decimals, makes a scroll change
 * ignored, and that the small step, fed back into the rule, grows by one up to 8 and then stays at
 * 31.
 */
#include "app/display/diagram_surfaces.h"

#include <gtest/gtest.h>

#include <vector>

using namespace relaywright;

TEST(DiagramScrollRules, TagTwoIgnoresAndTheSmallChangeGrows)
{
    EXPECT_TRUE(scrollChangeIgnored("2"));
    EXPECT_TRUE(scrollChangeIgnored(" 2.0"));
    EXPECT_FALSE(scrollChangeIgnored(""));
    EXPECT_FALSE(scrollChangeIgnored("1"));
    int32_t step = 1;
    std::vector<int32_t> steps;
    for (int i = 0; i < 9; ++i) steps.push_back(step = acceleratedSmallChange(step));
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 31, 31}));
}
