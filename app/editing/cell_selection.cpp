/*
 * Turns a rubber band, or the extent of the used cells, into the highlighted block, and takes the
 * block and the selected drawing objects away again. Both ways of selecting run the same steps on
 * the shared highlighted area: the engine marks the cells, the block is measured, and its
 * rectangles are computed for both windows. Select All takes the objects first, because the
 * block's rectangles are then widened to them. Cut and Copy serve cells and objects alike, so
 * clearing one kind has to look at the other.
 */
#include "app/editing/cell_selection.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/block_walk.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/selection_services.h"
#include "app/records/engine_codes.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <string>

namespace relaywright {
namespace {

constexpr int32_t kMultiCellSymbolCode = -4;

void showInformation(std::string_view text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

bool anyObjectSelected() { return GETTOTALRESIZEFLAGSSET(diagramObjects(), diagramObjectsUpper()) > 0; }

std::string multiCellSymbolName(int32_t symbol)
{
    rw::MULTICELLSYMBOL record{};
    GETMULTICELLSYMBOLSTRUCTURE(symbol, record);
    // The view is bounded by the field's size, so a name that fills the whole field without a null
    // is still read within the record.
    return rw::le::trim(TrimAtNull(std::string_view(record.Name, sizeof record.Name)));
}

// The message that refuses a block taking part of a transformer or a
// multi-cell symbol at the cell; empty when the cell is no such part.
std::string partialSelectionMessage(const CellPosition& cell)
{
    const int32_t code = GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column);
    // A transformer cell whose transformer is wholly highlighted is not refused here and goes on
    // to the multi-cell test.
    if (ISCELLPARTOFXFMR(code) != 0 && ISENTIREXFMRHIGHLIGHTED(cell.rung, cell.plane, cell.column) == 0)
        return std::string(kPartialTransformerMessage);
    if (code == kMultiCellSymbolCode) {
        // A covered cell whose symbol record is gone belongs to nothing that could be cut.
        const int32_t symbol = GETMULTICELLSYMBOLIDFROMPOSITION(cell.rung, cell.plane, cell.column);
        if (symbol > 0 && ISENTIREMULTICELLSYMBOLHIGHLIGHTED(symbol) == 0)
            return "The " + multiCellSymbolName(symbol) + std::string(kPartialComponentMessageEnd);
    }
    return {};
}

bool layerUsable(int32_t shown, int32_t locked) { return shown != 0 && locked == 0; }

// The used cells of the diagram, highlighted as a block with its rectangles
// in both windows; widened to the selected objects when there are any.
bool selectUsedCells(bool objectsSelected)
{
    int32_t firstColumn[3] = {}, firstRung[3] = {}, lastColumn[3] = {}, lastRung[3] = {};
    // The slots differ by axis: the returned column goes in slot 2, the returned rung in slot 0.
    // The test below reads just these returned values, while the bounding rectangle call gets the
    // whole arrays.
    firstColumn[2] = GETFIRSTUSEDCOL(firstColumn[0], firstColumn[1]);
    firstRung[0] = GETFIRSTUSEDRUNG(firstRung[1], firstRung[2]);
    lastColumn[2] = GETLASTUSEDCOL(lastColumn[0], lastColumn[1]);
    lastRung[0] = GETLASTUSEDRUNG(lastRung[1], lastRung[2], 0);
    // One value of zero or less is enough to give up, before the shared area is touched.
    if (firstColumn[2] <= 0 || firstRung[0] <= 0 || lastColumn[2] <= 0 || lastRung[0] <= 0) return false;

    int32_t topLeft[2] = {}, bottomRight[2] = {};
    GETCELLSBOUNDINGRECT(0, firstColumn, firstRung, lastColumn, lastRung, topLeft, bottomRight);
    rw::HighlightedArea& area = highlightedArea();
    // The used cells' own bounding rectangle serves as the band, so Select All marks cells through
    // the same engine call as a mouse drag.
    if (SETCELLSINRUBBERBAND(0, area, topLeft, bottomRight) == 0) return false;
    GETHIGHLIGHTEDAREASIZE(0, area);
    for (int32_t window = 0; window <= 1; ++window) {
        // The rectangle must exist before WidenToFirstSelectedObject can widen it, so the order
        // within each window matters.
        ComputeHighlightedAreaRect(window, area, true, true);
        if (!objectsSelected) continue;
        SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window);
        WidenToFirstSelectedObject(window, area);
    }
    selection::SetCutCopyEnabled(true);
    return true;
}

} // namespace

