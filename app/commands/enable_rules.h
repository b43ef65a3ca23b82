#pragma once
// Which diagram commands are offered: the enable, visible, check, caption and
// tip rules of the main window's menus and toolbars, as plain functions from
// a snapshot of the program's state (CommandState) to control states. The
// command bars apply the results to the controls that exist; the dispatch
// uses the guards (the part of the rules that reads the power state, the
// project permissions and the interface mode) before every command.

#include "app/controls/control_states.h"
#include "app/display/change_rules.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// Everything the rules read, taken fresh before each use.
struct CommandState {
    int32_t powerState = kPowerOff; // kPower... (app/display/change_rules.h)
    std::array<int32_t, permission::kCount> flags{};
    int32_t interfaceMode = 0;     // 0 normal editing
    int32_t mainDisplayType = 0;   // 0 diagram, 1..4 the documents
    bool gridVisible = true, gridLocked = false;
    bool drawingVisible = true, drawingLocked = false;
    bool referenceBoxes = true;
    bool snapToGrid = false;
    bool normalWireColours = true;
    bool soundEffectsOn = false;
    bool volumeWindowShown = false;
    bool cellsHighlighted = false;       // a highlighted cell block
    bool drawingObjectsSelected = false; // a selected object or a group container
    int32_t pasteContentKind = 0;        // 0 nothing, 1 objects, 2 cells, 3 both
    int32_t loginState = -1;             // 1 logged in, -1 not, -2 refused
    bool autoSaveFileExists = false;
    bool probeSkinLoaded = false;
    int32_t rungs = 1, columns = 1;
    bool labelTemplateSet = false;
    std::array<bool, 5> clipPlaced{};    // jumper clips 1..4
    std::vector<std::string> wireStyleNames; // entries 1..n of the wire style table (element 0 unused)

    bool powered() const { return powerState == kPowerOn || powerState == kPowerTripped; }
    bool tripped() const { return powerState == kPowerTripped; }
    bool powerOff() const { return !powered(); }
    bool diagramLocked() const { return flags[permission::kDiagramChanges] != 0; }
    bool troubleshooting() const { return flags[permission::kAccessMode] == 1; }
    bool accessModeNormal() const { return flags[permission::kAccessMode] == 0; }
    bool otherMode() const { return interfaceMode != 0; }
    // Wires, the wire-type controls and the connecting-lines and assignment
    // modes: not locked, not powered, grid layer visible and unlocked, not
    // troubleshooting.
    bool wiresUsable() const
    {
        return !diagramLocked() && !powered() && !gridLocked && gridVisible && !troubleshooting();
    }
    // Saving allowed: normally by flag 0, in troubleshooting by flag 13.
    bool savingAllowed() const
    {
        return (accessModeNormal() && flags[permission::kFileSaving] == 0) ||
               (troubleshooting() && flags[permission::kTroubleshootingSaving] == 1);
    }
    // The permission flag (2..5) of document view t (1..4).
    int32_t documentFlag(int32_t t) const { return flags[permission::kMainDocument + t - 1]; }
};

// Reads the state from the engine and the program's owners.
CommandState readCommandState();

// ---------------------------------------------------------------------------
// UpdateInterfaceState. powerState is 0..2 as the caller knows it, or -1 to
// read it (state.powerState); layerReset is -1 only after the project options
// were applied. The power switch's new state, when it changes, is the value of
// kPowerSwitch.
ControlStates interfaceStateRules(const CommandState& state, int32_t powerState, int32_t layerReset,
                                  std::array<bool, 5> layerButtonsPressed);

// The popup refreshes.
ControlStates fileMenuRules(const CommandState& state);
ControlStates editMenuRules(const CommandState& state);
ControlStates viewMenuRules(const CommandState& state);
ControlStates optionsMenuRules(const CommandState& state);
ControlStates wireColorsMenuRules(const CommandState& state);

ControlStates enableDrawingToolsRules(bool on);
ControlStates layerToolbarTips(const CommandState& state);
std::string referenceBoxesTip(bool pressed);
// Column (axis 0) or rung (axis 1) spacing value of the symbol-size record.
ControlStates spacingDisplayRules(int32_t axis, int32_t spacingValue);
ControlStates borderSizeComboRules(int32_t lineStyle, int32_t lineWidth);

// ---------------------------------------------------------------------------
// Guards: the part of a command's rules (its menus' and its own) that reads
// the power state, the permissions and the interface mode. Selection, layer
// and clipboard rules stay the command's own.
using CommandGuard = bool (*)(const CommandState&);

namespace guard {
bool always(const CommandState&);
bool powerOff(const CommandState&);
bool autoSaveLoad(const CommandState&);
bool grabClip(const CommandState&);
bool saveProject(const CommandState&);
bool exportDiagram(const CommandState&);
bool documentShown(const CommandState&);
bool labelsShown(const CommandState&);
bool workbookShown(const CommandState&);
bool notesShown(const CommandState&);
bool editMenu(const CommandState&);
bool drawMenu(const CommandState&);
bool optionsMenu(const CommandState&);
bool componentsMenu(const CommandState&);
bool wiresMenu(const CommandState&);
bool layerItems(const CommandState&);
bool symbolLibrary(const CommandState&);
bool normalMode(const CommandState&);
bool testProbe(const CommandState&);
bool defectiveList(const CommandState&);
bool diagramOptions(const CommandState&);
bool environmentOptions(const CommandState&);
// Edit toolbar.
bool toolbarSave(const CommandState&);
bool panelButtons(const CommandState&);
bool toolbarProbe(const CommandState&);
bool jumperClip(const CommandState&);
bool referenceBoxes(const CommandState&);
// Document set (menu visibility per view and save permission).
bool documentSaveProject(const CommandState&);
bool documentEditing(const CommandState&);
bool documentViewModes(const CommandState&);
bool labelMenu(const CommandState&);
} // namespace guard

} // namespace relaywright
