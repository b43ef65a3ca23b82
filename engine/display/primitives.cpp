/*
 * Draws rectangles, ellipses, rounded boxes, arcs, chords, polygons and lines on a GDI device
 * context, with pens and brushes made for the call. A shape routine hands its tools to a local
 * ToolSelection, works out the box or points and calls GDI; when the routine returns, the
 * selection puts old tools back and deletes the made ones. Most boxes pass through one helper that
 * sorts the corners and can add a pixel on the right and bottom. Beside the drawing there is a
 * contact test for two rectangles and the conversion of a diagram object between its outline and
 * filled type.
 */
#include "engine/display/primitives.h"

#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rw16 {

ToolSelection::~ToolSelection()
{
    // All old tools go back before any made one is deleted, because GDI does not delete a pen or
    // brush that is still selected in a device context.
    for (size_t i = 0; i < count_; ++i)
        if (selections_[i].restore && selections_[i].previous) gdi::SelectObject(dc_, selections_[i].previous);
    for (size_t i = 0; i < count_; ++i)
        if (selections_[i].owned && selections_[i].object) gdi::DeleteObject(selections_[i].object);
}

void ToolSelection::selectOwned(gdi::HGDIOBJ object) { select(object, true, true); }
void ToolSelection::selectStock(gdi::HGDIOBJ object, bool restore) { select(object, false, restore); }

void ToolSelection::select(gdi::HGDIOBJ object, bool owned, bool restore)
{
    // With a full table the new tool is not selected; an owned one is deleted at once, since no
    // entry would remember it.
    if (count_ == selections_.size()) {
        if (owned) gdi::DeleteObject(object);
        return;
    }
    // A null object is recorded with previous 0, so the destructor neither restores nor deletes
    // anything for it.
    selections_[count_++] = {object, object ? gdi::SelectObject(dc_, object) : 0, owned, restore};
}

// GDI shapes leave out the right and bottom edge, so the extra pixel brings the larger corner
// inside. (10, 20) and (4, 5) give 4, 5, 11, 21, or 4, 5, 10, 20 when exact.
gdi::RECT drawingRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool exact)
{
    gdi::RECT r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (!exact) {
        ++r.right;
        ++r.bottom;
    }
    return r;
}

gdi::HBRUSH fillBrush(int32_t fillColour)
{
    if (fillColour >= 0) return gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(fillColour));
    // A negative colour asks for a hatch in the negated colour: -255 hatches with 255. Negating in
    // 64 bits avoids overflow at the smallest int32_t. The caller must delete the brush.
    return gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, static_cast<gdi::COLORREF>(-static_cast<int64_t>(fillColour)));
}

namespace {

gdi::COLORREF colourRef(int32_t colour) { return static_cast<gdi::COLORREF>(colour); }

gdi::HPEN makePen(int32_t style, int32_t width, int32_t colour)
{
    return gdi::CreatePen(style, width, colourRef(colour));
}

// Outline only: the null brush is selected and, as the primitives have always
// left it, stays selected afterwards.
void selectOutlineTools(ToolSelection& tools, int32_t style, int32_t width, int32_t colour)
{
    tools.selectOwned(makePen(style, width, colour));
    // The null brush leaves the inside of the shape unpainted. As a stock object it is not ours to
    // delete.
    tools.selectStock(gdi::GetStockObject(gdi::NULL_BRUSH), false);
}

void selectFillTools(ToolSelection& tools, int32_t style, int32_t width, int32_t colour, gdi::HBRUSH brush)
{
    tools.selectOwned(makePen(style, width, colour));
    tools.selectOwned(brush);
}

// The polygon's points, kept between calls so a repaint does not allocate.
const std::vector<gdi::POINT>& polygonPoints(const int32_t* pairs, int32_t count)
{
    // One buffer serves all calls: the returned points last only until the next call overwrites
    // them, and two threads must not draw polygons at once.
    static std::vector<gdi::POINT> points;
    points.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) points[static_cast<size_t>(i)] = {pairs[2 * i], pairs[2 * i + 1]};
    return points;
}

