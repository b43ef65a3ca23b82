#include "app/controls/persistent_picture.h"

#include "platform/gdi/gdi.h"

#include <QPaintEvent>
#include <QPainter>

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
    QPainter painter(this);
    if (const QImage* picture = image()) painter.drawImage(event->rect(), *picture, event->rect());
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
