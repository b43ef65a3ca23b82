/*
 * Shows and edits a document's text through QTextEdit while doing the layout on the window, the
 * scrolling and the painting itself. relayOut() computes the canvas, the pages or the single
 * column at the current zoom, and painting, hit testing and caret tracking all read it. Points
 * pass through three systems: the viewport, the canvas (viewport plus the pane's scroll offset)
 * and the edited text in layout units. Mouse and drop events are mapped to the text and handed to
 * QTextEdit, whose signals then bring the caret, rulers and status bar up to date. The scratch
 * pane has no canvas, bars or timers, so many methods turn it away first.
 */
#include "app/documents/document_pane.h"

#include "app/documents/document_events.h"
#include "app/documents/document_links.h"
#include "app/documents/document_objects.h"
#include "app/documents/document_ruler.h"
#include "app/documents/edit_block.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

#include <array>
#include <cmath>

namespace relaywright {

namespace {

// One slot for each document number, filled by the constructor and emptied by the destructor. The
// pointers own nothing, and a slot is null while its document has no pane.
std::array<DocumentPane*, 5>& panes()
{
    static std::array<DocumentPane*, 5> all{};
    return all;
}

const QColor kDeskColour(150, 150, 150), kShadowColour(95, 95, 95), kBandFrameColour(70, 110, 190);
// Opacity of the text not being edited: the body while a band is edited.
constexpr double kDimmed = 0.45;

// A negative background means plain white. Otherwise red is in the lowest byte, then green, then
// blue, so 255 is pure red and 16711680 pure blue.
QColor paperColour(const DocumentContent& content)
{
    return content.page.background >= 0 ? QColor(content.page.background & 0xFF, (content.page.background >> 8) & 0xFF,
                                                 (content.page.background >> 16) & 0xFF)
                                        : QColor(Qt::white);
}

} // namespace

DocumentPane::DocumentPane(int32_t document, QWidget* parent) : QTextEdit(parent), document_(document)
{
    setObjectName(document == kScratchDocument ? QStringLiteral("txScratch")
                                               : QStringLiteral("txMainDocument%1").arg(document));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptRichText(true);
    // The number is used as an index unchecked here, so it must lie between 0 and 4.
    panes()[static_cast<size_t>(document)] = this;
    // The scratch pane only holds a text. It leaves before the scroll bars, timers and signal
    // connections are made, which is why later code tests document_ or the bar pointers before
    // using them.
    if (document == kScratchDocument) {
        showEditedText();
        hide();
        return;
    }
    // The text wraps where its layout says (the pane lays it out itself), never at the window.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // QTextEdit's own bars are hidden but keep their values, which editOffset() has to take into
    // account.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showEditedText();
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    corner_ = new QWidget(this);
    corner_->setAutoFillBackground(true);
    for (QScrollBar* bar : {horizontal_, vertical_})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            viewport()->update();
            showRulers();
        });
    // A flash time of 1000 ms switches the caret every 500 ms. The floor of 100 keeps a flash time
    // of 0 from giving a timer that fires without pause.
    blink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update();
    });
    autoScroll_.setInterval(50);
    connect(&autoScroll_, &QTimer::timeout, this, [this] { scrollTowardsPointer(); });
    // The view is scrolled to the caret before the rulers are drawn, so that they show the new
    // scroll position. The program is told last, when the pane's own state is up to date.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        restartCaretBlink();
        ensureCaretVisible();
        showCursorPosition();
        showRulers();
        keepTypingOutOfLinks(*this);
        DocumentCaretMoved(document_);
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        viewport()->update();
        DocumentCaretMoved(document_);
    });
    refresh();
}

DocumentPane::~DocumentPane()
{
    DocumentPane*& slot = panes()[static_cast<size_t>(document_)];
    // Another pane may have taken the slot for the same document in the meantime; its entry must
    // survive this one's end.
    if (slot == this) slot = nullptr;
}

// ---------------------------------------------------------------------------
// The shown text and its layout.

