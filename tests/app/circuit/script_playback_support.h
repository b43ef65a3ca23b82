#pragma once
// The script playback's 30 ms tick on the held engine clock: while the
// playback has its timer on, a tick falls due every 30 ms of test time; with
// a `TestPassTimer` the run's passes and the ticks run in time order, each
// at its own time, so playback and the run meet end to end without waiting.
// The playback's services record what they are asked (prompt buttons, trips,
// pass requests) and come back as they were afterwards, with the player.

#include "app/circuit/script_playback.h"
#include "tests/app/circuit/run_test_clock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

// ScriptToolbarCommand's commands, and the caller that is the user.
inline constexpr int32_t kPlay = 1, kPause = 2, kStop = 3, kRecord = 4;
inline constexpr int32_t kUser = 1;

} // namespace relaywright

namespace relaywright::testing {

class ScriptTickTimer {
public:
    explicit ScriptTickTimer(EngineTestClock& clock, TestPassTimer* passes = nullptr)
        : clock_(clock), passes_(passes), saved_(scriptPlaybackServices())
    {
        scriptPlayer() = ScriptPlayer{};
        scriptPlaybackServices().setTimer = [this](bool on) {
            if (!on) due_ = -1;
            else if (due_ < 0) due_ = clock_.now() + kScriptTickMs;
        };
    }
    ~ScriptTickTimer()
    {
        scriptPlaybackServices() = saved_;
        scriptPlayer() = ScriptPlayer{};
    }
    ScriptTickTimer(const ScriptTickTimer&) = delete;
    ScriptTickTimer& operator=(const ScriptTickTimer&) = delete;

    // Runs the ticks (and passes) due up to `until` ms in time order, calling
    // `after` after each; leaves the clock there.
    void runUntil(int64_t until, const std::function<void()>& after = {})
    {
        for (;;) {
            const int64_t pass = passes_ && passes_->passPending() ? passes_->dueAt() : -1;
            const int64_t next = earliest(due_, pass);
            if (next < 0 || next > until) break;
            if (next == pass) {
                passes_->runUntil(next);
            } else {
                clock_.set(next);
                due_ = next + kScriptTickMs;
                ScriptPlaybackTick();
            }
            if (after) after();
        }
        clock_.set(until);
    }
    void runFor(int64_t ms, const std::function<void()>& after = {}) { runUntil(clock_.now() + ms, after); }
    bool ticking() const { return due_ >= 0; }

private:
    static int64_t earliest(int64_t a, int64_t b)
    {
        if (a < 0) return b;
        if (b < 0) return a;
        return std::min(a, b);
    }

    EngineTestClock& clock_;
    TestPassTimer* passes_;
    ScriptPlaybackServices saved_;
    int64_t due_ = -1;
};

} // namespace relaywright::testing
