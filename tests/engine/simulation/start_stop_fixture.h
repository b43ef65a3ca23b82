#pragma once
// A test of circuits built through the exports (start_stop_circuit.h): the
// class data file loaded, a test clock, the simulation log in a memory list
// box and the remaining delays shown recorded; passes run at given times.

#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/run_hooks.h"
#include "tests/engine/simulation/simulation_log_list.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace startstop {

inline rw16::ClockReading& fakeNow()
{
    static rw16::ClockReading now{2026, 3, 7, 0};
    return now;
}
inline rw16::ClockReading fakeClock() { return fakeNow(); }
inline constexpr float kStartOfRun = 36000.0f; // 10:00
// Times are binary fractions of a second, exact in a float near 10:00.
inline void setNow(float sinceStart)
{
    fakeNow().millisecondsOfDay = static_cast<int32_t>((kStartOfRun + sinceStart) * 1000.0f);
}

class CircuitRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
        ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
        savedClock_ = rw16::setClockReader(&fakeClock);
        savedLog_ = rw16::logSettings(rw16::kSimulationLogIndex);
        log_.emplace();
        SETLOGENABLED(0, -1);
        rw16::runHooks().showRemainingDelay = [this](rw16::CellAddress, float remaining, float, int32_t colour) {
            shown_.emplace_back(remaining, colour);
            return 1;
        };
    }
    void TearDown() override
    {
        clearCircuit();
        rw16::resetRunHooks();
        log_.reset();
        rw16::logSettings(rw16::kSimulationLogIndex) = savedLog_;
        rw16::setClockReader(savedClock_);
    }

    // One pass at the time; every pass of these circuits ends normally.
    void passAt(float sinceStart)
    {
        setNow(sinceStart);
        EXPECT_EQ(TESTALL(), 0) << "pass at " << sinceStart;
    }
    std::vector<std::string> logLines() const { return log_->lines(); }
    void clearLog() { log_->clear(); }

    std::vector<std::pair<float, int32_t>> shown_;
    std::optional<log_test::SimulationLogList> log_;
    rw16::ClockReader savedClock_ = nullptr;
    rw16::LogSettings savedLog_;
};

} // namespace startstop
