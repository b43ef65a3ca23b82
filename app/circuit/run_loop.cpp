#include "app/circuit/run_loop.h"

#include "app/circuit/hot_area.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/circuit/run_script_lines.h"
#include "app/circuit/run_services.h"
#include "app/display/cell_context.h"
#include "engine/rw16.h"
#include "platform/user/qt_services.h"
#include "platform/user/user.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"
#include "shared/program_owned.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <utility>

namespace relaywright {

namespace {

constexpr int32_t kGet = 0;
constexpr int32_t kAccessFlag = 10, kScriptsFlag = 9, kScriptsHidden = 2;
constexpr int32_t kReadDefect = -2, kWriteDefect = 2, kContactSet1 = 1;
constexpr int32_t kShortRemains = -1;
constexpr int32_t kProbeTouchesLive = -3;
constexpr int32_t kOperatingArea = 1;
constexpr int32_t kMomentaryPress = 0, kMaintainedIn = 1, kMaintainedOut = 2;
constexpr int32_t kPressRepeats = 1, kPressHandled = 2;
constexpr int32_t kActionOn = 2, kActionOff = 1;
constexpr int32_t kResetRequestBit = 10;
// The gesture handler's power-state argument: the run's, or none while tripped.
constexpr int32_t kGestureWhileRunning = 1, kGestureWhileTripped = 0;

// A push button or push-to-test indicator held in until the mouse button is up.
struct Held {
    int32_t rung = 0, plane = 0, column = 0, classType = 0, descriptionText = 0;
    bool indicator = false;
    // Where the release's script line goes (as `insertPosition`); -1: a
    // press the run-time mouse did not make records no line.
    int32_t releaseLine = -1;
};

struct Pending {
    int32_t window = -1, button = 0;
    bool shift = false;
};

struct LoopState {
    bool running = false, tripped = false;
    int32_t pressState = 0;
    std::optional<Pending> pending;
    std::optional<Held> held;
    bool acted = false;    // the pass's press reached the engine
    bool followUp = false; // the pass wants one more (the hover's idle step)
    // The hover: where the cursor was at the previous pass, and whether it rests.
    int32_t hoverWindow = -1;
    gdi::POINT hoverPoint{-1, -1};
    bool idle = false;
    // Actions run again on every pass while the right mouse button is down.
    std::function<void()> repeat;
    // The keys a pass reads, pressed since the last pass: a quick tap, let
    // go before the pass came, counts as a key still held.
    bool escPressed = false, spacePressed = false;
};

LoopState& loop()
{
    static LoopState state;
    return state;
}

int32_t powerState() { return GETGLBPOWERSWITCH(); }

bool held(const std::function<bool()>& key) { return key && key(); }

// The keys of one pass: each held now or pressed since the last pass.
struct PassKeys {
    bool esc = false, space = false;
};

PassKeys readPassKeys()
{
    LoopState& l = loop();
    const RunServices& s = runServices();
    PassKeys keys;
    keys.esc = std::exchange(l.escPressed, false) || held(s.escKey);
    keys.space = std::exchange(l.spacePressed, false) || held(s.spaceHeld);
    return keys;
}

// ---- Script lines ------------------------------------------------------------

// Where a recorded line goes: after the selected line, or 0 to append.
int32_t insertPosition()
{
    const auto& selected = runServices().selectedScriptLine;
    const int32_t line = selected ? selected() : -1;
    return line >= 0 ? line + 1 : 0;
}

void recordAction(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t descriptionText,
                  int32_t action, int32_t position)
{
    const RunServices& s = runServices();
    if (!s.recordScriptAction) return;
    const std::string typeName = s.classTypeName ? s.classTypeName(classType) : std::string{};
    s.recordScriptAction(RecordedRunAction{rung, plane, column, classType, action,
                                           scriptCellDescription(descriptionText, typeName), position});
}

// ---- Operating symbols -----------------------------------------------------

struct Target {
    int32_t rung, plane, column;
    rw::LADINDEX cell{};
    rw::LADSYMBOL symbol{};
};

void record(const Target& t, int32_t action, int32_t position = insertPosition())
{
    recordAction(t.rung, t.plane, t.column, t.symbol.ClassType, t.cell.DescriptionText, action, position);
}

int32_t frameOf(const Target& t) { return GETLADINDEXFRAME(t.rung, t.plane, t.column); }
int32_t defectOf(const Target& t)
{
    return ACCESSLADINDEXDEFECTIVE(kReadDefect, t.rung, t.plane, t.column, kContactSet1, 0);
}
void setDefect(const Target& t, int32_t code)
{
    ACCESSLADINDEXDEFECTIVE(kWriteDefect, t.rung, t.plane, t.column, code, kContactSet1);
}

// Next frame, or back to the first; the script action of the move.
int32_t stepFrame(const Target& t)
{
    if (SYMBOLNEXTFRAME(t.rung, t.plane, t.column) != 0) return kActionOn;
    SYMBOLSTARTFRAME(t.rung, t.plane, t.column);
    return kActionOff;
}

int32_t stepFrameBack(const Target& t)
{
    if (SYMBOLPREVIOUSFRAME(t.rung, t.plane, t.column) != 0) return kActionOn;
    SYMBOLENDFRAME(t.rung, t.plane, t.column);
    return kActionOff;
}

// Answers the short result of the engine call: -1 when a short remains.
int32_t toggleFrame(const Target& t, bool moveContact, int32_t keepScreens)
{
    const int32_t action = stepFrame(t);
    UPDATESYMBOLBYLOCATION(t.rung, t.plane, t.column);
    const int32_t result = moveContact ? CONTACTSTATECHANGED(t.rung, t.plane, t.column, keepScreens, 1) : 0;
    callIfSet(runServices().redrawDiagramWindows);
    record(t, action);
    return result;
}

int32_t frameBack(const Target& t)
{
    const int32_t action = stepFrameBack(t);
    UPDATESYMBOLBYLOCATION(t.rung, t.plane, t.column);
    const int32_t result = CONTACTSTATECHANGED(t.rung, t.plane, t.column, 0, 1);
    record(t, action);
    return result;
}

int32_t multiPositionHead(const Target& t, int32_t button)
{
    int32_t shortFlag = 0;
    if (MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(button, t.rung, t.plane, t.column, shortFlag) != 0) record(t, button);
    return shortFlag;
}

int32_t pushButtonHead(const Target& t)
{
    // The press's line goes before the selected line, and the release's after the press's.
    const int32_t position = insertPosition();
    if (frameOf(t) == 0) record(t, kActionOn, position);
    int32_t shortFlag = 0;
    const int32_t d = PressPushButtonHead(t.rung, t.plane, t.column, shortFlag);
    if (shortFlag != 0) return kShortRemains;
    if (d == kMomentaryPress && loop().held) loop().held->releaseLine = position > 0 ? position + 1 : 0;
    // A momentary head is released, with its line, by a later pass.
    if (d != kMomentaryPress && frameOf(t) == 0) record(t, kActionOff);
    return 0;
}

int32_t groupPressed(const Target& t, int32_t groupType)
{
    int32_t shortFlag = 0;
    GROUPPRESSED(groupType, t.rung, t.plane, t.column, shortFlag);
    record(t, frameOf(t) != 0 ? kActionOn : kActionOff);
    return shortFlag;
}

// The cycle of contact set 1's stuck code: the contact is moved to the frame
// the new defect holds it at and the kept frame stays on the symbol.
int32_t contactDefectCycle(const Target& t)
{
    const int32_t code = nextContactDefect(defectOf(t));
    const int32_t kept = frameOf(t);
    rw::LADINDEX cell{};
    GETLADINDEX(t.rung, t.plane, t.column, cell);
    if (code != 0) {
        cell.Frame = code == 1 ? 0 : 1;
        SETLADINDEX(t.rung, t.plane, t.column, cell);
    }
    const int32_t result = CONTACTSTATECHANGED(t.rung, t.plane, t.column, 0, 0);
    record(t, kActionOff);
    GETLADINDEX(t.rung, t.plane, t.column, cell);
    cell.Frame = kept;
    SETLADINDEX(t.rung, t.plane, t.column, cell);
    setDefect(t, code);
    UPDATESYMBOLBYLOCATION(t.rung, t.plane, t.column);
    if (code == 0) ERASERUNNINGSTATUSBOX(t.rung, t.plane, t.column);
    UPDATEALLACTIVESYMBOLSTATUS();
    return result;
}

int32_t coilDefect(const Target& t, int32_t defect, int32_t actionWhenSet)
{
    const bool set = defectOf(t) != defect;
    if (set) {
        setDefect(t, defect);
    } else {
        SETLADINDEXDEFECTIVE(t.rung, t.plane, t.column, 0);
        ERASERUNNINGSTATUSBOX(t.rung, t.plane, t.column);
    }
    UPDATEALLACTIVESYMBOLSTATUS();
    const int32_t result = CONTACTSTATECHANGED(t.rung, t.plane, t.column, 0, 1);
    record(t, set ? actionWhenSet : 0);
    return result;
}

void motorDefect(const Target& t, int32_t button)
{
    const bool running = (t.cell.RunState & 1) != 0;
    const MotorDefectStep step = motorDefectStep(button, running, defectOf(t));
    ApplyMotorDefectStep(t.rung, t.plane, t.column, step);
    record(t, step.action);
}

// A reset request the coil's tester takes up on its next pass.
void heldReset(const Target& t)
{
    rw::LADINDEX cell{};
    GETLADINDEX(t.rung, t.plane, t.column, cell);
    cell.RunState |= 1 << kResetRequestBit;
    SETLADINDEX(t.rung, t.plane, t.column, cell);
}

void alternate(const Target& t, bool first)
{
    rw::LADINDEX cell{};
    GETLADINDEX(t.rung, t.plane, t.column, cell);
    const AlternationStep step = alternationStep(first, cell.BitProperty, cell.RunState);
    cell.BitProperty = step.bitProperty;
    if (step.statusBit != 0) cell.RunState |= 1 << step.statusBit;
    SETLADINDEX(t.rung, t.plane, t.column, cell);
    if (step.nowOn) UPDATEALLACTIVESYMBOLSTATUS();
    else ERASERUNNINGSTATUSBOX(t.rung, t.plane, t.column);
}

// Carries out an operation; answers -1 when a short remains.
int32_t operate(RunOperation op, const Target& t, int32_t button)
{
    switch (op) {
    case RunOperation::None: return 0;
    case RunOperation::MultiPositionHead: return multiPositionHead(t, button);
    case RunOperation::PushButtonHead: return pushButtonHead(t);
    case RunOperation::SwitchGroup: return groupPressed(t, 0);
    case RunOperation::BreakerGroup: return groupPressed(t, 1);
    case RunOperation::ToggleFrame: return toggleFrame(t, true, 1);
    case RunOperation::ToggleSwitchFrame: return toggleFrame(t, defectOf(t) == 0, 1);
    case RunOperation::FrameBack: return frameBack(t);
    case RunOperation::ContactDefectCycle: return contactDefectCycle(t);
    case RunOperation::PushToTest: {
        int32_t shortFlag = 0;
        PressIndicatorPushToTest(t.rung, t.plane, t.column, shortFlag);
        return shortFlag;
    }
    case RunOperation::CoilDefect3: return coilDefect(t, 3, 1);
    case RunOperation::CoilDefect4: return coilDefect(t, 4, 2);
    case RunOperation::MotorDefect2:
    case RunOperation::MotorDefect1: motorDefect(t, button); return 0;
    case RunOperation::HeldReset: heldReset(t); return 0;
    case RunOperation::AlternateFirst: alternate(t, true); return 0;
    case RunOperation::AlternateSecond: alternate(t, false); return 0;
    }
    return 0;
}

// ---- The release of held devices ---------------------------------------------

void releaseHeld()
{
    LoopState& l = loop();
    if (!l.held) return;
    const Held h = *l.held;
    l.held.reset();
    l.acted = true;
    if (powerState() != kPowerOn) return;
    int32_t flag = 0;
    if (h.indicator) {
        INDICATORPUSHTOTESTRELEASED(h.rung, h.plane, h.column, flag);
        return;
    }
    PUSHBUTTONCONTROLHEADRELEASED(h.rung, h.plane, h.column, flag);
    if (h.releaseLine >= 0 && GETLADINDEXFRAME(h.rung, h.plane, h.column) == 0)
        recordAction(h.rung, h.plane, h.column, h.classType, h.descriptionText, kActionOff, h.releaseLine);
    if (flag != 0) TripMainBreaker();
}

// ---- The event filter ----------------------------------------------------------

int32_t buttonNumber(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return kLeftButton;
    if (button == Qt::RightButton) return kRightButton;
    return 0;
}

void noteKeyPress(const QKeyEvent& key)
{
    if (key.isAutoRepeat()) return;
    const int virtualKey = user::virtualKeyOfQtKey(key.key());
    if (virtualKey == user::VK_ESCAPE) loop().escPressed = true;
    if (virtualKey == user::VK_SPACE) loop().spacePressed = true;
}

class RunEventFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            gdi::POINT point{};
            const auto& under = runServices().windowUnderCursor;
            const int32_t window = under ? under(point) : -1;
            if (window >= 0)
                NoteRunPress(window, buttonNumber(mouse->button()), mouse->modifiers() & Qt::ShiftModifier);
            else
                NoteRunInput();
            break;
        }
        case QEvent::KeyPress:
            noteKeyPress(*static_cast<QKeyEvent*>(event));
            NoteRunInput();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease: NoteRunInput(); break;
        default: break;
        }
        // The input may have ended the tripped state and removed this very
        // filter: nothing of it is touched after the call.
        return false;
    }
};

