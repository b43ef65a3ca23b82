#pragma once
// Letting the program's events run in widget tests: a few passes of the
// event loop, or the loop for a while on the wall clock.

#include <QApplication>
#include <QElapsedTimer>

namespace relaywright::event_pump {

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

} // namespace relaywright::event_pump
