/*
 * Wraps engine calls on the shared highlighted area as complete commands: each settles undo,
 * changes the block, then marks the diagram modified and redraws.
 */
#include "app/editing/block_wire_commands.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"

namespace relaywright {
namespace {

void markModifiedAndRedraw()
{
    SetDiagramModified();
    RedrawDiagramWindows();
}

} // namespace

void ChangeBlockWireColour(int32_t style)
{
    // Recorded before the engine call, while the cells still hold their old wires.
    RecordUndo(kUndoBlockLines);
    CHANGEHIGHLIGHTEDCELLSWIRESTYLES(style, highlightedArea());
    markModifiedAndRedraw();
}

void SetBlockLineStyle(int32_t dashed)
{
    RecordUndo(kUndoBlockLines);
    SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(highlightedArea(), dashed);
    markModifiedAndRedraw();
}

void ClearBlockWireLabels()
{
    RecordUndo(kUndoBlockWireLabels);
    CLEARHIGHLIGHTEDCELLSWIRELABELS(highlightedArea());
    markModifiedAndRedraw();
}

void LockOrUnlockBlockWireLabels()
{
    const rw::HighlightedArea& area = highlightedArea();
    // Labels with lock status 0 are counted: with one of five unlocked the count is 1 and the
    // whole block gets -1; with none it gets 0.
    const bool anyUnlocked = GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(0, area) > 0;
    SETHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(anyUnlocked ? -1 : 0, area);
    ResetUndoRedo();
    markModifiedAndRedraw();
}

} // namespace relaywright
