#include "platform/gdi/raster.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi::detail {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// numerator / denominator (denominator > 0) rounded to the nearest integer, halves down.
int roundHalfDown(std::int64_t numerator, std::int64_t denominator)
{
    return static_cast<int>(ceilDiv(2 * numerator - denominator, 2 * denominator));
}

// The interior run of row `i` of a box figure's area (one span per row, rows
// consecutive): inside its own ends and within the rows above and below.
// Empty when left > right.
Span interiorOf(const Spans& area, std::size_t i)
{
    const Span& row = area[i];
    if (i == 0 || i + 1 == area.size()) return Span{row.y, row.left, row.left - 1};
    const Span& above = area[i - 1];
    const Span& below = area[i + 1];
    return Span{row.y, std::max({row.left + 1, above.left, below.left}), std::min({row.right - 1, above.right, below.right})};
}

// The largest |v| of parity `parity` (0 or 1) with v * v * scale <= limit, at
// least the smallest value of that parity, so no row or column of a figure is empty.
std::int64_t largestOfParity(std::int64_t limit, std::int64_t scale, int parity)
{
    auto v = static_cast<std::int64_t>(std::sqrt(static_cast<double>(limit) / static_cast<double>(scale)));
    while (v > 0 && v * v * scale > limit) --v;
    while ((v + 1) * (v + 1) * scale <= limit) ++v;
    if ((v & 1) != parity) --v;
    return std::max<std::int64_t>(v, parity);
}

// Pixel offsets of a round pen of `width` around its pixel; an even width is
// centred on the pixel's top-left corner.
std::vector<QPoint> penDisc(int width)
{
    std::vector<QPoint> disc;
    const bool even = width % 2 == 0;
    const int low = even ? -width / 2 : -(width - 1) / 2;
    const int high = even ? width / 2 - 1 : (width - 1) / 2;
    const int shift = even ? 1 : 0; // doubled distance from the disc centre
    for (int dy = low; dy <= high; ++dy)
        for (int dx = low; dx <= high; ++dx) {
            const int ex = 2 * dx + shift;
            const int ey = 2 * dy + shift;
            if (ex * ex + ey * ey <= width * width) disc.emplace_back(dx, dy);
        }
    return disc;
}

// Signs the disc offsets take on each axis for a pixel of the path: an even
// pen leans away from the centre (both ways on the centre line) or down-right.
std::vector<int> leanSigns(int doubledCoordinate, int doubledCentre, bool outward)
{
    if (!outward) return {-1};
    if (doubledCoordinate < doubledCentre) return {1};
    if (doubledCoordinate > doubledCentre) return {-1};
    return {1, -1};
}

void stampDisc(Coverage& coverage, const QPoint& p, const std::vector<QPoint>& disc, int width, const Lean& lean)
{
    if (width % 2 == 1) {
        for (const QPoint& d : disc) coverage.mark(p + d, Paint::Ink);
        return;
    }
    for (int sx : leanSigns(2 * p.x(), lean.centre2.x(), lean.outward))
        for (int sy : leanSigns(2 * p.y(), lean.centre2.y(), lean.outward))
            for (const QPoint& d : disc) coverage.mark(p.x() + sx * d.x(), p.y() + sy * d.y(), Paint::Ink);
}

} // namespace

Coverage::Coverage(const QRect& bounds)
    : bounds_(bounds.isValid() ? bounds : QRect()),
      cells_(static_cast<std::size_t>(bounds_.width()) * static_cast<std::size_t>(bounds_.height()), Paint::None)
{
}

void Coverage::mark(int x, int y, Paint paint)
{
    if (!bounds_.contains(x, y)) return;
    Paint& cell = cells_[static_cast<std::size_t>(y - bounds_.top()) * bounds_.width() + (x - bounds_.left())];
    cell = std::max(cell, paint);
    if (paint != Paint::None) extendMarked(x, y, x, y);
}

void Coverage::extendMarked(int left, int top, int right, int bottom)
{
    if (marked_.isEmpty()) {
        marked_ = QRect(QPoint(left, top), QPoint(right, bottom));
        return;
    }
    marked_.setCoords(std::min(marked_.left(), left), std::min(marked_.top(), top), std::max(marked_.right(), right),
                      std::max(marked_.bottom(), bottom));
}

void Coverage::mark(const Span& span, Paint paint)
{
    if (span.y < bounds_.top() || span.y > bounds_.bottom() || paint == Paint::None) return;
    const int left = std::max(span.left, bounds_.left());
    const int right = std::min(span.right, bounds_.right());
    if (left > right) return;
    Paint* row = &cells_[static_cast<std::size_t>(span.y - bounds_.top()) * bounds_.width()];
    for (int x = left; x <= right; ++x) row[x - bounds_.left()] = std::max(row[x - bounds_.left()], paint);
    extendMarked(left, span.y, right, span.y);
}

