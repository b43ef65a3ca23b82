// The program's start-up, from the launch of its process to the first
// painted frame of diagram window 0: the benchmark starts itself again as a
// child (fresh data root, offscreen unless a platform is set), which starts
// the program and says when the frame is painted; the figure is the time
// from the launch to that word, beside a 64 MiB memcpy sweep measured in the
// same run. The child then lets the program idle for 5 seconds with the
// pointer resting on diagram window 0 and reports its CPU, its timer ticks
// and its poll ticks meanwhile (goal 0 and 0).

#include "app/files/temp_folder_lock.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup.h"
#include "bench/program_bench_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kChildSwitch = "--program";
constexpr const char* kShownWord = "shown";

// The child: the program in this process, to its first frame and idle.
int runProgram(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    relaywright::testing::answerFirstStartQuestions(home.path());
    QApplication app(argc, argv);
    auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    environment.setCurrentFolder = false;
    environment.arguments.clear();

    QElapsedTimer timer;
    timer.start();
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    relaywright::HideSplashScreen(); // as a click on it would: its timer is no idle tick
    QEventLoop firstFrame;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &firstFrame, &QEventLoop::quit);
    relaywright::mainWindow()->picwindow(0).onPainted = [&] { firstFrame.quit(); };
    relaywright::mainWindow()->picwindow(0).update();
    limit.start(5000);
    firstFrame.exec();
    limit.stop();
    std::printf("%s\n", kShownWord);
    std::fflush(stdout);
    const double inProcessMs = timer.nsecsElapsed() / 1e6;
    relaywright::mainWindow()->picwindow(0).onPainted = nullptr;

    // The pointer comes to rest over diagram window 0: one poll tick for the
    // move, then none while it rests.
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
    const int64_t restingTicks = window.pollDriver().ticksRun() - ticksAfterMove;

    std::printf("in the process, InitializeProgram to the first painted frame: %.1f ms\n", inProcessMs);
    std::printf("idle CPU over %.1f s: %.2f %% (goal under 1 %%)\n", idle.seconds, idle.cpuPercent);
    std::printf("timer ticks while idle: %ld (goal 0) %s\n", idle.timerTicks, idle.timerTicks == 0 ? "met" : "MISSED");
    std::printf("poll ticks: %lld for the move onto diagram window 0, %lld while the pointer rested there "
                "(goal 0) %s\n",
                static_cast<long long>(ticksAfterMove), static_cast<long long>(restingTicks),
                restingTicks == 0 ? "met" : "MISSED");
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return idle.timerTicks == 0 && restingTicks == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0) return runProgram(argc, argv);

    QCoreApplication app(argc, argv);
    const double referenceMs = bench::memcpySweepMs();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    program.start(QCoreApplication::applicationFilePath(), {kChildSwitch});
    double shownMs = -1;
    QByteArray rest;
    while (program.waitForReadyRead(30000)) {
        rest += program.readAll();
        if (shownMs < 0 && rest.contains(kShownWord)) {
            shownMs = timer.nsecsElapsed() / 1e6;
            rest.remove(0, rest.indexOf('\n') + 1);
        }
    }
    program.waitForFinished(30000);
    rest += program.readAll();
    if (shownMs < 0) {
        std::fprintf(stderr, "startup_bench: the program never showed its window\n");
        return 1;
    }
    bench::printFigure("launch to the window shown", shownMs, "ms", shownMs / referenceMs, "sweeps",
                       "(no target)", true);
    std::printf("(reference: 64 MiB memcpy %.1f ms)\n%s", referenceMs, rest.constData());
    return program.exitCode();
}