rw::ProgramOwned<RunEventFilter>& eventFilterSlot()
{
    static rw::ProgramOwned<RunEventFilter> filter;
    return filter;
}

void installEventFilter()
{
    auto& filter = eventFilterSlot();
    if (filter || !QCoreApplication::instance()) return;
    filter = std::make_unique<RunEventFilter>();
    QCoreApplication::instance()->installEventFilter(filter.get());
}

// The run may end inside the filter's own handler (a press that ends it), so
// the filter is deleted once control is back in the event loop.
void removeEventFilter()
{
    auto& filter = eventFilterSlot();
    if (!filter) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter.get());
    filter.take().release()->deleteLater();
}

// ---- The passes ----------------------------------------------------------------

void endRun()
{
    LoopState& l = loop();
    l.running = false;
    l.pending.reset();
    l.held.reset();
    l.repeat = nullptr;
    l.pressState = 0;
    runScheduler().stop();
    if (powerState() == kPowerTripped) TrippedStateLoop();
    else if (!l.tripped) removeEventFilter();
}

void leaveTrippedState()
{
    LoopState& l = loop();
    l.tripped = false;
    l.pending.reset();
    l.pressState = 0;
    runScheduler().stop();
    if (!l.running) removeEventFilter();
}

// What one pass sees of the pointer: the window under it and where, the
// button now and the press to handle (a kept one first).
struct PointerReading {
    int32_t window = -1;
    gdi::POINT point{};
    int32_t liveButton = 0;
    Pending press;
    bool newPress = false; // a press event came since the last pass
    bool ctrl = false;
};

