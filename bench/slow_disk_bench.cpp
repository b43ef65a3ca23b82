// A home folder on a slow disk or a network share: the program's warm start to
// its first painted frame, a Ctrl+S of a small diagram in the home folder
// after one edit (checked to have written the file again; goal: at most 30
// calls' delay more than local), and its end through File > Exit (the
// settings written, the temporary files removed), with the home folder on a slowed
// file system beside the same on the local disk, in one run. The slowed file
// system is the preloaded shim bench/slow_folder_shim.cpp: it adds a fixed
// delay to every call on a path under the home folder and on files opened
// there (FUSE needs a mount this sandbox may refuse). Each figure is the
// median of the runs (at least 3); the shim counts the calls, so each line
// says how many calls under the home folder the delay applied to. The child
// checks its work: the window painted and the end wrote the main settings
// file again; a child that did not fails the run. Goal: on the slowed disk a
// start and an end each cost at most 300 calls' delay more than on the local
// disk (a start that checked every shipped file, or an end that wrote the
// settings key by key, cost several times that).
// slow_disk_bench [runs] [delay microseconds]

#include "app/commands/commands_services.h"
#include "app/files/file_routines.h"
#include "app/files/temp_folder_lock.h"
#include "app/display/diagram_modified.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_saving.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "app/startup/splash_screen.h"
#include "app/startup/startup.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kChildSwitch = "--program";
constexpr int kCallsGoal = 300;

// The child: the program in this process in the home folder given, to its
// first painted frame, then File > Exit. Prints "shown", then "ended <ms>"
// once the end is done and the settings file written again.
int runProgram(int argc, char* argv[])
{
    bench::choosePlatform();
    const QString home = QString::fromLocal8Bit(argv[2]);
    qputenv("HOME", home.toUtf8());
    relaywright::testing::answerFirstStartQuestions(home);
    QApplication app(argc, argv);
    auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    environment.setCurrentFolder = false;
    environment.arguments.clear();
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    relaywright::HideSplashScreen();
    QEventLoop firstFrame;
    bool painted = false;
    relaywright::mainWindow()->picwindow(0).onPainted = [&] {
        painted = true;
        firstFrame.quit();
    };
    relaywright::mainWindow()->picwindow(0).update();
    QTimer::singleShot(60000, &firstFrame, &QEventLoop::quit);
    if (!painted) firstFrame.exec();
    if (!painted) return 1; // the parent sees no word: the window never showed
    relaywright::mainWindow()->picwindow(0).onPainted = nullptr;
    std::printf("shown\n");
    std::fflush(stdout);

    // Ctrl+S of "small.LAD" in the home folder after one edit (the file
    // saved there once first, untimed, as the project the program holds).
    const std::string home8 = home.toLocal8Bit().toStdString() + "/";
    bench::buildLargeDiagram(10, 8);
    if (relaywright::SaveDiagramToPath(home8, "small.LAD") != 0) return 1;
    const std::optional<relaywright::FileStamp> unsaved = relaywright::FileStampOf(home8 + "small.LAD");
    relaywright::SetDiagramModified();
    QElapsedTimer saveTimer;
    saveTimer.start();
    const int32_t saved = relaywright::SaveDiagramToPath(home8, "small.LAD"); // Ctrl+S
    const double saveMs = saveTimer.nsecsElapsed() / 1e6;
    if (saved != 0 || !bench::writtenSince(home8 + "small.LAD", unsaved)) return 1;
    std::printf("saved %.1f\n", saveMs);
    std::fflush(stdout);

    // An option the session changed: the end has the main settings file to write.
    relaywright::programSettings().logMaxLines[0] += 1;
    const std::string settings = relaywright::MainSettingsFile();
    const std::optional<relaywright::FileStamp> before = relaywright::FileStampOf(settings);
    QElapsedTimer timer;
    timer.start();
    relaywright::CloseMainWindow(); // File > Exit
    if (relaywright::mainWindow()->isVisible()) QApplication::exec();
    relaywright::MainWindowUnload();
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    const double endMs = timer.nsecsElapsed() / 1e6;
    if (!bench::writtenSince(settings, before)) return 1; // no "ended": the settings were not written
    std::printf("ended %.1f\n", endMs);
    return 0;
}

struct Run {
    double startMs = -1; // launch to the window shown
    double saveMs = -1;  // Ctrl+S of small.LAD after one edit
    double endMs = -1;   // File > Exit to the end done
    long calls = 0;      // calls under the home folder, the whole run
};

