/*
 * Removes the highlighted cells and, for the Delete command, the selected drawing objects too.
 * Both public deletions pass ConfirmBlockDeletion and then share deleteBlockCells, which lets the
 * engine drop multi-cell symbols, walks the remaining cells through DeleteBlockCell and refreshes
 * the dependent displays once at the end. The question has to come before the undo step and the
 * first removal, so that a refusal leaves no trace.
 */
#include "app/editing/block_delete.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/test_probe.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/main_view_state.h"
#include "app/editing/block_walk.h"
#include "app/editing/cell_selection.h"
#include "app/editing/delete_drawing_objects.h"
#include "app/editing/edit_services.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/new_diagram.h"
#include "app/editing/power_points.h"
#include "app/editing/selection_services.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kTransformerMiddle = 2;

} // namespace

void DeleteBlockCell(const CellPosition& cell)
{
    // The code is read at the moment of the step, because an earlier step may have erased this
    // cell along with its set or transformer.
    const int32_t code = GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column);
    if (code == kPowerPointSymbol) {
        int32_t record = 0, set = 0, terminal = 0;
        GETPOWERPOINTNUMBER(cell.rung, cell.plane, cell.column, record, set, terminal);
        // A power point that belongs to no set is erased as a single cell.
        if (set > 0) ErasePowerPointSet(set);
        else EraseCell(cell.rung, cell.plane, cell.column);
    } else if (const int32_t part = ISCELLPARTOFXFMR(code); part != 0) {
        // The end cells are caught in this branch as well, so they do not fall through to
        // RemoveSymbolFromCell; the transformer goes once, through its middle.
        if (part == kTransformerMiddle) EraseTransformer({cell.rung, cell.plane, cell.column});
    } else if (code == kWireCell) {
        EraseCell(cell.rung, cell.plane, cell.column);
    } else {
        RemoveSymbolFromCell(cell.rung, cell.plane, cell.column);
    }
}

namespace {

void deleteBlockCells(rw::HighlightedArea& area, bool showProgress)
{
    std::unique_ptr<HeldProgress> progress;
    if (showProgress) progress = std::make_unique<HeldProgress>("Deleting...", programWindow(), kDeleteProgressSeconds);
    // The records of the multi-cell symbols the block holds; their covered
    // cells go in the walk.
    DELETEHIGHLIGHTEDMULTICELLSYMBOLS();
    // The list is complete before the first removal, so erasing cells cannot change which ones the
    // walk visits.
    const std::vector<CellPosition> cells = HighlightedBlockCells(area);
    {
        // The walk costs what it removes, not a pass over the table a cell.
        const CellRemovalBatch batch;
        // The inner braces end the removal batch before the refreshes below run.
        for (size_t k = 0; k < cells.size(); ++k) {
            if (progress) progress->show(k + 1, cells.size());
            DeleteBlockCell(cells[k]);
        }
    }
    // The empty cells of the block keep no highlight either.
    RESETALLHIGHLIGHTEDCELLS(area.Present);
    if (progress) progress->close();
    SetProbeButtonsState();
    UpdateJumperClipButtons();
    RESETINVALIDXOVERS();
    UpdateRungUsage(0, 0);
    RefreshMultiCellSymbolPictures();
}

bool documentHasFocus()
{
    // The callback may be unset, which counts as no document having the focus.
    const auto& focused = editServices().documentHasFocus;
    return focused && focused();
}

} // namespace

bool ConfirmBlockDeletion(const rw::HighlightedArea& area)
{
    if (ISCHILDNOTHIGHLIGHTED(area) == 0) return true;
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    return ShowMessageBoxSimple(kOutsideAssignmentsQuestion, msgbox::kYesNo, msgbox::kIconQuestion,
                                msgbox::kDefaultButton2, kProgramTitle, nullptr) == msgbox::kResultYes;
}

// Neither records undo nor marks the diagram modified; both are left to the caller.
int32_t DeleteHighlightedArea(rw::HighlightedArea& area, bool showProgress)
{
    if (!ConfirmBlockDeletion(area)) return -1;
    deleteBlockCells(area, showProgress);
    return 0;
}

void DeleteSelection()
{
    if (MainDisplayType() != 0 || documentHasFocus()) return;
    const SelectionKind selection = GetSelectionKind();
    if (selection == kNothingSelected) return;
    rw::HighlightedArea& area = highlightedArea();
    const bool cells = area.Present != 0;
    if (cells && !ConfirmBlockDeletion(area)) return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Recorded while the cells and objects are still in place, so the step covers both parts of
    // the deletion.
    RecordUndo(kUndoDeleteSelection);
    if (cells) {
        deleteBlockCells(area, true);
        SetDiagramModified();
    }
    // Uses the selection kind read at the start, since the block's highlight is gone by now.
    if (selection == kObjectsSelected || selection == kCellsAndObjectsSelected) DeleteSelectedDrawingObjects();
    RedrawDiagramWindows();
    selection::SetCutCopyEnabled(false);
    QApplication::restoreOverrideCursor();
}

void DeleteSelectionCommand() { DeleteSelection(); }

} // namespace relaywright
