// The held engine clock through the shared library, as the program's tests
// drive it: delays and the time of day follow it, a bad reading changes
// nothing, and releasing it gives the wall clock back.

#include "engine/rw16.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kHeld = -1, kWall = 0;
constexpr int32_t kTenPast = 10 * 60000; // 00:10:00.000

float now()
{
    float time = -1;
    TIMERDLL(time);
    return time;
}

TEST(EngineClockExport, AHeldClockDrivesDelaysUntilReleased)
{
    ASSERT_EQ(SETENGINECLOCK(kHeld, 2026, 3, 7, kTenPast), -1);
    EXPECT_FLOAT_EQ(now(), 600.0f);
    const float start = now();
    float remaining = 0;
    EXPECT_EQ(ELAPSED(start, 2.0f, remaining), 0);

    ASSERT_EQ(SETENGINECLOCK(kHeld, 2026, 3, 7, kTenPast + 1990), -1);
    EXPECT_EQ(ELAPSED(start, 2.0f, remaining), 0);
    EXPECT_NEAR(remaining, 0.01f, 1e-4f);
    ASSERT_EQ(SETENGINECLOCK(kHeld, 2026, 3, 7, kTenPast + 2000), -1);
    EXPECT_EQ(ELAPSED(start, 2.0f, remaining), -1) << "the delay is over at 2 s";

    struct Bad {
        int32_t month, day, milliseconds;
    };
    for (const Bad& b : {Bad{0, 7, 0}, Bad{13, 7, 0}, Bad{3, 0, 0}, Bad{3, 32, 0}, Bad{3, 7, -1}, Bad{3, 7, 86400000}})
        EXPECT_EQ(SETENGINECLOCK(kHeld, 2026, b.month, b.day, b.milliseconds), 0)
            << b.month << "/" << b.day << " " << b.milliseconds;
    EXPECT_FLOAT_EQ(now(), 602.0f) << "a refused reading leaves the held clock";

    EXPECT_EQ(SETENGINECLOCK(kWall, 0, 0, 0, 0), -1);
    const float wall = now();
    EXPECT_GE(wall, 0.0f);
    EXPECT_LT(wall, 86400.0f);
    EXPECT_NE(wall, 602.0f);
}

} // namespace
