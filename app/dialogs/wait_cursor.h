#pragma once
// The hourglass over the whole program while a long step runs: set when made,
// taken back when it goes out of scope (also when the step throws) or earlier
// by restore(), e.g. before a message box. Without a GUI application it does
// nothing.

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace relaywright {

class WaitCursor {
public:
    WaitCursor()
    {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void restore()
    {
        if (std::exchange(shown_, false)) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool shown_ = qGuiApp != nullptr;
};

} // namespace relaywright
