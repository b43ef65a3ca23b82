/*
 * Checks how an export lays a diagram out on pages. Settings text written to the test's ini file
 * is loaded as page settings, the layout scales the drawing and builds a grid of page entities
 * inside the same CAD document, and the tests then measure that document. The diagram and the
 * legend are found through the selections "Temp" and "TempLegend", so PrepareSelections has to run
 * before anything is scaled or placed. Page lengths are in inches, with the lower left corner of
 * the grid at the origin and row 1 at the top. The last test covers the scale steps, which need no
 * document.
 */
#include "app/printing/export_page_layout.h"
#include "tests/app/printing/export_test_support.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace relaywright;
using relaywright::export_test::diagramDocument;
using relaywright::export_test::shapesOf;

namespace {

// Gives each test a settings folder, a laid-out document and a search by entity name.
class ExportPageLayoutTest : public relaywright::testing::SettingsFolderTest {
protected:
    // The layout of `document` on Letter paper, portrait, half-inch margins.
    ExportPageLayout layoutOf(cad::Document& document, float scale = 1)
    {
        // The page must be set before the scale is applied, since the fit is worked out from its
        // work area. The scale is a multiple of that fit: 1 fills one page, 2 doubles it. The
        // document is changed in place and has to outlive the returned layout.
        ExportPageLayout layout(document, kPdfExportSettingsSection);
        layout.page = LoadPageSettings(kPdfExportSettingsSection);
        layout.PrepareSelections();
        layout.ApplyDiagramScale(scale);
        return layout;
    }

    // Returns the first entity of that name, or null. The pointer leads into the document's own
    // list, so fetch it once the layout is finished.
    const cad::Entity* named(const cad::Document& document, const std::string& name)
    {
        for (const cad::Entity& e : document.entities())
            if (e.name == name) return &e;
        return nullptr;
    }
};

// Takes width and height, not the right and top edges, so position and size fail separately.
void expectBox(const cad::Box& box, double left, double bottom, double width, double height)
{
    EXPECT_NEAR(box.left, left, 1e-9);
    EXPECT_NEAR(box.bottom, bottom, 1e-9);
    EXPECT_NEAR(box.width(), width, 1e-9);
    EXPECT_NEAR(box.height(), height, 1e-9);
}

} // namespace

TEST_F(ExportPageLayoutTest, PaperMarginsAndOrientationGiveTheWorkArea)
{
    struct Case {
        const char* stored;
        float workWidth, workHeight, portraitWidth;
        float left, right;
    };
    // Traced on Letter: 8.5 - 4 - 4 leaves 0.5, under an inch, so both margins drop to 0 and the
    // width is 8.5. In landscape with margins 1 and 2 the width is 11 - 3 = 8, but 8.5 - 3 = 5.5
    // upright. The width 200 is cut to 99.99 and the margin 90 to 49.87, which leaves 99.99 -
    // 49.87 - 0.5 = 49.62.
    const Case cases[] = {
        {"", 7.5f, 10, 7.5f, 0.5f, 0.5f},                                   // Letter, portrait
        {"Page Orientation=1\n", 10, 7.5f, 7.5f, 0.5f, 0.5f},               // landscape turns the paper
        {"Page Left Margin=4\nPage Right Margin=4\n", 8.5f, 10, 8.5f, 0, 0}, // less than an inch left
        // Left and right belong to the laid-out width, top and bottom to its height.
        {"Page Orientation=1\nPage Left Margin=1\nPage Right Margin=2\n", 8, 7.5f, 5.5f, 1, 2},
        {"Page Width=200\nPage Left Margin=90\n", 49.62f, 10, 49.62f, 49.87f, 0.5f}, // held to their ranges
        {"Page Width=0.2\n", 1, 10, 1, 0, 0},
    };
    for (const Case& c : cases) {
        writeMain(std::string("[PDF Export Settings]\n") + c.stored);
        const ExportPageSettings page = LoadPageSettings(kPdfExportSettingsSection);
        EXPECT_NEAR(page.workWidth(), c.workWidth, 1e-4) << c.stored;
        EXPECT_NEAR(page.workHeight(), c.workHeight, 1e-4) << c.stored;
        EXPECT_NEAR(page.portraitWorkWidth(), c.portraitWidth, 1e-4) << c.stored;
        EXPECT_NEAR(page.PRV_LeftMargin, c.left, 1e-4) << c.stored;
        EXPECT_NEAR(page.PRV_RightMargin, c.right, 1e-4) << c.stored;
    }
}

