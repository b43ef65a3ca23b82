#pragma once
// The panel buttons window frmPanelButtons: a small tool window owned by the
// main window with the project's 20 panel buttons, four to a row in five
// rows. Loaded at its first show and kept until the program ends; its close
// box only hides it. With the power off (or disabled) a press opens the
// Panel Button Editor for the button, unless the diagram is locked or in
// troubleshooting access; with the power on it performs the button's actions
// (again on every pass while the right mouse button is down); while tripped
// it does nothing. In the run display only the buttons with actions show.
//
// Its place (twips) and visible flag live in the tool-window record 3 of the
// settings, which the window keeps up to date as it moves.

#include "app/circuit/panel_button_rules.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QPushButton;

namespace relaywright {

class frmPanelButtons : public QWidget {
public:
    explicit frmPanelButtons(QWidget* owner);

    std::array<QPushButton*, kPanelButtonCount> pnlPanelButton{};

    // 1 the run display (buttons with actions only), 0 the design display.
    void SetDisplayMode(int32_t powerType);
    void refreshCaptions();
    // The number of button rows the window shows.
    int32_t rows() const { return rows_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setRows(int32_t rows);
    int32_t rows_ = 0;
};

// The window once loaded, else nullptr.
frmPanelButtons* panelButtonsWindow();
// Shows (non-zero) or hides the window: View item 148 checked or not, the
// saved visible flag -1 or 0. The first show loads it at its saved place,
// centred on the screen when that lies on no screen.
void ShowPanelButtonsWindow(int32_t show);
// View command 3: shows the window when its saved flag says hidden, else hides it.
void TogglePanelButtonsWindow();
// Shows or hides the window for the main view and the interface modes,
// leaving the saved flag alone (showing loads it).
void setPanelButtonsWindowShown(bool shown);
bool panelButtonsWindowVisible();
// The captions from the engine's records (nothing before the window is loaded).
void RefreshPanelButtonCaptions();

// A left press on button n (0..19), or the space bar on it.
void PanelButtonPress(int32_t n);
// Set for all 20 buttons while a press is handled; cleared at power-on and load.
std::array<int32_t, kPanelButtonCount>& panelButtonHeldFlags();

// What a press with the power off opens (the Panel Button Editor for the
// button); tests answer without a window. Returns the previous opener.
using PanelButtonEditorOpener = std::function<void(int32_t button)>;
PanelButtonEditorOpener SetPanelButtonEditorOpener(PanelButtonEditorOpener opener);

// Closes and deletes the window (tests; the program's owner deletes it).
void destroyPanelButtonsWindow();

} // namespace relaywright
