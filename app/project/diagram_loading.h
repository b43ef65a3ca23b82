#pragma once
// Opening a project file: the engine reads the diagram (LOADDIAGRAM), and the
// program resets its own state before, reports the engine's result codes and
// afterwards pushes what it keeps outside the engine (legend pictures,
// documents, caption, recent files) back into its windows.
//
// The steps that belong to windows and toolbars go through
// `DiagramLoadWindowSteps`, which the main window fills; an empty step is
// skipped, so the load runs headless. Documents go through
// `documentServices()` (app/documents).

#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/script_list.h"
#include "app/editing/diagram_data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QImage;

namespace relaywright {

// The main window's side of a load (each named after the routine it stands for).
struct DiagramLoadWindowSteps {
    std::function<bool()> mainWindowEnabled;
    std::function<void(bool enabled)> enableMainWindow;
    std::function<void()> hideFindPanel;
    std::function<void()> UpdateFindResultCount;
    // Troubleshooting mode's exchanged values: flag 0, saved lists emptied.
    std::function<void()> discardTroubleshootingExchange;
    std::function<void()> SetProbeButtonsState;
    std::function<void(int32_t mode, int32_t momentary, int32_t key)> SetInterfaceMode;
    std::function<void(int32_t code)> SetStatusText;
    std::function<void(bool busy)> setBusyCursor;
    // Empties listLog(0) and listLog(1).
    std::function<void()> clearLogLists;
    std::function<void(int32_t rungs, int32_t columns)> ShowDiagramSizeStatus;
    std::function<void()> SetAllScrollBarValues;
    std::function<void()> ResetScrollBars;
    std::function<void()> RefreshPanelButtonCaptions = relaywright::RefreshPanelButtonCaptions;
    std::function<void()> ClearAllSelections;
    // The layer toolbar: items 1 and 3 pressed, 2 and 4 released.
    std::function<void()> showAllLayersOnUnlocked;
    std::function<void(const std::string& caption)> setMainCaption;
    // Refills ctcomboWireStyles and selects list position `position`.
    std::function<void(int32_t position)> RefillWireColorCombo;
    std::function<void()> UpdateSpacingDisplays;
    std::function<void()> FillScriptList = relaywright::FillScriptList;
    std::function<void()> UpdateJumperClipButtons;
    std::function<void(int32_t powerState, int32_t n)> UpdateInterfaceState;
    std::function<void(int32_t keep, int32_t n)> ResizeDiagramWindows;
    // When the sound volume window is open.
    std::function<void()> UpdateVolumeControlSettings;
    // SetStaticControlPositions(-1), then SetDynamicControlPositions.
    std::function<void()> layOutMainWindow;
    // True while the wire labels document is the main view.
    std::function<bool()> wireLabelsAreMainView;
};
DiagramLoadWindowSteps& diagramLoadWindowSteps();

// The format version of the file last loaded (the current version after a
// new diagram or a save).
float& LoadedFileVersion();
// Seconds since midnight when the auto-save delay last started.
double& AutoSaveStartTime();
// The current diagram format version (the diagram file header template's).
float currentDiagramFormatVersion();

// The main window caption for a project name ("New Project" when blank).
std::string mainCaptionText(const std::string& projectName);

// ReadDiagramData (app/editing/diagram_data.h) as a load runs it: a failure
// takes the load's busy pointer away before its message.
float LoadDiagramData(const std::string& path, DiagramDataRead& read);

// The whole load of a project file. Every failure is reported and leaves a
// new, empty, unnamed diagram in place.
void LoadDiagramFile(const std::string& path);
void OpenDiagram(const std::string& path);

// Loads a picture file into the engine's bitmap object n (1..9) at the
// picture's own size. Errors are ignored.
void LoadLegendBitmapObject(const std::string& path, int32_t n);
// Stores a picture as the engine's bitmap object n (1..9), in place of the
// slot's previous picture. Errors are ignored.
void StoreLegendBitmapObject(const QImage& picture, int32_t n);
// Legend pictures are stored in files of versions above 1.02.
bool fileHoldsLegendPictures(float version);
// After a load of a file of `version`: every slot a legend object uses takes
// its picture from the slot's temporary file, which the engine's read wrote.
void LoadDiagramLegendPictures(float version);

} // namespace relaywright
