/*
 * Turns the placement records of multi-cell symbols into pixel corners and outlines, and picks the
 * picture item shown by the cells on a block's border. Corners come from a cell edge already in
 * zoomed pixels plus a zoomed offset, and they are written into the shared set-1 objects, so a
 * later call for another window replaces them. Picking an item reads the line bytes of the cells
 * around the block and writes only the PictureItem byte, so the order in which symbols are handled
 * does not matter. The upper-case functions at the end are thin entries that take symbols by
 * number.
 */
#include "engine/display/multicell_geometry.h"

#include "engine/display/display_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <limits>

namespace rw16 {
namespace {

constexpr int32_t kMainPicture = 0;
constexpr int32_t kWindow0 = 0;

// Must hold before displayRecord or symbolSize is dereferenced for a window; the functions below
// test it first and then use both pointers unchecked.
bool hasGeometry(int32_t window) { return displayRecord(window) && symbolSize(window); }

// start + offset + shift, kept inside the 32-bit range (a data file's cell
// offsets are not trusted to stay small).
int32_t cellAt(int32_t start, int64_t offset, int32_t shift = 0)
{
    // The sum is made in 64 bits, then clamped to half the 32-bit range rather than all of it. A
    // caller can therefore still step one cell further, as cellAt(col, -1) does, without overflow.
    const int64_t cell = int64_t{start} + offset + shift;
    return static_cast<int32_t>(std::clamp<int64_t>(cell, std::numeric_limits<int32_t>::min() / 2,
                                                    std::numeric_limits<int32_t>::max() / 2));
}

// --- Picture-item choice ----------------------------------------------------

bool lineConnected(CellAddress a, size_t lineOffset)
{
    // A neighbour outside the cell table has no cell and counts as unconnected, so callers may ask
    // about positions beyond the diagram's edge.
    const PackedCell* cell = ladderCell(a);
    if (!cell) return false;
    const uint8_t line = (*cell)[lineOffset];
    // Bit 0 must be set and bit 3 clear: a line byte of 0x01 or 0x05 counts as connected, 0x09
    // does not.
    return (line & 0x01) != 0 && (line & 0x08) == 0;
}

bool connectedLT(CellAddress a) { return lineConnected(a, rw::LadIndexOffset::LTLine); }
bool connectedRB(CellAddress a) { return lineConnected(a, rw::LadIndexOffset::RBLine); }

// The four candidate item numbers stored in a cell; 0 means the cell has no item for that case.
// The first side is left or top, the second right or bottom.
struct ItemChoices {
    int32_t plain, first, second, both;
};

ItemChoices choicesOf(const PackedCell& cell)
{
    using O = rw::LadIndexOffset;
    return {cell[O::PictureItemPlain], cell[O::PictureItemFirstSide], cell[O::PictureItemSecondSide],
            cell[O::PictureItemBothSides]};
}

// The cast loses nothing, because the items passed in were themselves read from single bytes of
// the same cell.
void setCurrentItem(PackedCell& cell, int32_t item) { cell[rw::LadIndexOffset::PictureItem] = uint8_t(item); }

// Cells that face outside lines on both sides.
void fullChoice(CellAddress a, bool leftTop, bool rightBottom)
{
    PackedCell* cell = ladderCell(a);
    if (!cell) return;
    const ItemChoices c = choicesOf(*cell);
    // With plain 1, first 2, second 3 and both 4, a line on the left only gives 2, lines on both
    // sides give 4 and no line gives 1.
    if (c.first != 0 && c.second != 0) {
        if (leftTop && rightBottom) setCurrentItem(*cell, c.both);
        else if (leftTop) setCurrentItem(*cell, c.first);
        else if (rightBottom) setCurrentItem(*cell, c.second);
        else setCurrentItem(*cell, c.plain);
    } else if (c.first != 0) {
        // Only the first side has its own item, so a line on the other side is ignored. Without a
        // line on the left or top the cell falls back to plain, even when plain is 0 and the cell
        // then shows no item.
        setCurrentItem(*cell, leftTop ? c.first : c.plain);
    } else if (c.second != 0) {
        setCurrentItem(*cell, rightBottom ? c.second : c.plain);
    } else if (c.plain != 0) {
        // Reached when neither side has an item. If plain is 0 too, the cell keeps the item it
        // already had.
        setCurrentItem(*cell, c.plain);
    }
}

// Cells of the last column or row, which only face outward on their
// right/bottom side.
void rightBottomChoice(CellAddress a, bool rightBottom)
{
    PackedCell* cell = ladderCell(a);
    if (!cell) return;
    const ItemChoices c = choicesOf(*cell);
    // The first-side and both-sides items are not consulted here, since the cell's left or top
    // neighbour belongs to the same block.
    if (c.second != 0) setCurrentItem(*cell, rightBottom ? c.second : c.plain);
    else if (c.plain != 0) setCurrentItem(*cell, c.plain);
}

// Rungs first..last cut to the cell table, so a bad record never loops long.
void forRungs(int64_t first, int64_t last, const auto& visit)
{
    // Both ends are inclusive and a range that ends before it starts visits nothing. The bounds
    // are 64-bit so that sums such as r + h cannot wrap before they are cut to the table.
    for (int64_t r = std::max<int64_t>(first, 0); r <= std::min<int64_t>(last, cellTableRungs()); ++r)
        visit(static_cast<int32_t>(r));
}

void forColumns(int64_t first, int64_t last, const auto& visit)
{
    for (int64_t c = std::max<int64_t>(first, 0); c <= std::min<int64_t>(last, cellTableColumns()); ++c)
        visit(static_cast<int32_t>(c));
}

// Horizontal cells of the block lie in rungs r to r + h, columns c to c + w - 1; vertical cells in
// rungs r + 1 to r + h, columns c to c + w. For r = 3, c = 2, w = 2, h = 1 that is horizontal
// cells in rungs 3 and 4, columns 2 and 3, and vertical cells in rung 4, columns 2 to 4. The first
// column and row are handled by fullChoice, the last ones by rightBottomChoice when they are
// different cells.
void choosePictureItemsOf(const MultiCellBlock& b)
{
    constexpr int32_t H = kHorizontalPlane, V = kVerticalPlane;
    const int64_t r = b.rung, c = b.column, w = b.width, h = b.height;
    const int32_t rungs = scanExtent().rungs;
    forRungs(r, r + h, [&](int32_t rung) {
        // The left neighbour touches the block with its right/bottom line and the right neighbour
        // with its left/top line, hence the crossed calls. The right side is asked only at width
        // 1, where the first column is also the last.
        const bool left = c > 1 && connectedRB({rung, H, int32_t(c - 1)});
        const bool right = w == 1 && connectedLT({rung, H, int32_t(c + 1)});
        fullChoice({rung, H, int32_t(c)}, left, right);
    });
    // At width 1 the pass above has already settled this column, and running this one as well
    // would overwrite its choice without regard to the left line.
    if (w > 1)
        forRungs(r, r + h, [&](int32_t rung) {
            rightBottomChoice({rung, H, int32_t(c + w - 1)}, connectedLT({rung, H, int32_t(c + w)}));
        });
    forColumns(c, c + w, [&](int32_t column) {
        // The vertical cell in rung r lies just above the block, whose own first vertical cell is
        // in rung r + 1. At height 1 the cell below is in rung r + 2, asked for only while r + 1
        // is not yet the last rung.
        const bool top = connectedRB({int32_t(r), V, column});
        const bool bottom = h == 1 && r + 1 < rungs && connectedLT({int32_t(r + 2), V, column});
        fullChoice({int32_t(r + 1), V, column}, top, bottom);
    });
    if (h > 1 && r + h < rungs)
        forColumns(c, c + w, [&](int32_t column) {
            rightBottomChoice({int32_t(r + h), V, column}, connectedLT({int32_t(r + h + 1), V, column}));
        });
}

void placeRange(int32_t window, const rw::MULTICELLSYMBOL& symbol, int32_t range)
{
    const rw::McsObjectRange& objects = symbol.PictureRanges[range];
    if (!isUsableRange(objects)) return;
    // Range 0 is placed against the block and the others against the showing cell, so the range
    // number alone selects the formula.
    for (int32_t n = objects.First; n <= objects.Last; ++n) placePictureObject(window, symbol, n, range != kMainPicture);
}

} // namespace

// Finds the pixel of the cell edge named by the anchor, then adds the offset scaled by the zoom.
// The edge is not scaled again because the box functions already receive the zoom. With zoom 0.5,
// offset 5 and an edge at 100 the sum is 102.5, which rounds to the even 102.
int32_t multiCellX(int32_t window, int32_t column, int32_t width, int32_t offset, int32_t cellOffset,
                   int32_t anchor)
{
    if (!hasGeometry(window)) return 0;
    const float zoom = zoomFactor(window);
    const int32_t col = cellAt(column, cellOffset);
    double base = 0;
    switch (anchor) {
    case kAnchorBefore:
        base = symbolBoxLeft(zoom, cellAt(col, -1), kVerticalPlane);
        break;
    case kAnchorAfter:
        base = symbolBoxRight(zoom, col, kVerticalPlane);
        break;
    case kAnchorCentre:
        base = double(symbolSize(window)->CentreOffset) + symbolBoxLeft(zoom, cellAt(col, -1), kHorizontalPlane);
        break;
    case kAnchorMiddle: {
        // The middle is taken from the whole block, so cellOffset plays no part. Edges at 100 and
        // 301 give 100 + 201 / 2 = 200, the half pixel being dropped before the offset is added.
        const int64_t left = symbolBoxLeft(zoom, column, kVerticalPlane);
        const int64_t right = symbolBoxRight(zoom, cellAt(column, width), kVerticalPlane);
        base = double(left + (right - left) / 2);
        break;
    }
    default:
        // An unknown anchor leaves the base at 0, so the result is just the scaled offset from the
        // diagram's origin.
        break;
    }
    return toPixels(double(zoom) * offset + base);
}

int32_t multiCellY(int32_t window, int32_t rung, int32_t height, int32_t offset, int32_t cellOffset,
                   int32_t anchor)
{
    if (!hasGeometry(window)) return 0;
    const float zoom = zoomFactor(window);
    const int32_t row = cellAt(rung, cellOffset);
    double base = 0;
    switch (anchor) {
    case kAnchorBefore:
        base = symbolBoxTop(zoom, cellAt(row, -1), kHorizontalPlane);
        break;
    case kAnchorAfter:
        base = symbolBoxBottom(zoom, row, kHorizontalPlane);
        break;
    case kAnchorCentre:
        // Unlike the column case in multiCellX, the centre anchor uses the row itself and not the
        // one before it; making the two alike would shift objects by a cell.
        base = double(symbolSize(window)->CentreOffset) + symbolBoxTop(zoom, row, kVerticalPlane);
        break;
    case kAnchorMiddle: {
        const int64_t top = symbolBoxTop(zoom, rung, kHorizontalPlane);
        const int64_t bottom = symbolBoxBottom(zoom, cellAt(rung, height), kHorizontalPlane);
        base = double(top + (bottom - top) / 2);
        break;
    }
    default:
        break;
    }
    return toPixels(double(zoom) * offset + base);
}

void placePictureObject(int32_t window, const rw::MULTICELLSYMBOL& symbol, int32_t n, bool pictureItem)
{
    // Object and placement record share the same number, and numbering starts at 1.
    rw::DRAWINGOBJECT* o = n >= 1 ? drawingObjects(kSymbolPictureObjectSet)->at(n) : nullptr;
    const rw::MCSOBJECTINFO* p = n >= 1 ? mcsObjectInfos().at(n) : nullptr;
    if (!o || !p || !hasGeometry(window)) return;
    if (pictureItem) {
        const double zoom = zoomFactor(window);
        const rw::DisplayRecord& d = *displayRecord(window);
        const rw::SymbolSize& s = *symbolSize(window);
        auto x = [&](int32_t offset, int32_t cells, int32_t lines) {
            // Here the anchor is a count of line lengths, and only the offset is multiplied by the
            // zoom. With a cell size of 80, one cell, offset 10 at zoom 1.5 and two lines of 12,
            // the result is 80 + 15 + 24 = 119.
            return toPixels(double(d.CellSizeX) * cells + zoom * offset + double(s.HorizontalLineLength) * lines);
        };
        auto y = [&](int32_t offset, int32_t cells, int32_t lines) {
            return toPixels(double(d.CellSizeY) * cells + zoom * offset + double(s.VerticalLineLength) * lines);
        };
        o->X1 = x(p->X1Offset, p->X1CellOffset, p->X1Anchor);
        o->Y1 = y(p->Y1Offset, p->Y1CellOffset, p->Y1Anchor);
        o->X2 = x(p->X2Offset, p->X2CellOffset, p->X2Anchor);
        o->Y2 = y(p->Y2Offset, p->Y2CellOffset, p->Y2Anchor);
    } else {
        const int32_t c = symbol.StartColumn, w = symbol.Width, r = symbol.StartRung, h = symbol.Height;
        o->X1 = multiCellX(window, c, w, p->X1Offset, p->X1CellOffset, p->X1Anchor);
        o->Y1 = multiCellY(window, r, h, p->Y1Offset, p->Y1CellOffset, p->Y1Anchor);
        o->X2 = multiCellX(window, c, w, p->X2Offset, p->X2CellOffset, p->X2Anchor);
        o->Y2 = multiCellY(window, r, h, p->Y2Offset, p->Y2CellOffset, p->Y2Anchor);
    }
    // A line's slope depends on which corner comes first, so sorting X and Y separately could flip
    // it; boxes have no such direction.
    if (o->ObjectType != kLineObject) {
        int32_t unused1 = 0, unused2 = 0;
        SETBOXXYORDER(o->X1, o->Y1, o->X2, o->Y2, unused1, unused2);
    }
}

PixelBox multiCellOutline(int32_t window, const rw::MULTICELLSYMBOL& s)
{
    if (!hasGeometry(window)) return {};
    const float zoom = zoomFactor(window);
    return {symbolBoxLeft(zoom, s.StartColumn, kVerticalPlane), symbolBoxTop(zoom, s.StartRung, kHorizontalPlane),
            symbolBoxRight(zoom, cellAt(s.StartColumn, s.Width), kVerticalPlane),
            symbolBoxBottom(zoom, cellAt(s.StartRung, s.Height), kHorizontalPlane)};
}

void choosePictureItems()
{
    // Symbols are numbered from 1 and the walk stops at the first number that yields no symbol.
    for (int32_t n = 1; const rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n); ++n)
        choosePictureItemsOf(blockOf(*symbol));
}

} // namespace rw16

