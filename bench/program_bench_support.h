#pragma once
// What the benchmarks that start the whole program share: a home folder of
// their own, the offscreen platform unless one is set, messages (a font this
// system lacks, say) counted instead of waited on, a plain copy of a file as
// the reference for file figures, the open of a file to its first frame, and
// the process's CPU time with the memcpy sweep the idle figures are printed
// beside.

#include "app/dialogs/message_box.h"
#include "app/files/temp_folder_lock.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup.h"
#include "bench/bench_support.h"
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

class ProgramRun {
public:
    ProgramRun(int& argc, char** argv) : argc_(argc), argv_(argv)
    {
        choosePlatform();
        qputenv("HOME", home_.path().toUtf8());
        relaywright::testing::answerFirstStartQuestions(home_.path());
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
        auto environment = relaywright::StartupEnvironment::ofProcess(argc_, argv_);
        environment.setCurrentFolder = false;
        environment.arguments.clear();
        const bool ready = relaywright::InitializeProgram(environment) == relaywright::StartupResult::Ready;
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

// Milliseconds from OpenDiagram to the first painted frame of diagram window 0.
inline double openToFirstFrameMs(const std::string& path)
{
    relaywright::DiagramSurfaceWidget& window = relaywright::mainWindow()->picwindow(0);
    QEventLoop painted;
    window.onPainted = [&] { painted.quit(); };
    QElapsedTimer timer;
    timer.start();
    relaywright::OpenDiagram(path);
    window.update();
    QTimer::singleShot(5000, &painted, &QEventLoop::quit);
    painted.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.onPainted = nullptr;
    return ms;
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
// upkeep is counted apart.
class TimerTicks : public QObject {
public:
    explicit TimerTicks(const QObject* leftOut) : leftOut_(leftOut)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    long count() const { return count_; }
    long qtUpkeep() const { return qtUpkeep_; }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || receiver == leftOut_) return false;
        ++(isQtCacheUpkeep(receiver) ? qtUpkeep_ : count_);
        return false;
    }

private:
    const QObject* leftOut_;
    long count_ = 0;
    long qtUpkeep_ = 0;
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
    return {seconds, 100.0 * (cpuSeconds() - cpuBefore) / seconds, ticks.count(), ticks.qtUpkeep()};
}

// The sum of several idle figures.
inline IdleFigure& operator+=(IdleFigure& sum, const IdleFigure& part)
{
    const double cpuSecondsOfBoth = sum.cpuPercent * sum.seconds + part.cpuPercent * part.seconds;
    sum.seconds += part.seconds;
    sum.cpuPercent = sum.seconds > 0 ? cpuSecondsOfBoth / sum.seconds : 0;
    sum.timerTicks += part.timerTicks;
    sum.qtUpkeepTicks += part.qtUpkeepTicks;
    return sum;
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

} // namespace bench
