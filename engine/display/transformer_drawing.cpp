/*
 * Draws what surrounds a transformer's symbol: the jumper brackets of its winding, up to seven
 * labels, the primary and secondary winding lines and the letters P and S. A transformer covers
 * three cells in a row and its record names the middle one, so positions are worked out from the
 * middle cell's symbol box plus offsets times the zoom. Screen painting comes in through the layer
 * painters that setUpTransformerDrawing registers or through the exported functions, and printing
 * through its own export. Both walk the transformer table, skip what lies outside the wanted area
 * and share drawWholeTransformer.
 */
#include "engine/display/transformer_drawing.h"

#include "engine/display/connecting_lines.h"
#include "engine/display/display_frame.h"
#include "engine/display/display_geometry.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "platform/gdi/rect_ops.h"
#include "shared/records/record_codec.h"
#include "shared/vbmath.h"

#include <array>
#include <optional>
#include <string>

namespace rw16 {
namespace {

constexpr int32_t kDisabledWord = 48;
constexpr int32_t kPrimaryLineCode = 7;
constexpr int32_t kSecondaryLineCode = 8;
// The gap, label and letter sizes are for 100 % zoom and go through zoomed() before use.
constexpr int32_t kLineGap = 15;
constexpr int32_t kLabelWidth = 18;
constexpr int32_t kLabelHeight = 12;
constexpr int32_t kLetterHeight = 10;
constexpr int32_t kOutTrueTypePrecision = 4;
constexpr int32_t kProofQuality = 2;
constexpr int32_t kThreePhase = 6;
constexpr int32_t kCentreTapped = 4;
constexpr int32_t kDrawForPrinting = 2;

// These kinds get the label places of a wound transformer whatever their winding type says.
bool isWoundPairKind(int32_t kind) { return kind >= 8 && kind <= 11; }

int32_t schemeOf(int32_t printing) { return printing != 0 ? kPrintScheme : kScreenScheme; }

// Brackets, labels and letters take this colour; the winding lines start from it and may replace
// it with a flow or wire style colour.
int32_t lineColour(int32_t printing, bool enabled)
{
    return schemeWord(schemeOf(printing), enabled ? kWireColourWord : kDisabledWord);
}

CellAddress middleOf(const rw::XFMR& t) { return {t.Rung, t.Plane, t.Column}; }

// The first (-1) or last (+1) of the transformer's three cells.
CellAddress outerCell(const rw::XFMR& t, int32_t step)
{
    // In the horizontal plane the three cells follow each other along the rungs, otherwise along
    // the columns: with the middle at rung 5, column 3, step -1 gives rung 4 or column 2.
    return t.Plane == kHorizontalPlane ? CellAddress{t.Rung + step, t.Plane, t.Column}
                                       : CellAddress{t.Rung, t.Plane, t.Column + step};
}

bool cellEnabled(CellAddress a)
{
    const PackedCell* cell = ladderCell(a.rung, a.plane, a.column);
    // An address without a cell counts as disabled.
    return cell && cellValue(*cell, cellfield::kEnabled) != 0;
}

// Returns a widened copy of the packed record, so changing it does not change the table; an empty
// result means the table has no record under that number.
std::optional<rw::XFMR> transformerRecord(int32_t n)
{
    const rw::XfmrPacked* packed = transformers().at(n);
    if (!packed) return std::nullopt;
    rw::XFMR t{};
    rw::widen(*packed, t);
    return t;
}

template <typename Visit> void forEachTransformer(Visit visit)
{
    // Numbers start at 1 and missing records are passed over. Visiting in rising order means a
    // later transformer paints over an earlier one where they overlap.
    for (int32_t n = 1; n <= transformers().upper(); ++n)
        if (const std::optional<rw::XFMR> t = transformerRecord(n)) visit(*t);
}

// --- Jumper brackets ---------------------------------------------------------------------

// A bracket of three segments, four points as offsets in zoom units from the
// box edges: x from the left (or right) edge, y from the top (or bottom).
struct BracketPoint {
    // The offsets are signed and not mirrored for the right or bottom edge: positive dx always
    // goes right and positive dy always goes down.
    bool fromRight;
    double dx;
    bool fromBottom;
    double dy;
};
using Bracket = std::array<BracketPoint, 4>;

// Plane 1 puts the brackets left of the box (right when turned), plane 0
// above it (below when turned).
Bracket seriesBracket(int32_t plane, bool turned)
{
    if (plane == kHorizontalPlane) {
        // The sign s points away from the box. At zoom 1 with the box's left at 100 and top at 50,
        // the unturned bracket runs (98,54), (94,54), (94,76), (98,76).
        const double s = turned ? 1 : -1;
        return {{{turned, 2 * s, false, 4}, {turned, 6 * s, false, 4}, {turned, 6 * s, false, 26},
                 {turned, 2 * s, false, 26}}};
    }
    // The same shape lying on its side, but reaching 5 units from the box instead of 6.
    const double s = turned ? 1 : -1;
    return {{{false, 4, turned, 2 * s}, {false, 4, turned, 5 * s}, {false, 26, turned, 5 * s},
             {false, 26, turned, 2 * s}}};
}

std::array<Bracket, 2> parallelBrackets(int32_t plane, bool turned)
{
    // One bracket starts 4 units inside the first edge and ends 28 units before it; the other does
    // the same at the opposite edge. Each thus spans 32 units and leaves the middle of the box
    // free.
    const double s = turned ? 1 : -1;
    if (plane == kHorizontalPlane)
        return {{{{{turned, 2 * s, false, 4}, {turned, 6 * s, false, 4}, {turned, 6 * s, false, -28},
                   {turned, 2 * s, false, -28}}},
                 {{{turned, 2 * s, true, -4}, {turned, 6 * s, true, -4}, {turned, 6 * s, true, 28},
                   {turned, 2 * s, true, 28}}}}};
    return {{{{{false, 4, turned, 2 * s}, {false, 4, turned, 5 * s}, {false, -28, turned, 5 * s},
               {false, -28, turned, 2 * s}}},
             {{{true, -4, turned, 2 * s}, {true, -4, turned, 5 * s}, {true, 28, turned, 5 * s},
               {true, 28, turned, 2 * s}}}}};
}

void drawBracket(gdi::HDC dc, const Bracket& bracket, const PixelBox& b, float zoom)
{
    std::array<gdi::POINT, 4> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        const BracketPoint& p = bracket[i];
        // The edge and the scaled offset are summed before the one conversion to whole pixels, so
        // the fraction of an offset is not lost early.
        points[i] = {toPixels((p.fromRight ? b.right : b.left) + p.dx * zoom),
                     toPixels((p.fromBottom ? b.bottom : b.top) + p.dy * zoom)};
    }
    // The current position has to be set first, because LineTo draws from wherever the last
    // drawing ended. LineTo leaves out its end pixel, which the next segment then covers by
    // starting there.
    gdi::MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (size_t i = 1; i < points.size(); ++i) gdi::LineTo(dc, points[i].x, points[i].y);
}

// --- Winding lines -----------------------------------------------------------------------

int32_t windingFlowColour(CellAddress cell, int32_t code, int32_t scheme)
{
    const std::optional<MapPoint> point = mapPointOfCode(code, cell);
    // A cell with no map point for this code is coloured as mask 0, the same as a point whose flow
    // value is 0.
    return flowColourOfMask(scheme, point ? flowMapTest().valueAt(*point) : 0);
}

int32_t windingStyleColour(CellAddress cell, Winding winding, int32_t fallback)
{
    const PackedCell* packed = ladderCell(cell.rung, cell.plane, cell.column);
    // The primary winding reads the style byte 4 past WireStyle1 and the secondary the one 5 past
    // it. Without a cell the fallback colour is returned.
    const size_t offset = rw::LadIndexOffset::WireStyle1 + (winding == Winding::Primary ? 4 : 5);
    return packed ? wireStyleColour((*packed)[offset], fallback) : fallback;
}

// --- Labels ------------------------------------------------------------------------------

struct LabelPlace {
    // dx and dy are in zoom units and give the top-left corner of the text box, also when the text
    // is aligned to its right edge.
    bool fromRight; // x from the box's right edge, else its left
    double dx;
    bool fromBottom;
    double dy;
    bool alignRight;
};

std::optional<LabelPlace> horizontalPlace(int32_t label, int32_t kind, int32_t winding, bool turned)
{
    // Left column (not turned) and right column (turned) of labels 1..4; 5..7 the other way.
    const auto leftSide = [&](double dy) {
        // The text box is 18 units wide, so at -21 it ends 3 units left of the symbol, and right
        // alignment puts the end of the text there. Turned, the text starts 2 units right of the
        // symbol.
        return turned ? LabelPlace{true, 2, false, dy, false} : LabelPlace{false, -21, false, dy, true};
    };
    const auto innerLeft = [&](double dy) {
        // Placed further out than leftSide: the text box ends 8 units from the symbol, or starts 7
        // units from it when turned, which clears a bracket reaching 6 units.
        return turned ? LabelPlace{true, 7, false, dy, false} : LabelPlace{false, -26, false, dy, true};
    };
    const auto rightSide = [&](double dx, double dy) {
        // dx counts only when not turned; the turned place is fixed at -21 with right alignment.
        return turned ? LabelPlace{false, -21, false, dy, true} : LabelPlace{true, dx, false, dy, false};
    };
    // Series winding is left out here because it has places of its own for labels 2 and 3 below;
    // verticalPlace treats it like the others.
    const bool wound = winding == kParallelWinding || isWoundPairKind(kind);
    switch (label) {
    case 1: return leftSide(-41);
    case 2:
        // Three-phase is tested before the winding, so for this kind the winding type has no
        // influence on label 2, and label 3 has no place at all.
        if (kind == kThreePhase) return leftSide(4);
        if (wound) return innerLeft(-4);
        if (winding == kSeriesWinding) return leftSide(-7);
        return std::nullopt;
    case 3:
        if (kind == kThreePhase) return std::nullopt;
        if (wound) return innerLeft(22);
        if (winding == kSeriesWinding) return leftSide(27);
        return std::nullopt;
    case 4: return leftSide(60);
    case 5: return rightSide(4, -41);
    // A label without a place is not drawn, even if the record holds text for it.
    case 6: return kind == kCentreTapped ? std::nullopt : std::optional(rightSide(2, 4));
    case 7: return rightSide(4, 60);
    default: return std::nullopt;
    }
}

std::optional<LabelPlace> verticalPlace(int32_t label, int32_t kind, int32_t winding, bool turned)
{
    // Used only by the outer labels 1 and 4, and only when turned, since the place above the box
    // is the same for both values.
    const double t = kind == kThreePhase ? 4 : 6;
    // Above the box (below when turned) and the other way for labels 5..7.
    const auto near = [&](double dx, double belowDy, bool right) {
        // Above the box the 12-unit-high text runs from 17 to 5 units over the top edge, so it
        // ends where a jumper bracket's 5-unit reach does.
        return turned ? LabelPlace{false, dx, true, belowDy, right} : LabelPlace{false, dx, false, -17, right};
    };
    const auto far = [&](double dx, bool right) {
        // Takes the edge that near leaves free, so labels 5 to 7 change sides together with 1 to 4
        // when the transformer is turned.
        return turned ? LabelPlace{false, dx, false, -17, right} : LabelPlace{false, dx, true, 6, right};
    };
    const bool wound = winding == kParallelWinding || winding == kSeriesWinding || isWoundPairKind(kind);
    switch (label) {
    case 1: return near(-35, t, false);
    case 2:
        if (kind == kThreePhase)
            return turned ? LabelPlace{false, -4, true, 4, true} : LabelPlace{false, -4, false, -16, true};
        if (wound) return near(-2, 6, false);
        return std::nullopt;
    case 3:
        if (kind == kThreePhase || !wound) return std::nullopt;
        return near(20, 6, false);
    case 4: return near(54, t, false);
    case 5: return far(-35, false);
    case 6: return kind == kCentreTapped ? std::nullopt : std::optional(far(-4, true));
    case 7: return far(54, false);
    default: return std::nullopt;
    }
}

std::string labelText(const rw::XFMR& t, int32_t label)
{
    const std::array<const char*, 7> labels{t.Label1, t.Label2, t.Label3, t.Label4, t.Label5, t.Label6, t.Label7};
    // The field may fill its whole width without a closing zero, so its full size is taken first
    // and then cut at the first zero. The size of Label1 serves all seven, which must therefore be
    // equally long; label must be 1 to 7.
    std::string text(labels[static_cast<size_t>(label - 1)], sizeof t.Label1);
    text = text.substr(0, text.find('\0'));
    const size_t first = text.find_first_not_of(' ');
    // An empty or all-space label comes back empty, which makes the caller skip it.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

gdi::HFONT labelFont(int32_t height, int32_t precision, int32_t quality)
{
    // A positive height makes GDI match the height of the character cell, not that of the
    // characters alone. The new font belongs to the caller, which passes it to a ToolSelection as
    // owned.
    return gdi::CreateFontA(height, 0, 0, 0, gdi::FW_DONTCARE, 0, 0, 0, gdi::ANSI_CHARSET, precision, 0, quality, 0,
                            "Arial");
}

void drawText(gdi::HDC dc, const std::string& text, gdi::RECT r, uint32_t align)
{
    // DT_NOPREFIX keeps an ampersand in a label as an ordinary character. Without DT_NOCLIP the
    // text is cut off at the rectangle, so a label too long for its box loses its end.
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, align | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
}

PixelBox middleBox(const rw::XFMR& t, float zoom, int32_t hScroll, int32_t vScroll)
{
    return symbolBox(zoom, t.Rung, t.Plane, t.Column, hScroll, vScroll);
}

// The area of the transformer with its winding lines.
gdi::RECT transformerArea(const rw::XFMR& t, const PixelBox& b, const rw::SymbolSize& s)
{
    if (t.Plane == kHorizontalPlane) {
        // The lines leave the box on the two sides where the outer cells lie. With CentreOffset 2
        // and VerticalLineLength 20 the area grows by 42 pixels above and below.
        const int32_t reach = s.CentreOffset + 2 * s.VerticalLineLength;
        return {b.left, b.top - reach, b.right, b.bottom + reach};
    }
    const int32_t reach = s.CentreOffset + 2 * s.HorizontalLineLength;
    // Right and bottom edges of a RECT are exclusive. The secondary lines lie exactly on b.bottom,
    // so the extra 1 is needed to count that row.
    return {b.left - reach, b.top, b.right + reach + 1, b.bottom + 1};
}

void drawWholeTransformer(const TransformerPaint& paint, const rw::XFMR& t, const PixelBox& box,
                          const rw::SymbolSize& size, int32_t powerState, int32_t extension)
{
    // The middle cell's state decides for the brackets and both windings. The box and size must
    // belong to the zoom of paint.window, because the drawing functions look that zoom up again
    // themselves.
    const bool enabled = cellEnabled(middleOf(t));
    drawTransformerJumpers(paint, t.Plane, box, enabled, t.WindingType, t.Orientation);
    drawTransformerLabels(paint, box, t);
    drawTransformerWindingLines(paint, Winding::Primary, size, t, box, powerState, enabled, extension);
    drawTransformerWindingLines(paint, Winding::Secondary, size, t, box, powerState, enabled, extension);
}

} // namespace

int32_t transformerCellsInBlock(const rw::XFMR& t, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                int32_t lastColumn)
{
    const bool horizontal = t.Plane == kHorizontalPlane;
    const int32_t across = horizontal ? t.Column : t.Rung;
    // All three cells share this coordinate, so if it is outside the inclusive limits none of them
    // can be in the block.
    if (across < (horizontal ? firstColumn : firstRung) || across > (horizontal ? lastColumn : lastRung)) return 0;
    const int32_t along = horizontal ? t.Rung : t.Column;
    const int32_t first = horizontal ? firstRung : firstColumn;
    const int32_t last = horizontal ? lastRung : lastColumn;
    int32_t bits = 0;
    // Bit 0 stands for the first cell, bit 1 for the middle and bit 2 for the last. A
    // horizontal-plane transformer at rung 5 has cells at rungs 4, 5 and 6; a block of rungs 5 to
    // 10 gives 2 + 4 = 6.
    for (int32_t i = 0; i < 3; ++i)
        if (along - 1 + i >= first && along - 1 + i <= last) bits |= 1 << i;
    return bits;
}

void drawTransformerJumpers(const TransformerPaint& paint, int32_t plane, const PixelBox& box, bool enabled,
                            int32_t winding, int32_t orientation)
{
    // Other winding types have no jumpers, so no pen is made for them.
    if (winding != kSeriesWinding && winding != kParallelWinding) return;
    const float zoom = zoomFactor(paint.window);
    const bool turned = orientation != 0;
    ToolSelection tools(paint.dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, paint.penWidth,
                                     static_cast<gdi::COLORREF>(lineColour(paint.printing, enabled))));
    if (winding == kSeriesWinding) {
        drawBracket(paint.dc, seriesBracket(plane, turned), box, zoom);
        return;
    }
    for (const Bracket& bracket : parallelBrackets(plane, turned)) drawBracket(paint.dc, bracket, box, zoom);
}

