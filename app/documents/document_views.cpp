#include "app/documents/document_views.h"

#include "app/documents/document_services.h"

#include <QLabel>
#include <QTextBlock>

#include <optional>

namespace relaywright {

DocumentStandInView::DocumentStandInView(int32_t document, QWidget* parent)
    : QPlainTextEdit(parent), document_(document)
{
    setObjectName(QStringLiteral("txMainDocument%1").arg(document));
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { showCursorPosition(); });
    refresh();
}

void DocumentStandInView::attachBars(const DocumentBars& bars)
{
    bars_ = bars;
    showCursorPosition();
}

void DocumentStandInView::showCursorPosition() { showCaretInStatusBar(bars_, textCursor(), true); }

void showCaretInStatusBar(const DocumentBars& bars, const QTextCursor& cursor, bool readOnly)
{
    if (bars.statusBar)
        bars.statusBar->setText(documentStatusText(cursor.blockNumber() + 1, cursor.positionInBlock() + 1, readOnly));
}

QString documentStatusText(int32_t line, int32_t column, bool readOnly)
{
    QString text = QStringLiteral("Line %1, Column %2").arg(line).arg(column);
    if (readOnly) text += QStringLiteral("    Read-only");
    return text;
}

void DocumentStandInView::refresh()
{
    std::optional<size_t> stored;
    if (const auto* standIn = dynamic_cast<const DocumentStandIn*>(&documentServices()))
        if (const auto& bytes = standIn->contents(document_)) stored = bytes->size();
    setPlainText(documentStandInText(document_, stored));
}

QString documentStandInText(int32_t document, std::optional<size_t> storedBytes)
{
    const QString name = QString::fromLatin1(GetDocumentKindName(document).c_str());
    QString text = name + QStringLiteral("\n\n");
    if (storedBytes)
        text += QStringLiteral("This project holds the document (%1 bytes). It is kept as stored and saved with the "
                               "project unchanged; editing it is not available in this version.")
                    .arg(*storedBytes);
    else
        text += QStringLiteral("This project holds no text for this document.");
    return text;
}

} // namespace relaywright
