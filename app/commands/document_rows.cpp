/*
 * Routes a row of the command table to the document command that carries it out. The row
 * contributes just its action; both arguments come from the caller and are handed on where a
 * command needs them. For nearly all actions the result says that the action was handled here, not
 * that its work succeeded, so a caller can offer the row elsewhere on false.
 */
#include "app/commands/document_rows.h"

#include "app/display/main_view_state.h"
#include "app/documents/action_links.h"
#include "app/documents/document_commands.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_links.h"
#include "app/documents/document_objects.h"
#include "app/documents/document_print_preview.h"
#include "app/documents/document_tables.h"
#include "app/documents/document_view_commands.h"
#include "app/documents/wire_label_commands.h"

namespace relaywright {

bool RunDocumentCommand(const CommandRow& row, int32_t arg1, int32_t arg2)
{
    // Read once before the switch, so the calls that take d act on the same document. Calls
    // without it, such as SelectAllOfCurrentDocument, are not told which document to use.
    const int32_t d = CurrentDocumentIndex();
    switch (row.action) {
    case Action::EditHyperlink: EditHyperlink(d); return true;
    case Action::EditActionLink: EditActionLink(d); return true;
    case Action::InsertActionLink: InsertActionLink(d, "", ""); return true;
    case Action::DocumentImageProperties: ShowDocumentImageProperties(d); return true;
    case Action::DocumentTableDialog: ShowDocumentTableDialog(d); return true;
    case Action::DocumentTableInsert: InsertTableColumnOrRow(d, arg1, arg2); return true;
    case Action::DocumentTableDelete: DeleteTablePart(d, arg1); return true;
    case Action::DocumentTableSplit: SplitDocumentTable(d, arg1); return true;
    case Action::DocumentTableSelect: SelectDocumentTablePart(d, arg1); return true;
    case Action::DocumentToggle: ToggleDocumentMarkers(d, arg1); return true;
    case Action::DocumentToolbarClick: DocumentToolbarClick(arg1, -1); return true;
    case Action::DocumentDeleteSelection: DeleteCurrentDocumentSelection(); return true;
    case Action::DocumentSelectAll: SelectAllOfCurrentDocument(); return true;
    // An arg1 of 1 passes true; other values pass false.
    case Action::DocumentFindDialog: ShowCurrentDocumentFindDialog(arg1 == 1); return true;
    case Action::DocumentDialog: ShowCurrentDocumentDialog(arg1); return true;
    case Action::DocumentNumbering: makeList(d, arg1); return true;
    case Action::DocumentColour: DocumentColourCommand(d, arg1); return true;
    case Action::DocumentViewMode: SetDocumentViewMode(d, arg1); return true;
    case Action::DocumentZoom: SetDocumentZoom(d, arg1); return true;
    case Action::DocumentMeasurementUnits: SetDocumentMeasurementUnits(arg1); return true;
    case Action::DocumentHeaderFooter: ToggleHeaderFooterEditing(d, true); return true;
    // Both actions end in the same page break.
    case Action::DocumentNewSection:
    case Action::DocumentNewPage: InsertDocumentPageBreak(d); return true;
    case Action::DocumentPrintPreview: ShowDocumentPrintPreview(arg1); return true;
    case Action::LabelToolbarClick: LabelToolbarClick(arg1, 1); return true;
    // Here the command's own result is returned, so false can also come from an action listed in
    // this switch.
    case Action::DocumentFileMenuCommand: return DocumentFileMenuCommand(arg1);
    default: return false;
    }
}

} // namespace relaywright
