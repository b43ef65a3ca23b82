#pragma once
// The editing pane of one text document (txMainDocument(0), (2), (3)) and the
// invisible scratch pane txScratch: a QTextEdit over the document's content
// (document_content.h). A pane whose document may not change (edit mode 2,
// or bytes kept as stored) refuses every change itself: typing, paste, drop
// and the commands, which ask `editable()` first. The pane passes its
// notifications on (document_events.h) and shows the caret's place in the
// attached status bar.
//
// Views and zoom: the text is laid out once at the layout unit
// (document_layout.h) and the pane draws that layout scaled onto its canvas
// (document_canvas.h): normal view in one column at the page's text width,
// page layout as sheets of paper with their header and footer bands, floating
// text wrapped at the window. QTextEdit edits the text as usual; the pane
// draws it, keeps its own scroll bars in view pixels and hands QTextEdit every
// mouse, drop and input-method position mapped into the layout. While a
// header or footer area is edited, the pane edits that area's text (drawn in
// its band, the body dimmed) and keeps the body's caret for its return.

#include "app/documents/document_canvas.h"
#include "app/documents/document_content.h"
#include "app/documents/document_views.h"

#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <vector>

class QScrollBar;

namespace relaywright {

class DocumentPane : public QTextEdit, public DocumentView {
public:
    // `document` is 0, 2, 3 or kScratchDocument.
    DocumentPane(int32_t document, QWidget* parent);
    ~DocumentPane() override;

    QWidget& widget() override { return *this; }
    int32_t documentIndex() const override { return document_; }
    // Shows the content again: its edited text, edit state, view and layout.
    void refresh() override;
    void attachBars(const DocumentBars& bars) override;
    const DocumentBars& attachedBars() const override { return bars_; }
    bool readOnly() const override { return isReadOnly(); }

    DocumentContent& content() const { return documentContent(document_); }
    bool editable() const { return content().editable(); }

    // The canvas as the pane shows it, and the scroll offset (view pixels).
    const DocumentCanvas& canvas() const { return canvas_; }
    QPointF scrollOffset() const;
    QScrollBar& canvasScrollBar(Qt::Orientation orientation) const;
    // The point of the edited text under a viewport point, and a cursor there.
    QPointF editedPointAt(QPointF viewportPoint) const;
    QTextCursor cursorAt(QPointF viewportPoint) const;
    // The viewport rectangle of a rectangle of the edited text, and of a
    // cursor's caret in it.
    QRectF viewRectOf(QRectF edited) const;
    QRectF viewRectOfCursor(const QTextCursor& cursor) const;
    // The page the caret is on (from 0; 0 outside page layout).
    int32_t caretPage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showEditedText();
    void showCursorPosition();
    // Lays the text out for the view and fits the scroll bars to the canvas;
    // with `keepCentre` the text in the middle of the window stays there.
    void relayOut(bool keepCentre = false);
    void followTextWidth();
    void makeRoomForVerticalBar();
    void placeScrollBars();
    void ensureCaretVisible();
    void restartCaretBlink();
    // QTextEdit's own offsets (its hidden scroll bars), which it adds to every position it is given.
    QPointF editOffset() const;
    QPointF editedToCanvas(QPointF edited) const;
    QPointF canvasToEdited(QPointF canvas) const;
    // Where the edited area is drawn: its page and its text's origin on the paper.
    int32_t editedAreaPage() const;
    QPointF editedAreaOrigin() const;
    // Hands QTextEdit's `handler` the event at the edited text's point under the pointer.
    void sendMapped(QMouseEvent* event, const std::function<void(QMouseEvent*)>& handler);
    void scrollTowardsPointer();
    void keepPageBreakOnItsParagraph();
    QAbstractTextDocumentLayout::PaintContext editContext() const;
    void paintPages(QPainter& painter, const QRectF& visible);
    void paintColumn(QPainter& painter, const QRectF& visible);
    void paintBandFrame(QPainter& painter);
    void showRulers();

    int32_t document_;
    DocumentBars bars_;
    DocumentCanvas canvas_;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    QWidget* corner_ = nullptr;
    QTimer blink_, autoScroll_;
    bool caretOn_ = false;
    bool placing_ = false, relayingOut_ = false;
    // The caret lies beyond the canvas laid out so far (sent to the end of a
    // text still being laid out): the view follows it as the canvas grows.
    bool caretAhead_ = false;
    std::vector<QMetaObject::Connection> textConnections_;
    // The body's caret while an area is edited.
    QTextCursor bodyCursor_;
    // Where the left button went down, to tell a click on a link from a drag.
    QPoint leftPressedAt_;
};

// The pane of `document` (0, 2, 3, kScratchDocument), nullptr when there is none.
DocumentPane* documentPane(int32_t document);
// Shows the document's content and edit state again in its pane, if any.
void refreshDocumentPane(int32_t document);

} // namespace relaywright
