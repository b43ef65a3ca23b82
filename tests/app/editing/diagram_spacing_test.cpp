// The spacing steps and the held button's repeat on a clock of the test's
// own; the size panel's text.

#include "app/editing/diagram_spacing.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace relaywright {
namespace {

TEST(DiagramSpacing, EachCommandStepsOneSpacingWithinItsLimits)
{
    struct Row {
        int32_t command;
        GridSpacing now, next;
    };
    const Row rows[] = {
        {kWiderColumns, {40, 50}, {41, 50}},     {kNarrowerColumns, {40, 50}, {39, 50}},
        {kTallerRungs, {40, 50}, {40, 51}},      {kShorterRungs, {40, 50}, {40, 49}},
        {kWiderColumns, {115, 50}, {115, 50}},   {kNarrowerColumns, {15, 50}, {15, 50}},
        {kTallerRungs, {40, 115}, {40, 115}},    {kShorterRungs, {40, 15}, {40, 15}},
        {0, {40, 50}, {40, 50}},                 {kWiderColumns, {200, 3}, {115, 15}}, // out of range: held
    };
    for (const Row& row : rows)
        EXPECT_EQ(steppedSpacing(row.command, row.now), row.next) << row.command << " " << row.now.column;
}

TEST(DiagramSpacing, TheSizePanelReadsRungsByColumns) { EXPECT_EQ(diagramSizeText(20, 12), "20 x 12"); }

// The repeat on a clock the test moves: each step's time is recorded.
class HeldSpacingButton : public ::testing::Test {
protected:
    SpacingRepeat repeat{[this](int32_t command) {
                             steps.push_back({now, command});
                             return refuseFrom < 0 || static_cast<int32_t>(steps.size()) < refuseFrom;
                         },
                         [this](int32_t ms) { due = now + ms; }, [this] { due.reset(); }};

    struct Step {
        int64_t at;
        int32_t command;
        bool operator==(const Step&) const = default;
    };
    void runUntil(int64_t time)
    {
        while (due && *due <= time) {
            now = *due;
            due.reset();
            repeat.due();
        }
        now = time;
    }
    std::vector<int64_t> stepTimes() const
    {
        std::vector<int64_t> times;
        for (const Step& step : steps) times.push_back(step.at);
        return times;
    }

    int64_t now = 0;
    std::optional<int64_t> due;
    std::vector<Step> steps;
    int32_t refuseFrom = -1; // the step (1-based) from which steps are refused
};

TEST_F(HeldSpacingButton, StepsAtOnceThenAfter500And500MoreThenEvery50)
{
    repeat.press(kWiderColumns);
    runUntil(1200);
    EXPECT_EQ(stepTimes(), (std::vector<int64_t>{0, 500, 1000, 1050, 1100, 1150, 1200}));
    EXPECT_EQ(steps.back().command, kWiderColumns);
    repeat.release();
    EXPECT_FALSE(repeat.running());
    runUntil(3000);
    EXPECT_EQ(steps.size(), 7u) << "the release stops the repeat";

    // A new press starts over with its own command.
    steps.clear();
    repeat.press(kShorterRungs);
    runUntil(now + 600);
    EXPECT_EQ(steps, (std::vector<Step>{{3000, kShorterRungs}, {3500, kShorterRungs}}));
}

TEST_F(HeldSpacingButton, ARefusedStepEndsTheRepeatSoItsMessageComesOnce)
{
    refuseFrom = 3;
    repeat.press(kWiderColumns);
    runUntil(5000);
    EXPECT_EQ(stepTimes(), (std::vector<int64_t>{0, 500, 1000}));
    EXPECT_FALSE(repeat.running());
    EXPECT_FALSE(due.has_value());

    // Refused at the press: one step, no repeat.
    steps.clear();
    refuseFrom = 1;
    repeat.press(kWiderColumns);
    runUntil(9000);
    EXPECT_EQ(steps.size(), 1u);
}

} // namespace
} // namespace relaywright
