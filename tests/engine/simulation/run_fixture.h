/*
 * Swaps the engine's process-wide clock, log settings, sound state, frame service and run hooks
 * for ones a test can drive and read, then restores or resets them. A test places devices, calls
 * prepareRun, and then powers terminals, because a terminal is found through the maps and
 * test-point orders. What the engine does in response lands in the list boxes, the recorder and
 * the shown vectors, which the reading helpers turn into plain values. The assignment and group
 * tables are global as well, so TearDown empties them.
 */
#pragma once
// A running diagram for the short-circuit, device-tester and operator-action
// tests: the compile fixture's tables, the simulation and troubleshooting logs
// in memory list boxes, a test clock, the sound library's recording back end
// with channels of seven sounds (sound n is 1000 + 100 n bytes long), the
// counter and delay displays recorded, frames per class, and power put straight
// on a symbol's own terminals.

#include "compile_fixture.h"

#include "engine/model/assignments.h"
#include "engine/model/constants.h"
#include "engine/model/model_services.h"
#include "engine/model/sound_channels.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "platform/user/standard_windows.h"
#include "shared/records/assignment.h"

#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw16::testing {

// The function-local static gives every source file that includes this header the same reading, so
// setNow and the installed clock reader work on one object.
inline ClockReading& testNow()
{
    static ClockReading now{2026, 3, 7, 0};
    return now;
}
inline ClockReading readTestClock() { return testNow(); }

// Source bits of the three wires of power-point set 1.
inline constexpr int64_t kL1 = int64_t{1} << 1;
// The masks are single bits, so wires combine with a bitwise or: kL1 | kL2 is 2 + 4 = 6.
inline constexpr int64_t kL2 = int64_t{1} << 2;
inline constexpr int64_t kL3 = int64_t{1} << 3;

class RunFixture : public CompileFixture {
protected:
    static constexpr int32_t kSounds = 7;
    // Lengths run from 1100 for sound 1 to 1700 for sound 7; no two are equal, so a length
    // identifies its sound.
    static int32_t soundLength(int32_t sound) { return 1000 + 100 * sound; }

    void SetUp() override
    {
        CompileFixture::SetUp();
        savedClock_ = setClockReader(&readTestClock);
        savedSounds_ = soundEffectsInfo();
        // Saved because the replacement below captures this fixture; TearDown must put the old
        // function back before the fixture is destroyed.
        savedFrames_ = modelServices().classMaxFrames;
        modelServices().classMaxFrames = [this](int32_t symbolClass) {
            // The member is read at each call, so a test may set multiPositionClass_ after SetUp
            // and still get four frames for that class.
            return symbolClass == multiPositionClass_ ? 4 : 2;
        };
        // The log index also subscripts the two-element member arrays, so both constants have to
        // be 0 or 1.
        for (int32_t log : {kSimulationLogIndex, kTroubleshootingLogIndex}) {
            savedLogs_[log] = logSettings(log);
            lists_[log] = std::make_shared<user::MemoryListBox>();
            // Registration yields the window handle that SETLOGHWNDS needs, so it comes first.
            listIds_[log] = user::RegisterWindow(lists_[log]);
            SETLOGHWNDS(log, listIds_[log], 0);
            SETLOGMAXLINES(log, 1000);
            SETLOGENABLED(log, -1);
        }
        // Each test starts at 100 s, whatever time the previous test left in the shared reading.
        setNow(100.0f);
        // The cell address is dropped, so shownCounts_ holds the values in call order without
        // telling which counter showed them.
        runHooks().showCounterValue = [this](CellAddress, int32_t value, int32_t) {
            shownCounts_.push_back(value);
            return 1;
        };
        runHooks().showRemainingDelay = [this](CellAddress, float remaining, float, int32_t colour) {
            shownDelays_.push_back({remaining, colour});
            return 1;
        };
        auto backend = std::make_unique<rw16se::RecordingBackend>(true);
        // The raw pointer is taken before the move empties the unique_ptr. The fixture doesn't own
        // the back end, so recorder_ must not be used once TearDown has installed another.
        recorder_ = backend.get();
        rw16se::installBackend(std::move(backend));
        // Set after savedSounds_ was copied, so TearDown brings back the earlier setting.
        soundEffectsInfo().SoundsOn = -1;
    }
    void TearDown() override
    {
        // Channels are cleared while the recorder is still installed, and a blank record replaces
        // the one that loadChannel handed over.
        for (int32_t channel : loaded_) {
            CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
            rw::SoundChannelRecord none{};
            ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, channel, none);
        }
        rw16se::installBackend(nullptr);
        soundEffectsInfo() = savedSounds_;
        for (int32_t log : {kSimulationLogIndex, kTroubleshootingLogIndex}) {
            user::UnregisterWindow(listIds_[log]);
            logSettings(log) = savedLogs_[log];
        }
        setClockReader(savedClock_);
        modelServices().classMaxFrames = savedFrames_;
        // The hooks hold lambdas that write into this fixture's vectors, so they may not outlive
        // it.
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

