/*
 * Disables a window from the first pass of the event loop until the hold ends. The constructor
 * only connects to the dispatcher's two signals; whichever comes first disables the window and
 * drops both connections, and release() undoes whatever stage was reached. A count shared by the
 * holds lets only the outermost one act.
 */
#include "app/dialogs/window_hold.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace relaywright {

namespace {

int& holdsAlive()
{
    static int count = 0;
    return count;
}

WindowHold::Window widgetSide(QWidget* window)
{
    if (window == nullptr) return {};
    // The functions may be called after the widget is destroyed; the QPointer is null by then and
    // both do nothing.
    const QPointer<QWidget> guarded(window);
    return {[guarded] { return guarded && guarded->isEnabled(); },
            [guarded](bool enabled) {
                if (guarded) guarded->setEnabled(enabled);
            }};
}

} // namespace

WindowHold::WindowHold(Window window) : window_(std::move(window))
{
    const bool outermost = holdsAlive()++ == 0;
    if (!outermost || !window_.enable || (window_.enabled && !window_.enabled())) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return; // no event loop: nothing can reach the window
    // A dispatcher announces each pass of the event loop with one of the two.
    const auto disable = [this] { disableWindow(); };
    awake_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, disable);
    aboutToBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, disable);
}

WindowHold::WindowHold(QWidget* window) : WindowHold(widgetSide(window)) {}

WindowHold::~WindowHold() { release(); }

void WindowHold::release()
{
    stopWatching();
    // The destructor calls release() again after an early one; the flag keeps the count from
    // dropping twice.
    if (!std::exchange(alive_, false)) return;
    --holdsAlive();
    if (std::exchange(disabled_, false)) window_.enable(true);
}

void WindowHold::disableWindow()
{
    stopWatching();
    disabled_ = true;
    window_.enable(false);
}

void WindowHold::stopWatching()
{
    QObject::disconnect(awake_);
    QObject::disconnect(aboutToBlock_);
}

} // namespace relaywright