PointerReading readPointer()
{
    const RunServices& s = runServices();
    LoopState& l = loop();
    PointerReading r;
    r.window = s.windowUnderCursor ? s.windowUnderCursor(r.point) : -1;
    r.liveButton = s.mouseButton ? s.mouseButton() : 0;
    r.press = Pending{r.window, r.liveButton, held(s.shiftHeld)};
    if (l.pending) {
        r.press = *l.pending;
        r.newPress = true;
    }
    l.pending.reset();
    r.ctrl = held(s.ctrlHeld);
    return r;
}

// Step of the hover: an update where the cursor moved, one idle clearing once it rests.
void followHover(const PointerReading& r)
{
    LoopState& l = loop();
    if (r.window < 0) return;
    const RunServices& s = runServices();
    const bool moved = r.window != l.hoverWindow || r.point.x != l.hoverPoint.x || r.point.y != l.hoverPoint.y;
    if (moved) {
        l.hoverWindow = r.window;
        l.hoverPoint = r.point;
        l.idle = false;
        callIfSet(s.updateHover, r.window, r.point);
        l.followUp = true; // the next pass sees whether the cursor rests
    } else if (!l.idle) {
        l.idle = true;
        callIfSet(s.clearHoverWhenIdle, r.window);
    }
}

bool gestureWanted(int32_t window, bool ctrl)
{
    const auto& sync = runServices().syncButtonPressed;
    return ctrl || (sync && sync(window));
}

