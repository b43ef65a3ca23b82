#include "app/startup/startup.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/log_lists.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/power_switch_widget.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/sound_volume_window.h"
#include "app/circuit/test_probe.h"
#include "app/circuit/test_probe_window.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/colours/colour_schemes.h"
#include "app/colours/interface_colours.h"
#include "app/commands/commands.h"
#include "app/commands/commands_services.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_surfaces.h"
#include "app/documents/document_files.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/fonts.h"
#include "app/editing/library_file.h"
#include "app/editing/paste_status.h"
#include "app/editing/project_template.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/program_logs.h"
#include "app/files/shell.h"
#include "app/files/temp_folder_lock.h"
#include "app/files/unread_files.h"
#include "app/help/active_help.h"
#include "app/help/update_check.h"
#include "app/input/input_services.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/active_help_watch.h"
#include "app/mainwindow/find_panel.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/program_colours.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/recent_files.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/first_diagram.h"
#include "app/startup/pending_merge.h"
#include "app/startup/program_settings.h"
#include "app/startup/room_services.h"
#include "app/startup/shut_down.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup_checks.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "app/tables/global_values.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/rw16se/rw16se.h"
#include "platform/user/qt_services.h"
#include "platform/user/standard_windows.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/le_codec.h"
#include "shared/program_owned.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <cerrno>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace relaywright {

