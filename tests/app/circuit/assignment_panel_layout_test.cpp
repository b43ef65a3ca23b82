// The assignment panel's page heights, scroll positions and texts.

#include "app/circuit/assignment_panel_layout.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Twips to a pixel at 96 dpi, the unit the panel is laid out in; the 12 used further down is the
// 120 dpi case.
constexpr int32_t kPixel = 15;
constexpr int32_t kRelayKind = 7, kSwitchKind = 2, kHornKind = 3;

TEST(AssignmentPanelLayout, ARelayWithThirtyContactsScrollsUntilTheLastPageEndsAtTheBottom)
{
    const PanelArea area{4000, 6000, 255, kPixel};
    // One parent page and thirty children, all collapsed, give 31 items, with the parent's at
    // index 0.
    const std::vector<PanelRect> items =
        LayOutPanelPages(kCollapsedPageHeight, std::vector<int32_t>(30, kCollapsedPageHeight), area);
    ASSERT_EQ(items.size(), 31u);
    EXPECT_EQ(items[1].top, kCollapsedPageHeight - kPixel) << "pages overlap by one pixel";
    EXPECT_EQ(items[0].right, area.width - area.scrollBarWidth) << "room for the scroll bar";
    const int32_t steps = PanelScrollSteps(items, true, area);
    EXPECT_GT(steps, 1);
    // Each step scrolls one leading page away; the last one lands flush.
    EXPECT_EQ(PanelScrollOffset(items, true, 1, steps, area), -items[0].bottom);
    // An offset is added to a page's laid-out position, so the largest one must put the last
    // page's bottom exactly at 6000, the area's height.
    const int32_t atMaximum = PanelScrollOffset(items, true, steps, steps, area);
    EXPECT_EQ(atMaximum + items.back().bottom, area.height);
    EXPECT_GT(PanelScrollOffset(items, true, steps - 1, steps, area) + items.back().bottom, area.height)
        << "one step before the end the last page still runs below";
}

TEST(AssignmentPanelLayout, FewPagesNeedNoScrollingAndGroupsHaveNoParentPage)
{
    const PanelArea area{4000, 6000, 255, kPixel};
    const auto few = LayOutPanelPages(kCollapsedPageHeight, {kCollapsedPageHeight, 1680}, area);
    EXPECT_EQ(PanelScrollSteps(few, true, area), 0);
    // Without scrolling the pages take the full width of 4000; in the long list above they stop at
    // 4000 - 255 = 3745.
    EXPECT_EQ(few[0].right, area.width);
    EXPECT_EQ(few[2].height(), 1680) << "an expanded page grows alone";

    EXPECT_FALSE(ParentHasPage(kSwitchKind));
    // A switch group has no page of its own, so a parent height of 0 and no children leave nothing
    // to show: first item -1, count 0, no steps.
    const auto group = LayOutPanelPages(0, {}, area);
    EXPECT_EQ(PanelFirstItem(group, false), -1);
    EXPECT_EQ(PanelItemCount(group, false), 0);
    EXPECT_EQ(PanelScrollSteps(group, false, area), 0);
    EXPECT_EQ(ChildPageHeight(kSwitchKind, 0, true), 1680);
    EXPECT_EQ(ChildPageHeight(kHornKind, 0, true), 2325);
    EXPECT_EQ(ChildPageHeight(kRelayKind, 0, false), kCollapsedPageHeight);
}

TEST(AssignmentPanelLayout, ThePanelStandsUnderItsTitleBarOverTheRestOfThePane)
{
    struct Case {
        int32_t width, height, twipsPerPixel;
        PixelRect titleBar, caption, pageArea;
    };
    // The bar is 360 twips tall, 24 pixels at 15 twips and 30 at 12. The page area starts on the
    // bar's last line, 10 + 24 - 1 = 33, and takes what is left of the pane, 500 - 33 = 467. A
    // pane too small for that gets 0, not a negative size.
    for (const Case& c : {
             Case{300, 500, kPixel, {0, 10, 300, 24}, {0, 4, 300, 16}, {0, 33, 300, 467}},
             Case{300, 20, kPixel, {0, 10, 300, 24}, {0, 4, 300, 16}, {0, 33, 300, 0}}, // shorter than the bar
             Case{-4, 0, kPixel, {0, 10, 0, 24}, {0, 4, 0, 16}, {0, 33, 0, 0}},        // a pane not laid out yet
             Case{300, 500, 12, {0, 12, 300, 30}, {0, 5, 300, 20}, {0, 41, 300, 459}}, // larger pixels (120 dpi)
         }) {
        const AssignmentPanelPlaces places = PlaceAssignmentPanel(c.width, c.height, c.twipsPerPixel);
        EXPECT_EQ(places.titleBar, c.titleBar) << c.width << " x " << c.height;
        EXPECT_EQ(places.caption, c.caption) << c.width << " x " << c.height;
        EXPECT_EQ(places.pageArea, c.pageArea) << c.width << " x " << c.height << ": one line shared with the bar";
    }
}

TEST(AssignmentPanelLayout, DelayTextsAndManualReset)
{
    struct Case {
        float stored;
        const char* text;
    };
    // 7322 is 2 * 3600 + 2 * 60 + 2. The sign is not part of the length, so -3 reads as 3 seconds,
    // and -999999 is zero with manual reset. The blank after "1 Hour" belongs to the expected
    // text.
    for (const Case& c : {Case{0.0f, "None"}, Case{1.05f, "1.05 Seconds"}, Case{3600.0f, "1 Hour "},
                          Case{7322.0f, "2 Hours 2 Minutes 2 Seconds"}, Case{61.0f, "1 Minute 1 Second"},
                          Case{-3.0f, "3 Seconds"}, Case{-999999.0f, "None"}})
        EXPECT_EQ(DelayValueText(c.stored), c.text) << c.stored;

    // Manual reset is stored as a negative delay. Zero has no usable negative, so -999999 takes
    // its place, and switching the reset off must turn that back into 0.
    EXPECT_EQ(ManualResetApplied(0.0f, true), -999999.0f);
    EXPECT_EQ(ManualResetApplied(-999999.0f, false), 0.0f);
    EXPECT_EQ(ManualResetApplied(2.5f, true), -2.5f);
    EXPECT_EQ(ManualResetApplied(-2.5f, false), 2.5f);
}

TEST(AssignmentPanelLayout, RemovalQuestionsByParentKind)
{
    EXPECT_EQ(ChildRemovalQuestion(kSwitchKind).title, "Remove From Switch Group");
    EXPECT_EQ(ChildRemovalQuestion(kHornKind).text, "Do you wish to remove this symbol's association with the load?");
    EXPECT_EQ(ChildRemovalQuestion(kRelayKind).text, "Do you wish to remove this contact's assignment with the relay?");
    EXPECT_EQ(ChildRemovalQuestion(20).text, "Do you wish to remove this contact's assignment with the counter");
}

} // namespace
} // namespace relaywright
