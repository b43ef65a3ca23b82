// Times the file browser's preview of the generated 500 x 20 project: from
// the file's selection in the browser (mode 34) to the end of the pane's own
// paint that shows the preview helper's picture (what a user waits for),
// beside OpenDiagram of the same file to its first frame in the same run
// (goal: at most 3 times that). Each selection comes after a pause as a
// user's between two clicks; the first comes that pause after the browser
// showed its files (its helper started when it opened). The first of each
// in the process is the figure; the medians of the repeats follow.
// preview_bench [repeats]

#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/options/file_preview.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLimitMs = 30000;
constexpr int kPauseMs = 500; // between two selections

// Lets the event loop wait (idle, as a user's program between two events)
// until `done` or `ms` have passed: a loop polling for it would take the
// core from the helper it waits for.
template <typename Done>
void waitIdle(int ms, Done done)
{
    QElapsedTimer timer;
    timer.start();
    QTimer deadline; // wakes the wait when nothing else does
    deadline.start(ms);
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sees the pane paint the picture it holds (the paint ends before the
// event loop looks at `shown` again).
class PictureShown : public QObject {
public:
    explicit PictureShown(relaywright::FilePreviewPane& pane) : pane_(pane) { pane_.installEventFilter(this); }
    ~PictureShown() override { pane_.removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !pane_.picture().isNull()) shown = true;
        return false;
    }

private:
    relaywright::FilePreviewPane& pane_;
};

// Milliseconds from selecting list item `item` to the end of the pane's own
// paint that shows its picture, as the event loop brings it; -1 when none
// came.
double selectionToShownMs(relaywright::frmLoad& browser, int32_t item)
{
    relaywright::FilePreviewPane& pane = *browser.picPreview;
    PictureShown picture(pane);
    QElapsedTimer timer;
    timer.start();
    browser.File1->selectItem(item);
    waitIdle(kLimitMs, [&] { return picture.shown || (!pane.drawing() && pane.picture().isNull()); });
    return picture.shown ? timer.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string folder = program.home() + "/projects";
    std::filesystem::create_directories(folder);
    // Two copies, so every selection is a new one.
    const std::string first = folder + "/large-a.lad", second = folder + "/large-b.lad";
    if (!bench::saveDiagramTo(first) || !bench::saveDiagramTo(second)) {
        std::fprintf(stderr, "preview_bench: the diagram could not be saved\n");
        return 1;
    }

    std::vector<double> opens;
    for (int i = 0; i < repeats; ++i) opens.push_back(bench::openToFirstFrameMs(first));

    relaywright::frmLoad browser;
    browser.prepare(relaywright::browsermode::kOpenProject, folder, "", 0, 0);
    browser.resize(900, 600);
    browser.show();
    waitIdle(kLimitMs, [&] { return browser.File1->count() >= 2; });
    if (browser.File1->count() < 2) {
        std::fprintf(stderr, "preview_bench: the files were not listed\n");
        return 1;
    }
    std::vector<double> previews;
    for (int i = 0; i < repeats; ++i) {
        waitIdle(kPauseMs, [] { return false; });
        const double ms = selectionToShownMs(browser, i % 2);
        if (ms < 0) {
            std::fprintf(stderr, "preview_bench: no picture came for the selection\n");
            return 1;
        }
        previews.push_back(ms);
    }
    const QSize pane = browser.picPreview->size();
    browser.close();

    const double open = opens.front(), preview = previews.front();
    std::printf("500 x 20 (%ju bytes), preview pane %d x %d; OpenDiagram to its first frame %.2f ms\n",
                static_cast<uintmax_t>(std::filesystem::file_size(first)), pane.width(), pane.height(), open);
    bench::printFigure("selection to preview shown", preview, "ms", preview / open, "opens", "<= 3 opens",
                       preview <= 3 * open);
    opens.erase(opens.begin());
    previews.erase(previews.begin());
    const double openAgain = bench::median(opens), previewAgain = bench::median(previews);
    bench::printFigure("the previews again (median)", previewAgain, "ms", previewAgain / openAgain, "opens",
                       "(comparison)", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return 0;
}
