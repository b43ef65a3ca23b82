// Figures and lines, worked out by the rasteriser (raster.h) and painted by the canvas.

#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gdi {

using namespace detail;

namespace {

// A pen's width in device pixels: a logical width mapped, 0 one pixel.
int deviceWidth(const DcObject& dc, const PenObject& pen) { return std::max(1, dc.mapping.deviceLength(pen.width)); }

// The selected pen as the rasteriser takes it; nothing for the null pen.
std::optional<PenShape> penShape(const DcObject& dc)
{
    const PenObject* pen = objects().find<PenObject>(dc.pen);
    if (!pen || pen->style == PS_NULL) return std::nullopt;
    PenShape shape;
    shape.width = deviceWidth(dc, *pen);
    if (shape.width == 1) {
        const QVector<int> dashes = dashPattern(pen->style);
        shape.dashes.assign(dashes.begin(), dashes.end());
        shape.opaqueGaps = dc.bkMode == OPAQUE && !shape.dashes.empty();
    }
    return shape;
}

// Coverage for `extent` and a pen of `penWidth` around it, cut to the pixels
// the context may change: a figure far larger than its device (a probe of one
// pixel, a window showing part of a long frame) marks only what can show.
Coverage coverageAround(DcObject& dc, const QRect& extent, int penWidth)
{
    return Coverage(extent.adjusted(-penWidth, -penWidth, penWidth, penWidth) & Canvas(dc).clipArea());
}

// Twice the centre of a box, so that half pixels stay whole numbers.
QPoint doubledCentre(const QRect& box)
{
    return QPoint(2 * box.left() + box.width() - 1, 2 * box.top() + box.height() - 1);
}

// Paints `coverage` on the device context; false for a bad or pixel-less context.
bool paintOn(DcObject& dc, const Coverage& coverage)
{
    Canvas canvas(dc);
    if (!canvas.valid()) return false;
    canvas.paintCoverage(coverage);
    return true;
}

// The angle of (x, y) seen from a doubled centre, counter-clockwise from three
// o'clock as the screen shows it, in [0, 2 pi).
double angleFrom(const QPoint& centre2, int x2, int y2)
{
    const double a = std::atan2(static_cast<double>(centre2.y() - y2), static_cast<double>(x2 - centre2.x()));
    return a < 0 ? a + 2 * M_PI : a;
}

// The radials of an arc: angle of the start and the counter-clockwise span to
// the end, a whole turn when they are the same.
struct ArcRange {
    double from;
    double span;
    bool whole() const { return span >= 2 * M_PI; }
};

ArcRange arcRange(const QPoint& centre2, const QPoint& start, const QPoint& end)
{
    const double from = angleFrom(centre2, 2 * start.x(), 2 * start.y());
    double span = angleFrom(centre2, 2 * end.x(), 2 * end.y()) - from;
    if (span <= 0) span += 2 * M_PI;
    return {from, span};
}

// The part of an ellipse's outline within `range`, in order from its start.
std::vector<QPoint> arcOf(const std::vector<QPoint>& outline, const QPoint& centre2, const ArcRange& range)
{
    std::vector<std::pair<double, QPoint>> picked;
    for (const QPoint& p : outline) {
        double along = angleFrom(centre2, 2 * p.x(), 2 * p.y()) - range.from;
        if (along < 0) along += 2 * M_PI;
        if (along <= range.span) picked.emplace_back(along, p);
    }
    std::stable_sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QPoint> arc;
    arc.reserve(picked.size());
    for (const auto& entry : picked) arc.push_back(entry.second);
    return arc;
}

using AreaOf = Spans (*)(const QRect& box, int cornerWidth, int cornerHeight);

Spans rectangleArea(const QRect& box, int, int) { return rectangleSpans(box); }
Spans ellipseArea(const QRect& box, int, int) { return ellipseSpans(box); }

// What a closed box figure is made of: its area, outline and how far it reaches.
struct BoxFigure {
    QRect box;
    std::optional<PenShape> pen;
    Spans area;
};

// A figure with the null pen covers one pixel less to the right and bottom.
BoxFigure boxFigure(const DcObject& dc, const QRect& box, AreaOf areaOf, int cornerWidth = 0, int cornerHeight = 0)
{
    BoxFigure figure{box, penShape(dc), {}};
    const QRect covered = figure.pen ? box : box.adjusted(0, 0, -1, -1);
    if (!covered.isEmpty()) figure.area = areaOf(covered, cornerWidth, cornerHeight);
    return figure;
}

void fill(Coverage& coverage, const Spans& area)
{
    for (const Span& s : area) coverage.mark(s, Paint::Fill);
}

// Fill inside the outline, then the outline stroked with the pen (or the whole area without one).
bool drawBoxFigure(DcObject& dc, const QRect& box, AreaOf areaOf, int cornerWidth = 0, int cornerHeight = 0)
{
    const BoxFigure figure = boxFigure(dc, box, areaOf, cornerWidth, cornerHeight);
    Coverage coverage = coverageAround(dc, box, figure.pen ? figure.pen->width : 0);
    if (!figure.pen) {
        fill(coverage, figure.area);
    } else {
        fill(coverage, interiorSpans(figure.area));
        const QPoint centre2 = doubledCentre(box);
        // A solid pen marks the same pixels in any order: only the outline's
        // pixels its discs can bring into the coverage are worked out.
        const int width = figure.pen->width;
        const QRect near = figure.pen->dashes.empty()
                               ? coverage.bounds().adjusted(-width, -width, width, width)
                               : QRect();
        const std::vector<QPoint> outline =
            areaOf == rectangleArea ? rectangleOutline(box) : outlinePixels(figure.area, centre2, near);
        strokePath(coverage, outline, *figure.pen, Lean{true, centre2});
    }
    return paintOn(dc, coverage);
}

// Fills the pixels of `area` on the arc's side of the chord from `first` to
// `last` (or on it); `towards2` is a doubled point far out on the arc's side.
void fillChordSide(Coverage& coverage, const Spans& area, const QPoint& first, const QPoint& last, const QPoint& towards2)
{
    auto side = [&](std::int64_t x2, std::int64_t y2) {
        const std::int64_t cross = std::int64_t{2 * (last.x() - first.x())} * (y2 - 2 * first.y()) -
                                   std::int64_t{2 * (last.y() - first.y())} * (x2 - 2 * first.x());
        return (cross > 0) - (cross < 0);
    };
    const int arcSide = side(towards2.x(), towards2.y());
    for (const Span& s : area)
        for (int x = s.left; x <= s.right; ++x) {
            const int here = side(2 * x, 2 * s.y);
            if (here == arcSide || here == 0) coverage.mark(x, s.y, Paint::Fill);
        }
}

// A doubled point well outside the box in the direction halfway along the arc.
QPoint arcMiddleFarOut(const QRect& box, const QPoint& centre2, const ArcRange& range)
{
    const double middle = range.from + range.span / 2;
    const double reach = 4.0 * std::max(box.width(), box.height());
    return QPoint(centre2.x() + static_cast<int>(std::lround(reach * std::cos(middle))),
                  centre2.y() - static_cast<int>(std::lround(reach * std::sin(middle))));
}

bool drawArcFigure(DcObject& dc, const QRect& box, const QPoint& start, const QPoint& end, bool chord)
{
    const BoxFigure figure = boxFigure(dc, box, ellipseArea);
    const QPoint centre2 = doubledCentre(box);
    Coverage coverage = coverageAround(dc, box, figure.pen ? figure.pen->width : 0);
    if (!chord && !figure.pen) return paintOn(dc, coverage);

    // The arc is cut from the outline of the same ellipse, so it lies on Ellipse's pixels.
    const ArcRange range = arcRange(centre2, start, end);
    const std::vector<QPoint> arc = arcOf(outlinePixels(figure.area, centre2), centre2, range);
    if (arc.empty()) return paintOn(dc, coverage);
    std::vector<QPoint> path = arc;
    if (chord) {
        const Spans candidates = figure.pen ? interiorSpans(figure.area) : figure.area;
        if (range.whole()) {
            fill(coverage, candidates);
        } else {
            fillChordSide(coverage, candidates, arc.front(), arc.back(), arcMiddleFarOut(box, centre2, range));
            const std::vector<QPoint> closing = linePixels(arc.back(), arc.front());
            path.insert(path.end(), closing.begin() + 1, closing.end());
        }
    }
    if (figure.pen) strokePath(coverage, path, *figure.pen, Lean{true, centre2});
    return paintOn(dc, coverage);
}

bool isFlat(const QRect& box) { return box.width() < 2 || box.height() < 2; }

QRgb penColour(const DcObject& dc)
{
    const PenObject* pen = objects().find<PenObject>(dc.pen);
    return toQRgb(pen ? pen->color : 0);
}

// Paints the path of a one-pixel pen straight onto the pixels of the canvas
// (which must have them): ink on the dashes, the background on opaque gaps.
void strokeOnto(Canvas& canvas, const DcObject& dc, const std::vector<QPoint>& path, const PenShape& pen)
{
    const std::vector<Paint> marks = dashMarks(path.size(), pen);
    std::vector<QPoint> inked, gaps;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (marks[i] == Paint::Ink) inked.push_back(path[i]);
        else if (marks[i] == Paint::Gap) gaps.push_back(path[i]);
    }
    canvas.paintPoints(inked, penColour(dc));
    canvas.paintPoints(gaps, toQRgb(dc.bkColor));
}

