// The preview window's and the options dialog's rules as tables: the
// overview's geometry and scroll bars, the steps and their limits, the
// wheel, the range boxes, the options dialog's enabling.

#include "app/printing/print_preview_window_rules.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Checks the preview's geometry, stepping, range and enabling rules as plain functions, without a
// window, a printer or an engine. The tests pass sizes or typed text in and compare the returned
// values with numbers worked out by hand. The real window relies on the same functions, so a
// changed number here is a visible change there. Several rules return an empty optional or false
// to say that nothing is to be done.
TEST(PrintPreviewWindowRules, ThumbnailsLieOnTheCanvasRowByRowWithTheirGap)
{
    // A 768 by 1008 page at zoom 0.25 gives tiles of 192 by 252; the grid is two rows by three
    // columns.
    const OverviewGeometry individual = overviewGeometry(768, 1008, 0.25f, 2, 3, false);
    EXPECT_EQ(individual.thumbWidth, 192);
    EXPECT_EQ(individual.thumbHeight, 252);
    // Separate tiles lie 3 pixels apart, so the steps are 195 and 255. The last tile adds its own
    // size without a gap after it.
    EXPECT_EQ(individual.canvas, QSize(2 * 195 + 192, 255 + 252));
    // Column 3 starts at 2 * 195 = 390, and the scroll position is taken off to get from canvas to
    // window coordinates.
    EXPECT_EQ(individual.pageRect(2, 3, 10, 0), QRect(390 - 10, 255, 192, 252));
    const OverviewGeometry combined = overviewGeometry(768, 1008, 0.25f, 2, 3, true);
    EXPECT_EQ(combined.canvas, QSize(2 * 191 + 192, 251 + 252)) << "combined tiles share one pixel";

    EXPECT_EQ(individual.pageAt(QPoint(0, 0), 0, 0), (PageIndex{1, 1}));
    // Tile 1 covers pixels 0 to 191 and tile 2 starts at 195, so 193 hits no page and a click
    // there has none to toggle.
    EXPECT_EQ(individual.pageAt(QPoint(193, 10), 0, 0), std::nullopt) << "in the gap";
    EXPECT_EQ(individual.pageAt(QPoint(200, 300), 0, 0), (PageIndex{2, 2}));
    // The scroll position is added back before the look-up: 200 + 195 = 395, past the 390 where
    // column 3 starts.
    EXPECT_EQ(individual.pageAt(QPoint(200, 300), 195, 0), (PageIndex{2, 3})) << "scrolled one page across";
    EXPECT_EQ(combined.pageAt(QPoint(191, 5), 0, 0), (PageIndex{1, 1})) << "the shared pixel is the first page's";
}

TEST(PrintPreviewWindowRules, ScrollBarsShowWhileTheCanvasIsLargerThanWhatIsLeft)
{
    // Only wider: the horizontal bar takes height, after which the canvas is
    // taller than what is left and the vertical bar shows too.
    const OverviewScrollBars both = overviewScrollBars(QSize(400, 300), QSize(600, 290), 17);
    EXPECT_TRUE(both.horizontal.shown);
    EXPECT_TRUE(both.vertical.shown);
    // Both bars are 17 thick: 400 - 17 = 383 and 300 - 17 = 283. The canvas height of 290 would
    // have fitted in 300 but not in 283.
    EXPECT_EQ(both.visible, QSize(383, 283));
    // Half of the visible 383, cut to a whole number; the small change is a tenth of it.
    EXPECT_EQ(both.horizontal.largeChange, 191);
    EXPECT_EQ(both.horizontal.smallChange, 38);
    // The 217 pixels out of sight plus one large change, 408 in all.
    EXPECT_EQ(both.horizontal.maximum, 600 + 191 - 383);

    // A canvas of just the size of the view still counts as fitting.
    const OverviewScrollBars none = overviewScrollBars(QSize(400, 300), QSize(400, 300), 17);
    EXPECT_FALSE(none.horizontal.shown || none.vertical.shown);
    EXPECT_EQ(canvasOffset(400, 300), 50);
    // A smaller canvas is centred, a larger one starts at 0; half the difference would be -50 and
    // hide its left edge.
    EXPECT_EQ(canvasOffset(400, 500), 0);

    EXPECT_EQ(selectionFrameWidth(QRect(0, 0, 192, 252)), 6);
    EXPECT_EQ(selectionFrameWidth(QRect(0, 0, 30, 40)), 2);
    EXPECT_EQ(selectionFrameRect(QRect(0, 0, 100, 100)), QRect(4, 4, 92, 92)); // pen 4, inset 2 + 2
}