void DocumentPane::showEditedText()
{
    DocumentContent& c = content();
    QTextDocument* text = &c.shownEditedText();
    // Leaving early for the same text keeps the caret and the connections as they are, so
    // refresh() can call this freely.
    if (document() == text) return;
    // The body's cursor is kept while a header or footer is edited, because setDocument() gives
    // the pane a fresh cursor.
    if (document() == &c.shownText()) bodyCursor_ = textCursor();
    // Connections to the old text and its layout have to go first, or its signals would still lay
    // out and repaint a pane that shows another text.
    for (const QMetaObject::Connection& connection : textConnections_) disconnect(connection);
    textConnections_.clear();
    setDocument(text);
    // A load replaces the content's texts: never keep showing a text that is gone.
    textConnections_.push_back(connect(text, &QObject::destroyed, this, [this, text] {
        if (document() == text) showEditedText();
    }));
    if (document_ == kScratchDocument) return;
    textConnections_.push_back(connect(text->documentLayout(), &QAbstractTextDocumentLayout::update, viewport(),
                                       qOverload<>(&QWidget::update)));
    textConnections_.push_back(connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                       [this] { relayOut(); }));
    // The kept cursor is put back only if it belongs to this very text; after a load has replaced
    // the body, the caret starts afresh.
    if (text == &c.shownText() && !bodyCursor_.isNull() && bodyCursor_.document() == text) setTextCursor(bodyCursor_);
}

