/*
 * Replaces the current diagram with an empty one and then brings the main window into line with
 * it. The window steps sit in one shared object that is filled from outside; a start works on a
 * copy of it and puts defaults in for three steps if they are empty.
 */
#include "app/project/start_new_diagram.h"

#include "app/editing/diagram_templates.h"
#include "app/editing/project_template.h"
#include "app/files/app_folders.h"
#include "app/project/diagram_loading.h"
#include "app/project/legend_files.h"
#include "app/project/project_commands.h"
#include "app/settings/settings.h"

#include <algorithm>

namespace relaywright {
namespace {

// The new project's legend, its values handed back in file order.
bool loadLegendIntoEngine(const std::string& path, LegendSizes& sizes)
{
    int32_t code = 0;
    std::string trimmed = path;
    LegendFileSizes read{};
    // On failure `sizes` keeps the values it came with.
    if (LoadLegendFile(code, trimmed, read) != 1) return false;
    std::copy(read.begin(), read.end(), sizes.values.begin());
    return true;
}

} // namespace

NewDiagramWindowSteps& newDiagramWindowSteps()
{
    static NewDiagramWindowSteps steps;
    return steps;
}

int32_t StartNewDiagram(int32_t ask, int32_t layOut)
{
    // A copy, so that the defaults below don't stay in the shared object and hide that a step was
    // never installed.
    NewDiagramWindowSteps steps = newDiagramWindowSteps();
    if (!steps.promptToSaveChanges) steps.promptToSaveChanges = PromptToSaveChanges;
    if (!steps.loadLegendFile) steps.loadLegendFile = loadLegendIntoEngine;
    if (!steps.pasteDiagramTemplate) steps.pasteDiagramTemplate = PasteNewDiagramTemplate;
    const NewDiagramContext context{appFolders().dataRoot, appFolders().temporary, steps};
    // Must come before ForgetProjectFile: a cancel leaves the open project its file.
    if (ask != 0 && steps.promptToSaveChanges() == -1) return -1;
    ForgetProjectFile();
    CreateNewDiagram(NewProjectSettings(), "", false, context);
    LoadedFileVersion() = currentDiagramFormatVersion();
    const DiagramLoadWindowSteps& windows = diagramLoadWindowSteps();
    if (windows.RefillWireColorCombo) windows.RefillWireColorCombo(programSettings().app.CurrentWireStyle - 1);
    if (windows.UpdateInterfaceState) windows.UpdateInterfaceState(-1, 0);
    if (layOut != 0 && windows.layOutMainWindow) windows.layOutMainWindow();
    return 0;
}

} // namespace relaywright
