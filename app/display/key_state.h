#pragma once
// Which keys are held now: the key tests the polls, the gestures, the drags
// and the run loop use.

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

} // namespace relaywright
