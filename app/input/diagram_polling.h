#pragma once
// The diagram-window poll: one tick over the input state finds the diagram
// window under the cursor, runs the keyboard poll, switches the momentary
// interface modes while a function key is held, chooses the pointer, keeps
// the hover current and hands a press to the handler of the current mode and
// of what lies under the cursor. The tick runs on input events (see
// DiagramPollDriver), never from a timer of its own.

#include "app/input/poll_services.h"
#include "app/input/poll_state.h"

#include <cstdint>

namespace relaywright {

// One tick.
void PollDiagramWindows(PollServices& services);

// The pointer kind the hover gives for what lies under the cursor (the
// kind UpdateHoverAtPoint answers): 15 in connecting-lines mode; -1 in
// troubleshooting access mode (power off or disabled), with an in-place
// editor open, while the circuit runs, or over no cell; over an empty cell 14
// for its symbol box and 15 for its line stubs when `emptyCellFlag` is set,
// else -1; over an occupied cell 17 for its text boxes (kinds 2 to 6 and 19),
// else 11.
struct HoverInputs {
    int32_t mode = 0;
    bool troubleshooting = false;
    int32_t powerState = 0;
    bool editorOpen = false;
    int32_t rung = 0, column = 0, hotAreaKind = 0;
    int32_t symbolReference = 0;
    int32_t emptyCellFlag = 0;
};
int32_t hoverPointerKind(const HoverInputs& in);

} // namespace relaywright
