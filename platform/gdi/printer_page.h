#pragma once
// The printer page device context: a `Surface` over a paged device (QPrinter,
// QPdfWriter) that draws through one painter for the life of the document.
// The drawing code works in page pixels, by default `kPagePixelsPerInch` to the
// inch (the 100 % geometry of the diagram), mapped onto the device's own
// resolution, so the same routines draw a screen and a page; code that works
// in the printer's own pixels passes the device's resolution. Text stays text
// on the page.

#include "platform/gdi/gdi.h"

#include <QPagedPaintDevice>

#include <memory>

namespace gdi __attribute__((visibility("default"))) {

class PrinterPageSurface : public Surface {
public:
    static constexpr int kPagePixelsPerInch = 96;

    // Starts the document on the device (nothing is drawn when it cannot start).
    explicit PrinterPageSurface(QPagedPaintDevice& device, int pagePixelsPerInch = kPagePixelsPerInch);
    ~PrinterPageSurface() override;
    PrinterPageSurface(const PrinterPageSurface&) = delete;
    PrinterPageSurface& operator=(const PrinterPageSurface&) = delete;

    bool active() const;
    QImage* image() override { return nullptr; }
    // The page's printable area in page pixels, from (0, 0).
    QRect bounds() const override;
    void paint(const std::function<void(QPainter&)>& draw) override;
    void changed(const QRect&) override {}
    // Device pixels per page pixel.
    double scale() const;

    // Ends the page and starts the next; false when the device refuses.
    bool newPage();
    // Ends the document (also done by the destructor); false when it failed.
    bool finish();

private:
    QPagedPaintDevice& device_;
    int pagePixelsPerInch_;
    std::unique_ptr<QPainter> painter_;
};

// A device context drawing on the page (0 when the page is not active).
HDC CreatePrinterPageDC(const std::shared_ptr<PrinterPageSurface>& page);

} // namespace gdi