TEST_F(ExportPageLayoutTest, FitScaleFillsOnePageInTheLimitingDirection)
{
    cad::Document wide = diagramDocument(1000, 300);
    ExportPageLayout layout = layoutOf(wide);
    // The width allows 7.5 / 1000 and the height 10 / 300; the smaller factor wins, so the diagram
    // is as wide as the page.
    EXPECT_DOUBLE_EQ(layout.FitScale, 7.5 / 1000);
    EXPECT_EQ(layout.PageRows, 1);
    EXPECT_EQ(layout.PageCols, 1);
    // The diagram's top-left corner lies on the grid's.
    const cad::Box diagram = wide.boundingBox(wide.selection("Temp")->entities);
    EXPECT_NEAR(diagram.left, 0, 1e-9);
    EXPECT_NEAR(diagram.top, 10, 1e-9);
    EXPECT_NEAR(diagram.width(), 7.5, 1e-9);

    // With a legend the height factor takes the diagram less the legend: the
    // diagram is then taller than one page.
    cad::Document tall = diagramDocument(100, 1000, 200);
    ExportPageLayout withLegend = layoutOf(tall);
    // The legend is 200 high, so the height counts as 800 and the fit is 0.0125. The full 1000
    // units then take 12.5 inches, more than one page of 10.
    EXPECT_DOUBLE_EQ(withLegend.FitScale, 10.0 / 800);
    EXPECT_EQ(withLegend.PageRows, 2);
}

TEST_F(ExportPageLayoutTest, PagesAreNamedPlacedAndDecorated)
{
    // Two page widths exactly: two columns, not three.
    cad::Document twoWide = diagramDocument(1000, 300);
    // 1000 x 0.0075 x 2 is 15 inches, exactly two pages of 7.5. A rounding error in the division
    // must not add an empty third column.
    ExportPageLayout two = layoutOf(twoWide, 2);
    EXPECT_EQ(two.PageCols, 2);
    EXPECT_EQ(two.PageRows, 1);

    // 30 x 30 inches: four columns and three rows; page 6 is row 2, column 2.
    cad::Document big = diagramDocument(1000, 1000);
    ExportPageLayout layout = layoutOf(big, 4);
    ASSERT_EQ(layout.PageCols, 4);
    ASSERT_EQ(layout.PageRows, 3);
    // The name holds row, column and page number, counted along the rows: (2 - 1) x 4 + 2 = 6.
    const cad::Entity* page6 = named(big, "PAGE_2_2_6");
    ASSERT_NE(page6, nullptr);
    expectBox(big.boundingBox(*page6), 7.5, 10, 7.5, 10);
    EXPECT_TRUE(page6->filled);
    EXPECT_EQ(page6->fillColour, cad::Colour::fromIndex(255));
    EXPECT_EQ(page6->colour, cad::Colour::fromIndex(254));
    EXPECT_EQ(big.layers()[page6->layer].name, "PAGES");
    EXPECT_TRUE(big.layers()[page6->layer].locked);
    EXPECT_FALSE(big.layers()[page6->layer].frozen);
    // Page rectangles lie behind everything; the check mark of the last page is frontmost.
    EXPECT_EQ(big.entities().front().name.rfind("PAGE_", 0), 0u);
    EXPECT_EQ(big.entities().back().name, "PAGECHECKMARK_3_4_12");

    // The label stands in the middle of its page, its check box below the centre.
    const cad::Entity* label = named(big, "PAGETEXT_2_2_6");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Page 6");
    const cad::Box labelBox = big.boundingBox(*label);
    // The page spans 7.5 to 15 across and 10 to 20 up, so its centre is (11.25, 15). The label's
    // middle lies 0.85 above that and the check box starts 0.85 below it.
    EXPECT_NEAR((labelBox.left + labelBox.right) / 2, 11.25, 1e-9);
    EXPECT_NEAR((labelBox.bottom + labelBox.top) / 2, 15.85, 1e-9);
    expectBox(big.boundingBox(*named(big, "PAGECHECKBOX_2_2_6")), 11.25 - 0.25, 15 - 0.85, 0.5, 0.5);
    const cad::Box mark = big.boundingBox(*named(big, "PAGECHECKMARK_2_2_6"));
    const cad::Box background = big.boundingBox(*named(big, "PAGETEXTBG_2_2_6"));
    // The background wraps the label and the check mark with 0.2 to spare, so it follows the size
    // of the text. Its shadow has the same size, moved 0.1 right and down.
    EXPECT_NEAR(background.bottom, mark.bottom - 0.2, 1e-9);
    EXPECT_NEAR(background.top, labelBox.top + 0.2, 1e-9);
    EXPECT_NEAR(background.left, labelBox.left - 0.2, 1e-9);
    expectBox(big.boundingBox(*named(big, "PAGETEXTBGSHADOW_2_2_6")), background.left + 0.1, background.bottom - 0.1,
              background.width(), background.height());

    // One page: the rectangle alone.
    cad::Document small = diagramDocument(100, 100);
    // The returned layout can be dropped because the page entities stay in the document. A single
    // page gets no label or check mark, as there is nothing to choose between.
    layoutOf(small);
    EXPECT_NE(named(small, "PAGE_1_1_1"), nullptr);
    for (const cad::Entity& e : small.entities()) EXPECT_EQ(e.name.rfind("PAGETEXT", 0), std::string::npos) << e.name;
    EXPECT_EQ(named(small, "PAGECHECKMARK_1_1_1"), nullptr);
}

