#pragma once
// What the main window asks of the view of one text document, and the
// wire-labels document's view: read-only, it says what the project holds for
// the labels (kept as stored, see DocumentStandIn) until the labels document
// is built.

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

class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual QWidget& widget() = 0;
    virtual int32_t documentIndex() const = 0;
    // Shows what the document holds now.
    virtual void refresh() = 0;
    // Takes the shared bars (empty bars: none); the status bar then shows
    // where the cursor is.
    virtual void attachBars(const DocumentBars& bars) = 0;
    virtual const DocumentBars& attachedBars() const = 0;
    virtual bool readOnly() const = 0;
};

// The status bar's text for a caret in paragraph `line`, column `column` (1-based).
QString documentStatusText(int32_t line, int32_t column, bool readOnly);
// Shows where `cursor` is in the attached status bar, if any.
void showCaretInStatusBar(const DocumentBars& bars, const QTextCursor& cursor, bool readOnly);

class DocumentStandInView : public QPlainTextEdit, public DocumentView {
public:
    DocumentStandInView(int32_t document, QWidget* parent);
    QWidget& widget() override { return *this; }
    int32_t documentIndex() const override { return document_; }
    void refresh() override;
    void attachBars(const DocumentBars& bars) override;
    const DocumentBars& attachedBars() const override { return bars_; }
    bool readOnly() const override { return isReadOnly(); }

private:
    void showCursorPosition();

    int32_t document_;
    DocumentBars bars_;
};

// The text a document's view shows for its stored size (nullopt: nothing held).
QString documentStandInText(int32_t document, std::optional<size_t> storedBytes);

} // namespace relaywright