// Pixels from..to (inclusive) of a line along x or y, in dashes of `dash`
// pixels with `gap` pixels between. A pattern that would not advance
// (dash + gap <= 0) draws the line whole.
void drawDashes(gdi::HDC dc, bool horizontal, int32_t across, int32_t from, int32_t to, int32_t dash, int32_t gap)
{
    const bool advances = int64_t{dash} + gap > 0;
    for (int64_t s = from;;) {
        // From 0 to 9 with dash 3 and gap 2 this draws 0 to 2 and 5 to 7; the next start, 10, is
        // past the end. A dash that would run over is cut at `to`. The 64-bit positions keep the
        // sums from overflowing.
        const int64_t e = advances ? std::min<int64_t>(s + dash - 1, to) : to;
        if (horizontal) {
            gdi::MoveToEx(dc, static_cast<int>(s), across, nullptr);
            // LineTo stops one pixel short of its target, hence e + 1.
            gdi::LineTo(dc, static_cast<int>(e + 1), across);
        } else {
            gdi::MoveToEx(dc, across, static_cast<int>(s), nullptr);
            gdi::LineTo(dc, across, static_cast<int>(e + 1));
        }
        if (e >= to) break;
        s = e + gap + 1;
        if (s > to) break;
    }
}

} // namespace

void drawSegment(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    gdi::MoveToEx(dc, x1, y1, nullptr);
    gdi::LineTo(dc, x2, y2);
}

} // namespace rw16

using namespace rw16;

void ADJUSTRECTSIZE(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& left, int32_t& top, int32_t& right,
                    int32_t& bottom, int32_t exact)
{
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

void RECTANGLEFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t penColour,
                      int32_t fillColour, int32_t penStyle, int32_t penWidth, int32_t exact)
{
    ToolSelection tools(dc);
    // The one filled shape here that takes its brush from fillBrush, so a negative fill colour
    // draws a hatch; the others make a solid brush.
    selectFillTools(tools, penStyle, penWidth, penColour, fillBrush(fillColour));
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void RECTANGLEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t style,
                  int32_t width, int32_t exact)
{
    ToolSelection tools(dc);
    selectOutlineTools(tools, style, width, colour);
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void ELLIPSEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t style,
                int32_t width, int32_t exact)
{
    ToolSelection tools(dc);
    selectOutlineTools(tools, style, width, colour);
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

// Never hatched: a negative fill colour is used as it stands.
void ELLIPSEFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                    int32_t fillColour, int32_t style, int32_t width, int32_t exact)
{
    ToolSelection tools(dc);
    selectFillTools(tools, style, width, colour, gdi::CreateSolidBrush(colourRef(fillColour)));
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

void ROUNDRECTABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth,
                  int32_t cornerHeight, int32_t colour, int32_t style, int32_t width, int32_t exact)
{
    ToolSelection tools(dc);
    selectOutlineTools(tools, style, width, colour);
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
}

void ROUNDRECTFILLABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth,
                      int32_t cornerHeight, int32_t colour, int32_t fillColour, int32_t style, int32_t width,
                      int32_t exact)
{
    ToolSelection tools(dc);
    selectFillTools(tools, style, width, colour, gdi::CreateSolidBrush(colourRef(fillColour)));
    const gdi::RECT r = drawingRect(x1, y1, x2, y2, exact != 0);
    gdi::RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
}

// Only an exact value of 1 or more leaves the box as given; the arc's last
// pixel is always set.
void ARCABS(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
            int32_t xEnd, int32_t yEnd, int32_t colour, int32_t style, int32_t width, int32_t exact)
{
    ToolSelection tools(dc);
    tools.selectOwned(makePen(style, width, colour));
    // As given also means unsorted. An exact of -1 still gets the sorted, widened box here, while
    // RECTANGLEABS and ELLIPSEABS take any nonzero value as exact.
    const gdi::RECT box =
        exact >= 1 ? gdi::RECT{left, top, right, bottom} : drawingRect(left, top, right, bottom, false);
    gdi::Arc(dc, box.left, box.top, box.right, box.bottom, xStart, yStart, xEnd, yEnd);
    gdi::SetPixel(dc, xEnd, yEnd, colourRef(colour));
}

