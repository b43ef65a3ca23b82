/*
 * Carries out the view commands by writing view mode, zoom and page into a document's content and
 * then refreshing its pane, which shows what the content holds. Commands that change content first
 * check that the document has any. The page set-up passes a view mode changed in the dialog to
 * SetDocumentViewMode, so the same steps run as for the menu command.
 */
#include "app/documents/document_view_commands.h"

#include "app/display/diagram_modified.h"
#include "app/documents/document_events.h"
#include "app/documents/document_header_footer.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_ruler.h"
#include "app/documents/document_services.h"
#include "app/documents/document_toolbar.h"
#include "app/documents/edit_block.h"
#include "app/documents/wire_label_commands.h"
#include "app/options/page_options.h"
#include "app/settings/settings.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace relaywright {

void SetDocumentViewMode(int32_t document, int32_t mode, bool refreshButtons)
{
    if (!hasDocumentContent(document) || (mode != kNormalView && mode != kPageLayoutView && mode != kFloatingTextView))
        return;
    DocumentContent& c = documentContent(document);
    // Runs before the new mode is stored, while the content still says page layout.
    if (mode != kPageLayoutView) EndHeaderFooterEditing(document);
    if (mode == kFloatingTextView) c.page.zoom = 100;
    c.page.viewMode = mode;
    refreshDocumentPane(document);
    // The buttons follow the document in page layout; any other mode passes -1 in its place.
    if (refreshButtons) UpdateHeaderFooterButtons(mode == kPageLayoutView ? document : -1, 0);
}

void SetDocumentZoom(int32_t document, int32_t zoomPercent)
{
    if (!hasDocumentContent(document)) return;
    documentContent(document).page.zoom = std::clamp(zoomPercent, kMinimumZoom, kMaximumZoom);
    refreshDocumentPane(document);
}

void SetDocumentMeasurementUnits(int32_t scale)
{
    programSettings().app.MeasurementScale = scale == 1 ? 1 : 0;
    const int32_t units = scale == 1 ? kRulerMetric : kRulerInches;
    DocumentRulerUnits() = {units, units};
    // The unit is shared, so all three panes are refreshed, not just the current one.
    for (int32_t d : {kMainDocumentIndex, kWorkbookDocumentIndex, kNotesDocumentIndex}) refreshDocumentPane(d);
}

void InsertDocumentPageBreak(int32_t document)
{
    EndHeaderFooterEditing(document);
    DocumentPane* pane = hasDocumentContent(document) ? documentPane(document) : nullptr;
    if (pane == nullptr || !pane->editable()) return;
    QTextCursor cursor = pane->textCursor();
    {
        const EditBlock step(cursor);
        cursor.removeSelectedText();
        // The new paragraph copies the format at the cursor, so alignment and indents carry on
        // after the break and only the page break policy differs.
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(format);
    }
    pane->setTextCursor(cursor);
}

void ShowDocumentPageSetup(int32_t document)
{
    if (document == kWireLabelsDocumentIndex) return WireLabelTemplateSetup();
    if (!hasDocumentContent(document) || CheckDocumentPermission(document, -1) != 0 ||
        !documentContent(document).editable())
        return;
    DocumentContent& c = documentContent(document);
    DocumentPane* pane = documentPane(document);
    frmNewProjectPageOptions form(pane ? pane->window() : nullptr);
    form.Setup(programSettings().app.MeasurementScale, c.page.width, c.page.height, c.page.landscape, c.page.left,
               c.page.right, c.page.top, c.page.bottom, c.page.viewMode);
    form.exec();
    if (form.PRV_Cancel == -1) return;
    // The edits go into a copy, so that the comparison below can tell whether the page changed.
    // The view mode is not copied from the dialog here, so changing it alone does not mark the
    // diagram modified in this function.
    docfile::PageSettings changed = c.page;
    changed.width = form.PRV_PageWidth;
    changed.height = form.PRV_PageHeight;
    changed.landscape = form.PRV_PageOrientation;
    changed.left = form.PRV_LeftMargin;
    changed.right = form.PRV_RightMargin;
    changed.top = form.PRV_TopMargin;
    changed.bottom = form.PRV_BottomMargin;
    const bool pageChanged = !(changed == c.page);
    c.page = changed;
    if (pageChanged) SetDiagramModified();
    // SetDocumentViewMode refreshes the pane itself; the other branch does so for an unchanged
    // mode.
    if (form.PRV_ViewMode != c.page.viewMode) SetDocumentViewMode(document, form.PRV_ViewMode);
    else refreshDocumentPane(document);
}

int32_t DocumentViewMode(int32_t document)
{
    return hasDocumentContent(document) ? documentContent(document).page.viewMode : 0;
}

void SetDocumentViewModeValue(int32_t document, int32_t mode)
{
    if (!hasDocumentContent(document)) return;
    documentContent(document).page.viewMode = mode;
    refreshDocumentPane(document);
}

} // namespace relaywright
