/*
 * Draws two blocks of ladder cells, one for each plane, into a device context for print output.
 * DISPLAYPDRAWSYMBOLS packs the values that hold for the whole call into a PrintCall and walks the
 * vertical plane, then the horizontal one. For each stored cell it picks the two side colours,
 * works out the pixel box, and draws the connecting lines, the extra lines and last the symbol.
 * The wires and connecting lines drawn here end in drawPieces, so dashed and solid share one
 * route. Nothing is kept between calls.
 */
#include "engine/display/print_page.h"

#include "engine/display/reference_texts.h"
#include "engine/display/connecting_lines.h"
#include "engine/display/symbol_drawing.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>

namespace rw16 {
namespace {

constexpr int32_t kPrintingScheme = 1;
constexpr int32_t kPrintingMode = 2;
constexpr int32_t kPrintingFlag = 2;
// Handed over as the dash length with a gap of 0, so a solid line is one piece up to 32000 pixels,
// and no hole opens beyond that.
constexpr int32_t kSolidPiece = 32000;
// Sides 5 and 6 sit at zero-based places 4 and 5: here as bit numbers, in the flow masks as side -
// 1, and in the wire styles as WireStyle1 + 4 and + 5. The three must stay in step.
constexpr int32_t kStartDashedBit = 4;
constexpr int32_t kEndDashedBit = 5;
constexpr int32_t kStartSide = 5;
constexpr int32_t kEndSide = 6;

void drawPieces(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t dashed,
                int32_t penWidth)
{
    if (dashed != 0)
        STRAIGHTLINEABS(dc, x1, y1, x2, y2, colour, penWidth, kPrintDash, kPrintGap);
    else
        STRAIGHTLINEABS(dc, x1, y1, x2, y2, colour, penWidth, kSolidPiece, 0);
}

// A range record: four int16 (first rung, last rung, first column, last column).
struct CellRange {
    // Both ends are inclusive, and a last of -1 below a first of 0 makes the default range empty,
    // so a loop over it does not run.
    int32_t firstRung = 0, lastRung = -1, firstColumn = 0, lastColumn = -1;
};

CellRange rangeOf(const int16_t* r)
{
    // A null pointer leaves the plane with no cells to print; otherwise r must point to four
    // values.
    return r ? CellRange{r[0], r[1], r[2], r[3]} : CellRange{};
}

// Cut to the used extent while the power is on (not when tripped).
CellRange cutToUsedExtent(CellRange range, int32_t powerSwitch)
{
    if (powerSwitch != kPowerOn) return range;
    // With 12 as the bottom used rung, rungs 5 to 40 become 5 to 12, and rungs 20 to 40 become 20
    // to 12, which the loops treat as empty.
    range.lastRung = std::min(range.lastRung, rungUsageWord(0, rungusage::kBottomRung));
    range.lastColumn = std::min(range.lastColumn, rungUsageWord(0, rungusage::kRightmostColumn));
    return range;
}

// DISPLAYPDRAWSYMBOLS fills this by position, so the field order must match its initialiser; two
// neighbouring int32 fields swapped would still compile. The clip pointer is borrowed for the
// call, while the size is a copy.
struct PrintCall {
    int32_t dc = 0;
    int32_t entry = 0;
    const int32_t* clip = nullptr;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t powerSwitch = 0;
    int32_t overhang = 0;
    int32_t penWidth = 1;
    float zoom = 1.0f;
    rw::SymbolSize size{};
};

// The colours of the LTLine and RBLine sides: flow colours while powered,
// else the wire-style colours when wire colours are on, else black.
std::array<int32_t, 2> sideColours(CellAddress a, const PackedCell& cell, int32_t powerSwitch)
{
    // A tripped circuit still takes its colours from the flow masks, although its ranges are not
    // cut to the used extent.
    if (powerSwitch == kPowerOn || powerSwitch == kPowerTripped) {
        std::array<int64_t, 6> masks{};
        GETPOWERFLOWFLAGS(a.rung, a.plane, a.column, masks.data());
        return {flowColourOfMask(kPrintingScheme, masks[kStartSide - 1]),
                flowColourOfMask(kPrintingScheme, masks[kEndSide - 1])};
    }
    if (wireColoursEnabled() != 0)
        return {wireStyleColour(cell[rw::LadIndexOffset::WireStyle1 + 4], 0),
                wireStyleColour(cell[rw::LadIndexOffset::WireStyle1 + 5], 0)};
    // 0 is black, and printSymbol also reads it as a side that has no colour to offer.
    return {0, 0};
}

void printConnectingLines(const PrintCall& call, CellAddress a, const PackedCell& cell, const int32_t* box,
                          const std::array<int32_t, 2>& colours)
{
    const int32_t styleBits = cell[rw::LadIndexOffset::LineStyleBits];
    std::array<int32_t, 4> line{};
    // Each side is tested by itself, as one line may reach the clip area when the other does not.
    // The line array is only there for the test to fill; its contents are not used here.
    if (ISLTCONNECTINGLINEVISIBLE(call.zoom, a.plane, call.clip, box, line.data()) != 0)
        DRAWPLTCONNECTINGLINE(call.dc, call.size, a.plane, box, colours[0], rw::bitSet(styleBits, kStartDashedBit),
                              cell[rw::LadIndexOffset::LTLine], call.overhang, call.penWidth);
    if (ISRBCONNECTINGLINEVISIBLE(call.zoom, a.plane, call.clip, box, line.data()) != 0)
        DRAWPRBCONNECTINGLINE(call.dc, call.size, a.plane, box, colours[1], rw::bitSet(styleBits, kEndDashedBit),
                              cell[rw::LadIndexOffset::RBLine], call.overhang, call.penWidth);
}

void printSymbol(const PrintCall& call, CellAddress a, const PackedCell& cell, const int32_t* box,
                 const std::array<int32_t, 2>& colours)
{
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    if (code == 0) return;
    const int32_t symbolClass = code >= 1 ? symbolClassOf(code) : 0;
    // Reference symbols leave early: their text takes the place of a drawn symbol.
    if (isReferenceSymbolClass(symbolClass)) {
        drawReferenceSymbolText(call.dc, call.entry, toPixelBox(box), symbolClass, cell, kPrintingScheme);
        return;
    }
    if (code == kWireCell || code == kPowerPointSymbol) {
        const int32_t styleBits = cell[rw::LadIndexOffset::LineStyleBits];
        // A wire is one line for both sides, so one dashed side is enough to dash the whole of it.
        const bool dashed = rw::bitSet(styleBits, kStartDashedBit) || rw::bitSet(styleBits, kEndDashedBit);
        const bool disabledInEdit = call.powerSwitch == kPowerOff && cellValue(cell, cellfield::kEnabled) == 0;
        // Side colours 0 and 255 give a wire in 255, since the start side counts only when it is
        // not black. With the power off a disabled cell is black even when wire colours are on.
        const int32_t colour = disabledInEdit ? 0 : (colours[0] != 0 ? colours[0] : colours[1]);
        DRAWPLINE(call.dc, call.size, a.plane, box, colour, dashed ? 1 : 0, call.penWidth);
        return;
    }
    if (code >= 1) DRAWSYMBOL(call.dc, a.rung, a.plane, a.column, box, kPrintingMode, kPrintingFlag, 1.0f, call.penWidth);
}

void printCell(const PrintCall& call, CellAddress a, const PackedCell& cell)
{
    const std::array<int32_t, 2> colours = sideColours(a, cell, call.powerSwitch);
    std::array<int32_t, 4> box{};
    const bool visible =
        ISSYMBOLAREAVISIBLE(call.zoom, a.rung, a.plane, a.column, call.xOffset, call.yOffset, call.clip, box.data()) != 0;
    // Connecting lines lie outside the box and can reach the page when the box does not, so they
    // come before the visibility return and use the box whatever the answer was.
    if (cellValue(cell, cellfield::kSymbolCode) != kMultiCellPart) printConnectingLines(call, a, cell, box.data(), colours);
    if (!visible) return;
    // Drawn before the symbol, so that the symbol lands on top where the two meet.
    DRAWEXTRALINES(call.dc, call.size, call.powerSwitch, cell.data(), a.rung, a.plane, a.column, box.data(), 0,
                   call.overhang, kPrintingScheme, call.penWidth);
    printSymbol(call, a, cell, box.data(), colours);
}

void printPlane(const PrintCall& call, int32_t plane, const CellRange& range)
{
    // Both bounds are included, and places where ladderCell gives no cell are passed over.
    for (int32_t rung = range.firstRung; rung <= range.lastRung; ++rung)
        for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            if (const PackedCell* cell = ladderCell(rung, plane, column)) printCell(call, {rung, plane, column}, *cell);
}

int32_t centreOffset(const rw::SymbolSize& s) { return s.CentreOffset; }
int32_t shortening(int32_t shortFlag) { return shortFlag != 0 ? kPrintShortening : 0; }

} // namespace
} // namespace rw16