void DocumentPane::refresh()
{
    // This comes before the text is taken, so that a long text is laid out once, at the width it
    // will keep.
    if (content().building()) makeRoomForVerticalBar();
    showEditedText();
    // setReadOnly() sets interaction flags of its own, without selection by keyboard when
    // read-only, so the flags below must be set after it.
    setReadOnly(!editable());
    // Links and text stay selectable in a read-only pane.
    setTextInteractionFlags(editable() ? Qt::TextEditorInteraction
                                       : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    showCursorPosition();
    relayOut(true);
}

void DocumentPane::relayOut(bool keepCentre)
{
    // Setting the wrap width or placing the bars can change the text's size or the viewport and so
    // call back here. The two flags stop that from recursing.
    if (document_ == kScratchDocument || placing_ || relayingOut_) return;
    relayingOut_ = true;
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // The anchor is read through the old canvas and so must be taken before canvas_ is replaced
    // below.
    const QPointF anchor = editedPointAt(centre);
    // Before the first layout the canvas has no viewport, and so no middle worth keeping.
    keepCentre = keepCentre && !canvas_.viewport.isEmpty();
    followTextWidth();
    canvas_ = layOutForView(content(), viewport()->size(), logicalDpiY());
    placeScrollBars();
    relayingOut_ = false;
    if (keepCentre) {
        // The point in the middle of the window stays there.
        const QPointF at = editedToCanvas(anchor) - centre;
        // In a viewport of 800 by 600 the centre is (400, 300). If the anchor now lies at (800,
        // 2600) on the canvas, the bars go to 400 and 2300, limited by the ranges
        // placeScrollBars() has just set.
        horizontal_->setValue(static_cast<int>(std::lround(at.x())));
        vertical_->setValue(static_cast<int>(std::lround(at.y())));
    }
    viewport()->update();
    showRulers();
    // The caret had run past the previous canvas, where the bars could not reach it; now that the
    // ranges have grown, the scroll is tried again.
    if (caretAhead_) ensureCaretVisible();
}

void DocumentPane::followTextWidth()
{
    // QTextEdit lays the text out at this width whenever it takes a text or
    // the width changes, so it keeps near ours; set first, its layout is the
    // one ours then keeps (a text laid out at a new width is laid out once).
    const int width = static_cast<int>(std::lround(viewTextWidth(content(), viewport()->size(), logicalDpiY())));
    // An unchanged width is not set again, which would cost a layout of the whole text; a width of
    // 0 or less is no use for wrapping.
    if (width > 0 && lineWrapColumnOrWidth() != width) setLineWrapColumnOrWidth(width);
}

void DocumentPane::makeRoomForVerticalBar()
{
    // A text still being built is long (its first part alone fills a window
    // or more): in floating text, whose width follows the window, it is laid
    // out from the first where the vertical bar leaves room, not at the
    // whole width and again once the bar shows. The bars are then placed
    // from the text as laid out, as always.
    if (document_ == kScratchDocument || content().page.viewMode != kFloatingTextView) return;
    const QMargins margins = viewportMargins();
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The right margin already has the bar's thickness, so the text will wrap at the right width
    // without further work.
    if (margins.right() == thickness) return;
    placing_ = true; // the new text is laid out as the pane takes it, not here
    setViewportMargins(margins.left(), margins.top(), thickness, margins.bottom());
    followTextWidth();
    placing_ = false;
}

void DocumentPane::placeScrollBars()
{
    // The viewport margins set below resize the viewport, and resizeEvent() calls relayOut(); the
    // flag makes that call return at once.
    placing_ = true;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize outer = size();
    // A bar takes room from the other direction: settle both.
    bool needH = false, needV = false;
    // Take an outer size of 800 by 600, bars 16 thick and a canvas of 790 by 700. The first pass
    // asks for the vertical bar, the second finds 790 wider than the 784 left and asks for the
    // horizontal one, and the third confirms both.
    for (int pass = 0; pass < 3; ++pass) {
        canvas_.viewport = QSizeF(outer.width() - (needV ? thickness : 0), outer.height() - (needH ? thickness : 0));
        const QSizeF content = canvas_.size();
        // The half pixel of tolerance keeps rounding in the layout from bringing up a bar with
        // nothing to scroll.
        needH = content.width() > canvas_.viewport.width() + 0.5;
        needV = content.height() > canvas_.viewport.height() + 0.5;
    }
    // The last pass may have changed the needs after the viewport was set, so it is set once more
    // to match the bars that will show.
    canvas_.viewport = QSizeF(outer.width() - (needV ? thickness : 0), outer.height() - (needH ? thickness : 0));
    setViewportMargins(0, 0, needV ? thickness : 0, needH ? thickness : 0);
    const QSizeF total = canvas_.size();
    horizontal_->setGeometry(0, outer.height() - thickness, outer.width() - (needV ? thickness : 0), thickness);
    vertical_->setGeometry(outer.width() - thickness, 0, thickness, outer.height() - (needH ? thickness : 0));
    corner_->setGeometry(outer.width() - thickness, outer.height() - thickness, thickness, thickness);
    horizontal_->setVisible(needH);
    vertical_->setVisible(needV);
    corner_->setVisible(needH && needV);
    // Rounded up so that the last fraction of the canvas can be reached: 1000.4 wide in a viewport
    // of 784 gives a range up to 217. A canvas smaller than the viewport gives 0, which also
    // brings the offset back to 0.
    horizontal_->setRange(0, std::max(0, static_cast<int>(std::ceil(total.width() - canvas_.viewport.width()))));
    horizontal_->setPageStep(static_cast<int>(canvas_.viewport.width()));
    horizontal_->setSingleStep(20);
    vertical_->setRange(0, std::max(0, static_cast<int>(std::ceil(total.height() - canvas_.viewport.height()))));
    vertical_->setPageStep(static_cast<int>(canvas_.viewport.height()));
    vertical_->setSingleStep(20);
    placing_ = false;
}

QPointF DocumentPane::scrollOffset() const
{
    if (horizontal_ == nullptr) return {};
    return {static_cast<double>(horizontal_->value()), static_cast<double>(vertical_->value())};
}

QScrollBar& DocumentPane::canvasScrollBar(Qt::Orientation orientation) const
{
    // Both bars are dereferenced unchecked, so this must not be asked of the scratch pane, which
    // has none.
    return orientation == Qt::Horizontal ? *horizontal_ : *vertical_;
}

// ---------------------------------------------------------------------------
// Mapping between the viewport and the edited text.

QPointF DocumentPane::editOffset() const
{
    // QTextEdit still scrolls by its hidden bars: its cursor rectangles are already less these
    // values, and it adds them to the mouse points it gets. Adding or subtracting this offset
    // converts between its viewport and the text.
    return {static_cast<double>(QTextEdit::horizontalScrollBar()->value()),
            static_cast<double>(QTextEdit::verticalScrollBar()->value())};
}

int32_t DocumentPane::editedAreaPage() const
{
    const DocumentContent& c = content();
    return pageOfEditedArea(c.editingArea, c.page.headerFooterSet, canvas_.pages);
}

QPointF DocumentPane::editedAreaOrigin() const
{
    const DocumentContent& c = content();
    return areaOrigin(canvas_.frame, c.editingArea, c.shownEditedText());
}

QPointF DocumentPane::editedToCanvas(QPointF edited) const
{
    // Outside the paged view there are no bands to place a text in, so the body's mapping serves
    // whichever area is being edited. canvasToEdited() makes the same choice, and the two must
    // stay inverses.
    if (content().editingArea == area::kBody || !canvas_.paged()) return canvas_.bodyToCanvas(edited);
    return canvas_.areaToCanvas(editedAreaOrigin(), editedAreaPage(), edited);
}

QPointF DocumentPane::canvasToEdited(QPointF point) const
{
    const DocumentContent& c = content();
    if (c.editingArea == area::kBody || !canvas_.paged()) return canvas_.canvasToBody(point);
    const double height = c.shownEditedText().documentLayout()->documentSize().height();
    return canvas_.canvasToArea(editedAreaOrigin(), height, editedAreaPage(), point);
}

QPointF DocumentPane::editedPointAt(QPointF viewportPoint) const
{
    // Without a canvas there is nothing to map, so the point comes back unchanged.
    if (document_ == kScratchDocument) return viewportPoint;
    return canvasToEdited(viewportPoint + scrollOffset());
}

QTextCursor DocumentPane::cursorAt(QPointF viewportPoint) const
{
    QTextCursor cursor(document());
    const int at = document()->documentLayout()->hitTest(editedPointAt(viewportPoint), Qt::FuzzyHit);
    // hitTest() answers -1 when it finds no position; the cursor then goes to the start of the
    // text.
    cursor.setPosition(std::max(0, at));
    return cursor;
}

QRectF DocumentPane::viewRectOf(QRectF edited) const
{
    // Only the top left corner is mapped and the size is scaled, so the rectangle should lie on
    // one page. At scale 1.5 a caret 16 units high becomes 24 pixels.
    const QPointF topLeft = editedToCanvas(edited.topLeft()) - scrollOffset();
    return {topLeft, edited.size() * canvas_.scale};
}

QRectF DocumentPane::viewRectOfCursor(const QTextCursor& cursor) const
{
    return viewRectOf(QRectF(cursorRect(cursor)).translated(editOffset()));
}

int32_t DocumentPane::caretPage() const
{
    if (!canvas_.paged()) return 0;
    if (content().editingArea != area::kBody) return editedAreaPage();
    // The page is looked up by a canvas position, so the scroll offset that viewRectOfCursor()
    // took away is added back.
    return canvas_.pageAt(viewRectOfCursor(textCursor()).center().y() + scrollOffset().y());
}

void DocumentPane::ensureCaretVisible()
{
    if (horizontal_ == nullptr) return;
    const double caretBottom = QRectF(cursorRect(textCursor())).translated(editOffset()).bottom();
    const double laidOut = !canvas_.paged() ? canvas_.textSize.height() : canvas_.pages * canvas_.frame.bodyHeight();
    // The text can grow before the canvas follows. With 3 pages of 864 units laid out, a caret
    // bottom at 2610 lies past 2592 and sets the flag, and relayOut() then comes back here. The
    // extra 1 absorbs rounding.
    caretAhead_ = content().editingArea == area::kBody && caretBottom > laidOut + 1;
    const QRectF caret = viewRectOfCursor(textCursor());
    const double width = canvas_.viewport.width(), height = canvas_.viewport.height();
    // Rounding goes away from zero so that the caret is wholly in view: a top of -12.3 scrolls
    // back by 13. The top is tested first, so a caret taller than the window shows its upper end.
    if (caret.top() < 0) vertical_->setValue(vertical_->value() + static_cast<int>(std::floor(caret.top())));
    else if (caret.bottom() > height)
        vertical_->setValue(vertical_->value() + static_cast<int>(std::ceil(caret.bottom() - height)));
    // Sideways the view goes a little further than needed, so that the caret does not stick to the
    // window's edge.
    constexpr double kSideRoom = 20;
    if (caret.left() < 0) horizontal_->setValue(horizontal_->value() + static_cast<int>(std::floor(caret.left() - kSideRoom)));
    else if (caret.right() > width)
        horizontal_->setValue(horizontal_->value() + static_cast<int>(std::ceil(caret.right() - width + kSideRoom)));
}

// ---------------------------------------------------------------------------
// Painting.

QAbstractTextDocumentLayout::PaintContext DocumentPane::editContext() const
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    const bool caretShown = textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard);
    // The context starts with no caret position, so leaving it unset paints no caret: without
    // focus, in the dark half of a blink, or where the flags allow neither editing nor keyboard
    // selection.
    if (hasFocus() && caretOn_ && caretShown) context.cursorPosition = textCursor().position();
    // Extra selections go in first, so that the user's own selection, appended below, is drawn
    // over them.
    for (const QTextEdit::ExtraSelection& extra : extraSelections()) context.selections.append({extra.cursor, extra.format});
    if (textCursor().hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = textCursor();
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        context.selections.append(selection);
    }
    return context;
}

