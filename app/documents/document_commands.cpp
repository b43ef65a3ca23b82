/*
 * Carries out numbered commands from the toolbar, the popup menus, the file menu and the clipboard
 * on a document's text pane. The command runners look the pane up through paneOf or currentPane,
 * choose an action by number, and either leave through refreshAfterButton, which renews the undo
 * and clipboard buttons, or return early without it. List, alignment and character format changes
 * share one pattern: find the pane, refuse when it is missing or not editable, then change the
 * text the pane's cursor covers. The colour functions read the selection's colours, which feed
 * both the colour boxes and the colour dialog's starting value.
 */
#include "app/documents/document_commands.h"

#include "app/dialogs/form_helpers.h"
#include "app/display/main_view_state.h"
#include "app/documents/action_links.h"
#include "app/documents/document_dialogs.h"
#include "app/documents/document_events.h"
#include "app/documents/document_files.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_links.h"
#include "app/documents/document_objects.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_print_preview.h"
#include "app/documents/document_tables.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/document_view_commands.h"
#include "app/documents/edit_block.h"
#include "app/documents/wire_label_commands.h"
#include "app/editing/context_menu.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <algorithm>
#include <map>
#include <vector>

namespace relaywright {

namespace {

// hasDocumentContent is asked first, so documentPane is only called for a document that has
// content. A null result means there is nothing to act on, and the callers then do nothing.
DocumentPane* paneOf(int32_t document) { return hasDocumentContent(document) ? documentPane(document) : nullptr; }
DocumentPane* currentPane() { return paneOf(CurrentDocumentIndex()); }

void cut(DocumentPane& pane)
{
    if (pane.textCursor().hasSelection() && pane.editable()) pane.cut();
}
void copy(DocumentPane& pane)
{
    if (pane.textCursor().hasSelection()) pane.copy();
}
void paste(DocumentPane& pane)
{
    if (pane.canPaste()) pane.paste();
}
void deleteSelection(DocumentPane& pane)
{
    // textCursor() hands out a copy, so the cursor is set back after the removal for the pane to
    // take on its collapsed position.
    QTextCursor cursor = pane.textCursor();
    if (!cursor.hasSelection() || !pane.editable()) return;
    cursor.removeSelectedText();
    pane.setTextCursor(cursor);
}

// Values 3 to 7 pick a numbered style; note that 6 is upper and 7 lower roman. Everything else,
// including the 0 that popup item 217 passes, gives disc bullets.
QTextListFormat::Style listStyleOf(int32_t numberingStyle)
{
    switch (numberingStyle) {
    case 3: return QTextListFormat::ListDecimal;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 5: return QTextListFormat::ListUpperAlpha;
    case 6: return QTextListFormat::ListUpperRoman;
    case 7: return QTextListFormat::ListLowerRoman;
    default: return QTextListFormat::ListDisc;
    }
}

// The paragraphs the selection touches, the caret's without a selection; a
// selection ending at the start of a paragraph leaves that one out.
std::vector<QTextBlock> selectedParagraphs(const QTextCursor& cursor)
{
    const QTextDocument& text = *cursor.document();
    const QTextBlock first = text.findBlock(cursor.selectionStart());
    QTextBlock last = text.findBlock(cursor.selectionEnd());
    // With "abc" at position 0 and the next paragraph starting at 4, a selection from 0 to 4 finds
    // that next paragraph as its last; its position equals the selection's end, so the end steps
    // back to "abc". The first test keeps a lone caret at a paragraph's start from stepping back
    // before its own paragraph.
    if (last != first && last.position() == cursor.selectionEnd()) last = last.previous();
    std::vector<QTextBlock> paragraphs;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        paragraphs.push_back(b);
        if (b == last) break;
    }
    return paragraphs;
}

// The list a paragraph of `level` joins: a new one of `style` at that level,
// unless the paragraph's own list already has that style.
QTextList* listToJoin(const QTextBlock& paragraph, int level, QTextListFormat::Style style)
{
    // Returning the paragraph's own list means that later paragraphs of the same level join it,
    // beside members that were not selected. A new list starts from a copy of the old format, so
    // properties other than style and indent carry over; createList makes the paragraph its first
    // item.
    QTextList* own = paragraph.textList();
    if (own && own->format().style() == style) return own;
    QTextListFormat format = own ? own->format() : QTextListFormat();
    format.setStyle(style);
    format.setIndent(level);
    return QTextCursor(paragraph).createList(format);
}

// Makes `paragraphs` lists of `style`, each level keeping its place: a level's
// paragraphs run on in one list until a paragraph of a shallower level ends
// it; a paragraph outside a list takes the first level. Paragraphs of their
// lists left out of `paragraphs` stay where they are.
void listParagraphs(const std::vector<QTextBlock>& paragraphs, QTextListFormat::Style style)
{
    // Holds the open list of each level. Changing levels 1, 2, 1, 2 to a new style makes list A,
    // then B; the second 1 drops B and joins A, so the last 2 starts a list of its own instead of
    // continuing B's numbering.
    std::map<int, QTextList*> byLevel;
    for (const QTextBlock& paragraph : paragraphs) {
        const QTextList* own = paragraph.textList();
        // An indent below 1 counts as level 1, the same level a paragraph without a list takes.
        const int level = own ? std::max(1, own->format().indent()) : 1;
        byLevel.erase(byLevel.upper_bound(level), byLevel.end());
        // The lookup inserts a null entry for a level not yet open, and the reference lets the
        // next line fill it in place.
        QTextList*& list = byLevel[level];
        if (list == nullptr) list = listToJoin(paragraph, level, style);
        else if (paragraph.textList() != list) list->add(paragraph);
    }
}

constexpr int32_t kPageSetupFileCommand = 10;
// Popup 200's zoom items 248..258.
constexpr int32_t kFirstZoomItem = 248;

void refreshAfterButton(int32_t document)
{
    UpdateDocumentUndoButtons(document);
    UpdateDocumentClipboardButtons(document);
}

// Kinds 0 to 4 open dialogs on the pane itself, while 5 and every other value go by the document's
// index, the latter to the table properties.
void runDocumentDialog(DocumentPane& pane, int32_t kind)
{
    switch (kind) {
    case 0: ShowDocumentCharacterDialog(pane); return;
    case 1: ShowDocumentParagraphDialog(pane); return;
    case 2: ShowDocumentTabsDialog(pane); return;
    case 3: ShowDocumentListDialog(pane); return;
    case 4: ShowDocumentStylesDialog(pane); return;
    case 5: ShowTextFrameAttributes(pane.documentIndex()); return;
    default: ShowDocumentTableProperties(pane.documentIndex()); return;
    }
}

} // namespace

