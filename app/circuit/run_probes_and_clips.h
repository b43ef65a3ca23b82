#pragma once
// The test probe's leads and the jumper clips while the power is on: the
// placing modes (a lead or clip follows the cursor until a click puts it on a
// symbol's connection point), the cursor the run shows over a diagram window,
// the highlight of a lead or clip under the cursor, picking an attached one
// up again and putting it down.

#include <cstdint>

namespace relaywright {

// 0 none, 1 the green lead, 2 the red lead.
int32_t ProbePlacingMode();
// 0 none, else the clip 1..4 (1, 2 the red jumper; 3, 4 the green one).
int32_t JumperPlacingMode();

// Starts placing lead `mode` (1 green, 2 red; it is taken off its point and
// the meter goes dark) or, with any other mode, stops placing; the lead
// buttons follow and the windows are redrawn when `redraw` is not 0.
void SetProbePlacingMode(int32_t mode, int32_t redraw);
// Starts placing clip `clip` (taken off its point) or, below 1, stops; the
// clip buttons follow and the windows are redrawn when `redraw` is not 0.
void SetJumperPlacingMode(int32_t clip, int32_t redraw);
// The marker colour of clip 1..8 while it is placed.
int32_t jumperClipColour(int32_t clip);

// The cursor kind over a diagram window while the power is on; 0 is the
// plain kind that a lead or clip under the cursor turns into 9.
struct RunCursorInputs {
    int32_t window = 0;
    bool syncPressed = false, ctrl = false, shift = false;
    int32_t probePlacing = 0, clipPlacing = 0;
    bool onConnectionPoint = false;
};
int32_t runCursorKind(const RunCursorInputs& in);

// The cursor of window `window` for this pass: chooses its kind, highlights
// the lead or clip under it (un-highlighting the others and refreshing the
// windows when a highlight changed) and sets it unless the clip grab is on.
void ShowRunCursor(int32_t window, bool ctrl, bool shift);

// A press on an attached lead or clip picks it up again (it is placed anew);
// false when none is under the cursor.
bool PickUpProbeOrClip(int32_t window);
// A press while placing: puts the lead or clip on the connection point under
// the cursor. False when there is none (the press does nothing). A clip that
// shorts the circuit trips the main breaker.
bool PlaceProbeOrClip(int32_t window);

// ESC while the power is on or tripped: leaves the clip grab, else stops
// probe placing, else clip placing; false when none was on.
bool StopPlacingOnEsc();

// Back to the start state (tests).
void resetProbeAndClipPlacing();

} // namespace relaywright
