#pragma once
// The one drag loop of the press handlers: after a press on a diagram window
// the handler hands its step to RunDrag, which calls it on every pointer move
// and, while the pointer rests at or past an edge of the window (auto-scroll),
// every 16 ms, until the button is released. Window events run meanwhile
// (a local event loop; nothing spins), and a drag never starts inside another.

#include <QPoint>

#include <cstdint>
#include <functional>

class QWidget;

namespace relaywright {

inline constexpr int32_t kDragEdgeStepMs = 16;

class DragDriver {
public:
    // Runs until no mouse button is held (or the program loses the focus).
    // Answers false, without calling the step, when a drag is already under
    // way or no button is held.
    static bool run(QWidget* window, const std::function<void()>& step);
    static bool underWay();
};

// The pointer's global position as the program tracks it (the last pointer
// event's; the platform's own answer is not reliable everywhere).
QPoint cursorPosition();

// Whether a global point lies at or past an edge of the widget's client area.
bool atOrPastEdge(const QWidget* window, const QPoint& global);

} // namespace relaywright