TEST(PrintPreviewWindowRules, ZoomScaleAndTheScaleFieldStayInTheirLimits)
{
    struct Step {
        float value;
        int32_t item;
        float zoom;
        float scale;
    };
    // Item 1 steps up and item 2 down, by 0.01. Zoom stays within 0.1 and 1 and scale within 0.05
    // and 3; a value already outside comes back to the limit, as zoom 3 does to 1.
    for (const Step& s : {Step{0.5f, 1, 0.51f, 0.51f}, Step{1.0f, 1, 1.0f, 1.01f}, Step{3.0f, 1, 1.0f, 3.0f},
                          Step{0.1f, 2, 0.1f, 0.09f}, Step{0.05f, 2, 0.1f, 0.05f}, Step{0.06f, 2, 0.1f, 0.05f}}) {
        EXPECT_FLOAT_EQ(zoomStep(s.value, s.item), s.zoom) << s.value << " " << s.item;
        EXPECT_FLOAT_EQ(scaleStep(s.value, s.item), s.scale) << s.value << " " << s.item;
    }
    float zoom = 0.5f;
    // 0.01 has no exact float form, so thirty plain additions could end beside 0.80; the steps
    // have to land on whole percents.
    for (int i = 0; i < 30; ++i) zoom = zoomStep(zoom, 1);
    EXPECT_EQ(percentOf(zoom), 80) << "steps do not drift";

    EXPECT_FLOAT_EQ(*typedScale(450, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(*typedScale(2, 1.0f), 0.05f);
    EXPECT_FLOAT_EQ(*typedScale(75, 1.0f), 0.75f);
    // An empty result means that the scale would not change, so the caller need not lay the pages
    // out again. The limit is applied first, which is why 450 typed at 300 % is also no change.
    EXPECT_EQ(typedScale(100, 1.0f), std::nullopt);
    EXPECT_EQ(typedScale(450, 3.0f), std::nullopt) << "already at 300 %";

    // The height decides: 600 / 1008 is 0.595, cut down to 0.59, since rounding up to 0.60 would
    // make the page 605 high.
    EXPECT_FLOAT_EQ(FitZoomToView(768, 1008, 1, 1, false, QSize(800, 600)), 0.59f);
    // Twenty pages in 600 pixels would need about 0.03, so the lower zoom limit holds and the
    // overview has to scroll.
    EXPECT_FLOAT_EQ(FitZoomToView(768, 1008, 20, 20, false, QSize(800, 600)), 0.1f);
}

TEST(PrintPreviewWindowRules, TheWheelStepsInTowardsTheUserUnlessReversed)
{
    // The results are the item numbers that zoomStep and scaleStep take; a negative delta is a
    // turn towards the user.
    EXPECT_EQ(wheelItem(-1, false), 1);
    EXPECT_EQ(wheelItem(1, false), 2);
    EXPECT_EQ(wheelItem(-1, true), 2);
    EXPECT_EQ(wheelItem(1, true), 1);
}

TEST(PrintPreviewWindowRules, RangeBoxesHoldTheirValuesAndKeepFromBelowTo)
{
    // Blanks around the number are ignored, values are held between 1 and the last used cell, an
    // empty box counts as 1 and 7.6 is rounded to 8.
    EXPECT_EQ(heldRangeValue(" 12 ", 30), 12);
    EXPECT_EQ(heldRangeValue("99", 30), 30);
    EXPECT_EQ(heldRangeValue("0", 30), 1);
    EXPECT_EQ(heldRangeValue("", 30), 1);
    EXPECT_EQ(heldRangeValue("7.6", 30), 8);

    CellRange range{2, 10, 1, 5};
    // A start of 11 lies past the end of 10. The value is refused and the range left as it was,
    // not swapped or cut.
    EXPECT_FALSE(setRangeBox(range, RangeBox::RungsFrom, 11));
    EXPECT_FALSE(setRangeBox(range, RangeBox::ColumnsTo, 0));
    EXPECT_EQ(range, (CellRange{2, 10, 1, 5}));
    // Equal ends are allowed: rungs 2 to 2 are a range of one rung.
    EXPECT_TRUE(setRangeBox(range, RangeBox::RungsTo, 2));
    EXPECT_EQ(rangeBoxValue(range, RangeBox::RungsTo), 2);
    EXPECT_EQ(rangeOrderMessage(RangeBox::ColumnsTo),
              "The ending column number must be equal to or larger then the starting column number.");

    EXPECT_EQ(pageTipText(2, 3, true), "Page Row: 2, Col: 3, Click on the page to unselect it for printing.");
    EXPECT_EQ(pageTipText(1, 1, false), "Page Row: 1, Col: 1, Click on the page to select it for printing.");
}

TEST(PrintPreviewWindowRules, TheOptionsDialogEnablesByPageUsageAndLegend)
{
    const std::string none = "Legend  [No legend has been selected]";
    struct Case {
        int32_t pageUsage;
        bool legend;
        PrintOptionsEnabling expected;
    };
    // The first two flags swap with the page usage. The other three need a legend, and the fourth
    // of the five needs page usage 1 as well.
    const Case cases[] = {
        {0, true, {true, false, true, false, true, "Legend"}},
        {1, true, {false, true, true, true, true, "Legend"}},
        {0, false, {true, false, false, false, false, none}},
        {1, false, {false, true, false, false, false, none}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printOptionsEnabling(c.pageUsage, c.legend), c.expected) << c.pageUsage << " " << c.legend;
    // A number that is not negative gets a blank in the place of the sign, which is the form the
    // options dialog leaves in the settings file, as in "Page Usage= 0".
    EXPECT_EQ(optionText(0), " 0");
    EXPECT_EQ(optionText(7), " 7");
    EXPECT_EQ(optionText(-1), "-1");
}

} // namespace
} // namespace relaywright
