#pragma once
// The wire-label commands of the label toolbar `ribLabelToolbar` (in
// ssLabelToolbar while the wire labels are shown), the Label menu (1160,
// 1162, 1163) and the labels' File > Page Setup (1110): print the labels,
// the label template set-up, removing the template, applying the wire
// numbers to the labels; and the toolbar's refresh.
//
// Mend: the template set-up and the removal mark the diagram modified, as
// applying the wire numbers does (they change what the diagram file keeps).

#include "app/controls/control_states.h"
#include "shared/records/wire.h"

#include <QToolBar>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace relaywright {

// Buttons from left to right.
inline constexpr std::array<int32_t, 4> kLabelToolbarOrder{0, 3, 1, 2};
// "Print The Labels", "Wire Label Template Setup", "Remove The Wire Label
// Template", "Apply Wire Numbers To Labels" for buttons 0..3.
std::string_view labelToolbarTip(int32_t button);

class LabelToolbar : public QToolBar {
public:
    // `click` receives the button and its pressed state (1 or 0).
    LabelToolbar(QWidget* parent, std::function<void(int32_t button, int32_t pressed)> click);
    QAction* button(int32_t index) const;
    void apply(const ControlStates& states);
    void release(int32_t index);

private:
    std::array<QAction*, 4> buttons_{};
};
// The toolbar the main window registered (nullptr: none).
LabelToolbar*& labelToolbar();

// A click of button `button` with value `pressed`: ignored unless the button
// is enabled and the value non-zero; then its command runs and the
// interface is refreshed.
void LabelToolbarClick(int32_t button, int32_t pressed);
// UpdateLabelToolbar.
void UpdateLabelToolbar();

// What the label commands ask of the main window's view switch
// (app/mainwindow/main_views.h), which runs headless too: the start-up fills
// it in (InstallRoomServices) and never empties it: its member is required
// (app/files/service_calls.h).
struct LabelCommandServices {
    std::function<void(int32_t view)> SetMainDisplayType;
};
LabelCommandServices& labelCommandServices();

// The template set-up of the wire labels (button 1, File 1110).
void WireLabelTemplateSetup();
// Removing the template after asking (button 2).
void RemoveWireLabelTemplate();
// frmApplyWireNumberLabels and the build from its start position (button 3).
void ApplyWireNumbersToLabels();

// A new diagram's wire labels from its settings' sheet: the sheet stored in
// the engine, its caption, the placeholder or the (empty) labels built
// without progress, the toolbar refreshed.
void SetUpNewDiagramWireLabels(const rw::WireLabelPage& page);

} // namespace relaywright
