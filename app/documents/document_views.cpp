/*
 * Builds the status bar text for a caret and shows it in the attached label, if there is one; Qt
 * counts blocks and positions from 0, hence the added 1.
 */
#include "app/documents/document_views.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>

namespace relaywright {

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

} // namespace relaywright
