#include "app/controls/hold_repeat.h"

#include <QTimer>

#include <utility>

namespace relaywright {

HoldRepeat::HoldRepeat(int32_t firstDelayMs, int32_t intervalMs, Clock clock)
    : firstDelayMs_(firstDelayMs), intervalMs_(intervalMs), clock_(std::move(clock))
{
}

void HoldRepeat::press(Step step)
{
    stop();
    if (!step || !step()) return;
    step_ = std::move(step);
    clock_.start(firstDelayMs_);
}

void HoldRepeat::release() { stop(); }

void HoldRepeat::tick()
{
    if (!held()) return;
    if (!repeating_) {
        repeating_ = true;
        clock_.start(intervalMs_);
        return;
    }
    // The step may release the button (a message, a disabled item): keep it
    // only while it is still the one held.
    const Step step = step_;
    if (!step()) {
        stop();
        return;
    }
    if (held()) clock_.start(intervalMs_);
}

void HoldRepeat::stop()
{
    if (held()) clock_.stop();
    step_ = nullptr;
    repeating_ = false;
}

HoldRepeat::Clock timerClock(QTimer& timer)
{
    timer.setSingleShot(true);
    return {[&timer](int32_t ms) { timer.start(ms); }, [&timer] { timer.stop(); }};
}

void bindToTimer(HoldRepeat& repeat, QTimer& timer)
{
    QObject::connect(&timer, &QTimer::timeout, &timer, [&repeat] { repeat.tick(); });
}

} // namespace relaywright