using namespace rw16;

// The line runs the length of the box at the centre offset. With left 100, right 130, top 200 and
// an offset of 15, a horizontal cell gets a line from (100, 215) to (130, 215).
void DRAWPLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
               int32_t dashed, int32_t penWidth)
{
    if (!box) return;
    const PixelBox b = toPixelBox(box);
    if (plane != kVerticalPlane) {
        const int32_t y = b.top + centreOffset(size);
        drawPieces(dc, b.left, y, b.right, y, colour, dashed, penWidth);
    } else {
        const int32_t x = b.left + centreOffset(size);
        drawPieces(dc, x, b.top, x, b.bottom, colour, dashed, penWidth);
    }
}

void DRAWPLTSOLIDCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                int32_t colour, int32_t dashed, int32_t overhang, int32_t shortFlag, int32_t penWidth)
{
    if (!box) return;
    const PixelBox b = toPixelBox(box);
    const int32_t cut = shortening(shortFlag);
    if (plane != kVerticalPlane) {
        const int32_t y = b.top + centreOffset(size);
        // The line runs away from the box towards smaller coordinates, so the cut is added to
        // shorten it. With left 100, a length of 30 and no overhang it goes from 99 to 70, or to
        // 85 when short.
        drawPieces(dc, b.left - 1, y, b.left - size.HorizontalLineLength - overhang + cut, y, colour, dashed,
                   penWidth);
    } else {
        const int32_t x = b.left + centreOffset(size);
        drawPieces(dc, x, b.top - 1, x, b.top - size.VerticalLineLength - overhang + cut, colour, dashed, penWidth);
    }
}

void DRAWPRBSOLIDCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box,
                                int32_t colour, int32_t dashed, int32_t overhang, int32_t shortFlag, int32_t penWidth)
{
    if (!box) return;
    const PixelBox b = toPixelBox(box);
    const int32_t cut = shortening(shortFlag);
    if (plane == kHorizontalPlane) {
        const int32_t y = b.top + centreOffset(size);
        // This side starts on the box edge itself, so 1 is taken off the far end to give both
        // sides the same span. With right 130, a length of 30 and no overhang it goes from 130 to
        // 159, or to 144 when short.
        drawPieces(dc, b.right, y, b.right + size.HorizontalLineLength + overhang - 1 - cut, y, colour, dashed,
                   penWidth);
    } else {
        const int32_t x = b.left + centreOffset(size);
        drawPieces(dc, x, b.bottom, x, b.bottom + size.VerticalLineLength + overhang - 1 - cut, colour, dashed,
                   penWidth);
    }
}

void DRAWPLTCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
                           int32_t dashed, int32_t line, int32_t overhang, int32_t penWidth)
{
    // Bit 0 says that there is a line at all and bit 3 that it is short: 1 draws the full line, 9
    // the short one, and 8 draws nothing.
    if (rw::bitSet(line, 0))
        DRAWPLTSOLIDCONNECTINGLINE(dc, size, plane, box, colour, dashed, overhang, rw::bitSet(line, 3) ? 1 : 0,
                                   penWidth);
}

void DRAWPRBCONNECTINGLINE(int32_t dc, const rw::SymbolSize& size, int32_t plane, const int32_t* box, int32_t colour,
                           int32_t dashed, int32_t line, int32_t overhang, int32_t penWidth)
{
    if (rw::bitSet(line, 0))
        DRAWPRBSOLIDCONNECTINGLINE(dc, size, plane, box, colour, dashed, overhang, rw::bitSet(line, 3) ? 1 : 0,
                                   penWidth);
}

void DISPLAYPDRAWSYMBOLS(int32_t dc, int32_t entry, const int32_t* clip, const int16_t* verticalRange,
                         const int16_t* horizontalRange, int32_t xOffset, int32_t yOffset, int32_t powerSwitch,
                         int32_t overhang, int32_t penWidth)
{
    const rw::SymbolSize* size = symbolSize(entry);
    // Without a size for the entry, or without a clip, nothing is drawn. The ranges may be null;
    // each null one just skips its plane.
    if (!size || !clip) return;
    PrintCall call{dc, entry, clip, xOffset, yOffset, powerSwitch, overhang, penWidth, zoomFactor(entry), *size};
    printPlane(call, kVerticalPlane, cutToUsedExtent(rangeOf(verticalRange), powerSwitch));
    printPlane(call, kHorizontalPlane, cutToUsedExtent(rangeOf(horizontalRange), powerSwitch));
}
