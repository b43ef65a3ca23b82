#include "app/controls/persistent_picture.h"

#include "platform/gdi/gdi.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace relaywright {

PersistentPicture::PersistentPicture(QWidget* parent, int32_t background) : QWidget(parent), background_(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    dc_ = gdi::CreateCompatibleDC(0);
    bitmap_ = gdi::CreateCompatibleBitmap(dc_, 1, 1);
    previous_ = gdi::SelectObject(dc_, bitmap_);
    clear();
}

PersistentPicture::~PersistentPicture() { release(); }

const QImage* PersistentPicture::image() const { return bitmap_ != 0 ? gdi::BitmapImage(bitmap_) : nullptr; }

// The bitmap is this picture's own, made and deleted here: its pixels may be written.
QImage* PersistentPicture::pixels() { return const_cast<QImage*>(image()); }

void PersistentPicture::clear()
{
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(background_));
    const gdi::HGDIOBJ pen = gdi::SelectObject(dc_, gdi::GetStockObject(gdi::NULL_PEN));
    const gdi::HGDIOBJ old = gdi::SelectObject(dc_, brush);
    // Without a pen the fill stops one pixel short of the right and bottom.
    gdi::Rectangle(dc_, 0, 0, std::max(width(), 1) + 1, std::max(height(), 1) + 1);
    gdi::SelectObject(dc_, old);
    gdi::SelectObject(dc_, pen);
    gdi::DeleteObject(brush);
    update();
}

void PersistentPicture::paintEvent(QPaintEvent* event)
{
    const QImage* picture = image();
    if (!picture || copyIntoPaintDevice(*picture, event->region())) return;
    QPainter painter(this);
    painter.drawImage(event->rect(), *picture, event->rect());
}

namespace {

// 32 bits a pixel, where an opaque pixel reads the same in every format.
bool opaqueAlike(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The pixels of `region` of the picture copied, opaque, into `target` at
// `place` (where the picture's origin lies in it), when both are plain
// 32-bit images at one pixel a pixel and the region lies inside the target.
// False, with nothing copied, otherwise.
bool copyOpaque(const QImage& picture, QImage& target, const QRegion& region, QPoint place)
{
    const QRegion painted = picture.rect().contains(region.boundingRect()) ? region : region & picture.rect();
    if (picture.format() != QImage::Format_RGB32 || !opaqueAlike(target.format()) ||
        picture.devicePixelRatio() != 1.0 || target.devicePixelRatio() != 1.0 ||
        !target.rect().contains(painted.boundingRect().translated(place)))
        return false;
    // The rows reached without a call each (scanLine() checks for a shared copy every time).
    const QRgb* const fromBits = reinterpret_cast<const QRgb*>(picture.constBits());
    QRgb* const toBits = reinterpret_cast<QRgb*>(target.bits());
    const qsizetype fromStride = picture.bytesPerLine() / 4, toStride = target.bytesPerLine() / 4;
    for (const QRect& rect : painted)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QRgb* from = fromBits + y * fromStride + rect.left();
            QRgb* to = toBits + (y + place.y()) * toStride + rect.left() + place.x();
            for (int x = 0; x < rect.width(); ++x) to[x] = from[x] | 0xFF000000;
        }
    return true;
}

// The platforms whose windows show one backing-store image as it stands
// when flushed: X (whose server reads the image from memory it shares with
// the program, unless the connection cannot share it: the first flush is
// checked) and the offscreen one. Elsewhere a flush may hand over another
// buffer than the one written.
bool flushShowsTheImageWritten()
{
    static const bool shows = QGuiApplication::platformName() == QStringLiteral("xcb") ||
                              QGuiApplication::platformName() == QStringLiteral("offscreen");
    return shows;
}

} // namespace

// The pixels of `region` copied straight into the image the widget paints
// into (its window's backing store), when that is a plain 32-bit image at
// one pixel a pixel: a painter's set-up and end cost far more than the
// copy of the few strips a marching border repaints every tick. False, with
// nothing copied, when the widget paints anywhere else (a shared painter, a
// pixmap, a scaled screen): the caller paints through a painter.
bool PersistentPicture::copyIntoPaintDevice(const QImage& picture, const QRegion& region)
{
    QPoint offset;
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&offset);
    if (!device || device->devType() != QInternal::Image) return false;
    return copyOpaque(picture, *static_cast<QImage*>(device), region, -offset);
}

bool PersistentPicture::showAtOnce(const QRegion& region)
{
    const QImage* picture = image();
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = backingStore();
    // Pixels written past the paint cycle reach the screen only through the
    // exposed top-level window's own raster surface; painted widgets above
    // this one keep their pixels.
    if (directFlush_ == DirectFlush::Lost || !flushShowsTheImageWritten() || !picture || !handle || !store ||
        !handle->isExposed() || !isVisible() || !updatesEnabled() || nativeParentWidget() != top ||
        handle->surfaceType() != QSurface::RasterSurface || !store->paintDevice() ||
        store->paintDevice()->devType() != QInternal::Image)
        return false;
    QImage& target = *static_cast<QImage*>(store->paintDevice());
    // At a new place the paint cycle shows the pixels first: where the window
    // moved this widget's pixels itself (as Qt does for a moved widget), X
    // shows the server's moved copy there until that area is painted again.
    const QPoint place = mapTo(top, QPoint(0, 0));
    if (place != shown_.place) {
        shown_ = {};
        shown_.place = place;
        return false;
    }
    const QRegion visible = visibleRegion();
    if (region != shown_.asked || visible != shown_.visible)
        shown_ = {region, visible, place, region & visible, (region & visible).translated(place)};
    if (!copyOpaque(*picture, target, shown_.here, place)) return false;
    store->flush(shown_.onWindow, handle);
    if (directFlush_ == DirectFlush::Untried)
        directFlush_ = flushedPixelsShow(*picture, shown_.here) ? DirectFlush::Shows : DirectFlush::Lost;
    return directFlush_ == DirectFlush::Shows;
}

// Whether the screen shows the pixels of `shown` as the picture holds them
// (read back from the window once: an X connection without shared memory
// uploads only what Qt's own paint cycle marked).
bool PersistentPicture::flushedPixelsShow(const QImage& picture, const QRegion& shown)
{
    const QRect bounds = shown.boundingRect();
    const QPoint place = mapTo(window(), QPoint(0, 0));
    const QImage screen = window()->windowHandle()->screen()->grabWindow(
        window()->winId(), bounds.x() + place.x(), bounds.y() + place.y(), bounds.width(), bounds.height()).toImage();
    if (screen.size() != bounds.size()) return false;
    for (const QRect& rect : shown)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if ((screen.pixel(x - bounds.x(), y - bounds.y()) | 0xFF000000) != (picture.pixel(x, y) | 0xFF000000))
                    return false;
    return true;
}

void PersistentPicture::resizeEvent(QResizeEvent*) { fitImage(); }

void PersistentPicture::fitImage()
{
    const QImage* current = image();
    if (current && current->size() == size().expandedTo(QSize(1, 1))) return;
    release();
    dc_ = gdi::CreateCompatibleDC(0);
    bitmap_ = gdi::CreateCompatibleBitmap(dc_, std::max(width(), 1), std::max(height(), 1));
    previous_ = gdi::SelectObject(dc_, bitmap_);
    clear();
}

void PersistentPicture::release()
{
    if (dc_ == 0) return;
    gdi::SelectObject(dc_, previous_);
    gdi::DeleteDC(dc_);
    gdi::DeleteObject(bitmap_);
    dc_ = 0;
    bitmap_ = 0;
}

} // namespace relaywright
