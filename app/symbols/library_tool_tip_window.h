#pragma once
// The library window's hover tool tip: frmSymbolLibraryToolTip (borderless,
// black, never activated, never taking the keyboard focus) with the
// symbol's picture, its class type on a panel in the class type's colours
// and its name; and LibraryToolTip, which runs it for the library window:
// the hover delay (Timer1), the frame step (Timer2) and the watch (HiTime1)
// that hides the tip once the pointer leaves the grid and the selection
// border. What they decide is plain (library_tool_tip.h).

#include "app/symbols/library_tool_tip.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;

namespace relaywright {

class PersistentPicture;
class frmSymbolLibrary;

class frmSymbolLibraryToolTip : public QWidget {
public:
    explicit frmSymbolLibraryToolTip(QWidget* owner);

    QWidget* SSPanel1_0 = nullptr; // the outer panel
    PersistentPicture* picDisplay = nullptr;
    QLabel* SSPanel1_1 = nullptr; // class type
    QLabel* SSPanel1_2 = nullptr; // symbol name
    QTimer HiTime1;               // the watch while shown
    // Raised by a mouse move over the tip or its outer panel.
    std::function<void()> touched;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class LibraryToolTip {
public:
    explicit LibraryToolTip(frmSymbolLibrary& window);
    ~LibraryToolTip();

    // ResetToolTip: tip hidden, picture cleared, every timer stopped.
    void reset();
    // A mouse move over the grid at a grid pixel: a change of the cell under
    // it (gaps, outside and empty cells count as cells) restarts the delay.
    void moved(QPoint gridPoint);
    // The delay ran out: shows the tip for the symbol under the pointer.
    void Timer1_Timer();
    // The frame step ran out.
    void Timer2_Timer();
    // HiTime1's tick.
    void watch();

    QTimer Timer1;        // the hover delay
    QTimer Timer2;        // the frame step
    int32_t hoveredCell = 0;
    // The tip when made (made at its first showing).
    frmSymbolLibraryToolTip* tip() const { return tip_; }
    const TipFrameSequence& frames() const { return sequence_; }

private:
    void show(int32_t directoryIndex);
    void drawFrame(int32_t frame);
    // The display position under the pointer.
    int32_t cellUnderPointer() const;

    frmSymbolLibrary& window_;
    QPointer<frmSymbolLibraryToolTip> tip_;
    SymbolAnimationFrames animation_;
    TipFrameSequence sequence_;
};

} // namespace relaywright
