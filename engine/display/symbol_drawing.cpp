/*
 * Draws circuit symbols from runs of packed primitive records. For a cell, the symbol code and
 * frame select a draw range, and each primitive of that range is tested for visibility, given its
 * colours, placed for plane, rotation and zoom, and sent to the matching drawing call. The layer
 * painter walks the repainted block and does this for the cells whose boxes meet the client
 * rectangle, while the exported functions let callers draw from a cell or from primitive data of
 * their own. The painter has to be registered through `setUpSymbolDrawing` before the display can
 * call it.
 */
#include "engine/display/symbol_drawing.h"

#include "engine/display/display_options.h"
#include "engine/display/packed_polygon.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace rw16 {
namespace {

using PrimitiveOffset = rw::SymbolDrawingObjectOffset;

// Values of the kind byte in a stored primitive, so they cannot be renumbered. A kind not listed
// here draws nothing.
enum PrimitiveKind : int32_t {
    kPoint = 1,
    kLine = 2,
    kRectangle = 3,
    kFilledRectangle = 4,
    kEllipse = 5,
    kFilledEllipse = 6,
    kArc = kArcPrimitive,
    kRoundRect = 8,
    kFilledRoundRect = 9,
    kText = 10,
    kPolygon = 11,
    kChord = kChordPrimitive,
};

constexpr int32_t kSymbolSquare = 31;
// Bit 3 of the display bits, above bits 0 to 2, which the three drawing modes use for hiding.
constexpr int32_t kKeepUprightBit = 0x08;
constexpr int32_t kRoundCorner = 7; // not scaled by the zoom
constexpr int32_t kSolid = gdi::PS_SOLID;
constexpr int32_t kPrintScheme = 1;
// A cell with this bit of its bit properties always shows its first frame.
constexpr int32_t kFirstFrameOnlyBit = 0x10;
// Connection points in the order their power colours a primitive.
constexpr std::array<int32_t, 6> kFlowPointOrder{5, 6, 1, 2, 3, 4};

struct Colours {
    int32_t pen;
    int32_t fill;
};

int32_t field(const rw::SymbolDrawingObjectPacked& p, size_t offset) { return p[offset]; }
// `index` counts signed 16-bit coordinates from X1: 0 is X1, 1 is Y1, and 5 is Y3, ten bytes
// further on.
int32_t point(const rw::SymbolDrawingObjectPacked& p, size_t index)
{
    return rw::le::loadI16(p.data() + PrimitiveOffset::X1 + 2 * index);
}
int32_t colourField(const rw::SymbolDrawingObjectPacked& p, size_t offset)
{
    return rw::le::loadI32(p.data() + offset);
}

// The flow colour of the first powered connection point the primitive names;
// -1 when none gives a colour.
int32_t flowPen(int32_t scheme, int32_t flowBits, const int64_t* masks)
{
    for (int32_t connection : kFlowPointOrder) {
        // Bit n stands for connection point n and bit 0 is not looked at, while the masks start at
        // index 0 for point 1. With flow bits 0x22, point 5 is tried first through masks[4], then
        // point 1 through masks[0].
        if (((flowBits >> connection) & 1) == 0) continue;
        const int32_t source = lastFlowBit(masks[connection - 1]);
        const int32_t pen = convertToSchemeColor(scheme, modelServices().powerPointFlowColour(source));
        // A point without a colour does not end the search, so a later powered point can still
        // colour the primitive.
        if (pen != -1) return pen;
    }
    return -1;
}

// A primitive coloured by the power flow keeps its own fill colour.
Colours coloursOf(const rw::SymbolDrawingObjectPacked& p, const SymbolPaint& paint)
{
    const int32_t scheme = paint.printing != 0 ? kPrintScheme : 0;
    // The cases go from strongest to weakest: override, disabled look, power flow, own colours. An
    // override of 0 is a real colour, and only a negative value means none. The override's fill is
    // taken as given, without conversion to the scheme.
    if (paint.colourOverride >= 0) return {paint.colourOverride, paint.fillOverride};
    if (!paint.symbolColours)
        return {schemeWord(scheme, kDisabledSymbolWord), schemeWord(scheme, kBackgroundColourWord)};
    const int32_t fill = convertToSchemeColor(scheme, colourField(p, PrimitiveOffset::FillColour));
    const int32_t flowBits = field(p, PrimitiveOffset::FlowBits);
    // The flow needs both the caller's masks and a primitive that names connection points. If no
    // point yields a colour, control falls through to the primitive's own pen.
    if (paint.flowFlags && flowBits != 0) {
        const int32_t pen = flowPen(scheme, flowBits, paint.flowFlags);
        if (pen != -1) return {pen, fill};
    }
    return {convertToSchemeColor(scheme, colourField(p, PrimitiveOffset::PenColour)), fill};
}

bool hiddenIn(int32_t mode, int32_t displayBits)
{
    constexpr int32_t kDisplayBitCount = 8;
    // The range test also keeps the shift defined for a negative or large mode. Display bits 0x02
    // hide a primitive in mode 1 (power on) and leave it visible in mode 0.
    return mode >= 0 && mode < kDisplayBitCount && ((displayBits >> mode) & 1) != 0;
}

void drawPolygon(gdi::HDC dc, const SymbolPlacement& placement, const rw::SymbolDrawingObjectPacked& p,
                 const Colours& c, const SymbolPaint& paint)
{
    PackedPolygon values{};
    // A polygon uses the coordinate words as packed storage, so they are gathered raw and have no
    // meaning as X and Y until unpacked.
    for (size_t i = 0; i < values.size(); ++i) values[i] = point(p, i);
    PolylinePoints unpacked;
    const int32_t count = unpackPolygon(values, unpacked);
    if (count == 0) return;
    std::array<int32_t, 2 * kPackedPolygonPoints> points{};
    // Points go into one flat array as x, y pairs. Three points fill slots 0 to 5, and the calls
    // below receive 2, the index of the last point and not the count.
    for (int32_t i = 0; i < count; ++i) {
        points[2 * static_cast<size_t>(i)] = unpacked[static_cast<size_t>(i)].x;
        points[2 * static_cast<size_t>(i) + 1] = unpacked[static_cast<size_t>(i)].y;
    }
    placePolygon(placement, points.data(), count - 1);
    POLYLINEABS(dc, points.data(), count - 1, c.pen, c.fill, kSolid, paint.penWidth);
}

// One placed primitive (a polygon is placed here from its packed points).
void drawPrimitive(gdi::HDC dc, const SymbolPlacement& placement, const rw::SymbolDrawingObjectPacked& stored,
                   const Colours& c, const SymbolPaint& paint)
{
    const int32_t kind = field(stored, PrimitiveOffset::Kind);
    // Polygons leave before `placePrimitive`, since their words are packed points and not plain
    // coordinates.
    if (kind == kPolygon) return drawPolygon(dc, placement, stored, c, paint);
    // `p` holds placed coordinates, while `stored` keeps the original ones for values that must
    // not be scaled or rotated.
    const rw::SymbolDrawingObjectPacked p = placePrimitive(placement, stored);
    const int32_t x1 = point(p, 0), y1 = point(p, 1), x2 = point(p, 2), y2 = point(p, 3);
    const int32_t x3 = point(p, 4), y3 = point(p, 5), x4 = point(p, 6), y4 = point(p, 7);
    const int32_t w = paint.penWidth;
    const int32_t exact = paint.printing;
    switch (kind) {
    // A point is a line whose two ends coincide.
    case kPoint: LINEABS(dc, x1, y1, x1, y1, c.pen, kSolid, w, exact); break;
    case kLine: LINEABS(dc, x1, y1, x2, y2, c.pen, kSolid, w, exact); break;
    case kRectangle: RECTANGLEABS(dc, x1, y1, x2, y2, c.pen, kSolid, w, exact); break;
    case kFilledRectangle: RECTANGLEFILLABS(dc, x1, y1, x2, y2, c.pen, c.fill, kSolid, w, exact); break;
    case kEllipse: ELLIPSEABS(dc, x1, y1, x2, y2, c.pen, kSolid, w, exact); break;
    case kFilledEllipse: ELLIPSEFILLABS(dc, x1, y1, x2, y2, c.pen, c.fill, kSolid, w, exact); break;
    case kArc: ARCABS(dc, x1, y1, x2, y2, x3, y3, x4, y4, c.pen, kSolid, w, exact); break;
    case kChord: CHORDABS(dc, x1, y1, x2, y2, x3, y3, x4, y4, c.pen, c.fill, kSolid, w); break;
    case kRoundRect: ROUNDRECTABS(dc, x1, y1, x2, y2, kRoundCorner, kRoundCorner, c.pen, kSolid, w, exact); break;
    case kFilledRoundRect:
        ROUNDRECTFILLABS(dc, x1, y1, x2, y2, kRoundCorner, kRoundCorner, c.pen, c.fill, kSolid, w, exact);
        break;
    case kText:
        // The point size (Y3) is stored unscaled; the text code is in the fill field.
        drawSymbolText(dc, {x1, y1, x2, y2}, point(stored, 5), c.pen, colourField(stored, PrimitiveOffset::FillColour),
                       static_cast<float>(placement.zoom), exact != 0);
        break;
    default: break;
    }
}

// The engine's own primitive array is read within its bounds only.
void cutToEngineArray(const uint8_t* base, int32_t& first, int32_t& last)
{
    const auto& table = symbolPrimitives();
    const rw::SymbolDrawingObjectPacked* element0 = table.at(0);
    // The array is recognised by its address. A caller's own array is not cut, so its `last` must
    // lie within it. If the engine array ends at 500, a range of 490 to 600 becomes 490 to 500,
    // and a range wholly outside becomes empty and draws nothing.
    if (!element0 || base != element0->data()) return;
    first = std::max(first, table.lower());
    last = std::min(last, table.upper());
}

// A tripped state counts as running, so the symbols keep their power-on look and flow colours.
bool isRunning(int32_t powerState) { return powerState == kPowerOn || powerState == kPowerTripped; }

} // namespace