TEST_F(ExportPageLayoutTest, LandscapePagesAreWideAndScalesComeAndGoWithoutDrift)
{
    writeMain("[PDF Export Settings]\nPage Orientation=1\n");
    cad::Document document = diagramDocument(1000, 1000);
    ExportPageLayout layout = layoutOf(document, 0.5f);
    expectBox(layout.pageBox(1, 1), 0, 0, 10, 7.5);

    const auto before = shapesOf(document, document.selection("Temp")->entities);
    // Each scale is measured from the fit and not from the scale before it. Going from 0.5 to 2
    // and back must therefore restore every coordinate instead of adding up rounding errors.
    layout.ApplyDiagramScale(2);
    EXPECT_GT(layout.PageRows * layout.PageCols, 1);
    layout.ApplyDiagramScale(0.5f);
    const auto after = shapesOf(document, document.selection("Temp")->entities);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t k = 0; k < before[i].size(); ++k) EXPECT_NEAR(before[i][k], after[i][k], 1e-9) << i << " " << k;

    // A page settings change starts the diagram afresh on the new page.
    writeMain("[PDF Export Settings]\n");
    layout.applyPageSettings(LoadPageSettings(kPdfExportSettingsSection));
    expectBox(layout.pageBox(1, 1), 0, 0, 7.5, 10);
    EXPECT_DOUBLE_EQ(layout.FitScale, 7.5 / 1000);
    // The scale of 0.5 survives the change of page, so the diagram is half the new work width.
    EXPECT_NEAR(document.boundingBox(document.selection("Temp")->entities).width(), 7.5 * 0.5, 1e-9);
}

