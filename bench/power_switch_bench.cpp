// The power switch in the running program: the generated 500-rung x
// 20-column diagram opened in the started program (on the X server when
// there is one, else offscreen; it says which), a left press on the switch
// picture, and the time from the press to the first frame of diagram window
// 0 that shows the new state (painted with the power on, or off, and its
// pixels changed), for the power-on and the power-off after it; medians of
// the repeats. The reference
// is a memcpy sweep of the diagram's flow-test map measured in the same run;
// beside it the engine's part of the power-on alone (bench::powerOn), so the
// program's share shows.
// power_switch_bench [repeats] [picture.png]
// With a picture name it also saves the main window after the first
// power-on.

#include "app/display/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void leftPress(QWidget& widget)
{
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// Milliseconds from the press to the first frame of window 0 painted with
// the power switch at `state` whose pixels show the change (they differ from
// the frame before the press; the comparison follows the time taken); -1
// when none came within the event pump's generous limit.
double pressToFrameMs(QWidget& powerSwitch, relaywright::DiagramSurfaceWidget& window, int32_t state)
{
    const QImage before = window.pixels().copy();
    QElapsedTimer timer;
    double frameMs = -1;
    QEventLoop shown;
    window.onPainted = [&] {
        if (frameMs >= 0 || GETGLBPOWERSWITCH() != state) return;
        const double ms = timer.nsecsElapsed() / 1e6;
        if (window.pixels() == before) return;
        frameMs = ms;
        shown.quit();
    };
    timer.start();
    leftPress(powerSwitch);
    if (frameMs < 0) {
        QTimer::singleShot(5000, &shown, &QEventLoop::quit);
        shown.exec();
    }
    window.onPainted = nullptr;
    QApplication::processEvents(); // what else the press left pending, untimed
    return frameMs;
}

double flowMapSweepMs()
{
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    const size_t bytes = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    return bench::medianMs(25, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[0] = to[bytes - 1];
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 9;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(500, 20);
    const std::string file = program.home() + "/large.lad";
    if (!bench::saveDiagramTo(file)) return 1;
    relaywright::OpenDiagram(file);
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1280, 900);
    main.SetSplitScreen(0);
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    main.ResizeDiagramWindows(false, true);
    relaywright::RedrawDiagramWindows();
    QApplication::processEvents();
    auto* powerSwitch = main.findChild<QWidget*>(QStringLiteral("imgPowerSwitchImage0"));
    if (!powerSwitch) return 1;
    relaywright::DiagramSurfaceWidget& window = main.picwindow(0);

    std::vector<double> ons, offs;
    double sweepMs = 0;
    int switched = 0;
    for (int i = 0; i < repeats; ++i) {
        ons.push_back(pressToFrameMs(*powerSwitch, window, 1));
        switched += GETGLBPOWERSWITCH() == 1;
        if (i == 0) sweepMs = flowMapSweepMs();
        if (i == 0 && argc > 2) main.grab().save(QString::fromLocal8Bit(argv[2]));
        offs.push_back(pressToFrameMs(*powerSwitch, window, 0));
        switched += GETGLBPOWERSWITCH() == 0;
    }
    std::vector<double> engine;
    for (int i = 0; i < repeats; ++i) {
        engine.push_back(bench::secondsOf(1, [&] { bench::powerOn(diagram); }) * 1e3);
        bench::powerOff(diagram);
    }
    const double onMs = bench::median(ons), offMs = bench::median(offs), engineMs = bench::median(engine);
    const bool everyPressSwitched = switched == 2 * repeats;
    const QSize size = window.size();
    std::printf("500 x 20 in the program, window 0 %dx%d, median of %d; every press switched: %s\n", size.width(),
                size.height(), repeats, everyPressSwitched ? "yes" : "NO");
    bench::printLoadAverage();
    bench::printFigure("power-on, press to power frame", onMs, "ms", onMs / sweepMs, "sweeps", "< 20 ms",
                       onMs >= 0 && onMs < 20.0);
    bench::printFigure("engine's power-on alone", engineMs, "ms", engineMs / sweepMs, "sweeps", "< press to frame",
                       engineMs < onMs);
    bench::printFigure("power-off, press to frame", offMs, "ms", offMs / sweepMs, "sweeps", "< 20 ms",
                       offMs >= 0 && offMs < 20.0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return everyPressSwitched ? 0 : 1;
}
