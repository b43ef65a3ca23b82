#pragma once
// When the run's simulation passes happen. No loop and no spin: the owner
// asks for a pass after a delay and calls `passDue` when it falls due. After
// any input or action and after a pass that changed something the next pass
// follows 1 ms later; while only timing goes on (a delay, a pending switch
// move, a motor waiting) or a button is held, every 10 ms; once a pass is
// settled none runs until the next input. Passes are never closer than 1 ms,
// so a circuit that keeps changing runs at most 1000 passes a second.

#include <cstdint>
#include <functional>

namespace relaywright {

// What a pass did (the engine's GETLASTPASSACTIVITY).
enum class PassActivity : int32_t { Settled = 0, Changed = 1, Timing = 2 };

inline constexpr int32_t kQuickPassMs = 1;
inline constexpr int32_t kTimingPassMs = 10;

class RunScheduler {
public:
    // `runPass` runs one pass and tells what it did; `schedule(ms)` asks for
    // `passDue` after ms milliseconds (replacing an earlier request);
    // `cancel` drops the request.
    RunScheduler(std::function<PassActivity()> runPass, std::function<void(int32_t ms)> schedule,
                 std::function<void()> cancel);

    // An input or an action: a pass soon.
    void input();
    // A button held in a diagram window keeps passes running every 10 ms.
    void setButtonHeld(bool held);
    // Runs the due pass and asks for the next one.
    void passDue();
    // No more passes (the run ended).
    void stop();

    bool passPending() const { return pendingMs_ >= 0; }
    // True while a pass runs (a window it opens may run events meanwhile).
    bool inPass() const { return inPass_; }
    int32_t pendingDelay() const { return pendingMs_; }
    // Passes run since the program started (benchmarks).
    int64_t passesRun() const { return passesRun_; }

private:
    void ask(int32_t ms);

    std::function<PassActivity()> runPass_;
    std::function<void(int32_t)> schedule_;
    std::function<void()> cancel_;
    int32_t pendingMs_ = -1;
    int64_t passesRun_ = 0;
    bool held_ = false;
    bool inPass_ = false;
    bool inputDuringPass_ = false;
};

} // namespace relaywright