TEST_F(ExportPageLayoutTest, ScaleChangesKeepTheViewOnItsPage)
{
    cad::Document document = diagramDocument(1000, 300);
    ExportPageLayout layout = layoutOf(document);
    document.view.centre = {3, 4};
    layout.changeDiagramScale(3); // three pages in a row: page (1, 1) stays put
    ASSERT_EQ(layout.PageRows, 1);
    ASSERT_EQ(layout.PageCols, 3);
    EXPECT_NEAR(document.view.centre.x, 3, 1e-9);
    EXPECT_NEAR(document.view.centre.y, 4, 1e-9);

    cad::Document tall = diagramDocument(300, 1000);
    ExportPageLayout tallLayout = layoutOf(tall);
    tall.view.centre = {1, 2};
    // The fit is 10 / 1000, so at scale 2 the diagram is 6 by 20 inches on two rows. Row 1 is the
    // upper one and moves up by a page height of 10, and the view follows it from y 2 to 12.
    tallLayout.changeDiagramScale(2);
    ASSERT_EQ(tallLayout.PageRows, 2);
    EXPECT_NEAR(tall.view.centre.y, 12, 1e-9);

    // Fit width: 0.99 of page (1, 1)'s width.
    EXPECT_NEAR(tallLayout.fitDiagramWidth(), 7.5 / 3 * 0.99, 1e-6);
    // The call also applies the scale it returns. The diagram is 3 inches wide at the fit, and 3 x
    // 2.475 gives 7.425, just inside the page.
    EXPECT_NEAR(tall.boundingBox(tall.selection("Temp")->entities).width(), 7.5 * 0.99, 1e-6);
}

TEST_F(ExportPageLayoutTest, TheLegendFillsThePortraitWidthAndSitsOnTheLastPage)
{
    writeMain("[PDF Export Settings]\nPage Orientation=1\n");
    cad::Document document = diagramDocument(2000, 1000, 100, 400);
    ExportPageLayout layout = layoutOf(document, 1.5f);
    ASSERT_TRUE(layout.hasLegend());
    EXPECT_DOUBLE_EQ(layout.LegendWidth, 400);
    // At legend scale 1 its 400 units fill 7.5 inches, although a landscape page offers 10.
    layout.ApplyLegendScale(1);
    const cad::Box legend = document.boundingBox(document.selection("TempLegend")->entities);
    EXPECT_NEAR(legend.width(), 7.5, 1e-9); // the upright work width, in landscape too
    const cad::Box last = layout.pageBox(layout.PageRows, layout.PageCols);
    EXPECT_NEAR(legend.right, last.right, 1e-9);
    EXPECT_NEAR(legend.bottom, last.bottom, 1e-9);

    // DXF: unscaled, right-aligned 40 units under the diagram.
    cad::Document dxf = diagramDocument(2000, 1000, 100, 400);
    ExportPageLayout dxfLayout(dxf, kDxfExportSettingsSection);
    // No page settings and no scale are applied here, so the drawing keeps its own units.
    // PlaceLegend still needs the selections that this call prepares.
    dxfLayout.PrepareSelections();
    dxfLayout.PlaceLegend(ExportKind::Dxf);
    const cad::Box diagram = dxf.boundingBox(dxf.selection("Temp")->entities);
    const cad::Box placed = dxf.boundingBox(dxf.selection("TempLegend")->entities);
    EXPECT_NEAR(placed.right, diagram.right, 1e-9);
    EXPECT_NEAR(placed.top, diagram.bottom - 40, 1e-9);
    EXPECT_NEAR(placed.width(), 400, 1e-9);
}

