#pragma once
// The documents' own dialogs: find and replace, character, paragraph, tabs,
// bullets and numbering attributes, and styles. Each dialog edits a plain
// record read from the caret and written back by a plain function, so the
// dialogs stay thin; a pane that may not change gets no change.

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <vector>

namespace relaywright {

class DocumentPane;

void ShowDocumentFindDialog(DocumentPane& pane, bool replace);
void ShowDocumentCharacterDialog(DocumentPane& pane);
void ShowDocumentParagraphDialog(DocumentPane& pane);
void ShowDocumentTabsDialog(DocumentPane& pane);
void ShowDocumentListDialog(DocumentPane& pane);
void ShowDocumentStylesDialog(DocumentPane& pane);

// ---- find and replace ---------------------------------------------------------
struct FindOptions {
    bool matchCase = false, wholeWords = false, backwards = false;
};
// The next match of `text` from `from` (wrapping round once); a null cursor when none.
QTextCursor findNextMatch(const QTextDocument& document, const QTextCursor& from, const QString& text,
                          const FindOptions& options);
// Replaces every match as one undo step; answers the count.
int32_t replaceAllMatches(QTextDocument& document, const QString& text, const QString& replacement,
                          const FindOptions& options);

// ---- paragraphs -----------------------------------------------------------------
struct ParagraphSettings {
    int32_t alignment = 0;   // 0 left, 1 centre, 2 right, 3 justify
    double leftIndent = 0, rightIndent = 0, firstLine = 0, spaceBefore = 0, spaceAfter = 0; // points
    int32_t lineSpacing = 0; // 0 single, 1 one and a half, 2 double, 3 exactly
    double exactly = 12;     // points, for lineSpacing 3
};
ParagraphSettings paragraphSettingsAt(const QTextCursor& cursor);
void applyParagraphSettings(QTextCursor cursor, const ParagraphSettings& settings);

// ---- tabs -------------------------------------------------------------------------
struct TabStop {
    double position = 0; // in the ruler's unit (inches or millimetres)
    int32_t type = 0;    // 0 left, 1 right, 2 centre, 3 decimal
};
std::vector<TabStop> tabStopsAt(const QTextCursor& cursor, bool metric);
void applyTabStops(QTextCursor cursor, const std::vector<TabStop>& stops, bool metric);

// ---- styles ------------------------------------------------------------------------
// "Normal", "Heading 1", "Heading 2", "Heading 3", "Title", "Quotation".
const std::vector<QString>& documentStyleNames();
void applyDocumentStyle(QTextCursor cursor, int32_t style);

} // namespace relaywright
