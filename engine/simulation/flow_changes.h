#pragma once
// What the flow-map module notes of the writes to its maps, for the
// incremental re-flow (incremental_flow.h): the conductor bytes changed and
// the masks other routines wrote since the masks were last the flow of the
// conductors. Indexes are those of the masks, whose shape the bytes share
// while the flow is current.

#include "engine/simulation/flow_map.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rw16 {

struct ConductorChange {
    size_t index;
    uint8_t before;
    uint8_t after;
};

// Whether the masks are the flow of the conductors as they were before the
// noted changes, once the noted foreign mask writes are put back.
bool flowIsCurrent();
// The masks are now the flow of the conductors as they are: the notes of
// changes and foreign writes are dropped. Nothing is current unless the
// bytes and the masks share one shape from row and column 1.
void markFlowCurrent();
void markFlowStale();
// The noted conductor changes whose byte differs now, in the order noted;
// their notes are dropped.
void takeConductorChanges(std::vector<ConductorChange>& changes);
// Puts back, as they were, the masks other routines wrote since the flow
// was current.
void restoreForeignMaskWrites();

// While one lives, writes are the flow's own: neither foreign mask writes
// nor conductor changes, but still noted for the modified copy.
class OwnFlowWrites {
public:
    OwnFlowWrites();
    ~OwnFlowWrites();
    OwnFlowWrites(const OwnFlowWrites&) = delete;
    OwnFlowWrites& operator=(const OwnFlowWrites&) = delete;
};

// While one lives, the masks are `stand-in` (swapped in, and back when it
// ends) and nothing is noted: re-dimensioning and writes leave the notes and
// what is current as they were. The check of the incremental re-flow runs
// the whole flow this way beside it.
class UnnotedMasks {
public:
    explicit UnnotedMasks(MapRaster<int64_t>& standIn);
    ~UnnotedMasks();
    UnnotedMasks(const UnnotedMasks&) = delete;
    UnnotedMasks& operator=(const UnnotedMasks&) = delete;

private:
    MapRaster<int64_t>& standIn_;
};

} // namespace rw16
