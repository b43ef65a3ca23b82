#pragma once
// The one rasterisation behind every line and figure (internal). Figures are
// worked out as pixel sets with integer rules, not painted through QPainter's
// path filler, so that:
// - a line lights the same pixels whichever way it runs;
// - an ellipse, round rectangle, arc or chord on a box is symmetric about the
//   box's centre lines and never inks outside left..right-1, top..bottom-1;
// - an arc and a chord use the very outline pixels of the ellipse on their box;
// - a polygon's edges are the pixels LineTo lights between the same points;
// - a wide pen is a disc stamped on every pixel of the one-pixel path, so it is
//   centred on it (an even width leans outward on figures, down-right on lines).

#include "platform/gdi/gdi_types.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace gdi::detail {

// What a drawing step puts on a pixel; a stronger kind wins where they meet.
enum class Paint : std::uint8_t { None = 0, Fill = 1, Gap = 2, Ink = 3 };

// One row of a filled area: pixels left..right inclusive.
struct Span {
    int y;
    int left;
    int right;
};
using Spans = std::vector<Span>;

// The pixels a drawing step paints, over a fixed rectangle of the device.
class Coverage {
public:
    explicit Coverage(const QRect& bounds);
    const QRect& bounds() const { return bounds_; }
    // Marks a pixel; pixels outside the bounds are ignored.
    void mark(int x, int y, Paint paint);
    void mark(const QPoint& p, Paint paint) { mark(p.x(), p.y(), paint); }
    // Marks every pixel of `span` (clipped to the bounds).
    void mark(const Span& span, Paint paint);
    Paint at(int x, int y) const;
    // The marks of row `y` from x = bounds().left(); `y` must lie within the bounds.
    const Paint* row(int y) const
    {
        return &cells_[static_cast<std::size_t>(y - bounds_.top()) * bounds_.width()];
    }
    // The smallest rectangle holding every marked pixel.
    const QRect& marked() const { return marked_; }

private:
    void extendMarked(int left, int top, int right, int bottom);

    QRect bounds_;
    QRect marked_;
    std::vector<Paint> cells_;
};

// The pixels of a one-pixel line from `from` to `to`, both ends included, in
// order from `from`. The set does not depend on the direction: each pixel is
// the nearest to the ideal line on its row or column, ties towards up-left.
std::vector<QPoint> linePixels(const QPoint& from, const QPoint& to);

// Filled areas of the box figures (box = the pixels the figure may cover).
Spans rectangleSpans(const QRect& box);
Spans ellipseSpans(const QRect& box);
// Corners are quarters of a cornerWidth x cornerHeight ellipse (clamped to the box).
Spans roundRectSpans(const QRect& box, int cornerWidth, int cornerHeight);
// Pixels of the closed polygon by the alternate rule: a pixel is inside when
// its corner point (x, y) is, left and top edges included, right and bottom not.
Spans polygonSpans(const std::vector<QPoint>& points);

// The outline of a box figure's area (one span per row, rows consecutive): its
// pixels with a 4-neighbour outside it, in order around `centre2` (twice the
// centre, device pixels) counter-clockwise from three o'clock as the screen shows it.
// With `near` set, only its pixels, in the same order.
std::vector<QPoint> outlinePixels(const Spans& area, const QPoint& centre2, const QRect& near = QRect());
// The outline of the rectangle `box` in the order outlinePixels gives about its
// centre, walked along the sides instead of sorted by angle.
std::vector<QPoint> rectangleOutline(const QRect& box);
// The pixels of a box figure's area that are not on its outline.
Spans interiorSpans(const Spans& area);

// The pen as the rasteriser sees it.
struct PenShape {
    int width = 1;
    std::vector<int> dashes; // on/off lengths of a one-pixel pen; empty: solid
    bool opaqueGaps = false; // gaps painted with the background colour
};

// How an even-width pen leans off its one-pixel path.
struct Lean {
    bool outward = false; // away from `centre2` (figures); otherwise down-right (lines)
    QPoint centre2;
};

// The mark a one-pixel pen puts on each pixel of a path of `pixels`, in path
// order: Ink on its dashes, on its gaps Gap when they are opaque, else None.
std::vector<Paint> dashMarks(std::size_t pixels, const PenShape& pen);

// Strokes an ordered one-pixel path: dashes run along it in order; a wider pen
// is solid and stamps its disc on every pixel.
void strokePath(Coverage& coverage, const std::vector<QPoint>& path, const PenShape& pen, const Lean& lean);

// The pixels of a 8 x 8 hatch tile anchored at device (0, 0) that carry the hatch colour.
bool hatchInk(int x, int y);

} // namespace gdi::detail
