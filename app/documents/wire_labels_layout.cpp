/*
 * Lays label texts out over sheets as page lists of frames, with the sums of sheet measures kept
 * in 64 bits so that they cannot overflow. The walk goes along a row and then down, while a cursor
 * hands out the record texts one label at a time; the count of labels still to place decides
 * whether another page follows. A caller must test stopped before it uses the pages, since a
 * stopped layout keeps the pages it had begun.
 */
#include "app/documents/wire_labels_layout.h"

#include "app/documents/label_page.h"

#include <algorithm>

namespace relaywright {

namespace {

// The record being placed: its fitted text and the labels it still fills.
class RecordCursor {
public:
    // Both arguments are held by reference, so they must outlive the cursor.
    RecordCursor(const std::vector<WireLabelRecord>& records, const WireLabelFitter& fit) : records_(records), fit_(fit) {}

    // Takes the next records until one has a label left (or none remain).
    void takeWhileEmpty()
    {
        // This loops because a record with a count of 0 or below leaves left_ under 1: counts 0,
        // -2 and 3 take three records and stop with three labels left. Without a fitter the text
        // stays empty.
        while (left_ < 1 && next_ < records_.size()) {
            const WireLabelRecord& record = records_[next_++];
            left_ = record.count;
            fitted_.clear();
            offset_ = 0;
            if (fit_) fit_(record.text, offset_, fitted_);
        }
    }
    bool hasLabel() const { return left_ >= 1; }
    const std::string& fitted() const { return fitted_; }
    int32_t offset() const { return offset_; }
    void useOne()
    {
        if (left_ > 0) --left_;
    }

private:
    const std::vector<WireLabelRecord>& records_;
    const WireLabelFitter& fit_;
    size_t next_ = 0;
    int64_t left_ = 0;
    std::string fitted_;
    int32_t offset_ = 0;
};

bool hasTapes(const rw::WireLabelPage& p)
{
    return p.TopTapeHeight > 0 || p.BottomTapeHeight > 0 || p.LeftTapeWidth > 0 || p.RightTapeWidth > 0;
}

} // namespace

int64_t totalWireLabels(const std::vector<WireLabelRecord>& records)
{
    int64_t total = 0;
    // Counts below 0 add nothing, so 3, -2 and 4 give 7.
    for (const WireLabelRecord& record : records) total += std::max(record.count, 0);
    return total;
}

WireLabelsLayout layOutWireLabels(const rw::WireLabelPage& page, const std::vector<WireLabelRecord>& records,
                                  int32_t startColumn, int32_t startRow, bool alignmentAid,
                                  const WireLabelFitter& fit, const WireLabelProgress& progress)
{
    WireLabelsLayout layout;
    const int64_t cellWidth = int64_t{page.LeftTapeWidth} + page.LabelWidth + page.RightTapeWidth;
    const int64_t cellHeight = int64_t{page.TopTapeHeight} + page.LabelHeight + page.BottomTapeHeight;
    const int64_t stepAcross = cellWidth + page.ColumnSpace, stepDown = cellHeight + page.RowSpace;
    const int64_t right = int64_t{page.PageWidth} - page.RightMargin;
    const int64_t bottom = int64_t{page.PageHeight} - page.BottomMargin;
    const bool tapeFrames = alignmentAid && hasTapes(page);

    const int64_t total = totalWireLabels(records);
    int64_t remaining = total, filled = 0;
    int64_t row = 1, column = 1;
    bool started = false;
    RecordCursor record(records, fit);
    // The remaining labels are tested after the page, so a total of 0 still lays out one page.
    do {
        if (stepAcross <= 0 || stepDown <= 0 || layout.pages.size() == kMostWireLabelPages) {
            layout.stopped = true;
            return layout;
        }
        WireLabelPageFrames& frames = layout.pages.emplace_back();
        int64_t x = page.LeftMargin, y = page.TopMargin;
        size_t positions = 0;
        // A row may pass the bottom margin by less than kLabelPixelTwips and still count as
        // fitting.
        while (bottom > y + cellHeight - kLabelPixelTwips && positions < kMostLabelCellsPerPage) {
            ++positions;
            if (!started) started = column == startColumn && row == startRow;
            if (started) {
                // Positions after the last label count too, hence the cap: with 8 labels the first
                // reports 12 and the ninth would give 112.
                if (progress && total > 0) progress(static_cast<int32_t>(std::min<int64_t>(100, ++filled * 100 / total)));
                record.takeWhileEmpty();
                const auto x32 = static_cast<int32_t>(x), y32 = static_cast<int32_t>(y);
                if (tapeFrames)
                    frames.push_back({x32, y32, static_cast<int32_t>(cellWidth), static_cast<int32_t>(cellHeight), true,
                                      "", 0});
                frames.push_back({x32 + page.LeftTapeWidth, y32 + page.TopTapeHeight, page.LabelWidth, page.LabelHeight,
                                  false, record.hasLabel() ? record.fitted() : std::string(), record.offset()});
                record.useOne();
                if (remaining > 0) --remaining;
            }
            x += stepAcross;
            ++column;
            // A label that ends exactly on the right margin fits: with left margin 0, label width
            // 1000, step 1200 and right 3400, columns start at 0, 1200 and 2400.
            if (right < x + page.LabelWidth) {
                x = page.LeftMargin;
                y += stepDown;
                ++row;
                column = 1;
            }
        }
        if (positions == 0) {
            layout.stopped = true;
            return layout;
        }
    } while (remaining > 0);
    return layout;
}

} // namespace relaywright
