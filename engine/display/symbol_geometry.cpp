/*
 * Works out where things around a symbol box lie: the connecting lines, the description box, the
 * terminal-ID boxes, the crossover box and the test spots. Everything is derived from the symbol
 * box in pixels plus reference sizes multiplied by the zoom, and neighbouring cells are consulted
 * so that a description keeps clear of their symbols. The exported functions check pointers,
 * convert between plain integer arrays and `PixelBox`, and call the same functions the engine
 * uses. Several rounded edges feed the next formula, so changing the order of the steps can shift
 * a box by a pixel.
 */
#include "engine/display/symbol_geometry.h"

#include "engine/display/crossover_options.h"
#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/zoom_state.h"
#include "engine/model/class_data_file.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/rw16.h"
#include "engine/simulation/grid_queries.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

namespace rw16 {
namespace {

int32_t symbolCodeAt(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    // A cell outside the diagram reads as code 0, the same as an empty one, so callers need no
    // border checks of their own.
    return cell ? cellValue(*cell, cellfield::kSymbolCode) : 0;
}

bool isWireAt(int32_t rung, int32_t plane, int32_t column) { return symbolCodeAt(rung, plane, column) == kWireCell; }

// Top, bottom and the shortfall a low box of a horizontal cell grows upward by.
struct VerticalExtent {
    int32_t top;
    int32_t bottom;
    // Set only for a horizontal cell in layout 0. `horizontalCellSpan` reads it to choose the left
    // edge in the last column.
    int32_t shortfall;
};

// The smallest description box is 12 pixels high at 100 %.
constexpr double kLeastDescriptionHeight = 12;

VerticalExtent horizontalCellExtent(double z, const ReferenceSizes& s, int32_t layout, CellAddress cell,
                                    const PixelBox& b, const PixelBox& callers)
{
    const bool wire = isWireAt(cell.rung, cell.plane, cell.column);
    if (layout == 0) {
        // In layout 0 the box lies above the cell's line and ends 3 pixels over the line for a
        // wire, or 3 pixels over the symbol box otherwise.
        int32_t top = toPixels(z * (s.centre - s.vLine + 1) + b.top);
        const int32_t bottom = toPixels(z * (wire ? s.vLine - 4 : s.vLine - s.centre - 4) + top);
        int32_t shortfall = 0;
        // With centre 15, line length 25, zoom 1 and the symbol top at 100, the box runs from 91
        // to 97. Six pixels are too few, so the shortfall is 6 and the top moves up to 85.
        if (z * kLeastDescriptionHeight > bottom - top) {
            shortfall = toPixels(z * kLeastDescriptionHeight - (bottom - top));
            top -= shortfall;
        }
        return {top, bottom, shortfall};
    }
    if (layout == 1) {
        int32_t upper = toPixels(z * (s.centre - 2 * s.vLine - s.box + 3) + b.top);
        // A symbol on the line above reaches down by half its box, so the description starts lower
        // by the centre offset. Rung 1 has no such neighbour.
        if (cell.rung > 1 && !isWireAt(cell.rung - 1, kHorizontalPlane, cell.column))
            upper = toPixels(z * s.centre + upper);
        int32_t lower = toPixels(z * (s.centre - 4) + b.top);
        if (!wire) lower = toPixels(lower - z * s.centre);
        const int32_t below = symbolCodeAt(cell.rung, kVerticalPlane, cell.column);
        const bool roomAbove = below == 0 || below == kTransformerLastCell;
        // When the vertical cell of this rung has its own description, the two share the height
        // and this one takes the lower part. An upper edge of 20 and a lower edge of 80 at zoom 1
        // give a top of 20 + 30 + 1 = 51.
        return {roomAbove ? upper : toPixels(upper + (lower - upper) / 2 + z), lower, 0};
    }
    // Any other layout leaves top and bottom as the caller supplied them.
    return {callers.top, callers.bottom, 0};
}

VerticalExtent verticalCellExtent(double z, const ReferenceSizes& s, int32_t layout, CellAddress cell,
                                  const PixelBox& b, const PixelBox& callers)
{
    const int32_t plainTop = toPixels(b.top - z * s.vLine + 3 * z);
    if (layout == 0) {
        int32_t shortfall = 0;
        // The horizontal cell of the same rung grows its box upward when it is too low. This
        // repeats that calculation, so that the vertical cell's box gives up the same height at
        // its bottom. The two formulas have to change together.
        if (isWireAt(cell.rung, kHorizontalPlane, cell.column)) {
            if (z * kLeastDescriptionHeight > z * (s.vLine - 4))
                shortfall = toPixels(z * kLeastDescriptionHeight - z * (s.vLine - 4));
        } else {
            shortfall = std::max(0, toPixels(z * kLeastDescriptionHeight - z * (s.vLine - s.centre - 4)));
        }
        const bool freeAbove = cell.rung < 2 || isWireAt(cell.rung - 1, kHorizontalPlane, cell.column);
        // A symbol above covers the start of the line stub, so the top moves down by the centre
        // offset.
        const int32_t top = freeAbove ? plainTop : toPixels(b.top - z * s.vLine + z * (3 + s.centre));
        return {top, b.bottom - shortfall, 0};
    }
    if (layout == 1) {
        bool freeAbove = cell.rung < 2;
        if (!freeAbove) {
            const int32_t above = symbolCodeAt(cell.rung - 1, kHorizontalPlane, cell.column);
            freeAbove = above == kWireCell || above == kTransformerLastCell;
        }
        const int32_t top = freeAbove ? plainTop : toPixels(z * s.centre + plainTop);
        const int32_t beside = symbolCodeAt(cell.rung, kHorizontalPlane, cell.column);
        // With nothing beside it to share the height with, the description runs past the full
        // symbol box.
        if (beside == 0 || beside == kTransformerFirstCell) return {top, toPixels(z * s.box + b.top), 0};
        const double reach = beside == kWireCell ? s.vLine + s.box - 4 : s.vLine + s.box - s.centre - 4;
        // Counterpart of the split in `horizontalCellExtent`: this box takes the upper part and
        // ends one zoomed pixel above the middle. A top of 20 and a lower limit of 80 at zoom 1
        // give a bottom of 49, and the other box starts at 51.
        return {top, toPixels((toPixels(z * reach + b.top) - top) / 2 + top - z), 0};
    }
    return {callers.top, callers.bottom, 0};
}

struct HorizontalExtent {
    int32_t left;
    int32_t right;
};

HorizontalExtent horizontalCellSpan(double z, const ReferenceSizes& s, CellAddress cell, const PixelBox& b,
                                    int32_t shortfall)
{
    // The narrow left edge clears the right half of a symbol in the vertical cell, and the wide
    // one starts 3 pixels right of the bare vertical line.
    const int32_t narrowLeft = toPixels(b.left - z * s.hLine + z * (3 + s.centre));
    const int32_t wideLeft = toPixels(b.left - z * s.hLine + 3 * z);
    const bool wireBelow = isWireAt(cell.rung, kVerticalPlane, cell.column);
    if (cell.column < diagramExtent().columns) {
        // The right edge depends on the next column: a wire there lets the box run up to the line,
        // a symbol makes it stop earlier.
        const bool wireNext = isWireAt(cell.rung, kVerticalPlane, cell.column + 1);
        if (wireBelow) return {wideLeft, toPixels(z * ((wireNext ? s.box : s.centre) + 2 * s.hLine - 8) + wideLeft)};
        // The 7 and the 8 make both left edges end at the same right edge. With box 31, centre 15
        // and line length 20, a wire next door gives widths of 63 from the wide edge and 48 from
        // the narrow one, which starts 15 further right.
        return {narrowLeft, toPixels(z * (wireNext ? s.centre + 2 * s.hLine - 7 : 2 * s.hLine - 8) + narrowLeft)};
    }
    // The last column has no neighbour to avoid, so the width is fixed. A box that had to grow
    // upward takes the narrow edge even beside a wire.
    if (!wireBelow || shortfall > 0) return {narrowLeft, toPixels(z * (s.centre + 2 * s.hLine - 5) + narrowLeft)};
    return {wideLeft, toPixels(z * (s.box + 2 * s.hLine - 6) + wideLeft)};
}

HorizontalExtent verticalCellSpan(double z, const ReferenceSizes& s, CellAddress cell, const PixelBox& b)
{
    // A wire has no symbol body, so the text may start inside the symbol box, 3 pixels right of
    // the line. Otherwise it starts 3 pixels right of the box. The widths match those of
    // `horizontalCellSpan`, so descriptions of both planes occupy the same columns and must be
    // kept apart by height.
    const int32_t insideLeft = toPixels(z * (3 + s.centre) + b.left);
    const int32_t besideLeft = toPixels(3 * z + b.right);
    const bool wire = isWireAt(cell.rung, cell.plane, cell.column);
    if (cell.column < diagramExtent().columns) {
        const bool wireNext = isWireAt(cell.rung, kVerticalPlane, cell.column + 1);
        if (wire) return {insideLeft, toPixels(z * ((wireNext ? s.box : s.centre) + 2 * s.hLine - 8) + insideLeft)};
        return {besideLeft, toPixels(z * (wireNext ? s.centre + 2 * s.hLine - 7 : 2 * s.hLine - 8) + besideLeft)};
    }
    if (wire) return {insideLeft, toPixels(z * (s.box + 2 * s.hLine - 6) + insideLeft)};
    return {besideLeft, toPixels(z * (s.centre + 2 * s.hLine - 5) + besideLeft)};
}

// Text box c (0..3) of a text style: left, top, width and height at 100 %.
struct StyleBox {
    double x, y, width, height;
};

StyleBox styleBox(const rw::FONTOPTIONS& style, int32_t c)
{
    switch (c) {
    case 0: return {double(style.BoxLeft0), double(style.BoxTop0), double(style.BoxWidth0), double(style.BoxHeight0)};
    case 1: return {double(style.BoxLeft1), double(style.BoxTop1), double(style.BoxWidth1), double(style.BoxHeight1)};
    case 2: return {double(style.BoxLeft2), double(style.BoxTop2), double(style.BoxWidth2), double(style.BoxHeight2)};
    // Every index other than 0 to 2 yields the fourth box.
    default:
        return {double(style.BoxLeft3), double(style.BoxTop3), double(style.BoxWidth3), double(style.BoxHeight3)};
    }
}

// Connection point n (1..6) of a cell: points 1..4 by bits 0, 2, 4, 6 of the
// short bits, 5 by bit 0 of the left/top line, 6 by bit 0 of the right/bottom.
bool hasConnection(const PackedCell& cell, int32_t point)
{
    // Point 3, for example, is read by shifting right by 4.
    if (point <= 4) return (cellValue(cell, cellfield::kShortBits) >> (2 * (point - 1))) & 1;
    return cellValue(cell, point == 5 ? cellfield::kLTLine : cellfield::kRBLine) & 1;
}

// Terminal-ID boxes 1 and 2 are the ones the visibility queries try.
const rw::FONTOPTIONS& terminalIdStyle(int32_t entry)
{
    const rw::FONTOPTIONS* style = textStyle(TextStyleKind::TerminalId, entry);
    // A zoom entry without a style of its own falls back to the 100 % style, so the reference
    // returned is valid in either case.
    return style ? *style : textStyleAt100(TextStyleKind::TerminalId);
}

bool cellBoxInRect(CellBox which, int32_t entry, CellAddress cell, int32_t hScroll, int32_t vScroll,
                  const int32_t* rect)
{
    // Only the zoom entries 0 up to the reference entry can be tested; anything else counts as not
    // visible.
    if (entry < 0 || entry > kReferenceEntry || !rect) return false;
    const float zoom = zoomFactor(entry);
    const PixelBox symbol = symbolBox(zoom, cell.rung, cell.plane, cell.column, hScroll, vScroll);
    const PixelBox visible = toPixelBox(rect);
    const auto lineMeets = [&](LineSide side) {
        int32_t line[4];
        storePixelBox(lineSegment(zoom, cell.plane, side, symbol, 0), line);
        // A line of half thickness 0 has equal top and bottom, or equal left and right. GDI treats
        // such a rectangle as empty, so `boxesIntersect` would never report it.
        return INTERSECTRECTSHORT(line, rect) != 0;
    };
    switch (which) {
    case CellBox::Symbol: return boxesIntersect(symbol, visible);
    case CellBox::LeftTopLine: return lineMeets(LineSide::LeftOrTop);
    case CellBox::RightBottomLine: return lineMeets(LineSide::RightOrBottom);
    case CellBox::Description:
        // The symbol box also serves as the caller's box, so a layout other than 0 or 1 tests the
        // description at the symbol's own height.
        return boxesIntersect(descriptionBox(zoom, textLayoutType(), cell, symbol, symbol), visible);
    case CellBox::TerminalId1:
    case CellBox::TerminalId2: {
        const int32_t type = which == CellBox::TerminalId1 ? 1 : 2;
        const auto box = terminalIdBox(zoom, terminalIdStyle(entry), type, cell.column, cell.plane, symbol);
        return box && boxesIntersect(*box, visible);
    }
    }
    return false;
}

} // namespace

// Expects four integers in the order left, top, right, bottom and does no null check, which is
// left to the callers.
PixelBox toPixelBox(const int32_t* rect) { return {rect[0], rect[1], rect[2], rect[3]}; }

void storePixelBox(const PixelBox& box, int32_t* rect)
{
    rect[0] = box.left;
    rect[1] = box.top;
    rect[2] = box.right;
    rect[3] = box.bottom;
}

PixelBox lineSegment(float zoom, int32_t plane, LineSide side, const PixelBox& b, int32_t halfThickness)
{
    const ReferenceSizes s = referenceSizes();
    const double z = zoom;
    // The thickness is spread evenly about the centre line, so 0 yields a line one pixel thick in
    // inclusive coordinates.
    const int32_t h = toPixels(z * halfThickness);
    const bool far = side == LineSide::RightOrBottom;
    if (plane == kHorizontalPlane) {
        const int32_t y = toPixels(z * s.centre + b.top);
        if (far) {
            const int32_t left = toPixels(z + b.right);
            // The segment starts just outside the box. At zoom 1, with the box's right edge at 130
            // and a line length of 20, it covers 131 to 150, which is 20 pixels.
            return {left, y - h, toPixels(z * (s.hLine - 1) + left), y + h};
        }
        const int32_t right = toPixels(b.left - z);
        // The near side mirrors this: a box starting at 100 gives 80 to 99. Its inner end is fixed
        // first and the outer end is measured from it.
        return {toPixels(right - z * s.hLine + z), y - h, right, y + h};
    }
    const int32_t x = toPixels(z * s.centre + b.left);
    if (far) {
        const int32_t top = toPixels(z + b.bottom);
        return {x - h, top, x + h, toPixels(z * (s.vLine - 1) + top)};
    }
    const int32_t bottom = toPixels(b.top - z);
    return {x - h, toPixels(bottom - z * s.vLine + z), x + h, bottom};
}

PixelBox descriptionBox(float zoom, int32_t layoutType, CellAddress cell, const PixelBox& symbol, PixelBox box)
{
    const ReferenceSizes s = referenceSizes();
    const double z = zoom;
    HorizontalExtent span{};
    if (cell.plane == kHorizontalPlane) {
        // Height comes before width here, because the horizontal span needs the shortfall. `box`
        // arrives by value with the caller's top and bottom, which survive in layouts other than 0
        // and 1.
        const VerticalExtent v = horizontalCellExtent(z, s, layoutType, cell, symbol, box);
        box.top = v.top;
        box.bottom = v.bottom;
        span = horizontalCellSpan(z, s, cell, symbol, v.shortfall);
    } else {
        const VerticalExtent v = verticalCellExtent(z, s, layoutType, cell, symbol, box);
        box.top = v.top;
        box.bottom = v.bottom;
        span = verticalCellSpan(z, s, cell, symbol);
    }
    box.left = span.left;
    box.right = span.right;
    return box;
}

std::optional<PixelBox> terminalIdBox(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t column,
                                      int32_t plane, const PixelBox& b)
{
    if (type < 1 || type > 4 || (plane != kVerticalPlane && plane != kHorizontalPlane)) return std::nullopt;
    const double z = zoom;
    const bool secondOfPair = type == 2 || type == 4;
    // Types 1 and 3 share a style box, as do 2 and 4; plane 1 uses the boxes 2 and 3. Type 4 on
    // plane 1 therefore takes box 3.
    const StyleBox t = styleBox(style, (plane == kHorizontalPlane ? 2 : 0) + (secondOfPair ? 1 : 0));
    PixelBox box;
    if (type <= 2) {
        if (plane == kHorizontalPlane || column != 1) {
            // On plane 0 the right edge is what stays fixed, 13 pixels into the symbol box, and a
            // wider text grows to the left. With the symbol at 100 and a width of 20 the box runs
            // from 94 to 113. The style's own left value is not used.
            box.left =
                plane == kHorizontalPlane ? toPixels(z * t.x + b.left) : toPixels(z * 13 + b.left - z * (t.width - 1));
            box.right = toPixels(z * (t.width - 1) + box.left);
        } else {
            // In the first column the box keeps to the left margin.
            box.left = toPixels(b.left - 2 * z);
            // The width here is fixed as well, so the style's width does not count. At zoom 1 the
            // box runs from 2 pixels left of the symbol box to 14 pixels inside it.
            box.right = toPixels(16 * z + box.left);
        }
        box.top = toPixels(z * t.y + b.top);
    } else if (plane == kVerticalPlane) {
        // The second pair starts at 17 pixels, just right of where the first pair ends, so the two
        // can stand side by side.
        box.left = toPixels(17 * z + b.left);
        box.right = toPixels(z * (t.width - 1) + box.left);
        box.top = toPixels(z * t.y + b.top);
    } else {
        box.left = toPixels(z * t.x + b.left);
        box.right = toPixels(z * (t.width - 1) + box.left);
        // On plane 1 the second pair stands above the first with three free rows between. A style
        // top of 40 and a height of 10 give rows 27 to 36, while the first pair starts at 40.
        box.top = toPixels(z * (t.y - t.height - 3) + b.top);
    }
    box.bottom = toPixels(z * (t.height - 1) + box.top);
    return box;
}

PixelBox crossoverBox(float zoom, int32_t rung, int32_t column, int32_t hScroll, int32_t vScroll)
{
    // The window size is scaled first and then halved as an integer: 15 pixels give 7, which the
    // next line raises to 8, while 13 give 6.
    int32_t half = toPixels(double(zoom) * crossoverOptions()[kCrossoverBoxWindow0]) / 2;
    if (half % 2 != 0) ++half; // an even half keeps the box centred on odd sizes
    const PixelBox horizontal = symbolBox(zoom, rung, kHorizontalPlane, column, hScroll, vScroll);
    // The horizontal cell ends at the vertical line of the next column, so the crossing is found
    // from column + 1.
    const PixelBox vertical = symbolBox(zoom, rung, kVerticalPlane, column + 1, hScroll, vScroll);
    // With half thickness 0 the segment's top is the line itself, and the box is centred on where
    // the two lines cross.
    const int32_t y = lineSegment(zoom, kHorizontalPlane, LineSide::LeftOrTop, horizontal, 0).top;
    const int32_t x = lineSegment(zoom, kVerticalPlane, LineSide::LeftOrTop, vertical, 0).left;
    return {x - half, y - half, x + half, y + half};
}

bool boxesIntersect(const PixelBox& a, const PixelBox& b)
{
    // GDI takes right and bottom as exclusive. Boxes whose edges merely coincide, such as one
    // ending at 10 and one starting at 10, do not intersect, and neither does a box without width
    // or height.
    const gdi::RECT ra{a.left, a.top, a.right, a.bottom};
    const gdi::RECT rb{b.left, b.top, b.right, b.bottom};
    gdi::RECT common{};
    return gdi::IntersectRect(&common, &ra, &rb) != 0;
}

void writeTestSpots(int32_t first, int32_t second, int32_t originX, int32_t originY, const PackedCell& cell,
                    uint8_t* record, float zoom)
{
    constexpr size_t kHead = 4;
    constexpr size_t kEntry = 6;
    const double z = zoom;
    for (int32_t point = 1; point <= 6; ++point) {
        const rw::classdata::TestSpot* spot = testSpot(first, second, point);
        if (!spot || !hasConnection(cell, point)) continue;
        // The record needs 40 bytes: a head of 4 and six entries of 6. Point 3 starts at byte 16,
        // with X at 18 and Y at 20.
        uint8_t* entry = record + kHead + kEntry * static_cast<size_t>(point - 1);
        // The first two bytes of an entry are left alone, and so is the whole entry of a point
        // without a spot or connection. The caller must have filled those beforehand.
        rw::le::storeI16(entry + 2, static_cast<int16_t>(toPixels(z * spot->x + originX)));
        rw::le::storeI16(entry + 4, static_cast<int16_t>(toPixels(z * spot->y + originY)));
    }
}

void installCellBoxTest() { setCellBoxTest(&cellBoxInRect); }

} // namespace rw16

