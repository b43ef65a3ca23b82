#pragma once
// The program's settings: the values kept in "Relaywright.ini" and
// "General.ini" as plain records. The start-up loads them once
// (LoadAllSettings) and the shut-down writes them back (SaveSettings); both
// are in app/startup/program_settings.h, since they reach every room whose
// values the settings hold.

#include "app/records/colour_scheme_record.h"
#include "app/settings/settings_ini.h"
#include "shared/global_data_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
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

// The main window's layout factors for the screen's dots per inch (twips a
// pixel; 15 at 96 dpi), set by the start-up.
struct TwipsPerPixel {
    double x = 15;
    double y = 15;
    bool operator==(const TwipsPerPixel&) const = default;
};
TwipsPerPixel screenTwipsPerPixel(int32_t dpiX, int32_t dpiY);
TwipsPerPixel& LayoutTwipsPerPixel();
void SetScreenTwipsPerPixel(int32_t dpiX, int32_t dpiY);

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

// A recently used diagram: its path's text and, where that text by itself
// reaches another file (a name in code-page bytes beside its UTF-8 spelling,
// the one picked by its bytes), the file's own path on disk.
struct RecentFile {
    std::string path;
    std::filesystem::path onDisk; // empty: the text reaches the file
    RecentFile() = default;
    RecentFile(std::string text, std::filesystem::path bytes = {}) : path(std::move(text)), onDisk(std::move(bytes)) {}
    RecentFile(const char* text) : path(text) {}
    bool empty() const { return path.empty(); }
    bool operator==(const RecentFile&) const = default;
};
// The most recently used diagrams, newest first.
using RecentFiles = std::array<RecentFile, 4>;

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
// The program's settings of this run: loaded by the start-up, written back
// by the shut-down.
ProgramSettings& programSettings();

// The buffer of the settings' folder and name reads (255 characters).
inline constexpr std::size_t kSettingsNameBuffer = 255;

std::string LoadSoundBrowserLibraryName();
void SaveSoundBrowserLibraryName(std::string_view name);

} // namespace relaywright
