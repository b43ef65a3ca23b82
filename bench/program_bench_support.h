#pragma once
// What the benchmarks that start the whole program share: a home folder of
// their own, the offscreen platform unless one is set, messages (a font this
// system lacks, say) counted instead of waited on, a plain copy of a file as
// the reference for file figures, the open of a file to its first frame, and
// the process's CPU time with the memcpy sweep the idle figures are printed
// beside.

#include "app/dialogs/message_box.h"
#include "app/files/file_routines.h"
#include "app/files/temp_folder_lock.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup.h"
#include "bench/bench_support.h"
#include "shared/process_memory.h"
#include "tests/app/first_start_answers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace bench {

// The X server when there is one (DISPLAY set), else offscreen; a platform
// set in QT_QPA_PLATFORM stands.
inline void choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
}

// Which platform the figures were measured on.
inline void sayPlatform()
{
    const QByteArray display = qgetenv("DISPLAY");
    std::printf("platform: %s%s%s\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("xcb") ? " on the X server " : " (no X server)",
                QGuiApplication::platformName() == QLatin1String("xcb") ? display.constData() : "");
    std::fflush(stdout);
}

// The start-up environment main() makes, but with the current folder kept
// and no file to open: the command line is the benchmark's own.
inline relaywright::StartupEnvironment programEnvironment(int argc, char** argv)
{
    auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    environment.setCurrentFolder = false;
    environment.arguments.clear();
    environment.givenArguments.clear();
    return environment;
}

class ProgramRun {
public:
    ProgramRun(int& argc, char** argv) : argc_(argc), argv_(argv)
    {
        rw::keepFreedMemory(); // as the program's main() does
        choosePlatform();
        relaywright::testing::enterHome(home_.path());
        app_ = std::make_unique<QApplication>(argc, argv);
        relaywright::SetProgramMessageHandler([this](const relaywright::ProgramMessage& message) {
            ++messages_;
            return relaywright::ProgramMessageAnswer{relaywright::messageDefaultResult(message.flags), 0};
        });
    }