using namespace rw16;

namespace {

// The geometry treats a plane other than the horizontal one as vertical, so the exported functions
// use this to reject stray values first.
bool isPlane(int32_t plane) { return plane == kVerticalPlane || plane == kHorizontalPlane; }

} // namespace

void GETLINEXYFROMSYMXY(float zoom, int32_t plane, int32_t side, const int32_t* symbol, int32_t* line,
                        int32_t halfThickness)
{
    if (!symbol || !line || !isPlane(plane)) return;
    // Any non-zero side means right or bottom. On a rejected call `line` keeps its old contents.
    const LineSide which = side != 0 ? LineSide::RightOrBottom : LineSide::LeftOrTop;
    storePixelBox(lineSegment(zoom, plane, which, toPixelBox(symbol), halfThickness), line);
}

void GETDESCBOXXY(float zoom, int32_t layoutType, int32_t rung, int32_t plane, int32_t column, const int32_t* symbol,
                  int32_t* box)
{
    if (!symbol || !box || !isPlane(plane)) return;
    // `box` is both input and output: its top and bottom are read before the result overwrites it.
    storePixelBox(descriptionBox(zoom, layoutType, {rung, plane, column}, toPixelBox(symbol), toPixelBox(box)), box);
}

void GETIDBOXXYFROMSYMXY(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t column, int32_t plane,
                         const int32_t* symbol, int32_t* box)
{
    if (!symbol || !box) return;
    // A type outside 1 to 4 or an unknown plane leaves `box` as it was.
    if (const auto b = terminalIdBox(zoom, style, type, column, plane, toPixelBox(symbol))) storePixelBox(*b, box);
}