void drawSymbolPrimitives(gdi::HDC dc, const SymbolPlacement& placement, const uint8_t* base, int32_t first,
                          int32_t last, const SymbolPaint& paint)
{
    if (!base) return;
    first = std::max(first, 0); // the base is element 0: no element lies before it
    cutToEngineArray(base, first, last);
    for (int32_t i = first; i <= last; ++i) {
        rw::SymbolDrawingObjectPacked primitive;
        // The record is copied out of the byte array by its packed size, so `base` needs no
        // particular alignment.
        std::memcpy(primitive.data(), base + primitive.size() * static_cast<size_t>(i), primitive.size());
        const int32_t displayBits = field(primitive, PrimitiveOffset::DisplayBits);
        if (paint.hiddenMode != kNoHiddenMode && hiddenIn(paint.hiddenMode, displayBits)) continue;
        SymbolPlacement placed = placement;
        // Set anew for each primitive, so the value the caller put into the placement has no
        // effect.
        placed.keepUpright = (displayBits & kKeepUprightBit) != 0;
        drawPrimitive(dc, placed, primitive, coloursOf(primitive, paint), paint);
    }
}

void drawCellSymbol(gdi::HDC dc, CellAddress cell, const PixelBox& box, int32_t mode, int32_t printing, float zoom,
                    int32_t penWidth)
{
    const PackedCell* packed = ladderCell(cell);
    if (!packed) return;
    const int32_t symbol = cellValue(*packed, cellfield::kSymbolCode);
    if (symbol < 1 || !symbolTable().at(symbol)) return;
    const int32_t firstRange = symbolFirstDrawRange(symbol);
    const bool firstFrameOnly = (cellValue(*packed, cellfield::kBitProperty) & kFirstFrameOnlyBit) != 0;
    // Each frame takes two draw ranges. With a first range of 10, frame 3 uses range 16, while a
    // cell limited to its first frame stays at 10.
    const int32_t range = firstFrameOnly ? firstRange : firstRange + 2 * cellValue(*packed, cellfield::kFrame);
    const rw::PTRRANGE* primitives = drawRanges().at(range);
    // The range holds indices into the whole primitive array, which is why element 0 is the base
    // passed on below and not the first primitive of the symbol.
    const rw::SymbolDrawingObjectPacked* element0 = symbolPrimitives().at(0);
    if (!primitives || !element0) return;

    std::array<int64_t, 6> masks{};
    SymbolPaint paint;
    paint.hiddenMode = mode;
    paint.printing = printing;
    paint.penWidth = penWidth;
    // A cell that is not enabled gets the disabled colours even in power-on mode, because that
    // test comes before the flow.
    paint.symbolColours = cellValue(*packed, cellfield::kEnabled) != 0;
    paint.fillOverride = -1;
    if (mode == kDrawPowerOn) {
        GETPOWERFLOWFLAGS(cell.rung, cell.plane, cell.column, masks.data());
        // The paint only points at the local masks, so it must not outlive this call. In other
        // modes the pointer stays null and the symbol's own colours apply.
        paint.flowFlags = masks.data();
    }
    const SymbolPlacement placement{cell.plane, box.left, box.top, cellValue(*packed, cellfield::kRotated), false,
                                    kSymbolSquare, zoom};
    drawSymbolPrimitives(dc, placement, element0->data(), primitives->First, primitives->Last, paint);
}

