#include "platform/gdi/canvas.h"

#include <QPen>

namespace gdi::detail {
namespace {

QPen qtPen(const PenObject* pen)
{
    if (!pen || pen->style == PS_NULL) return QPen(Qt::NoPen);
    QPen result{QColor::fromRgb(toQRgb(pen->color))};
    if (pen->width > 1) {
        // Wide pens draw solid with round ends, whatever their style.
        result.setWidth(pen->width);
        result.setCapStyle(Qt::RoundCap);
        result.setJoinStyle(Qt::RoundJoin);
        return result;
    }
    // One-pixel pens; dash lengths in pixels.
    result.setWidth(1);
    result.setCosmetic(true);
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    const QVector<int> dashes = dashPattern(pen->style);
    if (!dashes.isEmpty()) result.setDashPattern(QVector<qreal>(dashes.begin(), dashes.end()));
    return result;
}

QBrush qtBrush(const BrushObject* brush)
{
    if (!brush || brush->style == BrushStyle::Null) return QBrush(Qt::NoBrush);
    const QColor color = QColor::fromRgb(toQRgb(brush->color));
    return brush->style == BrushStyle::Hatched ? QBrush(color, Qt::DiagCrossPattern) : QBrush(color);
}

} // namespace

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

void Canvas::drawFigure(const QRect& extent, const std::function<void(QPainter&)>& draw)
{
    const QRect area = extent & clipArea();
    if (area.isEmpty()) return;
    if (dc_.rop2 == R2_NOT && image_) {
        invertCovered(area, draw);
    } else {
        paint(Ink::Figure, area, draw);
    }
    touched(area);
}

void Canvas::drawText(const QRect& extent, const std::function<void(QPainter&)>& draw)
{
    const QRect area = extent & clipArea();
    if (area.isEmpty()) return;
    paint(Ink::Text, area, draw);
    touched(area);
}

void Canvas::paintPlain(const QRect& extent, const std::function<void(QPainter&)>& draw)
{
    const QRect area = extent & clipArea();
    if (area.isEmpty()) return;
    paint(Ink::Plain, area, draw);
    touched(area);
}

void Canvas::touched(const QRect& area)
{
    if (dc_.surface && !area.isEmpty()) dc_.surface->changed(area);
}

void Canvas::paint(Ink ink, const QRect& area, const std::function<void(QPainter&)>& draw)
{
    auto step = [&](QPainter& painter) {
        painter.save();
        configure(painter, ink, QPoint(0, 0));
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

void Canvas::configure(QPainter& painter, Ink ink, const QPoint& origin) const
{
    ObjectTable& table = objects();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBackgroundMode(dc_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.setBackground(QColor::fromRgb(toQRgb(dc_.bkColor)));
    painter.setBrushOrigin(origin);
    switch (ink) {
    case Ink::Figure:
        painter.setPen(qtPen(table.find<PenObject>(dc_.pen)));
        painter.setBrush(qtBrush(table.find<BrushObject>(dc_.brush)));
        break;
    case Ink::Text:
        painter.setPen(QColor::fromRgb(toQRgb(dc_.textColor)));
        painter.setBrush(Qt::NoBrush);
        if (FontObject* font = table.find<FontObject>(dc_.font)) painter.setFont(resolvedFont(*font));
        break;
    case Ink::Plain:
        break;
    }
}

// Renders the figure as a coverage mask first so that every covered pixel is
// inverted once, however often the outline and the fill overlap.
void Canvas::invertCovered(const QRect& area, const std::function<void(QPainter&)>& draw)
{
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.translate(-area.topLeft());
        configure(painter, Ink::Figure, QPoint(0, 0));
        draw(painter);
    }
    for (int y = 0; y < area.height(); ++y) {
        const auto* covered = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* pixels = reinterpret_cast<QRgb*>(image_->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            if (qAlpha(covered[x]) != 0) pixels[x] ^= 0x00FFFFFF;
    }
}

} // namespace gdi::detail
