// What the power switch shows per state and settings, and the state an
// interface refresh gives it.

#include "app/circuit/power_switch_rules.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(PowerSwitchRules, RefreshTable)
{
    constexpr int32_t kDerive = -1;
    const std::optional<int32_t> kLeave = std::nullopt;
    struct Row {
        int32_t requested, current, simulationFlag, accessFlag;
        bool grid;
        std::optional<int32_t> expected;
    };
    const Row rows[] = {
        {kDerive, 0, 0, 0, true, 0},       // permitted, grid shown
        {kDerive, 3, 0, 0, true, 0},       // disabled comes back
        {kDerive, 0, 1, 0, true, 3},       // simulation not permitted
        {kDerive, 3, 1, 0, true, 3},
        {kDerive, 0, 1, 1, true, 0},       // troubleshooting access overrides flag 6
        {kDerive, 0, 1, 2, true, 3},       // only access 1 does
        {kDerive, 0, 0, 0, false, 3},      // grid hidden
        {kDerive, 0, 0, 1, false, 3},      // grid hidden wins over troubleshooting
        {kDerive, 1, 1, 0, true, kLeave},  // running: left alone
        {kDerive, 2, 1, 0, true, kLeave},  // tripped: left alone
        {kDerive, 1, 0, 0, false, 3},      // any refresh with the grid hidden
        {1, 0, 1, 0, true, kLeave},        // a known state is not re-derived
        {0, 0, 1, 0, true, kLeave},
        {2, 2, 0, 0, false, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(refreshedPowerSwitchState(r.requested, r.current, r.simulationFlag, r.accessFlag, r.grid), r.expected)
            << r.requested << " " << r.current << " " << r.simulationFlag << " " << r.accessFlag << " " << r.grid;
}

TEST(PowerSwitchRules, PicturesTipsColoursAndCaptions)
{
    struct Row {
        int32_t state;
        int32_t picture, secondSetPicture;
        const char* tip;
        QColor indicator, swappedIndicator;
        const char* caption;
    };
    const QColor red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0), grey(128, 128, 128), black(0, 0, 0);
    const Row rows[] = {
        {0, 1, 5, "Main Power Switch (Power Is OFF)", green, red, "Powe&r On"},
        {1, 2, 6, "Main Power Switch (Power Is ON)", red, green, "Powe&r Off"},
        {2, 3, 7, "Main Power Switch (Power Is OFF, Switch Is TRIPPED)", yellow, yellow, "Powe&r Reset"},
        {3, 4, 8, "Main Power Switch (Power Is Disabled)", grey, grey, "Powe&r On"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(powerSwitchPictureIndex(r.state, 0), r.picture) << r.state;
        EXPECT_EQ(powerSwitchPictureIndex(r.state, -1), r.secondSetPicture) << r.state;
        EXPECT_EQ(powerSwitchTip(r.state), r.tip) << r.state;
        EXPECT_EQ(powerIndicatorColour(r.state, 0), r.indicator) << r.state;
        EXPECT_EQ(powerIndicatorColour(r.state, -1), r.swappedIndicator) << r.state;
        EXPECT_EQ(powerCommandCaption(r.state), r.caption) << r.state;
    }
    for (const int32_t other : {-1, 4}) {
        EXPECT_EQ(powerSwitchPictureIndex(other, 0), 0);
        EXPECT_EQ(powerSwitchTip(other), std::nullopt);
        EXPECT_EQ(powerIndicatorColour(other, 0), black);
    }
}

} // namespace
} // namespace relaywright
