#pragma once
// The view of one text document in the main window. Until the document
// editor exists, the view is read-only and says what the project holds for
// the document (kept as stored, see DocumentStandIn), so nothing typed can be
// lost when the project is saved.

#include <QPlainTextEdit>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <optional>

class QLabel;

namespace relaywright {

// The document view's shared bars, attached to the shown document.
struct DocumentBars {
    QPointer<QLabel> statusBar;        // TXStatusBar1
    QPointer<QWidget> horizontalRuler; // TXRuler1(0)
    QPointer<QWidget> verticalRuler;   // TXRuler1(1)
    QPointer<QWidget> buttonBar;       // TXButtonBar1
};

class DocumentStandInView : public QPlainTextEdit {
public:
    DocumentStandInView(int32_t document, QWidget* parent);
    int32_t document() const { return document_; }
    // Shows what the documents' services hold for this document now.
    void refresh();
    // Takes the shared bars (empty bars: none); the status bar then shows
    // where the cursor is.
    void attachBars(const DocumentBars& bars);
    const DocumentBars& attachedBars() const { return bars_; }

private:
    void showCursorPosition();

    int32_t document_;
    DocumentBars bars_;
};

// The text a document's view shows for its stored size (nullopt: nothing held).
QString documentStandInText(int32_t document, std::optional<size_t> storedBytes);

} // namespace relaywright
