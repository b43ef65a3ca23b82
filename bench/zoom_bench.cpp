// Times, on the generated 500-rung x 20-column diagram in the started program
// (one diagram window, 1246 x 701 in a 1280 x 900 main window when the screen
// holds it; on the X server when there is one, else offscreen; it says
// which): one Ctrl+wheel zoom step over diagram window 0 with its full redraw,
// repaint and the poll tick that follows, and a full redraw of window 0 with
// its repaint and tick at the same zoom, each beside a plain fill of the same
// back buffer (a window of another size prints its figures as not at the
// goals' conditions). A step that leaves the zoom as it was, or a change
// without its tick, fails the run:
// zoom_bench [repeats] [picture.png]
// With a picture name it also saves the main window split, the left window
// at zoom 1 and the right one at zoom 2, the snap grid shown.

#include "app/display/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/startup/startup.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The poll tick the redraw posted, run at once; a change without its tick
// would time less than a user waits for. Says so when none ran.
bool tickRan(relaywright::frmmain& window)
{
    if (bench::runPostedTick(window)) return true;
    std::fprintf(stderr, "zoom_bench: no poll tick followed the redraw\n");
    return false;
}

// One Ctrl+wheel notch at the centre of window 0 with its repaint and tick;
// milliseconds, or -1 when no tick followed or the zoom stayed as it was
// (nothing was timed).
double wheelStepMs(relaywright::frmmain& window, int delta)
{
    const float zoomBefore = GETSCREENZOOMVALUE(0);
    relaywright::DiagramSurfaceWidget& surface = window.picwindow(0);
    const QPointF local(surface.width() / 2.0, surface.height() / 2.0);
    QWheelEvent event(local, surface.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(&surface, &event);
    surface.repaint();
    const bool ticked = tickRan(window);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (ticked && GETSCREENZOOMVALUE(0) != zoomBefore) return ms;
    if (ticked)
        std::fprintf(stderr, "zoom_bench: a Ctrl+wheel step left window 0 at zoom %.3f\n",
                     static_cast<double>(zoomBefore));
    return -1;
}

// A full redraw of window 0 (as every edit ends) with its repaint and tick;
// milliseconds, or -1 when no tick followed.
double redrawMs(relaywright::frmmain& window)
{
    QElapsedTimer timer;
    timer.start();
    relaywright::RedrawDiagramWindows();
    window.picwindow(0).repaint();
    const bool ticked = tickRan(window);
    const double ms = timer.nsecsElapsed() / 1e6;
    return ticked ? ms : -1;
}

double fillMs(relaywright::frmmain& window)
{
    QImage* image = const_cast<QImage*>(gdi::BitmapImage(window.picwindow(0).backBuffer().bitmap));
    QElapsedTimer timer;
    timer.start();
    image->fill(Qt::white);
    return timer.nsecsElapsed() / 1e6;
}

void savePicture(relaywright::frmmain& window, const char* picture)
{
    relaywright::programSettings().app.DividerLeft = window.width() / 2 * 15; // twips
    window.SetSplitScreen(1);
    SETSNAPGRIDENABLED(-1);
    SETSNAPGRIDVISIBLE(1);
    QApplication::processEvents();
    window.ResizeDiagramWindows(false, true);
    window.ZoomDiagramWindow(0, 1.0F, true, 0, 1, false, false, true, 0, 0);
    window.ZoomDiagramWindow(1, 2.0F, true, 0, 1, false, false, true, 0, 0);
    QApplication::processEvents();
    // On the X server, as the screen shows it (what reached the windows);
    // offscreen, as the window paints itself.
    const QPixmap shown = bench::onXServer() ? window.screen()->grabWindow(window.winId()) : window.grab();
    shown.save(QString::fromLocal8Bit(picture));
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    const char* picture = argc > 2 ? argv[2] : nullptr;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string file = program.home() + "/large.lad";
    if (!bench::saveDiagramTo(file)) return 1;
    relaywright::OpenDiagram(file);
    relaywright::frmmain& window = *relaywright::mainWindow();
    window.resize(1280, 900);
    window.SetSplitScreen(0);
    QApplication::setActiveWindow(&window); // the poll runs for the active main window
    QApplication::processEvents();
    window.ResizeDiagramWindows(false, true);
    window.ZoomDiagramWindow(0, 1.0F, true, 0, 1, false, false, true, 0, 0);
    QApplication::processEvents();

    std::vector<double> steps, redraws, fills;
    for (int i = 0; i < repeats; ++i) {
        steps.push_back(wheelStepMs(window, i % 2 == 0 ? -120 : 120));
        fills.push_back(fillMs(window));
        if (steps.back() < 0) return 1;
    }
    for (int i = 0; i < repeats; ++i) {
        redraws.push_back(redrawMs(window));
        fills.push_back(fillMs(window));
        if (redraws.back() < 0) return 1;
    }
    const QSize size = window.picwindow(0).size();
    const double step = bench::median(steps), redraw = bench::median(redraws), fill = bench::median(fills);
    // The goals hold for a 1246 x 701 window; a smaller screen (offscreen
    // gives 774 px) draws less, so its figures are not weighed against them.
    const bool goalSize = size == QSize(1246, 701);
    std::printf("window 0 %dx%d, 500 x 20 diagram, median of %d; plain fill of its back buffer %.3f ms\n",
                size.width(), size.height(), repeats, fill);
    bench::printLoadAverage();
    const auto figure = [&](const char* what, double ms) {
        if (goalSize) {
            bench::printFigure(what, ms, "ms", ms / fill, "fills", "< 5 ms", ms < 5.0);
        } else {
            std::printf("%-30s %10.3f ms  %8.2f x fills    not at the goal's conditions (1246 x 701)\n", what, ms,
                        ms / fill);
        }
    };
    figure("Ctrl+wheel step, redraw, tick", step);
    figure("full redraw of window 0, tick", redraw);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    if (picture) savePicture(window, picture);
    return 0;
}
