/*
 * Draws the marks where wires meet at the ends of cells: a dot on a tee, and a dot, hops or a gap
 * where four lines meet. A pass, built by the layer painter or by an exported call, goes to
 * CellCrossovers, which counts the lines at a junction, chooses colours from power flow or wire
 * styles and calls drawCrossover. Styles below kDotOnly wipe the box and redraw both wires, so
 * this layer has to be painted after the wires it replaces. setUpCrossoverDrawing must run before
 * the layer has a painter.
 */
#include "engine/display/crossovers.h"

#include "engine/display/connecting_lines.h"
#include "engine/display/crossover_options.h"
#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/static_map.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kEndJunctionCode = 9;
constexpr int32_t kTee = 3;
constexpr int32_t kCrossing = 4;
constexpr int32_t kDotRadius = 4;
constexpr int32_t kHookInner = 2;
constexpr int32_t kGap = 2; // pixels at every zoom
constexpr int32_t kBoxBaseColour = 4;
constexpr int32_t kNeighbourMargin = 2;

// A polyline of MoveTo/LineTo pieces through the points.
void path(gdi::HDC dc, std::initializer_list<gdi::POINT> points)
{
    // The list must hold at least one point, as the first is read without a test. LineTo stops
    // just before its end point, so the last pixel of the path is not drawn.
    const gdi::POINT* p = points.begin();
    gdi::MoveToEx(dc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p) gdi::LineTo(dc, p->x, p->y);
}

void clearBox(gdi::HDC dc, const PixelBox& b, int32_t background)
{
    ToolSelection tools(dc);
    tools.selectStock(gdi::GetStockObject(gdi::NULL_PEN));
    tools.selectOwned(gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(background)));
    // With a null pen Rectangle fills one pixel less in width and height, and its right and bottom
    // are exclusive already. For left = 100 and right = 115 the columns 101..114 are wiped, so an
    // outline drawn on the box edge survives.
    gdi::Rectangle(dc, b.left + 1, b.top + 1, b.right + 1, b.bottom + 1);
}

// The wire colour at a map point: its power's flow colour; 0 when none.
int32_t flowColourAt(std::optional<MapPoint> point, int32_t scheme)
{
    // A missing map point gives the same 0 as a point without power.
    return point ? flowColourOfMask(scheme, flowMapTest().valueAt(*point)) : 0;
}

std::optional<MapPoint> junctionPoint(int32_t rung, int32_t column)
{
    // Column 0 asks for the junction at the left end of the rung, as draw does for a tee there.
    return mapPointOfCode(kEndJunctionCode, {rung, kVerticalPlane, column});
}

// The first of the two neighbouring map points that carries a flow colour.
int32_t neighbourFlowColour(std::optional<MapPoint> centre, MapPoint a, MapPoint b, int32_t scheme, int32_t plain)
{
    // The centre itself is not read, only the points beside it. This lets the two wires of a
    // crossing show different colours. When both neighbours carry flow, a wins over b.
    if (!centre) return plain;
    const MapPoint first{centre->row + a.row, centre->column + a.column};
    const MapPoint second{centre->row + b.row, centre->column + b.column};
    if (const int32_t c = flowColourAt(first, scheme); c != 0) return c;
    if (const int32_t c = flowColourAt(second, scheme); c != 0) return c;
    return plain;
}

// The colour of the wire style of a wire cell's line (the one the grid
// painting draws the wire in), or `fallback`.
int32_t cellWireColour(int32_t rung, int32_t plane, int32_t column, int32_t fallback)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    // Offset 4 is the style byte of the LTLine end, number 5 in the 1..6 count of line ends.
    return cell ? wireStyleColour((*cell)[rw::LadIndexOffset::WireStyle1 + 4], fallback) : fallback;
}

struct WireColours {
    int32_t horizontal;
    int32_t vertical;
};

// Power state, zoom and the two scheme colours are read once in the constructor, so all cells
// drawn by one object agree with each other. The pass is held by reference and must outlive the
// object.
class CellCrossovers {
public:
    explicit CellCrossovers(const CrossoverPass& pass)
        : pass_(pass), scheme_(pass.printing != 0 ? kPrintScheme : kScreenScheme),
          zoom_(zoomFactor(pass.window)), powerState_(GETGLBPOWERSWITCH()),
          plain_(schemeWord(scheme_, kWireColourWord)), background_(schemeWord(scheme_, kBackgroundColourWord))
    {
    }