void GETXOVERXY(float zoom, int32_t rung, int32_t column, int32_t* box, int32_t hScroll, int32_t vScroll)
{
    if (box) storePixelBox(crossoverBox(zoom, rung, column, hScroll, vScroll), box);
}

void GETSYMBOLTESTSPOTS(int32_t first, int32_t second, const int32_t* origin, const uint8_t* cell, uint8_t* record,
                        float zoom)
{
    if (!origin || !cell || !record) return;
    PackedCell packed;
    // `cell` must supply a full packed cell, since its whole size is copied, and `origin` two
    // integers, X then Y.
    std::copy_n(cell, packed.size(), packed.begin());
    writeTestSpots(first, second, origin[0], origin[1], packed, record, zoom);
}

int32_t ISSYMBOLAREAVISIBLE(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                            int32_t vScroll, const int32_t* visible, int32_t* box)
{
    if (!visible || !box) return 0;
    const PixelBox b = symbolBox(zoom, rung, plane, column, hScroll, vScroll);
    // The box is stored whether or not it is visible, so a caller may use it after a result of 0.
    storePixelBox(b, box);
    return boxesIntersect(b, toPixelBox(visible)) ? -1 : 0;
}

int32_t ISDESCBOXAREAVISIBLE(float zoom, int32_t, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                             int32_t vScroll, const int32_t* visible, int32_t* box)
{
    if (!visible || !box || !isPlane(plane)) return 0;
    const PixelBox symbol = symbolBox(zoom, rung, plane, column, hScroll, vScroll);
    // The layout comes from the current setting; the layout argument of this function is ignored.
    const PixelBox b = descriptionBox(zoom, textLayoutType(), {rung, plane, column}, symbol, toPixelBox(box));
    storePixelBox(b, box);
    return boxesIntersect(b, toPixelBox(visible)) ? -1 : 0;
}

