/*
 * Writes text lines and table rows down the pages of one print job, with the y position and the
 * first error as shared state. A font has to be set before writing, since the line height it
 * measures drives both the step down and the page break. Writing a line first checks for room, may
 * start a page, then draws. `finish` closes the job, called by the owner or by the destructor.
 */
#include "app/printing/diagram_report_page.h"

#include "app/printing/printers.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_page.h"
#include "shared/vbmath.h"

#include <QPrinter>

#include <cmath>

namespace relaywright {

namespace {

constexpr std::uint32_t kLineFormat = gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_LEFT | gdi::DT_TOP;

int32_t whole(double pixels) { return static_cast<int32_t>(std::floor(pixels)); }

} // namespace

ReportPages::ReportPages(QPrinter& job, int32_t pageTop) : job_(job), pageTop_(pageTop)
{
    // The report works in the printer's own pixels.
    pixelsPerInch_ = job.logicalDpiY();
    surface_ = std::make_shared<gdi::PrinterPageSurface>(job, pixelsPerInch_);
    dc_ = gdi::CreatePrinterPageDC(surface_);
    if (dc_ == 0) {
        fail("The print job could not be started.");
        return;
    }
    pages_ = 1;
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    // A user-defined paper takes the whole sheet, any other the printable area.
    const bool userDefined = job.pageLayout().pageSize().windowsId() == kUserDefinedPaper;
    const QRectF area = userDefined ? job.paperRect(QPrinter::DevicePixel) : job.pageRect(QPrinter::DevicePixel);
    right_ = whole(area.width());
    bottom_ = whole(area.height());
}

ReportPages::~ReportPages() { finish(); }

void ReportPages::setFont(int32_t points, FontStyle style)
{
    if (dc_ == 0) return;
    releaseFont();
    // Negative heights ask GDI for the character height without internal leading: 9 points at 600
    // pixels per inch give -75.
    const int32_t height = -rw::roundHalfEven(static_cast<double>(points) * pixelsPerInch_ / 72.0);
    font_ = gdi::CreateFontA(height, 0, 0, 0, style.bold ? gdi::FW_BOLD : gdi::FW_NORMAL, style.italic ? 1 : 0,
                             style.underline ? 1 : 0, 0, gdi::DEFAULT_CHARSET, 0, 0, gdi::DEFAULT_QUALITY, 0, "Arial");
    previousFont_ = gdi::SelectObject(dc_, font_);
    gdi::TEXTMETRIC metrics;
    gdi::GetTextMetricsA(dc_, &metrics);
    lineHeight_ = metrics.tmHeight;
    averageCharWidth_ = metrics.tmAveCharWidth;
}

void ReportPages::setTextColor(gdi::COLORREF colour)
{
    if (dc_ != 0) gdi::SetTextColor(dc_, colour);
}

void ReportPages::writeLine(std::string_view text, int32_t x)
{
    writeRow({x, right_}, {std::string(text)});
}

void ReportPages::skipLine() { y_ += lineHeight_; }

void ReportPages::writeRow(const std::vector<int32_t>& edges, const std::vector<std::string>& texts)
{
    // This comes before the failure check because a refused page sets the error that the check
    // must see.
    keepLineOnPage();
    if (failed()) return;
    for (size_t i = 0; i < texts.size() && i + 1 < edges.size(); ++i) {
        if (texts[i].empty()) continue;
        gdi::RECT cell{edges[i], y_, edges[i + 1], y_ + lineHeight_};
        gdi::DrawTextA(dc_, texts[i].c_str(), -1, &cell, kLineFormat);
    }
    y_ += lineHeight_;
}

void ReportPages::keepLineOnPage()
{
    // With the bottom at 6000 and lines of 150, a line at y 5850 still fits; at 5851 it goes to a
    // new page.
    if (failed() || y_ + lineHeight_ <= bottom_) return;
    if (!surface_->newPage()) {
        fail("The printer did not accept a new page.");
        return;
    }
    ++pages_;
    y_ = pageTop_;
}

bool ReportPages::finish()
{
    // The cleared handle makes a second call, such as the destructor's, skip the closing and just
    // return the kept result.
    if (dc_ != 0) {
        releaseFont();
        gdi::DeleteDC(dc_);
        dc_ = 0;
        if (!surface_->finish() || !jobOutputComplete(job_)) fail("The printer did not finish the document.");
    }
    return !failed();
}

void ReportPages::fail(std::string_view error)
{
    if (error_.empty()) error_ = error;
}

void ReportPages::releaseFont()
{
    if (font_ == 0) return;
    // GDI does not delete a font that is still selected, so the previous one goes back in first.
    gdi::SelectObject(dc_, previousFont_);
    gdi::DeleteObject(font_);
    font_ = 0;
}

} // namespace relaywright
