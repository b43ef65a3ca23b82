#pragma once
// Runs the diagram-window poll from the program's input events: a tick is
// posted after every press, key event and pointer move to another place (not
// Qt's repeats of a resting pointer's place) while the main window is active,
// and after every scroll, zoom and redraw of the diagram windows; while an
// arrow key repeats, every 16 ms. Nothing runs while nothing happens. A
// tick never runs inside another (a press handler's drag lets events run):
// a tick asked for meanwhile runs once the first one has ended.

#include "app/display/diagram_poll.h"
#include "app/input/poll_services.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <climits>
#include <cstdint>

class QKeyEvent;
class QWidget;

namespace relaywright {


// The main window's side of the poll services: its windows, focus and scroll bars.
class MainWindowPollServices : public PollServices {
public:
    explicit MainWindowPollServices(DiagramSurfaces& window) : window_(window) {}

    bool mainWindowInFront() override;
    bool pressBelongsToDiagram() override;
    int32_t windowUnderCursor(gdi::POINT& clientPoint) override;
    int32_t hScrollValue(int32_t window) override;
    int32_t vScrollValue(int32_t window) override;
    bool focusKeepsKeys() override;
    void focusDrawingSurface(int32_t window) override;
    bool syncButtonPressed(int32_t window) override;

    // Whether the press under way began on a drawing surface (the driver tells).
    bool pressBeganOnSurface = false;

private:
    int32_t surfaceIndex(const QWidget* widget) const;
    DiagramSurfaces& window_;
};

// Whether a widget with the keyboard focus takes Delete and the arrow keys
// itself: a text field, a spin box, an editable combo box or a scroll bar.
bool keepsKeysItself(const QWidget* focus);

class DiagramPollDriver : public QObject, public DiagramPoll {
public:
    DiagramPollDriver(DiagramSurfaces& window, MainWindowPollServices& services);
    ~DiagramPollDriver() override;

    // Switches the poll on or off (the run loop, drags of their own); answers
    // the state it replaces.
    bool setEnabled(bool on) override;
    bool enabled() const { return enabled_; }
    // Posts one tick (several requests before it runs make one tick).
    void requestTick() override;
    // Whether a tick now would reach its tail: the diagram is the main view,
    // the poll is on and no press or drag is under way.
    bool tickWouldReachTail() const override;
    // Whether a mouse button is held since a press the program saw.
    bool pressUnderWay() const override { return pressUnderWay_; }
    // How many presses (first buttons down on a widget) the program has seen.
    int64_t pressesSeen() const override { return pressesSeen_; }
    // Ticks run so far (benchmarks and tests).
    int64_t ticksRun() const { return ticksRun_; }
    // The main window whose diagram windows the ticks poll.
    DiagramSurfaces& window() const override { return window_; }
    // The services the ticks use; they also learn where presses begin.
    void useServices(MainWindowPollServices& services)
    {
        services_ = &services;
        pressTracker_ = &services;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTick();
    bool active() const;
    void notePress(QObject* watched, QEvent* event);
    void noteKeyPress(const QKeyEvent& key);
    bool pointerMoved(QEvent* event);
    void dropNotedPresses();

    DiagramSurfaces& window_;
    PollServices* services_;
    MainWindowPollServices* pressTracker_ = nullptr;
    QTimer repeatTimer_;
    bool enabled_ = true;
    bool posted_ = false;
    bool inTick_ = false;
    bool missed_ = false;
    bool pressUnderWay_ = false;
    int64_t pressesSeen_ = 0;
    int64_t ticksRun_ = 0;
    // Where the last pointer event put the pointer (screen pixels).
    QPoint lastPointer_{INT_MIN, INT_MIN};
};

// The main window's driver (nullptr while there is no main window).
DiagramPollDriver* diagramPollDriver();
void setDiagramPollDriver(DiagramPollDriver* driver);

} // namespace relaywright