void DocumentPane::paintEvent(QPaintEvent*)
{
    if (document_ == kScratchDocument) return;
    QPainter painter(viewport());
    const QPointF offset = scrollOffset();
    // From here painting is in canvas coordinates; the transform is reset before the object
    // markers, which start again from the viewport's.
    painter.translate(-offset);
    const QRectF visible(offset, viewport()->size());
    if (canvas_.paged()) paintPages(painter, visible);
    else paintColumn(painter, visible);
    painter.resetTransform();
    paintObjectMarkers(painter, *this);
}

void DocumentPane::paintColumn(QPainter& painter, const QRectF& visible)
{
    DocumentContent& c = content();
    painter.fillRect(visible, paperColour(c));
    painter.translate(kTextPad, kTextPad);
    painter.scale(canvas_.scale, canvas_.scale);
    QAbstractTextDocumentLayout::PaintContext context = editContext();
    // The clip is given in the text's own units, so the padding and the scale are undone: at scale
    // 2 a visible height of 600 pixels becomes 300 units. It spares the layout from drawing blocks
    // out of view.
    context.clip = QRectF((visible.topLeft() - QPointF(kTextPad, kTextPad)) / canvas_.scale, visible.size() / canvas_.scale);
    c.shownText().documentLayout()->draw(&painter, context);
}

