// The run scheduler on a fake clock: when passes run for settled, changing
// and timing circuits, for input and for a held button.

#include "app/circuit/run_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {

class FakeRunClock {
public:
    explicit FakeRunClock(std::function<PassActivity()> pass)
        : scheduler([this, pass] {
              passTimes.push_back(now);
              return pass();
          },
                    [this](int32_t ms) { due = now + ms; }, [this] { due = -1; })
    {
    }
    // Runs every pass that falls due up to `until` (ms).
    void runUntil(int64_t until)
    {
        while (due >= 0 && due <= until) {
            now = due;
            due = -1;
            scheduler.passDue();
        }
        now = until;
    }

    int64_t now = 0, due = -1;
    std::vector<int64_t> passTimes;
    RunScheduler scheduler;
};

TEST(RunScheduler, SettledCircuitRunsNoPassUntilInput)
{
    FakeRunClock clock([] { return PassActivity::Settled; });
    clock.runUntil(1000);
    EXPECT_TRUE(clock.passTimes.empty());
    clock.scheduler.input();
    clock.scheduler.input(); // several inputs before the pass make one pass
    clock.runUntil(5000);
    EXPECT_EQ(clock.passTimes, std::vector<int64_t>{1001});
    EXPECT_FALSE(clock.scheduler.passPending());
}

TEST(RunScheduler, ChangingCircuitStaysAtOrUnderAThousandPassesASecond)
{
    FakeRunClock clock([] { return PassActivity::Changed; });
    clock.scheduler.input();
    clock.runUntil(1000);
    EXPECT_LE(clock.passTimes.size(), 1000u);
    EXPECT_GE(clock.passTimes.size(), 990u);
}

TEST(RunScheduler, TimingAndHeldButtonRunEveryTenMilliseconds)
{
    int32_t timingPasses = 3;
    FakeRunClock clock([&] { return timingPasses-- > 0 ? PassActivity::Timing : PassActivity::Settled; });
    clock.scheduler.input();
    clock.runUntil(100);
    EXPECT_EQ(clock.passTimes, (std::vector<int64_t>{1, 11, 21, 31}));

    clock.passTimes.clear();
    clock.scheduler.setButtonHeld(true);
    clock.runUntil(200);
    EXPECT_EQ(clock.passTimes.size(), 10u) << "101, 111, ... 191";
    clock.scheduler.setButtonHeld(false);
    clock.runUntil(300);
    EXPECT_EQ(clock.passTimes.size(), 11u) << "one pass for the release";
    clock.scheduler.stop();
    EXPECT_EQ(clock.due, -1);
}

} // namespace
} // namespace relaywright