namespace {

// The hidden box in which the engine wraps and measures cell and object
// texts (txtFormatText), registered once for the life of the program.
int32_t formattingTextBox()
{
    static const int32_t handle = user::RegisterWindow(std::make_shared<user::FormattingTextBox>());
    return handle;
}

// Thrown by a step that ends the program after its message.
struct StartupEnded {};

PlainMessageHandler& plainHandler()
{
    static PlainMessageHandler handler;
    return handler;
}

rw::ProgramOwned<frmmain>& mainWindowSlot()
{
    static rw::ProgramOwned<frmmain> window;
    return window;
}

void logLine(std::string_view text) { AppendLogLine(kStartupLog, text); }

[[noreturn]] void endWith(const std::string& message, PlainIcon icon)
{
    ShowPlainMessage(message, icon);
    throw StartupEnded{};
}

// Runs a step whose run-time errors are ignored.
template <typename Step>
void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A candidate passes when Qt resolves it to an installed face at 8.25 points.
bool fontResolves(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(8.25);
    const QFontInfo info(font);
    return !info.family().isEmpty() && static_cast<int>(info.pointSizeF()) == 8;
}

std::string chooseProgramFont(const CommandLine& line)
{
    if (!line.GetCommandLineSwitch("/nofontcheck").empty()) return "Arial";
    for (const char* candidate : {"Microsoft Sans Serif", "MS Sans Serif", "Arial"})
        if (fontResolves(candidate)) return candidate;
    ShowPlainMessage(fontWarningMessage(), PlainIcon::Warning);
    return "Arial";
}

// The folders one listing of `root` shows, `root` among them when it could
// be listed: a network home answers one listing sooner than a look at each.
std::set<std::filesystem::path> listedFolders(const std::filesystem::path& root)
{
    std::set<std::filesystem::path> folders;
    std::error_code error;
    std::filesystem::directory_iterator it(root, error);
    if (error) return folders;
    folders.insert(root.lexically_normal());
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
        if (std::error_code notFolder; it->is_directory(notFolder)) folders.insert(it->path().lexically_normal());
    return folders;
}

// Makes `folder` with its parents unless the listing showed it.
std::error_code makeUnlistedFolder(const std::string& folder, const std::set<std::filesystem::path>& listed)
{
    const std::filesystem::path path = toFileSystemPath(folder);
    std::error_code error;
    if (!listed.count(path.lexically_normal())) std::filesystem::create_directories(path, error);
    return error;
}

// Creates the data root with its folders on the first start and copies in
// the data the build ships beside the program. The default folders of the
// file kinds are made too, so the file dialogs open among the user's files;
// one that cannot be made only leaves its dialog to start elsewhere.
void prepareDataRoot(const AppFolders& f, const std::string& programFolder)
{
    const std::set<std::filesystem::path> listed = listedFolders(toFileSystemPath(f.dataRoot));
    for (const std::string* folder : {&f.dataRoot, &f.programFiles, &f.symbolLibraries, &f.library,
                                      &f.soundEffectLibraries, &f.projectWizardTemplates}) {
        if (const std::error_code error = makeUnlistedFolder(*folder, listed)) {
            ShowMessageBox(criticalFolderMessage(f.dataRoot, error.message()), msgbox::kIconWarning, kProgramTitle,
                           nullptr, "", 0, nullptr, 0, 550);
            throw StartupEnded{};
        }
    }
    FillDataRoot(programFolder, f.dataRoot);
    for (const std::string& folder : DefaultFileFolders(f.dataRoot)) makeUnlistedFolder(folder, listed);
}

// The documents folder as the desktop names it (created when missing, as the
// shell's special folder was asked for with the creating flag).
QString desktopDocumentsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// The documents base of the data root: the user's documents folder when the
// code page can name it, else the stand-in in the home folder; a start with
// no folder it can name ends, naming the last one tried.
DocumentsChoice chooseDocuments(const QString& desktopDocuments)
{
    const DocumentsChoice choice = chooseNameableDocuments(desktopDocuments, QDir::homePath());
    if (!choice.tried.isEmpty()) {
        ShowUnicodeMessageBox(unnameableDataRootMessage(choice.tried), msgbox::kOk, msgbox::kIconWarning, nullptr);
        throw StartupEnded{};
    }
    if (choice.folder.isEmpty()) {
        ShowMessageBox(criticalFolderMessage("", "The user's documents folder could not be determined."),
                       msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0, 550);
        throw StartupEnded{};
    }
    return choice;
}

void fixFolders(const StartupEnvironment& environment)
{
    const QString desktopDocuments = desktopDocumentsFolder();
    const DocumentsChoice documents = chooseDocuments(desktopDocuments);
    // The shared documents folder and the user's are the same folder here.
    const std::string userDocuments = fromQt(documents.folder);
    const std::string marker = installMarkerPath(userDocuments);
    const std::string markerName =
        iniText(GetIniValue(marker, "Install", "Name", IniValue(std::string("1")), kIniText));
    const std::string base = chooseDocumentsBase(markerName, userDocuments, userDocuments);
    AppFolders folders =
        makeAppFolders(base, programState().commandLine.GetCommandLineSwitch("Export Folder Path"), environment.programFolder);
    folders.installMarker = marker;
    // Until a start completes, the settings file is not written.
    const bool firstStart = !IsExistingFile(folders.mainSettingsFile);
    prepareDataRoot(folders, environment.programFolder);
    if (documents.movedOut && firstStart)
        ShowUnicodeMessageBox(movedDataRootMessage(desktopDocuments, toQtPath(folders.dataRoot)), msgbox::kOk,
                              msgbox::kIconInformation, nullptr);
    // A file saved in place in a folder the user may not write keeps its
    // whole new version here until it holds it.
    rw::keepCutOffCopiesIn(toFileSystemPath(folders.programFiles));
    // What the writer keeps without offering it is told in the start-up log.
    rw::setCutOffLog([](std::string_view line) { AppendLogLine(kStartupLog, line); });
    SETCUTOFFCOPYFOLDER(folders.programFiles.c_str());
    setAppFolders(std::move(folders));
}

// The program and the engine work in `folder` from now on.
void useTempFolder(const std::string& folder)
{
    AppFolders folders = appFolders();
    folders.temporary = folder;
    setAppFolders(std::move(folders));
    SETDLLPATHS(programState().ProgramFolder.c_str(), folder.c_str());
    SETDLLTEMPPATH(folder.c_str());
}

// The first running program owns the temporary folder; one started while
// it runs (or where no lock can be taken) works in a private folder of its
// own, which the engine is told. So is the folder a run goes on in when
// another computer's start took its own while it stalled: its undo
// snapshots stayed behind in that run's folder.
void claimTempFolder(const AppFolders& f)
{
    const std::string folder = ClaimTempFolder(f.temporary);
    if (folder.empty()) {
        ShowMessageBox(criticalFolderMessage(f.dataRoot, "No private temporary folder could be created."),
                       msgbox::kIconWarning, kProgramTitle, nullptr, "", 0, nullptr, 0, 550);
        throw StartupEnded{};
    }
    SetTempFolderMovedHandler([](const std::string& moved) {
        const std::string left = appFolders().temporary;
        useTempFolder(moved);
        ResetUndoRedo();
        TempFolderMoved(left, moved);
    });
    if (folder != f.temporary) useTempFolder(folder);
}

void checkFolderAndFiles()
{
    const AppFolders& f = appFolders();
    ignoringErrors([&] {
        logLine("DLL Test");
        if (!IsExistingFolder(f.temporary)) {
            std::string errorText;
            if (cFileIO::CreateFolder(f.temporary, errorText) != 0)
                endWith(tempFolderCreationMessage(f.temporary, errorText), PlainIcon::Warning);
        }
    });
    ignoringErrors([&] {
        const std::string problem = TestTempFolder(f.temporary);
        if (!problem.empty()) {
            ShowMessageBox(criticalFolderMessage(f.dataRoot, problem), msgbox::kIconWarning, kProgramTitle,
                           nullptr, "", 0, nullptr, 0, 550);
            throw StartupEnded{};
        }
    });
    claimTempFolder(f);
    ignoringErrors([&] {
        const LibraryCheck check = checkLibraryVersions(GETDLLVERSION(), rw16convert::GETDLLVERSION());
        if (check != LibraryCheck::Ok) endWith(libraryCheckMessage(check), PlainIcon::Warning);
    });
    ignoringErrors([&] {
        for (const char* name : {"RW16KZTGLB.DAT", "RW16KZTXYDLL.DAT"}) {
            if (CheckDataFileVersion(programState().ProgramFolder, name, 1.0f) != 1)
                endWith(outdatedFileMessage(name), PlainIcon::Warning);
        }
    });
    SetSettingsFolder(f.programFiles);
    ignoringErrors([&] {
        logLine("Display Splash");
        ShowSplashScreen();
    });
    ignoringErrors([&] { logLine("Dimension arrays"); });
    ignoringErrors([&] {
        logLine("LoadDLLDataFile");
        const int32_t result = LOADDLLDATAFILE(JoinPath(programState().ProgramFolder, "RW16KZTXYDLL.DAT").c_str());
        logLine("LoadDLLDataFile Result=" + std::to_string(result));
        if (result != 1) {
            logLine("Error loading DLL data file");
            endWith(classDataFileMessage(result), PlainIcon::Warning);
        }
    });
}

// The load and the new diagram reach the main window through their window
// steps; these are the ones the main window offers so far.
void connectDiagramWindowSteps(frmmain& window)
{
    DiagramLoadWindowSteps& load = diagramLoadWindowSteps();
    load.mainWindowEnabled = [&window] { return window.isEnabled(); };
    load.enableMainWindow = [&window](bool enabled) { window.setEnabled(enabled); };
    load.setBusyCursor = [](bool busy) {
        static bool shown = false;
        if (busy == shown) return;
        shown = busy;
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    };
    load.SetAllScrollBarValues = [&window] { window.SetAllScrollBarValues(); };
    load.ClearAllSelections = [] { ClearAllSelections(); };
    load.UpdateVolumeControlSettings = [] { UpdateVolumeControlSettings(); };
    load.ResetScrollBars = [&window] {
        for (int32_t n = 0; n <= 1; ++n) {
            window.VScrollWindow(n).setValueQuietly(0);
            window.HScrollWindow(n).setValueQuietly(0);
        }
    };
    load.setMainCaption = [&window](const std::string& caption) {
        window.setWindowTitle(toQt(caption));
    };
    // Main views, interface modes, status text and the window's layout.
    // The load erases the diagram windows right after and redraws them at its end.
    load.SetInterfaceMode = [](int32_t mode, int32_t momentary, int32_t key) {
        SetInterfaceMode(mode, momentary, key, ModeRedraw::LeftToCaller);
    };
    load.SetStatusText = SetStatusText;
    load.layOutMainWindow = [&window] { window.layOutMainWindow(); };
    load.wireLabelsAreMainView = [] { return MainDisplayType() == kWireLabelsView; };
    NewDiagramWindowSteps& fresh = newDiagramWindowSteps();
    fresh.setBusyCursor = load.setBusyCursor;
    fresh.resetScrollBars = load.ResetScrollBars;
    // Of the interface reset the mode, the drawing tool and the caption of the unnamed project exist yet.
    fresh.resetInterface = [] {
        SetInterfaceMode(kEditingMode, 0, 0);
        CancelDrawingTool(0);
        ReleaseDrawingToolButtons(0);
        SetMainCaption("", "");
    };
    fresh.resetTextToolDefaults = ResetTextToolDefaults;
    fresh.setUpDocuments = SetUpNewProjectDocuments;
    // A loaded or new diagram starts without a troubleshooting snapshot.
    load.discardTroubleshootingExchange = ClearTroubleshootingSnapshot;
    load.SetProbeButtonsState = SetProbeButtonsState;
    load.UpdateJumperClipButtons = UpdateJumperClipButtons;
    fresh.clearTroubleshootingState = [] {
        ClearTroubleshootingSnapshot();
        HideFindPanel();
    };
}

// The meter's window: hidden, owned by the main window, placed from its
// tool-window entry (centred when that lies on no screen), at the saved size.
void loadTestProbeWindow(QWidget& window, ProgramSettings& settings)
{
    logLine("Load Test Probe Form");
    LoadTestProbeWindow(&window);
    frmTestProbe* probe = testProbeWindow();
    logLine("  - loaded");
    logLine("  - set GWL_HWNDPARENT");
    ToolWindowRecord& place = settings.toolWindows[kTestProbeWindow];
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    logLine("  - set left position: " + std::to_string(place.left));
    logLine("  - set top position: " + std::to_string(place.top));
    QPoint at(static_cast<int>(place.left / tpp.x), static_cast<int>(place.top / tpp.y));
    logLine("  - check monitorfromwindow");
    if (QGuiApplication::screenAt(at + QPoint(probe->width() / 2, probe->height() / 2)) == nullptr) {
        logLine("  - out of bounds");
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            at = QPoint(area.left() + (area.width() - probe->width()) / 2, area.top() + (area.height() - probe->height()) / 2);
        }
        place.left = static_cast<int32_t>(at.x() * tpp.x);
        place.top = static_cast<int32_t>(at.y() * tpp.y);
        logLine("  - reset left: " + std::to_string(place.left));
        logLine("  - reset top: " + std::to_string(place.top));
    }
    probe->move(at);
    logLine("  - accessprobesetaudiolevel");
    logLine("  - accessprobesetprobemode");
    LoadTestProbeSettings(settings.app);
    logLine("  - SetSkinSize");
    SetSkinSize(settings.app.TestProbeSize, -1);
}