// A rectangle with a solid brush (or none) and a one-pixel pen (or none)
// under a copying raster operation is a few plain fills and, for a dashed pen
// on a canvas with pixels, its outline's pixels. The figure path marks and
// colours every pixel of the box one by one, which a window's redraw would
// pay for every text box it outlines.
bool isPlainRectangle(DcObject& dc)
{
    if (dc.rop2 == R2_NOT) return false;
    const BrushObject* brush = objects().find<BrushObject>(dc.brush);
    if (brush && brush->style == BrushStyle::Hatched) return false;
    const std::optional<PenShape> pen = penShape(dc);
    return !pen || (pen->width == 1 && (pen->dashes.empty() || Canvas(dc).image()));
}

bool drawPlainRectangle(DcObject& dc, const QRect& box)
{
    Canvas canvas(dc);
    if (!canvas.valid()) return false;
    const BrushObject* brush = objects().find<BrushObject>(dc.brush);
    const std::optional<PenShape> pen = penShape(dc);
    const bool filled = brush && brush->style == BrushStyle::Solid;
    // Without a pen the fill stops one pixel short on the right and bottom; a
    // dashed pen leaves its gaps unfilled.
    const QRect fillBox = !pen                 ? box.adjusted(0, 0, -1, -1)
                          : pen->dashes.empty() ? box
                                                : box.adjusted(1, 1, -1, -1);
    if (filled && !fillBox.isEmpty()) canvas.fillRect(fillBox, toQRgb(brush->color));
    if (!pen) return true;
    if (!pen->dashes.empty()) {
        strokeOnto(canvas, dc, rectangleOutline(box), *pen);
        return true;
    }
    const QRgb ink = penColour(dc);
    canvas.fillRect(QRect(box.left(), box.top(), box.width(), 1), ink);
    canvas.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), ink);
    canvas.fillRect(QRect(box.left(), box.top(), 1, box.height()), ink);
    canvas.fillRect(QRect(box.right(), box.top(), 1, box.height()), ink);
    return true;
}

