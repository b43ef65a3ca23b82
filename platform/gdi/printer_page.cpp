/*
 * Opens one painter on a paged device, scales it from page pixels to device pixels, and keeps it
 * until finish() or destruction. A null `painter_` means the document never started or has ended,
 * and active() guards painting, page changes and context creation on that.
 */
#include "platform/gdi/printer_page.h"

#include <QPainter>

#include <cmath>

namespace gdi {

PrinterPageSurface::PrinterPageSurface(QPagedPaintDevice& device, int pagePixelsPerInch)
    : device_(device), pagePixelsPerInch_(pagePixelsPerInch > 0 ? pagePixelsPerInch : kPagePixelsPerInch),
      painter_(std::make_unique<QPainter>())
{
    if (!painter_->begin(&device_)) {
        painter_.reset();
        return;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->scale(scale(), scale());
}

PrinterPageSurface::~PrinterPageSurface() { finish(); }

bool PrinterPageSurface::active() const { return painter_ && painter_->isActive(); }

double PrinterPageSurface::scale() const
{
    return static_cast<double>(device_.logicalDpiX()) / pagePixelsPerInch_;
}

QRect PrinterPageSurface::bounds() const
{
    const double s = scale();
    // Rounding down leaves out a partial last pixel: at scale 12.5, a device width of 9921 gives
    // 793, not 794.
    return QRect(0, 0, static_cast<int>(std::floor(device_.width() / s)),
                 static_cast<int>(std::floor(device_.height() / s)));
}

void PrinterPageSurface::paint(const std::function<void(QPainter&)>& draw)
{
    if (!active()) return;
    painter_->save();
    draw(*painter_);
    painter_->restore();
}

bool PrinterPageSurface::newPage() { return active() && device_.newPage(); }

bool PrinterPageSurface::finish()
{
    if (!painter_) return false;
    const bool ended = painter_->end();
    // Dropping the painter makes a second finish(), including the destructor's, return false
    // without ending anything twice.
    painter_.reset();
    return ended;
}

HDC CreatePrinterPageDC(const std::shared_ptr<PrinterPageSurface>& page)
{
    return page && page->active() ? CreateSurfaceDC(page) : 0;
}

} // namespace gdi