using namespace rw16;

int32_t GETMULTICELLSYMBOLX(int32_t window, int32_t column, int32_t width, int32_t offset, int32_t cellOffset,
                            int32_t anchor)
{
    return multiCellX(window, column, width, offset, cellOffset, anchor);
}

int32_t GETMULTICELLSYMBOLY(int32_t window, int32_t rung, int32_t height, int32_t offset, int32_t cellOffset,
                            int32_t anchor)
{
    return multiCellY(window, rung, height, offset, cellOffset, anchor);
}

void SETMULTICELLSYMBOLOBJECTVALUES(int32_t window, int32_t symbol, int32_t object, int32_t pictureItem)
{
    if (const rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol)) placePictureObject(window, *s, object, pictureItem != 0);
}

void SETALLMULTICELLSYMBOLOBJECTVALUES()
{
    for (int32_t n = 1; rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n); ++n) {
        // Unusable ranges are cleared in the symbol record itself before any object is placed, so
        // this call changes the symbols as well as the objects.
        for (rw::McsObjectRange& range : symbol->PictureRanges) clearUnusableRange(range);
        for (int32_t range = 0; range <= kLastPictureItem; ++range) placeRange(kWindow0, *symbol, range);
    }
}

// Fills four integers in the order left, top, right, bottom. With an unknown symbol, a null rect
// or a window without geometry the caller's array stays as it was.
void GETMULTICELLSYMBOLOUTLINERECT(int32_t window, int32_t symbol, int32_t* rect)
{
    const rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol);
    if (!s || !rect || !hasGeometry(window)) return;
    const PixelBox box = multiCellOutline(window, *s);
    rect[0] = box.left;
    rect[1] = box.top;
    rect[2] = box.right;
    rect[3] = box.bottom;
}

void SETMULTICELLSYMBOLOUTLINERECT(int32_t symbol)
{
    rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol);
    if (!s) return;
    const PixelBox box = multiCellOutline(kWindow0, *s);
    // The outline is kept twice in the symbol, and both copies are written together from window 0
    // so that they agree.
    s->OutlineLeft = s->OutlineCopy[0] = box.left;
    s->OutlineTop = s->OutlineCopy[1] = box.top;
    s->OutlineRight = s->OutlineCopy[2] = box.right;
    s->OutlineBottom = s->OutlineCopy[3] = box.bottom;
}

void SETALLMULTICELLSYMBOLOUTLINERECTS()
{
    for (int32_t n = 1; n <= multiCellSymbols().upper(); ++n) SETMULTICELLSYMBOLOUTLINERECT(n);
}

int32_t SETALLMULTICELLSYMBOLPICTUREITEMPTRS()
{
    choosePictureItems();
    return 0;
}
