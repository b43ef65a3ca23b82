/*
 * Carries out a record of panel actions on the live diagram through the engine.
 * PerformPanelButtonActions walks the record's slots; performEntry gathers a slot's cell, symbol
 * and group into a PanelEntryState, panelOperationFor picks the operation, and the matching engine
 * call reports whether it made a short. That indicator travels back up the calls, and a non-zero
 * one trips the main breaker and ends the run. The two frame functions do not check their cell, so
 * cellInsideDiagram belongs before them.
 */
#include "app/circuit/panel_button_actions.h"

#include "app/circuit/panel_button_rules.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "engine/rw16.h"

#include <algorithm>
#include <vector>

namespace relaywright {

// Rungs and columns count from 1 up to and including the size: with 10 rungs, rung 10 is inside
// while 0 and 11 are outside.
bool cellInsideDiagram(const ActionCell& c)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return c.rung >= 1 && c.rung <= size.Rungs && c.column >= 1 && c.column <= size.Columns &&
           (c.plane == 0 || c.plane == 1);
}

namespace {

// Redraws the cell and lets the engine follow its new frame: non-zero on a short.
int32_t operateCell(const ActionCell& c)
{
    UPDATESYMBOLBYLOCATION(c.rung, c.plane, c.column);
    return CONTACTSTATECHANGED(c.rung, c.plane, c.column, 0, 1);
}

} // namespace

int32_t stepBreakerFrame(const ActionCell& c, bool open)
{
    // 0 means the frame did not move. The engine is then not told of a change, and the answer 0
    // reads the same as a move without a short.
    const int32_t moved = open ? SYMBOLNEXTFRAME(c.rung, c.plane, c.column)
                               : SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column);
    return moved != 0 ? operateCell(c) : 0;
}

int32_t changeSwitchFrame(const ActionCell& c, int32_t code)
{
    const FrameChange change = switchFrameChange(code, GETLADINDEXFRAME(c.rung, c.plane, c.column));
    bool moved = false;
    switch (change.kind) {
    case FrameChange::None: break;
    case FrameChange::Back: moved = SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column) != 0; break;
    case FrameChange::On: moved = SYMBOLNEXTFRAME(c.rung, c.plane, c.column) != 0; break;
    case FrameChange::Toggle:
        // The order matters: the step back is tried only when the step on answers 0, so one toggle
        // moves the cell at most one frame.
        moved = SYMBOLNEXTFRAME(c.rung, c.plane, c.column) != 0 || SYMBOLPREVIOUSFRAME(c.rung, c.plane, c.column) != 0;
        break;
    case FrameChange::Set: {
        // The cell is read whole and written back with just its frame changed, so its other fields
        // survive.
        rw::LADINDEX cell{};
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        cell.Frame = change.frame;
        SETLADINDEX(c.rung, c.plane, c.column, cell);
        moved = true;
        break;
    }
    }
    return moved ? operateCell(c) : 0;
}

namespace {

constexpr int32_t kGetPermission = 0, kAccessModeFlag = 10, kTroubleshootingAccess = 1;
constexpr int32_t kSwitchGroupPress = 0, kBreakerGroupPress = 1;

int32_t pressGroup(const ActionCell& c, int32_t groupType)
{
    int32_t shortFlag = 0;
    GROUPPRESSED(groupType, c.rung, c.plane, c.column, shortFlag);
    return shortFlag;
}

// Runs one entry: the short-circuit indicator (non-zero on a short).
int32_t performEntry(const rw::PBASSIGNMENT& record, size_t i, bool troubleshooting, std::vector<int32_t>& groups)
{
    const ActionCell c{record.Rung[i], record.Plane[i], record.Column[i]};
    if (!cellInsideDiagram(c)) return 0;
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    rw::LADSYMBOL symbol{};
    const int32_t symbolRef = GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column);
    // Without a symbol the structure stays zeroed, and the rules below see class 0.
    if (symbolRef > 0) GETLADSYMBOLSTRUCTURE(symbolRef, symbol);

    PanelEntryState entry;
    entry.classType = record.ClassType[i];
    entry.code = record.Action[i];
    entry.symbolClass = symbol.Class;
    entry.groupNumber = GETLADINDEXASSIGNMENT2PTR(c.rung, c.plane, c.column);
    entry.frame = GETLADINDEXFRAME(c.rung, c.plane, c.column);
    entry.troubleshooting = troubleshooting;
    // Looked up before the group is added below, so the first entry of a group sees false and the
    // later ones true.
    entry.groupPressed = std::find(groups.begin(), groups.end(), entry.groupNumber) != groups.end();

    const PanelOperation operation = panelOperationFor(entry);
    // Noted before groupPressWanted is asked. If the first entry of group 7 turns out not to want
    // a press, the next entry of group 7 still arrives marked as pressed.
    if (operation == PanelOperation::BreakerGroup || operation == PanelOperation::SwitchGroup)
        groups.push_back(entry.groupNumber);
    switch (operation) {
    case PanelOperation::None: return 0;
    case PanelOperation::BreakerFrame: return stepBreakerFrame(c, entry.code != 0);
    case PanelOperation::SwitchFrame: return changeSwitchFrame(c, entry.code);
    case PanelOperation::PushButton: {
        int32_t shortFlag = 0;
        PressPushButtonHead(c.rung, c.plane, c.column, shortFlag);
        return shortFlag;
    }
    case PanelOperation::MultiPosition: {
        int32_t shortFlag = 0;
        MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(entry.code, c.rung, c.plane, c.column, shortFlag);
        return shortFlag;
    }
    case PanelOperation::BreakerGroup:
    case PanelOperation::SwitchGroup: {
        if (!groupPressWanted(entry.classType, entry.code, entry.frame)) return 0;
        return pressGroup(c, operation == PanelOperation::BreakerGroup ? kBreakerGroupPress : kSwitchGroupPress);
    }
    }
    return 0;
}

} // namespace

void PerformPanelButtonActions(const rw::PBASSIGNMENT& record)
{
    if (GETGLBPOWERSWITCH() != kPowerOn) return;
    const bool troubleshooting = ACCESSPERMISSIONFLAG(kGetPermission, kAccessModeFlag, 0) == kTroubleshootingAccess;
    std::vector<int32_t> groups; // one list for switch and breaker groups
    // Slot 0 is not used; entries start at 1.
    for (size_t i = 1; i < rw::kPanelButtonEntries; ++i) {
        // A class type of 0 or less marks an empty slot, which is passed over without a tick. A
        // used slot whose cell lies outside the diagram does get one, since performEntry answers 0
        // for it.
        if (record.ClassType[i] <= 0) continue;
        if (performEntry(record, i, troubleshooting, groups) != 0) {
            TripMainBreaker();
            return;
        }
        // The pass runs before the next entry is looked at, so that entry's frame is read from the
        // circuit as this one left it.
        SimulationTick();
        // A short the pass found tripped the breaker: nothing more runs on it.
        if (GETGLBPOWERSWITCH() != kPowerOn) return;
    }
}

} // namespace relaywright
