// Times, on the generated 500-rung x 20-column diagram in the started program
// (one diagram window, 1246 x 701 in a 1280 x 900 main window when the screen
// holds it; on the X server when there is one, else offscreen; it says
// which): one Ctrl+wheel zoom step over diagram window 0 with its full redraw
// and repaint, and a full redraw of window 0 with its repaint at the same
// zoom, each beside a plain fill of the same back buffer:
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
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One Ctrl+wheel notch at the centre of window 0; milliseconds.
double wheelStepMs(relaywright::frmmain& window, int delta)
{
    relaywright::DiagramSurfaceWidget& surface = window.picwindow(0);
    const QPointF local(surface.width() / 2.0, surface.height() / 2.0);
    QWheelEvent event(local, surface.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(&surface, &event);
    surface.repaint();
    return timer.nsecsElapsed() / 1e6;
}

// A full redraw of window 0 (as every edit ends) with its repaint; milliseconds.
double redrawMs(relaywright::frmmain& window)
{
    QElapsedTimer timer;
    timer.start();
    relaywright::RedrawDiagramWindows();
    window.picwindow(0).repaint();
    return timer.nsecsElapsed() / 1e6;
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
    window.grab().save(QString::fromLocal8Bit(picture));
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
    QApplication::processEvents();
    window.ResizeDiagramWindows(false, true);
    window.ZoomDiagramWindow(0, 1.0F, true, 0, 1, false, false, true, 0, 0);
    QApplication::processEvents();

    std::vector<double> steps, redraws, fills;
    for (int i = 0; i < repeats; ++i) {
        steps.push_back(wheelStepMs(window, i % 2 == 0 ? -120 : 120));
        fills.push_back(fillMs(window));
    }
    for (int i = 0; i < repeats; ++i) {
        redraws.push_back(redrawMs(window));
        fills.push_back(fillMs(window));
    }
    const QSize size = window.picwindow(0).size();
    const double step = bench::median(steps), redraw = bench::median(redraws), fill = bench::median(fills);
    std::printf("window 0 %dx%d, 500 x 20 diagram, median of %d; plain fill of its back buffer %.3f ms\n",
                size.width(), size.height(), repeats, fill);
    bench::printFigure("Ctrl+wheel step with redraw", step, "ms", step / fill, "fills", "< 5 ms", step < 5.0);
    bench::printFigure("full redraw of window 0", redraw, "ms", redraw / fill, "fills", "< 5 ms", redraw < 5.0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    if (picture) savePicture(window, picture);
    return 0;
}