void DocumentPane::paintPages(QPainter& painter, const QRectF& visible)
{
    DocumentContent& c = content();
    const PageAreas areas = c.pageAreas();
    const bool bandEdited = c.editingArea != area::kBody;
    // -1 matches no page, so while the body is edited no band is left out or framed.
    const int32_t editedPage = bandEdited ? editedAreaPage() : -1;
    painter.fillRect(visible, kDeskColour);
    // Only pages that touch the visible part are painted, which keeps a long document as quick to
    // paint as a short one.
    for (int32_t page = canvas_.pageAt(visible.top()); page <= canvas_.pageAt(visible.bottom()); ++page) {
        const QRectF paper = canvas_.paperRect(page);
        painter.fillRect(paper.translated(3, 3), kShadowColour);
        painter.fillRect(paper, paperColour(c));
        painter.save();
        painter.translate(paper.topLeft());
        // Inside save() and restore() the origin is the paper's corner and the unit a layout unit.
        // The band's frame is painted after restore() because it works in canvas coordinates.
        painter.scale(canvas_.scale, canvas_.scale);
        for (int32_t band : {headerAreaOfPage(areas.areaSet, page), footerAreaOfPage(areas.areaSet, page)}) {
            QTextDocument* text = areas.text(band);
            // The edited band's side of its page shows the edited text instead.
            if (text == nullptr || (page == editedPage && isHeaderArea(band) == isHeaderArea(c.editingArea))) continue;
            drawArea(painter, *text, canvas_.frame, band);
        }
        painter.setOpacity(bandEdited ? kDimmed : 1.0);
        // While a band is edited the body gets an empty context, so the band's caret and selection
        // are not painted at the same positions in the body.
        drawBodySlice(painter, c.shownText(), canvas_.frame, page,
                      bandEdited ? QAbstractTextDocumentLayout::PaintContext() : editContext());
        painter.setOpacity(1.0);
        if (page == editedPage) drawArea(painter, c.shownEditedText(), canvas_.frame, c.editingArea, editContext());
        painter.restore();
        if (page == editedPage) paintBandFrame(painter);
    }
}

