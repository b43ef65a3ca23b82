#pragma once
// HoldRepeat: a button that repeats its step while it is held down. The press
// runs one step and starts the first delay; the first tick only switches to
// the interval; every further tick runs the step again. Releasing stops it,
// and so does a step that answers false (its item is disabled).
//
// The clock is replaceable: the owner hands over how to start a one-shot wait
// of n milliseconds and how to stop it, and calls tick() when a wait ends
// (tests drive it with a fake clock; windows with bindToTimer).

#include <cstdint>
#include <functional>

class QTimer;

namespace relaywright {

class HoldRepeat {
public:
    struct Clock {
        std::function<void(int32_t ms)> start;
        std::function<void()> stop;
    };
    // The step: true when it acted, false when its item is disabled.
    using Step = std::function<bool()>;

    HoldRepeat(int32_t firstDelayMs, int32_t intervalMs, Clock clock);

    void press(Step step);
    void release();
    // The end of the wait the clock was asked for.
    void tick();
    bool held() const { return static_cast<bool>(step_); }

private:
    void stop();

    int32_t firstDelayMs_;
    int32_t intervalMs_;
    Clock clock_;
    Step step_;
    bool repeating_ = false;
};

// A clock on a single-shot timer whose timeout ticks `repeat`; the timer
// keeps its object name, so tests find it.
HoldRepeat::Clock timerClock(QTimer& timer);
void bindToTimer(HoldRepeat& repeat, QTimer& timer);

} // namespace relaywright
