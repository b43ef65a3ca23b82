#include "app/circuit/run_loop.h"

#include "app/circuit/circuit_stand_ins.h"
#include "app/circuit/power_switch.h"
#include "app/frame/startup.h"
#include "app/mainwindow/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/pointer_stand_ins.h"
#include "engine/rw16.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

namespace relaywright {

namespace {

constexpr int32_t kGet = 0, kSet = 1;
constexpr int32_t kAccessFlag = 10;
constexpr int32_t kReadDefect = -2, kWriteDefect = 2, kContactSet1 = 1;
constexpr int32_t kShortRemains = -1;
constexpr int32_t kProbeTouchesLive = -3;
constexpr int32_t kOperatingArea = 1;
constexpr int32_t kMomentaryPress = 0, kMaintainedIn = 1, kMaintainedOut = 2;
constexpr int32_t kPressHandled = 2;
constexpr int32_t kActionOn = 2, kActionOff = 1;

struct Held {
    int32_t rung = 0, plane = 0, column = 0, classType = 0;
    bool indicator = false;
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
    bool acted = false; // the pass's press reached the engine
};

LoopState& loop()
{
    static LoopState state;
    return state;
}

int32_t powerState() { return GETGLBPOWERSWITCH(); }

// ---- Default services ------------------------------------------------------

QTimer& passTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [] { RunPassDue(); });
        return t;
    }();
    return *timer;
}

int32_t windowUnderCursorOfMainWindow()
{
    frmmain* main = mainWindow();
    if (!main) return -1;
    gdi::POINT point{};
    MainWindowPollServices services(*main);
    return services.windowUnderCursor(point);
}

RunHotArea hotAreaOfMainWindow(int32_t window)
{
    RunHotArea area;
    frmmain* main = mainWindow();
    if (!main || window < 0) return area;
    int32_t rect[4] = {};
    constexpr int32_t kStubsAsDrawn = 0;
    GETHOTAREA(main->picwindow(window).hwnd(), window, powerswitch::kOn, area.rung, area.plane, area.column,
               area.kind, rect, main->HScrollWindow(window).value(), main->VScrollWindow(window).value(),
               kStubsAsDrawn);
    return area;
}

bool modifierHeld(Qt::KeyboardModifier modifier)
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           (QGuiApplication::queryKeyboardModifiers() & modifier);
}

RunServices defaultRunServices()
{
    RunServices s;
    s.mouseButton = [] { return GETMOUSEBUTTON(); };
    s.shiftHeld = [] { return modifierHeld(Qt::ShiftModifier); };
    s.ctrlHeld = [] { return modifierHeld(Qt::ControlModifier); };
    s.escKey = [] { return GETESCKEY() != 0; };
    s.windowUnderCursor = [] { return windowUnderCursorOfMainWindow(); };
    s.hotAreaUnderCursor = [](int32_t window) { return hotAreaOfMainWindow(window); };
    s.redrawDiagramWindows = [] {
        if (const auto& redraw = powerSwitchServices().RedrawDiagramWindows) redraw();
    };
    s.probeToPowerMode = [] { standin::SetProbeModeSlide(0); };
    s.recordScriptAction = [](const RecordedRunAction& a) { standin::RecordScriptAction(a.action); };
    s.schedulePass = [](int32_t ms) { passTimer().start(ms); };
    s.cancelPass = [] { passTimer().stop(); };
    return s;
}

template <typename F, typename... A> void call(const F& f, A&&... args)
{
    if (f) f(std::forward<A>(args)...);
}

// ---- Operating symbols -----------------------------------------------------

struct Target {
    int32_t rung, plane, column;
    rw::LADINDEX cell{};
    rw::LADSYMBOL symbol{};
};

void record(const Target& t, int32_t action)
{
    call(runServices().recordScriptAction, RecordedRunAction{t.rung, t.plane, t.column, t.symbol.ClassType, action});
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
    call(runServices().redrawDiagramWindows);
    record(t, action);
    return result;
}

