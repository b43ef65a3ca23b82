#include "app/settings/settings_stand_ins.h"

namespace relaywright::standin {
namespace {

struct EngineValues {
    int32_t wireColoursEnabled = 0;
    rw::SoundEffectsInfo soundEffects{};
};

EngineValues& engine()
{
    static EngineValues values;
    return values;
}

} // namespace

int32_t ACCESSGLBWIRECOLORSENABLED(int32_t operation, int32_t value)
{
    if (operation == 1) engine().wireColoursEnabled = value;
    return engine().wireColoursEnabled;
}

void ACCESSSOUNDEFFECTSINFO(int32_t operation, rw::SoundEffectsInfo& info)
{
    if (operation == 1)
        engine().soundEffects = info;
    else if (operation == 0)
        info = engine().soundEffects;
}

MainWindowValues& mainWindow()
{
    static MainWindowValues values;
    return values;
}

ToolWindowValues& toolWindows()
{
    static ToolWindowValues values;
    return values;
}

void resetAll()
{
    engine() = {};
    mainWindow() = {};
    toolWindows() = {};
}

} // namespace relaywright::standin
