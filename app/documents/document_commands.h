#pragma once
// The commands on the text documents: the document toolbar's click, the
// document set's Edit and Format menus, the popups 200 and 280 with their
// commands, and the diagram's clipboard commands sent to a focused document.
// Every command that changes text asks the pane first and does nothing in a
// pane that may not change. Views, zoom, headers and footers, page set-up and
// printing run through document_view_commands.h, document_header_footer.h
// and document_print_preview.h; links, pictures, frames and tables through
// document_links.h, action_links.h, document_objects.h and document_tables.h.

#include <QTextCharFormat>

#include <cstdint>

namespace relaywright {

class DocumentPane;

// The document set's menu commands on the current document (the command
// dispatch runs its rows through these): Delete, Select All, Find (or
// Replace), the Format dialogs (0 character, 1 paragraph, 2 tabs, 3 list
// attributes, 4 styles, 5 text frame, 6 table).
void DeleteCurrentDocumentSelection();
void SelectAllOfCurrentDocument();
void ShowCurrentDocumentFindDialog(bool replace);
void ShowCurrentDocumentDialog(int32_t kind);
// Selects the table (0), the row (1) or the cell (2) at the caret of `document`.
void SelectDocumentTablePart(int32_t document, int32_t part);
// The document File menu's exports and Page Setup on the current document;
// false for another command of that menu.
bool DocumentFileMenuCommand(int32_t command);

// ribDocumentToolbar's click: `pressed` 1 or 0 from the button, -1 from a menu.
void DocumentToolbarClick(int32_t button, int32_t pressed);

// The diagram Edit menu's 2 cut, 3 copy, 4 paste, 5 delete on document `document`.
void DocumentClipboardCommand(int32_t document, int32_t code);

// Shows popup 200 or 280 of `document` and runs the chosen command.
void ShowDocumentPopup(int32_t kind, int32_t document);
void RunDocumentPopupCommand(int32_t id, int32_t document);

// Format changes on the selection of `document`, or, with none, on what is
// typed next at the caret; false when the pane may not change.
bool mergeCharacterFormat(int32_t document, const QTextCharFormat& format);
bool setParagraphAlignment(int32_t document, Qt::Alignment alignment);
// The selected paragraphs (the caret's without a selection) as a list of
// numbering style 3 arabic, 4 lower-case letters, 5 upper-case letters,
// 6 upper-case roman, 7 lower-case roman, or 0 bullets; each keeps its level,
// and the other paragraphs of their lists stay as they are. One undo step;
// false when the pane may not change.
bool makeList(int32_t document, int32_t numberingStyle);
// The selected paragraphs leave their lists.
bool endList(int32_t document);

// 1197 (0) and 1198 (1): the colour dialog at the selection's colour.
void DocumentColourCommand(int32_t document, int32_t which);
// The selection's text and background colours (RGB 0x00BBGGRR, -1 when mixed).
struct SelectionColours {
    int32_t text = 0;
    int32_t background = 0xFFFFFF;
};
SelectionColours documentSelectionColours(int32_t document);
// Shows the text and background colours of the selection of document `doc`
// in the document button bar's colour boxes; nothing for doc < 0.
void UpdateDocumentColorButtons(int32_t doc);

} // namespace relaywright
