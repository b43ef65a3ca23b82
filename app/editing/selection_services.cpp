/*
 * Passes the selection code's requests on to the command bars, diagram windows and pointers, after
 * noting each in one static record, which is therefore kept even without a main window.
 */
#include "app/editing/selection_services.h"

#include "app/controls/command_bar_services.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"

namespace relaywright {

SelectionServiceCalls& selectionServiceCalls()
{
    static SelectionServiceCalls calls;
    return calls;
}

namespace selection {

void SetCutCopyEnabled(bool enabled)
{
    selectionServiceCalls().cutCopyEnabled = enabled;
    SetCutCopyButtonsEnabled(enabled);
}

void UpdateWindowToolbars()
{
    ++selectionServiceCalls().toolbarRefreshes;
    if (DiagramSurfaces* main = diagramWindows())
        for (int32_t n = 0; n <= 1; ++n) main->UpdateWindowToolbar(n);
}

void ResetDiagramCursors()
{
    ++selectionServiceCalls().cursorResets;
    // The qualifier is needed: without it the name would mean this function, which would call
    // itself endlessly.
    relaywright::ResetDiagramCursors();
}

} // namespace selection
} // namespace relaywright
