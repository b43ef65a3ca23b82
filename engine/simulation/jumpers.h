#pragma once
// Jumper wires while a circuit runs: the red jumper (clips 1 and 2) and the
// green jumper (clips 3 and 4) bridge two connection points, so every source
// that reaches one clip also flows into the conductors at the other. Clips 5
// to 8 are kept and saved but have no picture and join nothing.

#include <cstdint>

namespace rw16 {

// FLOWMAPALLJUMPERS: joins the flows of each jumper whose two clips are
// attached, sweep after sweep until a sweep carries no bit further.
void flowAllJumpers();
// JUMPERSTATUSCHANGED: joins the flows, asks for a pass, repaints the flow
// and answers -1 when the circuit is then shorted, else 0.
int32_t jumperStatusChanged();

} // namespace rw16
