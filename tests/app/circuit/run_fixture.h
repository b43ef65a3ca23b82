#pragma once
// The run on the start/stop circuit with push buttons and the real engine:
// passes from the scheduler on a fake timer, and every service of the run a
// fake that answers the fixture's values (the window and point under the
// cursor, the keys, the hot area, connection point, lead and clip under the
// cursor) and records what the run asks of it (cursors, hover, gestures,
// script lines). Work started after a pass waits in `afterPass_`.

#include "app/circuit/power_switch.h"
#include "app/circuit/power_switch_rules.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "tests/app/leads_and_clips.h"
#include "engine/rw16.h"
#include "tests/engine/simulation/start_stop_circuit.h"
#include "tests/app/editing/library_test_support.h"


#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace relaywright::runtest {

using startstop::Cell;
using startstop::copyAt;
using startstop::energized;
using startstop::frame;

inline constexpr int32_t kRungs = startstop::kRungsPerCopy;
inline constexpr int32_t kReadCode = -2, kContactSet1 = 1, kSet = 1, kAccessFlag = 10;

using testing::detachLeadsAndClips;

struct Gesture {
    int32_t window, button, powerState;
    bool operator==(const Gesture&) const = default;
};

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        setMs(0);
        startstop::powerOn(kRungs);
        RunServices& s = runServices();
        s.mouseButton = [this] { return button_; };
        s.shiftHeld = [this] { return shift_; };
        s.ctrlHeld = [this] { return ctrl_; };
        s.escKey = [this] { return esc_; };
        s.spaceHeld = [this] { return space_; };
        s.windowUnderCursor = [this](gdi::POINT& point) {
            point = point_;
            return window_;
        };
        s.hotAreaUnderCursor = [this](int32_t) { return area_; };
        s.connectionUnderCursor = [this](int32_t) { return connection_; };
        s.probeUnderCursor = [this](int32_t) { return leadUnder_; };
        s.clipUnderCursor = [this](int32_t) { return clipUnder_; };
        s.syncButtonPressed = [this](int32_t) { return sync_; };
        s.setWindowCursor = [this](int32_t window, int32_t kind) { cursors_[window] = kind; };
        s.redrawDiagramWindows = [this] { ++redraws_; };
        s.updateHover = [this](int32_t, const gdi::POINT&) { ++hoverUpdates_; };
        s.clearHoverWhenIdle = [this](int32_t) { ++idleClears_; };
        s.gesture = [this](int32_t window, const gdi::POINT&, int32_t button, int32_t power) {
            gestures_.push_back({window, button, power});
        };
        s.runAfterPass = [this](std::function<void()> action) { afterPass_.push_back(std::move(action)); };
        s.clipGrabMode = [this] { return clipGrab_; };
        s.endClipGrabMode = [this] { clipGrab_ = false; };
        s.captureDiagramArea = [this](int32_t window) { captures_.push_back(window); };
        s.probeWindowShown = [this] { return probeShown_; };
        s.probeToPowerMode = [this] { ++probeToPowerMode_; };
        s.probeButtonsChanged = nullptr;
        s.clipButtonsChanged = [this] { ++clipButtonUpdates_; };
        s.recordScriptAction = [this](const RecordedRunAction& a) { recorded_.push_back(a); };
        s.selectedScriptLine = [this] { return selectedLine_; };
        s.classTypeName = [](int32_t classType) { return "type " + std::to_string(classType); };
        s.prepareScriptPlayback = nullptr;
        s.promptAnswerableBySpace = [this] { return promptWaiting_; };
        s.answerPromptBySpace = [this] {
            ++promptAnswers_;
            promptWaiting_ = false;
        };
        s.schedulePass = [this](int32_t ms) { due_ = now_ + ms; };
        // The main window's refresh would take the switch to state 3 without a window.
        powerSwitchServices().UpdateInterfaceState = nullptr;
        s.cancelPass = [this] { due_ = -1; };
        RunSimulationLoop();
        runUntil(50);
    }
    void TearDown() override
    {
        resetRunLoop();
        resetRunServices();
        resetPowerSwitchServices();
        detachLeadsAndClips();
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        startstop::powerOff(kRungs);
        startstop::clearCircuit();
    }

    void setMs(int64_t ms) { now_ = ms; }
    // Runs the passes that fall due up to `until` ms; answers how many ran.
    int32_t runUntil(int64_t until)
    {
        int32_t passes = 0;
        while (due_ >= 0 && due_ <= until) {
            setMs(due_);
            due_ = -1;
            RunPassDue();
            ++passes;
        }
        setMs(until);
        return passes;
    }
    // A press whose release arrived with it (the button is already up), and
    // the passes of the next `ms` milliseconds.
    void click(Cell c, int32_t button = kLeftButton, int32_t ms = 20)
    {
        area_ = {c.rung, c.plane, c.column, 1};
        NoteRunPress(window_, button, shift_);
        runUntil(now_ + ms);
    }
    // A click away from any symbol (on a connection point, a lead or a clip).
    void clickHere(int32_t button = kLeftButton, int32_t ms = 20)
    {
        area_ = {};
        NoteRunPress(window_, button, shift_);
        runUntil(now_ + ms);
    }
    void moveTo(int32_t x, int32_t y, int32_t ms = 20)
    {
        point_ = gdi::POINT{x, y};
        NoteRunInput();
        runUntil(now_ + ms);
    }
    void runAfterPassWork()
    {
        auto work = std::move(afterPass_);
        afterPass_.clear();
        for (auto& action : work) action();
    }

    static int32_t defect(Cell c) { return ACCESSLADINDEXDEFECTIVE(kReadCode, c.rung, c.plane, c.column, kContactSet1, 0); }
    std::vector<int32_t> actions() const
    {
        std::vector<int32_t> list;
        for (const RecordedRunAction& a : recorded_) list.push_back(a.action);
        return list;
    }

    int64_t now_ = 0, due_ = -1;
    int32_t button_ = 0, window_ = 0;
    bool shift_ = false, ctrl_ = false, esc_ = false, space_ = false, sync_ = false, clipGrab_ = false;
    bool probeShown_ = false, promptWaiting_ = false;
    gdi::POINT point_{10, 10};
    DiagramHotArea area_;
    RunConnection connection_;
    int32_t leadUnder_ = -1, clipUnder_ = 0;
    int32_t selectedLine_ = -1;
    std::map<int32_t, int32_t> cursors_;
    std::vector<Gesture> gestures_;
    std::vector<int32_t> captures_;
    std::vector<std::function<void()>> afterPass_;
    std::vector<RecordedRunAction> recorded_;
    int32_t redraws_ = 0, hoverUpdates_ = 0, idleClears_ = 0, probeToPowerMode_ = 0, clipButtonUpdates_ = 0;
    int32_t promptAnswers_ = 0;
};

} // namespace relaywright::runtest
