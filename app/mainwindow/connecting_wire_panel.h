#pragma once
// The connecting-wire panel of the main window (pnlToolBar(19)): the wire
// type combo ctcomboConnectingWireTypes ("Solid", "Dashed", "Defective
// Solid", "Defective Dashed") and the wire colour combo ctcomboWireStyles,
// whose selected entry is the wire style new connections take. The type and
// style values are the editing code's (app/editing/editing_window_steps.h):
// the panel writes the type and hands in its style steps while it exists.

#include "app/commands/enable_rules.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;

namespace relaywright {

class ConnectingWirePanel : public QWidget {
public:
    explicit ConnectingWirePanel(QWidget& frame);
    ~ConnectingWirePanel() override;

    QComboBox& wireTypes() const { return *wireTypes_; }
    QComboBox& wireStyles() const { return *wireStyles_; }
    // RefillWireColorCombo on the colour combo, then selects list position
    // `position` (kept when outside the list).
    void refillWireStyles(int32_t position);

private:
    QLabel* label_ = nullptr;
    QComboBox* wireTypes_ = nullptr;
    QComboBox* wireStyles_ = nullptr;
    bool filling_ = false; // the combos' Tag "1": changes are the program's own
};

// The panel the main window shows; nullptr before it is built.
ConnectingWirePanel* connectingWirePanel();
// The enabled states the interface rules give the two combos and the label.
void ApplyConnectingWirePanelStates(const ControlStates& states);
// Builds the panel inside its frame and hands the diagram load and the new
// diagram their wire colour steps.
void InstallConnectingWirePanel(QWidget& frame);

} // namespace relaywright
