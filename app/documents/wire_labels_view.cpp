/*
 * Shows the shared wire-labels document as a column of pages under a caption strip, and writes the
 * current page number to the status bar. The outer widget registers its refresh with the document;
 * a refresh sets the caption, then the scroll ranges, then the page number. Painting takes the
 * document and the scroll bar positions afresh each time, so the views keep no copy of either. The
 * measures in the document are twips, and the scrolling is reckoned in pixels.
 */
#include "app/documents/wire_labels_view.h"

#include "app/dialogs/form_helpers.h"
#include "app/documents/document_page.h"
#include "app/documents/wire_labels_document.h"
#include "app/text/qt_text.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace relaywright {

namespace {

constexpr int kCaptionHeight = 22; // pixels
constexpr int kPageGapPixels = 20;
const QColor kDeskColour(128, 128, 128);

// Whole pixels, rounded towards 0: at 15 twips a pixel, 12240 gives 816 and 15840 gives 1056.
int pixelsOf(int32_t twips) { return twips / kTwipsPerPixel; }
// The distance from one page's top to the next, 1056 + 20 = 1076 pixels for the default page;
// painting, scroll ranges and page number must share it to agree.
int pageStepPixels() { return pixelsOf(wireLabelsDocument().pageHeight) + kPageGapPixels; }

} // namespace

WireLabelsPageView::WireLabelsPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("txMainDocument1"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

void WireLabelsPageView::refresh()
{
    const WireLabelsDocument& d = wireLabelsDocument();
    const int pages = wireLabelsPageCount(d);
    const int width = pixelsOf(d.pageWidth) + 2 * kPageGapPixels;
    const int height = pages * pageStepPixels() + kPageGapPixels;
    // A range of 0 means that everything fits. The default page needs 816 + 40 = 856 pixels, so a
    // viewport 600 wide scrolls from 0 to 256.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->update();
}

int32_t WireLabelsPageView::pageAtTop() const
{
    const int pages = wireLabelsPageCount(wireLabelsDocument());
    // With a step of 1076, value 1075 still answers page 0 and 1076 answers page 1. The inner
    // limits avoid a division by 0 and keep the upper bound from falling below the lower one when
    // there are no pages.
    return std::clamp(verticalScrollBar()->value() / std::max(1, pageStepPixels()), 0, std::max(0, pages - 1));
}

void WireLabelsPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kDeskColour);
    const WireLabelsDocument& d = wireLabelsDocument();
    // Only the grey desk shows while a build is filling the document.
    if (d.hidden) return;
    const int pageWidth = pixelsOf(d.pageWidth), pageHeight = pixelsOf(d.pageHeight);
    // Centres the page in a wide viewport, (1000 - 816) / 2 = 92, and otherwise keeps the gap of
    // 20 and lets the scroll bar shift it.
    const int left = std::max(kPageGapPixels, (viewport()->width() - pageWidth) / 2) - horizontalScrollBar()->value();
    const int pages = wireLabelsPageCount(d);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = 0; page < pages; ++page) {
        const int top = kPageGapPixels + page * pageStepPixels() - verticalScrollBar()->value();
        if (top > viewport()->height() || top + pageHeight < 0) continue;
        painter.save();
        painter.translate(left, top);
        // The clip is set before the scaling because its rectangle is in pixels; from the scaling
        // on, one unit is a twip, as the page painter expects.
        painter.setClipRect(QRect(0, 0, pageWidth, pageHeight));
        painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
        paintWireLabelsPage(painter, d, page);
        painter.restore();
    }
}

void WireLabelsPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

// Repaints the whole viewport, since paintEvent works out the page positions from the scroll bars
// itself.
void WireLabelsPageView::scrollContentsBy(int, int) { viewport()->update(); }

// ---------------------------------------------------------------------------
WireLabelsView::WireLabelsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wireLabelsView"));
    lblDocumentName = new QLabel(this);
    lblDocumentName->setObjectName(QStringLiteral("lblDocumentName"));
    lblDocumentName->setContentsMargins(6, 0, 6, 0);
    QFont font = lblDocumentName->font();
    font.setBold(true);
    lblDocumentName->setFont(font);
    pages = new WireLabelsPageView(this);
    connect(pages->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showPageInStatusBar(); });
    // The callback holds this object, so the destructor has to take it out again. As it puts back
    // the one found here, several views must be destroyed in the reverse order of their making.
    previousRefresh_ = setWireLabelsViewRefresh([this] { refresh(); });
    refresh();
}

WireLabelsView::~WireLabelsView() { setWireLabelsViewRefresh(std::move(previousRefresh_)); }

void WireLabelsView::refresh()
{
    lblDocumentName->setText(toQt(wireLabelsDocument().caption));
    // Comes before the status bar, because new ranges can move the scroll position from which the
    // page number is taken.
    pages->refresh();
    showPageInStatusBar();
}

void WireLabelsView::attachBars(const DocumentBars& bars)
{
    bars_ = bars;
    showPageInStatusBar();
}

void WireLabelsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    lblDocumentName->setGeometry(0, 0, width(), kCaptionHeight);
    pages->setGeometry(0, kCaptionHeight, width(), std::max(0, height() - kCaptionHeight));
}

void WireLabelsView::showPageInStatusBar()
{
    // The constructor's refresh gets here before any bars are attached; attachBars writes the text
    // later.
    if (!bars_.statusBar) return;
    const int count = wireLabelsPageCount(wireLabelsDocument());
    bars_.statusBar->setText(count == 0 ? QStringLiteral("    Read-only")
                                        : QStringLiteral("Page %1 of %2    Read-only").arg(pages->pageAtTop() + 1).arg(count));
}

} // namespace relaywright