// One child in `home`, the shim preloaded with `delayUs`.
Run runChild(const QString& shim, const QString& home, long delayUs, const QString& countFile)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), shim);
    environment.insert(QStringLiteral("RW_SLOW_FOLDER"), home);
    environment.insert(QStringLiteral("RW_SLOW_DELAY_US"), QString::number(delayUs));
    environment.insert(QStringLiteral("RW_SLOW_COUNT_FILE"), countFile);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    program.start(QCoreApplication::applicationFilePath(), {kChildSwitch, home});
    Run run;
    QByteArray output;
    while (program.waitForReadyRead(120000)) {
        output += program.readAll();
        if (run.startMs < 0 && output.contains("shown")) run.startMs = timer.nsecsElapsed() / 1e6;
    }
    program.waitForFinished(120000);
    output += program.readAll();
    if (const qsizetype saved = output.indexOf("saved "); saved >= 0)
        run.saveMs = output.mid(saved + 6).split('\n').front().toDouble();
    const qsizetype ended = output.indexOf("ended ");
    if (ended >= 0 && program.exitCode() == 0) run.endMs = output.mid(ended + 6).split('\n').front().toDouble();
    QFile count(countFile);
    if (count.open(QIODevice::ReadOnly)) run.calls = count.readAll().trimmed().toLong();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], kChildSwitch) == 0) return runProgram(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = std::max(3, argc > 1 ? std::atoi(argv[1]) : 3);
    const long delayUs = argc > 2 ? std::atol(argv[2]) : 5000;
    const QString shim = QCoreApplication::applicationDirPath() + QStringLiteral("/libslow_folder_shim.so");
    if (!QFile::exists(shim)) {
        std::fprintf(stderr, "slow_disk_bench: %s is missing\n", qPrintable(shim));
        return 1;
    }
    QTemporaryDir scratch;
    const QString countFile = scratch.filePath(QStringLiteral("calls"));
    // One home for each disk, filled by a first start that is not timed.
    QTemporaryDir localHome, slowHome;
    runChild(shim, localHome.path(), 0, countFile);
    runChild(shim, slowHome.path(), 0, countFile);
    std::vector<double> localStarts, localEnds, slowStarts, slowEnds, localSaves, slowSaves;
    std::vector<double> localCalls, slowCalls;
    for (int i = 0; i < runs; ++i) {
        for (const bool slow : {false, true}) {
            const Run run = runChild(shim, slow ? slowHome.path() : localHome.path(), slow ? delayUs : 0, countFile);
            if (run.startMs < 0 || run.saveMs < 0 || run.endMs < 0) {
                std::fprintf(stderr, "slow_disk_bench: a run did not show its window or did not end cleanly\n");
                return 1;
            }
            (slow ? slowStarts : localStarts).push_back(run.startMs);
            (slow ? slowEnds : localEnds).push_back(run.endMs);
            (slow ? slowSaves : localSaves).push_back(run.saveMs);
            (slow ? slowCalls : localCalls).push_back(static_cast<double>(run.calls));
        }
    }
    const double delayMs = delayUs / 1000.0;
    const double localStart = bench::median(localStarts), slowStart = bench::median(slowStarts);
    const double localEnd = bench::median(localEnds), slowEnd = bench::median(slowEnds);
    std::printf("warm start to the window shown and File > Exit to the end, median of %d runs each; home folder "
                "slowed by %.1f ms a call (%.0f calls under it a run) against the local disk\n",
                runs, delayMs, bench::median(slowCalls));
    bench::printLoadAverage();
    const double goalMs = kCallsGoal * delayMs;
    bench::printFigure("warm start, slowed home", slowStart, "ms", slowStart / localStart, "local starts",
                       "at most 300 calls' delay more than local", slowStart - localStart <= goalMs);
    const double localSave = bench::median(localSaves), slowSave = bench::median(slowSaves);
    bench::printFigure("Ctrl+S of small.LAD after one edit, slowed home", slowSave, "ms",
                       slowSave / std::max(localSave, 0.1), "local saves", "at most 30 calls' delay more than local",
                       slowSave - localSave <= 30 * delayMs);
    bench::printFigure("File > Exit, slowed home", slowEnd, "ms", slowEnd / std::max(localEnd, 0.1), "local ends",
                       "at most 300 calls' delay more than local", slowEnd - localEnd <= goalMs);
    std::printf("(local disk: start %.1f ms, Ctrl+S %.1f ms, end %.1f ms)\n", localStart, localSave, localEnd);
    return 0;
}
