/*
 * Draws the ladder grid of the export in two passes. The first walks the cells, reads each with
 * its symbol box and draws its two connecting stubs, its corner stubs and then what it holds;
 * symbols, rung numbers and contact locations go to the callbacks of the build. The second puts
 * dots and hops on the crossings between cells. Both passes take a crossing's style from the same
 * lookup, so the gap a stub leaves and the hop that fills it must keep the same reach. Coordinates
 * stay y down here, and the flip height is only handed on to the adders.
 */
#include "app/printing/vector_cells.h"

#include "app/colours/colour_schemes.h"
#include "app/printing/vector_adders.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <array>
#include <string>
#include <vector>

namespace relaywright {
namespace {

constexpr int32_t kRungNumberClass = 25, kContactLocationClass = 26;
constexpr int32_t kDashedStartBit = 4, kDashedEndBit = 5;
constexpr int32_t kSolidPen = 0, kDashedPen = 2;
constexpr int32_t kNoCrossover = 0, kJunctionDot = 1, kHorizontalHop = 2, kVerticalHop = 3;
// A hop reaches 4 units either side of its crossing; the stubs in its
// direction stop where it starts.
constexpr int32_t kHopReach = 4;
constexpr int32_t kTee = 3;
// Integer division, so 7 and not 7.5: the centre of a crossing stays on whole units.
constexpr int32_t kCrossoverHalf = 15 / 2;
constexpr double kDotRadius = 2.0;
constexpr double kHopBulge = -1.0471975511966;

// The style drawn at the crossing after (rung, column): crossover option
// 5 + the crossing's selection; 0 for a selection outside 0..2.
int32_t crossingStyle(const rw::CrossoverOptionsWide& options, int32_t rung, int32_t column)
{
    switch (GETLADXOVER(rung, column)) {
    case 0: return options.StyleEntry0;
    case 1: return options.StyleEntry1;
    case 2: return options.StyleEntry2;
    default: return kNoCrossover;
    }
}

struct NeighbourStyles {
    int32_t start = kNoCrossover;
    int32_t end = kNoCrossover;
};
// Finds the crossings at both ends of a cell. A horizontal cell lies between the crossings after
// its left neighbour and after itself; a vertical cell sits on the line of crossings one column
// back, between the rung above and its own. At rung 3, column 4 the horizontal cell gets (3, 3)
// and (3, 4), the vertical one (2, 3) and (3, 3). The checks for 2 or more keep index 0 out of the
// lookup; such an end stays without a crossover.
NeighbourStyles neighbourStyles(const rw::CrossoverOptionsWide& options, const rw::DIAGRAMSIZE& diagram,
                                const VdCell& c)
{
    NeighbourStyles s;
    if (c.plane == kHorizontalPlane) {
        if (c.column >= 2) s.start = crossingStyle(options, c.rung, c.column - 1);
        if (c.rung < diagram.Rungs && c.column < diagram.Columns) s.end = crossingStyle(options, c.rung, c.column);
    } else {
        if (c.rung >= 2 && c.column >= 2) s.start = crossingStyle(options, c.rung - 1, c.column - 1);
        if (c.column >= 2) s.end = crossingStyle(options, c.rung, c.column - 1);
    }
    return s;
}

// The colour of a connecting line: its wire style's when wire colours are on,
// else the colour scheme's connecting-line colour. Never a flow colour.
class LineColours {
public:
    // The switch and the fallback colour are read once here, so one object gives a whole pass the
    // same answer; the wire style table itself is looked up on each call.
    LineColours() : wireColours_(ACCESSGLBWIRECOLORSENABLED(0, 0) != 0), plain_(schemeLineColour()) {}

    int32_t of(uint8_t wireStyle) const
    {
        const WireStyleTable& styles = globalValues().wireStyles;
        // Style 0 and numbers past the end of the table take the plain colour, which also keeps
        // the index below in range.
        if (!wireColours_ || wireStyle < 1 || wireStyle >= styles.size()) return plain_;
        return styles[wireStyle].WireColour;
    }

private:
    static int32_t schemeLineColour()
    {
        // A copy, so filling in the defaults for a scheme without a name leaves the program
        // settings untouched.
        ColorScheme scheme = programSettings().colorSchemes[kDisplayScheme];
        if (scheme.Name.empty()) applyDefaultColorScheme(scheme);
        return scheme.ConnectingLines;
    }

