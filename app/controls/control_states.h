#pragma once
// What a rule decides for the main window's controls, as plain values: one
// control's new state, named by the control's name and item. The rules of
// every room produce them (app/commands/enable_rules.h, the documents' rules,
// the power switch); the command bars and the panels apply them to the
// controls that exist.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// One control's new state; only the fields set change.
struct ControlState {
    ControlState(std::string_view controlName, int32_t itemNumber) : control(controlName), item(itemNumber) {}
    std::string_view control; // the control's name ("commandbarMainMenu", "cttoolbarEdit", ...)
    int32_t item = 0;         // menu id, toolbar id or position, tab index
    std::optional<bool> enabled, visible, checked; // checked = pressed for toolbar buttons
    std::optional<std::string> caption, tip;
    std::optional<int32_t> value; // a numeric setting (edit mode, selected entry)
};
using ControlStates = std::vector<ControlState>;

// Names of the controls the rules address.
namespace control {
inline constexpr std::string_view kMainMenu = "commandbarMainMenu";
inline constexpr std::string_view kEditToolbar = "cttoolbarEdit"; // items by position
inline constexpr std::string_view kLayerToolbar = "cttoolbarLayers";
inline constexpr std::string_view kDrawingToolbar = "cttoolbarDrawing";
inline constexpr std::string_view kSpacingToolbar = "cttoolbarSpacing";
inline constexpr std::string_view kTabBar = "MainTabToolBar";         // items: tab index
inline constexpr std::string_view kDocumentText = "txMainDocument";   // value: edit mode 0 / 2
inline constexpr std::string_view kWindowToolbar0 = "cttbWindow(0)";
inline constexpr std::string_view kCurrentSymbolPanel = "pnlToolBar(8)";
inline constexpr std::string_view kWireStyleCombo = "ctcomboWireStyles";
inline constexpr std::string_view kWireTypeCombo = "ctcomboConnectingWireTypes";
inline constexpr std::string_view kWireTypeLabel = "lblConnectingWires";
inline constexpr std::string_view kInterfaceModeToolbar = "cttoolbarInterfaceModes";
inline constexpr std::string_view kSecondWindowMenu = "commandbarWindow";
inline constexpr std::string_view kPowerSwitch = "imgPowerSwitchImage(0)"; // value: the switch state
inline constexpr std::string_view kTroubleshootingLog = "TroubleshootingLog"; // enabled
inline constexpr std::string_view kBorderSizeCombo = "ctcomboPropertiesBorderSize";
inline constexpr std::string_view kBorderSizeLabel = "lblProperties(18)";
inline constexpr std::string_view kSpacingLabelX = "lblDiagramSpacingX";
inline constexpr std::string_view kSpacingLabelY = "lblDiagramSpacingY";
} // namespace control

// The first state for (control, item) in the list, or nullptr.
const ControlState* findControlState(const ControlStates& states, std::string_view control, int32_t item);

} // namespace relaywright
