#pragma once
// The engine clock held for a test of the program, and the run's pass timer
// on that clock: passes fall due at test times and the engine reads the same
// time in each, so delays, the run scheduler and the run-time mouse meet end
// to end without the test waiting; the power switch's and the run's services
// such a test leaves quiet.
//
//     EngineTestClock clock;         // the engine clock stands at 01:00:00
//     TestPassTimer timer(clock);    // the run's passes on it
//     useQuietRunServices(pointed);  // clicks land on the cell `pointed`
//     ... power on, press ...
//     timer.runFor(2000);            // the passes of the next 2 s, each at its time

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "engine/rw16.h"

#include <cstdint>
#include <functional>

namespace relaywright::testing {

// Holds the engine clock at the start time and moves it only when told; the
// wall clock comes back when it goes. Times are milliseconds since the start.
class EngineTestClock {
public:
    static constexpr int32_t kOneOClock = 3600000; // milliseconds of the day
    static constexpr int32_t kHeld = -1, kWall = 0;
    static constexpr int64_t kDayMs = 86400000;

    explicit EngineTestClock(int32_t startOfDay = kOneOClock) : start_(startOfDay) { set(0); }
    ~EngineTestClock() { SETENGINECLOCK(kWall, 0, 0, 0, 0); }
    EngineTestClock(const EngineTestClock&) = delete;
    EngineTestClock& operator=(const EngineTestClock&) = delete;

    void set(int64_t sinceStart)
    {
        now_ = sinceStart;
        // Past midnight the time of day starts again (the date stays).
        SETENGINECLOCK(kHeld, 2026, 3, 7, static_cast<int32_t>((start_ + now_) % kDayMs));
    }
    void advance(int64_t ms) { set(now_ + ms); }
    int64_t now() const { return now_; }

private:
    int64_t start_;
    int64_t now_ = 0;
};

// Stands in for the run's single-shot pass timer: a request is kept as a due
// time on the test clock, and `runUntil` runs the passes as they fall due,
// moving the engine clock to each pass's time first.
class TestPassTimer {
public:
    explicit TestPassTimer(EngineTestClock& clock)
        : clock_(clock), savedSchedule_(runServices().schedulePass), savedCancel_(runServices().cancelPass)
    {
        RunServices& s = runServices();
        s.schedulePass = [this](int32_t ms) { due_ = clock_.now() + ms; };
        s.cancelPass = [this] { due_ = -1; };
    }
    // The timer the services had before comes back.
    ~TestPassTimer()
    {
        RunServices& s = runServices();
        s.schedulePass = savedSchedule_;
        s.cancelPass = savedCancel_;
    }
    TestPassTimer(const TestPassTimer&) = delete;
    TestPassTimer& operator=(const TestPassTimer&) = delete;

    // Runs the passes due up to `until` ms and leaves the clock there;
    // answers how many ran.
    int32_t runUntil(int64_t until)
    {
        int32_t passes = 0;
        while (due_ >= 0 && due_ <= until) {
            clock_.set(due_);
            due_ = -1;
            RunPassDue();
            ++passes;
        }
        clock_.set(until);
        return passes;
    }
    int32_t runFor(int64_t ms) { return runUntil(clock_.now() + ms); }
    // Runs passes until `done` holds after one, at most `limit` ms on; answers
    // the time of that pass, or -1 when it never held.
    template <typename Done> int64_t runUntilTrue(Done done, int64_t limit)
    {
        const int64_t until = clock_.now() + limit;
        while (due_ >= 0 && due_ <= until) {
            runUntil(due_);
            if (done()) return clock_.now();
        }
        clock_.set(until);
        return -1;
    }
    bool passPending() const { return due_ >= 0; }
    // The test time the pending pass falls due; -1 none.
    int64_t dueAt() const { return due_; }

private:
    EngineTestClock& clock_;
    std::function<void(int32_t)> savedSchedule_;
    std::function<void()> savedCancel_;
    int64_t due_ = -1;
};

// The power switch with no progress window, log setting or active help, and
// the run with no button held (a click's release comes with its press), no
// key down, the pointer over window 0 on the operating area of the cell
// `pointed` holds when asked (the test sets it before a click), nothing
// redrawn and nothing recorded.
template <class Cell> void useQuietRunServices(const Cell& pointed)
{
    PowerSwitchServices& p = powerSwitchServices();
    p.openProgress = nullptr;
    p.setProgress = nullptr;
    p.closeProgress = nullptr;
    p.simulationLogSetting = [](const char*) { return -1; };
    p.showActiveHelp = nullptr;
    RunServices& r = runServices();
    r.mouseButton = [] { return 0; };
    r.shiftHeld = [] { return false; };
    r.ctrlHeld = [] { return false; };
    r.escKey = [] { return false; };
    r.windowUnderCursor = [](gdi::POINT&) { return 0; };
    r.hotAreaUnderCursor = [&pointed](int32_t) {
        constexpr int32_t kOperatingArea = 1;
        return DiagramHotArea{pointed.rung, pointed.plane, pointed.column, kOperatingArea};
    };
    r.redrawDiagramWindows = nullptr;
    r.recordScriptAction = nullptr;
}

} // namespace relaywright::testing
