// The textbook diagram built as vector entities beside the engine's print
// drawing of it: symbols on the engine's ink within one unit, every cell text
// inside its box, the legend's picture saved, and the pictures of both
// drawings saved for a person to look at.

#include "app/files/app_folders.h"
#include "app/printing/vector_build.h"
#include "app/printing/vector_cell_texts.h"
#include "app/printing/vector_objects.h"
#include "app/files/paths.h"
#include "app/startup/shut_down.h"
#include "platform/cad/geometry.h"
#include "platform/cad/renderer.h"
#include "platform/gdi/gdi.h"
#include "tests/app/printing/vector_build_fixture.h"
#include "tests/app/printing/vector_textbook_diagram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <string>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

// The margin the pictures keep right of the drawing and below it.
constexpr int kMargin = 40;
// Symbols draw in their own colours, green and red among them.
constexpr int kLightestInk = 200;

class VectorTextbook : public VectorBuildTest {
protected:
    void SetUp() override
    {
        VectorBuildTest::SetUp();
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        folders.temporary = ::testing::TempDir() + "vector_textbook";
        std::filesystem::create_directories(folders.temporary);
        setAppFolders(folders);
        diagram.build();
    }
    void TearDown() override
    {
        relaywright::testing::resetSymbolLibrary();
        std::filesystem::remove_all(appFolders().temporary);
        setAppFolders(savedFolders_);
        VectorBuildTest::TearDown();
    }

    // The engine's print drawing of the diagram at 100 % (the legend aside).
    static QImage enginePrint(int width, int height)
    {
        return engineDrawing(width, height, [](gdi::HDC dc, const int32_t* clip) {
            const std::array<int16_t, 4> range{1, kTextbookRungs, 1, kTextbookColumns};
            DISPLAYPDRAWSYMBOLS(dc, 2, clip, range.data(), range.data(), 0, 0, 0, 0, 1);
            DISPLAYPDRAWXFMRCONNECTINGLINES(dc, range.data(), range.data(), 0, 0, 0, 0, 1);
            const int32_t noOutlines = 0;
            DISPLAYDRAWDESCRIPTIONTEXT(dc, 0, clip, noOutlines, 1, kTextbookRungs, 1, kTextbookColumns, 0, 0, 1, 1.0f);
            DISPLAYDRAWWIRENUMBERSTEXT(dc, 0, clip, noOutlines, 1, kTextbookRungs, 1, kTextbookColumns, 0, 0, 1, 1.0f);
            DISPLAYDRAWTERMINALIDTEXT(dc, 0, clip, 0, 1, kTextbookRungs, 1, kTextbookColumns, 0, 0, 1, 1.0f);
            DISPLAYDRAWMULTICELLSYMBOLOBJECTS(dc, 2, clip, 0, 0, 1, 0);
            DISPLAYDRAWDRAWINGOBJECTS(dc, 2, clip, 0, 0, 2, 0, 1.0f, 0, 0);
        });
    }

    static QImage render(const cad::Document& document, const VectorDrawing& drawing, int width, int height)
    {
        return renderOneToOne(document, drawing.DrawingHeight, width, height);
    }

    static void save(const QImage& image, const std::string& name)
    {
        EXPECT_TRUE(image.save(QString::fromStdString(::testing::TempDir() + name)));
    }

    // The same part of both drawings side by side, three times as large.
    static void saveCloseUp(const QImage& engine, const QImage& vector, const QRect& part, const std::string& name)
    {
        QImage both(part.width() * 2 + 4, part.height(), QImage::Format_RGB32);
        both.fill(Qt::gray);
        QPainter painter(&both);
        painter.drawImage(0, 0, engine.copy(part));
        painter.drawImage(part.width() + 4, 0, vector.copy(part));
        painter.end();
        save(both.scaled(both.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation), name);
    }

    TextbookDiagram diagram;

private:
    AppFolders savedFolders_;
};

