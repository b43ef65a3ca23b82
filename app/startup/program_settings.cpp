/*
 * Moves the settings between the two ini files and the places that hold them at run time: the
 * ProgramSettings record, the engine's own state and the records of windows and documents. Loading
 * reads key by key with a default, often with bounds, and hands engine values straight to the
 * engine. Saving takes two steps: SettingsWrites collects the current values into a list of
 * writes, and SaveSettings carries the list out. The same list, taken once after the start-up, is
 * the reference that keeps fallback values from overwriting a file the start could not read.
 */
#include "app/startup/program_settings.h"

#include "app/circuit/test_probe.h"
#include "app/colours/colour_schemes.h"
#include "app/commands/commands_services.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_ruler.h"
#include "app/documents/document_services.h"
#include "app/documents/document_view_commands.h"
#include "app/editing/find_text.h"
#include "app/files/paths.h"
#include "app/files/unread_files.h"
#include "app/mainwindow/second_window.h"
#include "app/settings/settings.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"
#include "platform/profile/profile.h"
#include "shared/le_codec.h"

namespace relaywright {
namespace {

// [Recent File Use] keys of "General.ini": the file kind whose folder each
// holds and its default folder under the data root ("" the data root itself).
struct FolderKey {
    const char* key;
    FileKind kind;
    const char* defaultFolder;
};
// In the order LoadFolderSettings reads them.
constexpr std::array<FolderKey, 10> kFolderKeys = {{
    {"Ladder Diagram Path", kLadderDiagramFiles, "Sample Ladder Diagrams"},
    {"Template Path", kTemplateFiles, "Templates"},
    {"Export Diagram PDF Path", kPdfExportFiles, "Exported Files/PDF Files"},
    {"Export Diagram DXF Path", kDxfExportFiles, "Exported Files/DXF Files"},
    {"PLCIO Path", kPlcIoModuleFiles, "PLC IO Modules"},
    {"Terminal Strip Path", kTerminalStripFiles, "Terminal Strips"},
    {"Variable Speed Path", kVariableSpeedDriveFiles, "Variable Speed Drive Modules"},
    {"Soft Starter Path", kSoftStarterFiles, "Soft Starter Modules"},
    {"Image Path", kImageFiles, ""},
    {"Document Path", kDocumentFiles, "Announcements"},
}};
// The order SaveSettings writes them in (indexes into kFolderKeys).
constexpr std::array<int, 10> kFolderKeySaveOrder = {0, 1, 4, 5, 6, 7, 8, 9, 2, 3};

// The blank after the underscore belongs to the key: n = 3 gives "Recent_ 3". Loading and saving
// both build the key here, so changing it would orphan the stored entries.
std::string findTextKey(int32_t n) { return "Recent_ " + std::to_string(n); }
std::string recentFileKey(int32_t n) { return "Line " + std::to_string(n); }
// Beside "Line n", only where its text by itself reaches another file (a
// twin), the bytes of the one used, percent-encoded: a version that knows
// no such key reads the list as before.
std::string recentFileBytesKey(int32_t n) { return recentFileKey(n) + " Bytes"; }
// The longest such value read: a path of 255 characters, each of its bytes encoded.
constexpr std::size_t kRecentFileBytesBuffer = 4096;

std::optional<std::string> recentFileBytesText(const RecentFile& file)
{
    // The empty optional turns into a key removal on saving, which clears the bytes of an entry
    // that stood at this place before.
    if (file.onDisk.empty()) return std::nullopt;
    // "/" is left readable; a byte such as 0xE9 becomes "%E9" and a "%" in the name becomes "%25",
    // so decoding gives back exactly the same bytes.
    return QByteArray::fromStdString(file.onDisk.native()).toPercentEncoding("/").toStdString();
}

// The file `text` names by the bytes read beside it; none when they name
// another text (a list an older version rewrote around the key).
std::filesystem::path recentFileOnDisk(const std::string& text, const std::string& bytes)
{
    if (bytes.empty()) return {};
    // not a program text: the file system's own bytes, as they were stored
    std::filesystem::path onDisk(QByteArray::fromPercentEncoding(QByteArray::fromStdString(bytes)).toStdString());
    // Both sides are compared in the program's portable form. On a mismatch the bytes are dropped
    // and the text alone decides.
    return fromFileSystemPath(onDisk) == ToPortablePath(rw::le::trim(text)) ? onDisk : std::filesystem::path();
}

// Reads of the main settings file with the kinds the key table uses.
int32_t number(std::string_view section, std::string_view key, double defaultValue, IniBound minimum = kNotSet,
               IniBound maximum = kNotSet, std::string_view file = {})
{
    // The default is a double so that halved screen sizes can be passed as they are. An empty
    // `file` stands for the main settings file; the auto-save keys pass the general one.
    return iniInt(GetIniValue(file, section, key, defaultValue, kIniNumber, minimum, maximum));
}

float single(std::string_view section, std::string_view key, double defaultValue, double minimum, double maximum)
{
    return iniSingle(GetIniValue({}, section, key, defaultValue, kIniNumber, minimum, maximum));
}

std::string text(std::string_view section, std::string_view key, std::string defaultValue)
{
    return iniText(GetIniValue({}, section, key, std::move(defaultValue), kIniText));
}

bool flag(std::string_view section, std::string_view key, const char* defaultValue)
{
    // The default goes through the same text-to-boolean test as a stored value, so it has to be a
    // text iniIsTrue understands.
    return iniIsTrue(GetIniValue({}, section, key, std::string(defaultValue), kIniText));
}

// The profile read LoadFolderSettings uses: 255-character buffer, no bounds.
std::string generalText(std::string_view section, std::string_view key)
{
    // A missing key gives "" just as an empty value does, so callers cannot tell the two apart and
    // supply their own fallback.
    return profile::readString(toFileSystemPath(GeneralSettingsFile()), section, key, "", kSettingsNameBuffer);
}

// The operation number selects both the value and the direction: 20 reads the audio level that 19
// stores, and 11 reads the mode that 10 stores. The five further arguments are only there to
// satisfy the call.
int32_t probeValue(int32_t operation)
{
    int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
    return ACCESSPROBE(operation, 0, v1, v2, v3, v4, v5);
}

void setProbeValue(int32_t operation, int32_t value)
{
    int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
    ACCESSPROBE(operation, value, v1, v2, v3, v4, v5);
}

// The order matters: the window state and width are read first because the divider's upper bound
// depends on them.
void loadMainWindow(AppSettings& app, const ScreenMetrics& screen)
{
    app.MainWindowState = number("Main Form", "State", 2);
    if (app.MainWindowState == 1) app.MainWindowState = 2; // a minimised window comes back maximised
    // The default centres a window of the default width: on a screen 28800 twips wide it is (28800
    // - 14460) / 2 = 7170.
    app.MainWindowLeft = number("Main Form", "Left", (screen.widthTwips - 14460) / 2.0, 0);
    app.MainWindowTop = number("Main Form", "Top", (screen.heightTwips - 9000) / 2.0, 0);
    app.MainWindowWidth = number("Main Form", "Width", 14460, 3000, screen.widthTwips);
    app.MainWindowHeight = number("Main Form", "Height", 9000, 3000, screen.heightTwips);

    app.MeasurementScale = number("Settings", "Measurement Scale", 0, 0, 1);
    const int32_t rulerUnit = app.MeasurementScale == 1 ? kRulerMetric : kRulerInches;
    DocumentRulerUnits() = {rulerUnit, rulerUnit};

    diagramDisplay().SplitScreen = number("Screen", "Split Type", 1, 0, 1);
    SecondWindowType() = number("Screen", "Second Window Type", 1, 0, 6);
    // A maximised window fills the screen whatever its stored width, so the screen limits the
    // divider then. At 28800 twips and 15 twips a pixel, the 80 pixels kept free on the right are
    // 1200 twips and the upper bound is 27600.
    const double widthForDivider = app.MainWindowState == 2 ? screen.widthTwips : app.MainWindowWidth;
    app.DividerLeft = number("Screen", "Divider Left", screen.widthTwips - 9000, 2250,
                             widthForDivider - screen.pixelsToTwipsX(80));
    // Read back from the section it is written to, kept clear of both screen edges.
    app.DividerTop = number("Screen", "Divider Top", screen.heightTwips / 2.0, 2250, screen.heightTwips - 2550);
}

void loadToolWindows(ProgramSettings& settings, const ScreenMetrics& screen)
{
    auto& windows = settings.toolWindows;
    auto& panelButtons = windows[kPanelButtonsWindow];
    panelButtons.visible = number("Windows", "Panel Buttons", 0, -1, 1);
    panelButtons.left = number("Windows", "Panel Buttons Left", 3795);
    panelButtons.top = number("Windows", "Panel Buttons Top", 855);

    // Read here only to know how large a window to centre; LoadTestProbeSettings reads the same
    // key again and keeps it. With 200 pixels at 15 twips each, the default left on a 28800 twip
    // screen is (28800 - 3000) / 2 = 12900.
    const bool smallProbe = number("Test Probe", "Size", 0, 0, 1) == 1;
    const double probeWidth = screen.pixelsToTwipsX(smallProbe ? 135 : 200);
    const double probeHeight = screen.pixelsToTwipsY(smallProbe ? 451 : 667);
    auto& probe = windows[kTestProbeWindow];
    probe.visible = number("Windows", "Test Probe", 1, -1, 1);
    probe.left = number("Windows", "Test Probe Left", (screen.widthTwips - probeWidth) / 2);
    probe.top = number("Windows", "Test Probe Top", (screen.heightTwips - probeHeight) / 2);

    // Kept as text and apart from the window's present visibility: saving writes the library's
    // `visible` flag under this key, not this field.
    symbolLibraryWindowRecord().showAtStart = text("Windows", "Symbol Library", "0");
    auto& library = windows[kSymbolLibraryWindow];
    library.width = number("Windows", "Symbol Library Width", 10320, 0, screen.widthTwips);
    library.height = number("Windows", "Symbol Library Height", 8265, 0, screen.heightTwips);
    // Width and height have to be read before this, as the centring uses the sizes just loaded: a
    // width of 10320 on a 28800 twip screen gives 9240.
    library.left = number("Windows", "Symbol Library Left", (screen.widthTwips - library.width) / 2.0);
    library.top = number("Windows", "Symbol Library Top", (screen.heightTwips - library.height) / 2.0);

    auto& volume = windows[kSoundVolumeWindow];
    volume.visible = number("Windows", "Volume", 0, -1, 0);
    volume.left = number("Windows", "Volume Left", 3150);
    volume.top = number("Windows", "Volume Top", 1200);
    volume.width = number("Windows", "Volume Width", screen.widthTwips, screen.pixelsToTwipsX(213),
                          screen.pixelsToTwipsX(550));
    volume.height = number("Windows", "Volume Height", screen.heightTwips, screen.pixelsToTwipsY(84),
                           screen.heightTwips - 150);
}

// Settings the engine owns are passed on at once and not kept in `settings`; SettingsWrites later
// asks the engine for them. The log limits, zoom levels, library location and auto-save values
// stay in `settings`.
void loadEngineOptions(ProgramSettings& settings, const SettingsContext& context)
{
    settings.logMaxLines[0] = number("Log", "Max Lines", 5000, 1, 99999);
    SETLOGMAXLINES(0, settings.logMaxLines[0]);
    // Not read from the file, so editing the stored number has no effect; SettingsWrites still
    // records the 2000 under [Troubleshooting Log].
    settings.logMaxLines[1] = 2000; // the troubleshooting log always keeps 2000 lines
    SETLOGMAXLINES(1, settings.logMaxLines[1]);

    settings.app.SymbolLibraryZoom = single("Symbol Library", "Zoom Level", 1, 0.2, 8);
    auto& libraries = settings.fileLocations[kSymbolLibraryFiles];
    libraries.name = text("Symbol Library", "Library Name", "All Symbols");
    libraries.folder = text("Symbol Library", "Library Path", JoinPath(context.dataRoot, "Symbol Libraries"));
    settings.app.ComponentLibraryZoom = single("Component Library", "Zoom Level", 1, 0.2, 8);

    SETSNAPGRIDENABLED(number("Drawing Layer Snap Grid", "Snap To Grid", 0, -1, 1));
    SETSNAPGRIDVALUE(0, number("Drawing Layer Snap Grid", "Grid Width", 5, 2, 50));
    SETSNAPGRIDVALUE(1, number("Drawing Layer Snap Grid", "Grid Height", 5, 2, 50));
    // Despite the key's "Index", the value is a colour itself: the default is an entry of
    // kBasicColours, not its position 8, and the range runs up to 0xFFFFFF.
    SETSNAPGRIDCOLOR(number("Drawing Layer Snap Grid", "Grid Color Index", kBasicColours[8], 0, 0xFFFFFF));

    SETRUNGNUMBERFONTSIZE(number("Rung Numbers", "Font Size", 9, 1, 29));
    SETRUNGNUMBERJUSTIFICATION(number("Rung Numbers", "Justification", 0, 0, 1));

    const std::string general = GeneralSettingsFile();
    settings.app.AutoSaveEnabled = number("Auto Save", "Enabled", 1, -1, 1, general);
    settings.app.AutoSaveDelay = number("Auto Save", "Delay", 5, 1, 99, general);

    SETGLBDISPLAYGRIDLAYER(number("Symbol Grid Layer", "Visible", 1, -1, 1));
    SETGLBDISPLAYDRAWINGLAYER(number("Drawing Layer", "Visible", 1, -1, 1));
    // Showing and hiding the outlines are two separate engine calls, so the number is turned into
    // a choice; -1 and 1 both mean visible.
    if (number("Reference Boxes", "Visible", 1, -1, 1) != 0)
        SETGLBDISPLAYOUTLINES();
    else
        RESETGLBDISPLAYOUTLINES();
    // The button takes its state from the engine after the change, so the two agree whichever
    // branch ran.
    SetReferenceBoxesButtonPressed(GETGLBDISPLAYOUTLINES() != 0);
}

} // namespace

// Fills the main part of the settings, the engine's included. It leaves out the folders and recent
// lists (LoadFolderSettings) and the keys the start-up reads at its own steps. The message
// returned can only come from choosing the colour scheme; the other reads fall back to defaults
// silently.
SettingsLoadResult LoadSettings(ProgramSettings& settings, const SettingsContext& context)
{
    SettingsLoadResult result;
    AppSettings& app = settings.app;
    loadMainWindow(app, context.screen);

    app.CurrentWireStyle = number("Wire Style0", "Last Style", 1, 1, context.wireStyleUpperBound);
    // The first argument 1 stores the value; SettingsWrites reads it back with 0.
    ACCESSGLBWIRECOLORSENABLED(1, number("Wire Colors", "Enabled", -1, -1, 0));
    app.PowerSwitchIndicatorType = number("Power Switch", "Indicator Type", 0, -1, 0);
    app.PowerSwitchLabelType = number("Power Switch", "Label Type", 0, -1, 0);
    app.ToolbarDisplay = number("Tool Bar", "Display", 1, 0, 1);
    SETXOVERCONNECTION(number("Wire Connection", "Dot", 0, 0, 1));
    SETXOVERNOCONNECTION(number("Wire Connection", "No Jumper", 0, 0, 1));
    app.LoadLastDiagram = flag("Files", "Load Last Diagram", "False");
    app.DiagramFileExtension = text("Files", "FileName Extension", "LAD");
    app.ReverseMouseWheel = flag("Mouse Wheel", "Reverse", "False");
    app.ActiveMouseCursor = flag("Active Mouse Cursor", "Enabled", "True");

    loadToolWindows(settings, context.screen);
    loadEngineOptions(settings, context);

    const std::string schemeName = text("Color Scheme", "Name", kDefaultColorSchemeName);
    result.message = SelectDisplayScheme(ColorSchemeFile(), schemeName, settings.colorSchemes[kDisplayScheme]);
    // Only a stored 1 makes a call; with 0 the engine's present state is left alone.
    // SettingsWrites queries the state with 2.
    if (number("Color Scheme", "Convert Colors", 0, 0, 1) != 0) ACCESSCONVERTTOSCHEMECOLORS(1);

    rw::SoundEffectsInfo sound{};
    // Fetched, changed and stored back as a whole, so the record's other fields keep the values
    // the engine already had.
    ACCESSSOUNDEFFECTSINFO(0, sound);
    sound.SoundsOn = number("Sound Effects", "Enabled", -1, -1, 0);
    ACCESSSOUNDEFFECTSINFO(1, sound);
    app.SimulationStartButton = number("Settings", "Simulation Start Button", 0, 0, 1);
    return result;
}

// The name is handed back, not stored. SettingsWrites saves AppSettings::LastDiagramName under the
// same key, so the caller has to fill that field or the stored name is replaced by whatever the
// field holds.
std::string LoadLastDiagramNameSetting() { return text("Files", "Last Diagram Name", ""); }

void LoadDocumentViewModeSettings()
{
    SetDocumentViewModeValue(kMainDocumentIndex, number("Document View Mode", "Main Document", 2, 0, 3));
    SetDocumentViewModeValue(kWorkbookDocumentIndex, number("Document View Mode", "Workbook", 3, 0, 3));
    SetDocumentViewModeValue(kNotesDocumentIndex, number("Document View Mode", "Notes", 3, 0, 3));
}

void LoadTestProbeSettings(AppSettings& app)
{
    setProbeValue(19, number("Test Probe", "Audio Level", 2, 0, 2));
    setProbeValue(10, number("Test Probe", "Mode", 0, 0, 1));
    app.TestProbeSize = number("Test Probe", "Size", 0, 0, 1);
}

void LoadLibraryTabSetting() { symbolLibraryWindowRecord().selectedTab = text("Symbol Library", "Tab Name", "All"); }

std::string defaultFolderOf(const FolderKey& folderKey, std::string_view dataRoot)
{
    // Tests the first character, so "" yields the data root itself: under "/data", "Templates"
    // gives "/data/Templates" and the image folder is "/data".
    return *folderKey.defaultFolder ? JoinPath(dataRoot, folderKey.defaultFolder) : std::string(dataRoot);
}

// The folders come in the order of kFolderKeys, and the data root is among them because "Image
// Path" has an empty default.
std::vector<std::string> DefaultFileFolders(std::string_view dataRoot)
{
    std::vector<std::string> folders;
    for (const FolderKey& folderKey : kFolderKeys) folders.push_back(defaultFolderOf(folderKey, dataRoot));
    return folders;
}

void LoadFolderSettings(ProgramSettings& settings, const SettingsContext& context)
{
    for (const FolderKey& folderKey : kFolderKeys) {
        std::string folder = generalText("Recent File Use", folderKey.key);
        // A key stored empty is treated like a missing one, so a blank folder does not survive a
        // restart.
        if (folder.empty()) folder = defaultFolderOf(folderKey, context.dataRoot);
        settings.fileLocations[folderKey.kind].folder = std::move(folder);
    }
    for (int32_t n = 1; n <= static_cast<int32_t>(settings.recentFiles.size()); ++n) {
        std::string text = generalText("MRUs", recentFileKey(n));
        // The 255-character buffer of generalText would cut an encoded path. At up to 4 bytes a
        // character and 3 characters an encoded byte, 255 characters need 3060, which fits this
        // buffer.
        const std::string bytes = profile::readString(toFileSystemPath(GeneralSettingsFile()), "MRUs",
                                                      recentFileBytesKey(n), "", kRecentFileBytesBuffer);
        // Has to come before the next line, which moves `text` away.
        std::filesystem::path onDisk = recentFileOnDisk(text, bytes);
        settings.recentFiles[n - 1] = {std::move(text), std::move(onDisk)};
    }
    // Cleared first so that a second load does not append to the old list. Empty entries are
    // skipped here: with only keys 1 and 3 filled, the list holds two texts, and the next save
    // writes them as 1 and 2.
    findState().recentTexts.clear();
    for (int32_t n = 1; n <= kFindTextEntries; ++n) {
        std::string item = generalText("Find Text", findTextKey(n));
        if (!item.empty()) findState().recentTexts.push_back(std::move(item));
    }
}

SettingsLoadResult LoadAllSettings(ProgramSettings& settings, const SettingsContext& context)
{
    // Lives to the end of the function so that one batch spans both loads.
    const IniBatch eachFileReadOnce;
    SettingsLoadResult result = LoadSettings(settings, context);
    LoadFolderSettings(settings, context);
    return result;
}

// Collects the values without writing a file, asking the engine and the windows for what they own.
// The sequence of keys must not depend on the values: fallbackLeftAsItWas compares two such lists
// by position, and a key left out in one of them would shift the rest, so that they no longer
// match. A value that is absent is therefore still listed, as an empty text or a removal.
std::vector<IniWrite> SettingsWrites(const ProgramSettings& settings)
{
    const AppSettings& app = settings.app;
    const auto& windows = settings.toolWindows;
    const SymbolLibraryWindowRecord& library = symbolLibraryWindowRecord();
    const std::string main = MainSettingsFile();
    const std::string general = GeneralSettingsFile();

    std::vector<IniWrite> writes;
    std::string section;
    std::string file = main;
    // Sets the file and section for the puts that follow until the next call; each put copies both
    // into its own entry.
    auto in = [&](std::string_view inFile, std::string_view inSection) {
        file = inFile;
        section = inSection;
    };
    auto put = [&](std::string_view key, std::optional<std::string> value) {
        writes.push_back({file, section, std::string(key), std::move(value)});
    };
    auto putInt = [&](std::string_view key, int32_t value) { put(key, iniIntText(value)); };

    in(main, "Main Form");
    putInt("State", app.MainWindowState);
    putInt("Left", app.MainWindowLeft);
    putInt("Top", app.MainWindowTop);
    putInt("Width", app.MainWindowWidth);
    putInt("Height", app.MainWindowHeight);
    in(main, "Settings");
    putInt("Measurement Scale", app.MeasurementScale);
    in(main, "Screen");
    putInt("Split Type", diagramDisplay().SplitScreen);
    putInt("Second Window Type", SecondWindowType());
    putInt("Divider Left", app.DividerLeft);
    putInt("Divider Top", app.DividerTop);
    in(main, "Wire Colors");
    putInt("Enabled", ACCESSGLBWIRECOLORSENABLED(0, 0));
    in(main, "Power Switch");
    putInt("Indicator Type", app.PowerSwitchIndicatorType);
    putInt("Label Type", app.PowerSwitchLabelType);
    in(main, "Tool Bar");
    putInt("Display", app.ToolbarDisplay);
    in(main, "Wire Connection");
    putInt("Dot", GETXOVERCONNECTION());
    putInt("No Jumper", GETXOVERNOCONNECTION());
    in(main, "Files");
    put("Last Diagram Name", app.LastDiagramName);
    put("Load Last Diagram", iniBoolText(app.LoadLastDiagram));
    put("FileName Extension", app.DiagramFileExtension);
    in(main, "Mouse Wheel");
    put("Reverse", iniBoolText(app.ReverseMouseWheel));
    in(main, "Active Mouse Cursor");
    put("Enabled", iniBoolText(app.ActiveMouseCursor));

    const auto& volume = windows[kSoundVolumeWindow];
    in(main, "Windows");
    put("Symbol Library", iniBoolText(library.visible));
    put("Symbol Library Left", iniSingleText(library.left));
    put("Symbol Library Top", iniSingleText(library.top));
    put("Symbol Library Width", iniSingleText(library.width));
    put("Symbol Library Height", iniSingleText(library.height));
    putInt("Volume", volume.visible);
    putInt("Volume Left", volume.left);
    putInt("Volume Top", volume.top);
    putInt("Volume Width", volume.width);
    putInt("Volume Height", volume.height);
    in(main, "Log");
    putInt("Max Lines", settings.logMaxLines[0]);
    in(main, "Troubleshooting Log");
    putInt("Max Lines", settings.logMaxLines[1]);

    const auto& panelButtons = windows[kPanelButtonsWindow];
    const auto& probe = windows[kTestProbeWindow];
    in(main, "Windows");
    putInt("Panel Buttons", panelButtons.visible);
    putInt("Panel Buttons Left", panelButtons.left);
    putInt("Panel Buttons Top", panelButtons.top);
    putInt("Test Probe", probe.visible);
    // The window's present place wins; without one, the position held in the record is written
    // back, so a probe that has no window keeps its stored place.
    const std::optional<TwipsPlace> probeAt = TestProbeWindowPlace();
    putInt("Test Probe Left", probeAt ? probeAt->left : probe.left);
    putInt("Test Probe Top", probeAt ? probeAt->top : probe.top);
    in(main, "Test Probe");
    putInt("Size", app.TestProbeSize);
    putInt("Audio Level", probeValue(20));
    putInt("Mode", probeValue(11));
    in(main, "Symbol Library");
    put("Zoom Level", iniSingleText(app.SymbolLibraryZoom));
    put("Library Name", settings.fileLocations[kSymbolLibraryFiles].name);
    put("Tab Name", library.selectedTab);
    in(main, "Drawing Layer Snap Grid");
    putInt("Snap To Grid", GETSNAPGRIDENABLED());
    putInt("Grid Width", GETSNAPGRIDVALUE(0, 1.0f));
    putInt("Grid Height", GETSNAPGRIDVALUE(1, 1.0f));
    putInt("Grid Color Index", GETSNAPGRIDCOLOR());
    in(main, "Rung Numbers");
    putInt("Font Size", GETRUNGNUMBERFONTSIZE());
    putInt("Justification", GETRUNGNUMBERJUSTIFICATION());
    in(main, "Drawing Layer");
    putInt("Visible", GETGLBDISPLAYDRAWINGLAYER());
    in(main, "Symbol Grid Layer");
    putInt("Visible", GETGLBDISPLAYGRIDLAYER());
    in(main, "Reference Boxes");
    putInt("Visible", GETGLBDISPLAYOUTLINES());
    in(main, "Color Scheme");
    put("Name", rw::le::trim(settings.colorSchemes[kDisplayScheme].Name));
    putInt("Convert Colors", ACCESSCONVERTTOSCHEMECOLORS(2));
    in(main, "Sound Effects");
    rw::SoundEffectsInfo sound{};
    ACCESSSOUNDEFFECTSINFO(0, sound);
    putInt("Enabled", sound.SoundsOn);
    in(main, "Document View Mode");
    putInt("Main Document", DocumentViewMode(kMainDocumentIndex));
    putInt("Workbook", DocumentViewMode(kWorkbookDocumentIndex));
    putInt("Notes", DocumentViewMode(kNotesDocumentIndex));

    in(general, "Recent File Use");
    // Goes through the separate order table, which puts the PDF and DXF folders last. A new folder
    // key needs an index there too, or it would be loaded but not saved.
    for (const int index : kFolderKeySaveOrder)
        put(kFolderKeys[index].key, settings.fileLocations[kFolderKeys[index].kind].folder);
    in(general, "MRUs");
    for (int32_t n = 1; n <= static_cast<int32_t>(settings.recentFiles.size()); ++n) {
        put(recentFileKey(n), settings.recentFiles[n - 1].path);
        put(recentFileBytesKey(n), recentFileBytesText(settings.recentFiles[n - 1]));
    }
    in(general, "Auto Save");
    putInt("Enabled", app.AutoSaveEnabled);
    putInt("Delay", app.AutoSaveDelay);
    in(main, "Settings");
    putInt("Simulation Start Button", app.SimulationStartButton);
    in(general, "Find Text");
    const auto& items = findState().recentTexts;
    // All ten keys are written whatever the list's length, so entries of a longer list stored
    // earlier do not linger: with 3 texts, keys 4 to 10 become empty. Texts beyond the tenth are
    // not saved.
    for (int32_t n = 1; n <= kFindTextEntries; ++n)
        put(findTextKey(n), n <= static_cast<int32_t>(items.size()) ? items[n - 1] : std::string());
    return writes;
}

namespace {

// Empty until NoteSettingsAtStart has run; a save before that holds nothing back.
std::vector<IniWrite>& settingsAtStart()
{
    static std::vector<IniWrite> writes;
    return writes;
}

// A value of a file the start could not read that this run has not changed:
// the run holds the default it fell back to, not the file's own value.
bool fallbackLeftAsItWas(const std::vector<IniWrite>& writes, size_t index)
{
    const std::vector<IniWrite>& atStart = settingsAtStart();
    // The bounds test comes first as the noted list may be empty. Equality covers file, section,
    // key and value, so a setting changed in this run is written even to a file that was left
    // unread; one changed and then set back counts as unchanged.
    return index < atStart.size() && atStart[index] == writes[index] && WasFileLeftUnread(writes[index].file);
}

} // namespace

// Call it once the start-up's own reads are done too. Taken earlier, the list would lack the view
// modes, probe values and library tab loaded afterwards, and these would pass for changes made by
// the user.
void NoteSettingsAtStart(const ProgramSettings& settings) { settingsAtStart() = SettingsWrites(settings); }

void SaveSettings(const ProgramSettings& settings)
{
    const IniBatch oneWriteAFile;
    const std::vector<IniWrite> writes = SettingsWrites(settings);
    // Unchanged values of files that were read are written as well; only fallbacks for an unread
    // file are skipped. The index serves both lists, so `writes` must keep the order
    // SettingsWrites gave it.
    for (size_t i = 0; i < writes.size(); ++i)
        if (!fallbackLeftAsItWas(writes, i))
            WriteIniValue(writes[i].file, writes[i].section, writes[i].key, writes[i].value);
}

} // namespace relaywright
