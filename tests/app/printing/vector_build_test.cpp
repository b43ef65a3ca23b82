/*
 * Small diagrams are written into the engine's global tables, built into a VectorDrawing, and
 * judged by its size, layers, entities and messages. The fixture clears the tables and sets the
 * reference geometry before a test and puts the settings back after it, so cells, objects and
 * layer switches must be set between SetUp and the build. Replacing the build's parts with
 * recorders shows which steps run and in what order. The last test compares the built lines with
 * the engine's own print picture, point by point.
 */
#include "app/printing/vector_build.h"

#include "app/printing/vector_adders.h"
#include "platform/cad/renderer.h"
#include "platform/gdi/gdi.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

// Names come in the document's layer order, so comparisons with this list also check the order of
// the layers.
std::vector<std::string> layerNames(const cad::Document& d)
{
    std::vector<std::string> names;
    for (const cad::Layer& layer : d.layers()) names.push_back(layer.name);
    return names;
}

// Fields not set here stay zero; the same record serves as a drawing object and as a legend
// object.
rw::DRAWINGOBJECT rectangleObject(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = 3;
    o.X1 = x1, o.Y1 = y1, o.X2 = x2, o.Y2 = y2;
    return o;
}

class VectorBuild : public VectorBuildTest {
protected:
    void SetUp() override
    {
        // The base must run first: it saves the settings, sets the cell size and clears the
        // tables, which would otherwise wipe the diagram and symbols loaded next.
        VectorBuildTest::SetUp();
        emptyDiagram(6, 5);
    }

    // A drawing object anchored where it lies, so the build's refresh keeps it there.
    static void placeDrawingObject(rw::DRAWINGOBJECT object)
    {
        // Room for the object comes first, then the record, and the grid references last, because
        // they are worked out from the position stored in it.
        SIZEDRAWINGOBJECTARRAY(0, 1);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, object);
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    }
    static void placeLegendObject()
    {
        SIZELEGENDOBJECTARRAY(1);
        SETLEGENDOBJECTSTRUCTURE(1, rectangleObject(0, 0, 100, 40));
    }
    // Read from the engine once the reference size is set, so expected heights follow the geometry
    // instead of fixed numbers.
    static int32_t pitch() { return GETDISPLAYCELLSIZEY(2); }
};

} // namespace

// Cells on rungs 1 to 3: the height is the rungs' size down to the last rung,
// less what the last rung does not use, plus the legend's height.
TEST_F(VectorBuild, DrawingHeightFromRungsObjectsAndLegend)
{
    wire(1, 1, 2);
    wire(3, 1, 2);
    ACCESSLEGENDSIZE(1, 2, 40);
    VectorDrawing plain;
    ASSERT_EQ(BuildVectorDrawing(plain), 0);
    const int32_t actual = GetRungActualHeight(3, 1, 2);
    EXPECT_EQ(actual, pitch() + kReferenceSize.CentreOffset);
    // With the last rung reaching pitch + 15, this comes to 3 * (pitch - 1) + 55: three rungs, the
    // 15 below the last line and the legend's 40. The empty rung 2 counts as well.
    EXPECT_EQ(plain.DrawingHeight, (pitch() - 1) * 3 + 40 + actual - pitch());
    EXPECT_EQ(plain.DrawingWidth, GetLastUsedColTotalSizeX());
    EXPECT_EQ(layerNames(plain.document), (std::vector<std::string>{"0", "Grid"}));

    // A drawing object reaching lower than the last rung sets the height alone.
    placeDrawingObject(rectangleObject(10, 10, 900, 800));
    // The expected height below rests on the engine seeing the object's lower edge, so this is
    // settled before the build.
    ASSERT_EQ(GETDRAWINGOBJECTMAXY(), 800);
    VectorDrawing tall;
    ASSERT_EQ(BuildVectorDrawing(tall), 0);
    // The legend's 40 is still added on top of the object's 800, while the width is simply the
    // object's right edge.
    EXPECT_EQ(tall.DrawingHeight, 800 + 40);
    EXPECT_EQ(tall.DrawingWidth, 900);
    EXPECT_EQ(layerNames(tall.document), (std::vector<std::string>{"0", "Grid", "DrawingObjects"}));

    // A legend with objects adds its layer.
    placeLegendObject();
    VectorDrawing legend;
    ASSERT_EQ(BuildVectorDrawing(legend), 0);
    EXPECT_EQ(layerNames(legend.document), (std::vector<std::string>{"0", "Grid", "DrawingObjects", "Legend"}));
    EXPECT_TRUE(messages.shown.empty());
}