// Points along an entity of a symbol block, in the block's units.
std::vector<cad::Point> outlinePoints(const cad::Entity& e)
{
    std::vector<cad::Point> points;
    const auto along = [&points](cad::Point a, cad::Point b) {
        const int steps = std::max(2, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)));
        for (int i = 0; i <= steps; ++i)
            points.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    };
    if (const auto* line = std::get_if<cad::Line>(&e.shape)) along(line->start, line->end);
    if (const auto* rect = std::get_if<cad::Rectangle>(&e.shape)) {
        const cad::Point a = rect->corner, c{a.x + rect->width, a.y + rect->height};
        along(a, {c.x, a.y});
        along({c.x, a.y}, c);
        along(c, {a.x, c.y});
        along({a.x, c.y}, a);
    }
    if (const auto* ellipse = std::get_if<cad::Ellipse>(&e.shape)) {
        const cad::Arc arc = cad::ellipseArc(*ellipse);
        for (int i = 0; i <= 48; ++i) points.push_back(arc.at(arc.start + arc.sweep * i / 48));
    }
    if (const auto* polyline = std::get_if<cad::Polyline>(&e.shape))
        for (size_t i = 0; i + 1 < polyline->vertices.size(); ++i)
            if (polyline->bulges.empty()) along(polyline->vertices[i], polyline->vertices[i + 1]);
    return points;
}

// The engine's cell text box of a cell, flipped.
cad::Box flippedBox(const std::array<int32_t, 4>& box, double height)
{
    cad::Box b;
    b.add({double(box[0]), height - box[1]});
    b.add({double(box[2]), height - box[3]});
    return b;
}

// How far the entity's box reaches out of `box` (0 inside).
double overhang(const cad::Box& text, const cad::Box& box)
{
    return std::max({box.left - text.left, text.right - box.right, box.bottom - text.bottom, text.top - box.top, 0.0});
}

} // namespace

TEST_F(VectorTextbook, BuiltBesideTheEnginesPrintDrawing)
{
    ASSERT_FALSE(HasFatalFailure());
    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    EXPECT_TRUE(messages.shown.empty());
    const int width = drawing.DrawingWidth + kMargin, height = drawing.DrawingHeight + kMargin;
    const QImage engine = enginePrint(width, height);
    const QImage vector = render(drawing.document, drawing, width, height);
    QImage both(width * 2 + 10, height, QImage::Format_RGB32);
    both.fill(Qt::gray);
    QPainter painter(&both);
    painter.drawImage(0, 0, engine);
    painter.drawImage(width + 10, 0, vector);
    painter.end();
    save(both, "vector_textbook_engine_and_export.png");
    saveCloseUp(engine, vector, QRect(0, 50, 330, 200), "vector_textbook_start_stop_3x.png");
    saveCloseUp(engine, vector, QRect(600, 150, 260, 130), "vector_textbook_coil_3x.png");
    saveCloseUp(engine, vector, QRect(300, 600, 270, 150), "vector_textbook_transformer_3x.png");
    saveCloseUp(engine, vector, QRect(700, 380, 260, 150), "vector_textbook_strip_3x.png");

    // Every outline of every symbol lies on the engine's ink, within one unit.
    size_t inserts = 0, checked = 0;
    for (const cad::Entity& e : drawing.document.entities()) {
        const auto* insert = std::get_if<cad::Insert>(&e.shape);
        if (!insert) continue;
        ++inserts;
        for (const cad::Entity& inner : drawing.document.blocks()[insert->block].entities)
            for (const cad::Point& p : outlinePoints(inner)) {
                const double x = insert->position.x + p.x, y = insert->position.y + p.y;
                ASSERT_TRUE(inkNear(engine, drawing.DrawingHeight, x, y, kLightestInk)) << drawing.document.blocks()[insert->block].name << " at (" << x << ", "
                                           << y << ")";
                ++checked;
            }
    }
    // The library symbols but the contact location, and the transformer's picture.
    EXPECT_EQ(inserts, diagram.symbols.size() - 1 + 1);
    EXPECT_GT(checked, 1000u);
}

