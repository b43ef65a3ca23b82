/*
 * Holds the one wire-labels document, builds its pages from the engine's label counts and paints
 * them, for printing too. A build reads the records, clears the old pages, lays out new ones and
 * moves them in once the layout is complete. The `shows` value then decides what page counting,
 * text extraction and painting do. Measures are in twips, which the print copy scales to layout
 * units. Changes to what is shown end in the registered refresh callback, so a view can redraw
 * from the shared state.
 */
#include "app/documents/wire_labels_document.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/dialogs/window_hold.h"
#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/label_text.h"
#include "app/records/engine_codes.h"
#include "app/settings/program_state.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace relaywright {

namespace {

// Passed as the operation, it makes the engine's array call return the number of records instead
// of fetching one.
constexpr int32_t kCountOperation = -2;
constexpr int32_t kPlaceholderBackground = 0xE6E6E6; // RGB(230, 230, 230)
// In twips, at 1440 to the inch: 12240 is 8.5 inches and 15840 is 11 inches.
constexpr int32_t kPlaceholderWidth = 12240, kPlaceholderHeight = 15840;
constexpr int32_t kPlaceholderPoints = 13, kTwipsPerPoint = 20;
constexpr float kLeastProgressSeconds = 0.5F;
constexpr const char* kPlaceholderText =
    "\n\n\n\n- A Wire Label Template Has Not Been Selected Yet -\n\n"
    "(Select The Menu <Label> And Then <Wire Label Template Setup> To Select A Template)";

std::function<void()>& viewRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

// Without a registered view there is nothing to call, and calling an empty std::function would
// throw.
void refreshView()
{
    if (viewRefresh()) viewRefresh()();
}

// Red is in the high byte and blue in the low one, so 0xFF0000 is pure red.
QColor colourOf(int32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void paintPlaceholder(QPainter& painter, const WireLabelsDocument& d)
{
    QFont font(QStringLiteral("Arial"));
    // The painter works in twips, so a "pixel" here is one twip: 13 points times 20 gives a size
    // of 260.
    font.setPixelSize(kPlaceholderPoints * kTwipsPerPoint);
    // Hinting would fit the glyphs to the pixel grid, and their widths would then not scale evenly
    // with the painter.
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(Qt::black);
    constexpr int32_t kInset = 720;
    // Half an inch is left free on each side: on the 12240 by 15840 page the text gets 10800 by
    // 14400.
    const QRectF area(kInset, kInset, d.pageWidth - 2 * kInset, d.pageHeight - 2 * kInset);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(area, QString::fromLatin1(kPlaceholderText), option);
}

void paintLabelText(QPainter& painter, const rw::LabelTextFormat& format, const WireLabelFrame& frame,
                    const QColor& colour)
{
    if (frame.text.empty()) return;
    // The frame's inner distances: 1 twip at the left, the offset above.
    constexpr int32_t kLeftDistance = 1;
    // The width is reduced by the same left distance that is added when drawing, so lines are
    // broken and aligned for the room they really have.
    const LabelTextLayout layout = LayOutLabelText(format, frame.width - kLeftDistance, frame.text);
    painter.save();
    // Narrows any clip the painter already has, so long text cannot run into a neighbouring label.
    // The save and restore around it keep the clip from reaching the outline.
    painter.setClipRect(QRectF(frame.x, frame.y, frame.width, frame.height), Qt::IntersectClip);
    painter.setFont(layout.font);
    painter.setPen(colour);
    // The point given to drawText is the baseline's start, not the text's top. With a frame at x
    // 100 and a line at x 20, the text starts at 121.
    for (const LabelTextLine& line : layout.lines)
        painter.drawText(QPointF(frame.x + kLeftDistance + line.x, frame.y + frame.offset + line.baseline), line.text);
    painter.restore();
}

void paintOutline(QPainter& painter, const WireLabelFrame& frame, int32_t width)
{
    // Needed because a pen of width 0 would still draw a hairline in Qt.
    if (width <= 0) return;
    QPen pen(Qt::black, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inside the frame, so neighbouring frames' outlines do not overlap.
    const double half = width / 2.0;
    painter.drawRect(QRectF(frame.x + half, frame.y + half, frame.width - width, frame.height - width));
}

// A copy of the document as the preview and the printer take it.
class WireLabelsPrintPages : public DocumentPages {
public:
    // Works on its own copy, so a later build or clearing does not change a running preview or
    // print. Labels take their paper size from the template page they were built with, not from
    // the document's current page size.
    explicit WireLabelsPrintPages(WireLabelsDocument document) : document_(std::move(document))
    {
        if (document_.shows == WireLabelsDocument::Shows::Labels) {
            document_.pageWidth = document_.page.PageWidth;
            document_.pageHeight = document_.page.PageHeight;
        }
        // Outlines are printed only when the alignment switch is set.
        if (labelAlignmentSwitch() == 0) document_.outlineWidth = 0;
    }
    int32_t pageCount() const override { return wireLabelsPageCount(document_); }
    QSizeF paperSize() const override { return {layoutUnits(document_.pageWidth), layoutUnits(document_.pageHeight)}; }
    bool landscape() const override
    {
        return document_.shows == WireLabelsDocument::Shows::Labels ? document_.page.Orientation == 1
                                                                       : document_.pageWidth > document_.pageHeight;
    }
    void drawPage(QPainter& painter, int32_t page) const override
    {
        painter.save();
        painter.scale(kLayoutUnitsPerInch / kTwipsPerInch, kLayoutUnitsPerInch / kTwipsPerInch);
        paintWireLabelsPage(painter, document_, page);
        painter.restore();
    }

private:
    WireLabelsDocument document_;
};

// A stopped layout whose last page is empty, or which has no page, could not place a label at all;
// otherwise it ran into the page limit.
std::string buildStopReason(const WireLabelsLayout& layout)
{
    return layout.pages.empty() || layout.pages.back().empty() ? "No label fits on the label page"
                                                                : "The labels need more than " +
                                                                      std::to_string(kMostWireLabelPages) + " pages";
}

} // namespace

WireLabelsDocument& wireLabelsDocument()
{
    static WireLabelsDocument document;
    return document;
}

// Hands back the previous callback, so a caller can put it back later.
std::function<void()> setWireLabelsViewRefresh(std::function<void()> refresh)
{
    return std::exchange(viewRefresh(), std::move(refresh));
}

int32_t labelAlignmentSwitch()
{
    const std::string value = programState().commandLine.GetCommandLineSwitch("Label Alignment");
    // Text that is empty or does not start with a number gives 0, which means off; "1" gives 1.
    return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

// Drops the pages but leaves the caption, page size, background and format as they are.
void ClearWireLabelsDocument()
{
    WireLabelsDocument& d = wireLabelsDocument();
    d.shows = WireLabelsDocument::Shows::Nothing;
    d.pages.clear();
    refreshView();
}

void ShowLabelTemplateCaption(const std::string& templateName)
{
    // A name of blanks counts as none; " Sheet A " gives "Label Template - Sheet A".
    const std::string name = rw::le::trim(templateName);
    wireLabelsDocument().caption =
        "Label Template - " + (name.empty() ? std::string("No Label Template Specified") : name);
    refreshView();
}

void ShowNoLabelTemplateText()
{
    WireLabelsDocument& d = wireLabelsDocument();
    // The page list stays empty here; the placeholder still counts as one page in
    // wireLabelsPageCount.
    d.pages.clear();
    d.pageWidth = kPlaceholderWidth;
    d.pageHeight = kPlaceholderHeight;
    d.background = kPlaceholderBackground;
    d.shows = WireLabelsDocument::Shows::Placeholder;
    refreshView();
}

std::vector<WireLabelRecord> readWireLabelRecords()
{
    std::vector<WireLabelRecord> records;
    rw::WIRENUMBERLABELCOUNT record{};
    const int32_t count = ACCESSWIRENUMBERLABELCOUNTARRAY(kCountOperation, 0, record);
    // The engine numbers its records from 1. The record is zeroed before each read so that nothing
    // of the previous one is left over.
    for (int32_t i = 1; i <= count; ++i) {
        record = {};
        ACCESSWIRENUMBERLABELCOUNTARRAY(kGetOperation, i, record);
        // The name is a fixed-width field that need not end in a null character, so its full size
        // is given and the padding trimmed off.
        records.push_back({rw::le::trim(std::string_view(record.LabelName, sizeof record.LabelName)), record.UsedCount});
    }
    return records;
}

// Returns -1 when the labels were built and 0 when not. Failures are reported to the user in a
// message box rather than passed on as exceptions.
int32_t BuildWireLabelsDocument(const rw::WireLabelPage& page, const rw::LabelTextFormat& format, int32_t startColumn,
                                int32_t startRow, bool showProgress)
{
    WireLabelsDocument& d = wireLabelsDocument();
    LastDocumentError() = 0;
    const bool alignmentAid = labelAlignmentSwitch() != 0;
    d.built = false;
    QWidget* main = programWindow();
    WindowHold hold(main);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<HeldProgress> progress;
    std::string error;
    int32_t result = 0;
    try {
        // Read before the old pages are cleared: if this throws, they stay in place.
        const std::vector<WireLabelRecord> records = readWireLabelRecords();
        const bool anyLabels = totalWireLabels(records) > 0;
        if (showProgress)
            progress = std::make_unique<HeldProgress>("Applying Wire Numbers...", main,
                                                      anyLabels ? kLeastProgressSeconds : 0.0F);
        ClearWireLabelsDocument();
        if (progress) QApplication::processEvents(); // the progress window paints
        // Stays set while the layout runs and is taken back below after success and failure alike.
        d.hidden = true;
        refreshView();
        const WireLabelFitter fit = [&](const std::string& text, int32_t& offset, std::string& fitted) {
            FitLabelText(page, format, text, offset, fitted); // a failed fitting keeps what it found
        };
        // May be called without a progress window, when none was asked for.
        const WireLabelProgress showPercent = [&](int32_t percent) {
            if (progress) progress->show(static_cast<size_t>(percent), 100);
        };
        WireLabelsLayout layout = layOutWireLabels(page, records, startColumn, startRow, alignmentAid, fit, showPercent);
        if (layout.stopped) {
            error = buildStopReason(layout);
        } else {
            // Reached only with a complete layout. A stopped one leaves the document cleared,
            // never with part of its pages.
            d.pages = std::move(layout.pages);
            d.page = page;
            d.format = format;
            d.shows = WireLabelsDocument::Shows::Labels;
            result = -1;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    d.hidden = false;
    refreshView();
    // The progress window, the wait cursor and the window hold all end before the message box
    // opens, so the user meets it with a normal cursor and a released window.
    if (progress) progress->close();
    QApplication::restoreOverrideCursor();
    hold.release();
    if (!error.empty())
        ShowMessageBoxSimple("The following error has occurred while trying to create the labels on the documents '" +
                                 error + "'.",
                             msgbox::kOk, msgbox::kIconInformation, 0, "Create Labels Error", nullptr);
    return result;
}

// Gives the texts in page and frame order, leaving out tape frames and empty ones. Line breaks
// become blanks: "A1\r\nB2" gives "A1 B2".
std::vector<std::string> wireLabelTexts(const WireLabelsDocument& document)
{
    std::vector<std::string> texts;
    if (document.shows != WireLabelsDocument::Shows::Labels) return texts;
    for (const WireLabelPageFrames& frames : document.pages)
        for (const WireLabelFrame& frame : frames) {
            if (frame.tape || frame.text.empty()) continue;
            texts.push_back(rw::replacedAll(frame.text, "\r\n", " "));
        }
    return texts;
}

int32_t wireLabelsPageCount(const WireLabelsDocument& d)
{
    switch (d.shows) {
    case WireLabelsDocument::Shows::Labels: return static_cast<int32_t>(d.pages.size());
    case WireLabelsDocument::Shows::Placeholder: return 1;
    default: return 0;
    }
}

void paintWireLabelsPage(QPainter& painter, const WireLabelsDocument& d, int32_t page)
{
    // The background is painted first in every case, so a page number out of range, or a document
    // showing nothing, gives a blank sheet. Pages count from 0.
    painter.fillRect(QRectF(0, 0, d.pageWidth, d.pageHeight), colourOf(d.background));
    if (d.shows == WireLabelsDocument::Shows::Placeholder) {
        paintPlaceholder(painter, d);
        return;
    }
    if (d.shows != WireLabelsDocument::Shows::Labels || page < 0 || page >= static_cast<int32_t>(d.pages.size()))
        return;
    for (const WireLabelFrame& frame : d.pages[static_cast<size_t>(page)])
        paintWireLabelFrame(painter, d.format, frame, d.outlineWidth, Qt::black);
}

void paintWireLabelFrame(QPainter& painter, const rw::LabelTextFormat& format, const WireLabelFrame& frame,
                         int32_t outlineWidth, const QColor& textColour)
{
    // The outline comes second so that it lies over text reaching the frame's edge.
    paintLabelText(painter, format, frame, textColour);
    paintOutline(painter, frame, outlineWidth);
}

std::unique_ptr<DocumentPages> wireLabelsPrintPages()
{
    const WireLabelsDocument& d = wireLabelsDocument();
    // With nothing to print the caller gets nullptr and must test for it. The placeholder does
    // give pages.
    if (d.shows == WireLabelsDocument::Shows::Nothing) return nullptr;
    return std::make_unique<WireLabelsPrintPages>(d);
}

} // namespace relaywright
