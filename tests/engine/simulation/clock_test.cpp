/*
 * Tests the time-of-day clock and the delay arithmetic built on it. The fixture swaps in a fake
 * clock whose milliseconds since midnight each test sets, and puts the previous reader back
 * afterwards. ELAPSED takes the current time from that clock, while ELAPSED2 is given it as its
 * first argument.
 */
#include "engine/rw16.h"
#include "engine/simulation/clock.h"

#include <gtest/gtest.h>

namespace rw16 {
namespace {

int32_t fakeMilliseconds = 0;
ClockReading fakeClock() { return {2026, 3, 7, fakeMilliseconds}; }

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = setClockReader(&fakeClock); }
    void TearDown() override { setClockReader(saved_); }
    ClockReader saved_ = nullptr;
};

TEST_F(ClockTest, TimerReadsTheInstalledClockInSecondsSinceMidnight)
{
    fakeMilliseconds = 13 * 3600000 + 5 * 60000 + 7 * 1000 + 250;
    float time = 0;
    TIMERDLL(time);
    // 46800 + 300 + 7.25 seconds.
    EXPECT_FLOAT_EQ(time, 47107.25f);
    EXPECT_NE(setClockReader(nullptr), nullptr);
    const float wall = timeOfDay();
    EXPECT_GE(wall, 0.0f);
    EXPECT_LT(wall, kSecondsPerDay);
    setClockReader(&fakeClock);
}

TEST_F(ClockTest, ElapsedTimesAndDelaysAcrossMidnightCountAWholeDay)
{
    struct Case {
        float start, end, elapsed;
    };
    // An end before the start counts as the next day: 5 - 86390 + 86400 = 15.
    for (const Case& c : {Case{10, 10, 0}, Case{10, 12.5f, 2.5f}, Case{86390, 5, 15}, Case{86000, 100, 500}})
        EXPECT_FLOAT_EQ(GETELAPSEDTIME(c.start, c.end), c.elapsed) << c.start << " to " << c.end;

    // 1000 s started 400 s before midnight, tested 100 s after it.
    float remaining = 0;
    EXPECT_EQ(ELAPSED2(100, 86000, 1000, remaining), 0);
    EXPECT_FLOAT_EQ(remaining, 500);
    fakeMilliseconds = 100000;
    EXPECT_EQ(ELAPSED(86000, 1000, remaining), 0);
    EXPECT_FLOAT_EQ(remaining, 500);
}

TEST_F(ClockTest, ADelayIsOverOnceNothingRemains)
{
    fakeMilliseconds = 20000;
    float remaining = 1;
    EXPECT_EQ(ELAPSED(20, 0, remaining), -1); // no delay at all
    EXPECT_FLOAT_EQ(remaining, 0);
    EXPECT_EQ(ELAPSED(15, 5, remaining), -1); // exactly at its end
    EXPECT_EQ(ELAPSED(16, 5, remaining), 0);
    EXPECT_FLOAT_EQ(remaining, 1);
    EXPECT_EQ(ELAPSED2(30, 16, 5, remaining), -1);
    // 14 s have passed of a 5 s delay; the overrun is reported as a negative remainder, not cut
    // off at 0.
    EXPECT_FLOAT_EQ(remaining, -9);
}

} // namespace
} // namespace rw16
