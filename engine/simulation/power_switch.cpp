// The main power switch: its state (0 off, 1 on, 2 tripped, 3 disabled), the
// switch sounds played on a change, and the count of power points of a colour.

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"

namespace rw16 {
namespace {

int32_t powerSwitch = kPowerOff;

// The switch's sounds on the symbol channel set: channel 1 carries on,
// tripped and off, channel 2 the running hum that starts with the power.
constexpr int32_t kSwitchChannel = 1;
constexpr int32_t kHumChannel = 2;
constexpr int32_t kSoundOn = 1;
constexpr int32_t kSoundTripped = 2;
constexpr int32_t kSoundOff = 3;

void playSwitchSounds(int32_t state)
{
    void* symbolSet = soundChannelSet(kDiagramChannelSet);
    void* systemSet = soundChannelSet(kSystemChannelSet);
    if (state == kPowerOn) {
        STARTSOUND(symbolSet, kSwitchChannel, kSoundOn, 0);
        STARTSOUND(symbolSet, kHumChannel, kSoundOn, 0);
        return;
    }
    STOPALLSOUNDS(symbolSet, kHumChannel);
    STOPALLSOUNDS(systemSet, 1);
    STARTSOUND(symbolSet, kSwitchChannel, state == kPowerTripped ? kSoundTripped : kSoundOff, 0);
}

bool switchSoundsPlay(int32_t from, int32_t to)
{
    return soundEffectsInfo().SoundsOn != 0 && from != to && from != kPowerDisabled && to != kPowerDisabled &&
           (to == kPowerOn || to == kPowerTripped || to == kPowerOff);
}

} // namespace
} // namespace rw16

using namespace rw16;

int32_t GETGLBPOWERSWITCH() { return powerSwitch; }

void SETGLBPOWERSWITCH(int32_t state)
{
    if (switchSoundsPlay(powerSwitch, state)) playSwitchSounds(state);
    powerSwitch = state;
}

int32_t TESTFORPOWERFLOWCOLOR(int32_t colour)
{
    const EngineArray<rw::POWERPOINT>& points = powerPoints();
    int32_t count = 0;
    for (int32_t n = points.lower(); n <= points.upper(); ++n)
        if (const rw::POWERPOINT* p = points.at(n); p->Active != 0 && p->FlowColour == colour) ++count;
    return count;
}
