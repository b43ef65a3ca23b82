#pragma once
// The layer toolbar cttoolbarLayers of the tool bar panel's upper row: four
// toggles, grid layer visible, grid layer locked, drawing layer visible,
// drawing layer locked (a pressed button means visible or locked). A click
// toggles its button and runs `LayerToolbarCommand`, which hands the
// button's state to the engine and refreshes what depends on the layers:
// the selections, the command states, the drawing tools, the tool tips, the
// find panel's areas and its search. The View menu's layer items toggle the
// same buttons. Without the main window the buttons' states are kept here,
// so the commands run headless. The items (`LayerToolbarItem`) are
// app/controls' (command_bar_services.h), where the rooms below press them.

#include "app/commands/toolbars.h"
#include "app/controls/command_bar_services.h"

#include <cstdint>

namespace relaywright {

class LayerToolbar : public PositionToolBar {
public:
    explicit LayerToolbar(QWidget& frame);
    ~LayerToolbar() override;

    bool itemPressed(int32_t item) const;
    // The program's own change: runs no command.
    void setItemPressed(int32_t item, bool pressed);
};

// The toolbar the main window shows; nullptr before it is built.
LayerToolbar* layerToolbar();
// Builds the toolbar inside its frame and hands the diagram load and the new
// diagram their layer-button steps.
void InstallLayerToolbar(QWidget& frame);

bool LayerToolbarItemPressed(int32_t item);
void SetLayerToolbarItemPressed(int32_t item, bool pressed);
// Items 1 and 3 pressed, 2 and 4 released, with their tips and the find
// panel's areas (a new or loaded diagram, whose layers are shown next).
void PressDefaultLayerButtons();

// The command of the button at `position` with the button's pressed state.
void LayerToolbarCommand(int32_t position);
// The View menu's layer items: toggles the button, then runs its command.
void ToggleLayerToolbarItem(int32_t item);
// The buttons' tool tips from the engine's layer state.
void UpdateLayerToolbarTips();
// The enabled and pressed states and tips the interface rules give the buttons.
void ApplyLayerToolbarStates(const ControlStates& states);

// The picture of a layer button, drawn at `size` pixels.
QIcon layerToolbarIcon(int32_t item, int size);

} // namespace relaywright
