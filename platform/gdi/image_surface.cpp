/*
 * Keeps a surface's pixels in one RGB32 image whose QImage object stays at the same address when
 * resized.
 */
#include "platform/gdi/gdi.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace gdi {

// Sizes below 1 become 1, because a QImage without width or height is null and cannot be painted
// on.
ImageSurface::ImageSurface(int width, int height)
    : image_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32))
{
    image_->fill(Qt::white);
}

QImage* ImageSurface::image()
{
    return image_.get();
}

QRect ImageSurface::bounds() const
{
    return image_->rect();
}

void ImageSurface::paint(const std::function<void(QPainter&)>& draw)
{
    QPainter painter(image_.get());
    draw(painter);
}

void ImageSurface::changed(const QRect& area)
{
    if (onChanged) onChanged(area);
}

void ImageSurface::resize(int width, int height)
{
    QImage resized(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    resized.fill(Qt::white);
    {
        // The inner scope ends the painter before its image is moved from.
        QPainter painter(&resized);
        painter.drawImage(0, 0, *image_);
    }
    *image_ = std::move(resized);
    changed(image_->rect());
}

} // namespace gdi