int32_t symbolTextHeight(int32_t pointSize, float zoom)
{
    constexpr int32_t kPixelsPerInch = 96;
    constexpr int32_t kPointsPerInch = 72;
    // Points are rounded to whole pixels at 96 per inch before the zoom is applied. For 10 points,
    // 13.33 becomes 13, and at zoom 1.5 the 19.5 rounds to the even 20, giving -20. The negative
    // sign asks GDI for character height instead of cell height.
    return -rw::roundHalfEven(gdi::MulDiv(pointSize, kPixelsPerInch, kPointsPerInch) * static_cast<double>(zoom));
}

void drawSymbolText(gdi::HDC dc, const PixelBox& box, int32_t pointSize, int32_t colour, int32_t code, float zoom,
                    bool exact)
{
    const std::string text = unpackSymbolText(code);
    const gdi::HFONT font =
        gdi::CreateFontA(symbolTextHeight(pointSize, zoom), 0, 0, 0, gdi::FW_DONTCARE, 0, 0, 0, gdi::ANSI_CHARSET, 0,
                         0, gdi::NONANTIALIASED_QUALITY, 0, "Arial");
    ToolSelection tools(dc);
    tools.selectOwned(font);
    // The device context is shared with the other drawing, so the old text colour is kept and put
    // back after the text.
    const gdi::COLORREF previousColour = gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(colour));
    gdi::RECT area = drawingRect(box.left, box.top, box.right, box.bottom, exact);
    // The length -1 makes GDI stop at the terminating zero, and vertical centring takes effect
    // only together with the single-line flag.
    gdi::DrawTextA(dc, text.c_str(), -1, &area, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    gdi::SetTextColor(dc, previousColour);
}

