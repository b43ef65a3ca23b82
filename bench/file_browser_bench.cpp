// Opens the file browser for a project (mode 34) on a folder of 10,000
// diagram files and times it until every file is listed, beside a QDir
// listing of the same folder measured in the same run. The longest time the
// window's event loop was held up meanwhile is reported too: the browser
// lists on a thread of its own, so the window keeps answering.
// file_browser_bench [repeats] [files]

#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/settings/settings_ini.h"
#include "bench/bench_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = bench::Clock;
constexpr double kLayoutMs = 500; // watched after the listing arrived

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Opening {
    double listedMs = 0;  // from Setup to the last file listed
    double stallMs = 0;   // the longest pass of the event loop meanwhile and while laid out
    double prepareMs = 0; // Setup's own steps before the window shows
};

Opening openBrowser(const QString& folder, int files)
{
    Opening opening;
    const auto start = Clock::now();
    relaywright::frmLoad browser;
    browser.prepare(relaywright::browsermode::kOpenProject, folder.toStdString(), "", 0, 0);
    browser.show();
    auto last = Clock::now();
    opening.prepareMs = msBetween(start, last);
    while (!browser.File1->isListed() || browser.File1->count() < files) {
        QApplication::processEvents();
        const auto now = Clock::now();
        opening.stallMs = std::max(opening.stallMs, msBetween(last, now));
        last = now;
        if (msBetween(start, now) > 60000) {
            std::fprintf(stderr, "file_browser_bench: %d of %d files listed after a minute\n",
                         browser.File1->count(), files);
            std::exit(1);
        }
    }
    opening.listedMs = msBetween(start, last);
    // The views lay a big listing out a batch at a time after it arrives.
    const auto listed = last;
    while (msBetween(listed, last) < kLayoutMs) {
        QApplication::processEvents();
        const auto now = Clock::now();
        opening.stallMs = std::max(opening.stallMs, msBetween(last, now));
        last = now;
    }
    browser.close();
    return opening;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings, folder;
    relaywright::SetSettingsFolder(settings.path().toStdString());
    for (int i = 0; i < files; ++i) {
        QFile file(folder.filePath(QStringLiteral("diagram_%1.lad").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly)) return 1;
    }

    std::vector<double> references;
    const auto listWithQDir = [&] {
        const auto start = Clock::now();
        const QStringList names = QDir(folder.path()).entryList({QStringLiteral("*.LAD")}, QDir::Files);
        references.push_back(msBetween(start, Clock::now()));
        if (names.size() != files) std::exit(1);
    };
    std::printf("file browser (mode 34) on a folder of %d files, median of %d\n", files, repeats);
    bench::printLoadAverage();
    // The view style the browser opens with is the one the last one closed with.
    for (const int style :
         {relaywright::viewstyle::kDetails, relaywright::viewstyle::kLargeIcons, relaywright::viewstyle::kList}) {
        relaywright::WriteIniValue(relaywright::MainSettingsFile(), "Browser", "ViewStyle",
                                   relaywright::iniIntText(style));
        std::vector<double> listed, stalls, prepares;
        for (int i = 0; i < repeats; ++i) {
            listWithQDir();
            const Opening opening = openBrowser(folder.path(), files);
            listed.push_back(opening.listedMs);
            stalls.push_back(opening.stallMs);
            prepares.push_back(opening.prepareMs);
        }
        const double open = bench::median(listed), stall = bench::median(stalls), prepare = bench::median(prepares);
        const double reference = bench::median(references);
        std::printf("view style %s\n", relaywright::viewStyleName(style));
        bench::printFigure("open until all listed", open, "ms", open / reference, "QDir", "< 1000 ms", open < 1000.0);
        bench::printFigure("longest event-loop pass", stall, "ms", stall / reference, "QDir", "< 50 ms", stall < 50.0);
        bench::printFigure("Setup before showing", prepare, "ms", prepare / reference, "QDir", "< 100 ms",
                           prepare < 100.0);
    }
    const double reference = bench::median(references);
    bench::printFigure("QDir listing of the folder", reference, "ms", 1.0, "QDir", "-", true);
    relaywright::SetSettingsFolder("");
    return 0;
}