void drawTransformerWindingLines(const TransformerPaint& paint, Winding winding, const rw::SymbolSize& s,
                                 const rw::XFMR& t, const PixelBox& b, int32_t powerState, bool enabled,
                                 int32_t extension)
{
    const int32_t scheme = schemeOf(paint.printing);
    const CellAddress first = outerCell(t, -1);
    const CellAddress last = outerCell(t, 1);
    int32_t firstColour = lineColour(paint.printing, enabled);
    int32_t lastColour = firstColour;
    // A disabled transformer keeps the disabled colour in every case. An enabled one shows flow
    // colours when the power state is kPowerOn and otherwise the wire styles, if these are
    // switched on. The outer cells are looked up one by one, so the two ends may differ in colour.
    if (enabled && powerState == kPowerOn) {
        const int32_t code = winding == Winding::Primary ? kPrimaryLineCode : kSecondaryLineCode;
        firstColour = windingFlowColour(first, code, scheme);
        lastColour = windingFlowColour(last, code, scheme);
    } else if (enabled && wireColoursEnabled() != 0) {
        firstColour = windingStyleColour(first, winding, firstColour);
        lastColour = windingStyleColour(last, winding, lastColour);
    }
    // Only the gap is scaled here. The lengths in s are used as they come, so they must already be
    // in pixels at this window's zoom.
    const int32_t p = zoomed(zoomFactor(paint.window), kLineGap);
    const auto draw = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        LINEABS(paint.dc, x1, y1, x2, y2, colour, gdi::PS_SOLID, paint.penWidth, 0);
    };
    if (t.Plane == kHorizontalPlane) {
        const int32_t x = winding == Winding::Primary ? b.left : b.right;
        const int32_t near = s.CentreOffset + p;
        // With CentreOffset 2, VerticalLineLength 20, zoom 1 and extension 1, the line runs from
        // 17 to 43 pixels outside the box. The extension lengthens the outer end only.
        const int32_t far = s.CentreOffset + 2 * s.VerticalLineLength + extension;
        draw(x, b.top - near, x, b.top - far, firstColour);
        draw(x, b.bottom + near, x, b.bottom + far, lastColour);
        return;
    }
    // The windings are told apart by edge: primary on the top edge and secondary on the bottom
    // here, left and right in the horizontal plane.
    const int32_t y = winding == Winding::Primary ? b.top : b.bottom;
    const int32_t near = s.CentreOffset + p;
    const int32_t far = s.CentreOffset + 2 * s.HorizontalLineLength + extension;
    draw(b.left - near, y, b.left - far, y, firstColour);
    draw(b.right + near, y, b.right + far, y, lastColour);
}