void DeleteCurrentDocumentSelection()
{
    if (DocumentPane* pane = currentPane()) deleteSelection(*pane);
}

void SelectAllOfCurrentDocument()
{
    if (DocumentPane* pane = currentPane()) pane->selectAll();
}

void ShowCurrentDocumentFindDialog(bool replace)
{
    if (DocumentPane* pane = currentPane()) ShowDocumentFindDialog(*pane, replace);
}

void ShowCurrentDocumentDialog(int32_t kind)
{
    if (DocumentPane* pane = currentPane()) runDocumentDialog(*pane, kind);
}

// Part 0 is the table and 1 the row; any other value selects the cell.
void SelectDocumentTablePart(int32_t document, int32_t part)
{
    if (part == 0) SelectCurrentTable(document);
    else if (part == 1) SelectCurrentTableRow(document);
    else SelectCurrentTableCell(document);
}

// True tells the caller the command belonged here, even when an export was skipped because no
// document is current. Export commands are tested before page setup.
bool DocumentFileMenuCommand(int32_t command)
{
    const int32_t d = CurrentDocumentIndex();
    if (const int32_t kind = exportKindOfFileCommand(command); kind > 0) {
        if (d >= 0) ExportDocument(d, kind);
        return true;
    }
    if (command != kPageSetupFileCommand) return false;
    ShowDocumentPageSetup(d);
    return true;
}

void DocumentToolbarClick(int32_t button, int32_t pressed)
{
    DocumentToolbar* toolbar = documentBarsHost().toolbar;
    // A `pressed` of -1 skips these checks and runs the command whatever the button's state.
    // Otherwise a missing or disabled button stops it, and a 0 is ignored except for button 19,
    // the one that acts on both changes and is not released here, so it keeps its pressed state.
    if (pressed != -1 && toolbar) {
        const QAction* action = toolbar->button(button);
        if (action == nullptr || !action->isEnabled()) return;
        if (button != 19 && pressed == 0) return;
        if (button != 19) toolbar->release(button);
    }
    const int32_t d = CurrentDocumentIndex();
    DocumentPane* pane = currentPane();
    switch (button) {
    case 1:
        if (pane) cut(*pane);
        break;
    case 3:
        if (pane) copy(*pane);
        break;
    case 4:
        if (pane) paste(*pane);
        break;
    case 6:
        if (pane && pane->editable() && pane->document()->isUndoAvailable()) pane->undo();
        break;
    case 7:
        if (pane && pane->editable() && pane->document()->isRedoAvailable()) pane->redo();
        break;
    case 2:
        if (pane) ShowDocumentFindDialog(*pane, true);
        return;
    case 8: ShowDocumentPrintPreview(d); return;
    case 15: HeaderFooterButton(button); break;
    case 16:
    case 17:
    case 18: HeaderFooterButton(button); return;
    case 19: ToggleHeaderFooterEditing(d, true); return;
    case 11: InsertHyperlink(d); break;
    case 12: InsertDocumentImage(d); break;
    case 13: InsertDocumentTextFrame(d); break;
    case 14: InsertDocumentTextFile(d); break;
    default: break;
    }
    // Reached by the cases that break, since they may have changed the text or the clipboard;
    // those that return open a dialog or switch a view and leave the buttons as they are.
    refreshAfterButton(d);
}

