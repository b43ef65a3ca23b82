#pragma once
// The actions of a panel button or an action link performed on the running
// circuit (power state 1): each entry in order closes or opens a breaker,
// steps or sets a switch or contact, presses a pushbutton head (held in while
// the mouse button stays down, released by the run's passes) or steps a
// multi-position head; a switch or breaker group is pressed once per run of
// actions. Every entry ends in one simulation pass; a short trips the main
// breaker and the later entries are not run. Entries whose cell lies outside
// the diagram are skipped.

#include "shared/records/panel.h"

#include <cstdint>

namespace relaywright {

// A cell an action entry or a script step operates.
struct ActionCell {
    int32_t rung = 0, plane = 0, column = 0;
};
bool cellInsideDiagram(const ActionCell& c);
// The cell operations entries and script steps share; each answers the
// engine's short indicator (non-zero on a short). A breaker one frame back
// (close) or on (open); a switch or contact stepped or set by an action code
// (`switchFrameChange`: 0 toggle, 1 back, 2 on, 3..5 frame 0..2).
int32_t stepBreakerFrame(const ActionCell& c, bool open);
int32_t changeSwitchFrame(const ActionCell& c, int32_t code);

void PerformPanelButtonActions(const rw::PBASSIGNMENT& record);

} // namespace relaywright
