// The program's CPU while the pointer rests, without and with active help:
// the saved start/stop circuit (tests/data/run) opened in the started
// program (on the X server when there is one, else offscreen). Without:
// active help's watch taken away, the pointer moved onto the STOP pushbutton
// (its window's own move event), idle. With: the watch installed again, the
// pointer moved onto START, its page waited for and laid out, idle with the
// pointer resting there. Each move is left to settle for 2.5 s first, then
// five slices of 2 s of each, taken in turn, so a load that changes
// meanwhile weighs on both alike. A move starts Qt's own tool-tip timers
// (wake-up 0.7 s, fall-asleep 2 s, a shown tip's hide 10 s), which tick a
// few times and stop: their ticks are counted apart and printed. Printed side by side
// with every timer tick of the program and who got it (goal, on an X
// server: with active help no timer tick, and no more CPU than without
// within bench::kIdleCpuReachPercent, the measure's reach), beside the
// start-up bench's reference (a 64 MiB memcpy, the median of 5 measured in
// the same run).
//
//     active_help_idle_bench [file.lad]

#include "app/display/diagram_surfaces.h"
#include "app/help/active_help.h"
#include "app/mainwindow/active_help_watch.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/startup/startup.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/circuit/run_window_points.h"
#include "tests/app/event_pump.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using relaywright::event_pump::waitUntil;

// The pointer arrives at a point of diagram window 0 as a move event of its window.
void movePointer(relaywright::frmmain& main, QPoint local)
{
    QWidget& surface = main.picwindow(0);
    const QPoint global = surface.mapToGlobal(local);
    user::SetCursorPos(global.x(), global.y());
    QWindow* window = main.windowHandle();
    const QPointF inWindow = window->mapFromGlobal(global);
    QMouseEvent event(QEvent::MouseMove, inWindow, QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

int fail(const char* what)
{
    std::fprintf(stderr, "active_help_idle_bench: %s\n", what);
    return 1;
}

// Counts the ticks of Qt's own tool-tip timers while it lives: the
// application's wake-up and fall-asleep timers and the shown tip's hide
// timer. A move starts them; they tick a few times and stop.
class ToolTipTicks : public QObject {
public:
    ToolTipTicks() { QCoreApplication::instance()->installEventFilter(this); }
    ~ToolTipTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    long count = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer &&
            (receiver == QCoreApplication::instance() || receiver->inherits("QTipLabel")))
            ++count;
        return false;
    }
};

// The idle for `ms`, Qt's tool-tip ticks taken out of its timer ticks and
// added to `toolTipTicks`.
bench::IdleFigure idleWithoutToolTips(int ms, long& toolTipTicks)
{
    const ToolTipTicks tips;
    bench::IdleFigure idle = bench::idleFor(ms);
    idle.timerTicks -= tips.count;
    toolTipTicks += tips.count;
    return idle;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string fixture = argc > 1 ? argv[1] : RW_RUN_FIXTURE_FILE;
    bench::ProgramRun program(argc, argv);
    const double referenceMs = bench::memcpySweepMedianMs();
    if (!program.start()) return fail("the program did not start");
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1000, 740);
    QApplication::setActiveWindow(&main);

    const std::string file = program.home() + "/start_stop_timer.lad";
    std::filesystem::copy_file(fixture, file, std::filesystem::copy_options::overwrite_existing);
    relaywright::OpenDiagram(file);
    main.SetAllScrollBarValues();
    relaywright::RedrawDiagramWindows();
    const startstop::Copy c = startstop::copyAt(0);
    const auto start = relaywright::run_window::operatingPoint(main, c.start());
    const auto stop = relaywright::run_window::operatingPoint(main, c.stop());
    if (!start || !stop) return fail("START or STOP is not in diagram window 0");

    constexpr int kSlices = 5, kSliceMs = 2000;
    constexpr int kSettleMs = 2500;
    bench::IdleFigure without, resting, settling;
    long toolTipTicks = 0;
    std::string page;
    for (int slice = 0; slice < kSlices; ++slice) {
        // Without active help: its watch taken away, the pointer moved onto STOP.
        delete relaywright::activeHelpTimer();
        relaywright::ShowActiveHelpTopic(-1);
        movePointer(main, *stop);
        settling += bench::idleFor(kSettleMs);
        without += idleWithoutToolTips(kSliceMs, toolTipTicks);

        // With active help: the watch back, the pointer moved onto START.
        relaywright::InstallActiveHelp(main);
        movePointer(main, *start);
        if (!waitUntil([] { return !relaywright::activeHelpState().lastLoadedName.empty(); }, 5000))
            return fail("no page showed for START");
        page = relaywright::activeHelpState().lastLoadedName;
        settling += bench::idleFor(kSettleMs); // the page's own layout too
        resting += idleWithoutToolTips(kSliceMs, toolTipTicks);
    }

    std::printf("%d slices of %.1f s each in turn\n", kSlices, kSliceMs / 1e3);
    bench::printLoadAverage();
    std::printf("idle CPU resting on STOP without active help: %.3f %%, timer ticks: %ld %s\n", without.cpuPercent,
                without.timerTicks, without.timerTicks > 0 ? without.tickReceivers.c_str() : "");
    std::printf("idle CPU resting on START with its page shown (\"%s\"): %.3f %%, timer ticks: %ld %s\n", page.c_str(),
                resting.cpuPercent, resting.timerTicks, resting.timerTicks > 0 ? resting.tickReceivers.c_str() : "");
    std::printf("while the moves settled: timer ticks %ld %s; Qt's tool tips in the slices: %ld ticks\n",
                settling.timerTicks, settling.tickReceivers.c_str(), toolTipTicks);
    std::printf("reference: 64 MiB memcpy %.2f ms (median of 5)\n", referenceMs);
    const double more = resting.cpuPercent - without.cpuPercent;
    const bool met = resting.timerTicks == 0 && more < bench::kIdleCpuReachPercent;
    bench::printFigureVerdict("more CPU with active help", more, "pts", resting.cpuPercent / without.cpuPercent,
                              "without", "< 0.1 points, 0 ticks", bench::verdictOnXServer(met));
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return met || !bench::onXServer() ? 0 : 1;
}