void paintSymbolLayer(const DisplayPass& pass)
{
    if (!pass.clientRect) return;
    constexpr int32_t kWirePenWidth = 1;
    // Read once before the loops, so all symbols of one pass are drawn in the same mode.
    const int32_t mode = isRunning(GETGLBPOWERSWITCH()) ? kDrawPowerOn : kDrawPowerOff;
    const PixelBox visible = toPixelBox(pass.clientRect);
    for (int32_t rung = pass.firstRung; rung <= pass.lastRung; ++rung)
        for (int32_t column = pass.firstColumn; column <= pass.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                // Empty cells are dropped before any box is measured.
                if (!cell || cellValue(*cell, cellfield::kSymbolCode) < 1) continue;
                const PixelBox box = symbolBox(pass.zoom, rung, plane, column, pass.hScroll, pass.vScroll);
                // Only the symbol box is tested, so a symbol is skipped when its box misses the
                // client rectangle, whatever its primitives would cover.
                if (!boxesIntersect(box, visible)) continue;
                drawCellSymbol(pass.dc, {rung, plane, column}, box, mode, 0, pass.zoom, kWirePenWidth);
            }
}

// Registers the layer painter and also the cell visibility test that lives with the box geometry.
// Calling it sets up both, and the painter reads no state of its own.
void setUpSymbolDrawing()
{
    setLayerPainter(DisplayLayer::Symbols, &paintSymbolLayer);
    installCellBoxTest();
}

} // namespace rw16

