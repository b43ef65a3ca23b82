#pragma once
// The three interface modes of the diagram (0 editing, 1 connecting lines,
// 2 assignment), entered from the interface-mode toolbar, from a held
// function key (momentary) and by the routines that reset the interface.
//
// Entering a mode reaches other windows and subsystems through
// `InterfaceModeServices`: each member defaults to the owner's routine or its
// stand-in, and tests replace members to record the order of the steps.

#include "app/display/interface_mode_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The interface-mode toolbar's buttons: button n stands for mode n - 1.
inline constexpr int32_t kInterfaceModeButtons = 3;
// "Normal Selection", ...; "" outside 1..3.
std::string interfaceModeButtonTip(int32_t item);

struct InterfaceModeServices {
    // Floating windows (step 1 and 9).
    std::function<bool()> libraryVisible;
    std::function<void(bool show)> showLibrary;
    std::function<bool()> volumeOpen;
    std::function<void(bool show)> showVolume;
    std::function<bool()> panelButtonsOpen;
    std::function<bool()> panelButtonsVisible;
    std::function<void(bool show)> showPanelButtons;
    // The interface-mode toolbar (steps 3 to 5).
    std::function<bool(int32_t item)> itemPressed;
    // The connecting-lines and assignment modes may be chosen (the rule that
    // enables their buttons); empty: always.
    std::function<bool()> wiringModesAllowed;
    // ReleaseInterfaceModeButtons(item), press `item`, refresh the toolbar.
    std::function<void(int32_t item)> pressModeButton;
    std::function<void(int32_t mode)> ArrangeModeToolbars;
    std::function<void(bool visible)> showAssignmentPanels;
    // What the previous mode or tool left open (step 6).
    std::function<bool()> inPlaceEditorFocused;
    std::function<void()> EndInPlaceTextEdits;
    std::function<bool()> clipGrabOn;
    std::function<void()> EndClipGrabMode;
    std::function<bool()> cellsOrObjectsSelected;
    std::function<void()> ClearSelectionAndRedraw;
    std::function<void()> setCrossCursors;
    std::function<bool()> drawingToolActive;
    std::function<void()> cancelDrawingTool;
    std::function<void()> UpdateDrawingPropertiesPanel;
    std::function<void()> ReleaseDrawingToolButtons;
    std::function<void()> ReleaseScriptToolbarItem;
    // The assignment mode's record and panels (steps 7 and 8).
    std::function<std::array<int32_t, 6>&()> AssignmentModeValues;
    std::function<void()> ClearHighlightGroups;
    std::function<void(const std::string& caption)> setAssignmentPanelCaption;
    // Empties the measured items, lays out the scroll bar, rebuilds the pages.
    std::function<void(bool on)> rebuildAssignmentPanel;
    std::function<void()> RedrawDiagramWindows;
    std::function<void(int32_t powerState, int32_t layerReset)> UpdateInterfaceState;
};
InterfaceModeServices& interfaceModeServices();
// Every member back to its default.
void resetInterfaceModeServices();

// Enters `mode`; `momentary` and `heldKey` for a mode held by a function key.
// The diagram windows are redrawn at the end unless the caller redraws them
// itself right after (the power switch's sequences).
enum class ModeRedraw { Windows, LeftToCaller };
void SetInterfaceMode(int32_t mode, int32_t momentary, int32_t heldKey, ModeRedraw redraw = ModeRedraw::Windows);

// The click of interface-mode button `item` (1..3).
void InterfaceModeItemClick(int32_t item);

// The caption of the assignment panel in mode 2.
inline constexpr const char* kAssignmentPanelCaption = "Assignments / Associations / Groups";

} // namespace relaywright
