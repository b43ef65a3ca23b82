/*
 * Checks when a diagram may be changed, first through the pure rule with explicit values, then
 * through the engine's own state. The second test works on shared engine flags, so it puts each
 * one back to 0 before it sets the next; that way a single condition decides each result. It
 * leaves the power off at the end.
 */
#include "app/display/change_rules.h"

#include "engine/rw16.h"

#include <gtest/gtest.h>

using namespace relaywright;

TEST(ChangeRules, OnlyAnUnpoweredUnlockedDiagramOutsideTroubleshootingChanges)
{
    struct Case {
        int32_t power, lock, accessMode;
        bool expected;
    };
    const Case cases[] = {
        {kPowerOff, 0, 0, true},       {kPowerDisabled, 0, 0, true}, {kPowerOn, 0, 0, false},
        {kPowerTripped, 0, 0, false},  {kPowerOff, 1, 0, false},     {kPowerOff, 0, 1, false},
        {kPowerDisabled, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canChangeDiagram(c.power, c.lock, c.accessMode), c.expected)
            << c.power << " " << c.lock << " " << c.accessMode;
}

TEST(ChangeRules, ReadsThePowerSwitchAndThePermissionFlagsOfTheEngine)
{
    SETGLBPOWERSWITCH(kPowerOff);
    ACCESSPERMISSIONFLAG(1, 1, 0);
    ACCESSPERMISSIONFLAG(1, 10, 0);
    EXPECT_TRUE(CanChangeDiagram());
    ACCESSPERMISSIONFLAG(1, 10, 1);
    EXPECT_FALSE(CanChangeDiagram());
    ACCESSPERMISSIONFLAG(1, 10, 0);
    ACCESSPERMISSIONFLAG(1, 1, 1);
    EXPECT_FALSE(CanChangeDiagram());
    ACCESSPERMISSIONFLAG(1, 1, 0);
    SETGLBPOWERSWITCH(kPowerOn);
    EXPECT_FALSE(CanChangeDiagram());
    SETGLBPOWERSWITCH(kPowerOff);
}
