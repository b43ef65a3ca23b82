#include "platform/gdi/canvas.h"


namespace gdi::detail {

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
        image_ = &bitmap->image;
    }
    if (image_ && image_->format() != QImage::Format_RGB32) image_ = nullptr; // pixels are read as 32-bit RGB
}

QRect Canvas::bounds() const
{
    if (dc_.surface) return dc_.surface->bounds();
    return image_ ? image_->rect() : QRect();
}

QRect Canvas::clipArea() const
{
    return dc_.clip ? bounds() & *dc_.clip : bounds();
}

void Canvas::paintCoverage(const Coverage& coverage)
{
    const QRect area = coverage.marked() & clipArea();
    if (area.isEmpty()) return;
    const QImage painted = colouredPixels(coverage, area);
    if (dc_.rop2 == R2_NOT && image_) {
        invert(painted, area);
    } else {
        paint(area, [&](QPainter& p) { p.drawImage(area.topLeft(), painted); });
    }
    touched(area);
}

void Canvas::paintPlain(const QRect& extent, const std::function<void(QPainter&)>& draw)
{
    const QRect area = extent & clipArea();
    if (area.isEmpty()) return;
    paint(area, draw);
    touched(area);
}

void Canvas::touched(const QRect& area)
{
    if (dc_.surface && !area.isEmpty()) dc_.surface->changed(area);
}

void Canvas::paint(const QRect& area, const std::function<void(QPainter&)>& draw)
{
    auto step = [&](QPainter& painter) {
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

QImage Canvas::colouredPixels(const Coverage& coverage, const QRect& area) const
{
    ObjectTable& table = objects();
    const PenObject* pen = table.find<PenObject>(dc_.pen);
    const BrushObject* brush = table.find<BrushObject>(dc_.brush);
    const QRgb ink = toQRgb(pen ? pen->color : 0);
    const QRgb background = toQRgb(dc_.bkColor);
    const bool opaque = dc_.bkMode == OPAQUE;
    const bool hatched = brush && brush->style == BrushStyle::Hatched;
    const bool filled = brush && brush->style != BrushStyle::Null;
    const QRgb brushColour = toQRgb(brush ? brush->color : 0);

    // Every pixel is either opaque or fully transparent, so the premultiplied
    // form holds the same values and paints without a conversion.
    QImage painted(area.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    const QRect inside = area & coverage.bounds();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(painted.scanLine(y - area.top()));
        const Paint* marks = coverage.row(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QRgb& out = row[x - area.left()];
            switch (marks[x - coverage.bounds().left()]) {
            case Paint::None: break;
            case Paint::Ink: out = ink; break;
            case Paint::Gap: out = background; break;
            case Paint::Fill:
                if (!filled) break;
                if (!hatched || hatchInk(x, y)) out = brushColour;
                else if (opaque) out = background;
                break;
            }
        }
    }
    return painted;
}

// Every painted pixel is inverted once, however often outline and fill met on it.
void Canvas::invert(const QImage& painted, const QRect& area)
{
    for (int y = 0; y < area.height(); ++y) {
        const auto* covered = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        auto* pixels = reinterpret_cast<QRgb*>(image_->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            if (qAlpha(covered[x]) != 0) pixels[x] ^= 0x00FFFFFF;
    }
}

} // namespace gdi::detail