// A gesture or a clip grab on a new press: started after the pass.
bool startedDrag(const PointerReading& r, int32_t powerArgument)
{
    const RunServices& s = runServices();
    const int32_t window = r.press.window, button = r.press.button;
    const gdi::POINT point = r.point;
    if (gestureWanted(window, r.ctrl)) {
        callIfSet(s.runAfterPass, [window, point, button, powerArgument] {
            callIfSet(runServices().gesture, window, point, button, powerArgument);
        });
        return true;
    }
    if (held(s.clipGrabMode)) {
        callIfSet(s.runAfterPass, [window] { callIfSet(runServices().captureDiagramArea, window); });
        return true;
    }
    return false;
}

void handlePress(const PointerReading& r)
{
    LoopState& l = loop();
    if (r.press.window < 0) return;
    if (startedDrag(r, kGestureWhileRunning)) {
        l.pressState = kPressHandled;
        return;
    }
    if (ProbePlacingMode() != 0 || JumperPlacingMode() != 0) {
        if (PlaceProbeOrClip(r.press.window)) {
            l.acted = true;
            l.pressState = kPressHandled;
        }
        return;
    }
    RunModeMouseDown(r.press.window, r.press.button, r.press.shift, l.pressState);
}

// The pass's turn of a repeating action: run once more while the right
// button is down, dropped for good once it is not.
void repeatWhileRightButtonDown(int32_t liveButton)
{
    LoopState& l = loop();
    if (!l.repeat) return;
    if (liveButton != kRightButton) {
        l.repeat = nullptr;
        return;
    }
    const std::function<void()> action = l.repeat; // the action may end the run
    action();
    l.acted = true;
}

