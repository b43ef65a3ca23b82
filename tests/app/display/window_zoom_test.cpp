#include "app/display/window_zoom.h"
#include "app/display/zoom_anchor.h"

#include <gtest/gtest.h>

using namespace relaywright;

TEST(WindowZoom, SuccessiveStepsKeepOneUnroundedPointUnderTheAnchor)
{
    // Cursor at 130 px, scrolled by 470 at zoom 2: diagram point 300. At
    // zoom 4 it is at 1200, so the view scrolls to 1070.
    ZoomAnchorPoint anchor;
    const QPoint cursor(130, 40);
    const QPointF point = anchor.pointUnder({0, cursor, QPoint(470, 60), 2.0F});
    EXPECT_EQ(point, QPointF(300, 50));
    EXPECT_EQ(ZoomAnchorPoint::scrollPutting(point, cursor, 4.0F), QPoint(1070, 160));

    // A step from the view the last one left keeps that step's unrounded
    // point; any other view (scrolled, another anchor or window) its own.
    const QPointF odd(301.37, 50.49);
    const ZoomView left{0, cursor, ZoomAnchorPoint::scrollPutting(odd, cursor, 1.1F), 1.1F};
    anchor.keep(left, odd);
    EXPECT_EQ(anchor.pointUnder(left), odd);
    const auto fresh = [](const ZoomView& v) { return QPointF(v.anchor + v.scroll) / double(v.zoom); };
    ZoomView scrolled = left, moved = left, otherWindow = left;
    scrolled.scroll += QPoint(1, 0);
    moved.anchor += QPoint(0, 1);
    otherWindow.window = 1;
    for (const ZoomView& other : {scrolled, moved, otherWindow}) EXPECT_EQ(anchor.pointUnder(other), fresh(other));
    anchor.forget();
    EXPECT_EQ(anchor.pointUnder(left), fresh(left));
}

TEST(WindowZoom, LimitsAndTheToolbarRules)
{
    EXPECT_FLOAT_EQ(limitZoom(9.95F + kZoomStep), 10.0F);
    EXPECT_FLOAT_EQ(limitZoom(0.05F), 0.1F);
    EXPECT_FALSE(zoomButtonsFor(9.999F, false, false).zoomIn); // rounds to 10.00
    EXPECT_TRUE(zoomButtonsFor(9.99F, false, false).zoomIn);
    EXPECT_FALSE(zoomButtonsFor(0.1F, false, false).zoomOut);
    const ZoomButtons none = zoomButtonsFor(1.0F, false, false);
    EXPECT_FALSE(none.toSelection);
    EXPECT_FALSE(none.previous);
}

TEST(WindowZoom, FittingARectangle)
{
    // A band that is only a point zooms by the frame size over one pixel: the limit.
    const FittedZoom point = zoomToFit(QRectF(QPointF(50, 40), QPointF(50, 40)), 600, 400, true);
    ASSERT_TRUE(point.valid);
    EXPECT_FLOAT_EQ(point.zoom, 10.0F);
    EXPECT_EQ(point.centreX, 500);
    // Corners in any order; the narrower fit wins.
    const FittedZoom fit = zoomToFit(QRectF(QPointF(300, 200), QPointF(100, 100)), 600, 400, false);
    EXPECT_FLOAT_EQ(fit.zoom, 3.0F);
    EXPECT_EQ(fit.centreX, 600);
    EXPECT_EQ(fit.centreY, 450);
    // Zoom to selection with nothing selected does nothing.
    EXPECT_FALSE(zoomToFit(QRectF(), 600, 400, false).valid);
    // The used width joins objects and cells; a lone point object still counts.
    EXPECT_EQ(boundingRect(QRectF(QPointF(900, 50), QPointF(900, 50)), QRectF(QPointF(300, 400), QPointF(100, 100))),
              QRectF(QPointF(100, 50), QPointF(900, 400)));
}

TEST(WindowScrollRange, NarrowAndWideDiagrams)
{
    const ScrollRange narrow = scrollRangeFor(300, 640, 40);
    EXPECT_FALSE(narrow.enabled);
    EXPECT_EQ(narrow.maximum, 0);
    const ScrollRange wide = scrollRangeFor(1000, 640, 40);
    EXPECT_TRUE(wide.enabled);
    EXPECT_EQ(wide.range, 360);
    EXPECT_EQ(wide.largeChange, 39);
    EXPECT_EQ(wide.maximum, 399);
}

TEST(WindowDividerLimits, DragAndSavedPlace)
{
    EXPECT_EQ(dividerDragLeft(400, -1000, 1200), 150);
    EXPECT_EQ(dividerDragLeft(400, 1000, 1200), 1100);
    EXPECT_EQ(dividerDragLeft(400, 25, 1200), 425);
    EXPECT_EQ(dividerPlacedLeft(1190, 1200), 1120);
    EXPECT_EQ(dividerPlacedLeft(600, 1200), 600);
}

TEST(WindowWheel, SmallDeltasAddUpToNotches)
{
    WheelNotches wheel;
    EXPECT_EQ(wheel.add(120), 1);
    EXPECT_EQ(wheel.add(-240), -2);
    EXPECT_EQ(wheel.add(50), 0);
    EXPECT_EQ(wheel.add(50), 0);
    EXPECT_EQ(wheel.add(20), 1);
}

TEST(WindowZoomRepeat, FirstTickWaitsThenEveryTickSteps)
{
    ZoomRepeat repeat;
    EXPECT_FALSE(repeat.tick()); // not started
    repeat.start();
    EXPECT_FALSE(repeat.tick()); // 500 ms: switches to 50 ms
    EXPECT_EQ(repeat.interval, ZoomRepeat::kRepeatInterval);
    EXPECT_TRUE(repeat.tick());  // 550 ms
    EXPECT_TRUE(repeat.tick());  // 600 ms
    repeat.stop();
    EXPECT_FALSE(repeat.tick());
    EXPECT_EQ(repeat.interval, ZoomRepeat::kFirstInterval);
}

TEST(WindowSyncDrag, ThePointUnderTheCursorComesToTheOtherCentre)
{
    // Point 300 + 100 in this window; the other is drawn twice as large and
    // 500 px wide: its point 800 must sit at its centre (250).
    EXPECT_EQ(syncedScrollValue(300, 100, 2.0, 500) + 250, 800);
    EXPECT_EQ(syncedScrollValue(0, 40, 1.0, 600), -260); // the bar limits it to 0
}