Paint Coverage::at(int x, int y) const
{
    if (!bounds_.contains(x, y)) return Paint::None;
    return cells_[static_cast<std::size_t>(y - bounds_.top()) * bounds_.width() + (x - bounds_.left())];
}

std::vector<QPoint> linePixels(const QPoint& from, const QPoint& to)
{
    const bool xMajor = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    // Worked out from the end with the smaller major coordinate, so both
    // directions give the same set.
    const bool forward = xMajor ? from.x() <= to.x() : from.y() <= to.y();
    const QPoint a = forward ? from : to;
    const QPoint b = forward ? to : from;
    std::vector<QPoint> pixels;
    if (xMajor) {
        const std::int64_t dx = b.x() - a.x();
        const std::int64_t dy = b.y() - a.y();
        for (int x = a.x(); x <= b.x(); ++x)
            pixels.emplace_back(x, dx == 0 ? a.y() : a.y() + roundHalfDown(dy * (x - a.x()), dx));
    } else {
        const std::int64_t dx = b.x() - a.x();
        const std::int64_t dy = b.y() - a.y();
        for (int y = a.y(); y <= b.y(); ++y) pixels.emplace_back(a.x() + roundHalfDown(dx * (y - a.y()), dy), y);
    }
    if (!forward) std::reverse(pixels.begin(), pixels.end());
    return pixels;
}

Spans rectangleSpans(const QRect& box)
{
    Spans spans;
    if (box.isEmpty()) return spans;
    for (int y = box.top(); y <= box.bottom(); ++y) spans.push_back(Span{y, box.left(), box.right()});
    return spans;
}

// In doubled coordinates about the box centre (X = 2x - (2 left + w - 1)), a
// pixel is inside when X^2 h^2 + Y^2 w^2 <= w^2 h^2: its centre lies in the
// ellipse through the middles of the box's sides. Every row and column keeps at
// least its middle pixel, so the figure touches all four sides. Both the row
// and the column rule give runs centred on the box, and a column's run is no
// shorter than the runs of the columns further out, so each row is one span:
// its own run or, when longer, the columns whose runs reach it.
Spans ellipseSpans(const QRect& box)
{
    if (box.isEmpty()) return {};
    const std::int64_t w = box.width();
    const std::int64_t h = box.height();
    const std::int64_t whole = w * w * h * h;
    const int xParity = static_cast<int>((w - 1) & 1);
    const int yParity = static_cast<int>((h - 1) & 1);
    // Half heights (doubled) of the columns from the middle outwards: |X| = xParity + 2k.
    std::vector<std::int64_t> columnReach;
    for (std::int64_t X = xParity; X <= w - 1; X += 2)
        columnReach.push_back(largestOfParity(whole - X * X * h * h, w * w, yParity));
    Spans spans;
    spans.reserve(static_cast<std::size_t>(h));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const std::int64_t Y = 2 * (y - box.top()) - (h - 1);
        std::int64_t X = largestOfParity(whole - Y * Y * w * w, h * h, xParity);
        const auto reaching = std::partition_point(columnReach.begin(), columnReach.end(),
                                                   [&](std::int64_t reach) { return reach >= std::abs(Y); });
        if (reaching != columnReach.begin())
            X = std::max<std::int64_t>(X, xParity + 2 * (reaching - columnReach.begin() - 1));
        spans.push_back(Span{y, box.left() + static_cast<int>((w - 1 - X) / 2),
                             box.left() + static_cast<int>((w - 1 + X) / 2)});
    }
    return spans;
}

Spans roundRectSpans(const QRect& box, int cornerWidth, int cornerHeight)
{
    const int cw = std::min(std::abs(cornerWidth), box.width());
    const int ch = std::min(std::abs(cornerHeight), box.height());
    if (cw < 2 || ch < 2) return rectangleSpans(box);
    // Inset of each corner row: the left end of the corner ellipse's row.
    std::vector<int> inset(static_cast<std::size_t>(ch), 0);
    for (const Span& s : ellipseSpans(QRect(0, 0, cw, ch))) inset[static_cast<std::size_t>(s.y)] = s.left;
    Spans spans;
    const int h = box.height();
    for (int i = 0; i < h; ++i) {
        int cut = 0;
        if (i < ch / 2) cut = inset[static_cast<std::size_t>(i)];
        else if (i >= h - ch / 2) cut = inset[static_cast<std::size_t>(i - (h - ch))];
        spans.push_back(Span{box.top() + i, box.left() + cut, box.right() - cut});
    }
    return spans;
}

