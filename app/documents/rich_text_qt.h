#pragma once
// The documents' QTextDocument and the file model (rich_text.h): what the
// RTF and Word writers take from a document, and how a read file's text is
// put in at a cursor (pictures become the document's own resources, list
// levels QTextLists whose indent is the level, from 1). Fonts are named by
// the family the text is drawn with (a family this system lacks, or a
// generic one as "Sans Serif", by the family that stands in for it).

#include "app/documents/rich_text.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <map>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace relaywright::richtext {

// The body of `text`.
Document fromTextDocument(const QTextDocument& text);
// The paragraphs and tables of `text`, whose lists join `lists`.
std::vector<Block> blocksOf(const QTextDocument& text, std::vector<List>& lists);
void insertAtCursor(QTextCursor& cursor, const Document& document);
// Puts `blocks` in at `cursor`; their list items name `lists`.
void insertBlocks(QTextCursor& cursor, const std::vector<Block>& blocks, const std::vector<List>& lists);
// The family the text of each format is drawn with: of the families the
// format names, else of the text's default font; each looked up once.
class DrawnFamilies {
public:
    explicit DrawnFamilies(const QFont& defaultFont) : default_(defaultFont) {}
    const QString& of(const QTextCharFormat& format);

private:
    QFont default_;
    std::map<QStringList, QString> known_;
};

} // namespace relaywright::richtext
