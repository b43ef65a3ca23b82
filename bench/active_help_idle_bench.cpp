// The program's CPU while the pointer rests, without and with active help:
// the saved start/stop circuit (tests/data/run) opened in the started
// program (offscreen unless a platform is set). Without: active help's watch
// taken away, the pointer moved onto the STOP pushbutton (its window's own
// move event), 5 s idle. With: the watch installed again, the pointer moved
// onto START, its page waited for and laid out, 5 s idle with the pointer
// resting there.
// Printed side by side with every timer tick of the program (goal: no more
// CPU and no more ticks with active help; a move alone wakes Qt's tool tips
// once), beside the start-up bench's reference (a 64 MiB memcpy sweep
// measured in the same run).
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

} // namespace

int main(int argc, char* argv[])
{
    const std::string fixture = argc > 1 ? argv[1] : RW_RUN_FIXTURE_FILE;
    bench::ProgramRun program(argc, argv);
    const double referenceMs = bench::memcpySweepMs();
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

    // Without active help: its watch taken away, the pointer moved onto STOP.
    delete relaywright::activeHelpTimer();
    relaywright::ShowActiveHelpTopic(-1);
    movePointer(main, *stop);
    bench::idleFor(500);
    const bench::IdleFigure without = bench::idleFor(5000);

    // With active help: the watch back, the pointer moved onto START.
    relaywright::InstallActiveHelp(main);
    movePointer(main, *start);
    if (!waitUntil([] { return !relaywright::activeHelpState().lastLoadedName.empty(); }, 5000))
        return fail("no page showed for START");
    bench::idleFor(500); // the page's own layout settles, as the move did before
    const bench::IdleFigure resting = bench::idleFor(5000);

    std::printf("idle CPU resting on STOP without active help: %.2f %%, timer ticks: %ld\n", without.cpuPercent,
                without.timerTicks);
    std::printf("idle CPU resting on START with its page shown (\"%s\"): %.2f %%, timer ticks: %ld "
                "(goal: no more CPU, no more ticks)\n",
                relaywright::activeHelpState().lastLoadedName.c_str(), resting.cpuPercent, resting.timerTicks);
    std::printf("reference: 64 MiB memcpy %.1f ms\n", referenceMs);
    const bool met = resting.timerTicks <= without.timerTicks && resting.cpuPercent <= without.cpuPercent + 0.5;
    std::printf("%s\n", met ? "met" : "MISSED");
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return met ? 0 : 1;
}
