#pragma once
// Operator actions during a run: what the main program calls when the user
// (or a script or panel button) presses a push button, turns a multi-position
// head, changes a manual contact, switch, breaker or fuse, presses a
// push-to-test indicator or operates a switch or breaker group. Each moves the
// symbol and what belongs to it, opening before closing with a pass between,
// logs, plays the symbol's sound, checks for a short and repaints.

#include "engine/model/ladder_joints.h"

#include <cstdint>

namespace rw16 {

// The switch group of the member: 2 when a member moved, else 0.
int32_t switchGroupPressed(CellAddress member, int32_t& shortFlag);
// The breaker group of the member. `trip` (the short handling) opens a closed
// group; otherwise an open group closes (the short flag is written then, 0 or
// -1) and a closed one opens. 2 when a breaker moved, else 0.
int32_t breakerGroupPressed(CellAddress member, bool trip, int32_t& shortFlag);

} // namespace rw16
