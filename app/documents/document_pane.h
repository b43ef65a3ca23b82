#pragma once
// The editing pane of one text document (txMainDocument(0), (2), (3)) and the
// invisible scratch pane txScratch: a QTextEdit over the document's content
// (document_content.h). A pane whose document may not change (edit mode 2,
// or bytes kept as stored) refuses every change itself: typing, paste, drop
// and the commands, which ask `editable()` first. The pane passes its
// notifications on (document_events.h) and shows the caret's place in the
// attached status bar.

#include "app/documents/document_content.h"
#include "app/documents/document_views.h"

#include <QTextEdit>

namespace relaywright {

class DocumentPane : public QTextEdit, public DocumentView {
public:
    // `document` is 0, 2, 3 or kScratchDocument.
    DocumentPane(int32_t document, QWidget* parent);
    ~DocumentPane() override;

    QWidget& widget() override { return *this; }
    int32_t documentIndex() const override { return document_; }
    void refresh() override;
    void attachBars(const DocumentBars& bars) override;
    const DocumentBars& attachedBars() const override { return bars_; }
    bool readOnly() const override { return isReadOnly(); }

    DocumentContent& content() const { return documentContent(document_); }
    bool editable() const { return content().editable(); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showCursorPosition();
    void showContentText();

    int32_t document_;
    DocumentBars bars_;
};

// The pane of `document` (0, 2, 3, kScratchDocument), nullptr when there is none.
DocumentPane* documentPane(int32_t document);
// Shows the document's content and edit state again in its pane, if any.
void refreshDocumentPane(int32_t document);

} // namespace relaywright
