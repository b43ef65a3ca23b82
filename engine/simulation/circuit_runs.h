#pragma once
// The eighteen circuit-run lists: the simulated devices of the diagram,
// gathered when the power goes on, one list per tester, each 1-based and in
// the order of the loop over used cells. The compile dimensions every list
// once from the diagram, so the simulation passes never allocate.

#include "engine/model/engine_array.h"

#include <cstdint>

namespace rw16 {

struct CircuitRunRecord {
    int16_t rung = 0;
    int16_t plane = 0;
    int16_t column = 0;
    int16_t symbolClass = 0;
    float delayStart = 0;     // time of day at which the running delay began
    float lastShownDelay = 0; // remaining delay last drawn
    int16_t state1 = 0;       // tester state
    int16_t state2 = 0;
};

// The lists in the order they are built; the numbers are the list argument of
// the exports.
enum CircuitRunList : int32_t {
    kLoadList = 1,
    kMeterList,
    kMotorList,
    kTwoWireStandardRelayList,
    kTwoWireIntervalRelayList,
    kTwoWireRecycleRelayList,
    kTwoWireLatchingRelayList,
    kTwoWireAlternatingRelayList,
    kThreeWireStandardRelayList,
    kThreeWireLatchingRelayList,
    kThreeWireAlternatingRelayList,
    kFourWireStandardRelayList,
    kFourWireOneShotRelayList,
    kFourWireRecycleRelayList,
    kStandardCounterList,
    kUpDownCounterList,
    kPushToTestIndicatorList,
    kPhaseMonitorList,
};
inline constexpr int32_t kCircuitRunListCount = 18;

// List 1..18 (entries 1..upper bound); nullptr for another number.
EngineArray<CircuitRunRecord>* circuitRunList(int32_t list);

// Dimensions and fills every list.
void buildAllCircuitRunLists();
// Appends the used cells whose class type equals `classType` or whose class
// equals `symbolClass` (-1 matches nothing); `restart` starts at entry 1,
// otherwise the list continues after the last entry written.
void buildCircuitRunList(int32_t list, int32_t classType, int32_t symbolClass, bool restart);
// Empties every list.
void resetAllCircuitRunLists();
// The entry of the list at the cell; 0 when none.
int32_t circuitRunIndexAt(int32_t list, int32_t rung, int32_t plane, int32_t column);

} // namespace rw16