SettingsContext settingsContext(const StartupEnvironment& environment)
{
    SettingsContext context;
    context.screen.twipsPerPixelX = LayoutTwipsPerPixel().x;
    context.screen.twipsPerPixelY = LayoutTwipsPerPixel().y;
    context.screen.widthTwips = static_cast<int32_t>(environment.screenWidth * context.screen.twipsPerPixelX);
    context.screen.heightTwips = static_cast<int32_t>(environment.screenHeight * context.screen.twipsPerPixelY);
    context.dataRoot = appFolders().dataRoot;
    context.wireStyleUpperBound = 21;
    return context;
}

void loadMainWindow(const StartupEnvironment& environment, StartupState& state)
{
    logLine("Loading main form");
    logLine("Main form initialize started");
    logLine("Main form initialize complete");
    logLine("Main form load started");
    mainWindowSlot() = std::make_unique<frmmain>();
    frmmain& window = *mainWindowSlot();
    SetMainWindow(&window);
    SetProgramWindow(&window);
    SetDiagramWindows(&window);
    connectDiagramWindowSteps(window);
    logLine("Loading main form completed");
    logLine("ChangeFormsFontType");
    ChangeFormsFontType(window, "MS Sans Serif", ProgramFontName());
    logLine("Initializing global controls");
    logLine("Building menu");
    window.BuildMainMenu();
    window.setEnabled(false);
    SetScreenTwipsPerPixel(environment.dpiX, environment.dpiY);
    logLine("Building menu completed");
    logLine("SetMainDisplayType");
    SetMainDisplayType(kLadderDiagramView);
    SetInterfaceMode(kEditingMode, 0, 0);
    SetStatusText(kStatusLadderDiagramDesign);
    logLine("ACCESSDIAGRAMWIRESTYLEARRAY");
    ACCESSDIAGRAMWIRESTYLEARRAY(1, 21);
    logLine("Loading Global Values");
    if (!LoadGlobalValues(programState().ProgramFolder)) throw StartupEnded{};

    logLine("Reading Sys_Lib");
    const std::string& library = appFolders().systemLibrary;
    const LibraryDirectoryRead read = readSystemLibraryDirectory(library);
    if (!systemLibraryUsable(read)) {
        ShowPlainMessage(systemLibraryMessage(library), PlainIcon::Error);
        HideSplashScreen();
        throw StartupEnded{};
    }

    logLine("Loading symbol library");
    logLine("Loading tool tip");
    logLine("Checking fonts");
    EnumerateInstalledFonts();
    state.DefaultFontName = GetDefaultFontName();
    SetDefaultFontName(state.DefaultFontName);
    if (trueTypeWarningDue(state.DefaultFontName, programState().commandLine))
        ShowPlainMessage(kNoTrueTypeFontsWarning, PlainIcon::Warning);
    logLine("Adding font names to table");
    if (!state.DefaultFontName.empty()) ADDFONTNAMETOFONTTABLE(state.DefaultFontName.c_str());
    logLine("Setting HWND parents");

    diagramDisplay().SplitScreen = 1;
    logLine("Loading diagram ini");
    const SettingsLoadResult loaded = LoadAllSettings(programSettings(), settingsContext(environment));
    if (!loaded.message.empty())
        ShowMessageBoxSimple(loaded.message, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
    logLine("Loading project template file");
    ReadProjectTemplate("", NewProjectSettings(), projectTemplateContext());
    logLine("Setting DLL scheme info");
    handSchemeToEngine(0, programSettings().colorSchemes[0]);
    logLine("Setting printing colors");
    SetPrintingScheme(programSettings().colorSchemes[1]);
    logLine("setting frmmain size");
    const AppSettings& app = programSettings().app;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    if (app.MainWindowWidth > 0 && app.MainWindowHeight > 0)
        window.setGeometry(static_cast<int>(app.MainWindowLeft / tpp.x), static_cast<int>(app.MainWindowTop / tpp.y),
                           static_cast<int>(app.MainWindowWidth / tpp.x),
                           static_cast<int>(app.MainWindowHeight / tpp.y));
    logLine("Setting view modes");
    LoadDocumentViewModeSettings();
    logLine("AccessSoundEffectsInfo");
    StartSoundEffects(appFolders().soundEffectLibraries, logLine);
    programState().BitmapBackgroundColor = -1;
    logLine("Set MRU");
    UpdateRecentFileMenu();
    StartRemovingCutOffWrites();
    logLine("Set powerswitch to off");
    SETGLBPOWERSWITCH(0);
    SETXOVERSELECTIONS();
    logLine("Setting up active help");
    SetUpActiveHelp(window);
    logLine("Spliting screen");
    window.SetSplitScreen(diagramDisplay().SplitScreen);
    SetSecondaryWindowTabsVisible();
    SETDLLFORMATTEXTHWNDS(formattingTextBox(), 0);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    InstallPowerSwitch(window);
    InstallShutDown(window);
    loadTestProbeWindow(window, programSettings());
    logLine("Setting power switch disabled");
    UpdateInterfaceState(-1, 0);
    logLine("Setting drawing tool info");
    SetDrawingToolDefaults();
}

// Every auto-save file a run that no longer goes on left is offered in
// turn, until one is taken; the files declined stay for this run's File menu
// and, should it not end normally, for the next start; those not asked stay
// for a later start.
bool offerCrashRecovery(std::string& recoveryFile)
{
    const std::vector<std::string> files = TakeLeftRecoveryFiles();
    std::vector<std::string> offered;
    for (const std::string& file : files) {
        offered.push_back(file);
        if (ShowMessageBox(crashRecoveryQuestion(DescribeLeftRecoveryFile(file)), msgbox::kYesNo | msgbox::kIconQuestion, kProgramTitle,
                           nullptr, "", 0, nullptr, 0, kMessageMaxWidth) == msgbox::kResultYes) {
            recoveryFile = file;
            break;
        }
    }
    recoveryFile = FinishRecoveryOffer(offered, recoveryFile);
    autoSaveStatus().AutoSaveFileFound = IsExistingFile(autoSaveFilePath()) || !KeptRecoveryFiles().empty();
    return !recoveryFile.empty();
}

// The message naming the files this run could not read, when one was noted
// since it was last shown.
void showUnreadFilesMessage()
{
    const std::string message = TakeUnreadFilesMessage();
    if (!message.empty() && mainWindowSlot())
        ShowMessageBoxSimple(message, msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, mainWindowSlot().get());
}

// A file noted once the start has completed is shown from the event loop,
// not inside the step that was reading it; the start shows its own at its end.
void showUnreadFilesLater()
{
    if (programState().StartupCompleted) QTimer::singleShot(0, qApp, showUnreadFilesMessage);
}

void setDefaultLayers()
{
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYOUTLINES();
    SETGLBDISPLAYDRAWINGLAYER(1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    SETGLBDISPLAYGRIDLAYERLOCK(0);
}

// The arguments that name the chosen file: the first file argument, or the
// value of "/load".
std::vector<size_t> chosenFileArguments(FirstDiagramCase kind, const CommandLine& line)
{
    if (kind == FirstDiagramCase::BareFile && !line.fileArguments().empty()) return {line.fileArguments().front()};
    if (kind == FirstDiagramCase::LoadSwitch) return line.switchArguments("/load");
    return {};
}

// The chosen file, when the program's texts cannot hold its name, is refused
// by that name; a new diagram takes its place. Only the arguments that name it
// are judged: another argument's characters do not matter here.
bool refusedCommandLineFile(FirstDiagramCase kind, const std::vector<QString>& givenArguments)
{
    QStringList named;
    for (const size_t argument : chosenFileArguments(kind, programState().commandLine))
        if (argument < givenArguments.size()) named.push_back(givenArguments[argument]);
    const QString name = named.join(QLatin1Char(' '));
    if (holdsAllOf(name)) return false;
    ShowUnicodeMessageBox(QStringLiteral("The file '%1' cannot be opened.").arg(name) + unholdableNameReason(),
                          msgbox::kOk, msgbox::kIconWarning, nullptr);
    return true;
}

void openFirstDiagram(const std::vector<QString>& givenArguments)
{
    std::string recoveryFile;
    const bool recovery = offerCrashRecovery(recoveryFile);
    logLine("PreInitializeAllSoundEffectChannels");
    PreInitializeAllSoundEffectChannels();
    logLine("InitializeTestProbeSoundEffectChannel");
    InitializeTestProbeSoundEffectChannel(logLine);
    logLine("Setup label document");
    logLine("Loading diagram:");
    FirstDiagramInputs inputs;
    inputs.recoveryAccepted = recovery;
    inputs.recoveryFile = recoveryFile;
    inputs.commandLine = programState().commandLine;
    programSettings().app.LastDiagramName = LoadLastDiagramNameSetting();
    inputs.lastDiagramName = programSettings().app.LastDiagramName;
    inputs.loadLastDiagram = programSettings().app.LoadLastDiagram;
    inputs.defaultTemplate = JoinPath(appFolders().projectWizardTemplates, "Default.rpz");
    const FirstDiagramChoice choice = chooseFirstDiagram(inputs);
    for (const std::string& line : choice.logLines) logLine(line);
    if (choice.kind == FirstDiagramCase::DefaultTemplate || refusedCommandLineFile(choice.kind, givenArguments)) {
        setDefaultLayers();
        ReadProjectTemplate(choice.path, NewProjectSettings(), projectTemplateContext());
        StartNewDiagram(0, 0);
    } else {
        StartNewDiagram(0, 0);
        OpenDiagram(choice.path);
        const bool opened = !programSettings().fileLocations[kLadderDiagramFiles].name.empty();
        if (choice.kind != FirstDiagramCase::LastDiagram || !opened) setDefaultLayers();
    }
    const std::string colour = programState().commandLine.GetCommandLineSwitch("/ChangeBitmapBackgroundColor");
    if (!colour.empty()) programState().BitmapBackgroundColor = static_cast<int32_t>(LeadingNumber(colour));
}

void showDisplay(const StartupEnvironment& environment)
{
    frmmain& window = *mainWindowSlot();
    logLine("Screen zoom/display");
    MainWindowColours colours(window);
    ApplyProgramColors(colours, InterfaceColors(), currentDisplayScheme());
    // Shown (still disabled) first, so the diagram windows have their sizes.
    window.show();
    for (int32_t n = 0; n <= 1; ++n) {
        window.CreateDisplayBitmap(n);
        SETSCREENZOOMVALUE(n, 1.0f);
        SETDISPLAYSTRUCTURE(n, 1);
    }
    logLine("SetAllScrollBarValues");
    window.SetAllScrollBarValues();
    // Shown, the windows have their widths: the divider takes its saved place.
    window.ResizeDiagramWindows(false, true);
    logLine("Active help index file");
    LoadActiveHelpIndex(JoinPath(appFolders().activeHelp, "Active Help Index.dat"));
    RunPendingLibraryMerge(&window);
    logLine("Main form display");
    logLine("Set second window");
    logLine("Unload splash");
    for (int32_t n = 0; n <= 1; ++n) {
        SETDLLVSCROLLGLOBALS(window.VScrollWindow(n).value(), n);
        SETDLLHSCROLLGLOBALS(window.HScrollWindow(n).value(), n);
    }
    logLine("Setup symbol library");
    LoadLibraryTabSetting();
    SetUpSymbolLibraryWindow();
    logLine("Set log enabled");
    SETLOGENABLED(kSimulationLogList, 0);
    SETLOGENABLED(kTroubleshootingLogList, 0);
    if (programSettings().toolWindows[kSoundVolumeWindow].visible != 0) ShowSoundEffectsVolumeWindow(true);
    logLine("Symbol Library Path: " + libraryFolder());
    logLine("Symbol Library Path: " + libraryName());
    logLine("Symbol library zoom");
    logLine("Set Library Tab: " + savedLibraryTab());
    programState().MainWindowTracking = true;
    programState().StartupCompleted = true;
    NoteSettingsAtStart(programSettings());
    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    StartPasteStatusCheck();
    diagramDisplay().DisplayReady = true;
    RedrawDiagramWindows();
    showUnreadFilesMessage();
    if (GETGLBDISPLAYGRIDLAYER() == 0 && GETGLBDISPLAYDRAWINGLAYER() == 0)
        ShowMessageBoxSimple(kLayersOffNotice, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, &window);
    {
        const IniBatch oneWrite;
        for (const char* section : {"Diagram Printer", "Document Printer", "Workbook Printer", "Notes Printer",
                                    "Labels Printer"})
            WriteIniValue(MainSettingsFile(), section, "Copies", "1");
    }
    logLine("Load active help file");
    ShowActiveHelpTopic(GETACTIVEHELPID(kIntroductionHelp, 0, 0, 0, 0));
    window.setEnabled(true);
    window.picwindow(0).setFocus();
    logLine("Animated border");
    RestartAutoSaveDelay();
    StartAutoSaveTimer();
    ShowSymbolLibraryAtStart();
    if (programSettings().toolWindows[kPanelButtonsWindow].visible != 0) ShowPanelButtonsWindow(-1);
}

void showDpiNotice(const StartupEnvironment& environment)
{
    const TwipsPerPixel screen = screenTwipsPerPixel(environment.dpiX, environment.dpiY);
    const std::string general = GeneralSettingsFile();
    const bool suppressed =
        iniInt(GetIniValue(general, "DPI Warning Checkbox", "Result", IniValue(0.0), kIniNumber, 0, 1)) != 0;
    const std::string text = dpiNoticeText(screen.x, screen.y, suppressed);
    if (text.empty()) return;
    int32_t ticked = 0;
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconInformation, "  DPI Setting", mainWindowSlot().get(),
                   "Don't Show Me This Message Again", 0, &ticked, 0, kMessageMaxWidth);
    if (ticked != 0) WriteIniValue(general, "DPI Warning Checkbox", "Result", "1");
}

// Until the user has answered it once, the start-up offers the learning
// centre's web site; either answer is remembered.
void offerLearningCenter()
{
    logLine("Learning center information");
    const std::string general = GeneralSettingsFile();
    if (iniInt(GetIniValue(general, "Learning Center Information", "Result", IniValue(0.0), kIniNumber, 0, 1)) != 0)
        return;
    const int32_t answer = ShowMessageBox(learningCenterQuestion(), msgbox::kYesNo | msgbox::kIconQuestion,
                                          kLearningCenterTitle, mainWindowSlot().get(), "", 0, nullptr, 0,
                                          kMessageMaxWidth);
    WriteIniValue(general, "Learning Center Information", "Result", "1");
    if (answer == msgbox::kResultYes) ShellExecuteOpen(webPageAddress(kLearningCenterPage), "", false);
}

void runUnexpectedErrorPath(const std::string& description)
{
    logLine("Unknown error");
    ShowPlainMessage(unexpectedErrorMessage(description), PlainIcon::Warning);
    logLine("Exit with error");
    ShowPlainMessage(kUnableToContinueMessage, PlainIcon::Error);
    HideSplashScreen();
}

// A file argument with a relative path names a file in `startFolder`. A quote
// around it (stripped where the file is chosen) stays at its end.
QString absoluteFileArgument(const QString& argument, const QDir& startFolder)
{
    QString name = argument.trimmed();
    if (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    if (name.isEmpty() || !QDir::isRelativePath(name)) return argument;
    return QDir::cleanPath(startFolder.absoluteFilePath(name));
}

} // namespace

LibraryDirectoryRead readSystemLibraryDirectory(const std::string& path)
{
    LibraryDirectoryRead read;
    LibraryFile file(path, "rb");
    if (!file && errno == ENOENT && RestoreShippedFile(path)) file.open(path, "rb");
    read.opened = static_cast<bool>(file);
    if (!file) return read;
    std::vector<DirectoryEntry> entries;
    int32_t error = 0;
    ReadLibraryDirectory(file.get(), entries, read.symbolCount, error);
    read.failed = error != 0;
    return read;
}

bool systemLibraryUsable(const LibraryDirectoryRead& read)
{
    return read.opened && !read.failed && read.symbolCount >= 3;
}

PlainMessageHandler SetPlainMessageHandler(PlainMessageHandler handler)
{
    return std::exchange(plainHandler(), std::move(handler));
}

void ShowPlainMessage(const std::string& text, PlainIcon icon)
{
    if (plainHandler()) {
        plainHandler()(text, icon);
        return;
    }
    const QMessageBox::Icon qtIcon = icon == PlainIcon::Error     ? QMessageBox::Critical
                                     : icon == PlainIcon::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(qtIcon, QString::fromLatin1(kProgramTitle.data(), static_cast<int>(kProgramTitle.size())),
                    toQt(text), QMessageBox::Ok);
    box.exec();
}

StartupEnvironment StartupEnvironment::ofProcess(int argc, char* argv[])
{
    StartupEnvironment environment;
    environment.programFolder = fromFileSystemPath(QCoreApplication::applicationDirPath().toStdString());
    environment.takeArguments(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenWidth = screen->size().width();
        environment.screenHeight = screen->size().height();
        environment.dpiX = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchX()));
        environment.dpiY = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
    }
    return environment;
}

