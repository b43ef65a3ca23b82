// The program's CPU over 5 s of a settled run: the saved start/stop circuit
// with its 2-second timer (tests/data/run) opened in the started program
// (offscreen unless a platform is set), the power switched on, one click on
// START; once the motor runs and the passes have settled, the program idles
// for 5 s with the power on, in 5 slices of 1 s. The goal: the CPU, the
// median of the slices, under 1 % of a core; printed beside the reference of
// the start-up bench (a 64 MiB memcpy sweep, the median of 5 measured in the
// same run), with the passes the run made, the poll ticks and every timer
// tick of the program meanwhile (goal 0 each). A goal missed, or a run that
// stopped meanwhile, fails the benchmark.
//
//     run_idle_bench [file.lad]

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/display/diagram_surfaces.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/startup/startup.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_window_points.h"
#include "tests/app/event_pump.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using relaywright::event_pump::waitUntil;
using startstop::energized;

// A left click on diagram window 0, made of the window's own mouse events.
void click(relaywright::frmmain& main, QPoint local)
{
    QWidget& surface = main.picwindow(0);
    const QPoint global = surface.mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    }
}

int fail(const char* what)
{
    std::fprintf(stderr, "run_idle_bench: %s\n", what);
    return 1;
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
    if (!start) return fail("START is not in diagram window 0");

    relaywright::PowerSwitchPress();
    if (GETGLBPOWERSWITCH() != 1 || !relaywright::RunActive()) return fail("the power did not come on");
    waitUntil([] { return !relaywright::runScheduler().passPending(); }, 1000);
    click(main, *start);
    if (!waitUntil([&] { return energized(c.m()); }, 5000)) return fail("the motor did not run");
    if (!waitUntil([] { return !relaywright::runScheduler().passPending(); }, 2000))
        return fail("the run did not settle with the motor running");
    bench::idleFor(500);

    const int64_t passesBefore = relaywright::runScheduler().passesRun();
    const int64_t ticksBefore = main.pollDriver().ticksRun();
    const bench::SlicedIdle idle = bench::idleInSlices(5, 1000);
    const int64_t passes = relaywright::runScheduler().passesRun() - passesBefore;
    const int64_t ticks = main.pollDriver().ticksRun() - ticksBefore;
    if (!relaywright::RunActive() || !energized(c.m())) return fail("the run stopped while it was measured");

    std::printf("settled run CPU over %.1f s (motor running): %.2f %% (the median of 5 slices of 1 s; goal under "
                "1 %%) %s; reference: 64 MiB memcpy %.1f ms (median of 5)\n",
                idle.whole.seconds, idle.medianCpuPercent, idle.medianCpuPercent < 1.0 ? "met" : "MISSED",
                referenceMs);
    bench::printLoadAverage();
    const bool settled = passes == 0 && ticks == 0 && idle.whole.timerTicks == 0;
    std::printf("passes while settled: %lld, poll ticks: %lld, timer ticks: %ld (goal 0, 0 and 0) %s\n",
                static_cast<long long>(passes), static_cast<long long>(ticks), idle.whole.timerTicks,
                settled ? "met" : "MISSED");
    const bool met = settled && idle.medianCpuPercent < 1.0;
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::PowerSwitchPress();
    relaywright::UnloadMainWindow();
    return met ? 0 : 1;
}
