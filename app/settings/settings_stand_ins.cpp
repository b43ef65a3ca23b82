/*
 * Keeps one sound-effects record in memory for the run, zeroed at first use and again by resetAll.
 */
#include "app/settings/settings_stand_ins.h"

namespace relaywright::standin {
namespace {

struct EngineValues {
    rw::SoundEffectsInfo soundEffects{};
};

EngineValues& engine()
{
    static EngineValues values;
    return values;
}

} // namespace

// The record is copied whole; any operation other than 0 or 1 changes nothing.
void ACCESSSOUNDEFFECTSINFO(int32_t operation, rw::SoundEffectsInfo& info)
{
    if (operation == 1)
        engine().soundEffects = info;
    else if (operation == 0)
        info = engine().soundEffects;
}

void resetAll()
{
    engine() = {};
}

} // namespace relaywright::standin
