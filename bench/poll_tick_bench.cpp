// The diagram-window poll on the generated 500 x 20 diagram open in the
// started program (one diagram window, 1246 x 701 in a 1280 x 900 main
// window when the screen holds it; on the X server when there is one, where
// the pointer is the server's, else offscreen; it says which):
// - one poll tick at each of 100 points spread over window 0 (a 10 x 10
//   grid: frames, text boxes, cells and empty places), the pointer moved
//   there first, so the tick is the one that follows the move: median and
//   worst point (goal < 1 ms and < 5 ms), beside a plain fill of the back
//   buffer;
// - the pointer resting on a description box of window 0 (no drawing object
//   over it) once its hover text (the status panels naming the box's cell),
//   Qt's tool tip and active help's page have shown (each cleared before the
//   move; one missing fails the run): poll
//   ticks over 5 s and the CPU, the median of its 5 slices of 1 s (goal 0
//   ticks, under 1 % of a core);
// - a sweep of 60 pointer moves across window 0, one every 16 ms (as a mouse
//   reports them), each left to the event loop as the platform delivers it:
//   the process's CPU time over the sweep's wall time until the last tick ran
//   (goal under 10 %), beside the same sweep over the empty diagram the
//   program starts with; a sweep whose moves made fewer ticks than half of
//   them fails the run.
//
//     poll_tick_bench [repeats]

#include "app/circuit/hot_area.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/drawing_selection.h"
#include "app/help/active_help.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/hover.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_furniture.h"
#include "app/project/diagram_loading.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using relaywright::frmmain;

constexpr int32_t kDescriptionArea = 2; // the hot-area kind of a cell's description box
constexpr int kSweepMoves = 60;

bool onXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The pointer to a point of window 0: the server's pointer moves (and reports
// the move as the server does); offscreen, where nothing reports it, the move
// event comes to the main window as the platform would send it.
void movePointer(frmmain& main, QPoint local)
{
    const QPoint global = main.picwindow(0).mapToGlobal(local);
    user::SetCursorPos(global.x(), global.y());
    if (onXServer()) return;
    QWindow* window = main.windowHandle();
    QMouseEvent event(QEvent::MouseMove, window->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Lets the event loop run until no poll tick ran for `quietMs`.
void settleTicks(frmmain& main, int quietMs = 50)
{
    QElapsedTimer limit;
    limit.start();
    int64_t ticks = -1;
    while (limit.elapsed() < 5000 && ticks != main.pollDriver().ticksRun()) {
        ticks = main.pollDriver().ticksRun();
        bench::idleFor(quietMs);
    }
}

// The 100 points: a 10 x 10 grid over window 0, each in the middle of its tenth.
std::vector<QPoint> gridPoints(const QWidget& surface)
{
    std::vector<QPoint> points;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            points.emplace_back((2 * i + 1) * surface.width() / 20, (2 * j + 1) * surface.height() / 20);
    return points;
}

// The tick that follows the pointer's move to `local`, run at once;
// milliseconds, -1 when it did not run.
double tickAfterMoveMs(frmmain& main, QPoint local)
{
    const QPoint global = main.picwindow(0).mapToGlobal(local);
    user::SetCursorPos(global.x(), global.y());
    QElapsedTimer timer;
    timer.start();
    main.pollDriver().requestTick();
    const bool ran = bench::runPostedTick(main);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!ran) return -1;
    if (!onXServer()) movePointer(main, local); // what the server reports itself
    settleTicks(main, 5);
    return ms;
}

double fillMs(frmmain& main)
{
    QImage* image = const_cast<QImage*>(gdi::BitmapImage(main.picwindow(0).backBuffer().bitmap));
    QElapsedTimer timer;
    timer.start();
    image->fill(Qt::white);
    return timer.nsecsElapsed() / 1e6;
}

// A point of window 0 on a description box with no drawing object over it,
// and the cell the box belongs to.
struct DescriptionBox {
    QPoint point;
    int32_t rung = 0, column = 0;
};
std::optional<DescriptionBox> descriptionBoxPoint(frmmain& main)
{
    const QWidget& surface = main.picwindow(0);
    const int32_t hs = main.HScrollWindow(0).value(), vs = main.VScrollWindow(0).value();
    for (int y = 4; y < surface.height(); y += 4)
        for (int x = 4; x < surface.width(); x += 4) {
            const QPoint global = surface.mapToGlobal(QPoint(x, y));
            user::SetCursorPos(global.x(), global.y());
            const relaywright::DiagramHotArea hit = relaywright::HotAreaUnderCursor(0, 0);
            if (hit.kind != kDescriptionArea) continue;
            int32_t type = 0;
            if (relaywright::DrawingObjectAt(0, gdi::POINT{x, y}, hs, vs, type) == 0)
                return DescriptionBox{QPoint(x, y), hit.rung, hit.column};
        }
    return std::nullopt;
}

struct Sweep {
    double cpuPercent = 0;
    double seconds = 0;
    int64_t ticks = 0;
};

// 60 moves across window 0 from its top left to its bottom right, one every
// 16 ms, then the event loop until the last tick ran.
Sweep sweep(frmmain& main)
{
    const QWidget& surface = main.picwindow(0);
    const int64_t ticksBefore = main.pollDriver().ticksRun();
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int k = 0; k < kSweepMoves; ++k) {
        const int last = kSweepMoves - 1;
        movePointer(main, QPoint(8 + k * (surface.width() - 16) / last, 8 + k * (surface.height() - 16) / last));
        bench::idleFor(16);
    }
    settleTicks(main, 20);
    Sweep s;
    s.seconds = wall.nsecsElapsed() / 1e9;
    s.cpuPercent = 100.0 * (bench::cpuSeconds() - cpuBefore) / s.seconds;
    s.ticks = main.pollDriver().ticksRun() - ticksBefore;
    return s;
}

