#pragma once
// The set-up of a new diagram: everything the engine holds about the previous
// diagram is emptied and the new one is built from the new-project settings
// record (size, spacing, text styles, system symbols, power points, layers,
// template, legend, sounds), and the two routines every edit uses to mark the
// diagram modified.
//
// The steps that belong to windows, toolbars and documents go through
// `NewDiagramWindowSteps`, which the main window fills; a step left empty is
// skipped, so the engine side runs and tests headless.

#include "app/display/diagram_modified.h"
#include "app/editing/project_template.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

struct LegendSizes {
    std::array<int32_t, 4> values{}; // as the legend loader returns them
};

struct NewDiagramWindowSteps {
    // -1 cancels (the save question of the open project).
    std::function<int32_t()> promptToSaveChanges;
    std::function<void(bool busy)> setBusyCursor;
    // Empties the troubleshooting store of cell flags and flow colours and hides the find panel.
    std::function<void()> clearTroubleshootingState;
    // Interface mode 0, the find count, probe and jumper-clip buttons, selections,
    // drawing and script toolbar buttons, the caption of an unnamed project.
    std::function<void()> resetInterface;
    // Window sizes, scroll bars, zoom toolbars after the engine changed.
    std::function<void()> resizeDiagramWindows;
    std::function<void()> resetScrollBars;
    // The layer toolbar: grid and drawing layer pressed, both locks released.
    std::function<void()> showDefaultLayers;
    // Steps on the four documents, the script and the logs (empty them; pages from the settings).
    std::function<void(ProjectTemplateRecord& settings)> setUpDocuments;
    // Pastes a diagram template (content kind 7); -1 when it could not be read.
    std::function<int32_t(const std::string& path)> pasteDiagramTemplate;
    // Loads a legend file; false when it could not be read.
    std::function<bool(const std::string& path, LegendSizes& sizes)> loadLegendFile;
    // The wire style of the selected entry of the wire colour combo.
    std::function<int32_t()> selectedWireStyle;
    // Spacing displays, volume window, zoom toolbars.
    std::function<void()> refreshControls;
    // Resets the text-box defaults of the drawing tool state.
    std::function<void()> resetTextToolDefaults;
};

struct NewDiagramContext {
    std::string dataFolder; // the program's data folder ("Library", "Templates", "Legends" below it)
    std::string tempFolder; // where the temp bitmaps live
    NewDiagramWindowSteps windows;
};

// Builds a new diagram from `settings` (the template and legend names are
// blanked in it when they cannot be read). With `ask`, first asks to save;
// -1 when that was cancelled (nothing changed), else 0.
int32_t CreateNewDiagram(ProjectTemplateRecord& settings, const std::string& name, bool ask,
                         const NewDiagramContext& context);
// Empties every diagram table of the engine; the font table holds the default font.
void ClearDiagramData(const NewDiagramContext& context);
void ClearLegendData(const NewDiagramContext& context);

// "bitmap_<n>.tmp"
std::string GetBitmapTempFileName(int32_t n);

// 1 logged in: set by every new diagram.
int32_t ProjectLoginState();
void SetProjectLoginState(int32_t state);

} // namespace relaywright