int32_t pushButtonHead(const Target& t)
{
    if (frameOf(t) == 0) record(t, kActionOn);
    int32_t shortFlag = 0;
    const int32_t d = PressPushButtonHead(t.rung, t.plane, t.column, shortFlag);
    if (shortFlag != 0) return kShortRemains;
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
    if (step.code != 0) setDefect(t, step.code);
    else SETLADINDEXDEFECTIVE(t.rung, t.plane, t.column, 0);
    if (step.status != 0) SETMOTORSTATUSBITSPROCEDURE(t.rung, t.plane, t.column, step.status);
    if (step.property1 || step.property2) {
        float now = 0.0f;
        TIMERDLL(now);
        if (step.property1) SETLADINDEXPROPERTY1(t.rung, t.plane, t.column, now);
        if (step.property2) SETLADINDEXPROPERTY2(t.rung, t.plane, t.column, now);
    }
    if (step.eraseStatusBox) ERASERUNNINGSTATUSBOX(t.rung, t.plane, t.column);
    if (step.code != 0) UPDATEALLACTIVESYMBOLSTATUS();
    record(t, step.action);
}

// Carries out an operation; answers -1 when a short remains.
int32_t operate(RunOperation op, const Target& t, int32_t button)
{
    switch (op) {
    case RunOperation::None: return 0;
    case RunOperation::PushButtonHead: return pushButtonHead(t);
    case RunOperation::SwitchGroup: return groupPressed(t, 0);
    case RunOperation::BreakerGroup: return groupPressed(t, 1);
    case RunOperation::ToggleFrame: return toggleFrame(t, true, 1);
    case RunOperation::ToggleSwitchFrame: return toggleFrame(t, defectOf(t) == 0, 1);
    case RunOperation::FrameBack: {
        const int32_t action = stepFrameBack(t);
        UPDATESYMBOLBYLOCATION(t.rung, t.plane, t.column);
        const int32_t result = CONTACTSTATECHANGED(t.rung, t.plane, t.column, 0, 1);
        record(t, action);
        return result;
    }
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
    if (powerState() != powerswitch::kOn) return;
    int32_t flag = 0;
    if (h.indicator) {
        INDICATORPUSHTOTESTRELEASED(h.rung, h.plane, h.column, flag);
        return;
    }
    PUSHBUTTONCONTROLHEADRELEASED(h.rung, h.plane, h.column, flag);
    if (GETLADINDEXFRAME(h.rung, h.plane, h.column) == 0)
        call(runServices().recordScriptAction, RecordedRunAction{h.rung, h.plane, h.column, h.classType, kActionOff});
    if (flag != 0) TripMainBreaker();
}

// ---- The event filter ----------------------------------------------------------

int32_t buttonNumber(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return kLeftButton;
    if (button == Qt::RightButton) return kRightButton;
    return 0;
}

class RunEventFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int32_t window = call_or(runServices().windowUnderCursor, -1);
            if (window >= 0)
                NoteRunPress(window, buttonNumber(mouse->button()), mouse->modifiers() & Qt::ShiftModifier);
            else
                NoteRunInput();
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && loop().tripped)
                standin::ClipGrabMode() = false;
            NoteRunInput();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease: NoteRunInput(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static int32_t call_or(const std::function<int32_t()>& f, int32_t fallback) { return f ? f() : fallback; }
};

std::unique_ptr<RunEventFilter>& eventFilterSlot()
{
    static std::unique_ptr<RunEventFilter> filter;
    return filter;
}

void installEventFilter()
{
    auto& filter = eventFilterSlot();
    if (filter || !QCoreApplication::instance()) return;
    filter = std::make_unique<RunEventFilter>();
    QCoreApplication::instance()->installEventFilter(filter.get());
}

void removeEventFilter()
{
    auto& filter = eventFilterSlot();
    if (filter && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter.get());
    filter.reset();
}

// ---- The pass ----------------------------------------------------------------

void endRun()
{
    LoopState& l = loop();
    l.running = false;
    l.pending.reset();
    l.held.reset();
    l.pressState = 0;
    runScheduler().stop();
    if (powerState() == powerswitch::kTripped) TrippedStateLoop();
    else if (!l.tripped) removeEventFilter();
}

void stopPlacingOnEsc()
{
    standin::CircuitOwnerValues& owners = standin::circuitOwners();
    if (standin::ClipGrabMode()) standin::ClipGrabMode() = false;
    else if (owners.probePlacingMode != 0) standin::SetProbePlacingMode(0, 1);
    else if (owners.jumperPlacingMode != 0) standin::SetJumperPlacingMode(0, 1);
}