// The median sweep by CPU share; none when a sweep's moves made fewer ticks
// than half of them (the moves did not reach the poll: nothing was timed).
std::optional<Sweep> medianSweep(frmmain& main, int repeats)
{
    std::vector<Sweep> sweeps;
    for (int i = 0; i < repeats; ++i) {
        sweeps.push_back(sweep(main));
        if (sweeps.back().ticks >= kSweepMoves / 2) continue;
        std::fprintf(stderr, "poll_tick_bench: a sweep of %d moves made %lld poll ticks\n", kSweepMoves,
                     static_cast<long long>(sweeps.back().ticks));
        return std::nullopt;
    }
    std::sort(sweeps.begin(), sweeps.end(), [](const Sweep& a, const Sweep& b) { return a.cpuPercent < b.cpuPercent; });
    return sweeps[sweeps.size() / 2];
}

int fail(const char* what)
{
    std::fprintf(stderr, "poll_tick_bench: %s\n", what);
    return 1;
}

// What resting on a hot area shows, emptied: the hover's texts and its last
// hot area, Qt's tool tip and active help's page.
void clearWhatRestingShows()
{
    relaywright::ClearHoverWhenIdle(-1);
    QToolTip::hideText();
    relaywright::ShowActiveHelpTopic(-1);
}

