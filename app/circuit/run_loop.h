#pragma once
// The run handling of power states 1 (on) and 2 (tripped). While the power is
// on, simulation passes run from a timer under `RunScheduler` (no loop of our
// own, no spin); each pass shows the run's cursor over the diagram window
// under it, runs the simulation, and hands a press to the placing of a probe
// lead or jumper clip or to the run-time mouse, which operates the symbol
// under the cursor: push buttons, selector and multi-position switches,
// contacts, breakers and switch groups, push-to-test indicators, and (normal
// access) the defects of contacts, coils, loads and motors. A momentary push
// button stays pressed while the mouse button is held; its release reaches
// the engine only after at least one pass ran with it pressed. While tripped
// no simulation runs and nothing can be operated: the passes follow the
// hover, the gestures and the clip grab only.
//
// The diagram polling is off in both states; the program's pointer and key
// events reach the run through an application event filter. Everything
// outside the engine goes through `RunServices` (run_services.h).

#include "app/circuit/run_mouse_rules.h"
#include "app/circuit/run_scheduler.h"
#include "app/circuit/run_services.h"

#include <cstdint>
#include <functional>

namespace relaywright {

// One pass (TESTALL): a probe in continuity mode on a live point moves the
// probe back to power mode, a remaining short trips the main breaker.
int32_t SimulationTick();

// Presses a push-button head: 0 a momentary press (held until the mouse
// button is released) or a short (shortFlag -1), 1 a maintained head now
// held in, 2 a maintained head that was in and is now released.
int32_t PressPushButtonHead(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag);
// Presses a push-to-test indicator; it is released with the mouse button.
void PressIndicatorPushToTest(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag);

// Sets a motor's defect code (contact set 1) with its status bits, times and
// status boxes.
void ApplyMotorDefectStep(int32_t rung, int32_t plane, int32_t column, const MotorDefectStep& step);

// Operates the symbol under the cursor in window 0 or 1 (-1 none) with the
// button (1 left, 2 right); the press state goes to 2 once handled (1 while a
// held action repeats on every pass).
void RunModeMouseDown(int32_t window, int32_t button, int32_t shift, int32_t& pressState);

// The run of state 1 and the wait of state 2, entered by the power switch.
void RunSimulationLoop();
void TrippedStateLoop();

// The run's side of the pointer and key events (the event filter and tests):
// a press in a diagram window is kept until a pass handles it, so a press and
// release that arrive together still operate a momentary push button.
void NoteRunPress(int32_t window, int32_t button, bool shift);
void NoteRunInput();
// The pass timer fell due.
void RunPassDue();
// An action that runs again on every pass while the right mouse button is
// down (a panel button or action link held); the first pass that finds the
// button otherwise drops it, and so does the end of the run.
void RepeatWhileRightButtonDown(std::function<void()> action);
// Whether the run is live (state 1 entered and not yet left), whether the
// tripped state's handling is, and their scheduler.
bool RunActive();
bool TrippedStateActive();
RunScheduler& runScheduler();

// Back to the start state (tests).
void resetRunLoop();

} // namespace relaywright