    // The main window goes while the application object lives, on every path
    // out of a benchmark (a failed one too); the temp folder's lock goes before
    // the home folder that holds it.
    ~ProgramRun()
    {
        relaywright::UnloadMainWindow();
        relaywright::ReleaseTempFolder();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program with no file to open: the arguments are the benchmark's own.
    bool start()
    {
        sayPlatform();
        const bool ready = relaywright::InitializeProgram(programEnvironment(argc_, argv_)) ==
                           relaywright::StartupResult::Ready;
        relaywright::HideSplashScreen(); // as a click on it would: its timer is no idle tick
        return ready;
    }

    std::string home() const { return home_.path().toStdString(); }
    int messages() const { return messages_; }

private:
    int argc_;
    char** argv_;
    QTemporaryDir home_;
    std::unique_ptr<QApplication> app_;
    int messages_ = 0;
};

// Milliseconds from OpenDiagram to the first painted frame of diagram window 0;
// -1 when the file did not load or no frame came within 5 s.
inline double openToFirstFrameMs(const std::string& path)
{
    relaywright::DiagramSurfaceWidget& window = relaywright::mainWindow()->picwindow(0);
    QEventLoop painted;
    bool framePainted = false;
    window.onPainted = [&] {
        framePainted = true;
        painted.quit();
    };
    relaywright::LoadedFileVersion() = 0; // set again only by a load that succeeds
    QElapsedTimer timer;
    timer.start();
    relaywright::OpenDiagram(path);
    window.update();
    QTimer::singleShot(5000, &painted, &QEventLoop::quit);
    if (!framePainted) painted.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.onPainted = nullptr;
    return framePainted && relaywright::LoadedFileVersion() > 0 ? ms : -1;
}

// Runs at once the poll tick a change posted (every redraw asks for one, to
// see what now lies under the pointer), as the event loop would next: what a
// user waits for ends with it. Answers whether a tick ran.
inline bool runPostedTick(relaywright::frmmain& window)
{
    relaywright::DiagramPollDriver& driver = window.pollDriver();
    const int64_t before = driver.ticksRun();
    QCoreApplication::sendPostedEvents(&driver, QEvent::MetaCall);
    return driver.ticksRun() > before;
}

// The time of one plain copy of the file, in milliseconds.
inline double fileCopyMs(const std::string& from, const std::string& to)
{
    return secondsOf(1, [&] {
               std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
           }) *
           1e3;
}

// The CPU time (user and system) the process used so far, in seconds.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Whether `receiver` is a cache of Qt's own that ages its entries on a timer
// of its own (the font cache every 10 s while it holds more than its least
// size, the pixmap cache once after use): no program timer, so counted apart.
inline bool isQtCacheUpkeep(const QObject* receiver)
{
    const char* name = typeid(*receiver).name();
    return std::strstr(name, "QFontCache") != nullptr || std::strstr(name, "QPMCache") != nullptr;
}

// Counts the timer events every object of the process receives while it
// lives, but those of the one timer it is told to leave out; Qt's cache
// upkeep is counted apart. `receivers` names who got the counted ones.
class TimerTicks : public QObject {
public:
    explicit TimerTicks(const QObject* leftOut) : leftOut_(leftOut)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    long count() const { return count_; }
    long qtUpkeep() const { return qtUpkeep_; }
    const std::string& receivers() const { return receivers_; }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || receiver == leftOut_) return false;
        if (isQtCacheUpkeep(receiver)) {
            ++qtUpkeep_;
            return false;
        }
        ++count_;
        // Named once: a tick of a timer already seen costs the measure nothing more.
        if (std::find(seen_.begin(), seen_.end(), receiver) != seen_.end()) return false;
        seen_.push_back(receiver);
        const std::string name = std::string(receiver->metaObject()->className()) + " \"" +
                                 receiver->objectName().toStdString() + "\"";
        if (receivers_.find(name) == std::string::npos) receivers_ += (receivers_.empty() ? "" : ", ") + name;
        return false;
    }

private:
    const QObject* leftOut_;
    long count_ = 0;
    long qtUpkeep_ = 0;
    std::vector<const QObject*> seen_;
    std::string receivers_;
};

// The event loop left to itself for `ms`: how long it ran, in seconds, the
// share of that time the process used the CPU, in percent, and the timer
// ticks of the program meanwhile (the timer that ends the wait left out),
// with Qt's cache upkeep apart.
struct IdleFigure {
    double seconds = 0;
    double cpuPercent = 0;
    long timerTicks = 0;
    long qtUpkeepTicks = 0;
    std::string tickReceivers = {}; // who got the timer ticks counted
};
inline IdleFigure idleFor(int ms)
{
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    // A loop of its own: quitting the application's would close its windows.
    QEventLoop loop;
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    const TimerTicks ticks(&end);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    end.start(ms);
    loop.exec();
    const double seconds = idle.nsecsElapsed() / 1e9;
    return {seconds, 100.0 * (cpuSeconds() - cpuBefore) / seconds, ticks.count(), ticks.qtUpkeep(), ticks.receivers()};
}

// The idle program does no work: what a few seconds' measure still shows of a
// sleeping process (the wake-up of the timer that ends the wait, the
// scheduling of a loaded host) stays under this share of a core. The goals
// of "no CPU" and "no more CPU" are judged against it.
constexpr double kIdleCpuReachPercent = 0.1;

