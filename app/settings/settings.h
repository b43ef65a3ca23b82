#pragma once
// The program's settings: the values kept in "Relaywright.ini" and
// "General.ini", loaded once at start-up (LoadAllSettings) and written back at
// exit (SaveSettings). Every key with its kind, default and bounds is listed
// in settings.cpp in the order it is read.

#include "app/colours/colour_scheme_record.h"
#include "app/settings/settings_ini.h"
#include "shared/global_data_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// The screen in twips (1440 per inch at the screen's logical DPI).
struct ScreenMetrics {
    int32_t widthTwips = 0;
    int32_t heightTwips = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    static ScreenMetrics ofPrimaryScreen();
    double pixelsToTwipsX(double pixels) const { return pixels * twipsPerPixelX; }
    double pixelsToTwipsY(double pixels) const { return pixels * twipsPerPixelY; }
};

// Global values of the main program (positions and sizes in twips).
struct AppSettings {
    int32_t MainWindowState = 0; // 0 normal, 2 maximised
    int32_t MainWindowLeft = 0, MainWindowTop = 0, MainWindowWidth = 0, MainWindowHeight = 0;
    int32_t MeasurementScale = 0; // 0 inches, 1 millimetres
    int32_t DividerLeft = 0, DividerTop = 0;
    int32_t CurrentWireStyle = 0;
    int32_t PowerSwitchIndicatorType = 0, PowerSwitchLabelType = 0;
    int32_t ToolbarDisplay = 0;
    bool LoadLastDiagram = false, ReverseMouseWheel = false, ActiveMouseCursor = false;
    std::string DiagramFileExtension;
    std::string LastDiagramName;
    float SymbolLibraryZoom = 0, ComponentLibraryZoom = 0;
    int32_t AutoSaveEnabled = 0; // 0 off
    int32_t AutoSaveDelay = 0;   // minutes
    int32_t SimulationStartButton = 0;
    int32_t TestProbeSize = -1; // 0 normal, 1 small; -1 until the probe window sets it
};

// A tool window's record (the one of the global data file): 1 symbol library,
// 2 test probe, 3 panel buttons, 5 sound volume; visible is -1, 0 or 1.
using ToolWindowRecord = rw::globaldata::ToolWindowPlacement;
enum ToolWindow : int32_t {
    kSymbolLibraryWindow = 1,
    kTestProbeWindow = 2,
    kPanelButtonsWindow = 3,
    kSoundVolumeWindow = 5,
};
using ToolWindowPlacements = std::array<ToolWindowRecord, 6>;

// 0 the simulation log, 1 the troubleshooting log.
using LogMaxLines = std::array<int32_t, 2>;

// The files of one kind: the current name, its folder and a third text the
// settings leave alone.
struct FileLocation {
    std::string name;
    std::string folder;
    std::string other;
};
enum FileKind : int32_t {
    kLadderDiagramFiles = 1,
    kSymbolLibraryFiles = 3,
    kDocumentFiles = 5,
    kTemplateFiles = 6,
    kImageFiles = 9,
    kDxfExportFiles = 10,
    kPlcIoModuleFiles = 17,
    kTerminalStripFiles = 18,
    kVariableSpeedDriveFiles = 19,
    kSoftStarterFiles = 20,
    kPdfExportFiles = 21,
};
using FileLocations = std::array<FileLocation, 22>;

// The most recently used diagram paths, newest first.
using RecentFiles = std::array<std::string, 4>;

// The program's two scheme records: 0 display, 1 printing.
using ColorSchemes = std::array<ColorScheme, 2>;

// Everything the settings load into and save from, with the context they need.
struct ProgramSettings {
    AppSettings app;
    ToolWindowPlacements toolWindows{};
    LogMaxLines logMaxLines{};
    FileLocations fileLocations{};
    RecentFiles recentFiles{};
    ColorSchemes colorSchemes{};
};

struct SettingsContext {
    ScreenMetrics screen;
    std::string dataRoot;   // the data root, parent of the default folders
    int32_t wireStyleUpperBound = 1; // upper bound of the wire-style table
};

// What LoadSettings reports: a message to show the user ("" none), e.g. a
// damaged colour scheme file.
struct SettingsLoadResult {
    std::string message;
};

SettingsLoadResult LoadSettings(ProgramSettings& settings, const SettingsContext& context);
void LoadFolderSettings(ProgramSettings& settings, const SettingsContext& context);
// The default folders of the file kinds ([Recent File Use]) under the data root.
std::vector<std::string> DefaultFileFolders(std::string_view dataRoot);
// The keys the start-up reads itself, each at its own step: the last
// diagram's name, the document view modes (into the documents), the test
// probe's audio level and mode (into the engine) and size, the library tab.
std::string LoadLastDiagramNameSetting();
void LoadDocumentViewModeSettings();
void LoadTestProbeSettings(AppSettings& app);
void LoadLibraryTabSetting();
SettingsLoadResult LoadAllSettings(ProgramSettings& settings, const SettingsContext& context);

// One write of SaveSettings.
struct IniWrite {
    std::string file;
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const IniWrite&) const = default;
};
// The writes of SaveSettings, in the order it makes them.
std::vector<IniWrite> SettingsWrites(const ProgramSettings& settings);
void SaveSettings(const ProgramSettings& settings);

std::string LoadSoundBrowserLibraryName();
void SaveSoundBrowserLibraryName(std::string_view name);

// The number of find-text entries kept in [Find Text].
inline constexpr int32_t kFindTextEntries = 10;

} // namespace relaywright
