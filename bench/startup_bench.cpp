// Starts the program in this process (fresh data root, offscreen unless a
// platform is set) to its first painted frame of diagram window 0, then lets
// it idle for 5 seconds and reports the CPU it used. The reference beside the
// start-up time is a 64 MiB memcpy sweep measured in the same run.

#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "bench/program_bench_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);

    const double referenceMs = bench::memcpySweepMs();
    auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    environment.setCurrentFolder = false;

    QElapsedTimer timer;
    timer.start();
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    QEventLoop firstFrame;
    relaywright::mainWindow()->picwindow(0).onPainted = [&] { firstFrame.quit(); };
    relaywright::mainWindow()->picwindow(0).update();
    QTimer::singleShot(5000, &firstFrame, &QEventLoop::quit);
    firstFrame.exec();
    const double startMs = timer.nsecsElapsed() / 1e6;
    relaywright::mainWindow()->picwindow(0).onPainted = nullptr;

    // The pointer comes to rest over diagram window 0: one tick for the move,
    // then none while it rests.
    relaywright::frmmain& window = *relaywright::mainWindow();
    QApplication::setActiveWindow(&window);
    QWidget& surface = window.picwindow(0);
    const QPoint centre(surface.width() / 2, surface.height() / 2);
    QMouseEvent rest(QEvent::MouseMove, QPointF(centre), QPointF(surface.mapToGlobal(centre)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &rest);
    QApplication::processEvents();
    const int64_t ticksAfterMove = window.pollDriver().ticksRun();

    const bench::IdleFigure idle = bench::idleFor(5000);

    std::printf("start-up to first painted frame: %.1f ms (reference: 64 MiB memcpy %.1f ms)\n", startMs,
                referenceMs);
    std::printf("idle CPU over %.1f s: %.2f %% (goal under 1 %%)\n", idle.seconds, idle.cpuPercent);
    std::printf("poll ticks: %lld for the move onto diagram window 0, %lld while the pointer rested there (goal 0)\n",
                static_cast<long long>(ticksAfterMove),
                static_cast<long long>(window.pollDriver().ticksRun() - ticksAfterMove));
    relaywright::UnloadMainWindow();
    return 0;
}
