#include "app/circuit/run_scheduler.h"

#include <utility>

namespace relaywright {

RunScheduler::RunScheduler(std::function<PassActivity()> runPass, std::function<void(int32_t ms)> schedule,
                           std::function<void()> cancel)
    : runPass_(std::move(runPass)), schedule_(std::move(schedule)), cancel_(std::move(cancel))
{
}

// A request already sooner than `ms` stands.
void RunScheduler::ask(int32_t ms)
{
    if (pendingMs_ >= 0 && pendingMs_ <= ms) return;
    pendingMs_ = ms;
    schedule_(ms);
}

void RunScheduler::input()
{
    if (inPass_) {
        inputDuringPass_ = true; // the pass's own end asks again
        return;
    }
    ask(kQuickPassMs);
}

void RunScheduler::setButtonHeld(bool held)
{
    held_ = held;
    if (!inPass_) input(); // a pass reads it when it asks for the next one
}

void RunScheduler::passDue()
{
    pendingMs_ = -1;
    inPass_ = true;
    inputDuringPass_ = false;
    ++passesRun_;
    const PassActivity activity = runPass_();
    inPass_ = false;
    if (activity == PassActivity::Changed || inputDuringPass_) ask(kQuickPassMs);
    else if (activity == PassActivity::Timing || held_) ask(kTimingPassMs);
}

void RunScheduler::stop()
{
    pendingMs_ = -1;
    held_ = false;
    cancel_();
}

} // namespace relaywright