    // Adding 0.5 before the cast rounds non-negative times to the nearest millisecond: 100.0 s
    // becomes 100000. A float holds whole numbers exactly only up to 16777216, so beyond about
    // 16777 s single milliseconds are lost.
    static void setNow(float seconds) { testNow().millisecondsOfDay = static_cast<int32_t>(seconds * 1000.0f + 0.5f); }

    // Loads a channel of the symbol set with the seven sounds.
    void loadChannel(int32_t channel)
    {
        std::vector<rw16se::LibraryRecord> records(1);
        records[0].header = {"Device", "", ""};
        records[0].waves.resize(kSounds);
        // Sounds count from 1 and the vector from 0, so sound 7 lands in waves[6]. The samples are
        // all zero; only their number matters here.
        for (int32_t n = 1; n <= kSounds; ++n)
            records[0].waves[static_cast<size_t>(n - 1)].samples.assign(static_cast<size_t>(soundLength(n)), 0);
        const std::string folder = dir_.path().toStdString();
        ASSERT_EQ(rw16se::writeLibrary(folder + "/Device.sel", records), rw16se::SelStatus::Ok);
        rw::SoundChannelRecord r{};
        // The record's names are fixed-width fields padded with blanks, not terminated strings.
        // The memcpy therefore copies just the ten characters of "Device.sel" and leaves the
        // padding behind them.
        std::memset(r.LibraryFile, ' ', sizeof r.LibraryFile);
        std::memset(r.SoundName, ' ', sizeof r.SoundName);
        std::memcpy(r.LibraryFile, "Device.sel", 10);
        r.SoundNumber = 1;
        r.Volume = 100;
        ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, channel, r);
        char* error = LOADSOUNDEFFECTCHANNEL(kDiagramChannelSet, folder.c_str(), channel, 1);
        // An empty string means success. The returned string belongs to the caller and is released
        // on the next line, after its last use.
        ASSERT_STREQ(error, "");
        RW16_FREESTRING(error);
        // Noted only after a successful load, since a failed ASSERT returns from this helper;
        // TearDown walks this list.
        loaded_.push_back(channel);
    }

    // "play <channel> <sound> @<offset>" or "stop <channel> <sound>" per
    // recorded call of the symbol set since the last look.
    std::vector<std::string> takeSounds()
    {
        std::vector<std::string> out;
        for (const rw16se::SoundEvent& e : recorder_->events()) {
            // Gain changes are left out of the result, yet clearEvents below discards them too, so
            // a test that wants them must read recorder_ before calling this.
            if (e.kind == rw16se::SoundEvent::Kind::Gain) continue;
            std::string text = (e.kind == rw16se::SoundEvent::Kind::Play ? "play " : "stop ") +
                               std::to_string(e.tag.channel) + " " + std::to_string(e.tag.sound);
            // Only a play has an offset: sound 2 on channel 3 from the start gives "play 3 2 @0",
            // and its stop gives "stop 3 2".
            if (e.kind == rw16se::SoundEvent::Kind::Play) text += " @" + std::to_string(e.offset);
            out.push_back(text);
        }
        recorder_->clearEvents();
        return out;
    }
    rw16se::VoiceTag voice(int32_t channel, int32_t sound) const
    {
        return {soundChannelSet(kDiagramChannelSet), channel, sound};
    }

    // The simulation log's lines, newest first, and their count.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> result;
        for (const QString& line : lists_[kSimulationLogIndex]->lines) result.push_back(line.toStdString());
        return result;
    }
    // value(0) returns an empty QString when the log has no lines, so this yields "" instead of
    // reading out of range.
    std::string newestLine() const { return lists_[kSimulationLogIndex]->lines.value(0).toStdString(); }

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
        // Run after the last placeDevice; powerTerminal depends on both results.
        prepareMaps();
        setAllTestPointOrders();
    }
    // Puts the mask on the symbol's own terminal 1..6.
    static void powerTerminal(CellAddress a, int32_t terminal, int64_t mask)
    {
        // Terminals count from 1 and the order array from 0. The entry is a connection number,
        // which is then looked up as a map point: terminal 1 uses element 0, and a terminal of 0
        // would index out of range.
        const int32_t connection = testPointOrder(a)[static_cast<size_t>(terminal - 1)];
        const std::optional<MapPoint> point = connectionMapPoint(a, connection);
        // The optional is tested before it is dereferenced. A failed ASSERT only leaves this
        // helper; the test itself goes on without the power.
        ASSERT_TRUE(point && flowMapTest().contains(*point)) << "terminal " << terminal;
        setFlowMask(*point, mask);
    }
    // Circuit-run list `list` holding the devices in order.
    static void runListOf(int32_t list, const std::vector<CellAddress>& devices, int32_t symbolClass = 0)
    {
        EngineArray<CircuitRunRecord>& records = *circuitRunList(list);
        // Devices fill entries 1 to n of an array whose lower bound is 0; entry 0 is not written.
        records.dim(0, static_cast<int32_t>(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i) {
            CircuitRunRecord& r = *records.at(static_cast<int32_t>(i + 1));
            // Clears whatever an earlier run left, so only the position and class set below differ
            // from the defaults.
            r = {};
            r.rung = static_cast<int16_t>(devices[i].rung);
            r.plane = static_cast<int16_t>(devices[i].plane);
            r.column = static_cast<int16_t>(devices[i].column);
            r.symbolClass = static_cast<int16_t>(symbolClass);
        }
    }
    static CircuitRunRecord& runRecord(int32_t list, int32_t index) { return *circuitRunList(list)->at(index); }

    rw16se::RecordingBackend* recorder_ = nullptr;

    // Group 1 of the kind with the members.
    static void group(GroupKind kind, const std::vector<CellAddress>& members)
    {
        // Members start at entry 1 and the group's range names the first and last: three members
        // give {1, 3}. A second call for the same kind rewrites group 1 instead of adding a group.
        groupMembers(kind).dim(0, static_cast<int32_t>(members.size()));
        groupRanges(kind).dim(0, 1);
        *groupRanges(kind).at(1) = {1, static_cast<int16_t>(members.size())};
        for (size_t i = 0; i < members.size(); ++i) {
            *groupMembers(kind).at(static_cast<int32_t>(i + 1)) = {0, members[i].rung, members[i].plane,
                                                                  members[i].column};
            setField(members[i], cellfield::kDeviceGroup, 1);
        }
    }

    // The centre's map point is dereferenced unchecked, so the cell must have one; the same holds
    // for setConductor.
    static uint8_t conductor(CellAddress a) { return byteAt(*mapPointOfCode(kSymbolCentre, a)); }
    static void setConductor(CellAddress a, uint8_t v) { setFlowByte(*mapPointOfCode(kSymbolCentre, a), v); }
    static int32_t frame(CellAddress a) { return field(a, cellfield::kFrame); }
    static int32_t status(CellAddress a) { return field(a, cellfield::kRunState); }
    static void setProperty(CellAddress a, size_t offset, float v) { setCellFloat(cell(a), offset, v); }

    // The event texts of the simulation log, oldest first, and the lines of
    // the troubleshooting log without their times.
    std::vector<std::string> events() const
    {
        std::vector<std::string> result;
        // The list box keeps the newest line first, so walking it backwards gives the order of
        // events.
        for (auto it = lists_[kSimulationLogIndex]->lines.crbegin(); it != lists_[kSimulationLogIndex]->lines.crend(); ++it) {
            const std::string line = it->toStdString();
            const size_t start = line.find(", ");
            const size_t end = line.find(", h", start + 2);
            // Keeps what lies between the first ", " and the next ", h": "ab, cd, hef" gives start
            // 2, end 6 and "cd". Without ", h" the rest of the line is kept, and without ", " the
            // whole line.
            result.push_back(start == std::string::npos ? line : line.substr(start + 2, end - start - 2));
        }
        return result;
    }
    std::vector<std::string> troubleLines() const
    {
        std::vector<std::string> result;
        // Skips eight characters of time and four blanks. substr throws std::out_of_range if a
        // line is shorter than 12.
        for (auto it = lists_[kTroubleshootingLogIndex]->lines.crbegin(); it != lists_[kTroubleshootingLogIndex]->lines.crend(); ++it)
            result.push_back(it->toStdString().substr(12)); // "hh:mm:ss    "
        return result;
    }
    void clearLogs()
    {
        lists_[kSimulationLogIndex]->lines.clear();
        lists_[kTroubleshootingLogIndex]->lines.clear();
    }

    struct Shown {
        float remaining;
        int32_t colour;
    };
    std::vector<int32_t> shownCounts_;
    std::vector<Shown> shownDelays_;
    // At -1 no ordinary class matches, and each gets two frames.
    int32_t multiPositionClass_ = -1;

private:
    QTemporaryDir dir_;
    std::shared_ptr<user::MemoryListBox> lists_[2];
    user::HWND listIds_[2]{};
    LogSettings savedLogs_[2];
    ClockReader savedClock_ = nullptr;
    std::function<int32_t(int32_t)> savedFrames_;
    rw::SoundEffectsInfo savedSounds_{};
    std::vector<int32_t> loaded_;
};

} // namespace rw16::testing
