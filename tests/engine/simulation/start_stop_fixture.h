#pragma once
// A test of circuits built through the exports (start_stop_circuit.h): the
// class data file loaded, a test clock, the simulation log in a memory list
// box and the remaining delays shown recorded; passes run at given times.

#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/run_hooks.h"
#include "platform/user/standard_windows.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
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

inline int32_t status(Cell c)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    return cell.RunState;
}
inline int32_t frame(Cell c) { return GETLADINDEXFRAME(c.rung, c.plane, c.column); }

class CircuitRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
        ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
        savedClock_ = rw16::setClockReader(&fakeClock);
        savedLog_ = rw16::logSettings(rw16::kSimulationLogIndex);
        list_ = std::make_shared<user::MemoryListBox>();
        listId_ = user::RegisterWindow(list_);
        SETLOGHWNDS(0, listId_, 0);
        SETLOGMAXLINES(0, 100);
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
        user::UnregisterWindow(listId_);
        rw16::logSettings(rw16::kSimulationLogIndex) = savedLog_;
        rw16::setClockReader(savedClock_);
    }

    // One pass at the time; every pass of these circuits ends normally.
    void passAt(float sinceStart)
    {
        setNow(sinceStart);
        EXPECT_EQ(TESTALL(), 0) << "pass at " << sinceStart;
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        for (auto it = list_->lines.crbegin(); it != list_->lines.crend(); ++it) lines.push_back(it->toStdString());
        return lines;
    }
    void clearLog() { list_->lines.clear(); }

    std::vector<std::pair<float, int32_t>> shown_;
    std::shared_ptr<user::MemoryListBox> list_;
    user::HWND listId_ = 0;
    rw16::ClockReader savedClock_ = nullptr;
    rw16::LogSettings savedLog_;
};

} // namespace startstop
