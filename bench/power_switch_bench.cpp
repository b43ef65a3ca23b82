// The power switch in the running program: the generated 500-rung x
// 20-column diagram opened in the started program (offscreen unless a
// platform is set), a left press on the switch picture, and the time from
// the press to the last frame of diagram window 0 it paints (the events the
// press left pending run too), for the power-on and the power-off after it.
// The reference is a memcpy sweep of the diagram's flow-test map measured in
// the same run; beside it the engine's part of the power-on alone
// (bench::powerOn), so the program's share shows.
// power_switch_bench [repeats] [picture.png]
// With a picture name it also saves the main window after the first
// power-on.

#include "app/mainwindow/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

// Milliseconds from the press to the last frame window 0 painted for it; -1
// when it painted none.
double pressToFrameMs(QWidget& powerSwitch, relaywright::DiagramSurfaceWidget& window)
{
    QElapsedTimer timer;
    double lastFrameMs = -1;
    window.onPainted = [&] { lastFrameMs = timer.nsecsElapsed() / 1e6; };
    timer.start();
    leftPress(powerSwitch);
    QApplication::processEvents(); // what the press left pending
    window.onPainted = nullptr;
    return lastFrameMs;
}

double flowMapSweepMs()
{
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    const size_t bytes = static_cast<size_t>(lastRow + 1) * static_cast<size_t>(lastColumn + 1) * sizeof(int64_t);
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    return 1e3 / bench::timesPerSecond(0.25, 16, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[0] = to[bytes - 1];
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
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
        ons.push_back(pressToFrameMs(*powerSwitch, window));
        switched += GETGLBPOWERSWITCH() == 1;
        if (i == 0) sweepMs = flowMapSweepMs();
        if (i == 0 && argc > 2) main.grab().save(QString::fromLocal8Bit(argv[2]));
        offs.push_back(pressToFrameMs(*powerSwitch, window));
        switched += GETGLBPOWERSWITCH() == 0;
    }
    std::vector<double> engine;
    for (int i = 0; i < repeats; ++i) {
        engine.push_back(bench::secondsOf(1, [&] { bench::powerOn(diagram); }) * 1e3);
        bench::powerOff(diagram);
    }
    const double onMs = median(ons), offMs = median(offs), engineMs = median(engine);
    const bool everyPressSwitched = switched == 2 * repeats;
    const QSize size = window.size();
    std::printf("500 x 20 in the program, window 0 %dx%d, median of %d; every press switched: %s\n", size.width(),
                size.height(), repeats, everyPressSwitched ? "yes" : "NO");
    bench::printFigure("power-on, press to frame", onMs, "ms", onMs / sweepMs, "sweeps", "< 20 ms",
                       onMs >= 0 && onMs < 20.0);
    bench::printFigure("engine's power-on alone", engineMs, "ms", engineMs / sweepMs, "sweeps", "(reference)", true);
    bench::printFigure("power-off, press to frame", offMs, "ms", offMs / sweepMs, "sweeps", "(no target)", offMs >= 0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return everyPressSwitched ? 0 : 1;
}