void DocumentPane::paintBandFrame(QPainter& painter)
{
    const DocumentContent& c = content();
    // An empty layout still gets a frame at least one unit high.
    const double height = std::max(1.0, c.shownEditedText().documentLayout()->documentSize().height());
    const QPointF origin = editedAreaOrigin();
    const QPointF topLeft = canvas_.areaToCanvas(origin, editedAreaPage(), QPointF(0, 0));
    const QRectF band(topLeft, QSizeF(canvas_.frame.textWidth(), height) * canvas_.scale);
    painter.save();
    painter.setPen(QPen(kBandFrameColour, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band.adjusted(-2, -2, 2, 2));
    const QString caption = QString::fromLatin1(areaCaption(c.editingArea).c_str());
    QFont font = this->font();
    // The painter is not scaled here, so the caption keeps its size at every zoom.
    font.setPointSizeF(7.5);
    painter.setFont(font);
    const QRectF tag = painter.boundingRect(QRectF(), Qt::AlignLeft, caption).adjusted(-4, -1, 4, 1);
    // Under a header's band, over a footer's: on the dimmed body, clear of the band's text.
    const QRectF placed(QPointF(band.left() - 2, isHeaderArea(c.editingArea) ? band.bottom() + 2 : band.top() - 2 - tag.height()),
                        tag.size());
    painter.fillRect(placed, QColor(225, 232, 248));
    painter.setPen(kBandFrameColour);
    painter.drawRect(placed);
    painter.drawText(placed, Qt::AlignCenter, caption);
    painter.restore();
}

// ---------------------------------------------------------------------------
// Events QTextEdit gets mapped into the layout.

void DocumentPane::sendMapped(QMouseEvent* event, const std::function<void(QMouseEvent*)>& handler)
{
    // QTextEdit will add its hidden bars' values to the point, so they are taken off first: text
    // position 500 with a hidden bar at 120 is sent as 380.
    const QPointF edited = editedPointAt(event->position()) - editOffset();
    QMouseEvent mapped(event->type(), edited, event->scenePosition(), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers(), Qt::MouseEventSynthesizedByApplication,
                       event->pointingDevice());
    handler(&mapped);
    // The handler answers on the mapped copy, so its answer is carried back to the event Qt is
    // delivering.
    event->setAccepted(mapped.isAccepted());
}

void DocumentPane::mousePressEvent(QMouseEvent* event)
{
    // The right button is kept from QTextEdit altogether; what the press does is left to
    // DocumentMousePress().
    if (event->button() == Qt::RightButton) {
        event->accept();
        DocumentMousePress(*this, event->button(), event->position().toPoint());
        return;
    }
    // Kept in viewport pixels, for the release to tell a click from a drag.
    if (event->button() == Qt::LeftButton) leftPressedAt_ = event->position().toPoint();
    sendMapped(event, [this](QMouseEvent* e) { QTextEdit::mousePressEvent(e); });
}

void DocumentPane::mouseMoveEvent(QMouseEvent* event)
{
    sendMapped(event, [this](QMouseEvent* e) { QTextEdit::mouseMoveEvent(e); });
    const bool outside = !viewport()->rect().contains(event->position().toPoint());
    // A pointer resting outside the window sends no more moves, so a timer carries on the
    // scrolling while the left button is held.
    if ((event->buttons() & Qt::LeftButton) && outside) {
        if (!autoScroll_.isActive()) autoScroll_.start();
    } else {
        autoScroll_.stop();
    }
}

void DocumentPane::mouseReleaseEvent(QMouseEvent* event)
{
    autoScroll_.stop();
    sendMapped(event, [this](QMouseEvent* e) { QTextEdit::mouseReleaseEvent(e); });
    // A left click (no drag) on a link follows it.
    const QPoint at = event->position().toPoint();
    // The release has already gone to QTextEdit, so the selection tested is the final one. With a
    // drag distance of 10, a move of 6 across and 5 down counts 11 and is no click.
    if (event->button() == Qt::LeftButton && !textCursor().hasSelection() &&
        (at - leftPressedAt_).manhattanLength() < QApplication::startDragDistance())
        DocumentLinkClickAt(*this, at);
}

void DocumentPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    sendMapped(event, [this](QMouseEvent* e) { QTextEdit::mouseDoubleClickEvent(e); });
}

