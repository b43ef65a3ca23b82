#pragma once
// The vector build's tests on the real engine: a diagram of the benchmarks'
// symbols at the 100 % geometry (31-unit boxes, stubs of 30, 15 from the box
// edge to its line), junctions drawn as dots and crossings as hops, wire
// colours off, grid and drawing layer shown. Everything the tests change in
// the engine and the program is put back afterwards.

#include "app/printing/vector_build.h"
#include "app/printing/vector_cells.h"
#include "app/printing/vector_text.h"
#include "app/settings/settings.h"
#include "platform/cad/renderer.h"
#include "platform/gdi/gdi.h"
#include "app/tables/global_values.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <vector>

namespace relaywright::vector_test {

inline constexpr rw::SymbolSize kReferenceSize{31, 30, 30, 15};

// A white page of the engine's, `width` x `height` pixels, drawn into by
// draw(dc, clip) (the engine wraps its texts in the measure box meanwhile).
template <class Draw>
QImage engineDrawing(int width, int height, Draw draw)
{
    SETDLLFORMATTEXTHWNDS(VectorMeasureBox(), 0);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    RECTANGLEFILLABS(dc, 0, 0, width, height, 0xFFFFFF, 0xFFFFFF, 0, 1, 0);
    const std::array<int32_t, 4> clip{0, 0, width, height};
    draw(dc, clip.data());
    QImage image = gdi::BitmapImage(bitmap)->copy();
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    SETDLLFORMATTEXTHWNDS(0, 0);
    return image;
}

// The engine's print drawing of the cells (connecting lines, symbols, rung
// numbers and contact locations) and the transformers of rungs and columns 1
// to `rungs` and `columns` at 100 %.
inline QImage enginePrintOfCells(int width, int height, int16_t rungs, int16_t columns)
{
    return engineDrawing(width, height, [&](gdi::HDC dc, const int32_t* clip) {
        const std::array<int16_t, 4> range{1, rungs, 1, columns};
        DISPLAYPDRAWSYMBOLS(dc, 2, clip, range.data(), range.data(), 0, 0, 0, 0, 1);
        DISPLAYPDRAWXFMRCONNECTINGLINES(dc, range.data(), range.data(), 0, 0, 0, 0, 1);
    });
}

// The drawing at 1:1, drawing (x, y) on the middle of the engine's pixel
// (x, drawingHeight - y).
inline QImage renderOneToOne(const cad::Document& document, int32_t drawingHeight, int width, int height)
{
    const cad::View oneToOne{{width / 2.0 - 0.5, drawingHeight - height / 2.0 + 0.5}, 1};
    return cad::renderImage(document, oneToOne, QSize(width, height));
}

// Whether the engine's picture has ink (darker than `lightest` grey) within
// one pixel of the drawing point (x, y) of a drawing `drawingHeight` high.
inline bool inkNear(const QImage& engine, int32_t drawingHeight, double x, double y, int lightest = 160)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx;
            const int py = static_cast<int>(std::floor(drawingHeight - y)) + dy;
            if (engine.valid(px, py) && qGray(engine.pixel(px, py)) < lightest) return true;
        }
    return false;
}

class VectorBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GETDLLSYMBOLSIZESTRUCTURE(savedSize_, 2);
        GETDLLDISPLAYSTRUCTURE(savedDisplay_, 2);
        GETDLLXOVERSTRUCTURE(savedCrossovers_);
        savedGrid_ = GETGLBDISPLAYGRIDLAYER();
        savedDrawing_ = GETGLBDISPLAYDRAWINGLAYER();
        savedWireColours_ = ACCESSGLBWIRECOLORSENABLED(0, 0);
        savedLegendHeight_ = ACCESSLEGENDSIZE(0, 2, 0);
        savedWireStyles_ = globalValues().wireStyles;
        savedSchemes_ = programSettings().colorSchemes;

        clearDiagramTables();
        SETDLLSYMBOLSIZESTRUCTURE(kReferenceSize, 2);
        SETDISPLAYSTRUCTURE(2, 0);
        SETXOVERCONNECTION(1);
        SETXOVERNOCONNECTION(0);
        SETXOVERSELECTIONS(); // selection 0 a dot, 1 a horizontal hop, 2 a vertical hop
        SETGLBDISPLAYGRIDLAYER(1);
        SETGLBDISPLAYDRAWINGLAYER(1);
        ACCESSGLBWIRECOLORSENABLED(1, 0);
        ACCESSLEGENDSIZE(1, 2, 0);
        programSettings().colorSchemes = {};
    }

    void TearDown() override
    {
        clearDiagramTables();
        SETDLLSYMBOLSIZESTRUCTURE(savedSize_, 2);
        SETDLLDISPLAYSTRUCTURE(savedDisplay_, 2);
        SETXOVERCONNECTION(savedCrossovers_.ConnectionStyle);
        SETXOVERNOCONNECTION(savedCrossovers_.NoConnectionStyle);
        SETXOVERSELECTIONS();
        SETXOVERMAXSELECTIONS(savedCrossovers_.VariantCount);
        SETGLBDISPLAYGRIDLAYER(savedGrid_);
        SETGLBDISPLAYDRAWINGLAYER(savedDrawing_);
        ACCESSGLBWIRECOLORSENABLED(1, savedWireColours_);
        ACCESSLEGENDSIZE(1, 2, savedLegendHeight_);
        globalValues().wireStyles = savedWireStyles_;
        programSettings().colorSchemes = savedSchemes_;
    }

    // No cells, symbols, power points, transformers, multi-cell symbols, texts,
    // drawing or legend objects, legend pictures: what an earlier test left is
    // not built with ours, and ours goes with us.
    static void clearDiagramTables()
    {
        SIZELADINDEXARRAY(0, 0);
        SIZELADXOVERARRAY(0, 0);
        SIZERUNGUSAGEARRAY();
        SIZEPOWERPOINTARRAY(0);
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(1, 0);
        SIZEDRAWINGTEXTARRAY(0, 0, 0);
        SIZELEGENDOBJECTARRAY(0);
        SIZELEGENDTEXTARRAY(0);
        SIZELEGENDFONTTABLEARRAY(0);
        DELETEALLBITMAPOBJECTBITMAPS();
        SIZEXFMRARRAY(0);
        SIZEMULTICELLSYMBOLARRAY(0, 0);
        SIZEMULTICELLSYMBOLOBJECTINFOARRAY(0, 0);
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        library_test::emptySymbolTables();
    }

    // An empty diagram of the benchmarks' symbols.
    static void emptyDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZELADINDEXARRAY(rungs, columns);
        SIZELADXOVERARRAY(rungs, columns);
        SIZERUNGUSAGEARRAY();
        bench::loadBenchSymbols();
    }

    struct CellSpec {
        int32_t code = 0;
        int32_t start = 0; // LTLine
        int32_t end = 0;   // RBLine
        int32_t extra = 0; // ShortBits
        int32_t styleBits = 0;
        uint8_t startStyle = 0; // wire style of LTLine
        uint8_t endStyle = 0;
        float property1 = 0;
    };
    static void setCell(int32_t rung, int32_t plane, int32_t column, const CellSpec& s)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, plane, column, cell);
        cell.SymbolCode = s.code;
        cell.LTLine = s.start;
        cell.RBLine = s.end;
        cell.ShortBits = s.extra;
        cell.LineStyleBits = s.styleBits;
        cell.WireStyle5 = s.startStyle;
        cell.WireStyle6 = s.endStyle;
        cell.Property1 = s.property1;
        cell.Enabled = 1;
        SETLADINDEX(rung, plane, column, cell);
    }
    static void wire(int32_t rung, int32_t plane, int32_t column) { setCell(rung, plane, column, {-1, 1, 1}); }

    static VdBox boxOf(int32_t rung, int32_t plane, int32_t column)
    {
        VdBox box{};
        GETSYMBOLBOXXY(1.0f, rung, plane, column, box.data(), 0, 0);
        return box;
    }

    // The lines of the document, as (x1, y1, x2, y2) with their entity.
    struct LineAt {
        std::array<double, 4> ends;
        const cad::Entity* entity;
    };
    static std::vector<LineAt> linesOf(const cad::Document& d)
    {
        std::vector<LineAt> lines;
        for (const cad::Entity& e : d.entities())
            if (const auto* l = std::get_if<cad::Line>(&e.shape))
                lines.push_back({{l->start.x, l->start.y, l->end.x, l->end.y}, &e});
        return lines;
    }
    static std::vector<const cad::Entity*> ofKind(const cad::Document& d, cad::EntityKind kind)
    {
        std::vector<const cad::Entity*> found;
        for (const cad::Entity& e : d.entities())
            if (e.kind() == kind) found.push_back(&e);
        return found;
    }

    testing::MessageRecorder messages;

private:
    rw::SymbolSize savedSize_{};
    rw::DisplayRecord savedDisplay_{};
    rw::CrossoverOptionsWide savedCrossovers_{};
    int32_t savedGrid_ = 0;
    int32_t savedDrawing_ = 0;
    int32_t savedWireColours_ = 0;
    int32_t savedLegendHeight_ = 0;
    WireStyleTable savedWireStyles_;
    ColorSchemes savedSchemes_{};
};

} // namespace relaywright::vector_test
