/*
 * Turns the view's zoom, page frame and text size into canvas positions and back. Nothing is
 * cached: the canvas methods work from the struct's current fields, so a changed field shows in
 * the next call. The paged mappings in both directions take their paper corner from pageLeft and
 * pageTop, which keeps them consistent. They divide by scale and body height, so neither may be
 * zero.
 */
#include "app/documents/document_canvas.h"

#include <algorithm>
#include <cmath>

namespace relaywright {

QSizeF DocumentCanvas::size() const
{
    QSizeF content;
    if (paged()) {
        const double pageHeight = frame.paperHeight * scale + kPageGap;
        content = QSizeF(frame.paperWidth * scale + 2 * kPageGap, kPageGap + pages * pageHeight);
    } else {
        content = QSizeF(textSize.width() * scale + 2 * kTextPad, textSize.height() * scale + 2 * kTextPad);
    }
    return {std::max(content.width(), viewport.width()), std::max(content.height(), viewport.height())};
}

double DocumentCanvas::pageLeft() const
{
    const double paper = frame.paperWidth * scale;
    return std::max(kPageGap, (size().width() - paper) / 2);
}

double DocumentCanvas::pageTop(int32_t page) const { return kPageGap + page * (frame.paperHeight * scale + kPageGap); }

QRectF DocumentCanvas::paperRect(int32_t page) const
{
    return {pageLeft(), pageTop(page), frame.paperWidth * scale, frame.paperHeight * scale};
}

int32_t DocumentCanvas::pageAt(double canvasY) const
{
    // Taking off half a gap puts the border between two pages midway through their gap: with paper
    // 1000 pixels high the pitch is 1016, page 0 ends at 1016, page 1 starts at 1032, and the
    // answer changes at 1024.
    const double pitch = frame.paperHeight * scale + kPageGap;
    const auto page = static_cast<int32_t>(std::floor((canvasY - kPageGap / 2) / pitch));
    return std::clamp(page, 0, std::max(0, pages - 1));
}

QPointF DocumentCanvas::bodyToCanvas(QPointF body) const
{
    if (!paged()) return {kTextPad + body.x() * scale, kTextPad + body.y() * scale};
    const double height = frame.bodyHeight();
    // A height exactly on a slice border belongs to the next page; one past the last slice stays
    // on the last page, running on below its body.
    const auto page = std::clamp(static_cast<int32_t>(std::floor(body.y() / height)), 0, std::max(0, pages - 1));
    return {pageLeft() + (frame.left + body.x()) * scale, pageTop(page) + (frame.bodyTop + body.y() - page * height) * scale};
}

QPointF DocumentCanvas::canvasToBody(QPointF canvas) const
{
    if (!paged()) return {(canvas.x() - kTextPad) / scale, std::max(0.0, (canvas.y() - kTextPad) / scale)};
    const int32_t page = pageAt(canvas.y());
    const double height = frame.bodyHeight();
    // Inside the slice: its last line still belongs to this page.
    const double inSlice = std::clamp((canvas.y() - pageTop(page)) / scale - frame.bodyTop, 0.0, std::max(0.0, height - 0.01));
    return {(canvas.x() - pageLeft()) / scale - frame.left, page * height + inSlice};
}

QPointF DocumentCanvas::areaToCanvas(QPointF origin, int32_t page, QPointF text) const
{
    return {pageLeft() + (origin.x() + text.x()) * scale, pageTop(page) + (origin.y() + text.y()) * scale};
}

QPointF DocumentCanvas::canvasToArea(QPointF origin, double height, int32_t page, QPointF canvas) const
{
    const double y = (canvas.y() - pageTop(page)) / scale - origin.y();
    // The caller names the page, so a point on another page clamps to this area's top or bottom.
    // The inner maximum keeps the clamp's bounds in order for a height under 0.01.
    return {(canvas.x() - pageLeft()) / scale - origin.x(), std::clamp(y, 0.0, std::max(0.0, height - 0.01))};
}

int32_t pageOfEditedArea(int32_t area, int32_t areaSet, int32_t pages)
{
    const bool firstPageOwn = (areaSet & area::kFirstHeader) != 0;
    if (area == area::kFirstHeader || area == area::kFirstFooter || !firstPageOwn) return 0;
    return pages > 1 ? 1 : 0;
}

double zoomScale(int32_t zoomPercent, double screenDpi)
{
    // Clamping first keeps an out-of-range zoom from giving a zero or negative scale.
    return std::clamp(zoomPercent, kMinimumZoom, kMaximumZoom) / 100.0 * screenDpi / kLayoutUnitsPerInch;
}

} // namespace relaywright
