/*
 * Draws the straight pieces that run from a cell's symbol box into the gap beside it, and reads or
 * changes the solid/dashed bits of those pieces over a highlighted block. Two passes walk rungs,
 * columns and both planes, fetch each packed cell, work out its box and hand it to the drawing
 * functions; the exported calls reach the same functions with raw pointers. The line-end number
 * 1..6 ties the data together: it picks the wire-style byte, the dash bit (number less one) and
 * the flow mask. While power runs, colours come from the flow and dash bits are ignored, so lines
 * are solid.
 */
#include "engine/display/connecting_lines.h"

#include "engine/display/display_options.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_drawing.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <array>
#include <vector>

namespace rw16 {
namespace {

// Line ends 1..6: extra lines 1..4, then the LTLine and RBLine lines.
constexpr int32_t kStartLineEnd = 5;
constexpr int32_t kEndLineEnd = 6;
constexpr int32_t kExtraLines = 4;
constexpr int32_t kLineCodeWireBit = 1;

int32_t rounded(double v) { return static_cast<int32_t>(rw::roundHalfEven(v)); }

// A pen of the style, width and colour for one line; a negative colour keeps
// the pen the device context holds.
void selectLinePen(ToolSelection& tools, int32_t colour, int32_t style, int32_t width)
{
    // With a negative colour nothing is selected, so style and width have no effect either.
    if (colour >= 0) tools.selectOwned(gdi::CreatePen(style, width, static_cast<gdi::COLORREF>(colour)));
}

int32_t wireStyleOf(const PackedCell& cell, int32_t end)
{
    // The six style bytes lie side by side and ends count from 1: end 1 reads WireStyle1 itself,
    // end 5 (LTLine) reads WireStyle1 + 4.
    return cell[rw::LadIndexOffset::WireStyle1 + static_cast<size_t>(end - 1)];
}

int32_t extraLineColour(const PackedCell& cell, CellAddress a, int32_t n, const ExtraLinePaint& paint)
{
    // While running, the stub takes the flow at its own map point; a stub without a map point
    // counts as an empty mask. Unlike lineColours, no plain wire colour is put in its place here.
    if (isPowerRunning(paint.powerState)) {
        const std::optional<MapPoint> point = mapPointOfCode(kEndSidePoint + n, a);
        return flowColourOfMask(paint.scheme, point ? flowMapTest().valueAt(*point) : 0);
    }
    // The converted paint colour is the answer when wire colours are off, and also the fallback
    // when the stub's wire style has no table entry.
    const int32_t converted = convertToSchemeColor(paint.scheme, paint.colour);
    return wireColoursEnabled() != 0 ? wireStyleColour(wireStyleOf(cell, n), converted) : converted;
}

// Where stub n (1..4) ends, from its corner of the box, `reach` pixels into
// the gap (negative: cut short).
struct Stub {
    int32_t x1, y1, x2, y2;
};
Stub extraStub(int32_t n, int32_t plane, const PixelBox& b, int32_t reach)
{
    // On the horizontal plane stubs 1 and 2 leave the left side and 3 and 4 the right, odd numbers
    // at the bottom corner and even ones at the top. With left = 100, a reach of 12 ends at x =
    // 88, while a reach of -3 ends at 103, back over the box.
    if (plane == kHorizontalPlane) {
        switch (n) {
        case 1: return {b.left, b.bottom, b.left - reach, b.bottom};
        case 2: return {b.left, b.top, b.left - reach, b.top};
        case 3: return {b.right, b.bottom, b.right + reach, b.bottom};
        default: return {b.right, b.top, b.right + reach, b.top};
        }
    }
    // On the vertical plane stubs 1 and 2 leave the top and 3 and 4 the bottom, but here odd
    // numbers are the left corner and even ones the right.
    switch (n) {
    case 1: return {b.left, b.top, b.left, b.top - reach};
    case 2: return {b.right, b.top, b.right, b.top - reach};
    case 3: return {b.left, b.bottom, b.left, b.bottom + reach};
    default: return {b.right, b.bottom, b.right, b.bottom + reach};
    }
}

// A line end of a cell that carries a solid/dashed style: its bit of LineStyleBits.
struct LineEnd {
    int32_t styleBit;
};
std::vector<LineEnd> lineEndsOf(const PackedCell& cell)
{
    std::vector<LineEnd> ends;
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    // Three kinds of cell are told apart. A symbol asks the line-code table which of its six ends
    // are wires, an empty or wire cell can only offer its LTLine and RBLine ends, and a cell that
    // fits neither test has no ends to style.
    if (code > 0 && ISCELLPARTOFXFMR(code) == 0) {
        // A line code without a table entry leaves the list empty, so the cell counts as having no
        // line ends.
        if (const rw::LINECODE* codes = lineCodes().at(cell[rw::LadIndexOffset::LineCode]))
            for (int32_t k = 1; k <= kEndLineEnd; ++k)
                if (rw::bitSet(codes->Entries[k - 1], kLineCodeWireBit)) ends.push_back({k - 1});
    } else if (code == 0 || code == kWireCell) {
        const int32_t start = cellValue(cell, cellfield::kLTLine);
        const int32_t end = cellValue(cell, cellfield::kRBLine);
        // The line must be present and its shape bit clear. A line byte of 1 gives an end, a byte
        // of 3 does not. The bit stored is the end number less one: 4 for LTLine and 5 for RBLine.
        if (rw::bitSet(start, kLinePresentBit) && !rw::bitSet(start, kShapeBit)) ends.push_back({kStartLineEnd - 1});
        if (rw::bitSet(end, kLinePresentBit) && !rw::bitSet(end, kShapeBit)) ends.push_back({kEndLineEnd - 1});
    }
    return ends;
}

// Colours of a cell's two line ends (LTLine, RBLine) in the symbol layer.
std::array<int32_t, 2> lineColours(const PackedCell& cell, CellAddress a, bool running)
{
    const int32_t plain = schemeWord(kScreenScheme, kWireColourWord);
    if (running) {
        // One mask per line end; only indexes 4 and 5, for ends 5 and 6, are read below.
        std::array<int64_t, 6> masks{};
        GETPOWERFLOWFLAGS(a.rung, a.plane, a.column, masks.data());
        std::array<int32_t, 2> colours{};
        for (size_t i = 0; i < 2; ++i) {
            const int32_t flow = flowColourOfMask(kScreenScheme, masks[kStartLineEnd - 1 + i]);
            // 0 stands for no flow here, so an unpowered line falls back to the plain wire colour
            // instead of being drawn in colour 0.
            colours[i] = flow != 0 ? flow : plain;
        }
        return colours;
    }
    if (wireColoursEnabled() != 0)
        return {wireStyleColour(wireStyleOf(cell, kStartLineEnd), plain),
                wireStyleColour(wireStyleOf(cell, kEndLineEnd), plain)};
    return {plain, plain};
}

} // namespace

int32_t flowColourOfMask(int32_t scheme, int64_t mask)
{
    // A negative answer from the services becomes 0 before conversion. Callers such as lineColours
    // compare the result with 0 to decide whether to use the plain wire colour.
    const int32_t colour = modelServices().powerPointFlowColour(lastFlowBit(mask));
    return convertToSchemeColor(scheme, colour < 0 ? 0 : colour);
}

int32_t wireStyleColour(int32_t style, int32_t fallback)
{
    // Table styles count from 1, so a style byte of 0 never reaches the table and gives the
    // fallback.
    const rw::WireStyleEntry* entry = style >= 1 ? wireStyles().at(style) : nullptr;
    return entry ? entry->WireColour : fallback;
}

// Every zoomed length is rounded once and then added to the box edge, so a
// line meets the wire drawn through the box (which is offset by the window's
// rounded centre offset) whatever the parity of the edge.
void drawConnectingLine(float zoom, gdi::HDC dc, int32_t plane, LineSide side, const PixelBox& b, int32_t colour,
                        bool shortLine, int32_t penStyle, int32_t penWidth)
{
    const ReferenceSizes s = referenceSizes();
    const double z = zoom;
    // The centre offset does two jobs: it places the line along the box edge, and it is the amount
    // a short line loses. Using one rounded value for both keeps them in step.
    const int32_t centre = rounded(z * s.centre);
    const int32_t cut = shortLine ? centre : 0;
    ToolSelection tools(dc);
    selectLinePen(tools, colour, penStyle, penWidth);
    const bool start = side == LineSide::LeftOrTop;
    // For the two real planes this just means horizontal. Any other plane value draws its left/top
    // line horizontally and its right/bottom line vertically.
    if (plane != kVerticalPlane && (start || plane == kHorizontalPlane)) {
        const int32_t y = b.top + centre;
        // At zoom 0.5 with a centre of 14 and an hLine of 40, centre is 7 and the full length 20,
        // or 13 when short. With left = 100 the short line then runs from x = 99 to x = 86.
        const int32_t length = rounded(z * s.hLine) - cut;
        if (start)
            drawSegment(dc, b.left - 1, y, b.left - 1 - length, y);
        else
            drawSegment(dc, b.right + 1, y, b.right + 1 + length, y);
        return;
    }
    const int32_t x = b.left + centre;
    const int32_t length = rounded(z * s.vLine) - cut;
    if (start)
        drawSegment(dc, x, b.top - 1, x, b.top - 1 - length);
    else
        drawSegment(dc, x, b.bottom + 1, x, b.bottom + 1 + length);
}

void drawExtraLines(gdi::HDC dc, const rw::SymbolSize& size, const PackedCell& cell, CellAddress a,
                    const PixelBox& box, const ExtraLinePaint& paint)
{
    // Two bits per stub: the lower says it is present, the upper that it is short. The value 13
    // (binary 1101) means stub 1 at full length, stub 2 short, and no stubs 3 and 4.
    const int32_t shortBits = cellValue(cell, cellfield::kShortBits);
    if (shortBits == 0) return;
    const int32_t styleBits = cell[rw::LadIndexOffset::LineStyleBits];
    const bool running = isPowerRunning(paint.powerState);
    // The gap and the centre offset are used as the size record gives them; no zoom is applied
    // here, so the caller must pass the sizes that belong to the zoom of the box.
    const int32_t gap = a.plane == kHorizontalPlane ? size.HorizontalLineLength : size.VerticalLineLength;
    for (int32_t n = 1; n <= kExtraLines; ++n) {
        if (!rw::bitSet(shortBits, 2 * (n - 1))) continue;
        const int32_t cut = rw::bitSet(shortBits, 2 * (n - 1) + 1) ? size.CentreOffset : 0;
        // Stubs 1..4 use dash bits 0..3; bits 4 and 5 belong to the two connecting lines.
        const int32_t style = !running && rw::bitSet(styleBits, n - 1) ? gdi::PS_DOT : gdi::PS_SOLID;
        // The selection lives for one stub only, since the next one may need another colour or
        // dash style.
        ToolSelection tools(dc);
        selectLinePen(tools, extraLineColour(cell, a, n, paint), style, paint.penWidth);
        // With a gap of 20, an overhang of 1 and a cut of 7 the reach is 14.
        const Stub stub = extraStub(n, a.plane, box, gap + paint.overhang - cut);
        drawSegment(dc, stub.x1, stub.y1, stub.x2, stub.y2);
    }
}

int32_t highlightedLineStyle(const rw::HighlightedArea& area)
{
    // -2 marks that no line end has been met yet. The first end sets the answer and later ones are
    // only compared with it, so ends of 1, 1, 0 keep the answer at 1 but set mixed, and the result
    // is -1.
    int32_t answer = -2;
    bool mixed = false;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        const int32_t styleBits = cell[rw::LadIndexOffset::LineStyleBits];
        for (const LineEnd& end : lineEndsOf(cell)) {
            const int32_t style = rw::bitSet(styleBits, end.styleBit) ? 1 : 0;
            if (answer == -2)
                answer = style;
            else if (style != answer)
                mixed = true;
        }
    });
    return mixed ? -1 : answer;
}

