// Times the open of a project whose notes hold a long pasted text (1 MB and
// 4 MB of plain lines, 11,500 of them) with the diagram shown, so the notes'
// pane lies behind a hidden tab: from OpenDiagram until the notes are built
// whole, laid out to their last paragraph (Qt lays a long text out a step
// at a time and reports its size only now and then, so a pause in the
// reports is no end) and their layout has settled (no new size reported for
// 200 ms of the program waiting), with the program's event loop running
// throughout.
// Beside it, measured the same way: a plain read of the notes' text from a
// file. Also the longest time the event loop was held by one step of the
// build or of the layout (the longest an input event waits), and, in opens
// of their own, a key pressed on the diagram right after the open, to its
// handling (any key finishes the build under way first). Each open must
// bring the notes back whole and laid out to their last paragraph, else the
// run fails.
// Goals: the open idle within 10 s, no step over 100 ms, the key under 100 ms.
// long_notes_bench [repeats]

#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "bench/autosave_timing.h"
#include "bench/bench_support.h"
#include "bench/program_bench_support.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace relaywright;

constexpr int kLines = 11500;
constexpr qint64 kSettledMs = 200;
constexpr qint64 kGiveUpMs = 30000; // three times the goal: an open not idle by then fails the run

// About `bytes` of text in `lines` lines of words, as a pasted manual.
QString pastedManual(int bytes)
{
    QString text;
    const int perLine = bytes / kLines;
    for (int n = 0; text.size() < bytes; ++n) {
        QString line = QStringLiteral("%1. ").arg(n);
        while (line.size() < perLine - 1) line += QStringLiteral("the relay pulls in when the start button closes ");
        line.truncate(perLine - 1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

struct OpenFigures {
    double idleMs = 0;     // the open until the notes are whole and laid out
    double longestGapMs = 0; // the longest the event loop was held meanwhile
    double keyMs = 0;      // a key on the diagram right after the open
    int characters = 0;    // of the notes shown at the end
    bool laidOutToEnd = false; // their last paragraph has lines
};

// Runs the event loop with a 1 ms tick until `done`, noting the longest gap between ticks.
template <typename Done> double runLoopUntil(Done done, QElapsedTimer& clock)
{
    double longest = 0;
    qint64 last = clock.elapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, static_cast<double>(now - last));
        last = now;
    });
    tick.start(1);
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return longest;
}

// Whether the layout reached the text's end: its last paragraph has lines.
// Read from the text as drawn, which lays nothing out (a paragraph the
// layout has not reached has none yet).
bool laidOutToEnd(const QTextDocument& shown)
{
    const QTextLayout* last = shown.lastBlock().layout();
    return last && last->lineCount() > 0;
}

OpenFigures timeOpen(const std::string& path, bool withKey)
{
    OpenFigures figures;
    QElapsedTimer clock;
    clock.start();
    OpenDiagram(path);
    DocumentContent& notes = documentContent(kNotesDocumentIndex);
    if (withKey) {
        QElapsedTimer key;
        key.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(mainWindow(), &press);
        figures.keyMs = static_cast<double>(key.nsecsElapsed()) / 1e6;
    }
    qint64 lastReport = clock.elapsed(), laidOutAt = -1;
    QAbstractTextDocumentLayout* watched = nullptr;
    QMetaObject::Connection reports;
    figures.longestGapMs = runLoopUntil(
        [&] {
            if (clock.elapsed() > kGiveUpMs) return true;
            if (notes.building()) return false;
            QAbstractTextDocumentLayout* layout = notes.shownText().documentLayout();
            if (layout != watched) {
                QObject::disconnect(reports);
                watched = layout;
                lastReport = clock.elapsed();
                laidOutAt = -1;
                reports = QObject::connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged,
                                           [&] { lastReport = clock.elapsed(); });
            }
            if (laidOutAt < 0 && laidOutToEnd(notes.shownText())) laidOutAt = clock.elapsed();
            return laidOutAt >= 0 && clock.elapsed() - std::max(lastReport, laidOutAt) >= kSettledMs;
        },
        clock);
    QObject::disconnect(reports);
    figures.idleMs = static_cast<double>(std::max(lastReport, laidOutAt));
    figures.characters = notes.shownText().characterCount();
    figures.laidOutToEnd = laidOutAt >= 0 && laidOutToEnd(notes.shownText());
    return figures;
}

double plainReadMs(const std::string& path)
{
    return bench::medianMs(5, [&] {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty()) std::fprintf(stderr, "long_notes_bench: nothing read\n");
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    bench::holdAutoSaveClock();
    if (!program.start()) return 1;
    mainWindow()->resize(1000, 700);
    mainWindow()->show();
    QApplication::processEvents();
    const std::string folder = program.home() + "/projects";
    std::filesystem::create_directories(folder);
    std::printf("notes of %d pasted lines in a hidden tab, median of %d\n", kLines, repeats);
    bench::printLoadAverage();
    for (int megabytes : {1, 4}) {
        DocumentContent& notes = documentContent(kNotesDocumentIndex);
        notes.clear();
        const QString text = pastedManual(megabytes * 1000 * 1000);
        QTextCursor(&notes.text()).insertText(text);
        const std::string project = folder + "/notes" + std::to_string(megabytes) + ".lad";
        const std::string plain = program.home() + "/notes.txt";
        std::ofstream(plain, std::ios::binary) << text.toStdString();
        if (SaveDiagramToPath(folder, std::filesystem::path(project).filename().string()) != 0) return 1;
        const int characters = notes.text().characterCount();
        // Each open must bring the notes back whole and lay them out to their end.
        const auto whole = [&](const OpenFigures& figures) {
            if (figures.characters == characters && figures.laidOutToEnd) return true;
            std::fprintf(stderr, "long_notes_bench: %d MB: the open left %d of %d characters, %s\n", megabytes,
                         figures.characters, characters,
                         figures.laidOutToEnd ? "laid out to the end" : "not laid out to the end");
            return false;
        };
        std::vector<double> idles, gaps, keys;
        for (int i = 0; i < repeats; ++i) {
            const OpenFigures figures = timeOpen(project, false);
            const OpenFigures withKey = timeOpen(project, true);
            if (!whole(figures) || !whole(withKey)) return 1;
            idles.push_back(figures.idleMs);
            gaps.push_back(figures.longestGapMs);
            keys.push_back(withKey.keyMs);
        }
        const double read = plainReadMs(plain), idle = bench::median(idles), gap = bench::median(gaps),
                     key = bench::median(keys);
        std::printf("%d MB: %d characters, plain read of the text %.2f ms\n", megabytes,
                    static_cast<int>(text.size()), read);
        bench::printFigure("open until idle", idle, "ms", idle / read, "read", "<= 10 s", idle <= 10000);
        bench::printFigure("longest step of the open", gap, "ms", gap / read, "read", "<= 100 ms", gap <= 100);
        bench::printFigure("key on the diagram", key, "ms", key / read, "read", "< 100 ms", key < 100);
    }
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    for (int32_t d : {0, 2, 3}) documentContent(d).clear();
    return 0;
}
