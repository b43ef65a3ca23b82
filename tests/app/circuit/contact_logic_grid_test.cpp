/*
 * Checks as a table how many switch positions belong to a symbol class, with 0 for classes without
 * any.
 */
#include "app/circuit/contact_logic_grid.h"

#include <gtest/gtest.h>

#include <utility>

using namespace relaywright;

TEST(ContactLogicGrid, SwitchPositionsByClass)
{
    const std::pair<int32_t, int32_t> cases[] = {{36, 0}, {37, 2}, {40, 5}, {43, 8}, {44, 3}, {45, 0}, {0, 0}};
    for (const auto& [symbolClass, positions] : cases) EXPECT_EQ(GetSwitchPositionCount(symbolClass), positions);
}