PassActivity runPass()
{
    LoopState& l = loop();
    const RunServices& s = runServices();
    if (powerState() != powerswitch::kOn) {
        endRun();
        return PassActivity::Settled;
    }
    const int32_t live = s.mouseButton ? s.mouseButton() : 0;
    Pending press{s.windowUnderCursor ? s.windowUnderCursor() : -1, live, s.shiftHeld && s.shiftHeld()};
    if (l.pending) press = *l.pending;
    l.pending.reset();
    l.acted = false;

    SimulationTick();
    if (s.escKey && s.escKey()) stopPlacingOnEsc();
    if (powerState() == powerswitch::kOn) {
        if (press.button == 0) {
            releaseHeld();
            l.pressState = 0;
        } else if (l.pressState < kPressHandled) {
            RunModeMouseDown(press.window, press.button, press.shift, l.pressState);
        }
    }
    if (powerState() != powerswitch::kOn) {
        endRun();
        return PassActivity::Settled;
    }
    runScheduler().setButtonHeld(live != 0 || l.held.has_value());
    if (l.acted) return PassActivity::Changed;
    return static_cast<PassActivity>(GETLASTPASSACTIVITY());
}

} // namespace

RunServices& runServices()
{
    static RunServices services = defaultRunServices();
    return services;
}

void resetRunServices() { runServices() = defaultRunServices(); }

RunScheduler& runScheduler()
{
    static RunScheduler scheduler(
        [] { return runPass(); }, [](int32_t ms) { call(runServices().schedulePass, ms); },
        [] { call(runServices().cancelPass); });
    return scheduler;
}

int32_t SimulationTick()
{
    const int32_t result = TESTALL();
    if (result == kProbeTouchesLive) call(runServices().probeToPowerMode);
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
    loop().held = Held{rung, plane, column, runclass::kPushButtonType, false};
    return kMomentaryPress;
}

void PressIndicatorPushToTest(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    int32_t unused = 0;
    if (INDICATORPUSHTOTESTPRESSED(rung, plane, column, unused) == 0) return;
    loop().acted = true;
    SETTESTALLFLAG();
    shortFlag = 0;
    loop().held = Held{rung, plane, column, 0, true};
}

void RunModeMouseDown(int32_t window, int32_t button, int32_t shift, int32_t& pressState)
{
    const RunServices& s = runServices();
    if (window < 0 || pressState == kPressHandled || (s.ctrlHeld && s.ctrlHeld())) return;
    const RunHotArea area = s.hotAreaUnderCursor ? s.hotAreaUnderCursor(window) : RunHotArea{};
    standin::SetLastHotArea(window, area.rung, area.plane, area.column, area.kind);
    const bool firstPass = pressState == 0;
    if (pressState == 0) pressState = kPressHandled;
    if (area.kind != kOperatingArea) return;

    Target t{area.rung, area.plane, area.column};
    const int32_t symbolRef = GETLADINDEXSYMBOLPTR(t.rung, t.plane, t.column);
    if (symbolRef < 1) return;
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
    if (op == RunOperation::None) return;
    loop().acted = true;
    if (operate(op, t, button) == kShortRemains) TripMainBreaker();
}

void RunSimulationLoop()
{
    LoopState& l = loop();
    l = LoopState{};
    l.running = true;
    installEventFilter();
    runScheduler().input();
}

void TrippedStateLoop()
{
    LoopState& l = loop();
    l.running = false;
    l.tripped = powerState() == powerswitch::kTripped;
    if (l.tripped) installEventFilter();
    else removeEventFilter();
}

void NoteRunPress(int32_t window, int32_t button, bool shift)
{
    if (!loop().running) return NoteRunInput();
    loop().pending = Pending{window, button, shift};
    runScheduler().input();
}

void NoteRunInput()
{
    LoopState& l = loop();
    if (l.tripped && powerState() != powerswitch::kTripped) {
        l.tripped = false;
        removeEventFilter();
    }
    if (l.running) runScheduler().input();
}

void RunPassDue() { runScheduler().passDue(); }

bool RunActive() { return loop().running; }

void resetRunLoop()
{
    runScheduler().stop();
    removeEventFilter();
    loop() = LoopState{};
}

} // namespace relaywright