// An unknown code returns before the refresh; a known one refreshes even when the action found
// nothing to do.
void DocumentClipboardCommand(int32_t document, int32_t code)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr) return;
    switch (code) {
    case 2: cut(*pane); break;
    case 3: copy(*pane); break;
    case 4: paste(*pane); break;
    case 5: deleteSelection(*pane); break;
    default: return;
    }
    refreshAfterButton(document);
}

void ShowDocumentPopup(int32_t kind, int32_t document)
{
    // The menu is built from the document's state at this moment. The callback refers to the
    // parameter `document`, so it may run only until this function returns.
    const ContextMenuItems items = documentContextMenuItems(kind, readDocumentState(document));
    ShowContextMenuItems(kind, items, [&](int32_t id) { RunDocumentPopupCommand(id, document); });
}

// Two id ranges, 201 to 203 and 281 to 283, share the clipboard actions. As in the toolbar, a case
// that breaks ends in the button refresh and one that returns does not.
void RunDocumentPopupCommand(int32_t id, int32_t document)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr) return;
    switch (id) {
    case 201:
    case 281: cut(*pane); break;
    case 202:
    case 282: copy(*pane); break;
    case 203:
    case 283: paste(*pane); break;
    case 204: ShowDocumentFindDialog(*pane, false); return;
    case 205: ShowDocumentFindDialog(*pane, true); return;
    case 206: ShowDocumentCharacterDialog(*pane); return;
    case 207: ShowDocumentParagraphDialog(*pane); return;
    case 209: ShowDocumentListDialog(*pane); return;
    case 212: makeList(document, 3); return;
    case 213: makeList(document, 4); return;
    case 214: makeList(document, 5); return;
    // The roman styles run against the id order: 215 passes 7 for lower roman, 216 passes 6 for
    // upper.
    case 215: makeList(document, 7); return;
    case 216: makeList(document, 6); return;
    case 217: makeList(document, 0); return;
    case 239: SetDocumentViewMode(document, kNormalView); return;
    case 240: SetDocumentViewMode(document, kPageLayoutView); return;
    case 241: SetDocumentViewMode(document, kFloatingTextView); return;
    case 242: ToggleHeaderFooterEditing(document, false); return;
    case 243: ToggleDocumentMarkers(document, 0); return;
    case 220: ShowDocumentTableDialog(document); break;
    case 221: InsertTableColumnOrRow(document, 0, 1); break;
    case 222: InsertTableColumnOrRow(document, 0, 2); break;
    case 223: InsertTableColumnOrRow(document, 1, 1); break;
    case 224: InsertTableColumnOrRow(document, 1, 2); break;
    case 226: DeleteTablePart(document, 0); break;
    case 227: DeleteTablePart(document, 1); break;
    case 228: DeleteTablePart(document, 2); break;
    case 230: SplitDocumentTable(document, 1); break;
    case 231: SplitDocumentTable(document, 2); break;
    case 233: SelectDocumentTablePart(document, 0); return;
    case 234: SelectDocumentTablePart(document, 1); return;
    case 235: SelectDocumentTablePart(document, 2); return;
    case 236: ToggleDocumentMarkers(document, 2); return;
    case 237: ShowDocumentTableProperties(document); return;
    case 260: InsertDocumentTextFile(document); break;
    case 261: InsertDocumentImage(document); break;
    case 262: InsertDocumentTextFrame(document); break;
    case 263: InsertHyperlink(document); break;
    case 266: InsertActionLink(document, "", ""); break;
    case 284: ShowDocumentImageProperties(document); return;
    case 285: ToggleDocumentMarkers(document, 1); return;
    case 286: ShowTextFrameAttributes(document); return;
    case 264:
    case 265: InsertDocumentPageBreak(document); return;
    default:
        // Ids map to zoom steps by offset, so 250 takes kZoomSteps[2]. The lower bound keeps the
        // index from going negative, and the upper one follows the table's size; other ids do
        // nothing.
        if (id >= kFirstZoomItem && id < kFirstZoomItem + static_cast<int32_t>(kZoomSteps.size()))
            SetDocumentZoom(document, kZoomSteps[static_cast<size_t>(id - kFirstZoomItem)]);
        return;
    }
    refreshAfterButton(document);
}

