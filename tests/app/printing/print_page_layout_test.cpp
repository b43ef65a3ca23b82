// The page layouts of the diagram print on the engine's geometry: individual
// pages fitting whole cells, combined tiles, fit to one page, page numbers
// and the page selection across layouts.

#include "app/printing/print_page_drawing.h"
#include "app/printing/print_page_layout.h"
#include "app/printing/print_preview.h"
#include "tests/app/printing/print_preview_test_support.h"

#include <gtest/gtest.h>

using namespace relaywright;
using relaywright::testing::PrintPreviewTest;

namespace {

// The engine's geometry of the new diagram at zoom 1 (checked below).
constexpr CellMetrics kMetrics{15, 15, 15, 15, 71, 55, 0};

LayoutInputs inputs(int32_t rungs, int32_t columns, int32_t pageWidth, int32_t pageHeight)
{
    LayoutInputs in;
    in.range = {1, rungs, 1, columns};
    in.pageWidth = pageWidth;
    in.pageHeight = pageHeight;
    return in;
}

PagePlanes from(int16_t rung0, int16_t column0, int16_t rung1, int16_t column1)
{
    PagePlanes p;
    p[0].firstRung = rung0, p[0].firstColumn = column0;
    p[1].firstRung = rung1, p[1].firstColumn = column1;
    return p;
}

TEST(PrintPageLayout, BorderCodesGiveTheirMargins)
{
    const std::array<int32_t, 8> margins{11, 12, 14, 14, 16, 18, 16, 19};
    for (size_t style = 0; style < kBorderCodes.size(); ++style)
        EXPECT_EQ(GetPrintBorderSize(kBorderCodes[style]), margins[style]) << "style " << style;
    EXPECT_EQ(GetPrintBorderSize(0), 0);
    EXPECT_EQ(GetPrintBorderSize(-5), 0);
    EXPECT_EQ(HighestSetBitNumber(1 << 15), 0); // bits above 14 do not count
    EXPECT_EQ(HighestSetBitNumber((1 << 14) | 1), 15);
}

TEST(PrintPageLayout, FitCellsToPageTable)
{
    struct Case {
        const char* what;
        PagePlanes start;
        int32_t width, height;
        std::array<int16_t, 4> lasts; // plane 0 rung and column, plane 1 rung and column
    };
    const Case cases[] = {
        // (1008 - 70) / 54 = 17 rungs below the first; (768 - 86) / 70 = 9 columns, cut to 8.
        {"room for both", from(1, 1, 1, 1), 768, 1008, {18, 8, 18, 8}},
        {"too narrow for a horizontal cell", from(1, 1, 1, 1), 85, 1008, {18, 1, -1, -1}},
        {"too low for either", from(1, 1, 1, 1), 768, 54, {-1, -1, -1, -1}},
        {"a later page: horizontal cells need only their width", from(19, 1, 19, 1), 768, 1008, {30, 8, 30, 8}},
        {"vertical cells beyond the last column fit nothing", from(1, 9, 1, 8), 768, 1008, {-1, -1, 18, 8}},
        {"horizontal cells beyond the last column fit nothing", from(1, 8, 1, 9), 768, 1008, {18, 8, -1, -1}},
        {"both beyond", from(31, 1, 31, 1), 768, 1008, {-1, -1, -1, -1}},
        {"horizontal cells above: a vertical cell needs the upper texts too", from(2, 1, 1, 1), 768, 70, {2, 8, 1, 8}},
    };
    for (const Case& c : cases) {
        PagePlanes p = c.start;
        FitCellsToPage(p[0], p[1], 30, 8, c.width, c.height, kMetrics);
        EXPECT_EQ((std::array<int16_t, 4>{p[0].lastRung, p[0].lastColumn, p[1].lastRung, p[1].lastColumn}), c.lasts)
            << c.what;
    }
}

TEST(PrintPageLayout, PageNumbersAndTexts)
{
    EXPECT_EQ(pageNumber(2, 3, 4), 7);
    EXPECT_EQ(pageText(2, 3, 3, 4), "Page 7 of 12");
    EXPECT_EQ(pageText(1, 1, 1, 1), "Page 1 of 1");
    EXPECT_EQ(selectedPagesText(1), "( 1 Page Selected )");
    EXPECT_EQ(selectedPagesText(0), "( 0 Pages Selected )");
    EXPECT_EQ(selectedPagesText(12), "( 12 Pages Selected )");
}

TEST(PrintPageLayout, ThePreviewShortensTheStubsBelowScaleOnePointThreeOnly)
{
    const std::pair<float, int32_t> cases[] = {{0.05f, 1}, {1.0f, 1}, {1.29f, 1}, {1.3f, 0}, {1.31f, 0}, {3.0f, 0}};
    for (const auto& [scale, flag] : cases) EXPECT_EQ(previewShortStubFlag(scale), flag) << scale;
}

TEST(PrintPageLayout, DrawingRangesWidenByOneCellWithinTheEffectiveRange)
{
    const PagePlanes page{PageRange{5, 9, 1, 4}, PageRange{1, -1, 8, 8}};
    const PagePlanes widened = drawingRanges(page, CellRange{1, 9, 1, 8});
    EXPECT_EQ(widened[0], (PageRange{4, 9, 1, 5}));
    EXPECT_EQ(widened[1], (PageRange{1, 0, 7, 8}));
}

TEST(PrintPageLayout, PageSelectionKeepsTheFlagsOfPagesThatStillExist)
{
    PageSelection selection;
    selection.ResizePageSelection(2, 2);
    EXPECT_EQ(selection.selectedCount(), 4);
    selection.setSelected(1, 2, false);
    selection.setSelected(2, 1, false);
    selection.ResizePageSelection(3, 3);
    EXPECT_EQ(selection.selectedCount(), 7);
    EXPECT_FALSE(selection.isSelected(1, 2));
    EXPECT_FALSE(selection.isSelected(2, 1));
    EXPECT_TRUE(selection.isSelected(3, 3));
    selection.ResizePageSelection(1, 2);
    EXPECT_EQ(selection.selectedCount(), 1);
    EXPECT_FALSE(selection.isSelected(1, 2));
    EXPECT_FALSE(selection.isSelected(0, 1));
    selection.SetAllPagesSelected(false);
    EXPECT_EQ(selection.selectedCount(), 0);
}

// --- on the engine's geometry -------------------------------------------------------------

TEST_F(PrintPreviewTest, TheEngineGeometryTheLayoutTablesStandOn)
{
    bench::buildLargeDiagram(30, 8);
    const CellMetrics m = engineCellMetrics();
    EXPECT_EQ((std::array<int32_t, 7>{m.upperHeight, m.lowerHeight, m.leftWidth, m.rightWidth, m.cellWidth,
                                      m.cellHeight, m.overlap}),
              (std::array<int32_t, 7>{15, 15, 15, 15, 71, 55, 0}));
}

TEST_F(PrintPreviewTest, IndividualPagesShowEveryRungAndColumnOnceInOrder)
{
    bench::buildLargeDiagram(45, 40);
    const PageLayout layout =
        SetIndividualPageStartStops(inputs(45, 40, 768, 1008), 1.0f, 0, 0, true, engineCellMetrics());
    ASSERT_EQ(layout.error, 0);
    ASSERT_EQ(layout.rows, 3);
    ASSERT_EQ(layout.columns, 4);
    for (int32_t plane = 0; plane <= 1; ++plane) {
        int32_t nextRung = 1;
        for (int32_t row = 1; row <= layout.rows; ++row) {
            const PageRange& r = layout.startStops.at(row, 1)[plane];
            EXPECT_EQ(r.firstRung, nextRung) << "row " << row;
            nextRung = r.lastRung + 1;
            for (int32_t column = 2; column <= layout.columns; ++column)
                EXPECT_EQ(layout.startStops.at(row, column)[plane].firstRung, r.firstRung);
        }
        EXPECT_EQ(nextRung, 46);
        int32_t nextColumn = 1;
        for (int32_t column = 1; column <= layout.columns; ++column) {
            const PageRange& c = layout.startStops.at(1, column)[plane];
            EXPECT_EQ(c.firstColumn, nextColumn) << "column " << column;
            nextColumn = c.lastColumn + 1;
        }
        EXPECT_EQ(nextColumn, 41);
    }
    EXPECT_EQ(layout.startStops.at(1, 1)[1], (PageRange{1, 18, 1, 10}));
    EXPECT_EQ(layout.startStops.at(3, 4)[0], (PageRange{37, 45, 32, 40}));

    // A border on each page takes twice its margin across and down; a
    // legend on each page its height down.
    LayoutInputs framed = inputs(45, 40, 768, 1008);
    framed.borderMargin = 50;
    framed.legendHeight = 200;
    const PageLayout smaller = SetIndividualPageStartStops(framed, 1.0f, 2, 2, false, engineCellMetrics());
    EXPECT_EQ(smaller.rows, 4);    // (1008 - 200 - 100 - 70) / 54: 11 rungs after the first
    EXPECT_EQ(smaller.columns, 5); // (768 - 100 - 86) / 70: 8 columns after the first
    // At half scale a page holds twice the diagram.
    const PageLayout half =
        SetIndividualPageStartStops(inputs(45, 40, 768, 1008), 0.5f, 0, 0, false, engineCellMetrics());
    EXPECT_EQ(half.rows, 2);
    EXPECT_EQ(half.columns, 2);
}

TEST_F(PrintPreviewTest, TwoHundredTenPageColumnsComplete)
{
    bench::buildLargeDiagram(10, 210);
    // A page just wide enough for one column of either plane.
    const PageLayout layout =
        SetIndividualPageStartStops(inputs(10, 210, 100, 1008), 1.0f, 0, 0, true, engineCellMetrics());
    ASSERT_EQ(layout.error, 0);
    EXPECT_EQ(layout.columns, 210);
    EXPECT_EQ(layout.rows, 1);
    EXPECT_EQ(layout.startStops.at(1, 201)[1], (PageRange{1, 10, 201, 201}));
    EXPECT_EQ(layout.startStops.at(1, 210)[0], (PageRange{1, 10, 210, 210}));
}

TEST_F(PrintPreviewTest, APageWithoutRoomGivesErrorThreeAndIsLaidOutWithoutTheLegend)
{
    bench::buildLargeDiagram(30, 8);
    LayoutInputs in = inputs(30, 8, 768, 1008);
    in.legendHeight = 1008 - 50; // 50 units left: less than a cell of either plane needs
    const PageLayout failed = SetIndividualPageStartStops(in, 1.0f, 0, 2, true, engineCellMetrics());
    EXPECT_EQ(failed.error, kLayoutNoRoom);
    EXPECT_EQ(failed.rows, 0);

    int32_t legend = 2;
    const PageLayout dropped = IndividualLayoutDroppingLegend(in, 1.0f, 0, legend, true, engineCellMetrics());
    EXPECT_EQ(legend, 0);
    EXPECT_EQ(dropped.error, 0);
    EXPECT_EQ(dropped.rows, 2);
    EXPECT_EQ(dropped.columns, 1);

    // No room across at all: error 3 whatever the legend.
    legend = 0;
    EXPECT_EQ(IndividualLayoutDroppingLegend(inputs(30, 8, 30, 1008), 1.0f, 0, legend, true, engineCellMetrics()).error,
              kLayoutNoRoom);
}

TEST_F(PrintPreviewTest, CombinedColumnsExactlyOnePageWideNeedOneColumnAndOneUnitMoreTwo)
{
    bench::buildLargeDiagram(30, 8);
    const int32_t width = GETDIAGRAMTOTALSIZEX(1.0f, 8, 0);
    EXPECT_EQ(CountCombinedPageColumns(inputs(30, 8, width, 1008), 1.0f, 0), 1);
    EXPECT_EQ(CountCombinedPageColumns(inputs(30, 8, width - 1, 1008), 1.0f, 0), 2);
    EXPECT_EQ(CountCombinedPageColumns(inputs(30, 8, width / 2, 1008), 0.5f, 0), 1);
    // A border of the entire diagram widens the diagram by twice its margin,
    // a border on each page narrows the page.
    LayoutInputs framed = inputs(30, 8, width + 24, 1008);
    framed.borderMargin = 12;
    EXPECT_EQ(CountCombinedPageColumns(framed, 1.0f, 1), 1);
    EXPECT_EQ(CountCombinedPageColumns(framed, 1.0f, 2), 1);
    framed.pageWidth -= 1;
    EXPECT_EQ(CountCombinedPageColumns(framed, 1.0f, 1), 2);
    EXPECT_EQ(CountCombinedPageColumns(framed, 1.0f, 2), 2);
    // A page the border leaves no room on is a run-time error.
    framed.pageWidth = 24;
    EXPECT_THROW(CountCombinedPageColumns(framed, 1.0f, 2), PrintRunTimeFailure);
}

TEST_F(PrintPreviewTest, ALegendAtTheBottomTakesAnExtraRowWhenTheLastPageHasNoRoomForIt)
{
    bench::buildLargeDiagram(30, 8);
    const int32_t height = GETDIAGRAMTOTALSIZEY(1.0f, 30, 1); // 1635 with the new diagram's text styles
    ASSERT_GT(height, 1500);
    ASSERT_LT(height, 1800);
    LayoutInputs in = inputs(30, 8, 768, 1000);
    EXPECT_EQ(CountCombinedPageRows(in, 1.0f, 0, 0), 2);
    const int32_t roomLeft = 1000 - height % 1000; // on the last page
    in.legendHeight = roomLeft;
    EXPECT_EQ(CountCombinedPageRows(in, 1.0f, 0, 1), 2);
    in.legendHeight = roomLeft + 1;
    EXPECT_EQ(CountCombinedPageRows(in, 1.0f, 0, 1), 3);
    // Each page: the page shrinks by the legend first (1635 on pages of 634).
    EXPECT_EQ(CountCombinedPageRows(in, 1.0f, 0, 2), 3);
}

TEST_F(PrintPreviewTest, CombinedPagesShowTheCellsOfTheirTilesAndShareTheCellsOnTheSeams)
{
    bench::buildLargeDiagram(30, 8);
    const PageLayout layout = SetCombinedPageStartStops(inputs(30, 8, 300, 900), 1.0f, 0, 0, true, engineCellMetrics());
    ASSERT_EQ(layout.rows, 2);
    ASSERT_EQ(layout.columns, 2);
    const auto range = [&](int32_t row, int32_t column) { return layout.startStops.at(row, column)[0]; };
    EXPECT_EQ(layout.startStops.at(2, 2)[0], layout.startStops.at(2, 2)[1]); // both planes alike
    EXPECT_EQ(range(1, 1).firstRung, 1);
    EXPECT_EQ(range(1, 1).firstColumn, 1);
    EXPECT_EQ(range(2, 2).lastRung, 30);
    EXPECT_EQ(range(2, 2).lastColumn, 8);
    // The tile below starts with the last rung of the tile above (cut at the
    // seam), the tile to the right with the last column of the tile left of it.
    EXPECT_EQ(range(2, 1).firstRung, range(1, 1).lastRung);
    EXPECT_EQ(range(1, 2).firstColumn, range(1, 1).lastColumn);
    EXPECT_LT(range(1, 1).lastRung, 30);
    EXPECT_LT(range(1, 1).lastColumn, 8);
}

TEST_F(PrintPreviewTest, FitScaleToOnePageFindsTheLargestScaleOfOnePage)
{
    bench::buildLargeDiagram(45, 40);
    const CellMetrics m = engineCellMetrics();
    for (int32_t pageUsage : {0, 1}) {
        const float scale = FitScaleToOnePage(inputs(45, 40, 768, 1008), pageUsage, 0, 0, m);
        const auto pages = [&](float s) {
            const PageLayout l = pageUsage == 1
                                     ? SetCombinedPageStartStops(inputs(45, 40, 768, 1008), s, 0, 0, false, m)
                                     : SetIndividualPageStartStops(inputs(45, 40, 768, 1008), s, 0, 0, false, m);
            return l.rows * l.columns;
        };
        EXPECT_EQ(pages(scale), 1) << "page usage " << pageUsage << " scale " << scale;
        EXPECT_GT(pages(scale + 0.01f), 1) << "page usage " << pageUsage << " scale " << scale;
        EXPECT_GT(scale, 0.2f);
        EXPECT_LT(scale, 0.4f);
    }
    // A diagram that fits at 100 % keeps 1; one that fits nowhere gets the smallest scale.
    EXPECT_EQ(FitScaleToOnePage(inputs(2, 2, 768, 1008), 0, 0, 0, m), 1.0f);
    EXPECT_EQ(FitScaleToOnePage(inputs(45, 40, 20, 1008), 1, 0, 0, m), kSmallestPrintScale);
}

} // namespace