PassActivity runPass()
{
    LoopState& l = loop();
    const RunServices& s = runServices();
    if (powerState() != kPowerOn) {
        endRun();
        return PassActivity::Settled;
    }
    const PointerReading r = readPointer();
    const PassKeys keys = readPassKeys();
    l.acted = false;
    l.followUp = false;

    if (keys.space && held(s.promptAnswerableBySpace)) callIfSet(s.answerPromptBySpace);
    if (r.window >= 0) ShowRunCursor(r.window, r.ctrl, held(s.shiftHeld));
    SimulationTick();
    if (keys.esc) StopPlacingOnEsc();
    if (powerState() == kPowerOn) {
        // A new press means the button went up since the last pass saw it down.
        if (r.newPress) {
            releaseHeld();
            l.pressState = 0;
        }
        if (r.press.button == 0) {
            releaseHeld();
            l.pressState = 0;
        } else if (l.pressState < kPressHandled) {
            handlePress(r);
        }
        repeatWhileRightButtonDown(r.liveButton);
    }
    if (powerState() != kPowerOn) {
        endRun();
        return PassActivity::Settled;
    }
    if (r.liveButton == 0) followHover(r);
    runScheduler().setButtonHeld(r.liveButton != 0 || l.held.has_value() || l.repeat);
    if (l.acted || l.followUp) return PassActivity::Changed;
    return static_cast<PassActivity>(GETLASTPASSACTIVITY());
}