    bool wireColours_;
    int32_t plain_;
};

VdCell readCell(int32_t rung, int32_t plane, int32_t column)
{
    VdCell c;
    c.rung = rung, c.plane = plane, c.column = column;
    GETLADINDEX(rung, plane, column, c.cell);
    // A code below 1 has no table entry. The symbol then stays empty with class 0, which matches
    // neither class tested in drawCellContents, so only the code decides there.
    if (c.cell.SymbolCode >= 1) {
        GETLADSYMBOLSTRUCTURE(c.cell.SymbolCode, c.symbol);
        c.symbolClass = c.symbol.Class;
    }
    GETSYMBOLBOXXY(1.0f, rung, plane, column, c.box.data(), 0, 0);
    return c;
}

// What the cell holds, the first that applies.
void drawCellContents(VectorDrawing& drawing, const VectorBuildParts& parts, const rw::SymbolSize& size,
                      const VdCell& c, int32_t colour, double invertHeight)
{
    const int32_t code = c.cell.SymbolCode;
    // The order of the tests matters: a power point is taken by its code before its class is
    // looked at, and a wire cell must be caught before the last branch, which hands any remaining
    // positive code to the symbol part.
    if (code == kPowerPointSymbol) {
        DrawVDPLine(drawing.document, size, c.plane, c.box, colour, false, invertHeight, std::nullopt);
    } else if (c.symbolClass == kRungNumberClass) {
        if (parts.drawRungNumber) parts.drawRungNumber(drawing, c, invertHeight);
    } else if (c.symbolClass == kContactLocationClass) {
        // The part is tested along with the property because calling an empty std::function
        // throws; without a part the engine is not asked for the rectangle or the text either.
        if (c.cell.Property1 > 0 && parts.drawContactLocationText) {
            const int32_t index = rw::roundHalfEven(c.cell.Property1);
            gdi::RECT area{};
            GETCONTACTLOCATIONDISPLAYRECT(index, area);
            parts.drawContactLocationText(
                drawing, c, area, VdEngineText(index, GETCONTACTLOCATIONTEXTLENGTH, GETCONTACTLOCATIONTEXT),
                invertHeight);
        }
    } else if (code == kWireCell) {
        // One dashed end is enough to dash the whole line through the box, while each stub outside
        // the box follows only its own bit.
        const bool dashed =
            rw::bitSet(c.cell.LineStyleBits, kDashedStartBit) || rw::bitSet(c.cell.LineStyleBits, kDashedEndBit);
        DrawVDPLine(drawing.document, size, c.plane, c.box, colour, dashed, invertHeight, std::nullopt);
    } else if (code > 0) {
        if (parts.drawSymbol) parts.drawSymbol(drawing, c, invertHeight);
    }
}

enum class Side { Start, End };

// A stub of the left/top or right/bottom line word.
void drawStub(cad::Document& document, Side side, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
              int32_t lineWord, int32_t crossoverStyle, bool dashed, int32_t colour, double invertHeight)
{
    // A stub runs from the box edge outwards for the line length, less the cuts at its outer end.
    // With left 100, a line length of 40 and a centre offset of 15, a full left stub spans 60 to
    // 100; a short one next to a hop in its direction starts at 100 + 15 + 4 - 40 = 79.
    if (!rw::bitSet(lineWord, kPresentBit)) return;
    const int32_t c = size.CentreOffset;
    const int32_t cut = rw::bitSet(lineWord, kShortBit) ? c : 0;
    // Only the line that does the hopping is cut back. The line it hops over keeps its full length
    // and passes straight through the crossing.
    const int32_t ownHop = plane == kHorizontalPlane ? kHorizontalHop : kVerticalHop;
    const int32_t hop = crossoverStyle == ownHop ? kHopReach : 0;
    const auto [left, top, right, bottom] = box;
    const VdPen pen{colour, 0, dashed ? kDashedPen : kSolidPen};
    if (plane == kHorizontalPlane) {
        const int32_t y = top + c;
        if (side == Side::Start)
            AddVDLine(document, left + cut + hop - size.HorizontalLineLength, y, left, y, pen, gridTarget(invertHeight));
        else
            AddVDLine(document, right, y, right + size.HorizontalLineLength - cut - hop, y, pen, gridTarget(invertHeight));
        return;
    }
    const int32_t x = left + c;
    if (side == Side::Start)
        AddVDLine(document, x, top + cut + hop - size.VerticalLineLength, x, top, pen, gridTarget(invertHeight));
    else
        AddVDLine(document, x, bottom, x, bottom + size.VerticalLineLength - cut - hop, pen, gridTarget(invertHeight));
}

void addDot(cad::Document& document, double x, double y, double invertHeight)
{
    AddVDCircle(document, x, y, kDotRadius, VdPen{}, VdFill{0, 1}, gridTarget(invertHeight));
}

void addHop(cad::Document& document, const std::array<double, 4>& ends, double invertHeight)
{
    cad::Entity* hop = AddVDPolyline(document, ends, VdPen{}, VdFill{}, gridTarget(invertHeight));
    // The adder gets just the two end points; the arc comes from the bulge of the single segment
    // between them. std::get throws if the entity's shape is anything but a polyline.
    std::get<cad::Polyline>(hop->shape).bulges = {kHopBulge};
}

// The centre of the crossover box after (rung, column): the engine's box,
// each value plus 1, and half the 15-unit box in.
std::array<int32_t, 2> crossoverCentre(int32_t rung, int32_t column)
{
    // Only the left and top values are used: a box starting at 200, 300 has its centre at 208,
    // 308.
    std::array<int32_t, 4> box{};
    GETXOVERXY(1.0f, rung, column, box.data(), 0, 0);
    return {box[0] + 1 + kCrossoverHalf, box[1] + 1 + kCrossoverHalf};
}

} // namespace

void DisplayDrawVDCellsProcedure(VectorDrawing& drawing, const VectorBuildParts& parts, const VdGridRange& range,
                                 double invertHeight)
{
    // Entry 2 has to match the zoom 1 at which readCell fetches the boxes; with the sizes of
    // another entry the stubs would not reach the neighbouring cells.
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, 2);
    rw::CrossoverOptionsWide options{};
    GETDLLXOVERSTRUCTURE(options);
    rw::DIAGRAMSIZE diagram{};
    GETDLLDIAGRAMSIZESTRUCTURE(diagram);
    const LineColours colours;
    for (int32_t rung = range.rungStart; rung <= range.rungEnd; ++rung)
        for (int32_t column = range.colStart; column <= range.colEnd; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const VdCell c = readCell(rung, plane, column);
                const NeighbourStyles styles = neighbourStyles(options, diagram, c);
                // Each end has a wire style of its own, so the two stubs of one cell can differ in
                // colour.
                const int32_t startColour = colours.of(c.cell.WireStyle5);
                const int32_t endColour = colours.of(c.cell.WireStyle6);
                DrawVDLTConnectingLine(drawing.document, size, plane, c.box, c.cell.LTLine, styles.start,
                                       rw::bitSet(c.cell.LineStyleBits, kDashedStartBit), startColour, invertHeight);
                DrawVDRBConnectingLine(drawing.document, size, plane, c.box, c.cell.RBLine, styles.end,
                                       rw::bitSet(c.cell.LineStyleBits, kDashedEndBit), endColour, invertHeight);
                DrawVDExtraLines(drawing.document, size, c.cell.ShortBits, plane, c.box, 0, 0, invertHeight,
                                 std::nullopt);
                // A line through the cell takes the colour of the right or bottom end, so it
                // continues that stub even where the left or top one differs.
                drawCellContents(drawing, parts, size, c, endColour, invertHeight);
            }
}

void DrawVDLTConnectingLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                            int32_t lineWord, int32_t crossoverStyle, bool dashed, int32_t colour,
                            double invertHeight)
{
    drawStub(document, Side::Start, size, plane, box, lineWord, crossoverStyle, dashed, colour, invertHeight);
}

void DrawVDRBConnectingLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                            int32_t lineWord, int32_t crossoverStyle, bool dashed, int32_t colour,
                            double invertHeight)
{
    drawStub(document, Side::End, size, plane, box, lineWord, crossoverStyle, dashed, colour, invertHeight);
}

void DrawVDExtraLines(cad::Document& document, const rw::SymbolSize& size, int32_t extraLineWord, int32_t plane,
                      const VdBox& box, int32_t colour, int32_t shortening, double invertHeight,
                      std::optional<uint32_t> block)
{
    const auto [left, top, right, bottom] = box;
    const int32_t k = shortening;
    const VdPen pen{colour, 0, kSolidPen};
    // Stub n has its present bit at 2n and its short bit at 2n + 1. In the vertical plane the word
    // 13 (bits 0, 2 and 3) gives a full stub up from the top left corner and one shortened by the
    // centre offset up from the top right corner.
    for (int32_t n = 0; n < 4; ++n) {
        if (!rw::bitSet(extraLineWord, 2 * n)) continue;
        const int32_t e = rw::bitSet(extraLineWord, 2 * n + 1) ? size.CentreOffset : 0;
        const bool farSide = n >= 2;          // bits 4..7: bottom or right
        const bool secondCorner = n % 2 == 1; // bits 2, 3, 6, 7: right or top
        if (plane == kVerticalPlane) {
            const int32_t x = secondCorner ? right : left;
            const int32_t from = farSide ? bottom : top;
            const int32_t to = farSide ? bottom + size.VerticalLineLength + k - e : top + e - size.VerticalLineLength - k;
            AddVDLine(document, x, from, x, to, pen, gridTarget(invertHeight, block));
        } else {
            // The first corner is the bottom one here, whereas in the vertical plane it is the
            // left one, so the same bits cannot be read alike for both planes.
            const int32_t y = secondCorner ? top : bottom;
            const int32_t from = farSide ? right : left;
            const int32_t to =
                farSide ? right + size.HorizontalLineLength + k - e : left + e - size.HorizontalLineLength - k;
            AddVDLine(document, from, y, to, y, pen, gridTarget(invertHeight, block));
        }
    }
}

void DrawVDPLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                 int32_t colour, bool dashed, double invertHeight, std::optional<uint32_t> block)
{
    const auto [left, top, right, bottom] = box;
    const VdPen pen{colour, 0, dashed ? kDashedPen : kSolidPen};
    // The same offset that places the stubs in drawStub, so the line through the box meets them
    // end to end.
    const int32_t c = size.CentreOffset;
    if (plane == kHorizontalPlane)
        AddVDLine(document, left, top + c, right, top + c, pen, gridTarget(invertHeight, block));
    else
        AddVDLine(document, left + c, top, left + c, bottom, pen, gridTarget(invertHeight, block));
}

void DisplayDrawVDXoversProcedure(cad::Document& document, const VdGridRange& range, double invertHeight)
{
    rw::CrossoverOptionsWide options{};
    GETDLLXOVERSTRUCTURE(options);
    rw::DIAGRAMSIZE diagram{};
    GETDLLDIAGRAMSIZESTRUCTURE(diagram);
    // The cut applies only where the window reaches the diagram's edge. With 50 rungs, a range of
    // 1 to 50 stops at 49, but a range of 1 to 20 still marks the crossings after rung 20.
    const int32_t lastRung = range.rungEnd == diagram.Rungs ? range.rungEnd - 1 : range.rungEnd;
    const int32_t lastColumn = range.colEnd == diagram.Columns ? range.colEnd - 1 : range.colEnd;
    for (int32_t rung = range.rungStart; rung <= lastRung; ++rung)
        for (int32_t column = range.colStart; column <= lastColumn; ++column) {
            // The left edge of the first column has no cell before it whose right side could
            // report the crossing, so it is tested from the left side and uses the box after
            // column 0. It gets a dot whatever the crossover options say, and it must come before
            // the check below, which may skip the rest of the step.
            if (column == 1 && CELLINTERSECTLT(rung, kHorizontalPlane, 1) == kTee) {
                const auto [x, y] = crossoverCentre(rung, 0);
                addDot(document, x, y, invertHeight);
            }
            if (CELLINTERSECTRB(rung, kHorizontalPlane, column) < kTee) continue;
            const auto [x, y] = crossoverCentre(rung, column);
            // The hop's ends are given in a braced list of doubles, where a plain integer variable
            // would be a narrowing conversion and not compile.
            const double cx = x, cy = y;
            switch (crossingStyle(options, rung, column)) {
            case kJunctionDot: addDot(document, cx, cy, invertHeight); break;
            // The ends lie 4 units either side of the centre, just where drawStub stops the stubs
            // of this direction; a crossing at x 208 gets a hop from 204 to 212.
            case kHorizontalHop: addHop(document, {cx - kHopReach, cy, cx + kHopReach, cy}, invertHeight); break;
            case kVerticalHop: addHop(document, {cx, cy - kHopReach, cx, cy + kHopReach}, invertHeight); break;
            default: break;
            }
        }
}

} // namespace relaywright