int32_t setHighlightedLineStyle(const rw::HighlightedArea& area, bool dashed)
{
    int32_t changed = 0;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        // A reference into the cell, so the flip below changes the ladder itself.
        uint8_t& styleBits = cell[rw::LadIndexOffset::LineStyleBits];
        for (const LineEnd& end : lineEndsOf(cell)) {
            // Ends that already have the wanted style are passed over. That makes the exclusive-or
            // below a correct set or clear, and keeps them out of the count.
            if (rw::bitSet(styleBits, end.styleBit) == dashed) continue;
            styleBits = static_cast<uint8_t>(styleBits ^ (1u << end.styleBit));
            ++changed;
        }
    });
    // The count is of line ends, not cells. When every end already matched, the diagram is not
    // marked as modified.
    if (changed > 0) markDiagramModified();
    return changed;
}

void paintExtraLineStubs(const DisplayPass& pass)
{
    const rw::SymbolSize* size = symbolSize(pass.window);
    if (!pass.clientRect || !size) return;
    constexpr int32_t kGridOverhang = 1;
    const PixelBox visible = toPixelBox(pass.clientRect);
    // Colour, scheme and pen width keep their defaults: colour 0, the screen scheme and one pixel.
    // Colour 0 therefore shows in edit view when wire colours are off.
    ExtraLinePaint paint;
    paint.powerState = GETGLBPOWERSWITCH();
    paint.overhang = kGridOverhang;
    for (int32_t rung = pass.firstRung; rung <= pass.lastRung; ++rung)
        for (int32_t column = pass.firstColumn; column <= pass.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                // Cells marked as part of a multi-cell symbol get no stubs; paintConnectingLines
                // has no such test and goes by the line bytes alone.
                if (!cell || cellValue(*cell, cellfield::kSymbolCode) == kMultiCellPart) continue;
                const PixelBox box = symbolBox(pass.zoom, rung, plane, column, pass.hScroll, pass.vScroll);
                if (!boxesIntersect(box, visible)) continue;
                drawExtraLines(pass.dc, *size, *cell, {rung, plane, column}, box, paint);
            }
}

