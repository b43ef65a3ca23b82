#pragma once
// Short circuits and the protective devices that clear them. A short is two
// wires of one power-point set meeting: the flood of one wire's bit reaches
// the terminal of another wire of its set. After every change that can close
// a path the engine asks `ISCIRCUITSHORTED`, which opens the closed fuses and
// breakers carrying the short one by one, lowest rating first, re-flowing
// and running a pass after each, and answers the set still shorted (0 when
// cleared); the caller then trips the main breaker. `HIGHLIGHTSHORTEDAREA`
// leaves in the FlowMapTest only the paths between the shorted terminals.

#include "engine/model/ladder_joints.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rw16 {

// Class type of fuses and circuit breakers, and the fuse's class.
inline constexpr int32_t kProtectiveDeviceClassType = 16;
inline constexpr int32_t kFuseClass = 66;

// One closed fuse or breaker that may open to clear a short.
struct ProtectiveDeviceEntry {
    CellAddress cell;
    bool candidate = true;
    float rating = 0;         // amperage rating of the device's symbol
    int32_t shortedPairs = 0; // countShortedWirePairs
    int32_t symbolClass = 0;
    int64_t mask = 0;         // FlowMapTest mask at its centre when listed
    int32_t mapColumn = 0;
    int32_t mapRow = 0;
};

// The closed protective devices of the used cells, in the loop's order.
std::vector<ProtectiveDeviceEntry> listProtectiveDevices();
// How many wire pairs of shorted sets the device separates. Leaves its centre
// closed and the FlowMapTest as the last recompute made it.
int32_t countShortedWirePairs(const ProtectiveDeviceEntry& device);
int32_t countCandidateDevices(const std::vector<ProtectiveDeviceEntry>& devices);
// Candidates first, by rising rating, equal ratings by falling shorted pairs;
// otherwise the order stays.
void sortProtectiveDevices(std::vector<ProtectiveDeviceEntry>& devices);

// Trips the whole circuit-breaker group of the member as the operator's
// group action does (CIRCUITBREAKERGROUPPRESSED with the trip flag set); tests
// may install a stand-in and `resetBreakerGroupTrip` restores the action.
std::function<void(CellAddress member)>& breakerGroupTrip();
void resetBreakerGroupTrip();

} // namespace rw16
