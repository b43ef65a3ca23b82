#include "app/circuit/power_switch.h"

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/log_lists.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_playback.h"
#include "app/circuit/sound_effects.h"
#include "app/circuit/test_probe.h"
#include "shared/program_owned.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/display/diagram_poll.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/input_services.h"
#include "app/display/interface_mode_state.h"
#include "app/display/main_view_state.h"
#include "app/display/pointers.h"
#include "app/files/service_calls.h"
#include "app/help/active_help.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QEventLoop>

#include <memory>

namespace relaywright {

namespace {

constexpr int32_t kPowerCommandId = 3;
constexpr int32_t kSimulationLog = 0, kTroubleshootingLog = 1;
constexpr int32_t kLogOn = -1, kLogOff = 0;
constexpr int32_t kEventEnergized = 8, kEventDeEnergized = 9, kEventBreakerTripped = 10;
constexpr int32_t kNoComponent = -1, kTimeNow = -1;
constexpr int32_t kScriptObjectMarks = 9;
constexpr int32_t kPowerStateHelp = 13;
constexpr int32_t kProgressWidthTwips = 6000;
constexpr int32_t kProgressTextEntry = 6, kProgressFillEntry = 5, kProgressBackEntry = 4;
constexpr int32_t kSetGet = 0, kSimulationPermission = 6, kAccessPermission = 10;

int32_t permissionFlag(int32_t flag) { return ACCESSPERMISSIONFLAG(kSetGet, flag, 0); }
bool troubleshootingAccess() { return permissionFlag(kAccessPermission) == 1; }
int32_t troubleshootingLogValue() { return troubleshootingAccess() ? kLogOn : kLogOff; }

// The symbol library window's visibility at power-on, shown again at power-off.
bool& libraryWasVisible()
{
    static bool visible = false;
    return visible;
}

rw::ProgramOwned<frmStatusBar>& progressWindow()
{
    static rw::ProgramOwned<frmStatusBar> window;
    return window;
}

void markScriptObjects()
{
    rw::ScriptStep step{};
    ACCESSSIMULATIONSCRIPTARRAY(kScriptObjectMarks, 0, step);
}

rw::DIAGRAMSIZE diagramSize()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size;
}

PowerSwitchServices defaultServices()
{
    PowerSwitchServices s;
    s.enablePolling = [](bool on) {
        if (programWindow()) SetDiagramPolling(on);
    };
    s.focusMainWindow = [] {
        if (QWidget* window = programWindow()) window->activateWindow();
    };
    s.hourglass = [](bool on) {
        static bool shown = false;
        if (on == shown) return;
        shown = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    s.defaultDiagramCursors = [] {
        if (programWindow() == nullptr) return;
        SetWindowCursor(0, 0);
        SetWindowCursor(1, 0);
    };
    s.letPaintEventsRun = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    s.hideHoverBorders = [] { HideHoverBorders(-1); };
    s.enterEditingMode = [] {
        constexpr bool kRedrawLeftToCaller = false;
        callRequired("InputServices::setInterfaceMode", inputServices().setInterfaceMode, kEditingMode, 0, 0,
                     kRedrawLeftToCaller);
    };
    s.SetStatusText = [](int32_t code) { SetStatusText(code); };
    s.UpdateInterfaceState = [](int32_t power, int32_t layers) { UpdateInterfaceState(power, layers); };
    s.RedrawDiagramWindows = [] { RedrawDiagramWindows(); };
    s.refreshDiagramScreens = [] { REFRESHALLSCREENS(); };
    s.setCommandCaption = [](const std::string& caption) {
        ControlState state{control::kMainMenu, kPowerCommandId};
        state.caption = caption;
        ApplyMainControlStates({state});
    };
    s.enableCommand = [](bool enabled) { SetMainMenuItemEnabled(kPowerCommandId, enabled); };
    s.openProgress = [](const std::string& caption, int32_t percent) {
        auto& window = progressWindow();
        window = std::make_unique<frmStatusBar>(programWindow());
        window->SetCaption(caption);
        window->SetStyle(1);
        window->SetWidth(kProgressWidthTwips);
        window->SetTextColor(InterfaceColor(kProgressTextEntry));
        window->SetFillColor(InterfaceColor(kProgressFillEntry));
        window->SetBackColor(InterfaceColor(kProgressBackEntry));
        window->SetCurrentValue(static_cast<float>(percent), 0.0f);
        window->CenterForm(programWindow());
        window->SetFormVisible(true, 0, programWindow());
    };
    s.setProgress = [](int32_t percent) {
        if (progressWindow()) progressWindow()->SetCurrentValue(static_cast<float>(percent), 0.0f);
    };
    // To the top of the window order: neither activated, moved nor sized.
    s.raiseProgress = [] {
        if (progressWindow()) progressWindow()->raise();
    };
    s.closeProgress = [] {
        if (!progressWindow()) return;
        progressWindow()->hide();
        progressWindow().reset();
    };
    s.panelButtonsLoaded = [] { return panelButtonsWindow() != nullptr; };
    s.SetDisplayMode = [](int32_t mode) {
        if (frmPanelButtons* window = panelButtonsWindow()) window->SetDisplayMode(mode);
    };
    s.clearPanelButtonHeldFlags = [] { panelButtonHeldFlags().fill(0); };
    s.probeMarkedShown = [] { return TestProbeWindowMarkedShown(); };
    s.showProbeWindow = [] { ShowTestProbeWindow(1, std::max(0, testProbeState().skinSize)); };
    s.hideProbeWindow = [] { ShowTestProbeWindow(-1, 0); };
    s.stopProbeAndJumperPlacing = [] {
        SetProbePlacingMode(0, 0);
        ShowTestProbeWindow(-1, 0);
        SetJumperPlacingMode(0, 0);
    };
    s.resetPowerModeLockMessages = [] { ResetPowerModeLockCount(); };
    s.UpdateJumperClipButtons = [] { UpdateJumperClipButtons(); };
    s.LoadSoundEffectChannels = [] { relaywright::LoadSoundEffectChannels(); };
    s.ColorScriptLines = [] { relaywright::ColorScriptLines(); };
    s.stopScriptPlayback = [] {
        constexpr int32_t kStopCommand = 3;
        StopScriptPlaybackTimer();
        ScriptToolbarCommand(kStopCommand, 0);
    };
    s.RestoreScriptPaneAfterRun = [] { relaywright::RestoreScriptPaneAfterRun(); };
    s.clearSimulationLogList = [] { ClearLogList(kSimulationLog); };
    s.simulationLogSetting = [](const char* key) {
        return iniInt(GetIniValue("", "Simulation Log", key, -1.0, kIniNumber, -1, 0));
    };
    s.showActiveHelp = [](int32_t topic) { ShowActiveHelpTopic(topic); };
    s.RunSimulationLoop = [] { relaywright::RunSimulationLoop(); };
    s.TrippedStateLoop = [] { relaywright::TrippedStateLoop(); };
    return s;
}

void showState(const PowerSwitchServices& s, int32_t state)
{
    callIfSet(s.setCommandCaption, std::string(powerCommandCaption(state)));
    ShowPowerSwitchImage(state);
    ShowPowerIndicatorColor(state);
}

// The run data goes; the engine's switch is off.
void eraseRunData()
{
    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    RESETALLCIRCUITRUNARRAYS();
    SETGLBPOWERSWITCH(kPowerOff);
}

// Every cell gets back the frame and defect byte saved at power-on.
void restorePreRunCells()
{
    RESETLADINDEXRESETVALUES();
    const rw::DIAGRAMSIZE size = diagramSize();
    RESETLOADSTATUSTOOFF(size.Rungs, size.Columns);
}

void pressHead(const PowerSwitchServices& s)
{
    callIfSet(s.enablePolling, false);
    powerSwitchControls().pictureEnabled = false;
    callIfSet(powerSwitchControls().changed);
    callIfSet(s.HideInPlaceTextBoxes);
    callIfSet(s.hourglass, true);
    callIfSet(s.hideHoverBorders);
    callIfSet(s.enterEditingMode);
}

void compileCircuit(const PowerSwitchServices& s)
{
    SETTESTALLFLAG();
    GENERATERUNGNUMBERS();
    SETALLINITIALMAPVALUES(0);
    SETALLPROPERTY1(kContactLocationClassType, 0);
    SETALLTESTPOINTPTRS();
    GENERATECONTACTLOCATIONS();
    callIfSet(s.setProgress, 50);
    BUILDALLCIRCUITRUNARRAYS();
    callIfSet(s.setProgress, 75);
    SETALLPOWERPOINTMAPPOSITIONS();
    ResetFlowMaps();
    callIfSet(s.clearPanelButtonHeldFlags);
    callIfSet(s.setProgress, 100);
}

void startLogs(const PowerSwitchServices& s)
{
    if (s.simulationLogSetting && s.simulationLogSetting("Clear") != 0) callIfSet(s.clearSimulationLogList);
    SETLOGENABLED(kSimulationLog, s.simulationLogSetting ? s.simulationLogSetting("Enabled") : kLogOn);
    SETLOGENABLED(kTroubleshootingLog, troubleshootingLogValue());
    ADDLINETOSIMULATIONLOG(kNoComponent, kEventEnergized, 0, 0, kTimeNow);
    RESETLOGTIMER(kSimulationLog);
}

void powerOnSequence(const PowerSwitchServices& s)
{
    callIfSet(s.SetStatusText, kStatusCompilingCircuit);
    if (callIfSet(s.panelButtonsLoaded)) callIfSet(s.SetDisplayMode, 1);
    libraryWasVisible() = callIfSet(s.libraryVisible);
    if (libraryWasVisible()) callIfSet(s.showLibrary, false);
    if (callIfSet(s.probeMarkedShown)) callIfSet(s.showProbeWindow);

    callIfSet(s.resetPowerModeLockMessages);
    callIfSet(s.LoadSoundEffectChannels);

    callIfSet(s.defaultDiagramCursors);
    callIfSet(s.openProgress, std::string("Compiling Circuit..."), 10);
    const int64_t usedCells = static_cast<int64_t>(GETRUNGUSAGEEND(0, 0)) * GETRUNGUSAGEEND(0, 1);
    if (usedCells > kLargeDiagramCells) callIfSet(s.raiseProgress);

    callIfSet(s.ClearAllSelections);
    callIfSet(s.setProgress, 25);

    const rw::DIAGRAMSIZE size = diagramSize();
    RESETLOADSTATUSTOOFF(size.Rungs, size.Columns);
    REMOVEINVALIDSOUNDEFFECTASSIGNMENT(size.Rungs, size.Columns);
    RESETINVALIDXOVERS();
    SETLADINDEXRESETVALUES();

    showState(s, kPowerOn);
    callIfSet(s.UpdateJumperClipButtons);
    callIfSet(s.UpdateInterfaceState, kPowerOn, 0);

    compileCircuit(s);

    SETGLBPOWERSWITCH(kPowerOn);
    markScriptObjects();
    callIfSet(s.ColorScriptLines);

    callIfSet(s.closeProgress);
    callIfSet(s.RedrawDiagramWindows);
    if (callIfSet(s.positionWindowMarkedShown)) callIfSet(s.showPositionWindow, false);
    REPAINTMAJORPOWERFLOWAREAS();

    callIfSet(s.SetStatusText,
              permissionFlag(kAccessPermission) != 0 ? kStatusTroubleshooting : kStatusCircuitEnergized);
    startLogs(s);

    // A short trips the breaker, which redraws; otherwise the windows were
    // drawn above and the flow repaint brought them up to date.
    CheckShortAtPowerOn();
    callIfSet(s.clearPanelButtonHeldFlags);
    callIfSet(s.refreshDiagramScreens);
}

void powerOffSequence(const PowerSwitchServices& s, int32_t state)
{
    if (state == kPowerOn) ADDLINETOSIMULATIONLOG(kNoComponent, kEventDeEnergized, 0, 1, kTimeNow);
    eraseRunData();
    SETLOGENABLED(kSimulationLog, kLogOff);
    SETLOGENABLED(kTroubleshootingLog, troubleshootingLogValue());
    callIfSet(s.ColorScriptLines);

    showState(s, kPowerOff);
    callIfSet(s.SetStatusText, kStatusLadderDiagramDesign);
    callIfSet(s.UpdateJumperClipButtons);
    callIfSet(s.UpdateInterfaceState, kPowerOff, 0);

    if (callIfSet(s.panelButtonsLoaded)) callIfSet(s.SetDisplayMode, 0);

    markScriptObjects();
    restorePreRunCells();

    if (libraryWasVisible()) callIfSet(s.showLibrary, true);
    callIfSet(s.RestoreScriptPaneAfterRun);
    callIfSet(s.stopProbeAndJumperPlacing);
    callIfSet(s.RedrawDiagramWindows);
    if (callIfSet(s.positionWindowMarkedShown)) callIfSet(s.showPositionWindow, true);
}

// The devices the trainee operated keep their positions and defects.
void troubleshootingPowerOffSequence(const PowerSwitchServices& s)
{
    TroubleshootingSnapshot& snapshot = troubleshootingSnapshot();
    SaveManualDeviceStates(snapshot.ManualDevices);
    eraseRunData();
    SETLOGENABLED(kTroubleshootingLog, kLogOn);

    showState(s, kPowerOff);
    callIfSet(s.stopScriptPlayback);
    callIfSet(s.stopProbeAndJumperPlacing);
    callIfSet(s.SetStatusText, kStatusLadderDiagramDesign);
    callIfSet(s.UpdateInterfaceState, kPowerOff, 0);

    restorePreRunCells();
    RestoreManualDeviceStates(snapshot.ManualDevices);
    callIfSet(s.SetStatusText, kStatusTroubleshooting);
    callIfSet(s.defaultDiagramCursors);
    callIfSet(s.RedrawDiagramWindows);
}

void pressTail(const PowerSwitchServices& s)
{
    powerSwitchControls().pictureEnabled = true;
    callIfSet(powerSwitchControls().changed);
    callIfSet(s.letPaintEventsRun);
    callIfSet(s.hourglass, false);
    SETTESTALLFLAG();
    callIfSet(s.focusMainWindow);

    const int32_t state = GETGLBPOWERSWITCH();
    if (state == kPowerOn) callIfSet(s.RunSimulationLoop);
    if (state == kPowerTripped) callIfSet(s.TrippedStateLoop);
    callIfSet(s.showActiveHelp, GETACTIVEHELPID(kPowerStateHelp, 0, GETGLBPOWERSWITCH(), 0, 0));
    // While the circuit runs or is tripped, the run handling owns the input.
    const int32_t now = GETGLBPOWERSWITCH();
    if (now != kPowerOn && now != kPowerTripped) callIfSet(s.enablePolling, true);
    callIfSet(s.wakeAutoSave);
}

} // namespace

PowerSwitchControls& powerSwitchControls()
{
    static PowerSwitchControls controls;
    return controls;
}

PowerSwitchSettings powerSwitchSettings()
{
    const AppSettings& app = programSettings().app;
    return {app.PowerSwitchLabelType, app.PowerSwitchIndicatorType};
}

PowerSwitchServices& powerSwitchServices()
{
    static PowerSwitchServices services = defaultServices();
    return services;
}

void resetPowerSwitchServices() { powerSwitchServices() = defaultServices(); }

void ShowPowerSwitchImage(int32_t state)
{
    PowerSwitchControls& controls = powerSwitchControls();
    controls.pictureIndex = powerSwitchPictureIndex(state, powerSwitchSettings().labelType);
    if (const auto tip = powerSwitchTip(state)) controls.tip = std::string(*tip);
    callIfSet(controls.changed);
}

void ShowPowerIndicatorColor(int32_t state)
{
    PowerSwitchControls& controls = powerSwitchControls();
    controls.indicator = powerIndicatorColour(state, powerSwitchSettings().indicatorType);
    callIfSet(controls.changed);
}

void SetPowerSwitchState(int32_t state)
{
    SETGLBPOWERSWITCH(state);
    ShowPowerSwitchImage(state);
    ShowPowerIndicatorColor(state);
    callIfSet(powerSwitchServices().enableCommand, state != kPowerDisabled);
    callIfSet(powerSwitchServices().wakeAutoSave);
}

void PowerSwitchPress()
{
    const int32_t state = GETGLBPOWERSWITCH();
    if (state == kPowerDisabled || !powerSwitchControls().pictureEnabled) return;
    if (state == kPowerOff &&
        !simulationPermitted(permissionFlag(kSimulationPermission), permissionFlag(kAccessPermission)))
        return;
    const PowerSwitchServices& s = powerSwitchServices();
    if (state == kPowerOff) callIfSet(s.takeDueRecoveryCopy);
    pressHead(s);
    const int32_t now = GETGLBPOWERSWITCH();
    if (now == kPowerOff)
        powerOnSequence(s);
    else if (now == kPowerOn || now == kPowerTripped)
        troubleshootingAccess() ? troubleshootingPowerOffSequence(s) : powerOffSequence(s, now);
    pressTail(s);
}

void PowerCommand()
{
    if (!powerSwitchControls().pictureEnabled) return;
    callIfSet(powerSwitchServices().EndInPlaceTextEdits);
    PowerSwitchPress();
}

void PowerOffBeforeClosing()
{
    const int32_t state = GETGLBPOWERSWITCH();
    if (state == kPowerOn || state == kPowerTripped) PowerSwitchPress();
}

namespace {

bool circuitLive()
{
    const int32_t state = GETGLBPOWERSWITCH();
    return state == kPowerOn || state == kPowerTripped;
}

// The cells as a switch-off leaves them, the devices a troubleshooting
// trainee operated kept (noted in `manual`). With `keepRunSave` the frames
// and defects saved at power-on are saved again from the cells just given
// them, for the real switch-off (the cells of multi-cell symbols, which it
// does not give back, keep run values there, and it never reads them).
void cellsAsSwitchedOff(ManualDeviceStates& manual, bool keepRunSave)
{
    const bool troubleshooting = troubleshootingAccess();
    if (troubleshooting) SaveManualDeviceStates(manual);
    restorePreRunCells();
    if (keepRunSave) SETLADINDEXRESETVALUES();
    if (troubleshooting) RestoreManualDeviceStates(manual);
}

} // namespace

void SwitchOffInEngineOnly()
{
    if (!circuitLive()) return;
    eraseRunData();
    cellsAsSwitchedOff(troubleshootingSnapshot().ManualDevices, false);
}

void SwitchOffHeldCells()
{
    if (!circuitLive()) return;
    ManualDeviceStates manual = troubleshootingSnapshot().ManualDevices;
    cellsAsSwitchedOff(manual, true);
}

void TripMainBreaker()
{
    const PowerSwitchServices& s = powerSwitchServices();
    SETGLBPOWERSWITCH(kPowerTripped);
    ADDLINETOSIMULATIONLOG(kNoComponent, kEventBreakerTripped, 0, 1, kTimeNow);
    SETLOGENABLED(kSimulationLog, kLogOff);
    SETLOGENABLED(kTroubleshootingLog, troubleshootingLogValue());

    showState(s, kPowerTripped);
    callIfSet(s.stopScriptPlayback);
    callIfSet(s.UpdateInterfaceState, kPowerTripped, 0);
    callIfSet(s.stopProbeAndJumperPlacing);

    callIfSet(s.SetStatusText, kStatusMainBreakerTripped);
    callIfSet(s.hourglass, true);
    callIfSet(s.SetStatusText, kStatusAnalyzingShortCircuit);
    HIGHLIGHTSHORTEDAREA();
    callIfSet(s.hourglass, false);
    callIfSet(s.SetStatusText, kStatusMainBreakerTripped);
    callIfSet(s.RedrawDiagramWindows);
    ShowMessageBoxSimple(kMainBreakerTrippedMessage, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle,
                         nullptr);
}

int32_t CheckShortAtPowerOn()
{
    if (ISCIRCUITSHORTED() == 0) return 0;
    TripMainBreaker();
    return 1;
}

void ResetFlowMaps()
{
    RESETFLOWMAPARRAY();
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    SETMAPDLL(0);
    SYNCHRONIZEFLOWMAPTESTS();
}

} // namespace relaywright
