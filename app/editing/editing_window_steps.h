#pragma once
// What the editing code asks of the main window's panes: the properties pane
// of drawing objects, the connecting-wire panel and the diagram size panel
// (app/mainwindow). The
// main window hands its steps in as it builds them and takes them back as
// they go; a step left empty is skipped, so the editing code runs headless.
//
// The type of new connecting lines is plain state kept here; the panel's
// wire type combo writes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace relaywright {

struct EditingWindowSteps {
    // Fills the properties pane (0 empties it), as UpdateDrawingPropertiesPanel asks.
    std::function<void(int32_t show)> fillDrawingPropertiesPanel;
    // The wire style of the wire colour combo's selected entry; nullopt when nothing is selected.
    std::function<std::optional<int32_t>()> selectedWireStyle;
    // Refills the wire colour combo from the wire styles, keeping its selected position.
    std::function<void()> refillWireStyles;
    // The size panel's caption ("<rungs> x <columns>").
    std::function<void(const std::string& text)> showDiagramSizeText;
};
EditingWindowSteps& editingWindowSteps();

// UpdateDrawingPropertiesPanel: show 0 empties the properties pane (and gives
// the second window back to the tab chosen before); any other fills it from
// the selection or the current drawing tool.
void UpdateDrawingPropertiesPanel(int32_t show);

// The type new connecting lines get: 0 solid, 1 dashed, 2 defective solid,
// 3 defective dashed.
int32_t& ConnectingWireType();
// The wire type combo's choice (list position 1..4); other positions change nothing.
void SetConnectingWireType(int32_t position);
// The wire style new connections take: the wire colour combo's selected
// entry; without the panel (or with nothing selected) the setting "Last Style".
int32_t GetCurrentWireStyle();
// The setting "Last Style" (1 at least).
int32_t lastWireStyleSetting();
// The wire colour combo follows a change of the diagram's wire styles.
void RefillWireStyleCombo();

} // namespace relaywright