using namespace rw16;

void DRAWSYMBOL(int32_t dc, int32_t rung, int32_t plane, int32_t column, const int32_t* box, int32_t mode,
                int32_t printing, float zoom, int32_t penWidth)
{
    // `box` holds left, top, right and bottom. Only the left and top reach the drawing, as the
    // symbol's origin.
    if (box) drawCellSymbol(dc, {rung, plane, column}, toPixelBox(box), mode, printing, zoom, penWidth);
}

void DRAWSYMBOLFROMDATA(int32_t dc, int32_t plane, const uint8_t* base, int32_t first, int32_t last, int32_t originX,
                        int32_t originY, int32_t rotation, int32_t symbolColours, int32_t hiddenMode,
                        int32_t printing, float zoom, int32_t colourOverride, int32_t fillOverride,
                        const int64_t* flowFlags, int32_t penWidth)
{
    SymbolPaint paint;
    paint.hiddenMode = hiddenMode;
    paint.printing = printing;
    paint.penWidth = penWidth;
    paint.symbolColours = symbolColours != 0;
    paint.colourOverride = colourOverride;
    paint.fillOverride = fillOverride;
    paint.flowFlags = flowFlags;
    // The `false` for keeping upright is a filler, replaced for each primitive by its own bit.
    drawSymbolPrimitives(dc, {plane, originX, originY, rotation, false, 31, zoom}, base, first, last, paint);
}

void DRAWSYMBOLFROMDATALONG(int32_t dc, int32_t plane, const rw::SYMBOLDRAWINGOBJECT* base, int32_t first,
                            int32_t last, int32_t originX, int32_t originY, int32_t rotation, int32_t symbolColours,
                            int32_t hiddenMode, int32_t printing, float zoom)
{
    if (!base) return;
    SymbolPaint paint;
    paint.hiddenMode = hiddenMode;
    paint.printing = printing;
    paint.symbolColours = symbolColours != 0;
    const SymbolPlacement placement{plane, originX, originY, rotation, false, 31, zoom};
    // `first` and `last` index the caller's array directly, so both must lie within it. An empty
    // range draws nothing.
    for (int32_t i = first; i <= last; ++i) {
        rw::SymbolDrawingObjectPacked packed{};
        rw::narrow(base[i], packed);
        // Each primitive is narrowed into a local record and drawn as a run of one at index 0. The
        // paint carries no override and no flow masks, and the pen width stays at 1.
        drawSymbolPrimitives(dc, placement, packed.data(), 0, 0, paint);
    }
}

void DRAWSYMBOLTEXT(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int32_t pointSize,
                    int32_t colour, int32_t code, float zoom, int32_t exact)
{
    drawSymbolText(dc, {x1, y1, x2, y2}, pointSize, colour, code, zoom, exact != 0);
}