// Rung-number symbols at the bottom do not count as used rungs.
TEST_F(VectorBuild, RungNumbersBelowDoNotMakeItTaller)
{
    // The new symbol takes the code after the last generated one, so it replaces none of the
    // symbols the diagram was set up with.
    SIZELADSYMBOLARRAY(bench::kLastGeneratedSymbol + 1, -1);
    rw::LADSYMBOL rungNumber{};
    rungNumber.ClassType = 25;
    rungNumber.Class = 25;
    SETLADSYMBOLSTRUCTURE(bench::kLastGeneratedSymbol + 1, rungNumber);
    wire(2, 1, 2);
    VectorDrawing before;
    BuildVectorDrawing(before);
    // Rung 6 is the last of the diagram, four below the wire, so counting this symbol would make
    // the second drawing clearly taller.
    setCell(6, 1, 1, {bench::kLastGeneratedSymbol + 1});
    VectorDrawing after;
    BuildVectorDrawing(after);
    EXPECT_EQ(after.DrawingHeight, before.DrawingHeight);
}

// How far the last rung reaches, by what its cells hold.
TEST_F(VectorBuild, RungActualHeightByWhatTheCellsHold)
{
    const int32_t p = pitch();
    struct Case {
        const char* what;
        int32_t plane;
        CellSpec cell;
        int32_t reach;
    };
    // The braces fill code, start line and end line in that order: {0, 0, 1} has only the line
    // going on down, {0, 1} only the one from above. Adding 8 to the start line shortens its stub
    // from 30 to 15. Plane 1 holds what lies on the rung, plane 0 what runs down from it.
    const Case cases[] = {
        {"a symbol on the rung", 1, {bench::kLampSymbol}, p + 15},
        {"a vertical line going on down", 0, {0, 0, 1}, p},
        {"a vertical symbol", 0, {bench::kLampSymbol}, p - 30},
        {"a stub from above", 0, {0, 1}, 30},
        {"a short stub from above", 0, {0, 1 | 8}, 15},
        {"nothing", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCell(4, c.plane, 3, c.cell);
        EXPECT_EQ(GetRungActualHeight(4, 1, 5), c.reach);
        // The cell is emptied again because the next case may use the other plane, and a leftover
        // would still count towards the rung's reach.
        setCell(4, c.plane, 3, {});
    }
    setCell(4, 1, 3, {bench::kLampSymbol});
    // A start column of 0 gives 0 although the lamp in column 3 lies within the range; in the next
    // check the range ends at column 2, before the lamp.
    EXPECT_EQ(GetRungActualHeight(4, 0, 5), 0);
    EXPECT_EQ(GetRungActualHeight(4, 1, 2), 0);
}

// The grid layer hidden: no "Grid" and none of its entities; drawing objects
// and legend still come. The drawing layer hidden: no drawing objects.
TEST_F(VectorBuild, HiddenLayersAreNotBuilt)
{
    wire(2, 1, 2);
    placeDrawingObject(rectangleObject(10, 10, 90, 50));
    placeLegendObject();
    // The recorders below add nothing to the drawing, so entities found later come from the build
    // itself.
    std::vector<std::string> steps;
    VectorBuildParts parts;
    parts.drawSymbol = [&](VectorDrawing&, const VdCell&, double) { steps.push_back("symbol"); };
    parts.drawTransformers = [&](VectorDrawing&, const VdGridRange&, double) { steps.push_back("transformers"); };
    parts.drawDescriptionTexts = [&](VectorDrawing&, const VdGridRange&, double) { steps.push_back("descriptions"); };
    parts.drawWireNumberTexts = [&](VectorDrawing&, const VdGridRange&, double) { steps.push_back("wire numbers"); };
    parts.drawTerminalIdTexts = [&](VectorDrawing&, const VdGridRange&, double) { steps.push_back("terminal IDs"); };
    // The range handed on ends at the last used rung and column, 2 and 2 for the single wire, not
    // at the diagram's 6 and 5.
    parts.drawMultiCellSymbolObjects = [&](VectorDrawing&, const VdGridRange& r, double flip) {
        steps.push_back("multi-cell " + std::to_string(r.rungEnd) + "x" + std::to_string(r.colEnd));
        EXPECT_GT(flip, 0);
    };
    parts.drawDrawingObjects = [&](VectorDrawing&, double) { steps.push_back("drawing objects"); };
    parts.drawLegendObjects = [&](VectorDrawing&, double) { steps.push_back("legend"); };
    VectorDrawing all;
    BuildVectorDrawing(all, parts);
    // No "symbol" appears, since the only cell is a plain wire; the build draws that itself, which
    // gives the three lines counted next.
    EXPECT_EQ(steps, (std::vector<std::string>{"transformers", "descriptions", "wire numbers", "terminal IDs",
                                               "multi-cell 2x2", "drawing objects", "legend"}));
    EXPECT_EQ(linesOf(all.document).size(), 3u);

    SETGLBDISPLAYGRIDLAYER(0);
    // Emptied before each further build, so the list holds the steps of that build alone.
    steps.clear();
    VectorDrawing noGrid;
    BuildVectorDrawing(noGrid, parts);
    EXPECT_EQ(steps, (std::vector<std::string>{"drawing objects", "legend"}));
    EXPECT_EQ(layerNames(noGrid.document), (std::vector<std::string>{"0", "DrawingObjects", "Legend"}));
    EXPECT_TRUE(noGrid.document.entities().empty());

    // The grid is still hidden from the step before, so only the legend is left; neither switch
    // affects it.
    SETGLBDISPLAYDRAWINGLAYER(0);
    steps.clear();
    VectorDrawing neither;
    BuildVectorDrawing(neither, parts);
    EXPECT_EQ(steps, std::vector<std::string>{"legend"});
    EXPECT_EQ(layerNames(neither.document), (std::vector<std::string>{"0", "Legend"}));
}

// An error stops the build at once: its description is shown, its number
// returned, and what was added before stays.
TEST_F(VectorBuild, AnErrorStopsTheBuildWithItsMessage)
{
    wire(2, 1, 2);
    bool legendDrawn = false;
    VectorBuildParts parts;
    // Wire numbers come after the cells and before the legend, so a throw here shows both sides:
    // the wire's lines are already in the drawing and the legend is never reached.
    parts.drawWireNumberTexts = [](VectorDrawing&, const VdGridRange&, double) {
        throw VectorBuildError(13, "Type mismatch");
    };
    parts.drawLegendObjects = [&](VectorDrawing&, double) { legendDrawn = true; };
    VectorDrawing drawing;
    EXPECT_EQ(BuildVectorDrawing(drawing, parts), 13);
    EXPECT_FALSE(legendDrawn);
    // The same three lines as in a full build of this wire: nothing is rolled back after the
    // error.
    EXPECT_EQ(linesOf(drawing.document).size(), 3u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Type mismatch");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kOk);
    EXPECT_EQ(messages.shown[0].maxWidth, 450);
    EXPECT_EQ(messages.shown[0].owner, nullptr);
}

TEST_F(VectorBuild, AlignmentEntitiesLeaveEveryBlockButTheDimensionBlocks)
{
    VectorDrawing drawing;
    cad::Document& d = drawing.document;
    // Every block gets one line on the alignment layer and one on the grid, so the counts
    // afterwards tell which was removed. Blocks 0, 1 and 2 follow the order of these names.
    for (const char* name : {"K1", "VDDIM_DEFAULT", "VDDIM_NONE"}) {
        const uint32_t block = d.addBlock(name);
        AddVDLine(d, 0, 0, 1, 1, VdPen{}, VdTarget{"Alignment", 0, block});
        AddVDLine(d, 0, 0, 1, 1, VdPen{}, VdTarget{"Grid", 0, block});
    }
    // This line belongs to no block, and it is still there after the clean-up.
    AddVDLine(d, 0, 0, 1, 1, VdPen{}, VdTarget{"ALIGNMENT", 0, std::nullopt});
    CleanAlignmentEntities(d);
    EXPECT_EQ(d.blocks()[0].entities.size(), 1u);
    EXPECT_EQ(d.layers()[d.blocks()[0].entities[0].layer].name, "Grid");
    EXPECT_EQ(d.blocks()[1].entities.size(), 2u);
    EXPECT_EQ(d.blocks()[2].entities.size(), 2u);
    EXPECT_EQ(d.entities().size(), 1u);
}

// The generated diagram built and drawn at 100 % beside the engine's print
// drawing of it: every solid line of the build lies on the engine's ink,
// within one unit. Both pictures go to the test temporary folder.
TEST_F(VectorBuild, LinesLieOnTheEnginesPrintDrawing)
{
    const bench::GeneratedDiagram generated = bench::buildLargeDiagram(14, 8);
    // The cells named below only make sense in the generated layout, so the test stops here if
    // that differs.
    ASSERT_EQ(generated.blocks, 2);
    // A vertical wire across the first block's top rung, its crossing a hop.
    wire(2, 0, 6);
    wire(3, 0, 6);
    SETRUNGUSAGEARRAY(0, 0);
    // The engine must already see the crossing at this cell before a style is chosen for it.
    // Selection 1 is the fixture's horizontal hop, and it accounts for the single polyline
    // expected at the end.
    ASSERT_EQ(CELLINTERSECTRB(2, 1, 5), 4);
    SETLADXOVER(2, 5, 1);
    // The cells and their symbols: the transformer's own lines are the textbook test's.
    VectorBuildParts parts;
    parts.drawSymbol = standardVectorBuildParts().drawSymbol;
    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing, parts), 0);
    // Both pictures get the same size, with 20 pixels to spare, so a drawing point maps to the
    // same pixel in each.
    const int width = drawing.DrawingWidth + 20, height = drawing.DrawingHeight + 20;
    const QImage engine = enginePrintOfCells(width, height, 14, 8);
    const QImage vector = renderOneToOne(drawing.document, drawing.DrawingHeight, width, height);
    engine.save(QString::fromStdString(::testing::TempDir() + "vector_build_engine_print.png"));
    vector.save(QString::fromStdString(::testing::TempDir() + "vector_build_export.png"));
    // at() throws if there is no polyline, which fails the test here instead of reading past an
    // empty list. The picture saved below is centred on the hop, and at scale 8 its 320 x 240
    // pixels show 40 x 30 units.
    const cad::Entity* hop = ofKind(drawing.document, cad::EntityKind::Polyline).at(0);
    const cad::Box around = drawing.document.boundingBox(*hop);
    cad::renderImage(drawing.document, cad::View{{(around.left + around.right) / 2, (around.bottom + around.top) / 2}, 8},
                     QSize(320, 240))
        .save(QString::fromStdString(::testing::TempDir() + "vector_build_hop_8x.png"));

    int checked = 0;
    // The check runs one way only: built lines must have ink beneath them, but ink without a built
    // line goes unnoticed.
    for (const LineAt& line : linesOf(drawing.document)) {
        // Broken line styles have gaps, where a sample could rightly find no ink.
        if (line.entity->penStyle != cad::PenStyle::Solid) continue;
        const auto [x1, y1, x2, y2] = line.ends;
        const int samples = std::max(2, static_cast<int>(std::hypot(x2 - x1, y2 - y1)));
        for (int i = 0; i <= samples; ++i) {
            const double t = double(i) / samples;
            const double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
            ASSERT_TRUE(inkNear(engine, drawing.DrawingHeight, x, y)) << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ") at ("
                                       << x << ", " << y << ")";
        }
        ++checked;
    }
    // Without this count the loop would also pass on a drawing that has hardly any lines.
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(ofKind(drawing.document, cad::EntityKind::Circle).empty()); // the seal-in tees
    EXPECT_EQ(ofKind(drawing.document, cad::EntityKind::Polyline).size(), 1u);
}
