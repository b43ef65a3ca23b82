/*
 * Connects the run's service table to the real program, mostly through lambdas that look up their
 * target when called, so the table can be built before a window exists. Probe and clip hit tests
 * first collect a window's handle and scroll positions through viewOf and report nothing found
 * without a main window. The pass timer is one shared single-shot timer that calls RunPassDue and
 * is started and stopped through the table. runServices() hands out one lasting object that
 * callers may change in place.
 */
#include "app/circuit/run_services.h"

#include "app/circuit/hot_area.h"
#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/power_switch_rules.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_playback.h"
#include "app/circuit/test_probe.h"
#include "app/dialogs/program_window.h"
#include "app/display/clip_grab_mode.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/input_services.h"
#include "app/display/key_state.h"
#include "app/display/pointers.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"

#include <QCoreApplication>
#include <QTimer>

namespace relaywright {

namespace {

// Built on first use with the application object as parent, so that object must exist by then and
// deletes the timer with its children. Single-shot matters: each pass is requested anew, and a
// repeating timer would run passes nobody asked for.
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

// The main window's diagram window `window` as the engine's probe and clip
// hit tests take it: its handle and scroll positions.
struct WindowView {
    int32_t handle = 0, hs = 0, vs = 0;
};

// The window range is tested before indexing, and on false `view` keeps what it held, so callers
// must not use it.
bool viewOf(int32_t window, WindowView& view)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return false;
    view = {main->picwindow(window).hwnd(), main->HScrollWindow(window).value(), main->VScrollWindow(window).value()};
    return true;
}

// All 0 unless rung, column and point are above 0.
RunConnection connectionOfMainWindow(int32_t window)
{
    const ConnectionHotArea area = GetConnectionHotArea(window);
    return RunConnection{area.rung, area.plane, area.column, area.connection};
}

// Without a view the answer is -1, because 0 already means a lead.
int32_t probeOfMainWindow(int32_t window)
{
    WindowView v;
    if (!viewOf(window, v)) return -1;
    return GETPROBEHOTAREA(v.handle, window, hitTestSurface(), 0, 0, v.hs, v.vs, 0, 0);
}

// Clips count from 1, which leaves 0 for none.
int32_t clipOfMainWindow(int32_t window)
{
    WindowView v;
    if (!viewOf(window, v)) return 0;
    return GETJUMPERHOTAREA(v.handle, window, hitTestSurface(), 0, 0, v.hs, v.vs, 0, 0);
}

// clearHoverWhenIdle gets no routine here and stays empty until it is set elsewhere, so a caller
// has to test it first.
RunServices defaultRunServices()
{
    RunServices s;
    s.mouseButton = [] { return GETMOUSEBUTTON(); };
    s.shiftHeld = [] { return IsShiftKeyDown(); };
    s.ctrlHeld = [] { return IsCtrlKeyDown(); };
    s.escKey = [] { return GETESCKEY() != 0; };
    s.spaceHeld = [] { return IsSpaceKeyDown(); };
    s.windowUnderCursor = [](gdi::POINT& point) { return MainWindowUnderCursor(point); };
    s.hotAreaUnderCursor = [](int32_t window) { return HotAreaUnderCursor(window, kPowerOn); };
    s.connectionUnderCursor = [](int32_t window) { return connectionOfMainWindow(window); };
    s.probeUnderCursor = [](int32_t window) { return probeOfMainWindow(window); };
    s.clipUnderCursor = [](int32_t window) { return clipOfMainWindow(window); };
    s.syncButtonPressed = [](int32_t window) { return MainWindowSyncButtonPressed(window); };
    s.setWindowCursor = [](int32_t window, int32_t kind) {
        if (diagramWindows()) SetWindowCursor(window, kind);
    };
    // The routine is fetched at each call, so a later replacement in powerSwitchServices() takes
    // effect.
    s.redrawDiagramWindows = [] {
        if (const auto& redraw = powerSwitchServices().RedrawDiagramWindows) redraw();
    };
    s.updateHover = [](int32_t window, const gdi::POINT& point) {
        constexpr int32_t kEmptyCellsQuiet = 0;
        UpdateMainWindowHover(window, point, kEmptyCellsQuiet);
    };
    s.gesture = [](int32_t window, const gdi::POINT& point, int32_t button, int32_t powerState) {
        TryWindowGesture(window, point, button, powerState);
    };
    // A zero delay queues the action for the event loop, so it starts only after control has
    // returned there, not inside the caller.
    s.runAfterPass = [](std::function<void()> action) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(action));
    };
    s.clipGrabMode = [] { return ClipGrabMode().Active != 0; };
    s.endClipGrabMode = [] { EndClipGrabMode(); };
    s.captureDiagramArea = CaptureDiagramArea;
    s.probeWindowShown = [] { return TestProbeWindowVisible(); };
    s.probeToPowerMode = [] { SetModeSlideSwitchPosition(0); };
    s.probeButtonsChanged = [] { SetProbeButtonsState(); };
    s.clipButtonsChanged = [] { UpdateJumperClipButtons(); };
    s.recordScriptAction = [](const RecordedRunAction& a) {
        constexpr float kSinceLastRecorded = -1.0f;
        constexpr int32_t kSelectAsUsual = -1;
        RecordScriptAction(a.rung, a.plane, a.column, a.classType, a.action, a.description, kSinceLastRecorded,
                           kSinceLastRecorded, a.insertPosition, kSelectAsUsual);
    };
    s.selectedScriptLine = [] { return scriptList().ListIndex(); };
    s.classTypeName = [](int32_t classType) { return globalValues().classTypeName(classType); };
    s.prepareScriptPlayback = [] { PrepareScriptPlayback(); };
    s.promptAnswerableBySpace = [] { return ScriptPromptAnswerableBySpace(); };
    s.answerPromptBySpace = [] { ScriptPromptButtonClick(0, 1); };
    // Starting a running timer restarts it, which is how a new request replaces the earlier one.
    s.schedulePass = [](int32_t ms) { passTimer().start(ms); };
    s.cancelPass = [] { passTimer().stop(); };
    return s;
}

} // namespace

RunServices& runServices()
{
    static RunServices services = defaultRunServices();
    return services;
}

// Assigns into the same object, so references from runServices() stay valid; a pending pass timer
// is not stopped.
void resetRunServices() { runServices() = defaultRunServices(); }

} // namespace relaywright
