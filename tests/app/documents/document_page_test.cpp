// The page arithmetic of the documents without a window: the turn of a
// landscape page, the frame with its header and footer bands, the moves
// between header and footer areas, the canvas of the views, the rulers' ticks.

#include "app/documents/document_canvas.h"
#include "app/documents/document_page.h"
#include "app/documents/document_ruler.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

docfile::PageSettings letter()
{
    docfile::PageSettings page;
    page.left = 1440;
    page.right = 720;
    page.top = 1080;
    page.bottom = 360;
    return page;
}

TEST(DocumentPage, ALandscapePageIsThePortraitPageTurnedAQuarterClockwise)
{
    docfile::PageSettings page = letter();
    EXPECT_EQ(shownPage(page), (PageBox{12240, 15840, 1440, 720, 1080, 360}));
    page.landscape = 1;
    // Width and height change places; the left margin goes to the top, the top to the right ...
    EXPECT_EQ(shownPage(page), (PageBox{15840, 12240, 360, 1080, 1440, 720}));
}

TEST(DocumentPage, BandsPushTheBodyInAndDistancesBelowZeroCountAsZero)
{
    docfile::PageSettings page = letter();
    page.headerDistance = 720;
    page.footerDistance = 720;
    // Without bands the margins hold: 96 layout units an inch.
    PageFrame frame = pageFrame(page, 0, 0);
    EXPECT_DOUBLE_EQ(frame.paperWidth, 816);
    EXPECT_DOUBLE_EQ(frame.textWidth(), 816 - 96 - 48);
    EXPECT_DOUBLE_EQ(frame.bodyTop, 72);
    EXPECT_DOUBLE_EQ(frame.bodyHeight(), 1056 - 72 - 24);
    // A header band of 40 under a half-inch distance ends below the top margin.
    frame = pageFrame(page, 40, 10);
    EXPECT_DOUBLE_EQ(frame.headerTop, 48);
    EXPECT_DOUBLE_EQ(frame.bodyTop, 88);
    EXPECT_DOUBLE_EQ(frame.bodyBottom, 58);
    page.headerDistance = -500;
    page.footerDistance = -1;
    frame = pageFrame(page, 10, 10);
    EXPECT_DOUBLE_EQ(frame.headerTop, 0);
    EXPECT_DOUBLE_EQ(frame.footerBottom, 0);
    // Bands taller than the paper leave the body a sliver.
    frame = pageFrame(page, 2000, 2000);
    EXPECT_GE(frame.bodyHeight(), 96.0 / 20 - 1e-9);
    EXPECT_GE(frame.bodyTop, 0);
}

TEST(DocumentPage, TheAreasOfAPageAndTheMovesBetweenThem)
{
    using namespace area;
    EXPECT_EQ(headerAreaOfPage(kWithFirstPage, 0), kFirstHeader);
    EXPECT_EQ(headerAreaOfPage(kWithFirstPage, 1), kHeader);
    EXPECT_EQ(footerAreaOfPage(kWithFirstPage, 0), kFirstFooter);
    EXPECT_EQ(footerAreaOfPage(kHeaderAndFooter, 0), kFooter);
    EXPECT_EQ(headerAreaOfPage(0, 0), 0);
    // Button 16 stays on its page: the first page's header goes to the first page's footer.
    EXPECT_EQ(otherBandOfPage(kFirstHeader), kFirstFooter);
    EXPECT_EQ(otherBandOfPage(kFooter), kHeader);
    EXPECT_EQ(otherBandOfPage(kBody), kBody);
    EXPECT_EQ(firstPageArea(kFooter), kFirstFooter);
    EXPECT_EQ(firstPageArea(kFirstHeader), kFirstHeader);
    EXPECT_EQ(followingPagesArea(kFirstFooter), kFooter);
    EXPECT_EQ(areaToOpen(kWithFirstPage), kFirstHeader);
    EXPECT_EQ(areaToOpen(kHeaderAndFooter), kHeader);

    const struct {
        int32_t area, before, after, expected;
    } changes[] = {
        {kFirstFooter, kWithFirstPage, kHeaderAndFooter, kFooter}, // the first page no longer different
        {kHeader, kHeaderAndFooter, kWithFirstPage, kFirstHeader},
        {kFooter, kHeaderAndFooter, kHeaderAndFooter, kFooter},
        {kBody, kHeaderAndFooter, kWithFirstPage, kBody},
    };
    for (const auto& c : changes) EXPECT_EQ(areaAfterSetChange(c.area, c.before, c.after), c.expected) << c.area;
    EXPECT_EQ(pageOfEditedArea(kHeader, kWithFirstPage, 3), 1);
    EXPECT_EQ(pageOfEditedArea(kHeader, kWithFirstPage, 1), 0);
    EXPECT_EQ(pageOfEditedArea(kFooter, kHeaderAndFooter, 3), 0);
    EXPECT_EQ(pageOfEditedArea(kFirstFooter, kWithFirstPage, 3), 0);
}

