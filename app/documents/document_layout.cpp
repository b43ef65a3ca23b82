#include "app/documents/document_layout.h"

#include "app/dialogs/form_helpers.h"
#include "app/documents/document_capture.h"
#include "app/documents/document_content.h"
#include "app/documents/document_services.h"
#include "app/documents/wire_labels_document.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace relaywright {

namespace {

// The device every document is laid out on: its metrics only, 96 to the inch.
class LayoutDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        constexpr int kDpi = static_cast<int>(kLayoutUnitsPerInch);
        constexpr int kSide = 100000; // large enough for any page
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kDpi;
        case PdmWidth:
        case PdmHeight: return kSide;
        case PdmWidthMM:
        case PdmHeightMM: return kSide * 254 / kDpi / 10;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

QPaintDevice& layoutDevice()
{
    static LayoutDevice device;
    return device;
}

size_t areaIndex(int32_t area)
{
    switch (area) {
    case area::kHeader: return 0;
    case area::kFirstHeader: return 1;
    case area::kFooter: return 2;
    default: return 3;
    }
}

// Less than any line's height, more than the layout's rounding (1/64 unit).
constexpr double kSliceInset = 0.25;

constexpr std::array<int32_t, 4> kAreas{area::kHeader, area::kFirstHeader, area::kFooter, area::kFirstFooter};

double textHeight(QTextDocument* text) { return text ? text->documentLayout()->documentSize().height() : 0.0; }

// The size a text's layout last reported, kept on the layout itself.
const char* const kReportedSize = "relaywrightReportedSize";

} // namespace

void prepareDocumentLayout(QTextDocument& text)
{
    // The margin and metrics first: on a text without a layout yet they lay nothing out.
    text.setDocumentMargin(0);
    QTextOption option = text.defaultTextOption();
    if (!option.useDesignMetrics()) {
        option.setUseDesignMetrics(true);
        text.setDefaultTextOption(option); // lays the whole text out again
    }
    QAbstractTextDocumentLayout* layout = text.documentLayout();
    if (layout->paintDevice() == &layoutDevice()) return; // readied before
    // Qt lays a long text out a step at a time and reports its size as it
    // grows; a view that keeps to the reported size never waits for the
    // whole text.
    QObject::connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, layout,
                     [layout](const QSizeF& size) { layout->setProperty(kReportedSize, size); });
    layout->setPaintDevice(&layoutDevice());
}

void layOutInPages(QTextDocument& text, const PageFrame& frame)
{
    const QSizeF size(frame.textWidth(), frame.bodyHeight());
    if (text.pageSize() != size) text.setPageSize(size);
}

void layOutContinuously(QTextDocument& text, double width)
{
    const QSizeF size(std::max(1.0, width), -1);
    if (text.pageSize() != size) text.setPageSize(size);
}

int32_t laidOutPageCount(QTextDocument& text) { return std::max(1, text.pageCount()); }

QSizeF reportedTextSize(QTextDocument& text) { return text.documentLayout()->property(kReportedSize).toSizeF(); }

int32_t reportedPageCount(QTextDocument& text)
{
    const double pageHeight = text.pageSize().height();
    if (!(pageHeight > 0)) return 1;
    return std::max(1, static_cast<int32_t>(std::ceil(reportedTextSize(text).height() / pageHeight - 1e-9)));
}

QTextDocument* PageAreas::text(int32_t area) const { return (areaSet & area) ? texts[areaIndex(area)] : nullptr; }

PageFrame layOutPageAreas(const docfile::PageSettings& page, const PageAreas& areas)
{
    const double width = pageFrame(page, 0, 0).textWidth();
    double header = 0, footer = 0;
    for (int32_t area : kAreas)
        if (QTextDocument* text = areas.text(area)) {
            layOutContinuously(*text, width);
            double& tallest = isHeaderArea(area) ? header : footer;
            tallest = std::max(tallest, textHeight(text));
        }
    return pageFrame(page, header, footer);
}

QPointF areaOrigin(const PageFrame& frame, int32_t area, const QTextDocument& text)
{
    if (isHeaderArea(area)) return {frame.left, frame.headerTop};
    const double height = text.documentLayout()->documentSize().height();
    return {frame.left, frame.paperHeight - frame.footerBottom - height};
}

void drawBodySlice(QPainter& painter, QTextDocument& body, const PageFrame& frame, int32_t page,
                   QAbstractTextDocumentLayout::PaintContext context)
{
    const double height = frame.bodyHeight();
    painter.save();
    painter.translate(frame.left, frame.bodyTop - page * height);
    // The slice, as wide as the paper: a table wider than the text shows into the margins.
    const QRectF slice(-frame.left, page * height, frame.paperWidth, height);
    painter.setClipRect(slice, Qt::IntersectClip);
    // The layout draws every line that touches its clip, and the last line of
    // a page ends where the first of the next begins: a clip kept just inside
    // the slice leaves the neighbours' lines out (a printer or PDF would
    // otherwise get them, clipped but there).
    context.clip = slice.adjusted(0, kSliceInset, 0, -kSliceInset);
    body.documentLayout()->draw(&painter, context);
    painter.restore();
}