// Only the properties set in `format` change; the rest of the text's format stays. False means
// there was no editable pane.
bool mergeCharacterFormat(int32_t document, const QTextCharFormat& format)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr || !pane->editable()) return false;
    // Without a selection the word at the caret keeps its format.
    pane->mergeCurrentCharFormat(format);
    return true;
}

bool setParagraphAlignment(int32_t document, Qt::Alignment alignment)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr || !pane->editable()) return false;
    pane->setAlignment(alignment);
    return true;
}

bool makeList(int32_t document, int32_t numberingStyle)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr || !pane->editable()) return false;
    const QTextCursor cursor = pane->textCursor();
    // `step` is made before the first change and lives until the return, so all the paragraphs
    // change within its scope.
    const EditBlock step(cursor);
    listParagraphs(selectedParagraphs(cursor), listStyleOf(numberingStyle));
    return true;
}

bool endList(int32_t document)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr || !pane->editable()) return false;
    const QTextCursor cursor = pane->textCursor();
    const EditBlock step(cursor);
    for (const QTextBlock& paragraph : selectedParagraphs(cursor)) {
        if (paragraph.textList() == nullptr) continue;
        QTextCursor at(paragraph);
        QTextBlockFormat format = at.blockFormat();
        // An object index of -1 ties the paragraph to no list. The format is read whole and set
        // back, so its other properties, such as alignment, stay; paragraphs outside a list are
        // skipped.
        format.setObjectIndex(-1);
        at.setBlockFormat(format);
    }
    return true;
}

// Gives the text and background colours of the selection, or of the caret without one, with -1 for
// a colour that differs within the selection. Without a pane, or when no text fragment is
// selected, the result keeps its initial values.
SelectionColours documentSelectionColours(int32_t document)
{
    SelectionColours out;
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr) return out;
    const int32_t page = pane->content().page.background;
    const auto colours = [page](const QTextCharFormat& f) {
        // Text without a colour of its own counts as 0; a missing background shows the page's
        // colour, or white when the page has none (negative).
        const int32_t text = f.hasProperty(QTextFormat::ForegroundBrush) ? rgbOf(f.foreground().color()) : 0;
        const int32_t back = f.hasProperty(QTextFormat::BackgroundBrush) ? rgbOf(f.background().color())
                                                                          : (page >= 0 ? page : 0xFFFFFF);
        return std::pair{text, back};
    };
    const QTextCursor cursor = pane->textCursor();
    if (!cursor.hasSelection()) {
        std::tie(out.text, out.background) = colours(cursor.charFormat());
        return out;
    }
    bool first = true;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    for (QTextBlock block = pane->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Both ranges exclude their end: a fragment at 10 of length 5 is left out of a
            // selection starting at 15 but counts for one starting at 14.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end) continue;
            const auto [text, back] = colours(fragment.charFormat());
            if (first) {
                out = {text, back};
                first = false;
                continue;
            }
            // Once a colour is -1 it stays so: red, blue, red gives -1, because the last red
            // differs from -1 as well. Text and background are settled separately.
            if (text != out.text) out.text = -1;
            if (back != out.background) out.background = -1;
        }
    return out;
}

void UpdateDocumentColorButtons(int32_t doc)
{
    if (doc < 0) return;
    const SelectionColours colours = documentSelectionColours(doc);
    // A mixed colour, -1, has no colour to show, so the box takes InterfaceColor(0) instead.
    const auto colour = [](int32_t rgb) { return rgb >= 0 ? colorOfRgb(rgb) : InterfaceColor(0); };
    const QColor text = colour(colours.text);
    const QColor back = colour(colours.background);
    if (MainViewHost* host = mainViewHost()) host->setDocumentColourBoxes(text, back);
}

// `which` 0 changes the text colour, anything else the background. The dialog starts from the
// selection's present colour, -1 if mixed, and a negative answer changes nothing.
void DocumentColourCommand(int32_t document, int32_t which)
{
    DocumentPane* pane = paneOf(document);
    if (pane == nullptr || !pane->editable()) return;
    const SelectionColours now = documentSelectionColours(document);
    const int32_t chosen = ShowColorDialog(which == 0 ? now.text : now.background);
    if (chosen < 0) return;
    QTextCharFormat format;
    if (which == 0) format.setForeground(colorOfRgb(chosen));
    else format.setBackground(colorOfRgb(chosen));
    // Only one brush is set in `format`, so merging leaves the other colour alone. The pane is
    // looked up and checked afresh there, after the dialog has closed.
    mergeCharacterFormat(document, format);
}

} // namespace relaywright