TEST(DocumentCanvas, PagesStandApartAndTheirBodiesMapBothWays)
{
    DocumentCanvas canvas;
    canvas.viewMode = kPageLayoutView;
    canvas.scale = 0.5;
    canvas.viewport = QSizeF(1000, 600);
    canvas.frame = pageFrame(letter(), 0, 0);
    canvas.pages = 3;
    const double paper = 1056 * 0.5;
    EXPECT_DOUBLE_EQ(canvas.size().height(), kPageGap + 3 * (paper + kPageGap));
    EXPECT_DOUBLE_EQ(canvas.pageLeft(), (1000 - 816 * 0.5) / 2) << "centred across a wide window";
    EXPECT_DOUBLE_EQ(canvas.pageTop(2), kPageGap + 2 * (paper + kPageGap));

    const double body = canvas.frame.bodyHeight();
    const QPointF onPageTwo(100, body + 30);
    const QPointF placed = canvas.bodyToCanvas(onPageTwo);
    EXPECT_DOUBLE_EQ(placed.y(), canvas.pageTop(1) + (canvas.frame.bodyTop + 30) * 0.5);
    EXPECT_DOUBLE_EQ(placed.x(), canvas.pageLeft() + (96 + 100) * 0.5);
    const QPointF back = canvas.canvasToBody(placed);
    EXPECT_NEAR(back.x(), onPageTwo.x(), 1e-9);
    EXPECT_NEAR(back.y(), onPageTwo.y(), 1e-9);
    // The gap under page 1 belongs to its body's last point; the top margin of page 2 to its first.
    EXPECT_NEAR(canvas.canvasToBody(QPointF(300, canvas.pageTop(1) - 2)).y(), body, 0.02);
    EXPECT_DOUBLE_EQ(canvas.canvasToBody(QPointF(300, canvas.pageTop(1) + 3)).y(), body);
    EXPECT_EQ(canvas.pageAt(-50), 0);
    EXPECT_EQ(canvas.pageAt(1e6), 2);

    canvas.viewMode = kNormalView;
    canvas.textSize = QSizeF(624, 2000);
    EXPECT_DOUBLE_EQ(canvas.size().height(), 2000 * 0.5 + 2 * kTextPad);
    EXPECT_EQ(canvas.canvasToBody(canvas.bodyToCanvas(QPointF(10, 700))), QPointF(10, 700));
}

TEST(DocumentCanvas, TheZoomScalesTheLayoutUnitsOnTheScreen)
{
    EXPECT_DOUBLE_EQ(zoomScale(100, 96), 1.0);
    EXPECT_DOUBLE_EQ(zoomScale(50, 96), 0.5);
    EXPECT_DOUBLE_EQ(zoomScale(100, 120), 1.25);
    EXPECT_DOUBLE_EQ(zoomScale(1000, 96), 4.0) << "held to 400 %";
    EXPECT_DOUBLE_EQ(zoomScale(1, 96), 0.1);
}

TEST(DocumentRuler, TicksAreThinnedAtSmallZoomsAndNumberedByInchOrCentimetre)
{
    const std::vector<RulerTick> inches = rulerTicks(0, 96, 96, kRulerInches);
    ASSERT_EQ(inches.size(), 9u) << "eighths of an inch at 100 %";
    EXPECT_EQ(inches[4].size, 1);
    EXPECT_EQ(inches[8].size, 2);
    EXPECT_EQ(inches[8].label, 1);
    EXPECT_EQ(rulerTicks(0, 96, 9.6, kRulerInches).size(), 21u) << "half inches at 10 %";
    // Centimetres in halves at 100 %; the margin side counts outwards.
    const std::vector<RulerTick> metric = rulerTicks(-96, 0, 96, kRulerMetric);
    ASSERT_EQ(metric.size(), 6u);
    EXPECT_NEAR(metric[1].at, -2 * 96 / 2.54, 1e-9);
    EXPECT_EQ(metric[1].size, 2);
    EXPECT_EQ(metric[1].label, 2);
    EXPECT_EQ(metric[0].size, 1);
    EXPECT_TRUE(rulerTicks(5, 1, 96, kRulerMetric).empty());
}

} // namespace
} // namespace relaywright