    void draw(int32_t rung, int32_t column) const
    {
        // Each cell draws only the junction at its right end, so the left end of the rung has no
        // cell to draw it. Column 1 takes this on, and passes 0 as the junction's column.
        if (column == 1 && CELLINTERSECTLT(rung, kHorizontalPlane, 1) == kTee) drawTee(rung, 0, teeColour(rung, 0, 0));
        // Counts other than three and four draw nothing.
        const int32_t lines = CELLINTERSECTRB(rung, kHorizontalPlane, column);
        if (lines == kCrossing)
            drawCrossing(rung, column);
        else if (lines == kTee)
            drawTee(rung, column, teeColour(rung, column, column));
    }

private:
    bool running() const { return isPowerRunning(powerState_); }
    // Mark 0 stands for joined wires, so the style set for it also decides whether tees get dots.
    bool joinedWithDots() const { return crossoverStyleOfMark(0) == kCrossingDot; }

    // Both wires of a tee take one colour; `styleColumn` names the cell whose
    // wire style colours it in edit view (column 0 for the left end).
    int32_t teeColour(int32_t rung, int32_t column, int32_t styleColumn) const
    {
        // With no flow at the junction, colour 0 is replaced by the plain wire colour.
        if (running()) {
            const int32_t c = flowColourAt(junctionPoint(rung, column), scheme_);
            return c != 0 ? c : plain_;
        }
        if (wireColoursEnabled() != 0)
            return cellWireColour(rung, column == 0 ? kVerticalPlane : kHorizontalPlane, styleColumn, plain_);
        return plain_;
    }

    void drawTee(int32_t rung, int32_t column, int32_t colour) const
    {
        const PixelBox box = crossoverBox(zoom_, rung, column, pass_.hScroll, pass_.vScroll);
        if (!boxesIntersect(box, pass_.visible) || !joinedWithDots()) return;
        // kDotOnly neither wipes the box nor draws lines, so the wires already painted stay
        // visible under the dot.
        drawCrossover(zoom_, pass_.dc, kDotOnly, box, colour, colour, background_);
    }

    WireColours crossingColours(int32_t rung, int32_t column) const
    {
        if (running()) {
            const std::optional<MapPoint> centre = junctionPoint(rung, column);
            // The horizontal wire looks left and then right of the junction, the vertical one
            // above and then below.
            return {neighbourFlowColour(centre, {0, -1}, {0, 1}, scheme_, plain_),
                    neighbourFlowColour(centre, {-1, 0}, {1, 0}, scheme_, plain_)};
        }
        if (wireColoursEnabled() != 0)
            return {cellWireColour(rung, kHorizontalPlane, column, plain_),
                    cellWireColour(rung, kVerticalPlane, column + 1, plain_)};
        return {plain_, plain_};
    }

    void drawCrossing(int32_t rung, int32_t column) const
    {
        const WireColours colours = crossingColours(rung, column);
        const PixelBox box = crossoverBox(zoom_, rung, column, pass_.hScroll, pass_.vScroll);
        if (!boxesIntersect(box, pass_.visible)) return;
        // Outlines are an editing aid: they need power off, no troubleshooting mode and no
        // printing. The outline comes before the crossover, whose wipe stays inside the box edge.
        if (pass_.outlines != 0 && powerState_ == kPowerOff && !troubleshootingAccessMode() && pass_.printing == 0)
            drawCrossoverBox(pass_.dc, box, kBoxBaseColour);
        const uint8_t* mark = crossoverByte(rung, column);
        // A junction without a mark byte gets style 0 and no crossover, though its outline may
        // already be drawn.
        const int32_t style = mark ? crossoverStyleOfMark(*mark) : 0;
        if (style == 0) return;
        drawCrossover(zoom_, pass_.dc, style, box, colours.horizontal, colours.vertical, background_);
    }

    const CrossoverPass& pass_;
    int32_t scheme_;
    float zoom_;
    int32_t powerState_;
    int32_t plain_;
    int32_t background_;
};

CrossoverPass crossoverPassOf(const DisplayPass& pass)
{
    CrossoverPass p;
    p.dc = pass.dc;
    p.window = pass.window;
    p.hScroll = pass.hScroll;
    p.vScroll = pass.vScroll;
    p.outlines = pass.outlines;
    // Without a client rectangle the visible area keeps its default.
    if (pass.clientRect) p.visible = toPixelBox(pass.clientRect);
    return p;
}

} // namespace

