#pragma once
// What the load, indicator, meter and motor testers share: the walk over a
// circuit-run list, the supply masks of a device, the tester result rule and
// the device's sound channel. Each tester decides its states whether or not
// sound effects are on; the sound calls are made only while they are.

#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/simulation/circuit_runs.h"

#include <array>
#include <cstdint>

namespace rw16 {

inline constexpr int32_t kMotorLockedRotor = 1;
inline constexpr int32_t kMotorOverloaded = 2;

// One device of a circuit-run list.
struct TestedDevice {
    int32_t index;
    CircuitRunRecord& run;
    CellAddress at;
    PackedCell& cell;
};

// Visits entries 1..n whose cell exists.
template <typename Visit>
void forEachTestedDevice(int32_t list, Visit visit)
{
    EngineArray<CircuitRunRecord>* records = circuitRunList(list);
    if (!records) return;
    for (int32_t i = 1; i <= records->upper(); ++i) {
        CircuitRunRecord& run = *records->at(i);
        const CellAddress at{run.rung, run.plane, run.column};
        if (PackedCell* cell = ladderCell(at)) visit(TestedDevice{i, run, at, *cell});
    }
}

// A tester's result over its list: a change (1) wins over a wait (2).
void combineResult(int32_t& result, int32_t deviceResult);

// The masks at connection points 1..6 (entries 0..5) of the cell.
std::array<int64_t, 6> connectionMasks(CellAddress at);
// The mask at test point n (1..6): the connection point where the symbol's
// own terminal n lies; 0 when it has none.
int64_t testPointMask(CellAddress at, const std::array<int64_t, 6>& masks, int32_t n);

int32_t defectKind1(const PackedCell& cell);
// Neither open nor shorted.
bool defectAllowsSupply(const PackedCell& cell);

// The log line "Energized" (true) or "DeEnergized", with times.
void logSwitch(const TestedDevice& d, bool energized);
// Both properties take the time of the switch.
void stampSwitchTime(const TestedDevice& d, float now);

// How many entries of the list other than `ownIndex` lie on a cell with the
// sound channel and have the sound phase.
int32_t countSoundChannelSharers(int32_t list, int32_t phase, int32_t channel, int32_t ownIndex);

// The device's sound channel on the symbol channel set.
class DeviceSound {
public:
    explicit DeviceSound(const PackedCell& cell);
    int32_t channel() const { return channel_; }
    void start(int32_t sound, int32_t offset) const;
    void stop(int32_t sound) const;
    // 0 while sound effects are off or the sound does not play.
    int32_t position(int32_t sound) const;
    bool playing(int32_t sound) const;
    int32_t length(int32_t sound) const;

private:
    bool active() const;
    int32_t channel_;
};

} // namespace rw16