// What is missing of the hover text of the box's cell, the tool tip Qt
// shows and active help's page; "" when all three showed.
std::string missingOfWhatRestingShows(frmmain& main, const DescriptionBox& box)
{
    const auto panelText = [&](const char* name) {
        const auto* panel = qobject_cast<const QLabel*>(main.furniture().panel(name));
        return panel ? panel->text() : QString();
    };
    std::string missing;
    if (panelText("pnlstatus8").isEmpty() || panelText("pnlstatus6") != QString::number(box.rung) ||
        panelText("pnlstatus7") != QString::number(box.column))
        missing += " the hover text of its cell";
    if (main.picwindow(0).toolTip().isEmpty() || !QToolTip::isVisible()) missing += " the tool tip";
    if (relaywright::activeHelpState().lastLoadedName.empty()) missing += " active help's page";
    return missing;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return fail("the program did not start");
    frmmain& main = *relaywright::mainWindow();
    main.resize(1280, 900);
    main.SetSplitScreen(0);
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    main.ResizeDiagramWindows(false, true);
    main.picwindow(0).setFocus();
    settleTicks(main);
    const std::optional<Sweep> emptySweep = medianSweep(main, repeats);
    if (!emptySweep) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string file = program.home() + "/large.lad";
    if (!bench::saveDiagramTo(file)) return fail("the diagram was not saved");
    relaywright::OpenDiagram(file);
    QApplication::setActiveWindow(&main);
    main.ResizeDiagramWindows(false, true);
    main.ZoomDiagramWindow(0, 1.0F, true, 0, 1, false, false, true, 0, 0);
    main.picwindow(0).setFocus();
    settleTicks(main);
    if (!main.pollDriver().enabled() || !main.isActiveWindow()) return fail("the poll is not running");

    const QSize size = main.picwindow(0).size();
    const bool goalSize = size == QSize(1246, 701);
    std::printf("window 0 %dx%d%s, 500 x 20 diagram, median of %d\n", size.width(), size.height(),
                goalSize ? "" : " (not at the goals' conditions: 1246 x 701)", repeats);
    bench::printLoadAverage();

    // One tick after a move to each of the 100 points.
    std::vector<double> ticks, fills;
    for (const QPoint& p : gridPoints(main.picwindow(0))) {
        ticks.push_back(tickAfterMoveMs(main, p));
        if (ticks.back() < 0) return fail("a tick after a move did not run");
    }
    for (int i = 0; i < repeats; ++i) fills.push_back(fillMs(main));
    const double tick = bench::median(ticks), worst = *std::max_element(ticks.begin(), ticks.end());
    const double fill = bench::median(fills);
    std::printf("plain fill of window 0's back buffer %.3f ms\n", fill);
    bench::printFigure("tick after a move, median", tick, "ms", tick / fill, "fills", "< 1 ms", tick < 1.0);
    bench::printFigure("tick after a move, worst", worst, "ms", worst / fill, "fills", "< 5 ms", worst < 5.0);

    // The pointer resting on a description box.
    const std::optional<DescriptionBox> rest = descriptionBoxPoint(main);
    if (!rest) return fail("no description box in window 0");
    clearWhatRestingShows();
    movePointer(main, rest->point);
    settleTicks(main);
    bench::idleFor(1500); // the hover text, Qt's tool tip and active help's page come and settle
    const std::string missing = missingOfWhatRestingShows(main, *rest);
    if (!missing.empty()) return fail(("resting on the description box did not show" + missing).c_str());
    const int64_t ticksBefore = main.pollDriver().ticksRun();
    const bench::SlicedIdle idle = bench::idleInSlices(5, 1000);
    const int64_t restingTicks = main.pollDriver().ticksRun() - ticksBefore;
    std::printf("resting on a description box at (%d, %d) for %.1f s: %lld poll ticks (goal 0) %s, CPU %.2f %% "
                "(median of 5 slices of 1 s; goal under 1 %%) %s, timer ticks %ld\n",
                rest->point.x(), rest->point.y(), idle.whole.seconds, static_cast<long long>(restingTicks),
                restingTicks == 0 ? "met" : "MISSED", idle.medianCpuPercent,
                idle.medianCpuPercent < 1.0 ? "met" : "MISSED", idle.whole.timerTicks);

    // The sweep.
    const std::optional<Sweep> swept = medianSweep(main, repeats);
    if (!swept) return 1;
    const Sweep& large = *swept;
    std::printf("sweep of %d moves over the empty diagram: %.2f %% of a core over %.2f s, %lld ticks\n",
                kSweepMoves, emptySweep->cpuPercent, emptySweep->seconds, static_cast<long long>(emptySweep->ticks));
    std::printf("sweep of %d moves over 500 x 20:          %.2f %% of a core over %.2f s, %lld ticks\n",
                kSweepMoves, large.cpuPercent, large.seconds, static_cast<long long>(large.ticks));
    bench::printFigure("sweep of 60 moves, CPU share", large.cpuPercent, "%", large.cpuPercent / emptySweep->cpuPercent,
                       "empty", "< 10 %", large.cpuPercent < 10.0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    return 0;
}