void drawCrossover(float zoom, gdi::HDC dc, int32_t style, const PixelBox& b, int32_t horizontalColour,
                   int32_t verticalColour, int32_t background)
{
    const double z = zoom;
    // The middle is cut to a whole pixel: left = 100 and right = 115 give x = 107.
    const int32_t x = b.left + rw::vbIntDiv(b.right - b.left, 2);
    const int32_t y = b.top + rw::vbIntDiv(b.bottom - b.top, 2);
    // The styles below kDotOnly draw their own wires, and the straight lines beneath would
    // otherwise show through a hop or gap.
    if (style < kDotOnly) clearBox(dc, b, background);
    // This pen is not handed to tools, because it is selected only for single strokes. It is
    // deleted by hand at the end.
    const gdi::HPEN verticalPen = gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(verticalColour));
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(horizontalColour)));
    tools.selectOwned(gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(horizontalColour)));
    const auto withVerticalPen = [&](auto draw) {
        const gdi::HGDIOBJ previous = gdi::SelectObject(dc, verticalPen);
        draw();
        // The earlier pen goes back at once: following strokes need the horizontal colour, and a
        // pen must not be selected when it is deleted.
        gdi::SelectObject(dc, previous);
    };
    const auto dot = [&] {
        // Pen and brush both have the horizontal colour, so the dot is filled in it. At zoom 0.5
        // the radius of 4 becomes 2.
        gdi::Ellipse(dc, toPixels(x - kDotRadius * z), toPixels(y - kDotRadius * z), toPixels(x + kDotRadius * z),
                     toPixels(y + kDotRadius * z));
    };
    const int32_t near = toPixels(kHookInner * z), far = toPixels(kDotRadius * z);
    switch (style) {
    case kCrossingPlain:
        // Both wires use the horizontal pen here, as they do in the dot style; verticalColour has
        // no effect in these two styles.
        drawSegment(dc, toPixels(b.left + z), y, b.right, y);
        drawSegment(dc, x, toPixels(b.top + z), x, b.bottom);
        break;
    case kCrossingDot:
        drawSegment(dc, b.left, y, b.right, y);
        drawSegment(dc, x, b.top, x, b.bottom);
        dot();
        break;
    case kHorizontalHops:
        // The horizontal wire is split into two hooks around the vertical one. At zoom 1 with x =
        // 107, y = 57 and left = 100, the left hook goes (105, 53), (103, 53), (103, 57), (100,
        // 57). The vertical wire then runs straight through the opening.
        path(dc, {{toPixels(x - kHookInner * z), toPixels(y - kDotRadius * z)},
                  {toPixels(x - kDotRadius * z), toPixels(y - kDotRadius * z)},
                  {toPixels(x - kDotRadius * z), y},
                  {b.left, y}});
        path(dc, {{toPixels(x + kHookInner * z), toPixels(y - kDotRadius * z)},
                  {toPixels(x + kDotRadius * z), toPixels(y - kDotRadius * z)},
                  {toPixels(x + kDotRadius * z), y},
                  {b.right, y}});
        withVerticalPen([&] { drawSegment(dc, x, b.top, x, b.bottom); });
        break;
    case kVerticalHops:
        withVerticalPen([&] {
            // The vertical wire is split instead, and both hooks lie to the right of x. At zoom 1
            // near is 2 and far is 4, so the upper piece starts at (x + 4, y - 2), rises to y - 4,
            // returns to x and goes up to the top edge.
            path(dc, {{x + far, y - near}, {x + far, y - far}, {x, y - far}, {x, b.top}});
            path(dc, {{x + far, y + near}, {x + far, y + far}, {x, y + far}, {x, b.bottom}});
        });
        drawSegment(dc, b.left, y, b.right, y);
        break;
    case kHorizontalGap:
        // Each half starts two pixels from the vertical wire and runs outwards to the box edge.
        drawSegment(dc, x - kGap, y, b.left, y);
        drawSegment(dc, x + kGap, y, b.right, y);
        withVerticalPen([&] { drawSegment(dc, x, b.top, x, b.bottom); });
        break;
    case kDotOnly: dot(); break;
    default: break;
    }
    // Safe to delete only because withVerticalPen has put the earlier pen back after every use.
    gdi::DeleteObject(verticalPen);
}