int32_t SelectCellsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool withDescriptions)
{
    const int32_t first[2] = {corner1.x, corner1.y};
    const int32_t second[2] = {corner2.x, corner2.y};
    rw::HighlightedArea& area = highlightedArea();
    if (SETCELLSINRUBBERBAND(window, area, first, second) == 0) return 0;
    GETHIGHLIGHTEDAREASIZE(0, area);
    ComputeHighlightedAreaRect(0, area, true, withDescriptions);
    ComputeHighlightedAreaRect(1, area, true, withDescriptions);
    selection::SetCutCopyEnabled(true);

    std::string refusal;
    WalkHighlightedBlock(area, BlockWalkShift::DragOffsets, [&refusal](const CellPosition& cell) {
        // The first cell with a message stops the walk, so a block that cuts several symbols is
        // refused with a single message.
        refusal = partialSelectionMessage(cell);
        return refusal.empty();
    });
    if (refusal.empty()) return 0;
    showInformation(refusal);
    WaitForMouseRelease();
    // A refused block never stays highlighted, whatever the caller does next.
    ClearCellSelection();
    return 1;
}

void ClearCellSelection()
{
    RESETALLHIGHLIGHTEDCELLS(highlightedArea().Present);
    // With objects still selected, Cut and Copy stay enabled for them.
    if (!anyObjectSelected()) selection::SetCutCopyEnabled(false);
}

void ClearAllSelections()
{
    // Objects go first: ClearCellSelection would otherwise still find them selected and leave Cut
    // and Copy enabled.
    DeselectDrawingObjects();
    if (highlightedArea().Present != 0) ClearCellSelection();
    selection::UpdateWindowToolbars();
}

void ClearSelectionAndRedraw()
{
    if (highlightedArea().Present == 0 && !anyObjectSelected()) return;
    ClearAllSelections();
    RedrawDiagramWindows();
}

void SelectAll()
{
    // Read before the clearing below, which would turn the answer into kNothingSelected.
    const SelectionKind before = GetSelectionKind();
    ClearAllSelections();
    if (before != kNothingSelected) {
        selection::ResetDiagramCursors();
        RedrawDiagramWindows();
        return;
    }
    const bool drawingUsable = layerUsable(GETGLBDISPLAYDRAWINGLAYER(), GETGLBDISPLAYDRAWINGLAYERLOCK());
    const bool gridUsable = layerUsable(GETGLBDISPLAYGRIDLAYER(), GETGLBDISPLAYGRIDLAYERLOCK());
    if (!drawingUsable && !gridUsable) {
        showInformation(kBothLayersUnusableMessage);
        return;
    }
    int32_t objects = 0;
    if (drawingUsable)
        objects = SelectDrawingObjectsInRubberBand(
            0, gdi::POINT{0, 0}, gdi::POINT{GETDISPLAYTOTALSIZEX(0), GETDISPLAYTOTALSIZEY(0)}, false);
    // The object count must be known by now, since it decides whether the rectangles are widened.
    // With an unusable grid layer the cells are not looked at.
    const bool cells = gridUsable && selectUsedCells(objects > 0);
    // Either kind is enough: three objects and no used cells make a valid selection without a
    // message.
    if (!cells && objects == 0) {
        showInformation(kNothingToSelectMessage);
        return;
    }
    selection::UpdateWindowToolbars();
    RedrawDiagramWindows();
}

SelectionKind GetSelectionKind()
{
    const bool cells = highlightedArea().Present != 0;
    const bool objects = FirstSelectedObjectOrContainer() > 0;
    if (cells) return objects ? kCellsAndObjectsSelected : kCellsSelected;
    return objects ? kObjectsSelected : kNothingSelected;
}

} // namespace relaywright