void CHORDABS(int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
              int32_t xEnd, int32_t yEnd, int32_t colour, int32_t fillColour, int32_t style, int32_t width)
{
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreateSolidBrush(colourRef(fillColour)));
    tools.selectOwned(makePen(style, width, colour));
    // The box goes to GDI as passed, neither sorted nor widened by a pixel.
    gdi::Chord(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void POLYLINEABS(int32_t dc, const int32_t* points, int32_t lastIndex, int32_t colour, int32_t fillColour,
                 int32_t style, int32_t width)
{
    if (!points || lastIndex < 0) return;
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreateSolidBrush(colourRef(fillColour)));
    tools.selectOwned(makePen(style, width, colour));
    // lastIndex is the index of the last point, so 2 means three points and six integers. Polygon
    // joins the last point to the first and fills the figure.
    const std::vector<gdi::POINT>& polygon = polygonPoints(points, lastIndex + 1);
    gdi::Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
}

void LINEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t style,
             int32_t width, int32_t noEndPixel)
{
    ToolSelection tools(dc);
    tools.selectOwned(makePen(style, width, colour));
    drawSegment(dc, x1, y1, x2, y2);
    // LineTo leaves out the end pixel, so it is set separately unless the caller asks for it to
    // stay out.
    if (noEndPixel == 0) gdi::SetPixel(dc, x2, y2, colourRef(colour));
}

void STRAIGHTLINEABS(int32_t dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t width,
                     int32_t dash, int32_t gap)
{
    ToolSelection tools(dc);
    tools.selectOwned(makePen(gdi::PS_SOLID, width, colour));
    // A line that is not horizontal is drawn as a vertical at x1, and x2 is ignored. The ends are
    // put in rising order because drawDashes only steps upwards.
    if (y1 == y2) {
        if (x2 < x1) std::swap(x1, x2);
        drawDashes(dc, true, y1, x1, x2, dash, gap);
    } else {
        if (y2 < y1) std::swap(y1, y2);
        drawDashes(dc, false, x1, y1, y2, dash, gap);
    }
}

// Rectangles touch when a corner of one lies inside the other, edges included;
// two bars crossing without holding a corner of each other do not count.
int32_t INTERSECTRECTSHORT(const int32_t* a, const int32_t* b)
{
    if (!a || !b) return 0;
    // Sorted but not widened, so the edges count exactly: (0, 0, 10, 10) and (10, 10, 20, 20)
    // touch at (10, 10) and answer -1, while a second box starting at (11, 11) answers 0.
    const gdi::RECT ra = drawingRect(a[0], a[1], a[2], a[3], true);
    const gdi::RECT rb = drawingRect(b[0], b[1], b[2], b[3], true);
    const auto inside = [](int32_t x, int32_t y, const gdi::RECT& r) {
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    };
    const bool touch = inside(ra.left, ra.top, rb) || inside(ra.right, ra.bottom, rb) ||
                       inside(rb.left, rb.top, ra) || inside(rb.right, rb.bottom, ra);
    return touch ? -1 : 0;
}

int32_t CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(int32_t object, int32_t toFilled, int32_t fillColour)
{
    DrawingObjectArray* objects = drawingObjects(kDiagramObjectSet);
    rw::DRAWINGOBJECT* target = objects ? objects->at(object) : nullptr;
    if (!target) return 0;
    const int32_t type = CONVERTDRAWINGOBJECTFILLEDTYPE(target->ObjectType, toFilled);
    if (type == 0) return 0;
    target->ObjectType = type;
    // A negative colour keeps the object's own fill colour, as does a change to outline. The
    // diagram is not marked as modified here; that is left to the caller.
    if (toFilled != 0 && fillColour >= 0) target->FillColor = fillColour;
    return type;
}
