#include "app/documents/document_pane.h"

#include "app/documents/document_events.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>

#include <array>

namespace relaywright {

namespace {

std::array<DocumentPane*, 5>& panes()
{
    static std::array<DocumentPane*, 5> all{};
    return all;
}

} // namespace

DocumentPane::DocumentPane(int32_t document, QWidget* parent) : QTextEdit(parent), document_(document)
{
    setObjectName(document == kScratchDocument ? QStringLiteral("txScratch")
                                               : QStringLiteral("txMainDocument%1").arg(document));
    showContentText();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptRichText(true);
    panes()[static_cast<size_t>(document)] = this;
    if (document == kScratchDocument) {
        hide();
        return;
    }
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        showCursorPosition();
        DocumentCaretMoved(document_);
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] { DocumentCaretMoved(document_); });
    refresh();
}

DocumentPane::~DocumentPane()
{
    DocumentPane*& slot = panes()[static_cast<size_t>(document_)];
    if (slot == this) slot = nullptr;
}

void DocumentPane::showContentText()
{
    QTextDocument* text = &content().text();
    if (document() == text) return;
    setDocument(text);
    // A load replaces the content's text: never keep showing a document that is gone.
    connect(text, &QObject::destroyed, this, [this, text] {
        if (document() == text) showContentText();
    });
}

void DocumentPane::refresh()
{
    showContentText();
    setReadOnly(!editable());
    // Links and text stay selectable in a read-only pane.
    setTextInteractionFlags(editable() ? Qt::TextEditorInteraction
                                       : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    showCursorPosition();
}

void DocumentPane::attachBars(const DocumentBars& bars)
{
    bars_ = bars;
    showCursorPosition();
}

void DocumentPane::showCursorPosition() { showCaretInStatusBar(bars_, textCursor(), !editable()); }

bool DocumentPane::canInsertFromMimeData(const QMimeData* source) const
{
    return editable() && QTextEdit::canInsertFromMimeData(source);
}

void DocumentPane::insertFromMimeData(const QMimeData* source)
{
    if (editable()) QTextEdit::insertFromMimeData(source);
}

void DocumentPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        DocumentMousePress(*this, event->button(), event->position().toPoint());
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void DocumentPane::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's press has shown the document's own menu.
    event->accept();
}

void DocumentPane::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    DocumentFocusIn(document_);
}

void DocumentPane::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    DocumentFocusOut(document_);
}

DocumentPane* documentPane(int32_t document)
{
    if (document < 0 || document >= static_cast<int32_t>(panes().size())) return nullptr;
    return panes()[static_cast<size_t>(document)];
}

void refreshDocumentPane(int32_t document)
{
    if (DocumentPane* pane = documentPane(document)) pane->refresh();
}

} // namespace relaywright
