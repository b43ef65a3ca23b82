#pragma once
// The re-flow of the power sources after contacts and switches moved, at the
// cost of what the move reaches. `reflowPowerPoints` leaves exactly the masks
// the whole flow from nothing (`flowAllPowerPoints(0)`, Part of the power
// sources) leaves; it gets there from the masks of the last flow and the
// conductor bytes changed since (flow_changes.h), one change at a time:
//
// - a conductor that closes takes the sources of its conducting neighbours,
//   which are flooded on from it, then common points and jumpers join as in
//   the whole flow;
// - a conductor that opens loses its sources, and so does every piece of its
//   old region that no longer reaches them: the pieces beyond it are searched
//   side by side, one point each in turn, until all but one have ended; an
//   ended piece holding no source, common point, jumper clip or transformer
//   terminal is dead. The piece left over keeps what it had.
//
// Each step first checks that its ground is the plain case the walks treat
// both ways alike (conducting points, crossovers passed straight between
// conducting points, equal masks over a region); anything else (a crossover
// beside the change, a source at it, a transformer's primary side reached,
// new sources, common points, jumpers or transformers since the last flow,
// a map dimensioned anew, too many notes) takes the whole flow instead.
//
// A check (`setFlowCheck`, or RW16_FLOW_CHECK=1 in the environment, the
// engine's debug switch; every test suite keeps it on) follows every
// incremental re-flow with the whole flow and compares every point, and
// every partial synchronisation of the modified copy with the masks.

#include "engine/simulation/flow_map.h"

#include <cstdint>
#include <functional>

namespace rw16 {

// `FLOWMAPPOWERPOINTS` for every source set.
void reflowPowerPoints();

// The repaint's synchronisation of the modified copy (`synchronizeChangedMasks`),
// checked while a check is installed.
void synchronizeFlowCopy();

struct FlowMismatch {
    const char* what; // "re-flow" or "synchronisation"
    MapPoint point;
    int64_t found;    // the incremental re-flow's mask, or the modified copy's
    int64_t expected; // the whole flow's mask, or the masks'
};
using FlowCheck = std::function<void(const FlowMismatch&)>;
// Installs the check (nothing: none) and answers the one it replaces. A
// mismatch of the re-flow keeps the whole flow's masks.
FlowCheck setFlowCheck(FlowCheck check);

struct ReflowCounts {
    int64_t whole = 0;
    int64_t incremental = 0;
};
// How often `reflowPowerPoints` took each way since the process started.
ReflowCounts reflowCounts();

} // namespace rw16
