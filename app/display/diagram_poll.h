#pragma once
// What the diagram-window poll (app/input) offers the rooms below it: its
// switch, a tick on request and what it knows of the presses. The main
// window's driver sets itself while it exists.

#include <cstdint>

namespace relaywright {

class DiagramSurfaces;

class DiagramPoll {
public:
    virtual ~DiagramPoll() = default;
    // Switches the poll on or off; answers the state it replaces.
    virtual bool setEnabled(bool on) = 0;
    // Posts one tick (several requests before it runs make one tick).
    virtual void requestTick() = 0;
    // Whether a tick now would reach its tail: the diagram is the main view,
    // the poll is on and no press or drag is under way.
    virtual bool tickWouldReachTail() const = 0;
    // Whether a mouse button is held since a press the program saw.
    virtual bool pressUnderWay() const = 0;
    // How many presses (first buttons down on a widget) the program has seen.
    virtual int64_t pressesSeen() const = 0;
    // The main window whose diagram windows the ticks poll.
    virtual DiagramSurfaces& window() const = 0;
};

// The main window's poll, nullptr while there is none.
DiagramPoll* diagramPoll();
void SetDiagramPoll(DiagramPoll* poll);

// Shortcuts through the main window's poll; without one they do nothing
// (and PollTickWouldReachTail answers false).
void RequestPollTick();
bool SetDiagramPolling(bool on);
bool PollTickWouldReachTail();

} // namespace relaywright
