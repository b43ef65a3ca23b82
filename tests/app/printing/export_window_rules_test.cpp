/*
 * Checks the rules behind the export window without opening it. The fixture tests write an ini
 * text into a settings folder, read it back through the settings functions and compare the
 * defaults, the limits and the lines written at close. The plain tests call free functions for the
 * texts, zoom limits, alignment shifts and drag lock. Those take what they need as arguments,
 * except that a drag lock keeps its direction between calls.
 */
#include "app/printing/export_window_rules.h"
#include "app/settings/settings_ini.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace relaywright;

namespace {

class ExportWindowSettingsTest : public relaywright::testing::SettingsFolderTest {
protected:
    ScreenMetrics screen{19200, 14400, 15, 15};

    // Reads in binary and strips a trailing carriage return, so the comparison holds for both line
    // endings. Blank lines are kept, so a stray one fails a test.
    std::vector<std::string> mainFileLines() const
    {
        std::ifstream in(MainSettingsFile(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace

TEST_F(ExportWindowSettingsTest, NoSectionGivesTheDefaults)
{
    // The default place is left 2370, top 2700. The top is centred for a height of 9000, although
    // the height returned is 11730.
    EXPECT_EQ(ReadExportWindowPlacement(kPdfExportSettingsSection, screen),
              (FormPlacement{2, (19200 - 14460) / 2, (14400 - 9000) / 2, 14460, 11730}));
    EXPECT_EQ(ReadPdfWindowSettings(), PdfWindowSettings{});
    EXPECT_TRUE(ReadOpenPdfViewer());
    EXPECT_EQ(ReadDxfVersion(), "2013");
    const ExportPageSettings page = LoadPageSettings(kPdfExportSettingsSection);
    EXPECT_EQ(page.PRV_PageWidthInches, 8.5f);
    EXPECT_EQ(page.PRV_PageHeightInches, 11.0f);
    EXPECT_EQ(page.PRV_LeftMargin, 0.5f);
    EXPECT_EQ(page.PRV_PageOrientation, 0);
}

TEST_F(ExportWindowSettingsTest, StoredValuesAreHeldToTheirRanges)
{
    // Nearly every value lies outside its range, to show which limit it lands on: scale 80 becomes
    // 50, width 2000 becomes 3000, and height 99999 becomes the screen's 14400. The DXF version is
    // returned as stored, and only the index lookup turns "13" into the last entry, "2013".
    writeMain("[PDF Export Settings]\nScale=80\nScale Legend=0.01\nZoom=3\nPage Align Horizontal=0\n"
              "Page Align Vertical=7\nPage Output Type=0\nPage Left Margin=5\nForm State=1\nForm Width=2000\n"
              "Form Height=99999\nOpen PDF Viewer=0\n[DXF Export Settings]\nDXF Version=13\n");
    const PdfWindowSettings read = ReadPdfWindowSettings();
    EXPECT_EQ(read.scale, 50.0f);
    EXPECT_EQ(read.legendScale, 0.1f);
    EXPECT_EQ(read.zoom, 1.0f);
    EXPECT_EQ(read.alignHorizontal, 1);
    EXPECT_EQ(read.alignVertical, 2);
    EXPECT_EQ(read.pageOutputType, 0);
    EXPECT_FALSE(ReadOpenPdfViewer());
    EXPECT_EQ(LoadPageSettings(kPdfExportSettingsSection).PRV_LeftMargin, 4.125f);
    const FormPlacement placement = ReadExportWindowPlacement(kPdfExportSettingsSection, screen);
    EXPECT_EQ(placement.state, 2) << "a minimised window opens maximised";
    EXPECT_EQ(placement.width, 3000);
    EXPECT_EQ(placement.height, 14400);
    EXPECT_EQ(ReadDxfVersion(), "13");
    EXPECT_EQ(kDxfVersions[static_cast<size_t>(dxfVersionIndex(ReadDxfVersion()))], std::string("2013"));

    // The first text reached only the upper scale limit. This one reaches the lower, 0.05, which
    // differs from the legend's 0.1.
    writeMain("[PDF Export Settings]\nScale=0.01\n");
    EXPECT_EQ(ReadPdfWindowSettings().scale, 0.05f);
}

TEST_F(ExportWindowSettingsTest, CloseWritesItsKeysInOrder)
{
    writeMain("");
    PdfWindowSettings settings;
    settings.scale = 1.5f;
    settings.legendScale = 0.25f;
    settings.pageOutputType = 0;
    settings.alignHorizontal = 3;
    settings.alignVertical = 0;
    WritePdfWindowSettings(settings);
    WriteFormPlacement(kPdfExportSettingsSection, {0, 150, 300, 9000, 8000});
    // Order counts here, not only content: the legend scale comes before the scale. Zoom was never
    // set above, so its default 0.5 is written.
    const std::vector<std::string> expected{
        "[PDF Export Settings]", "Scale Legend=0.25",  "Scale=1.5",     "Zoom=0.5",       "Page Output Type=0",
        "Page Align Horizontal=3", "Page Align Vertical=0", "Form State=0", "Form Left=150", "Form Top=300",
        "Form Width=9000",      "Form Height=8000"};
    EXPECT_EQ(mainFileLines(), expected);
    EXPECT_EQ(ReadPdfWindowSettings(), settings);
}

TEST(ExportWindowRules, DxfVersionsMatchIgnoringCaseElseTheLast)
{
    const std::vector<std::pair<std::string, int32_t>> cases{{"12", 0}, {"2000", 2}, {"2013", 6}, {"13", 6},
                                                             {"", 6},   {"R14", 6}, {"14", 1}};
    for (const auto& [stored, index] : cases) EXPECT_EQ(dxfVersionIndex(stored), index) << stored;
}

TEST(ExportWindowRules, FieldAndFrameTexts)
{
    EXPECT_EQ(scalePercentText(1), "100%");
    EXPECT_EQ(scalePercentText(50), "5000%");
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and show the rounding
    // to even: 12 and 38.
    EXPECT_EQ(scalePercentText(0.125f), "12%") << "halves go to the even neighbour";
    EXPECT_EQ(scalePercentText(0.375f), "38%");
    ExportPageSettings page;
    EXPECT_EQ(pageDescriptionText(page), "8.5 x 11, Portrait");
    page.PRV_PageOrientation = 1;
    page.PRV_PageWidthInches = 8.2677165f;
    // Sizes carry seven significant digits, and landscape changes only the word, not the order of
    // width and height.
    EXPECT_EQ(pageDescriptionText(page), "8.267716 x 11, Landscape");
}

TEST(ExportWindowRules, DrawingTips)
{
    const std::string wheel = kWheelTipText;
    EXPECT_EQ(drawingTipText(true, {3, 1, 3}, true, 4),
              "Page 3, click to unselect the page for printing.\n\n" + wheel);
    EXPECT_EQ(drawingTipText(true, {3, 1, 3}, false, 4), "Page 3, click to select the page for printing.\n\n" + wheel);
    EXPECT_EQ(drawingTipText(true, {1, 1, 1}, true, 1), wheel) << "one page";
    EXPECT_EQ(drawingTipText(true, {}, true, 4), wheel) << "off the pages";
    EXPECT_EQ(drawingTipText(false, {1, 1, 1}, true, 1),
              "Click the left mouse button on the page, and then drag the page to the desired location.\n\n" + wheel);
}

TEST(ExportWindowRules, ZoomLimitsAndTheWheel)
{
    // Each limit itself is already refused: zooming in stops at a view scale of 500 (1 / 0.002),
    // zooming out at about 1.67 (1 / 0.6).
    EXPECT_TRUE(canZoomIn(1.0 / 0.0021));
    EXPECT_FALSE(canZoomIn(1.0 / 0.002));
    EXPECT_TRUE(canZoomOut(1.0 / 0.59));
    EXPECT_FALSE(canZoomOut(1.0 / 0.6));
    EXPECT_EQ(wheelZoomsIn(-120, false), std::optional<bool>(true));
    EXPECT_EQ(wheelZoomsIn(120, false), std::optional<bool>(false));
    EXPECT_EQ(wheelZoomsIn(-120, true), std::optional<bool>(false)) << "reversed";
    EXPECT_EQ(wheelZoomsIn(0, false), std::nullopt);
}

TEST(ExportWindowRules, TheNineAlignments)
{
    // A page 10 x 8 at the origin over a diagram (20, 30)-(40, 60), legend 2 high.
    const cad::Box page{0, 0, 10, 8};
    const cad::Box diagram{20, 30, 40, 60};
    struct Case {
        int16_t h, v;
        cad::Point shift;
    };
    // For the centre column, x is the diagram's middle 30 less half the page's width, 25. For the
    // bottom row, y is 30 less the legend's 2, so 28. The last case shows the values outside the
    // nine: horizontal 0 leaves x alone, and vertical 9 acts as bottom.
    const std::vector<Case> cases{
        {1, 0, {20, 52}}, {2, 0, {25, 52}}, {3, 0, {30, 52}},   // top edges meet
        {1, 1, {20, 40}}, {2, 1, {25, 40}}, {3, 1, {30, 40}},   // centred on diagram and legend: 52 - (30 + 2 - 8) / 2
        {1, 2, {20, 28}}, {2, 2, {25, 28}}, {3, 2, {30, 28}},   // bottom 2 below the diagram's
        {0, 9, {0, 28}},
    };
    for (const Case& c : cases) {
        const cad::Point shift = alignmentShift(page, diagram, 2, c.h, c.v);
        EXPECT_DOUBLE_EQ(shift.x, c.shift.x) << c.h << "/" << c.v;
        EXPECT_DOUBLE_EQ(shift.y, c.shift.y) << c.h << "/" << c.v;
    }
    EXPECT_DOUBLE_EQ(alignmentShift(page, diagram, -5, 1, 2).y, 30) << "a negative legend height counts as 0";
}

TEST(ExportWindowRules, MoveStepsAndTheShiftLock)
{
    EXPECT_EQ(movePageStep(1, 0.5), (cad::Point{-0.5, 0}));
    EXPECT_EQ(movePageStep(2, 0.5), (cad::Point{0.5, 0}));
    EXPECT_EQ(movePageStep(3, 0.5), (cad::Point{0, 0.5}));
    EXPECT_EQ(movePageStep(4, 0.5), (cad::Point{0, -0.5}));

    DragAxisLock downwards({0, 0}, true);
    EXPECT_EQ(downwards.constrain({1, -3}, {0, 0}), (cad::Point{0, -3})) << "mostly down: vertical";
    // By itself this point would be horizontal, 9 across against 4 down. The first call has
    // already fixed the direction, so each drag needs a new lock.
    EXPECT_EQ(downwards.constrain({9, -4}, {0, -3}), (cad::Point{0, -4})) << "stays vertical";
    DragAxisLock tie({0, 0}, true);
    EXPECT_EQ(tie.constrain({2, 2}, {0, 0}), (cad::Point{2, 0})) << "a tie is horizontal";
    DragAxisLock free({0, 0}, false);
    EXPECT_EQ(free.constrain({1, -3}, {0, 0}), (cad::Point{1, -3}));
}
