/*
 * Gathers what a document, its pane and the program's settings say at the moment into one
 * DocumentState, and answers the panes' focus, caret and right-button events. Reading the state
 * stops early for a negative index or a document without content, and the later values then keep
 * their defaults. A press passes the button test, the object test and the caret rule in that
 * order, and ends in a pop-up menu or a link editor. Both halves share the picture test: a press
 * selects a picture as one character, and the state recognises such a selection as a picture.
 */
#include "app/documents/document_events.h"

#include "app/circuit/diagram_overlays.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/documents/action_links.h"
#include "app/documents/clipboard_offer.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_links.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_ruler.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/label_page.h"
#include "app/editing/in_place_text.h"
#include "app/project/diagram_saving.h"
#include "engine/rw16.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

namespace relaywright {

namespace {

// Qt stores U+FFFC in the text for an inline object, so the character alone does not prove that a
// picture stands there.
constexpr char16_t kObjectCharacter = 0xFFFC;

bool isPictureAt(const QTextDocument& document, int32_t position)
{
    // characterCount() includes the closing paragraph separator, so the last position that can
    // hold a picture is characterCount() - 2.
    if (position < 0 || position >= document.characterCount() - 1) return false;
    if (document.characterAt(position) != QChar(kObjectCharacter)) return false;
    QTextCursor at(const_cast<QTextDocument*>(&document));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // tested position.
    at.setPosition(position + 1);
    return at.charFormat().isImageFormat();
}

bool inTextFrame(const QTextCursor& cursor)
{
    const QTextFrame* frame = cursor.currentFrame();
    // QTextTable is itself a QTextFrame, so without the cast a caret in a table cell would count
    // as being in a text frame.
    return frame != nullptr && frame != cursor.document()->rootFrame() && qobject_cast<const QTextTable*>(frame) == nullptr;
}

int32_t currentObjectKind(const QTextCursor& cursor)
{
    // The selection must cover exactly the picture's one character. This test comes first, so a
    // selected picture inside a text frame answers as a picture.
    if (cursor.selectionEnd() - cursor.selectionStart() == 1 && isPictureAt(*cursor.document(), cursor.selectionStart()))
        return kImageObject;
    return inTextFrame(cursor) ? kTextFrameObject : 0;
}

void readTableStates(DocumentState& s, const QTextCursor& cursor, bool editable)
{
    const QTextTable* table = cursor.currentTable();
    // Set before the exit below, because inserting a table needs none at the caret. In a read-only
    // document the other flags keep their defaults, even with the caret in a table.
    s.canInsertTable = editable;
    if (table == nullptr || !editable) return;
    s.caretInTable = s.tableAtCaret = true;
    s.canInsertRows = s.canDeleteRows = true;
    s.canInsertColumn = table->columns() < static_cast<int>(docfile::kMaxTableColumns);
    s.canDeleteColumn = table->columns() > 1;
    s.canSplitTable = table->rows() > 1;
}

} // namespace

int32_t CheckDocumentPermission(int32_t document, int32_t value)
{
    if (document < 0 || document > 3) return 0;
    constexpr int32_t kGet = 0, kFirstDocumentFlag = 2;
    // The documents' flags lie in a row from 2, so document 3 reads flag 5. With a stored 1, value
    // 1 answers -1 and value 2 answers 0.
    const int32_t flag = ACCESSPERMISSIONFLAG(kGet, kFirstDocumentFlag + document, 0);
    if (value == -1) return flag;
    return flag == value ? -1 : 0;
}

DocumentState readDocumentState(int32_t document)
{
    DocumentState s;
    s.document = document;
    s.powerOffOrDisabled = isPowerOff(GETGLBPOWERSWITCH());
    s.autoSaveFileExists = autoSaveStatus().AutoSaveFileFound;
    s.labelTemplateSet = diagramLabelTemplateSet();
    s.labelsPermission = CheckDocumentPermission(kWireLabelsDocumentIndex, -1);
    s.rulerUnits = DocumentRulerUnits()[0];
    if (document < 0) return s;
    s.permission = CheckDocumentPermission(document, -1);
    if (!hasDocumentContent(document)) return s;
    DocumentContent& content = documentContent(document);
    const DocumentPane* pane = documentPane(document);
    // The pane as it stands: a long text still being built shows its first pages.
    const QTextDocument& text = content.shownEditedText();
    // Without a pane a fresh cursor at position 0 stands in, so nothing is selected and the field,
    // object and table answers are those of the text's start.
    const QTextCursor cursor = pane ? pane->textCursor() : QTextCursor(const_cast<QTextDocument*>(&text));
    s.canUndo = text.isUndoAvailable();
    s.canRedo = text.isRedoAvailable();
    s.canCopy = cursor.hasSelection();
    // From the clipboard's formats, never its data: this runs on every key.
    s.canPaste = pane != nullptr && pane->editable() &&
                 pane->textInteractionFlags().testFlag(Qt::TextEditable) && clipboardOffersDocumentPaste();
    s.viewMode = content.page.viewMode;
    s.zoom = content.page.zoom;
    s.controlCharacters = content.controlCharacters();
    s.frameMarkers = content.frameMarkers;
    s.gridLines = content.gridLines;
    s.headerFooterSet = content.page.headerFooterSet;
    s.editingPart = content.editingArea;
    // The pages the pane shows so far: the state never waits for a long text's whole layout.
    s.pages = pane && pane->canvas().paged() ? pane->canvas().pages : documentPageCount(content);
    // fieldAt() answers 0 for no field; a field without data leaves caretInField unset as well.
    if (const int32_t field = content.fieldAt(cursor.position()))
        if (const std::optional<std::string> data = content.fieldData(field)) {
            s.caretInField = true;
            s.fieldData = *data;
        }
    s.objectKind = currentObjectKind(cursor);
    readTableStates(s, cursor, content.editable());
    return s;
}

int32_t GetDocumentIndexFromHwnd(const QWidget* window, int32_t mode)
{
    if (window == nullptr) return -1;
    for (int32_t d = 0; d < kDocumentCount; ++d) {
        if (d == kWireLabelsDocumentIndex) {
            const QWidget* labels = window->objectName() == QStringLiteral("txMainDocument1") ? window : nullptr;
            if (labels != nullptr && mode == 0) return d; // the labels are never editable
            continue;
        }
        const DocumentPane* pane = documentPane(d);
        // A scrolling Qt widget shows its content in a viewport, a child widget of its own, so
        // either of the two may be the window asked about.
        if (pane == nullptr || (window != pane && window != pane->viewport())) continue;
        if (mode == -1 && !pane->editable()) continue;
        return d;
    }
    return -1;
}

void DocumentFocusIn(int32_t)
{
    EndInPlaceTextEdits();
    RedrawDiagramWindows();
}

void DocumentFocusOut(int32_t) { UnloadActionLinkBorders(); }

void DocumentCaretMoved(int32_t document)
{
    // The buttons follow the current document, so a caret move in another one must not change
    // them.
    if (document != CurrentDocumentIndex()) return;
    UpdateDocumentUndoButtons(document);
    UpdateDocumentClipboardButtons(document);
    UpdateDocumentUndoButtons(document);
    UpdateDocumentColorButtons(document);
    UpdateDocumentFormattingBar(document);
}

int32_t objectUnderPointer(DocumentPane& pane, QPoint position)
{
    const int hit = pane.document()->documentLayout()->hitTest(pane.editedPointAt(position), Qt::ExactHit);
    // A hit is a position between characters, so the picture may stand on either side of it. For a
    // picture at 7, a hit of 7 finds it at once and a hit of 8 on the second try.
    if (hit >= 0)
        for (int at : {hit, hit - 1})
            if (isPictureAt(*pane.document(), at)) {
                // This replaces the pane's selection, so a caller that needs the earlier one has
                // to read it before the call.
                QTextCursor picture(pane.document());
                picture.setPosition(at);
                picture.setPosition(at + 1, QTextCursor::KeepAnchor);
                pane.setTextCursor(picture);
                return kImageObject;
            }
    return inTextFrame(pane.cursorAt(position)) ? kTextFrameObject : 0;
}

void DocumentMousePress(DocumentPane& pane, Qt::MouseButton button, QPoint position)
{
    const int32_t d = pane.documentIndex();
    // Unless the rule accepts the button with this document's permission, focus, caret and
    // selection stay as they are.
    if (!rightClickHandled(d, CheckDocumentPermission(d, -1), button == Qt::RightButton)) return;
    pane.setFocus(Qt::MouseFocusReason);
    if (objectUnderPointer(pane, position) != 0) {
        ShowDocumentPopup(menukind::kDocumentObject, d);
        return;
    }
    QTextCursor cursor = pane.textCursor();
    const bool valid = pane.viewport()->rect().contains(position);
    const int32_t at = pane.cursorAt(position).position();
    // The rule takes the selection as start and length. If it leaves the caret where it is, no
    // field is looked up and the text menu opens.
    if (rightClickMovesCaret(valid, at, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart())) {
        cursor.setPosition(at);
        pane.setTextCursor(cursor);
        // The caret already stands in the field here; the editors are passed just the document
        // index. A field without data is judged as empty text.
        if (const int32_t field = pane.content().fieldAt(at)) {
            const std::string data = pane.content().fieldData(field).value_or("");
            if (opensActionLinkEditor(data)) EditActionLink(d);
            else EditHyperlink(d);
            return;
        }
    }
    ShowDocumentPopup(menukind::kDocumentText, d);
}

} // namespace relaywright