void drawTransformerLabels(const TransformerPaint& paint, const PixelBox& b, const rw::XFMR& t)
{
    const float zoom = zoomFactor(paint.window);
    const bool turned = t.Orientation != 0;
    const bool enabled = cellEnabled(middleOf(t));
    // Width and height are rounded once for all labels, so their boxes are equal in size wherever
    // their corners round to.
    const int32_t width = zoomed(zoom, kLabelWidth);
    const int32_t height = zoomed(zoom, kLabelHeight);
    ToolSelection tools(paint.dc);
    tools.selectOwned(labelFont(height, 0, gdi::NONANTIALIASED_QUALITY));
    // The device context is the caller's, so its text colour is kept and put back at the end.
    const gdi::COLORREF previous =
        gdi::SetTextColor(paint.dc, static_cast<gdi::COLORREF>(lineColour(paint.printing, enabled)));
    for (int32_t label = 1; label <= 7; ++label) {
        const std::string text = labelText(t, label);
        if (text.empty()) continue;
        const std::optional<LabelPlace> place = t.Plane == kHorizontalPlane
                                                    ? horizontalPlace(label, t.Kind, t.WindingType, turned)
                                                    : verticalPlace(label, t.Kind, t.WindingType, turned);
        if (!place) continue;
        const int32_t left = toPixels((place->fromRight ? b.right : b.left) + place->dx * zoom);
        const int32_t top = toPixels((place->fromBottom ? b.bottom : b.top) + place->dy * zoom);
        drawText(paint.dc, text, {left, top, left + width, top + height},
                 place->alignRight ? gdi::DT_RIGHT : gdi::DT_LEFT);
    }
    gdi::SetTextColor(paint.dc, previous);
}

