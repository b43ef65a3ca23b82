// The program's start-up, from the launch of its process to the first
// painted frame of diagram window 0: the benchmark starts itself again as a
// child (on the X server when there is one, else offscreen; it says which),
// which starts the program and says when the frame is painted; a figure is
// the time from the launch to that word. A first start runs in an empty home
// (the data root made and filled), a warm start in a home a start has filled
// before; each figure is the median of the starts (at least 5), beside a
// 64 MiB memcpy (the median of 5 copies, each timed alone) measured in the
// same run. Goals, on an X server (offscreen the figures are printed but not
// judged): a warm start under 0.5 s, a first start under 1 s and within 2 x
// a warm start; a child whose window never paints fails the run. The last
// warm child then lets the program idle for 5 seconds with the pointer
// resting on diagram window 0 and reports its CPU (goal: none, under
// bench::kIdleCpuReachPercent, the measure's reach), its timer ticks and its
// poll ticks meanwhile (goal 0 and 0).
// startup_bench [starts]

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
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kChildSwitch = "--program";
constexpr const char* kIdleSwitch = "--idle";
constexpr const char* kShownWord = "shown";

// The child: the program in this process, to its first frame, then idle when
// asked; in the home folder given, else in an empty one of its own.
int runProgram(int argc, char* argv[])
{
    bench::choosePlatform();
    QTemporaryDir ownHome;
    const bool idleAsked = argc > 2 && std::strcmp(argv[2], kIdleSwitch) == 0;
    const QString home = argc > 3 ? QString::fromLocal8Bit(argv[3]) : ownHome.path();
    relaywright::testing::enterHome(home);
    QApplication app(argc, argv);
    const auto environment = bench::programEnvironment(argc, argv);

    QElapsedTimer timer;
    timer.start();
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    relaywright::HideSplashScreen(); // as a click on it would: its timer is no idle tick
    QEventLoop firstFrame;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &firstFrame, &QEventLoop::quit);
    bool painted = false;
    relaywright::mainWindow()->picwindow(0).onPainted = [&] {
        painted = true;
        firstFrame.quit();
    };
    relaywright::mainWindow()->picwindow(0).update();
    limit.start(5000);
    if (!painted) firstFrame.exec();
    limit.stop();
    if (!painted) return 1; // the parent sees no word: the window never showed
    std::printf("%s\n", kShownWord);
    std::fflush(stdout);
    const double inProcessMs = timer.nsecsElapsed() / 1e6;
    relaywright::mainWindow()->picwindow(0).onPainted = nullptr;
    if (!idleAsked) {
        relaywright::UnloadMainWindow();
        relaywright::ReleaseTempFolder();
        return 0;
    }
    bench::sayPlatform();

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
    bench::idleFor(500); // what the move asked for has run
    const int64_t ticksAfterMove = window.pollDriver().ticksRun();

    const bench::IdleFigure idle = bench::idleFor(5000);
    // The floor: the same process asleep in a bare poll() as long.
    const double floorBefore = bench::cpuSeconds();
    poll(nullptr, 0, 5000);
    const double floorPercent = (bench::cpuSeconds() - floorBefore) / 5.0 * 100.0;
    const int64_t restingTicks = window.pollDriver().ticksRun() - ticksAfterMove;

    std::printf("in the process, InitializeProgram to the first painted frame: %.1f ms\n", inProcessMs);
    const bool idleMet = idle.cpuPercent < bench::kIdleCpuReachPercent;
    std::printf("idle CPU over %.1f s: %.3f %% (goal under %.1f %%; asleep in a bare poll() as long: %.3f %%) %s\n",
                idle.seconds, idle.cpuPercent, bench::kIdleCpuReachPercent, floorPercent,
                bench::verdictOnXServer(idleMet));
    std::printf("timer ticks while idle: %ld (goal 0) %s%s%s\n", idle.timerTicks,
                idle.timerTicks == 0 ? "met" : "MISSED", idle.timerTicks == 0 ? "" : "; to ",
                idle.tickReceivers.c_str());
    std::printf("poll ticks: %lld for the move onto diagram window 0, %lld while the pointer rested there "
                "(goal 0) %s\n",
                static_cast<long long>(ticksAfterMove), static_cast<long long>(restingTicks),
                restingTicks == 0 ? "met" : "MISSED");
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return idle.timerTicks == 0 && restingTicks == 0 && (idleMet || !bench::onXServer()) ? 0 : 1;
}

// Launches the child and answers the milliseconds to its word that the
// window is shown (-1 when it never came), with what it printed after it.
double launchToShownMs(const QStringList& arguments, QByteArray& rest, int& exitCode)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    program.start(QCoreApplication::applicationFilePath(), arguments);
    double shownMs = -1;
    rest.clear();
    while (program.waitForReadyRead(30000)) {
        rest += program.readAll();
        if (shownMs < 0 && rest.contains(kShownWord)) {
            shownMs = timer.nsecsElapsed() / 1e6;
            rest.remove(0, rest.indexOf('\n') + 1);
        }
    }
    program.waitForFinished(30000);
    rest += program.readAll();
    exitCode = program.exitCode();
    return shownMs;
}

// Whether the children run on an X server: the platform they choose
// (bench::choosePlatform) from this process's environment.
bool childOnXServer()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() ? !qEnvironmentVariableIsEmpty("DISPLAY") : platform.startsWith("xcb");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0) return runProgram(argc, argv);

    QCoreApplication app(argc, argv);
    const int starts = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    const double referenceMs = bench::memcpySweepMedianMs();
    QByteArray rest;
    int exitCode = 0;
    std::vector<double> firsts, warms;
    for (int i = 0; i < starts; ++i) firsts.push_back(launchToShownMs({kChildSwitch, "--shown"}, rest, exitCode));
    QTemporaryDir warmHome;
    const QStringList warm{kChildSwitch, "--shown", warmHome.path()};
    launchToShownMs(warm, rest, exitCode); // fills the home, not timed
    for (int i = 0; i < starts; ++i) warms.push_back(launchToShownMs(warm, rest, exitCode));
    const bool shown = std::ranges::none_of(firsts, [](double ms) { return ms < 0; }) &&
                       std::ranges::none_of(warms, [](double ms) { return ms < 0; });
    if (!shown) {
        std::fprintf(stderr, "startup_bench: the program did not always show its window\n");
        return 1;
    }
    const double firstMs = bench::median(firsts), warmMs = bench::median(warms);
    launchToShownMs({kChildSwitch, kIdleSwitch, warmHome.path()}, rest, exitCode);
    const bool onX = childOnXServer();
    const auto verdict = [&](bool met) {
        return !onX ? "not at the goal's conditions (no X server)" : met ? "met" : "MISSED";
    };
    std::printf("launch to the window shown, median of %d starts each\n", starts);
    bench::printLoadAverage();
    const bool firstMet = firstMs < 1000 && firstMs < 2 * warmMs, warmMet = warmMs < 500;
    bench::printFigureVerdict("first start (empty home)", firstMs, "ms", firstMs / referenceMs, "sweeps",
                              "< 1 s, < 2 x warm", verdict(firstMet));
    bench::printFigureVerdict("warm start", warmMs, "ms", warmMs / referenceMs, "sweeps", "< 0.5 s", verdict(warmMet));
    std::printf("(reference: 64 MiB memcpy %.2f ms, median of 5)\n%s", referenceMs, rest.constData());
    return exitCode;
}
