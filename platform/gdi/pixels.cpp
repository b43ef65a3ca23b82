// Single pixels and block transfers, done on the pixels directly so that every
// value read back is exactly the value written.

#include "platform/gdi/canvas.h"

#include <cstring>
#include <vector>

namespace gdi {

using namespace detail;

namespace {

using PixelOp = QRgb (*)(QRgb source, QRgb destination);

QRgb copyPixel(QRgb source, QRgb) { return source; }
QRgb andPixel(QRgb source, QRgb destination) { return source & destination; }
// Two opaque alphas cancel under XOR, so alpha is put back: white with white gives 0, stored as
// 0xFF000000, opaque black. AND needs no such step, as 0xFF & 0xFF stays 0xFF.
QRgb xorPixel(QRgb source, QRgb destination) { return (source ^ destination) | 0xFF000000; }

PixelOp pixelOp(std::uint32_t rop)
{
    switch (rop) {
    case SRCCOPY: return copyPixel;
    case SRCAND: return andPixel;
    case SRCINVERT: return xorPixel;
    default: return nullptr;
    }
}

const QRgb* sourceRow(const QImage& image, const QPoint& origin, int row)
{
    // The cast needs 32-bit pixels. The caller must keep origin and row inside the image, as
    // nothing is checked here; BitBlt does so by intersecting the rectangles first.
    return reinterpret_cast<const QRgb*>(image.constScanLine(origin.y() + row)) + origin.x();
}

QRgb* targetRow(QImage& image, const QRect& area, int row)
{
    return reinterpret_cast<QRgb*>(image.scanLine(area.top() + row)) + area.left();
}

void copyRows(const QImage& source, const QPoint& origin, QImage& target, const QRect& area)
{
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int row = 0; row < area.height(); ++row)
        std::memcpy(targetRow(target, area, row), sourceRow(source, origin, row), bytes);
}

template <PixelOp op>
void combineRows(const QImage& source, const QPoint& origin, QImage& target, const QRect& area)
{
    for (int row = 0; row < area.height(); ++row) {
        const QRgb* from = sourceRow(source, origin, row);
        QRgb* to = targetRow(target, area, row);
        for (int column = 0; column < area.width(); ++column) to[column] = op(from[column], to[column]);
    }
}

bool insideClip(const Canvas& canvas, int x, int y)
{
    return canvas.clipArea().contains(x, y);
}

// The device pixels of a block given by its logical corner and size.
QRect mappedBlock(const DcObject& dc, int x, int y, int width, int height)
{
    // Both corners are mapped, rather than one corner and a size, so blocks that touch in logical
    // units share the same mapped edge and leave no gap through rounding.
    const QPoint a = dc.mapping.toDevice(x, y);
    const QPoint b = dc.mapping.toDevice(x + width, y + height);
    // QRect(a, b) includes both corners, but b lies one past the block. Corners (10, 10) and (15,
    // 15) span 6 pixels, and the adjustment leaves 10 to 14, which is 5. Equal corners end up
    // empty.
    return QRect(a, b).normalized().adjusted(0, 0, -1, -1);
}

} // namespace

COLORREF SetPixel(HDC dcHandle, int xLogical, int yLogical, COLORREF color)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return CLR_INVALID;
    const QPoint at = dc->mapping.toDevice(xLogical, yLogical);
    const int x = at.x(), y = at.y();
    Canvas canvas(*dc);
    if (!canvas.valid() || !insideClip(canvas, x, y)) return CLR_INVALID;
    color &= 0xFFFFFF;
    // With an image the value is written directly, so GetPixel can read back exactly this colour;
    // touched() then reports the changed pixel. Without one the pixel is painted as a 1 by 1
    // rectangle.
    if (QImage* image = canvas.image()) {
        image->setPixel(x, y, toQRgb(color));
        canvas.touched(QRect(x, y, 1, 1));
    } else {
        canvas.paintPlain(QRect(x, y, 1, 1), [&](QPainter& p) { p.fillRect(QRect(x, y, 1, 1), QColor::fromRgb(toQRgb(color))); });
    }
    return color;
}

COLORREF GetPixel(HDC dcHandle, int xLogical, int yLogical)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    if (!dc) return CLR_INVALID;
    const QPoint at = dc->mapping.toDevice(xLogical, yLogical);
    Canvas canvas(*dc);
    // A context without an image has no pixels to read and gives CLR_INVALID, the same as a point
    // outside the clip.
    if (!canvas.image() || !insideClip(canvas, at.x(), at.y())) return CLR_INVALID;
    return fromQRgb(canvas.image()->pixel(at));
}

BOOL BitBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int xSource,
            int ySource, std::uint32_t rop)
{
    const PixelOp op = pixelOp(rop);
    DcObject* destinationDc = objects().find<DcObject>(destinationHandle);
    DcObject* sourceDc = objects().find<DcObject>(sourceHandle);
    if (!op || !destinationDc || !sourceDc || width < 0 || height < 0) return 0;
    Canvas destination(*destinationDc);
    Canvas source(*sourceDc);
    if (!destination.valid() || !source.image()) return 0;

    // Both blocks in device pixels; a block whose mapped size differs is
    // stretched to the destination's (nearest pixel).
    const QRect to = mappedBlock(*destinationDc, x, y, width, height);
    const QRect of = mappedBlock(*sourceDc, xSource, ySource, width, height);
    QImage stretched;
    const QImage* sourcePixels = source.image();
    QPoint sourceAt = of.topLeft();
    // The stretched image holds just the block, so reading starts at (0, 0). It is also separate
    // from the target, so the self-copy case below does not arise for it.
    if (to.size() != of.size()) {
        stretched = source.image()->copy(of).scaled(to.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        sourcePixels = &stretched;
        sourceAt = QPoint(0, 0);
    }

    // The part of the block that exists in the source and may be drawn in the destination.
    const QPoint shift = to.topLeft() - sourceAt;
    // Example: a 50 by 30 block from (10, 20) to (100, 50) has shift (90, 30). A 40 by 40 source
    // then covers x 90 to 129 and y 30 to 69, leaving x 100 to 129 and y 50 to 69; `from` is x 10
    // to 39, y 20 to 39.
    const QRect area = to & destination.clipArea() & sourcePixels->rect().translated(shift);
    if (area.isEmpty()) return 1;
    const QRect from = area.translated(-shift);
    QImage* target = destination.image();
    if (!target) {
        // AND and XOR need the destination's pixels, which cannot be read here, so only a plain
        // copy can go through the painter.
        if (op != copyPixel) return 0;
        const QImage block = sourcePixels->copy(from);
        destination.paintPlain(area, [&](QPainter& p) { p.drawImage(area.topLeft(), block); });
        return 1;
    }
    // A context copying onto itself reads from a copy of the block.
    QImage block;
    const QImage* sourceImage = sourcePixels;
    QPoint origin = from.topLeft();
    // Source and target rows may overlap here: memcpy does not allow that, and the combining loops
    // would read pixels they had already changed.
    if (sourceImage == target) {
        block = sourceImage->copy(from);
        sourceImage = &block;
        origin = QPoint(0, 0);
    }
    if (op == copyPixel) {
        copyRows(*sourceImage, origin, *target, area);
    } else if (op == andPixel) {
        combineRows<andPixel>(*sourceImage, origin, *target, area);
    } else {
        combineRows<xorPixel>(*sourceImage, origin, *target, area);
    }
    destination.touched(area);
    return 1;
}

} // namespace gdi
