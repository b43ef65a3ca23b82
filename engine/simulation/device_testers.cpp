// Shared parts of the load, indicator, meter and motor testers.

#include "engine/simulation/device_testers.h"

#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/simulation_pass.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16se/rw16se.h"

namespace rw16 {
namespace {
constexpr int32_t kEnergizedEvent = 1;
constexpr int32_t kDeEnergizedEvent = 2;

void* symbolChannels() { return soundChannelSet(kDiagramChannelSet); }
} // namespace

// The order of the devices does not matter. Device results of wait, change, wait end as a change,
// because a wait is taken only while nothing else is recorded, and a device without a change
// leaves the result alone.
void combineResult(int32_t& result, int32_t deviceResult)
{
    if (deviceResult == kDeviceChanged) result = kDeviceChanged;
    else if (deviceResult == kDelayRunning && result == kNothingChanged) result = kDelayRunning;
}

// Fetches all six masks in one call, so a tester can read several terminals through testPointMask
// without asking again.
std::array<int64_t, 6> connectionMasks(CellAddress at)
{
    std::array<int64_t, 6> masks{};
    GETPOWERFLOWFLAGS(at.rung, at.plane, at.column, masks.data());
    return masks;
}

int64_t testPointMask(CellAddress at, const std::array<int64_t, 6>& masks, int32_t n)
{
    if (n < 1 || n > 6) return 0;
    // Terminal 3 with an order entry of 6 reads masks[5].
    const int32_t point = testPointOrder(at)[static_cast<size_t>(n - 1)];
    return point >= 1 && point <= 6 ? masks[static_cast<size_t>(point - 1)] : 0;
}

int32_t defectKind1(const PackedCell& cell)
{
    // A local copy is passed, so the call cannot alter the cell's defect byte.
    uint8_t defect = cell[rw::LadIndexOffset::Defective];
    return accessDefectiveValue(-2, defect, 1, 0);
}

bool defectAllowsSupply(const PackedCell& cell)
{
    const int32_t kind = defectKind1(cell);
    return kind != kDefectOpen && kind != kDefectShorted;
}

void logSwitch(const TestedDevice& d, bool energized)
{
    ADDLINETOSIMULATIONLOG(cellValue(d.cell, cellfield::kDescriptionText),
                           energized ? kEnergizedEvent : kDeEnergizedEvent, 0, kLogWithTimes, kLogTimeNow);
}

// Both properties get the same value, so the time between them is zero right after a switch.
void stampSwitchTime(const TestedDevice& d, float now)
{
    setCellFloat(d.cell, rw::LadIndexOffset::Property1, now);
    setCellFloat(d.cell, rw::LadIndexOffset::Property2, now);
}

// Returns 0 for a list that does not exist, since the walk then visits nothing. Entries whose cell
// is gone are not counted.
int32_t countSoundChannelSharers(int32_t list, int32_t phase, int32_t channel, int32_t ownIndex)
{
    int32_t count = 0;
    forEachTestedDevice(list, [&](const TestedDevice& d) {
        if (d.index != ownIndex && d.run.state1 == phase && cellValue(d.cell, cellfield::kSoundEffectIndex) == channel)
            ++count;
    });
    return count;
}

// The channel is read once here. A later change of the cell's sound index is not seen by this
// object.
DeviceSound::DeviceSound(const PackedCell& cell) : channel_(cellValue(cell, cellfield::kSoundEffectIndex)) {}

// Channel 0 stands for no sound. The sound setting is read anew at each call, so switching it
// takes effect on objects that already exist.
bool DeviceSound::active() const { return channel_ != 0 && soundEffectsInfo().SoundsOn != 0; }

void DeviceSound::start(int32_t sound, int32_t offset) const
{
    if (active()) STARTSOUND(symbolChannels(), channel_, sound, offset);
}

void DeviceSound::stop(int32_t sound) const
{
    if (active()) STOPSOUND(symbolChannels(), channel_, sound);
}

int32_t DeviceSound::position(int32_t sound) const
{
    return active() ? GETSOUNDPOSITION(symbolChannels(), channel_, sound) : 0;
}

bool DeviceSound::playing(int32_t sound) const
{
    return active() && GETSOUNDSTATUS(symbolChannels(), channel_, sound) != 0;
}

// 0 while inactive, so a caller that divides by the length must rule that out first.
int32_t DeviceSound::length(int32_t sound) const
{
    return active() ? GETCHANNELBUFFERBYTES(symbolChannels(), channel_, sound) : 0;
}

} // namespace rw16
