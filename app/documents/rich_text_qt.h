#pragma once
// The documents' QTextDocument and the file model (rich_text.h): what the
// RTF and Word writers take from a document, and how a read file's text is
// put in at a cursor (pictures become the document's own resources, list
// levels QTextLists whose indent is the level, from 1).

#include "app/documents/rich_text.h"

class QTextCursor;
class QTextDocument;

namespace relaywright::richtext {

Document fromTextDocument(const QTextDocument& text);
void insertAtCursor(QTextCursor& cursor, const Document& document);

} // namespace relaywright::richtext