void drawAllTransformers(gdi::HDC dc, int32_t window, const PixelBox& visible, int32_t hScroll, int32_t vScroll)
{
    const rw::SymbolSize* size = symbolSize(window);
    if (!size) return;
    const float zoom = zoomFactor(window);
    const gdi::RECT view{visible.left, visible.top, visible.right, visible.bottom};
    // Read once before the walk, so every transformer in this pass is coloured for the same power
    // state.
    const int32_t powerState = GETGLBPOWERSWITCH();
    forEachTransformer([&](const rw::XFMR& t) {
        const PixelBox box = middleBox(t, zoom, hScroll, vScroll);
        const gdi::RECT area = transformerArea(t, box, *size);
        gdi::RECT meet{};
        // IntersectRect returns zero when the rectangles share no area, and the transformer is
        // then skipped.
        if (!gdi::IntersectRect(&meet, &area, &view)) return;
        // Screen drawing: not printing, a pen one pixel wide and lines extended by one pixel.
        drawWholeTransformer({dc, window, 0, 1}, t, box, *size, powerState, 1);
    });
}

void drawTransformerOrientation(gdi::HDC dc, int32_t window, int32_t firstRung, int32_t lastRung,
                                int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll)
{
    // The letters are left out while the power is running.
    if (isPowerRunning(GETGLBPOWERSWITCH())) return;
    const float zoom = zoomFactor(window);
    const double z = zoom;
    ToolSelection tools(dc);
    tools.selectOwned(labelFont(zoomed(zoom, kLetterHeight), kOutTrueTypePrecision, kProofQuality));
    // This call serves to learn the old colour; each transformer sets its own before drawing.
    const gdi::COLORREF previous = gdi::SetTextColor(dc, 0);
    forEachTransformer([&](const rw::XFMR& t) {
        // One of the three cells inside the block is enough for both letters to be drawn.
        if (transformerCellsInBlock(t, firstRung, lastRung, firstColumn, lastColumn) == 0) return;
        const PixelBox b = middleBox(t, zoom, hScroll, vScroll);
        gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(lineColour(0, cellEnabled(middleOf(t)))));
        const bool turned = t.Orientation != 0;
        if (t.Plane == kHorizontalPlane) {
            // The shift makes the letters trade places: P goes from 5 to 20 units and S from 20 to
            // 5.
            const int32_t u = turned ? zoomed(zoom, 15) : 0;
            drawText(dc, "P",
                     {toPixels(b.left + 5 * z + u), toPixels(b.top - 40 * z), toPixels(b.left + 11 * z + u),
                      toPixels(b.top - 32 * z)},
                     gdi::DT_LEFT);
            drawText(dc, "S",
                     {toPixels(b.left + 20 * z - u), toPixels(b.top - 40 * z), toPixels(b.left + 26 * z - u),
                      toPixels(b.top - 32 * z)},
                     gdi::DT_LEFT);
        } else {
            // Here the letters stand one above the other and trade places vertically: at zoom 1,
            // P's top goes from 1 to 20 and S's from 20 to 1.
            const int32_t u = turned ? zoomed(zoom, 19) : 0;
            drawText(dc, "P",
                     {toPixels(b.left - 37 * z), b.top + u + 1, toPixels(b.left - 25 * z), toPixels(b.top + 9 * z + u)},
                     gdi::DT_LEFT);
            drawText(dc, "S",
                     {toPixels(b.left - 37 * z), toPixels(b.top + 20 * z - u), toPixels(b.left - 25 * z),
                      toPixels(b.top + 28 * z - u)},
                     gdi::DT_LEFT);
        }
    });
    gdi::SetTextColor(dc, previous);
}