void DocumentPane::scrollTowardsPointer()
{
    // The release may have gone elsewhere, so the button's real state is asked on each tick and
    // the timer stops itself.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
        autoScroll_.stop();
        return;
    }
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const QRect inside = viewport()->rect();
    constexpr int kStep = 20;
    if (at.y() < inside.top()) vertical_->setValue(vertical_->value() - kStep);
    if (at.y() > inside.bottom()) vertical_->setValue(vertical_->value() + kStep);
    if (at.x() < inside.left()) horizontal_->setValue(horizontal_->value() - kStep);
    if (at.x() > inside.right()) horizontal_->setValue(horizontal_->value() + kStep);
    // The text has moved under a still pointer; a made-up move lets QTextEdit extend the selection
    // to what is there now. It goes straight to the base handler, past the timer logic in
    // mouseMoveEvent().
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     QApplication::keyboardModifiers());
    sendMapped(&move, [this](QMouseEvent* e) { QTextEdit::mouseMoveEvent(e); });
}

void DocumentPane::wheelEvent(QWheelEvent* event)
{
    // Qt's own zoom on Ctrl changes the text's font: the views zoom through the menus only.
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        return;
    }
    if (vertical_ == nullptr) return;
    // The stronger direction picks the bar, and a tie goes to the vertical one. The bar then
    // handles the event with its own steps and range.
    const bool sideways = std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QApplication::sendEvent(sideways ? horizontal_ : vertical_, event);
}

void DocumentPane::keyPressEvent(QKeyEvent* event)
{
    const bool pageKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (pageKey && vertical_ != nullptr && !(event->modifiers() & Qt::ControlModifier)) {
        // A window's height of the view, the caret keeping its place in the window.
        const QRectF caret = viewRectOfCursor(textCursor());
        // In a window 600 high the view moves by 580, so 20 pixels of the old view stay in sight;
        // a very low window still moves by 1.
        const int step = std::max(1, vertical_->pageStep() - 20);
        vertical_->setValue(vertical_->value() + (event->key() == Qt::Key_PageDown ? step : -step));
        QTextCursor cursor = textCursor();
        const auto mode = (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        // The caret's rectangle was taken before the scroll, so the same window point now finds
        // the text that has moved there. Shift keeps the anchor and so extends the selection.
        cursor.setPosition(cursorAt(caret.center()).position(), mode);
        setTextCursor(cursor);
        event->accept();
        return;
    }
    // Asked before the key is handled; the clean-up must run after it, once the new paragraph
    // exists.
    const bool newParagraph = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && editable();
    QTextEdit::keyPressEvent(event);
    if (newParagraph) keepPageBreakOnItsParagraph();
}

void DocumentPane::keepPageBreakOnItsParagraph()
{
    // A new paragraph takes its format from the one it was split from; a page
    // break belongs to the first of the two only.
    QTextCursor cursor = textCursor();
    const QTextBlock previous = cursor.block().previous();
    // Only a break that both paragraphs share is taken for one copied by the split. The first
    // paragraph keeps it and the second goes back to automatic.
    if (!previous.isValid() || cursor.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto ||
        previous.blockFormat().pageBreakPolicy() != cursor.blockFormat().pageBreakPolicy())
        return;
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    // Joined to the previous step, the split itself, so that the correction is not an undo step of
    // its own.
    const EditBlock sameStep(cursor, EditBlock::Join::PreviousStep);
    cursor.setBlockFormat(format);
}

namespace {

// Hands `handler` a drag event at `edited` and takes its answer back.
template <class DragEvent>
void sendMappedDrop(DragEvent* event, QPointF edited, const std::function<void(DragEvent*)>& handler)
{
    DragEvent mapped(edited.toPoint(), event->possibleActions(), event->mimeData(), event->buttons(), event->modifiers());
    // The new event knows nothing of the action proposed to the original, so it is set before the
    // handler decides; the decision is copied back below.
    mapped.setDropAction(event->proposedAction());
    handler(&mapped);
    event->setDropAction(mapped.dropAction());
    event->setAccepted(mapped.isAccepted());
}

} // namespace

void DocumentPane::dragMoveEvent(QDragMoveEvent* event)
{
    sendMappedDrop<QDragMoveEvent>(event, editedPointAt(event->position()) - editOffset(),
                                   [this](QDragMoveEvent* e) { QTextEdit::dragMoveEvent(e); });
    viewport()->update();
}

void DocumentPane::dropEvent(QDropEvent* event)
{
    sendMappedDrop<QDropEvent>(event, editedPointAt(event->position()) - editOffset(),
                               [this](QDropEvent* e) { QTextEdit::dropEvent(e); });
}

QVariant DocumentPane::inputMethodQuery(Qt::InputMethodQuery query) const
{
    QVariant answer = QTextEdit::inputMethodQuery(query);
    // QTextEdit answers for its own layout position. These two rectangles are mapped to where the
    // pane draws them, so that an input method's window opens beside the visible caret.
    if (document_ != kScratchDocument && (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle))
        return viewRectOf(answer.toRectF().translated(editOffset()));
    return answer;
}

void DocumentPane::scrollContentsBy(int, int)
{
    // QTextEdit's own offsets move nothing: the pane draws at its own scroll bars.
}

void DocumentPane::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // Resizes caused by placeScrollBars() can arrive here as well; relayOut() turns those away by
    // its flags.
    relayOut();
}