// The sum of several idle figures.
inline IdleFigure& operator+=(IdleFigure& sum, const IdleFigure& part)
{
    const double cpuSecondsOfBoth = sum.cpuPercent * sum.seconds + part.cpuPercent * part.seconds;
    sum.seconds += part.seconds;
    sum.cpuPercent = sum.seconds > 0 ? cpuSecondsOfBoth / sum.seconds : 0;
    sum.timerTicks += part.timerTicks;
    sum.qtUpkeepTicks += part.qtUpkeepTicks;
    if (sum.tickReceivers.find(part.tickReceivers) == std::string::npos)
        sum.tickReceivers += (sum.tickReceivers.empty() || part.tickReceivers.empty() ? "" : ", ") + part.tickReceivers;
    return sum;
}

// The event loop left to itself in `slices` slices of `sliceMs` one after the
// other: their sum (every tick of all of them) and the median of the slices'
// CPU shares, the figure of a goal judged on the median of repeats.
struct SlicedIdle {
    IdleFigure whole;
    double medianCpuPercent = 0;
};
inline SlicedIdle idleInSlices(int slices, int sliceMs)
{
    SlicedIdle idle;
    std::vector<double> shares;
    for (int slice = 0; slice < slices; ++slice) {
        const IdleFigure part = idleFor(sliceMs);
        shares.push_back(part.cpuPercent);
        idle.whole += part;
    }
    idle.medianCpuPercent = median(shares);
    return idle;
}

// The time of one 64 MiB memcpy, in milliseconds.
inline double memcpySweepMs()
{
    std::vector<char> from(64 << 20, 1), to(64 << 20);
    QElapsedTimer timer;
    timer.start();
    std::memcpy(to.data(), from.data(), from.size());
    const double ms = timer.nsecsElapsed() / 1e6;
    if (to[12345] != 1) std::abort();
    return ms;
}

// The median of `runs` (at least 5) 64 MiB memcpy sweeps, each timed alone:
// the buffers are made and freed outside the timing.
inline double memcpySweepMedianMs(int runs = 5)
{
    std::vector<double> times;
    for (int i = 0; i < std::max(runs, 5); ++i) times.push_back(memcpySweepMs());
    return median(times);
}

// Whether the program runs on an X server (the conditions of the goals that
// name one), not offscreen.
inline bool onXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The verdict of a goal measured on an X server: met or MISSED there, else
// the figure stands but is not judged.
inline const char* verdictOnXServer(bool met)
{
    if (!onXServer()) return "not at the goal's conditions (no X server)";
    return met ? "met" : "MISSED";
}

// The process id of the X server that DISPLAY names (":N" among its
// arguments, its program named X...), or 0 when none is found on this host.
inline int xServerPid()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() || display.front() != ':') return 0;
    const std::string wanted = display.left(display.indexOf('.') < 0 ? display.size() : display.indexOf('.'))
                                   .toStdString();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
        if (arguments.empty()) continue;
        const std::string program = std::filesystem::path(arguments.front()).filename().string();
        if (program.rfind('X', 0) != 0) continue;
        if (std::find(arguments.begin() + 1, arguments.end(), wanted) != arguments.end()) return std::stoi(name);
    }
    return 0;
}

// The CPU time process `pid` used so far, in seconds: the time on a CPU of
// each of its threads as the scheduler counts it, to the nanosecond
// (/proc/<pid>/task/<tid>/schedstat); -1 when it cannot be read. (The
// user and system times of /proc/<pid>/stat count in clock ticks, 10 ms: half
// a percent of a core over a slice of 2 s.)
inline double processCpuSeconds(int pid)
{
    if (pid <= 0) return -1;
    std::error_code error;
    double nanoseconds = 0;
    bool read = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (!(in >> onCpu)) continue;
        nanoseconds += onCpu;
        read = true;
    }
    return !error && read ? nanoseconds / 1e9 : -1;
}

// Whether the file at `path` was written since `before` was taken: it is
// there, not empty, and a new file or changed since (its stamp differs).
inline bool writtenSince(const std::string& path, const std::optional<relaywright::FileStamp>& before)
{
    const std::optional<relaywright::FileStamp> now = relaywright::FileStampOf(path);
    return now && now->size > 0 && now != before;
}

} // namespace bench
