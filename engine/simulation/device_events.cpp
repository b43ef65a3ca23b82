/*
 * Answers questions about one ladder cell, such as the power at its terminals, its defect codes
 * and its symbol's settings, and carries out the log lines, sounds, repaints and passes that
 * follow a change. Power is looked up in two steps, from terminal to connection point and from
 * there to the flow mask. The queries take the cell as constant and keep nothing between calls,
 * while the pass and repaint helpers act on state shared with the simulation pass.
 */
#include "engine/simulation/device_events.h"

#include "engine/model/constants.h"
#include "engine/model/sound_channels.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/simulation_pass.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16se/rw16se.h"

#include <array>

namespace rw16 {
namespace {
constexpr int32_t kReadCode = -2;
} // namespace

int64_t terminalMask(CellAddress cell, int32_t terminal)
{
    if (terminal < 1 || terminal > 6) return 0;
    // If the order entry of terminal 2 is 5, the result is masks[4]. An entry outside 1 to 6 means
    // no connection point and gives 0.
    const int32_t connection = testPointOrder(cell)[static_cast<size_t>(terminal - 1)];
    if (connection < 1 || connection > 6) return 0;
    std::array<int64_t, 6> masks{};
    GETPOWERFLOWFLAGS(cell.rung, cell.plane, cell.column, masks.data());
    return masks[static_cast<size_t>(connection - 1)];
}

int32_t terminalPairResult(CellAddress cell, int32_t terminalA, int32_t terminalB)
{
    return twoPointPowerSourceResult(terminalMask(cell, terminalA), terminalMask(cell, terminalB));
}

int32_t defectCode(const PackedCell& cell, int32_t set)
{
    // The defect byte is copied to a local, so the call works on the copy and the cell keeps its
    // value.
    uint8_t defect = static_cast<uint8_t>(cellValue(cell, cellfield::kDefective));
    return accessDefectiveValue(kReadCode, defect, set, 0);
}

bool inputsHeldOff(const PackedCell& cell)
{
    const int32_t kind = defectCode(cell, 1);
    return kind == kDefectOpen || kind == kDefectShorted;
}

int32_t symbolWord(const PackedCell& cell, int32_t word)
{
    return symbolSettingWord(cellValue(cell, cellfield::kSymbolCode), word);
}

int32_t symbolClassOfCell(const PackedCell& cell)
{
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    // A code below 1 means no symbol, so no class is looked up.
    return code >= 1 ? symbolClassOf(code) : 0;
}

void logDeviceEvent(const PackedCell& cell, int32_t event, int32_t number)
{
    ADDLINETOSIMULATIONLOG(cellValue(cell, cellfield::kDescriptionText), event, number, kLogWithTimes, kLogTimeNow);
}

void playDeviceSound(const PackedCell& cell, int32_t sound)
{
    if (soundEffectsInfo().SoundsOn == 0) return;
    STARTSOUND(soundChannelSet(kDiagramChannelSet), cellValue(cell, cellfield::kSoundEffectIndex), sound, 0);
}

void repaintAfterOperation(bool keepScreens)
{
    PassSteps& steps = passSteps();
    steps.refreshProbes();
    steps.refreshJumpers();
    steps.refreshDrawingObjects();
    // The windows come last so that they receive what the three refreshes before have drawn.
    if (!keepScreens) steps.refreshAllScreens();
}

void runFlaggedPass()
{
    testAllFlag() = 1;
    TESTALL();
    // Set again so that the flag is 1 on return, whatever the pass did with it.
    testAllFlag() = 1;
}

bool circuitIsShorted() { return runHooks().circuitShorted() != 0; }

} // namespace rw16