// The tripped state's step: no simulation; ESC leaves the clip grab, a new
// press starts a gesture or the clip grab's capture, the hover follows.
PassActivity trippedPass()
{
    LoopState& l = loop();
    const RunServices& s = runServices();
    if (powerState() != kPowerTripped) {
        leaveTrippedState();
        return PassActivity::Settled;
    }
    const PointerReading r = readPointer();
    l.followUp = false;
    if (readPassKeys().esc && held(s.clipGrabMode)) callIfSet(s.endClipGrabMode);
    if (r.press.button == 0 || r.newPress) l.pressState = 0;
    const bool newDrag = r.press.button != 0 && l.pressState < kPressHandled && r.press.window >= 0;
    if (newDrag && startedDrag(r, kGestureWhileTripped)) l.pressState = kPressHandled;
    if (r.liveButton == 0) followHover(r);
    return l.followUp ? PassActivity::Changed : PassActivity::Settled;
}

} // namespace

RunScheduler& runScheduler()
{
    static RunScheduler scheduler([] { return loop().tripped ? trippedPass() : runPass(); },
                                  [](int32_t ms) { callIfSet(runServices().schedulePass, ms); },
                                  [] { callIfSet(runServices().cancelPass); });
    return scheduler;
}

void ApplyMotorDefectStep(int32_t rung, int32_t plane, int32_t column, const MotorDefectStep& step)
{
    if (step.code != 0) ACCESSLADINDEXDEFECTIVE(kWriteDefect, rung, plane, column, step.code, kContactSet1);
    else SETLADINDEXDEFECTIVE(rung, plane, column, 0);
    if (step.status != 0) SETMOTORSTATUSBITSPROCEDURE(rung, plane, column, step.status);
    if (step.property1 || step.property2) {
        float now = 0.0f;
        TIMERDLL(now);
        if (step.property1) SETLADINDEXPROPERTY1(rung, plane, column, now);
        if (step.property2) SETLADINDEXPROPERTY2(rung, plane, column, now);
    }
    if (step.eraseStatusBox) ERASERUNNINGSTATUSBOX(rung, plane, column);
    if (step.code != 0) UPDATEALLACTIVESYMBOLSTATUS();
}

int32_t SimulationTick()
{
    const int32_t result = TESTALL();
    if (result == kProbeTouchesLive) callIfSet(runServices().probeToPowerMode);
    if (result == kShortRemains) TripMainBreaker();
    return result;
}

int32_t PressPushButtonHead(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    const int32_t d = PUSHBUTTONCONTROLHEADPRESSED(rung, plane, column, shortFlag);
    loop().acted = true;
    if (shortFlag != 0) return kMomentaryPress;
    if (d == kMaintainedIn) return kMaintainedIn;
    if (d == kMaintainedOut) {
        PUSHBUTTONCONTROLHEADRELEASED(rung, plane, column, shortFlag);
        return kMaintainedOut;
    }
    // A momentary press: released by the first pass that finds the mouse button up.
    const int32_t symbolRef = GETLADINDEXSYMBOLPTR(rung, plane, column);
    const int32_t classType = symbolRef > 0 ? GETLADSYMBOLCLASSTYPE(symbolRef) : 0;
    loop().held = Held{rung, plane, column, classType, GETLADINDEXDESCRIPTIONPTR(rung, plane, column), false, -1};
    return kMomentaryPress;
}

void PressIndicatorPushToTest(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    int32_t unused = 0;
    if (INDICATORPUSHTOTESTPRESSED(rung, plane, column, unused) == 0) return;
    loop().acted = true;
    SETTESTALLFLAG();
    shortFlag = 0;
    loop().held = Held{rung, plane, column, 0, 0, true, -1};
}

