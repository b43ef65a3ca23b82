#pragma once
// Letting the program's events run in widget tests: a few passes of the
// event loop, or the loop for a while on the wall clock or until something
// holds.

#include <QApplication>
#include <QElapsedTimer>

namespace relaywright::event_pump {

// The deadline of a wait for something the program brings about: generous
// for a loaded two-core machine under the sanitizers, and only ever reached
// when the test fails.
inline constexpr int kGenerousMs = 30000;

inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Lets events run until `done` holds or `limitMs` passed; answers `done`.
template <typename Done> bool waitUntil(Done done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace relaywright::event_pump
