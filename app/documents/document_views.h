#pragma once
// What the main window asks of the view of one text document (the panes of
// documents 0, 2 and 3, the wire labels' view).

#include <QPointer>
#include <QString>

#include <cstdint>

class QLabel;
class QTextCursor;
class QWidget;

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

} // namespace relaywright
