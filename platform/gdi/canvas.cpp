/*
 * Paints shapes, rectangles and points onto a device context. The constructor looks for a 32-bit
 * image to write to directly; a surface without one is painted through a QPainter. Drawing calls
 * first cut their area to clipArea() and afterwards report what they changed through touched().
 * Coverage is coloured by forEachPaintedRun(), which serves both routes: writePixels() puts its
 * runs into the image, colouredPixels() into a temporary picture.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <optional>

namespace gdi::detail {

// Lengths of dash and gap by turns, beginning with a dash; a style without a pattern gives an
// empty list.
QVector<int> dashPattern(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Right and bottom are exclusive, but QRect's corner points are inclusive, hence the - 1. Left 10
// and right 4 swap and cover columns 4 to 9; equal edges give an empty rectangle.
QRect normalisedRect(int left, int top, int right, int bottom)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

Canvas::Canvas(DcObject& dc) : dc_(dc)
{
    if (dc_.surface) {
        image_ = dc_.surface->image();
    } else if (BitmapObject* bitmap = objects().find<BitmapObject>(dc_.bitmap)) {
        // The bitmap's image is pointed at, not copied, so the object must outlive the canvas.
        image_ = &bitmap->image;
    }
    // A surface is then painted through its painter, while a bitmap is left with empty bounds, so
    // nothing is drawn on it.
    if (image_ && image_->format() != QImage::Format_RGB32) image_ = nullptr; // pixels are read as 32-bit RGB
}

QRect Canvas::bounds() const
{
    if (dc_.surface) return dc_.surface->bounds();
    return image_ ? image_->rect() : QRect();
}

QRect Canvas::clipArea() const
{
    // The direct pixel writes make no range check of their own; they rely on areas having been cut
    // to this rectangle.
    return dc_.clip ? bounds() & *dc_.clip : bounds();
}

void Canvas::paintCoverage(const Coverage& coverage)
{
    const QRect area = coverage.marked() & clipArea();
    if (area.isEmpty()) return;
    if (image_) {
        writePixels(coverage, area);
    } else {
        const QImage painted = colouredPixels(coverage, area);
        paint(area, [&](QPainter& p) { p.drawImage(area.topLeft(), painted); });
    }
    touched(area);
}

void Canvas::paintPlain(const QRect& extent, const std::function<void(QPainter&)>& draw)
{
    // The painter is clipped to this area, so anything `draw` puts outside `extent` is lost.
    const QRect area = extent & clipArea();
    if (area.isEmpty()) return;
    paint(area, draw);
    touched(area);
}

void Canvas::fillRect(const QRect& rect, QRgb colour)
{
    const QRect area = rect & clipArea();
    if (area.isEmpty()) return;
    if (image_) {
        // Passing false makes the fill ignore the R2_NOT mode, unlike coverage and points.
        for (int y = area.top(); y <= area.bottom(); ++y) writeRun(y, area.left(), area.right(), colour, false);
    } else {
        paint(area, [&](QPainter& p) { p.fillRect(area, QColor(colour)); });
    }
    touched(area);
}

void Canvas::paintPoints(const std::vector<QPoint>& points, QRgb colour)
{
    if (!image_) return;
    const QRect clip = clipArea();
    const bool invert = dc_.rop2 == R2_NOT;
    // bits() detaches an image whose data is shared, so it is called once before the loop and not
    // for each point.
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    // The box starts inside out, so the first point sets all four sides. For clip columns 0 to 9,
    // left starts at 10 and right at -1; if no point falls inside, left stays greater and nothing
    // is reported.
    int left = clip.right() + 1, top = clip.bottom() + 1, right = clip.left() - 1, bottom = clip.top() - 1;
    for (const QPoint& p : points) {
        if (!clip.contains(p)) continue;
        QRgb& pixel = reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()];
        // The mask flips red, green and blue and leaves the top byte alone. A pixel listed twice
        // is inverted twice and gets its old colour back.
        pixel = invert ? pixel ^ 0x00FFFFFF : colour;
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    if (left <= right) touched(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Canvas::touched(const QRect& area)
{
    if (dc_.surface && !area.isEmpty()) dc_.surface->changed(area);
}

void Canvas::paint(const QRect& area, const std::function<void(QPainter&)>& draw)
{
    auto step = [&](QPainter& painter) {
        // The surface supplies the painter, so its state is put back after the step, and the clip
        // is intersected to keep any limit already set on it.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(area, Qt::IntersectClip);
        draw(painter);
        painter.restore();
    };
    if (dc_.surface) {
        dc_.surface->paint(step);
    } else if (image_) {
        QPainter painter(image_);
        step(painter);
    }
}

namespace {

// The colours a drawing step paints its marks in, from the selected pen and
// brush and the background settings.
struct MarkColours {
    QRgb ink;
    QRgb background;
    QRgb brush;
    bool opaque;
    bool hatched;
    bool filled;

    // The colour of a mark that is the same on every pixel; none for a mark
    // that paints nothing or a hatch (which depends on the pixel).
    std::optional<QRgb> plain(Paint mark) const
    {
        switch (mark) {
        case Paint::Ink: return ink;
        case Paint::Gap: return background;
        case Paint::Fill:
            if (filled && !hatched) return brush;
            return std::nullopt;
        case Paint::None: break;
        }
        return std::nullopt;
    }
    std::optional<QRgb> hatch(int x, int y) const
    {
        // The brush colour serves as hatch ink; between the lines the background shows only in
        // opaque mode, otherwise the pixel is left as it was.
        if (hatchInk(x, y)) return brush;
        if (opaque) return background;
        return std::nullopt;
    }
};

} // namespace

template <typename PutRun>
void Canvas::forEachPaintedRun(const Coverage& coverage, const QRect& area, PutRun putRun) const
{
    ObjectTable& table = objects();
    const PenObject* pen = table.find<PenObject>(dc_.pen);
    const BrushObject* brush = table.find<BrushObject>(dc_.brush);
    // Without a pen the ink is black; without a brush `filled` is false, so fill marks paint
    // nothing.
    const MarkColours colours{toQRgb(pen ? pen->color : 0),
                              toQRgb(dc_.bkColor),
                              toQRgb(brush ? brush->color : 0),
                              dc_.bkMode == OPAQUE,
                              brush && brush->style == BrushStyle::Hatched,
                              brush && brush->style != BrushStyle::Null};

    const QRect inside = area & coverage.bounds();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Shifted so that marks can be indexed by the device's x, which must stay within the
        // coverage bounds; `inside` ensures that.
        const Paint* marks = coverage.row(y) - coverage.bounds().left();
        for (int x = inside.left(); x <= inside.right();) {
            const Paint mark = marks[x];
            // Equal neighbouring marks go out as one run: ink in columns 5 and 6, then a gap in 7
            // to 9, gives 5 to 6 and 7 to 9. A hatched fill is split into single pixels, since its
            // colour changes within the run.
            int end = x;
            while (end < inside.right() && marks[end + 1] == mark) ++end;
            if (mark == Paint::Fill && colours.filled && colours.hatched) {
                for (int h = x; h <= end; ++h)
                    if (const std::optional<QRgb> colour = colours.hatch(h, y)) putRun(y, h, h, *colour);
            } else if (const std::optional<QRgb> colour = colours.plain(mark)) {
                putRun(y, x, end, *colour);
            }
            x = end + 1;
        }
    }
}

QImage Canvas::colouredPixels(const Coverage& coverage, const QRect& area) const
{
    // Every pixel is either opaque or fully transparent, so the premultiplied
    // form holds the same values and paints without a conversion.
    QImage painted(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels no run reaches stay transparent, so what the surface already shows remains visible
    // there.
    painted.fill(Qt::transparent);
    forEachPaintedRun(coverage, area, [&](int y, int left, int right, QRgb colour) {
        // The picture's first pixel is the area's top left corner; shifting the row pointer lets
        // device x be used unchanged.
        QRgb* row = reinterpret_cast<QRgb*>(painted.scanLine(y - area.top())) - area.left();
        std::fill(row + left, row + right + 1, colour);
    });
    return painted;
}

// Every painted pixel is opaque, so its colour goes straight into the image
// (no painter, no blending); R2_NOT inverts it once, however often outline
// and fill met on it.
void Canvas::writePixels(const Coverage& coverage, const QRect& area)
{
    const bool invert = dc_.rop2 == R2_NOT;
    forEachPaintedRun(coverage, area,
                      [&](int y, int left, int right, QRgb colour) { writeRun(y, left, right, colour, invert); });
}

void Canvas::writeRun(int y, int left, int right, QRgb colour, bool invert)
{
    QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(y));
    if (!invert) {
        // `right` is itself painted, whereas std::fill stops before its end, hence the + 1.
        std::fill(row + left, row + right + 1, colour);
        return;
    }
    for (int x = left; x <= right; ++x) row[x] ^= 0x00FFFFFF;
}

} // namespace gdi::detail
