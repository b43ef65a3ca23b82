// The held button's repeat on a fake clock: a step at the press, none at the
// first tick, then one every interval until release or a disabled item.

#include "app/controls/hold_repeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {

// One pending wait at a time, as a single-shot timer.
struct FakeClock {
    int32_t now = 0;
    int32_t due = -1;
    HoldRepeat* repeat = nullptr;

    HoldRepeat::Clock clock()
    {
        return {[this](int32_t ms) { due = now + ms; }, [this] { due = -1; }};
    }
    void advanceTo(int32_t time)
    {
        while (due >= 0 && due <= time) {
            now = due;
            due = -1;
            repeat->tick();
        }
        now = time;
    }
};

struct HeldItem {
    FakeClock clock;
    HoldRepeat repeat;
    std::vector<int32_t> steps;
    bool enabled = true;

    HeldItem(int32_t first, int32_t interval) : repeat(first, interval, clock.clock()) { clock.repeat = &repeat; }
    void press()
    {
        repeat.press([this] {
            if (!enabled) return false;
            steps.push_back(clock.now);
            return true;
        });
    }
};

TEST(HoldRepeat, AZoomItemStepsAtThePressThenAfterTheFirstTickEveryInterval)
{
    HeldItem zoom(500, 50);
    zoom.press();
    zoom.clock.advanceTo(660);
    EXPECT_EQ(zoom.steps, (std::vector<int32_t>{0, 550, 600, 650}));
    zoom.repeat.release();
    EXPECT_FALSE(zoom.repeat.held());
    zoom.clock.advanceTo(2000);
    EXPECT_EQ(zoom.steps.size(), 4u) << "released";

    HeldItem scale(500, 150);
    scale.press();
    scale.clock.advanceTo(900);
    EXPECT_EQ(scale.steps, (std::vector<int32_t>{0, 650, 800}));
}

TEST(HoldRepeat, ADisabledItemStepsNeitherAtThePressNorWhileHeld)
{
    HeldItem item(500, 50);
    item.enabled = false;
    item.press();
    EXPECT_TRUE(item.steps.empty());
    EXPECT_FALSE(item.repeat.held());
    EXPECT_EQ(item.clock.due, -1) << "no timer runs";

    item.enabled = true;
    item.press();
    item.clock.advanceTo(560);
    item.enabled = false; // disabled while held
    item.clock.advanceTo(2000);
    EXPECT_EQ(item.steps, (std::vector<int32_t>{0, 550}));
    EXPECT_FALSE(item.repeat.held());
    EXPECT_EQ(item.clock.due, -1);
}

} // namespace
} // namespace relaywright
