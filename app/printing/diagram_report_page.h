#pragma once
// The printed pages of a diagram report: lines and table rows of text in
// "Arial" on a print job, in the printer's own pixels, top to bottom, a new
// page whenever the next line would end below the page bottom.
//
// Fonts take their height from the printer's resolution: -(points x pixels
// per inch / 72), rounded. A line is drawn single-line, without prefix
// processing, from its x to the right edge; a table cell is clipped to its
// column. The first failure (a job that does not start, a page the printer
// refuses, a job file not written whole) is kept; drawing after it does nothing.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace gdi {
class PrinterPageSurface;
}

namespace relaywright {

inline constexpr int32_t kReportLeftMargin = 30;
inline constexpr int32_t kReportFirstLine = 30;

class ReportPages {
public:
    // Starts the document on the job; `pageTop` is where later pages start.
    ReportPages(QPrinter& job, int32_t pageTop);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    struct FontStyle {
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    // Puts the previous font back and deletes it, then creates and selects
    // "Arial" at `points` in that style.
    void setFont(int32_t points, FontStyle style);
    void setTextColor(gdi::COLORREF colour);
    int32_t lineHeight() const { return lineHeight_; }
    int32_t averageCharWidth() const { return averageCharWidth_; }
    int32_t rightEdge() const { return right_; }
    int32_t pageBottom() const { return bottom_; }
    int32_t y() const { return y_; }
    int32_t pages() const { return pages_; }

    // One line of text from x to the right edge.
    void writeLine(std::string_view text, int32_t x = kReportLeftMargin);
    // One line down without text.
    void skipLine();
    // One table row: text i between edges i and i + 1.
    void writeRow(const std::vector<int32_t>& edges, const std::vector<std::string>& texts);

    // Ends the document and releases the font; false when anything failed.
    bool finish();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // Starts a new page when the next line would end below the page bottom.
    void keepLineOnPage();
    void fail(std::string_view error);
    void releaseFont();

    QPrinter& job_;
    std::shared_ptr<gdi::PrinterPageSurface> surface_;
    gdi::HDC dc_ = 0;
    gdi::HFONT font_ = 0;
    gdi::HGDIOBJ previousFont_ = 0;
    int32_t pixelsPerInch_ = 0;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
    int32_t pageTop_ = 0;
    int32_t y_ = kReportFirstLine;
    int32_t lineHeight_ = 0;
    int32_t averageCharWidth_ = 0;
    int32_t pages_ = 0;
    std::string error_;
};

} // namespace relaywright
