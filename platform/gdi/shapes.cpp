// Figures and lines.

#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cmath>

namespace gdi {

using namespace detail;

namespace {

// How far a figure's pen reaches beyond its outline.
int penReach(const DcObject& dc)
{
    const PenObject* pen = objects().find<PenObject>(dc.pen);
    return pen && pen->width > 1 ? pen->width / 2 + 1 : 0;
}

// Draws a figure through the canvas of `dcHandle`; false for a bad context.
bool drawFigure(HDC dcHandle, const QRect& outline, const std::function<void(QPainter&)>& draw)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return false;
    Canvas canvas(*dc);
    if (!canvas.valid()) return false;
    const int reach = penReach(*dc);
    canvas.drawFigure(outline.adjusted(-reach, -reach, reach, reach), draw);
    return true;
}

// The path of an outline that covers box.left..box.right: Qt's aliased outline
// of a rectangle w by h covers w + 1 pixels, and its pen-less fill w pixels, which
// is the drawing rule of the box figures (a null pen fills one pixel less).
QRectF outlinePath(const QRect& box)
{
    return QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1);
}

// Angle in degrees, counter-clockwise from three o'clock, of the ellipse point on
// the radial from the box's centre through (x, y), as Qt's arc angles count it.
double ellipseAngle(const QRectF& box, int x, int y)
{
    const QPointF centre = box.center();
    const double dx = (x - centre.x()) / (box.width() / 2);
    const double dy = (centre.y() - y) / (box.height() / 2);
    return std::atan2(dy, dx) * 180.0 / M_PI;
}

struct ArcAngles {
    int start16;
    int span16;
};

ArcAngles arcAngles(const QRectF& box, int xStart, int yStart, int xEnd, int yEnd)
{
    const double start = ellipseAngle(box, xStart, yStart);
    double span = ellipseAngle(box, xEnd, yEnd) - start;
    while (span <= 0) span += 360.0; // equal radials make a whole ellipse
    return {static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16))};
}

bool isFlat(const QRect& box) { return box.width() < 2 || box.height() < 2; }

struct LinePixels {
    QPolygon ink;
    QPolygon gaps;
};

// The pixels of a one-pixel line from `from` towards `to`, end pixel left out,
// stepped the same way whichever way the line runs, split by the pen's dashes.
LinePixels thinLinePixels(QPoint from, QPoint to, int style)
{
    const QVector<int> dashes = dashPattern(style);
    int dashIndex = 0;
    int dashLeft = dashes.isEmpty() ? 0 : dashes[0];
    LinePixels pixels;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    while (p != to) {
        (dashIndex % 2 == 0 ? pixels.ink : pixels.gaps) << p;
        if (!dashes.isEmpty() && --dashLeft == 0) {
            dashIndex = (dashIndex + 1) % static_cast<int>(dashes.size());
            dashLeft = dashes[dashIndex];
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (doubled <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    return pixels;
}

} // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    const QRect box = normalisedRect(left, top, right, bottom);
    if (box.isEmpty()) return 0;
    return drawFigure(dc, box, [&](QPainter& p) { p.drawRect(outlinePath(box)); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    const QRect box = normalisedRect(left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawFigure(dc, box, [&](QPainter& p) { p.drawEllipse(outlinePath(box)); });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    const QRect box = normalisedRect(left, top, right, bottom);
    if (isFlat(box)) return 0;
    return drawFigure(dc, box, [&](QPainter& p) {
        p.drawRoundedRect(outlinePath(box), std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
    });
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const QRect box = normalisedRect(left, top, right, bottom);
    if (isFlat(box)) return 0;
    const QRectF path = outlinePath(box);
    const ArcAngles angles = arcAngles(path, xStart, yStart, xEnd, yEnd);
    return drawFigure(dc, box, [&](QPainter& p) { p.drawArc(path, angles.start16, angles.span16); });
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const QRect box = normalisedRect(left, top, right, bottom);
    if (isFlat(box)) return 0;
    const QRectF path = outlinePath(box);
    const ArcAngles angles = arcAngles(path, xStart, yStart, xEnd, yEnd);
    return drawFigure(dc, box, [&](QPainter& p) { p.drawChord(path, angles.start16, angles.span16); });
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!points || count < 2) return 0;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    const QRect extent = polygon.boundingRect().adjusted(0, 0, 1, 1);
    return drawFigure(dc, extent, [&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); });
}

BOOL MoveToEx(HDC dcHandle, int x, int y, POINT* previous)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return 1;
}

BOOL LineTo(HDC dcHandle, int x, int y)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return 0;
    const QPoint from(dc->position.x, dc->position.y);
    const QPoint to(x, y);
    dc->position = POINT{x, y};
    const QRect extent(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                       QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    if (penReach(*dc) > 0) return drawFigure(dcHandle, extent, [&](QPainter& p) { p.drawLine(from, to); });

    const PenObject* pen = objects().find<PenObject>(dc->pen);
    if (!pen || pen->style == PS_NULL) return 1;
    const LinePixels pixels = thinLinePixels(from, to, pen->style);
    const bool opaqueGaps = dc->bkMode == OPAQUE && !pixels.gaps.isEmpty();
    return drawFigure(dcHandle, extent, [&](QPainter& p) {
        QPen dot(p.pen().color(), 1);
        dot.setCosmetic(true);
        p.setPen(dot);
        p.drawPoints(pixels.ink);
        if (opaqueGaps) {
            dot.setColor(p.background().color());
            p.setPen(dot);
            p.drawPoints(pixels.gaps);
        }
    });
}

} // namespace gdi
