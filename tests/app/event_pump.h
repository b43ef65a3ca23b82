#pragma once
// Letting the program's events run in widget tests: a few passes of the
// event loop, or the loop for a while on the wall clock or until something
// holds.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstddef>

namespace relaywright::event_pump {

// The deadline of a wait for something the program brings about: generous
// for a loaded two-core machine under the sanitizers, and only ever reached
// when the test fails.
inline constexpr int kGenerousMs = 30000;

inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Lets events run until `done` holds or `limitMs` passed; answers `done`.
// Between events the test sleeps in the event loop, woken by a fine tick to
// look at `done` again (it may hold by a helper process or a thread, with no
// event of its own): a wait that spun would take the core the helper, or
// another test process, needs.
template <typename Done> bool waitUntil(Done done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(2);
    while (!done() && timer.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// The deadline of a driven gesture of `steps` steps, each of which may wait
// out kGenerousMs for the program to take the step before.
inline int stepsDeadlineMs(std::size_t steps)
{
    return static_cast<int>(steps + 2) * kGenerousMs;
}

inline void waitMs(int ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace relaywright::event_pump
