#pragma once
// The diagram's keyboard shortcuts that act on the selection (Ctrl+Tab, ESC,
// Delete and the arrow keys), run from every tick of the diagram-window poll,
// and the key tests the poll, the gestures and the run loop use.

#include "app/input/poll_services.h"

#include <cstdint>

namespace relaywright {

// Each is true while the key is held now; none has side effects.
bool IsCtrlKeyDown();
bool IsShiftKeyDown();
bool IsTabKeyDown();
bool IsDeleteKeyDown();
bool IsSpaceKeyDown();
bool IsUpKeyDown();
bool IsDownKeyDown();
bool IsLeftKeyDown();
bool IsRightKeyDown();
// 1 up, 2 down, 3 left, 4 right: the first held in this order; 0 none.
int32_t GetArrowKeyDown();
// The direction of an arrow's virtual key as above; 0 for any other key.
int32_t ArrowDirectionOfKey(int virtualKey);
// 1..12 for F1..F12: the lowest held; 0 none.
int32_t GetFunctionKeyDown();

// One keyboard poll. `escPressed` is true on the first tick of an ESC press.
// Answers true when the press was used up here (the selection was cleared),
// so the interface modes do not see it.
bool PollKeyboard(PollServices& services, bool escPressed);

} // namespace relaywright
