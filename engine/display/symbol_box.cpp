/*
 * Turns a rung, plane and column into the pixel edges of a symbol box at a given zoom. An edge is
 * first worked out as an unscaled real number and then handed to `zoomed` together with the zoom,
 * so no rounded value feeds another. The span functions take sizes already read, which lets a
 * caller measuring many cells read them once, while the single-edge functions read them afresh.
 * The exported functions at the end forward to these and copy the result out.
 */
#include "engine/display/symbol_box.h"

#include "engine/display/zoom_state.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/rw16.h"

namespace rw16 {

ReferenceSizes referenceSizes()
{
    // Precondition: both tables hold the reference entry, because the geometry starts from these
    // two records.
    const rw::SymbolSize& s = *symbolSize(kReferenceEntry);
    const rw::DisplayRecord& d = *displayRecord(kReferenceEntry);
    return {double(s.BoxSize),   double(s.HorizontalLineLength), double(s.VerticalLineLength),
            double(s.CentreOffset), double(d.CellSizeX),        double(d.CellSizeY),
            double(d.LeftMargin),   double(d.UpperMargin)};
}

namespace {

// Left edge of the box at 100 %, before rounding; `extent` 0 for the left
// edge, S0 - 1 for the right. Cell numbers count in doubles: a record read
// from a damaged file can hold any number.
double unscaledX(const ReferenceSizes& r, int32_t column, int32_t plane, double extent)
{
    // Column 1 adds no pitch and starts at the left edge. With a pitch of 72 and a left edge of
    // 10, column 3 starts at 71 * 2 + 10 = 152.
    const double x = (r.pitchX - 1) * (double(column) - 1) + r.leftEdge + extent;
    return plane == kVerticalPlane ? x : x + r.hLine + r.centre;
}

double unscaledY(const ReferenceSizes& r, int32_t rung, int32_t plane, double extent)
{
    if (plane == kVerticalPlane) return r.vLine + (r.pitchY - 1) * (double(rung) - 1) + r.upperEdge + extent;
    // Multiplying by the rung, not rung - 1, reaches the lower end of the rung, and taking off the
    // centre offset puts the middle of the box on that line.
    return (r.pitchY - 1) * double(rung) - r.centre + r.upperEdge + extent;
}

} // namespace

int32_t symbolBoxLeft(float zoom, int32_t column, int32_t plane)
{
    return zoomed(zoom, unscaledX(referenceSizes(), column, plane, 0));
}

int32_t symbolBoxRight(float zoom, int32_t column, int32_t plane)
{
    const ReferenceSizes r = referenceSizes();
    return zoomed(zoom, unscaledX(r, column, plane, r.box - 1));
}

int32_t symbolBoxTop(float zoom, int32_t rung, int32_t plane)
{
    return zoomed(zoom, unscaledY(referenceSizes(), rung, plane, 0));
}

int32_t symbolBoxBottom(float zoom, int32_t rung, int32_t plane)
{
    const ReferenceSizes r = referenceSizes();
    return zoomed(zoom, unscaledY(r, rung, plane, r.box - 1));
}

PixelSpan symbolColumnSpan(const ReferenceSizes& sizes, float zoom, int32_t column, int32_t plane)
{
    return {zoomed(zoom, unscaledX(sizes, column, plane, 0)), zoomed(zoom, unscaledX(sizes, column, plane, sizes.box - 1))};
}

PixelSpan symbolRungSpan(const ReferenceSizes& sizes, float zoom, int32_t rung, int32_t plane)
{
    return {zoomed(zoom, unscaledY(sizes, rung, plane, 0)), zoomed(zoom, unscaledY(sizes, rung, plane, sizes.box - 1))};
}

// The reference sizes are read once for the four edges.
PixelBox symbolBox(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t hScroll, int32_t vScroll)
{
    const ReferenceSizes r = referenceSizes();
    const PixelSpan x = symbolColumnSpan(r, zoom, column, plane);
    const PixelSpan y = symbolRungSpan(r, zoom, rung, plane);
    // The scroll offsets come off after the rounding, as whole pixels, so scrolling moves a box
    // without changing its width or height.
    return {x.low - hScroll, y.low - vScroll, x.high - hScroll, y.high - vScroll};
}

} // namespace rw16

using namespace rw16;

int32_t GETSYMBOLLC(float zoom, int32_t column, int32_t plane) { return symbolBoxLeft(zoom, column, plane); }
int32_t GETSYMBOLRC(float zoom, int32_t column, int32_t plane) { return symbolBoxRight(zoom, column, plane); }
int32_t GETSYMBOLUR(float zoom, int32_t rung, int32_t plane) { return symbolBoxTop(zoom, rung, plane); }
int32_t GETSYMBOLLR(float zoom, int32_t rung, int32_t plane) { return symbolBoxBottom(zoom, rung, plane); }

void GETSYMBOLBOXXY(float zoom, int32_t rung, int32_t plane, int32_t column, int32_t* box, int32_t hScroll,
                    int32_t vScroll)
{
    if (!box) return;
    const PixelBox b = symbolBox(zoom, rung, plane, column, hScroll, vScroll);
    box[0] = b.left;
    box[1] = b.top;
    box[2] = b.right;
    box[3] = b.bottom;
}