int32_t ISIDBOXAREAVISIBLE(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t rung, int32_t plane,
                           int32_t column, int32_t hScroll, int32_t vScroll, const int32_t* visible, int32_t* box)
{
    if (!visible || !box) return 0;
    const PixelBox symbol = symbolBox(zoom, rung, plane, column, hScroll, vScroll);
    if (const auto b = terminalIdBox(zoom, style, type, column, plane, symbol)) storePixelBox(*b, box);
    // The test reads `box` back, so when no terminal-ID box exists for the type it judges the
    // caller's earlier contents. Success is 1 here, not -1 as in the neighbouring queries.
    return boxesIntersect(toPixelBox(box), toPixelBox(visible)) ? 1 : 0;
}

namespace {

int32_t connectingLineVisible(float zoom, int32_t plane, LineSide side, const int32_t* visible,
                              const int32_t* symbol, int32_t* line)
{
    if (!visible || !symbol || !line || !isPlane(plane)) return 0;
    // The segment is written before the test, so the caller gets its coordinates even when it lies
    // outside the visible area.
    storePixelBox(lineSegment(zoom, plane, side, toPixelBox(symbol), 0), line);
    return INTERSECTRECTSHORT(line, visible) != 0 ? -1 : 0;
}

} // namespace

int32_t ISRBCONNECTINGLINEVISIBLE(float zoom, int32_t plane, const int32_t* visible, const int32_t* symbol,
                                  int32_t* line)
{
    return connectingLineVisible(zoom, plane, LineSide::RightOrBottom, visible, symbol, line);
}

int32_t ISLTCONNECTINGLINEVISIBLE(float zoom, int32_t plane, const int32_t* visible, const int32_t* symbol,
                                  int32_t* line)
{
    return connectingLineVisible(zoom, plane, LineSide::LeftOrTop, visible, symbol, line);
}
