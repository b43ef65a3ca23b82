#pragma once
// Keeps the user out of a window while a step runs that may show a message
// box, a prompt or a progress window. The window is disabled only when the
// step first lets events run (a modal loop, a progress window that paints, a
// yield): until then no key or click can reach it, and disabling a main
// window and enabling it again re-polishes and repaints every child. When the
// hold ends the window is enabled again if the hold disabled it; a step that
// never let events run leaves the window untouched.
//
// Holds nest: one made while another lives leaves the window to the outer
// one, which keeps it disabled until the outer step ends.

#include <QMetaObject>

#include <functional>

class QWidget;

namespace relaywright {

class WindowHold {
public:
    // The window's side; an empty `enable` makes the hold do nothing.
    struct Window {
        std::function<bool()> enabled;
        std::function<void(bool enabled)> enable;
    };
    explicit WindowHold(Window window);
    // A widget's own enabled state (nullptr: nothing held).
    explicit WindowHold(QWidget* window);
    ~WindowHold();
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;

    // Ends the hold before the scope does.
    void release();

private:
    void disableWindow();
    void stopWatching();

    Window window_;
    bool alive_ = true;
    bool disabled_ = false;
    QMetaObject::Connection awake_, aboutToBlock_;
};

} // namespace relaywright
