/*
 * Clears the drawing layer's selection through the engine, then brings the properties pane, the
 * cursors, the modified mark and the find search into line with the objects left.
 */
#include "app/editing/delete_drawing_objects.h"

#include "app/display/diagram_modified.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/find_text.h"
#include "app/editing/selection_services.h"
#include "engine/rw16.h"

namespace relaywright {

void DeleteSelectedDrawingObjects()
{
    constexpr int32_t kEmptyPane = 0;
    SETSNAPGRIDVISIBLE(0);
    DELETEDOGROUPCONTAINER();
    DELETEHIGHLIGHTEDDRAWOBJECTS();
    UpdateDrawingPropertiesPanel(kEmptyPane);
    selection::ResetDiagramCursors();
    SetDiagramModified();
    RunFindSearch();
}

} // namespace relaywright
