#include "app/project/start_new_diagram.h"

#include "app/editing/project_template.h"
#include "app/project/diagram_loading.h"
#include "app/project/project_commands.h"
#include "app/startup/app_folders.h"
#include "app/startup/startup.h"

namespace relaywright {

NewDiagramWindowSteps& newDiagramWindowSteps()
{
    static NewDiagramWindowSteps steps;
    return steps;
}

int32_t StartNewDiagram(int32_t ask, int32_t layOut)
{
    NewDiagramWindowSteps steps = newDiagramWindowSteps();
    if (!steps.promptToSaveChanges) steps.promptToSaveChanges = PromptToSaveChanges;
    const NewDiagramContext context{appFolders().dataRoot, appFolders().temporary, steps};
    if (CreateNewDiagram(NewProjectSettings(), "", ask != 0, context) == -1) return -1;
    LoadedFileVersion() = currentDiagramFormatVersion();
    const DiagramLoadWindowSteps& windows = diagramLoadWindowSteps();
    if (windows.RefillWireColorCombo) windows.RefillWireColorCombo(startupState().settings.app.CurrentWireStyle - 1);
    if (windows.UpdateInterfaceState) windows.UpdateInterfaceState(-1, 0);
    if (layOut != 0 && windows.layOutMainWindow) windows.layOutMainWindow();
    return 0;
}

} // namespace relaywright
