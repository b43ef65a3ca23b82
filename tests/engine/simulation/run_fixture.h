#pragma once
// A diagram during a run for the device testers and the operator actions:
// the log lists captured, a test clock, the display hooks recorded, frames
// per class, and power put straight on a symbol's own terminals.

#include "engine/model/assignments.h"
#include "engine/model/constants.h"
#include "engine/model/model_services.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/test_points.h"
#include "platform/user/standard_windows.h"
#include "shared/records/assignment.h"
#include "tests/engine/simulation/compile_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw16::testing {

// Source bits of the three wires of power-point set 1.
inline constexpr int64_t kL1 = int64_t{1} << 1;
inline constexpr int64_t kL2 = int64_t{1} << 2;
inline constexpr int64_t kL3 = int64_t{1} << 3;

class RunFixture : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        savedSettings_[0] = logSettings(0);
        savedSettings_[1] = logSettings(1);
        savedClock_ = setClockReader(&testClock);
        savedFrames_ = modelServices().classMaxFrames;
        modelServices().classMaxFrames = [this](int32_t symbolClass) {
            return symbolClass == multiPositionClass_ ? 4 : 2;
        };
        for (int32_t log : {0, 1}) {
            lists_[log] = std::make_shared<user::MemoryListBox>();
            listIds_[log] = user::RegisterWindow(lists_[log]);
            SETLOGHWNDS(log, listIds_[log], 0);
            SETLOGMAXLINES(log, 1000);
            SETLOGENABLED(log, -1);
        }
        setNow(100);
        runHooks().showCounterValue = [this](CellAddress, int32_t value, int32_t) {
            shownCounts_.push_back(value);
            return 1;
        };
        runHooks().showRemainingDelay = [this](CellAddress, float remaining, float, int32_t colour) {
            shownDelays_.push_back({remaining, colour});
            return 1;
        };
    }
    void TearDown() override
    {
        for (int32_t log : {0, 1}) user::UnregisterWindow(listIds_[log]);
        logSettings(0) = savedSettings_[0];
        logSettings(1) = savedSettings_[1];
        setClockReader(savedClock_);
        modelServices().classMaxFrames = savedFrames_;
        resetRunHooks();
        SETGLBPOWERSWITCH(kPowerOff);
        assignmentTable() = {};
        assignmentRanges() = {};
        for (GroupKind kind : {GroupKind::Switch, GroupKind::Breaker}) {
            groupMembers(kind) = {};
            groupRanges(kind) = {};
        }
        CompileFixture::TearDown();
    }

    static void setNow(float seconds) { now().millisecondsOfDay = static_cast<int32_t>(seconds * 1000.0f + 0.5f); }

    // A symbol cell with all six connection points and its test-point order.
    static void placeDevice(CellAddress a, int32_t symbol)
    {
        placeSymbol(a, symbol);
        setField(a, cellfield::kShortBits, 0x55);
        layLines(a);
    }
    // Maps and test-point orders once the cells are placed.
    static void prepareRun()
    {
        prepareMaps();
        setAllTestPointOrders();
    }
    // Puts the mask on the symbol's own terminal 1..6.
    static void powerTerminal(CellAddress a, int32_t terminal, int64_t mask)
    {
        const int32_t connection = testPointOrder(a)[static_cast<size_t>(terminal - 1)];
        const std::optional<MapPoint> point = connectionMapPoint(a, connection);
        ASSERT_TRUE(point && flowMapTest().at(*point)) << "terminal " << terminal;
        *flowMapTest().at(*point) = mask;
    }
    static void listOf(int32_t list, const std::vector<CellAddress>& devices, int32_t symbolClass = 0)
    {
        EngineArray<CircuitRunRecord>& records = *circuitRunList(list);
        records.dim(0, static_cast<int32_t>(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i) {
            CircuitRunRecord& r = *records.at(static_cast<int32_t>(i + 1));
            r = {};
            r.rung = static_cast<int16_t>(devices[i].rung);
            r.plane = static_cast<int16_t>(devices[i].plane);
            r.column = static_cast<int16_t>(devices[i].column);
            r.symbolClass = static_cast<int16_t>(symbolClass);
        }
    }
    static CircuitRunRecord& runRecord(int32_t list, int32_t n) { return *circuitRunList(list)->at(n); }

    struct ChildSpec {
        CellAddress at;
        int32_t reaction = 0;
        int32_t positions = 0; // position mask A of a multi-position head's child
    };
    // Parents 1..n with their children, in order.
    static void assign(const std::vector<std::pair<CellAddress, std::vector<ChildSpec>>>& parents)
    {
        int32_t total = 0;
        for (const auto& p : parents) total += static_cast<int32_t>(p.second.size());
        assignmentTable().dim(0, total);
        assignmentRanges().dim(0, static_cast<int32_t>(parents.size()));
        int32_t next = 1;
        for (size_t i = 0; i < parents.size(); ++i) {
            const int32_t link = static_cast<int32_t>(i + 1);
            setField(parents[i].first, cellfield::kAssignmentLink, link);
            rw::PTRRANGE& range = *assignmentRanges().at(link);
            range.First = static_cast<int16_t>(next);
            for (const ChildSpec& c : parents[i].second) {
                rw::LADASSIGNMENT r{};
                r.ChildRung = c.at.rung, r.ChildPlane = c.at.plane, r.ChildColumn = c.at.column;
                r.Mode = c.reaction;
                r.Reserved7 = c.positions;
                rw::narrow(r, *assignmentTable().at(next++));
                setField(c.at, cellfield::kAssignmentLink, -link);
            }
            range.Last = static_cast<int16_t>(next - 1);
        }
    }
    // Group 1 of the kind with the members.
    static void group(GroupKind kind, const std::vector<CellAddress>& members)
    {
        groupMembers(kind).dim(0, static_cast<int32_t>(members.size()));
        groupRanges(kind).dim(0, 1);
        *groupRanges(kind).at(1) = {1, static_cast<int16_t>(members.size())};
        for (size_t i = 0; i < members.size(); ++i) {
            *groupMembers(kind).at(static_cast<int32_t>(i + 1)) = {0, members[i].rung, members[i].plane,
                                                                  members[i].column};
            setField(members[i], cellfield::kDeviceGroup, 1);
        }
    }

    static uint8_t conductor(CellAddress a) { return byteAt(*mapPointOfCode(kSymbolCentre, a)); }
    static void setConductor(CellAddress a, uint8_t v) { *flowMap().at(*mapPointOfCode(kSymbolCentre, a)) = v; }
    static int32_t frame(CellAddress a) { return field(a, cellfield::kFrame); }
    static int32_t status(CellAddress a) { return field(a, cellfield::kRunState); }
    static void setProperty(CellAddress a, size_t offset, float v) { setCellFloat(cell(a), offset, v); }

    // The event texts of the simulation log, oldest first, and the lines of
    // the troubleshooting log without their times.
    std::vector<std::string> events() const
    {
        std::vector<std::string> result;
        for (auto it = lists_[0]->lines.crbegin(); it != lists_[0]->lines.crend(); ++it) {
            const std::string line = it->toStdString();
            const size_t start = line.find(", ");
            const size_t end = line.find(", h", start + 2);
            result.push_back(start == std::string::npos ? line : line.substr(start + 2, end - start - 2));
        }
        return result;
    }
    std::vector<std::string> troubleLines() const
    {
        std::vector<std::string> result;
        for (auto it = lists_[1]->lines.crbegin(); it != lists_[1]->lines.crend(); ++it)
            result.push_back(it->toStdString().substr(12)); // "hh:mm:ss    "
        return result;
    }
    void clearLogs()
    {
        lists_[0]->lines.clear();
        lists_[1]->lines.clear();
    }

    struct Shown {
        float remaining;
        int32_t colour;
    };
    std::vector<int32_t> shownCounts_;
    std::vector<Shown> shownDelays_;
    int32_t multiPositionClass_ = -1;

private:
    static ClockReading& now()
    {
        static ClockReading reading{2026, 12, 13, 0};
        return reading;
    }
    static ClockReading testClock() { return now(); }

    std::shared_ptr<user::MemoryListBox> lists_[2];
    user::HWND listIds_[2]{};
    LogSettings savedSettings_[2];
    ClockReader savedClock_ = nullptr;
    std::function<int32_t(int32_t)> savedFrames_;
};

} // namespace rw16::testing