void RunModeMouseDown(int32_t window, int32_t button, int32_t shift, int32_t& pressState)
{
    const RunServices& s = runServices();
    if (window < 0 || pressState == kPressHandled || held(s.ctrlHeld)) return;
    const bool firstPass = pressState == 0;
    if (firstPass && PickUpProbeOrClip(window)) {
        loop().acted = true;
        pressState = kPressHandled;
        return;
    }
    const DiagramHotArea area = s.hotAreaUnderCursor ? s.hotAreaUnderCursor(window) : DiagramHotArea{};
    SetLastHotArea(window, area.rung, area.plane, area.column, area.kind);
    // The context menus read the pressed cell's context.
    if (area.rung > 0) currentCellContext() = GetCellContext(area.rung, area.plane, area.column);
    const auto handled = [&pressState] {
        if (pressState == 0) pressState = kPressHandled;
    };
    Target t{area.rung, area.plane, area.column};
    const int32_t symbolRef = area.kind == kOperatingArea ? GETLADINDEXSYMBOLPTR(t.rung, t.plane, t.column) : 0;
    if (symbolRef < 1) return handled();
    GETLADINDEX(t.rung, t.plane, t.column, t.cell);
    GETLADSYMBOLSTRUCTURE(symbolRef, t.symbol);

    RunPress press;
    press.classType = t.symbol.ClassType;
    press.symbolClass = t.symbol.Class;
    press.groupNumber = t.cell.DeviceGroup;
    press.button = button;
    press.shift = shift != 0;
    press.troubleshooting = ACCESSPERMISSIONFLAG(kGet, kAccessFlag, 0) != 0;
    press.assigned = t.cell.AssignmentLink < 0;
    press.firstPass = firstPass;
    const RunOperation op = runOperationFor(press);
    // A repeating press whose keys changed meanwhile does nothing more.
    if (op == RunOperation::None || (!firstPass && !repeatsWhileHeld(op))) {
        pressState = kPressHandled;
        return;
    }
    // A repeating press runs with the held button's passes, not as new input.
    if (firstPass) loop().acted = true;
    if (repeatsWhileHeld(op)) pressState = kPressRepeats;
    if (operate(op, t, button) == kShortRemains) TripMainBreaker();
    handled();
}

void RunSimulationLoop()
{
    LoopState& l = loop();
    l = LoopState{};
    l.running = true;
    if (ACCESSPERMISSIONFLAG(kGet, kScriptsFlag, 0) != kScriptsHidden) callIfSet(runServices().prepareScriptPlayback);
    installEventFilter();
    runScheduler().input();
}

void TrippedStateLoop()
{
    LoopState& l = loop();
    l.running = false;
    l.pending.reset();
    l.pressState = 0;
    l.tripped = powerState() == kPowerTripped;
    if (l.tripped) installEventFilter();
    else removeEventFilter();
}

void NoteRunPress(int32_t window, int32_t button, bool shift)
{
    LoopState& l = loop();
    if (!l.running && !l.tripped) return;
    l.pending = Pending{window, button, shift};
    NoteRunInput();
}

void NoteRunInput()
{
    LoopState& l = loop();
    if (l.tripped && powerState() != kPowerTripped) {
        leaveTrippedState();
        return;
    }
    if (l.running || l.tripped) runScheduler().input();
}

void RunPassDue() { runScheduler().passDue(); }

void RepeatWhileRightButtonDown(std::function<void()> action)
{
    LoopState& l = loop();
    if (!l.running) return;
    l.repeat = std::move(action);
    runScheduler().input();
}

bool RunActive() { return loop().running; }
bool TrippedStateActive() { return loop().tripped; }

void resetRunLoop()
{
    runScheduler().stop();
    removeEventFilter();
    loop() = LoopState{};
    resetProbeAndClipPlacing();
}

} // namespace relaywright