// Each description, wire number and terminal ID of the diagram built alone
// lies inside the engine's box of it: a bottom-aligned text's cell reaches
// about half its descent below the box, the glyphs stay inside.
TEST_F(VectorTextbook, EveryCellTextInsideItsBox)
{
    constexpr double kReach = 1.5;
    ASSERT_FALSE(HasFatalFailure());
    VectorDrawing whole;
    ASSERT_EQ(BuildVectorDrawing(whole), 0);
    const double H = whole.DrawingHeight;
    const int32_t layout = ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0);

    const auto textsOf = [](const cad::Document& d) {
        std::vector<cad::Box> boxes;
        for (const cad::Entity& e : d.entities())
            if (e.kind() == cad::EntityKind::Text) boxes.push_back(d.boundingBox(e));
        return boxes;
    };
    const auto cellBox = [](const TextbookCell& c) {
        std::array<int32_t, 4> box{};
        GETSYMBOLBOXXY(1.0f, c.rung, c.plane, c.column, box.data(), 0, 0);
        return box;
    };
    for (const auto& [cells, draw] :
         {std::pair{diagram.described, &DisplayDrawVDDescriptionTextProcedure},
          std::pair{diagram.wireNumbered, &DisplayDrawVDWireNumberTextProcedure}})
        for (const TextbookCell& c : cells) {
            cad::Document alone;
            draw(alone, VdGridRange{c.rung, c.rung, c.column, c.column}, H);
            std::array<int32_t, 4> box{};
            GETDESCBOXXY(1.0f, layout, c.rung, c.plane, c.column, cellBox(c).data(), box.data());
            const std::vector<cad::Box> texts = textsOf(alone);
            ASSERT_FALSE(texts.empty()) << c.rung << "," << c.plane << "," << c.column;
            for (const cad::Box& text : texts)
                EXPECT_LE(overhang(text, flippedBox(box, H)), kReach) << c.rung << "," << c.plane << "," << c.column;
        }

    rw::FONTOPTIONS ids{};
    GETDLLTERMINALIDZOOM100STRUCTURE(ids);
    for (const TextbookCell& c : diagram.terminalIds) {
        cad::Document alone;
        DisplayDrawVDTerminalIDText(alone, VdGridRange{c.rung, c.rung, c.column, c.column}, H);
        const std::vector<cad::Box> texts = textsOf(alone);
        ASSERT_EQ(texts.size(), 2u);
        for (int32_t n = 1; n <= 2; ++n) {
            std::array<int32_t, 4> box{};
            GETIDBOXXYFROMSYMXY(1.0f, ids, n, c.column, c.plane, cellBox(c).data(), box.data());
            // The export sets terminal IDs 4 units lower than their boxes.
            cad::Box shifted = flippedBox(box, H);
            shifted.bottom -= 4, shifted.top -= 4;
            EXPECT_LE(overhang(texts[static_cast<size_t>(n - 1)], shifted), kReach) << n;
        }
    }
}

// The legend's picture is the engine's bitmap, saved beside the program's
// other temporary files and named by the image entity; the legend drawn
// beside the engine's drawing of it.
TEST_F(VectorTextbook, LegendPictureSavedForItsImage)
{
    ASSERT_FALSE(HasFatalFailure());
    VectorDrawing drawing;
    ASSERT_EQ(BuildVectorDrawing(drawing), 0);
    const std::string file = JoinPath(appFolders().temporary, "_temp_export_bitmap_1.bmp");
    const cad::Entity* image = nullptr;
    for (const cad::Entity& e : drawing.document.entities())
        if (e.kind() == cad::EntityKind::Image) image = &e;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::get<cad::Image>(image->shape).file, file);
    EXPECT_EQ(drawing.document.layers()[image->layer].name, "Legend");
    const QImage saved(QString::fromStdString(file));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(40, 30));
    EXPECT_EQ(saved.pixel(20, 15), qRgb(250, 200, 0));

    cad::Document legendOnly = drawing.document;
    for (const char* layer : {"Grid", "DrawingObjects"}) legendOnly.layer(*legendOnly.findLayer(layer)).frozen = true;
    const QImage vector = render(legendOnly, drawing, 320, 80);
    const QImage engine = engineDrawing(320, 80, [](gdi::HDC dc, const int32_t* clip) {
        DISPLAYDRAWLEGENDOBJECTS(dc, clip, 0, 0, 1, 0, "", 1.0f);
    });
    saveCloseUp(engine, vector, QRect(0, 0, 320, 80), "vector_textbook_legend_3x.png");
    DeleteTempFiles(appFolders().temporary);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the shut-down deletes it";
}

// The terminal strip's picture comes out at the 100 % size wherever a zoomed
// window placed its objects last.
TEST_F(VectorTextbook, MultiCellPicturesAtTheReferenceSizeWhateverTheWindowPlacedLast)
{
    ASSERT_FALSE(HasFatalFailure());
    const auto boxes = [] {
        cad::Document d;
        DisplayDrawVDMultiCellSymbolObjects(d, 1000);
        std::vector<std::array<double, 4>> found;
        for (const cad::Entity& e : d.entities()) {
            const cad::Box b = d.boundingBox(e);
            found.push_back({b.left, b.bottom, b.right, b.top});
        }
        return found;
    };
    const auto atReference = boxes();
    ASSERT_GE(atReference.size(), 5u) << "the strip and its screws";
    SETSCREENZOOMVALUE(0, 2.0f);
    SETALLMULTICELLSYMBOLOBJECTVALUES();
    const auto afterZoom = boxes();
    SETSCREENZOOMVALUE(0, 1.0f);
    EXPECT_EQ(afterZoom, atReference);
}