void drawArea(QPainter& painter, QTextDocument& text, const PageFrame& frame, int32_t area,
              QAbstractTextDocumentLayout::PaintContext context)
{
    painter.save();
    painter.translate(areaOrigin(frame, area, text));
    const QRectF band(-frame.left, 0, frame.paperWidth, text.documentLayout()->documentSize().height());
    painter.setClipRect(band, Qt::IntersectClip);
    context.clip = band;
    text.documentLayout()->draw(&painter, context);
    painter.restore();
}

namespace {

double viewScale(const DocumentContent& content, double screenDpi)
{
    return zoomScale(content.page.viewMode == kFloatingTextView ? 100 : content.page.zoom, screenDpi);
}

} // namespace

double viewTextWidth(const DocumentContent& content, QSizeF viewport, double screenDpi)
{
    // A pane narrower than a control can be (behind a hidden tab it is 0
    // wide) would wrap a long text a word a line, a layout tens of times
    // taller than the text, past what Qt's layout of a text in one column
    // holds (a layout that then never ends).
    if (content.page.viewMode == kFloatingTextView)
        return (std::max(viewport.width(), static_cast<double>(kNarrowestDocumentPixels)) - 2 * kTextPad) /
               viewScale(content, screenDpi);
    return pageFrame(content.page, 0, 0).textWidth();
}

DocumentCanvas layOutForView(DocumentContent& content, QSizeF viewport, double screenDpi)
{
    DocumentCanvas canvas;
    canvas.viewMode = content.page.viewMode;
    canvas.viewport = viewport;
    canvas.scale = viewScale(content, screenDpi);
    QTextDocument& body = content.shownText();
    if (canvas.paged()) {
        canvas.frame = layOutPageAreas(content.page, content.pageAreas());
        layOutInPages(body, canvas.frame);
        canvas.pages = reportedPageCount(body);
        return canvas;
    }
    layOutContinuously(body, viewTextWidth(content, viewport, screenDpi));
    canvas.textSize = reportedTextSize(body);
    return canvas;
}

int32_t documentPageCount(DocumentContent& content)
{
    if (content.page.viewMode != kPageLayoutView) return 1;
    layOutInPages(content.text(), layOutPageAreas(content.page, content.pageAreas()));
    return laidOutPageCount(content.text());
}

// ---------------------------------------------------------------------------
PagedDocument::PagedDocument(const DocumentContent& content)
    : landscape_(content.page.landscape != 0), background_(content.page.background)
{
    const docfile::StoredDocument stored = content.stored();
    body_ = makeDocumentText();
    buildBody(*body_, stored);
    prepareDocumentLayout(*body_);
    areas_.areaSet = stored.page.headerFooterSet;
    for (const docfile::Area& area : stored.areas) {
        auto& text = areaTexts_[areaIndex(area.area)];
        text = makeDocumentText();
        buildFlow(*text, stored, area.content);
        prepareDocumentLayout(*text);
        areas_.texts[areaIndex(area.area)] = text.get();
    }
    frame_ = layOutPageAreas(content.page, areas_);
    layOutInPages(*body_, frame_);
    pages_ = laidOutPageCount(*body_);
}

PagedDocument::~PagedDocument() = default;

void PagedDocument::drawPage(QPainter& painter, int32_t page) const
{
    painter.fillRect(QRectF(0, 0, frame_.paperWidth, frame_.paperHeight),
                     background_ >= 0 ? colorOfRgb(background_) : QColor(Qt::white));
    for (int32_t area : {headerAreaOfPage(areas_.areaSet, page), footerAreaOfPage(areas_.areaSet, page)})
        if (QTextDocument* text = areas_.text(area)) drawArea(painter, *text, frame_, area);
    drawBodySlice(painter, *body_, frame_, page);
}

namespace {

std::array<DocumentPagesSource, 4>& pageSources()
{
    static std::array<DocumentPagesSource, 4> sources;
    return sources;
}

} // namespace

std::unique_ptr<DocumentPages> documentPages(int32_t document)
{
    if (document < 0 || document > 3) return nullptr;
    if (const DocumentPagesSource& source = pageSources()[static_cast<size_t>(document)]) return source(document);
    if (document == kWireLabelsDocumentIndex) return wireLabelsPrintPages();
    if (!hasDocumentContent(document)) return nullptr;
    return std::make_unique<PagedDocument>(documentContent(document));
}

DocumentPagesSource SetDocumentPagesSource(int32_t document, DocumentPagesSource source)
{
    if (document < 0 || document > 3) return {};
    return std::exchange(pageSources()[static_cast<size_t>(document)], std::move(source));
}

QPageLayout documentPageLayout(const DocumentPages& pages)
{
    const QSizeF paper = pages.paperSize() / kLayoutUnitsPerInch; // inches, as the paper lies
    const QSizeF standing(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    return QPageLayout(QPageSize(standing, QPageSize::Inch),
                       pages.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

bool paintDocumentPages(QPagedPaintDevice& device, const DocumentPages& pages, int32_t first, int32_t last)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double scale = device.logicalDpiX() / kLayoutUnitsPerInch;
    for (int32_t page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) return false;
        painter.save();
        painter.scale(scale, device.logicalDpiY() / kLayoutUnitsPerInch);
        pages.drawPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

} // namespace relaywright