// Must run before a display pass can reach these two layers' painters. They capture nothing and
// take all they need from the pass.
void setUpTransformerDrawing()
{
    setLayerPainter(DisplayLayer::TransformerLines, [](const DisplayPass& pass) {
        if (pass.clientRect)
            drawAllTransformers(pass.dc, pass.window, toPixelBox(pass.clientRect), pass.hScroll, pass.vScroll);
    });
    setLayerPainter(DisplayLayer::TransformerOrientation, [](const DisplayPass& pass) {
        drawTransformerOrientation(pass.dc, pass.window, pass.firstRung, pass.lastRung, pass.firstColumn,
                                   pass.lastColumn, pass.hScroll, pass.vScroll);
    });
}

} // namespace rw16

using namespace rw16;

int32_t ISXFMRVISIBLE(const rw::XFMR& t, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                      int32_t lastColumn)
{
    // The result is the bit mask of visible cells, 0 to 7, so a caller should test for non-zero
    // and not for 1.
    return transformerCellsInBlock(t, firstRung, lastRung, firstColumn, lastColumn);
}

void DISPLAYDRAWXFMRCONNECTINGLINES(int32_t dc, int32_t window, const int32_t* visible, int32_t, int32_t, int32_t,
                                    int32_t, int32_t hScroll, int32_t vScroll)
{
    // The unnamed block limits are ignored; the visible rectangle alone decides what is drawn.
    if (isWindow(window) && visible) drawAllTransformers(dc, window, toPixelBox(visible), hScroll, vScroll);
}