void paintConnectingLines(const DisplayPass& pass)
{
    if (!pass.clientRect) return;
    constexpr int32_t kWirePenWidth = 1;
    const bool running = isPowerRunning(GETGLBPOWERSWITCH());
    for (int32_t rung = pass.firstRung; rung <= pass.lastRung; ++rung)
        for (int32_t column = pass.firstColumn; column <= pass.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell) continue;
                // Fetched once per cell for both ends; index 0 is LTLine and index 1 RBLine.
                const std::array<int32_t, 2> colours = lineColours(*cell, {rung, plane, column}, running);
                const PixelBox box = symbolBox(pass.zoom, rung, plane, column, pass.hScroll, pass.vScroll);
                int32_t symbol[4];
                // Handed to the visibility calls without being filled first and not read
                // afterwards; only their return value counts here.
                int32_t segment[4];
                storePixelBox(box, symbol);
                const int32_t styleBits = (*cell)[rw::LadIndexOffset::LineStyleBits];
                const struct {
                    LineSide side;
                    int32_t byte;
                    // Number 5 or 6: less one it is the dash bit, less kStartLineEnd it is the
                    // index into colours.
                    int32_t end;
                } sides[] = {{LineSide::LeftOrTop, cellValue(*cell, cellfield::kLTLine), kStartLineEnd},
                             {LineSide::RightOrBottom, cellValue(*cell, cellfield::kRBLine), kEndLineEnd}};
                for (const auto& s : sides) {
                    if (!rw::bitSet(s.byte, kLinePresentBit)) continue;
                    const int32_t shows = s.side == LineSide::LeftOrTop
                                              ? ISLTCONNECTINGLINEVISIBLE(pass.zoom, plane, pass.clientRect, symbol, segment)
                                              : ISRBCONNECTINGLINEVISIBLE(pass.zoom, plane, pass.clientRect, symbol, segment);
                    if (shows == 0) continue;
                    const bool dotted = !running && rw::bitSet(styleBits, s.end - 1);
                    drawConnectingLine(pass.zoom, pass.dc, plane, s.side, box,
                                       colours[static_cast<size_t>(s.end - kStartLineEnd)],
                                       (s.byte & kShortLineBit) != 0, dotted ? gdi::PS_DOT : gdi::PS_SOLID,
                                       kWirePenWidth);
                }
            }
}

} // namespace rw16

