#pragma once
// The diagram's keyboard shortcuts that act on the selection (Ctrl+Tab, ESC,
// Delete and the arrow keys), run from every tick of the diagram-window poll;
// the key tests it uses are in app/display/key_state.h.

#include "app/display/key_state.h"
#include "app/input/poll_services.h"

#include <cstdint>

namespace relaywright {

// One keyboard poll. `escPressed` is true on the first tick of an ESC press.
// Answers true when the press was used up here (the selection was cleared),
// so the interface modes do not see it.
bool PollKeyboard(PollServices& services, bool escPressed);

} // namespace relaywright