void StartupEnvironment::takeArguments(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        givenArguments.push_back(toQtFileName(std::filesystem::path(argv[i])));
        arguments.push_back(fromQt(givenArguments.back()));
    }
    // Read before the start-up makes the program's folder the current one.
    const QDir startFolder = QDir::current();
    const CommandLine line(arguments);
    std::vector<size_t> fileArguments = line.fileArguments();
    if (const std::vector<size_t> load = line.switchArguments("/load"); !load.empty())
        fileArguments.push_back(load.front());
    for (const size_t argument : fileArguments) {
        givenArguments[argument] = absoluteFileArgument(givenArguments[argument], startFolder);
        arguments[argument] = fromQt(givenArguments[argument]);
    }
}

StartupState& startupState()
{
    static StartupState state;
    return state;
}


void UnloadMainWindow()
{
    diagramDisplay().DisplayReady = false;
    StopAutoSaveTimer();
    diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
    newDiagramWindowSteps() = NewDiagramWindowSteps{};
    SetProgramWindow(nullptr);
    SetDiagramWindows(nullptr);
    SetMainWindow(nullptr);
    mainWindowSlot().reset();
}

StartupResult InitializeProgram(const StartupEnvironment& environment)
{
    InstallRoomServices();
    StartupState& state = startupState();
    state = StartupState{};
    programState() = ProgramState{};
    programSettings() = ProgramSettings{};
    autoSaveStatus() = AutoSaveStatus{}; // nothing of it is kept from an earlier run
    colourSchemeServices().displayScheme = [] { return programSettings().colorSchemes[kDisplayScheme]; };
    FillRoomServices();
    programState().commandLine = CommandLine(environment.arguments);
    bool logOpen = false;
    // Each settings file and the system library are read once for the
    // whole start. Its settings writes reach the disk as it makes them, over
    // the file as it is then: another window may write while a question of
    // the start waits, and a start killed there keeps what it did before.
    const IniReadsKept startSettings;
    const LibraryReadsKept startLibraryReads;
    // The start-up log's lines reach the disk in batches, a moment after each
    // is logged, all of them before the start returns.
    const LogBatching startupLogBatches(kStartupLog);
    try {
        ignoringErrors([&] {
            const std::string problem = screenSizeMessage(environment.screenWidth, environment.screenHeight);
            if (!problem.empty()) endWith(problem, PlainIcon::Information);
        });
        programState().ProgramFolder = environment.programFolder;
        if (environment.setCurrentFolder) std::filesystem::current_path(toFileSystemPath(programState().ProgramFolder));
        for (int32_t i = 0; i < 16; ++i) SETDLLQBCOLORS(i, kBasicColours[static_cast<size_t>(i)]);
        BuildInterfaceColors();
        fixFolders(environment);
        const AppFolders& f = appFolders();
        SETDLLPATHS(programState().ProgramFolder.c_str(), f.temporary.c_str());
        SETDLLTEMPPATH(f.temporary.c_str());
        SETSOUNDEFFECTLIBRARYFOLDER(f.soundEffectLibraries.c_str());
        RouteEngineMessageBoxes();
        user::InstallQtServices();

        SetLogFolder(f.programFiles);
        ResetLogFailures();
        ForgetUnreadFiles();
        unreadFilesNotice().fileNoted = showUnreadFilesLater;
        AppendLogLine(kStartupLog, "The Relaywright Startup Log", true);
        logOpen = true;
        logLine(logDateTimeLine());
        logLine("Font Test");
        ignoringErrors([&] { SetProgramFontName(chooseProgramFont(programState().commandLine)); });
        ignoringErrors([] {
            SETSCREENZOOMVALUE(0, 1.0f);
            SETSCREENZOOMVALUE(1, 1.0f);
        });
        checkFolderAndFiles();

        loadMainWindow(environment, state);
        openFirstDiagram(environment.givenArguments);
        showDisplay(environment);
        showDpiNotice(environment);
        offerLearningCenter();
        logLine("Intialize completed");
        return StartupResult::Ready;
    } catch (const StartupEnded&) {
    } catch (const std::exception& error) {
        if (logOpen) runUnexpectedErrorPath(error.what());
        else ShowPlainMessage(unexpectedErrorMessage(error.what()), PlainIcon::Warning);
    }
    UnloadMainWindow();
    return StartupResult::Ended;
}

} // namespace relaywright