void DISPLAYDRAWXFMRORIENTATIONLABELS(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung,
                                      int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll)
{
    if (isWindow(window))
        drawTransformerOrientation(dc, window, firstRung, lastRung, firstColumn, lastColumn, hScroll, vScroll);
}

// The symbol and what belongs to it are drawn at window 0's zoom, so they
// line up on paper at every zoom.
void DISPLAYPDRAWXFMRCONNECTINGLINES(int32_t dc, const int16_t* verticalRange, const int16_t* horizontalRange,
                                     int32_t hScroll, int32_t vScroll, int32_t powerState, int32_t extension,
                                     int32_t penWidth)
{
    const rw::SymbolSize* size = symbolSize(0);
    if (!verticalRange || !horizontalRange || !size) return;
    const float zoom = zoomFactor(0);
    forEachTransformer([&](const rw::XFMR& t) {
        // Each plane has its own block limits, in the order first rung, last rung, first column,
        // last column.
        const int16_t* range = t.Plane == kHorizontalPlane ? horizontalRange : verticalRange;
        if (transformerCellsInBlock(t, range[0], range[1], range[2], range[3]) == 0) return;
        const PixelBox box = middleBox(t, zoom, hScroll, vScroll);
        int32_t rect[4];
        storePixelBox(box, rect);
        // The symbol goes first, so brackets, labels and lines are drawn over it.
        DRAWSYMBOL(dc, t.Rung, t.Plane, t.Column, rect, kDrawForPrinting, 1, zoom, penWidth);
        // Power state, line extension and pen width come from the caller here, where the screen
        // path reads the global switch and uses fixed values of 1.
        drawWholeTransformer({dc, 0, 1, penWidth}, t, box, *size, powerState, extension);
    });
}

