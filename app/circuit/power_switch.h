#pragma once
// The main power switch: the one control that takes the diagram from design
// into simulation and back. A press while the power is off compiles the
// circuit in the engine and switches it on; a press while it is on or tripped
// erases the run data and puts the diagram back as it was before the run
// (troubleshooting access keeps what the trainee operated). A short circuit at
// power-on or during the run trips the main breaker.
//
// The switch picture, the power command (main menu id 3, with its key) and
// the closing of the main window all enter PowerSwitchPress. Each sequence
// runs straight through: where it lets events run, only paint events run, so
// no input can start a second sequence inside the first. While the state is 1
// or 2 the run handling takes over after the press.
//
// What the sequences reach in other windows and subsystems goes through
// `PowerSwitchServices`: each member defaults to the owner's routine or its
// stand-in; tests replace members to record. The steps of the rooms above the
// circuit (the editing's in-place text, selections and position window, the
// symbol library window, the auto-save) start empty and the start-up fills
// them in (FillRoomServices, app/startup/room_services.h).

#include "app/circuit/power_switch_rules.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// What the switch shows; the switch widgets follow it (`changed`).
struct PowerSwitchControls {
    int32_t pictureIndex = 0;    // imagelistPowerButton picture 1..8, 0 none
    std::string tip;             // imgPowerSwitchImage(0)'s tool tip
    QColor indicator{0, 0, 0};   // lblColor(0)'s back colour
    bool pictureEnabled = true;  // false while a sequence runs
    std::function<void()> changed;
};
PowerSwitchControls& powerSwitchControls();

// The "Power Switch" settings the switch reads (as loaded at start-up).
struct PowerSwitchSettings {
    int32_t labelType = 0;     // non-zero: the second set of pictures
    int32_t indicatorType = 0; // non-zero: on and off colours swapped
};
PowerSwitchSettings powerSwitchSettings();

// The sequences run straight through and paint once, at the end: no event
// runs meanwhile but the tail's paint events, so no input can reach the main
// window or its diagram windows, which keep their enabled state (the
// design's disabling of them would repaint every widget twice); the switch
// picture's disabled flag keeps a second press out. The diagram windows are
// drawn once for the new view and then only where the flow changed.
struct PowerSwitchServices {
    // The main window and the polling (Timer2(0)).
    std::function<void(bool on)> enablePolling;
    std::function<void()> focusMainWindow;
    std::function<void(bool on)> hourglass;
    std::function<void()> defaultDiagramCursors;
    std::function<void()> letPaintEventsRun;
    std::function<void()> hideHoverBorders;
    std::function<void()> HideInPlaceTextBoxes;
    std::function<void()> EndInPlaceTextEdits;
    std::function<void()> enterEditingMode;
    std::function<void(int32_t code)> SetStatusText;
    std::function<void()> ClearAllSelections;
    std::function<void(int32_t powerState, int32_t layerReset)> UpdateInterfaceState;
    std::function<void()> RedrawDiagramWindows;
    // The back buffers to the screen (REFRESHALLSCREENS).
    std::function<void()> refreshDiagramScreens;
    // The power command's caption and enabled state (main menu id 3).
    std::function<void(const std::string& caption)> setCommandCaption;
    std::function<void(bool enabled)> enableCommand;
    // The progress window: opened at 10 %, raised without the focus, closed.
    std::function<void(const std::string& caption, int32_t percent)> openProgress;
    std::function<void(int32_t percent)> setProgress;
    std::function<void()> raiseProgress;
    std::function<void()> closeProgress;
    // Windows of other subsystems.
    std::function<bool()> panelButtonsLoaded;
    std::function<void(int32_t mode)> SetDisplayMode;
    std::function<void()> clearPanelButtonHeldFlags;
    std::function<bool()> libraryVisible;
    std::function<void(bool show)> showLibrary;
    std::function<bool()> probeMarkedShown;
    std::function<void()> showProbeWindow; // at its current skin size
    std::function<void()> hideProbeWindow;
    std::function<void()> stopProbeAndJumperPlacing;
    std::function<void()> resetPowerModeLockMessages;
    std::function<void()> UpdateJumperClipButtons;
    std::function<void()> LoadSoundEffectChannels;
    std::function<bool()> positionWindowMarkedShown;
    std::function<void(bool show)> showPositionWindow;
    std::function<void()> ColorScriptLines;
    std::function<void()> stopScriptPlayback; // the timer and the stop command
    std::function<void()> RestoreScriptPaneAfterRun;
    std::function<void()> clearSimulationLogList;
    // "Simulation Log" key of the main settings file (-1 default, -1..0).
    std::function<int32_t(const char* key)> simulationLogSetting;
    std::function<void(int32_t topic)> showActiveHelp;
    // The run handling of states 1 and 2.
    std::function<void()> RunSimulationLoop;
    std::function<void()> TrippedStateLoop;
    // The auto-save waits while the power is on or the switch disabled.
    std::function<void()> wakeAutoSave;
    // An edit still waiting for its background recovery copy gets it before
    // the circuit runs.
    std::function<void()> takeDueRecoveryCopy;
};
PowerSwitchServices& powerSwitchServices();
// Every member back to its default.
void resetPowerSwitchServices();

// The picture, tool tip and indicator for a state, the engine's switch, and
// the power command enabled unless the state is 3.
void SetPowerSwitchState(int32_t state);
void ShowPowerSwitchImage(int32_t state);
void ShowPowerIndicatorColor(int32_t state);

// The press of the switch (also the power command and the window's close).
void PowerSwitchPress();
// The power command (main menu id 3) and its key: nothing while the switch is
// disabled, else the typed cell texts are stored and the switch is pressed.
void PowerCommand();
// The closing of the main window: a running or tripped circuit is switched
// off first.
void PowerOffBeforeClosing();
// A running or tripped circuit switched off in the engine alone: the run's
// data erased and every cell given back its pre-run frame (the devices a
// troubleshooting trainee operated kept), with no window step and no event
// run. What a program that can show nothing more (its display gone) does
// before it writes its recovery file; the windows are left as they were.
void SwitchOffInEngineOnly();
// Inside HOLDDIAGRAMTABLES, while the circuit runs or is tripped: the held
// working copy's cells as that switch-off would leave them; the run and the
// tables the user goes on with stay as they are.
void SwitchOffHeldCells();

// Opens the main breaker after a short: state 2, log, controls, highlight of
// the shorted area and the message.
void TripMainBreaker();
inline constexpr const char* kMainBreakerTrippedMessage = "The main breaker has tripped due to a short in the circuit.";
// TripMainBreaker when the compiled circuit is shorted; answers 1 then, else 0.
int32_t CheckShortAtPowerOn();
// Empties the three flow maps and draws the cells into the flow map again.
void ResetFlowMaps();

// The used cells (extent product) above which the progress window is brought
// to the front at power-on.
inline constexpr int64_t kLargeDiagramCells = 20000;

} // namespace relaywright