// ---------------------------------------------------------------------------

void DocumentPane::restartCaretBlink()
{
    caretOn_ = true;
    // Starting a running timer restarts its interval, so the caret stays lit for a full interval
    // after each move.
    if (hasFocus()) blink_.start();
    viewport()->update();
}

void DocumentPane::attachBars(const DocumentBars& bars)
{
    bars_ = bars;
    showCursorPosition();
    showRulers();
}

void DocumentPane::showCursorPosition() { showCaretInStatusBar(bars_, textCursor(), !editable()); }

void DocumentPane::showRulers()
{
    if (document_ == kScratchDocument) return;
    for (const QPointer<QWidget>& widget : {bars_.horizontalRuler, bars_.verticalRuler})
        if (auto* ruler = dynamic_cast<DocumentRuler*>(widget.data()))
            ruler->showView(rulerView(*this, ruler->orientation()), *viewport());
}

bool DocumentPane::canInsertFromMimeData(const QMimeData* source) const
{
    // Both this test and the insertion below check editable(), so neither a paste nor a drop can
    // change a read-only document.
    return editable() && QTextEdit::canInsertFromMimeData(source);
}

void DocumentPane::insertFromMimeData(const QMimeData* source)
{
    if (editable()) QTextEdit::insertFromMimeData(source);
}

void DocumentPane::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's press has shown the document's own menu.
    event->accept();
}

void DocumentPane::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // Follows the base call because blinking starts only when the pane has focus; the program is
    // told once the caret is running.
    restartCaretBlink();
    DocumentFocusIn(document_);
}

void DocumentPane::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    blink_.stop();
    caretOn_ = false;
    viewport()->update();
    DocumentFocusOut(document_);
}

DocumentPane* documentPane(int32_t document)
{
    // Any number is allowed here: one out of range gives null, just as an empty slot does, so
    // callers have to test the answer.
    if (document < 0 || document >= static_cast<int32_t>(panes().size())) return nullptr;
    return panes()[static_cast<size_t>(document)];
}

void refreshDocumentPane(int32_t document)
{
    if (DocumentPane* pane = documentPane(document)) pane->refresh();
}

} // namespace relaywright
