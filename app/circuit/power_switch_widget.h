#pragma once
// The power switch on the main window's tool bar panel: the switch picture
// imgPowerSwitchImage(0) (our own eight pictures: off, on, tripped and
// disabled in two label sets) and the indicator lblColor(0) above it. Both
// follow powerSwitchControls(); a mouse press on the picture runs the press
// handler.

#include <QImage>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace relaywright {

// Picture n (1..8) of imagelistPowerButton, `side` pixels square; pictures
// 1..4 label the positions "ON" / "OFF", 5..8 "I" / "O"; 0 is blank.
QImage powerSwitchPicture(int32_t n, int side);

class PowerSwitchImage : public QWidget {
public:
    explicit PowerSwitchImage(QWidget* parent);
    // Takes picture, tool tip and enabled state from powerSwitchControls().
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The back colour of the indicator label from powerSwitchControls().
void followIndicator(QLabel& indicator);

// Puts the switch into the main window's power switch panel (in place of its
// placeholder), shows the current state, and switches a running circuit off
// when the window closes.
void InstallPowerSwitch(QWidget& window);

} // namespace relaywright
