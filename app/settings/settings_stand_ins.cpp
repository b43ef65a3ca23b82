#include "app/settings/settings_stand_ins.h"

#include "shared/vbmath.h"

namespace relaywright::standin {
namespace {

struct EngineValues {
    int32_t wireColoursEnabled = 0;
    int32_t snapGridEnabled = 0;
    std::array<int32_t, 2> snapGridSpacing{};
    int32_t snapGridColour = 0;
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

void SETSNAPGRIDENABLED(int32_t value) { engine().snapGridEnabled = value; }
int32_t GETSNAPGRIDENABLED() { return engine().snapGridEnabled; }

void SETSNAPGRIDVALUE(int32_t axis, int32_t value)
{
    if (axis == 0 || axis == 1) engine().snapGridSpacing[axis] = value;
}

int32_t GETSNAPGRIDVALUE(int32_t axis, float zoom)
{
    if (axis != 0 && axis != 1) return 0;
    return rw::roundHalfEven(static_cast<double>(engine().snapGridSpacing[axis]) * zoom);
}

void SETSNAPGRIDCOLOR(int32_t colour) { engine().snapGridColour = colour; }
int32_t GETSNAPGRIDCOLOR() { return engine().snapGridColour; }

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