TEST_F(ExportPageLayoutTest, ClicksToggleStoreAndComeBackAfterARebuild)
{
    // The stored string covers page 1 alone. Pages without a flag count as selected, so two of the
    // three are.
    writeMain("[PDF Export Settings]\nPage Select String=0\n");
    cad::Document document = diagramDocument(1000, 300);
    ExportPageLayout layout = layoutOf(document, 2.5f); // three pages in a row
    ASSERT_EQ(layout.PageCols, 3);
    EXPECT_EQ(layout.PageCountText(), "Total Pages: 3,   Selected: 2");
    EXPECT_FALSE(document.find(layout.pageEntities(1, 1)->checkMark)->visible);
    EXPECT_TRUE(document.find(layout.pageEntities(1, 2)->checkMark)->visible);

    // The border shared by pages 1 and 2 belongs to page 1.
    EXPECT_TRUE(layout.clickPage({7.5, 5}));
    EXPECT_EQ(layout.selection().GetPageSelectionString(), "1,1,1");
    EXPECT_TRUE(document.find(layout.pageEntities(1, 1)->checkMark)->visible);
    // The click is written to the settings at once, with a flag for each page of the grid and not
    // just the one that changed.
    EXPECT_EQ(iniText(GetIniValue("", kPdfExportSettingsSection, kPageSelectStringKey, std::string(), kIniText)),
              "1,1,1");
    EXPECT_TRUE(layout.clickPage({16, 2}));
    // The three pages end at 22.5, so this point lies on none of them and the selection stays as
    // it was.
    EXPECT_FALSE(layout.clickPage({30, 5}));
    EXPECT_EQ(layout.PageFromPoint({16, 2}).page, 3);

    // Unselect All is not stored: a rescale brings back the last click.
    layout.selectAllPages(false);
    EXPECT_EQ(layout.CountSelectedPages(), 0);
    // Rebuilding the pages reads the stored string again. The last click turned page 3 off, hence
    // "1,1,0".
    layout.ApplyDiagramScale(2.5f);
    EXPECT_EQ(layout.selection().GetPageSelectionString(), "1,1,0");

    // The choice is handed on as "1" or "0" in the text of the page rectangles.
    layout.MarkPagesForExport();
    EXPECT_EQ(document.find(layout.pageEntities(1, 1)->rectangle)->text, "1");
    EXPECT_EQ(document.find(layout.pageEntities(1, 3)->rectangle)->text, "0");

    // Single-page mode: one page that counts whatever its flag, and still carries it.
    layout.singlePageMode = true;
    // The scale that made three columns before must now give a single page.
    layout.ApplyDiagramScale(2.5f);
    EXPECT_EQ(layout.PageRows * layout.PageCols, 1);
    writeMain("[PDF Export Settings]\nPage Select String=0\n");
    layout.ApplyDiagramScale(2.5f);
    // With the stored flag 0 the page still counts as selected, while its rectangle below is
    // marked "0".
    EXPECT_EQ(layout.CountSelectedPages(), 1);
    layout.MarkPagesForExport();
    EXPECT_EQ(document.find(layout.pageEntities(1, 1)->rectangle)->text, "0");
}

TEST(ExportScaleSteps, StepsLimitsAndTypedPercents)
{
    // The diagram scale stops at 50: a step from 49.99 is cut to the limit, and at the limit
    // itself the result is empty. Test for an empty result before using the value.
    EXPECT_FLOAT_EQ(*increasedScale(1, kDiagramScaleRange), 1.05f);
    EXPECT_FLOAT_EQ(*increasedScale(49.99f, kDiagramScaleRange), 50);
    EXPECT_FALSE(increasedScale(50, kDiagramScaleRange));
    // The lower limit is 0.05. A scale already below it, such as 0.01, gives no value instead of
    // being raised.
    EXPECT_FLOAT_EQ(*reducedScale(0.07f, kDiagramScaleRange), 0.05f);
    EXPECT_FALSE(reducedScale(0.01f, kDiagramScaleRange));
    // The legend moves in finer steps of 0.001, between 0.1 and 30.
    EXPECT_FLOAT_EQ(*reducedScale(1, kLegendScaleRange), 0.999f);
    EXPECT_FALSE(reducedScale(0.1f, kLegendScaleRange));
    EXPECT_FALSE(increasedScale(30, kLegendScaleRange));

    // The typed 9000 percent is held to 5000, which goes back to the field, and the scale is 5000
    // / 100 = 50.
    const TypedScale big = typedScale(9000, 1, kDiagramScaleRange);
    EXPECT_EQ(big.fieldPercent, 5000);
    EXPECT_FLOAT_EQ(*big.scale, 50);
    EXPECT_FLOAT_EQ(*typedScale(1, 1, kDiagramScaleRange).scale, 0.05f);
    // 100 percent is the current scale 1, so no new scale is returned and nothing needs
    // rebuilding.
    EXPECT_FALSE(typedScale(100, 1, kDiagramScaleRange).scale);
    EXPECT_EQ(typedScale(4000, 1, kLegendScaleRange).fieldPercent, 3000);
}