// The device pixels a figure given by two logical corners may cover.
QRect deviceBox(const DcObject& dc, int left, int top, int right, int bottom)
{
    const QPoint a = dc.mapping.toDevice(left, top);
    const QPoint b = dc.mapping.toDevice(right, bottom);
    return normalisedRect(a.x(), a.y(), b.x(), b.y());
}

QPoint devicePoint(const DcObject& dc, int x, int y) { return dc.mapping.toDevice(x, y); }

} // namespace

BOOL Rectangle(HDC dcHandle, int left, int top, int right, int bottom)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QRect box = deviceBox(*dc, left, top, right, bottom);
    if (box.isEmpty()) return 0;
    if (isPlainRectangle(*dc)) return drawPlainRectangle(*dc, box);
    return drawBoxFigure(*dc, box, rectangleArea);
}

BOOL Ellipse(HDC dcHandle, int left, int top, int right, int bottom)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QRect box = deviceBox(*dc, left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawBoxFigure(*dc, box, ellipseArea);
}

BOOL RoundRect(HDC dcHandle, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QRect box = deviceBox(*dc, left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawBoxFigure(*dc, box, roundRectSpans, dc->mapping.deviceLength(cornerWidth),
                         dc->mapping.deviceLength(cornerHeight));
}

BOOL Arc(HDC dcHandle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QRect box = deviceBox(*dc, left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawArcFigure(*dc, box, devicePoint(*dc, xStart, yStart), devicePoint(*dc, xEnd, yEnd), false);
}

BOOL Chord(HDC dcHandle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QRect box = deviceBox(*dc, left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawArcFigure(*dc, box, devicePoint(*dc, xStart, yStart), devicePoint(*dc, xEnd, yEnd), true);
}

BOOL Polygon(HDC dcHandle, const POINT* points, int count)
{
    if (!points || count < 2) return 0;
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    std::vector<QPoint> corners;
    corners.reserve(static_cast<std::size_t>(count));
    QRect extent;
    for (int i = 0; i < count; ++i) {
        corners.push_back(devicePoint(*dc, points[i].x, points[i].y));
        extent |= QRect(corners.back(), QSize(1, 1));
    }
    const std::optional<PenShape> pen = penShape(*dc);
    Coverage coverage = coverageAround(*dc, extent, pen ? pen->width : 0);
    fill(coverage, polygonSpans(corners));
    if (pen) {
        // The edges are the lines LineTo draws between the corners, each ending where the next begins.
        std::vector<QPoint> path;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const std::vector<QPoint> edge = linePixels(corners[i], corners[(i + 1) % corners.size()]);
            path.insert(path.end(), edge.begin(), edge.end() - 1);
        }
        strokePath(coverage, path, *pen, Lean{});
    }
    return paintOn(*dc, coverage);
}

BOOL MoveToEx(HDC dcHandle, int x, int y, POINT* previous)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return 1;
}

// A one-pixel line leaves out its end pixel; a wider pen has round caps at both ends.
BOOL LineTo(HDC dcHandle, int x, int y)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QPoint from = devicePoint(*dc, dc->position.x, dc->position.y);
    const QPoint to = devicePoint(*dc, x, y);
    dc->position = POINT{x, y};
    const std::optional<PenShape> pen = penShape(*dc);
    if (!pen || from == to) return 1;
    std::vector<QPoint> path = linePixels(from, to);
    if (pen->width == 1) {
        path.pop_back();
        // Its pixels straight onto the canvas's: a box of coverage around a
        // long slanted line would be mostly empty.
        if (Canvas canvas(*dc); canvas.image()) {
            strokeOnto(canvas, *dc, path, *pen);
            return 1;
        }
    }
    Coverage coverage = coverageAround(*dc, QRect(from, to).normalized(), pen->width);
    strokePath(coverage, path, *pen, Lean{});
    return paintOn(*dc, coverage);
}

} // namespace gdi