void DRAWXFMRJUMPERLINES(int32_t dc, int32_t window, int32_t plane, const int32_t* box, int32_t enabled,
                         int32_t winding, int32_t orientation, int32_t, int32_t printing)
{
    if (isWindow(window) && box)
        drawTransformerJumpers({dc, window, printing != 0 ? 1 : 0, 1}, plane, toPixelBox(box), enabled != 0, winding,
                               orientation);
}

namespace {

void drawWindingExport(Winding winding, int32_t dc, int32_t window, const rw::SymbolSize& size, int32_t rung,
                       int32_t plane, int32_t column, const int32_t* box, int32_t powerState, int32_t enabled,
                       int32_t extension, int32_t printing)
{
    if (!isWindow(window) || !box) return;
    // Only the three address fields are filled, because drawTransformerWindingLines reads nothing
    // else of the record. If it comes to use another field, that must be set here too.
    rw::XFMR t{};
    t.Rung = rung, t.Plane = plane, t.Column = column;
    drawTransformerWindingLines({dc, window, printing != 0 ? 1 : 0, 1}, winding, size, t, toPixelBox(box),
                                powerState, enabled != 0, extension);
}

} // namespace

void DRAWXFMRPRIMARYCONNECTINGLINES(int32_t dc, int32_t window, const rw::SymbolSize& size, int32_t rung,
                                    int32_t plane, int32_t column, const int32_t* box, int32_t powerState,
                                    int32_t enabled, int32_t extension, int32_t printing)
{
    drawWindingExport(Winding::Primary, dc, window, size, rung, plane, column, box, powerState, enabled, extension,
                      printing);
}

void DRAWXFMRSECONDARYCONNECTINGLINES(int32_t dc, int32_t window, const rw::SymbolSize& size, int32_t rung,
                                      int32_t plane, int32_t column, const int32_t* box, int32_t powerState,
                                      int32_t enabled, int32_t extension, int32_t printing)
{
    drawWindingExport(Winding::Secondary, dc, window, size, rung, plane, column, box, powerState, enabled, extension,
                      printing);
}

void DRAWXFMRCONNECTIONLABELS(int32_t dc, int32_t window, const int32_t* box, const rw::XFMR& t, int32_t printing)
{
    // There is no enabled argument: the colour follows the cell that the record's address names,
    // so that address must be valid even though the box is passed in.
    if (isWindow(window) && box) drawTransformerLabels({dc, window, printing != 0 ? 1 : 0, 1}, toPixelBox(box), t);
}
