#pragma once
// The state the diagram-window poll and the keyboard poll keep between ticks.

#include <cstdint>

namespace relaywright {

// The arrow keys' repeat clock: idle (no arrow acted on), waiting for the
// first repeat, repeating.
enum class ArrowRepeat { Idle, Waiting, Repeating };

struct PollState {
    // The cursor point last remembered, in client pixels of its window.
    int32_t LastX = 0, LastY = 0;
    // -1 once the idle hover check has run for the resting cursor.
    int32_t IdleHandled = 0;
    // The Shift state remembered with the point in interface modes 1 and 2.
    int32_t LastShift = 0;

    ArrowRepeat ArrowPhase = ArrowRepeat::Idle;
    uint32_t ArrowLastAction = 0; // milliseconds of the last arrow action
    // The arrow (1 up, 2 down, 3 left, 4 right) pressed since the last tick,
    // perhaps let go again already; each tick takes it.
    int32_t ArrowPressed = 0;
    // Tab, Delete and ESC pressed since the last tick, as the arrow above.
    bool TabPressed = false;
    bool DeletePressed = false;
    bool EscPressed = false;

    // A key or press that has acted stays latched until released: one press
    // is one action.
    bool EscLatched = false;
    bool DeleteLatched = false;
    bool TabLatched = false;
    bool PressDispatched = false;

    // The tick changed the interface mode and wants another look at once.
    bool FollowUpTick = false;
};
PollState& pollState();

// The diagram window under the cursor at the last tick: 0, 1 or -1.
int32_t& DiagramWindowIndex();

// Timing of the arrow keys' repeat.
inline constexpr uint32_t kArrowFirstRepeatMs = 150;
inline constexpr uint32_t kArrowRepeatMs = 16;

} // namespace relaywright