void drawCrossoverBox(gdi::HDC dc, const PixelBox& b, int32_t baseColourIndex)
{
    const int32_t x = b.left + rw::vbIntDiv(b.right - b.left, 2);
    const int32_t y = b.top + rw::vbIntDiv(b.bottom - b.top, 2);
    // The index is added without a range test; DRAWXOVERBOX checks it before calling.
    const int32_t colour = schemeWord(kScreenScheme, kSchemeBasicColorWord + baseColourIndex);
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(colour)));
    // Eight pieces: the middle pixel of each side, where the wires pass, stays open.
    drawSegment(dc, b.left, b.top, x, b.top);
    drawSegment(dc, x + 1, b.top, b.right, b.top);
    drawSegment(dc, b.right, b.top, b.right, y);
    drawSegment(dc, b.right, y + 1, b.right, b.bottom);
    // The outline goes round clockwise, so the bottom and left sides run backwards and step past
    // the middle with -1 instead of +1.
    drawSegment(dc, b.right, b.bottom, x, b.bottom);
    drawSegment(dc, x - 1, b.bottom, b.left, b.bottom);
    drawSegment(dc, b.left, b.bottom, b.left, y);
    drawSegment(dc, b.left, y - 1, b.left, b.top);
}

void drawCellCrossovers(const CrossoverPass& pass, int32_t rung, int32_t column)
{
    // Builds a new object on each call, so power state and colours are read again for every cell;
    // drawCrossovers shares one object over the whole block.
    CellCrossovers(pass).draw(rung, column);
}

void drawCrossovers(const CrossoverPass& pass, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                    int32_t lastColumn)
{
    const DiagramExtent extent = diagramExtent();
    const CellCrossovers cells(pass);
    // The block grows by two cells on each side and is then held within the diagram: rungs 5..8
    // become 3..10, and a first rung of 1 stays 1. This reaches crossover boxes that stick into
    // the block from cells next to it; those out of sight are dropped by the visibility test.
    const int32_t lastR = std::min(extent.rungs, lastRung + kNeighbourMargin);
    const int32_t lastC = std::min(extent.columns, lastColumn + kNeighbourMargin);
    for (int32_t rung = std::max(1, firstRung - kNeighbourMargin); rung <= lastR; ++rung)
        for (int32_t column = std::max(1, firstColumn - kNeighbourMargin); column <= lastC; ++column)
            cells.draw(rung, column);
}

void setUpCrossoverDrawing()
{
    // The painter holds no state and builds a new pass from the display pass at each painting.
    setLayerPainter(DisplayLayer::Crossovers, [](const DisplayPass& pass) {
        drawCrossovers(crossoverPassOf(pass), pass.firstRung, pass.lastRung, pass.firstColumn, pass.lastColumn);
    });
}

} // namespace rw16

using namespace rw16;

void DRAWXOVER(float zoom, int32_t dc, int32_t style, const int32_t* box, int32_t horizontalColour,
               int32_t verticalColour, int32_t background)
{
    if (box) drawCrossover(zoom, dc, style, toPixelBox(box), horizontalColour, verticalColour, background);
}

void DRAWXOVERBOX(float, int32_t dc, const int32_t* box, int32_t baseColourIndex)
{
    // The index must lie in 0..kBasicColorCount - 1, as it is added to a scheme word position. The
    // zoom argument is unused.
    if (box && baseColourIndex >= 0 && baseColourIndex < kBasicColorCount)
        drawCrossoverBox(dc, toPixelBox(box), baseColourIndex);
}

namespace {

std::optional<CrossoverPass> exportedCrossoverPass(int32_t dc, int32_t window, int32_t hScroll, int32_t vScroll,
                                                   int32_t outlines, const int32_t* visible, int32_t printing)
{
    // An empty result makes both exported calls return without drawing.
    if ((window != 0 && window != 1) || !visible) return std::nullopt;
    return CrossoverPass{dc, window, hScroll, vScroll, outlines, toPixelBox(visible), printing != 0 ? 1 : 0};
}

} // namespace

void DRAWCELLXOVERS(int32_t dc, int32_t window, int32_t rung, int32_t column, int32_t hScroll, int32_t vScroll,
                    int32_t outlines, const int32_t* visible, int32_t printing)
{
    if (const auto pass = exportedCrossoverPass(dc, window, hScroll, vScroll, outlines, visible, printing))
        drawCellCrossovers(*pass, rung, column);
}

void DISPLAYDRAWXOVERS(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                       int32_t lastColumn, int32_t hScroll, int32_t vScroll, int32_t outlines,
                       const int32_t* visible, int32_t printing)
{
    if (const auto pass = exportedCrossoverPass(dc, window, hScroll, vScroll, outlines, visible, printing))
        drawCrossovers(*pass, firstRung, lastRung, firstColumn, lastColumn);
}
