#pragma once
// The one paginator of the text documents: the page layout view, the print
// preview, printing and the PDF of a document all lay a document out and
// draw its pages here.
//
// Every document text (body and header and footer areas) is laid out at the
// layout unit, 96 to the inch (document_page.h), on a device of its own, with
// design metrics and no document margin. In pages, the body is laid out in
// slices of the page's body height at the text width; page n's body is the
// slice [n x body height, (n + 1) x body height) of the layout, drawn at the
// body's place on the paper. Headers and footers are laid out at the text
// width and drawn in their bands; the tallest of them pushes the body in
// (pageFrame). Views and printers scale the finished layout.

#include "app/documents/document_canvas.h"
#include "app/documents/document_page.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>

#include <array>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace relaywright {

class DocumentContent;

// Readies a new document for our layout (its device, no margin, design
// metrics); a second time does nothing. Run before its undo history is
// cleared: the margin is a format change the history would keep. A text
// built before it is readied is laid out once, a step at a time as it is
// shown (built into a text with a layout, it is laid out whole at once).
void prepareDocumentLayout(QTextDocument& text);
// The body laid out in pages of `frame`, or continuously at `width` (layout units).
void layOutInPages(QTextDocument& text, const PageFrame& frame);
void layOutContinuously(QTextDocument& text, double width);
// The number of pages of a body laid out in pages (its layout finished first).
int32_t laidOutPageCount(QTextDocument& text);
// The size and (laid out in pages) the number of pages of a text as its
// layout last reported them: a long text's grow as Qt lays it out a step at
// a time, without waiting for the whole text.
QSizeF reportedTextSize(QTextDocument& text);
int32_t reportedPageCount(QTextDocument& text);

// The header and footer areas of a document with the frame of its pages.
struct PageAreas {
    int32_t areaSet = 0;
    std::array<QTextDocument*, 4> texts{}; // areas 1, 2, 4, 8; nullptr when none
    QTextDocument* text(int32_t area) const;
};
// Lays the areas out at the page's text width and answers the frame their
// bands give the page.
PageFrame layOutPageAreas(const docfile::PageSettings& page, const PageAreas& areas);
// Where an area's text starts on its page (layout units from the paper's
// top-left corner); header bands hang from the header distance, footer bands
// stand on the footer distance.
QPointF areaOrigin(const PageFrame& frame, int32_t area, const QTextDocument& text);

// Lays a document's body (and in page layout its areas) out for its view
// mode and answers the canvas a pane of `viewport` (view pixels) on a screen
// of `screenDpi` shows it on, as far as the body's layout has reported (the
// pane lays out again at each report). Floating text wraps at the viewport
// at 100 %, never narrower than a document's narrowest control
// (kNarrowestDocumentPixels; a pane behind a hidden tab is 0 wide).
DocumentCanvas layOutForView(DocumentContent& content, QSizeF viewport, double screenDpi);
// The width the body is laid out at in that view (layout units): the page's
// text width, or in floating text the viewport's.
double viewTextWidth(const DocumentContent& content, QSizeF viewport, double screenDpi);
// The number of pages the document has in page layout (1 in the other views).
int32_t documentPageCount(DocumentContent& content);

// Drawing, with the painter in layout units and its origin at the paper's
// top-left corner. `context` carries the caret and selections of an edited
// text (its clip is set here).
void drawBodySlice(QPainter& painter, QTextDocument& body, const PageFrame& frame, int32_t page,
                   QAbstractTextDocumentLayout::PaintContext context = {});
void drawArea(QPainter& painter, QTextDocument& text, const PageFrame& frame, int32_t area,
              QAbstractTextDocumentLayout::PaintContext context = {});

// A document's pages as the preview, printing and the PDF take them.
class DocumentPages {
public:
    virtual ~DocumentPages() = default;
    virtual int32_t pageCount() const = 0;
    // The paper as it lies, in layout units.
    virtual QSizeF paperSize() const = 0;
    virtual bool landscape() const = 0;
    // Draws page `page` (from 0) with the painter in layout units and its
    // origin at the paper's top-left corner: paper colour, bands and body.
    virtual void drawPage(QPainter& painter, int32_t page) const = 0;
};

// A copy of a text document laid out in pages.
class PagedDocument : public DocumentPages {
public:
    explicit PagedDocument(const DocumentContent& content);
    ~PagedDocument() override;
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;

    int32_t pageCount() const override { return pages_; }
    QSizeF paperSize() const override { return {frame_.paperWidth, frame_.paperHeight}; }
    bool landscape() const override { return landscape_; }
    void drawPage(QPainter& painter, int32_t page) const override;
    const PageFrame& frame() const { return frame_; }

private:
    std::unique_ptr<QTextDocument> body_;
    std::array<std::unique_ptr<QTextDocument>, 4> areaTexts_;
    PageAreas areas_;
    PageFrame frame_;
    int32_t pages_ = 1;
    bool landscape_ = false;
    int32_t background_ = -1;
};

// The pages of document `document` (0..3): a text document's own, or what
// the source installed for it gives (tests install theirs), the wire labels' own;
// nullptr when the document has no pages to give.
using DocumentPagesSource = std::function<std::unique_ptr<DocumentPages>(int32_t document)>;
std::unique_ptr<DocumentPages> documentPages(int32_t document);
// Installs the source of a document's pages (an empty source: the default);
// answers the one it replaces.
DocumentPagesSource SetDocumentPagesSource(int32_t document, DocumentPagesSource source);

// The paper of a document's pages as a print job or PDF takes it: their own
// size and orientation, no margin (whatever paper the printer was set to).
QPageLayout documentPageLayout(const DocumentPages& pages);

// Paints pages `first` to `last` (from 0) on a print job or PDF, one device
// page each, every page at its real size from the device's top-left corner;
// false when the device cannot be painted on.
bool paintDocumentPages(QPagedPaintDevice& device, const DocumentPages& pages, int32_t first, int32_t last);

} // namespace relaywright
