#pragma once
// The program's side of the document panes: the one snapshot of a pane that
// every rule reads (`readDocumentState`), the permission test, the lookup of a
// pane by its window, and the reactions to the panes' notifications (focus,
// caret moves, the right mouse button).

#include "app/documents/document_rules.h"

#include <QPoint>

class QWidget;

namespace relaywright {

class DocumentPane;

// The state of document `document`'s pane with the program's values it
// needs; a negative index gives the state of "no document".
DocumentState readDocumentState(int32_t document);

// With value -1 the document's permission flag (0 normal, 1 locked, 2
// hidden); otherwise -1 when the flag equals `value`, else 0. 0 for an index
// outside 0..3.
int32_t CheckDocumentPermission(int32_t document, int32_t value);

// The DocumentIndex of the pane whose window is `window` (panes 0 to 3 in
// order); with mode -1 only a pane whose edit state reads 0 counts; -1 when
// none matches.
int32_t GetDocumentIndexFromHwnd(const QWidget* window, int32_t mode);

// Notifications of a pane.
void DocumentFocusIn(int32_t document);
void DocumentFocusOut(int32_t document);
void DocumentCaretMoved(int32_t document);
void DocumentMousePress(DocumentPane& pane, Qt::MouseButton button, QPoint position);

// The object a press at `position` of the pane lands on: kImageObject (the
// picture is then selected), kTextFrameObject, or 0.
int32_t objectUnderPointer(DocumentPane& pane, QPoint position);

} // namespace relaywright