Spans polygonSpans(const std::vector<QPoint>& points)
{
    Spans spans;
    if (points.size() < 3) return spans;
    int top = points.front().y();
    int bottom = top;
    for (const QPoint& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    std::vector<int> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            QPoint a = points[i];
            QPoint b = points[(i + 1) % points.size()];
            if (a.y() == b.y()) continue;
            if (a.y() > b.y()) std::swap(a, b);
            if (y < a.y() || y >= b.y()) continue;
            // First pixel at or right of the crossing.
            const std::int64_t dy = b.y() - a.y();
            crossings.push_back(static_cast<int>(ceilDiv(std::int64_t{a.x()} * dy + std::int64_t{y - a.y()} * (b.x() - a.x()), dy)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            if (crossings[i] < crossings[i + 1]) spans.push_back(Span{y, crossings[i], crossings[i + 1] - 1});
    }
    return spans;
}

std::vector<QPoint> outlinePixels(const Spans& area, const QPoint& centre2, const QRect& near)
{
    std::vector<std::pair<double, QPoint>> byAngle;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const Span& row = area[i];
        if (!near.isNull() && (row.y < near.top() || row.y > near.bottom())) continue;
        const Span inside = interiorOf(area, i);
        for (int x = row.left; x <= row.right; ++x) {
            if (inside.left <= inside.right && x == inside.left) x = inside.right + 1;
            if (x > row.right) break;
            if (!near.isNull() && (x < near.left() || x > near.right())) continue;
            const double a = std::atan2(centre2.y() - 2.0 * row.y, 2.0 * x - centre2.x());
            byAngle.emplace_back(a < 0 ? a + 2 * M_PI : a, QPoint(x, row.y));
        }
    }
    std::stable_sort(byAngle.begin(), byAngle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QPoint> outline;
    outline.reserve(byAngle.size());
    for (const auto& entry : byAngle) outline.push_back(entry.second);
    return outline;
}

std::vector<QPoint> rectangleOutline(const QRect& box)
{
    const QPoint centre2(2 * box.left() + box.width() - 1, 2 * box.top() + box.height() - 1);
    // A box under 3 pixels wide or high has pixels on one ray from its centre,
    // which the sort keeps in row order.
    if (box.width() < 3 || box.height() < 3) return outlinePixels(rectangleSpans(box), centre2);
    // Counter-clockwise on the screen from three o'clock: up the right side from
    // the centre row (or the row just above it), along the top leftwards, down
    // the left side, along the bottom rightwards and up the right side again.
    const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    const int startRow = static_cast<int>(floorDiv(centre2.y(), 2));
    std::vector<QPoint> outline;
    outline.reserve(static_cast<std::size_t>(2 * (box.width() + box.height()) - 4));
    for (int y = startRow; y >= top; --y) outline.emplace_back(right, y);
    for (int x = right - 1; x >= left; --x) outline.emplace_back(x, top);
    for (int y = top + 1; y <= bottom; ++y) outline.emplace_back(left, y);
    for (int x = left + 1; x <= right; ++x) outline.emplace_back(x, bottom);
    for (int y = bottom - 1; y > startRow; --y) outline.emplace_back(right, y);
    return outline;
}

Spans interiorSpans(const Spans& area)
{
    Spans inside;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const Span run = interiorOf(area, i);
        if (run.left <= run.right) inside.push_back(run);
    }
    return inside;
}

std::vector<Paint> dashMarks(std::size_t pixels, const PenShape& pen)
{
    std::vector<Paint> marks(pixels, Paint::Ink);
    if (pen.dashes.empty()) return marks;
    std::size_t dash = 0;
    int left = pen.dashes[0];
    for (Paint& mark : marks) {
        if (dash % 2 == 1) mark = pen.opaqueGaps ? Paint::Gap : Paint::None;
        if (--left == 0) {
            dash = (dash + 1) % pen.dashes.size();
            left = pen.dashes[dash];
        }
    }
    return marks;
}

void strokePath(Coverage& coverage, const std::vector<QPoint>& path, const PenShape& pen, const Lean& lean)
{
    if (pen.width > 1) {
        const std::vector<QPoint> disc = penDisc(pen.width);
        // A disc reaches less than its width from its pixel: one further off
        // marks nothing within the coverage.
        const QRect reach = coverage.bounds().adjusted(-pen.width, -pen.width, pen.width, pen.width);
        for (const QPoint& p : path)
            if (reach.contains(p)) stampDisc(coverage, p, disc, pen.width, lean);
        return;
    }
    const std::vector<Paint> marks = dashMarks(path.size(), pen);
    for (std::size_t i = 0; i < path.size(); ++i)
        if (marks[i] != Paint::None) coverage.mark(path[i], marks[i]);
}

// The tile is Qt's diagonal cross pattern, so hatches look as they always have.
bool hatchInk(int x, int y)
{
    static const QImage tile = [] {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrushOrigin(0, 0);
        painter.fillRect(image.rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
        return image;
    }();
    return qAlpha(tile.pixel(x & 7, y & 7)) != 0;
}

} // namespace gdi::detail
