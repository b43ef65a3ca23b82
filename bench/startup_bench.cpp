// Starts the program in this process (fresh data root, offscreen unless a
// platform is set) to its first painted frame of diagram window 0, then lets
// it idle for 5 seconds and reports the CPU it used. The reference beside the
// start-up time is a 64 MiB memcpy sweep measured in the same run.

#include "app/frame/startup.h"
#include "app/mainwindow/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double memcpySweepMs()
{
    std::vector<char> from(64 << 20, 1), to(64 << 20);
    QElapsedTimer timer;
    timer.start();
    std::memcpy(to.data(), from.data(), from.size());
    const double ms = timer.nsecsElapsed() / 1e6;
    if (to[12345] != 1) std::abort();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);

    const double referenceMs = memcpySweepMs();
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

    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);
    QApplication::exec();
    const double idleSeconds = idle.nsecsElapsed() / 1e9;
    const double cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / idleSeconds;

    std::printf("start-up to first painted frame: %.1f ms (reference: 64 MiB memcpy %.1f ms)\n", startMs,
                referenceMs);
    std::printf("idle CPU over %.1f s: %.2f %% (goal under 1 %%)\n", idleSeconds, cpuPercent);
    std::printf("poll ticks: %lld for the move onto diagram window 0, %lld while the pointer rested there (goal 0)\n",
                static_cast<long long>(ticksAfterMove),
                static_cast<long long>(window.pollDriver().ticksRun() - ticksAfterMove));
    relaywright::UnloadMainWindow();
    return 0;
}