using namespace rw16;

void DRAWLTCONNECTINGLINE(float zoom, int32_t dc, int32_t plane, const int32_t* box, int32_t colour,
                          int32_t shortFlag, int32_t penStyle, int32_t penWidth)
{
    // A null box draws nothing, and any nonzero shortFlag means a short line.
    if (box)
        drawConnectingLine(zoom, dc, plane, LineSide::LeftOrTop, toPixelBox(box), colour, shortFlag != 0, penStyle,
                           penWidth);
}

void DRAWRBCONNECTINGLINE(float zoom, int32_t dc, int32_t plane, const int32_t* box, int32_t colour,
                          int32_t shortFlag, int32_t penStyle, int32_t penWidth)
{
    if (box)
        drawConnectingLine(zoom, dc, plane, LineSide::RightOrBottom, toPixelBox(box), colour, shortFlag != 0,
                           penStyle, penWidth);
}

void DRAWEXTRALINES(int32_t dc, const rw::SymbolSize& size, int32_t powerState, const uint8_t* cell, int32_t rung,
                    int32_t plane, int32_t column, const int32_t* box, int32_t colour, int32_t overhang,
                    int32_t scheme, int32_t penWidth)
{
    if (!cell || !box) return;
    PackedCell packed;
    // Copies a whole packed cell, so the caller's buffer must hold at least that many bytes.
    // Drawing works on the copy and leaves the caller's cell alone.
    std::copy_n(cell, packed.size(), packed.begin());
    ExtraLinePaint paint;
    paint.powerState = powerState;
    paint.colour = colour;
    paint.overhang = overhang;
    // Any nonzero scheme counts as printing.
    paint.scheme = scheme != 0 ? kPrintScheme : kScreenScheme;
    paint.penWidth = penWidth;
    drawExtraLines(dc, size, packed, {rung, plane, column}, toPixelBox(box), paint);
}

int32_t GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(const rw::HighlightedArea& area)
{
    return highlightedLineStyle(area);
}

int32_t SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(const rw::HighlightedArea& area, int32_t dashed)
{
    return setHighlightedLineStyle(area, dashed != 0);
}

int32_t GETCONNECTINGLINESTATUS(int32_t line, int32_t flag)
{
    // Only the low byte counts, and it holds two four-bit states. Bit 2 tells which flag value the
    // low half belongs to; the other flag value gets the high half. For 0x35 bit 2 is set, so flag
    // 1 gives 5 and flag 0 gives 3. A flag other than 0 or 1 never matches and gives the high
    // half.
    const int32_t byte = line & 0xFF;
    return ((byte >> 2) & 1) == flag ? (byte & 0x0F) : (byte >> 4);
}
