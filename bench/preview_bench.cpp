// Times the file browser's preview of the generated 500 x 20 project: from
// the file's selection in the browser (mode 34) to the end of the pane's own
// paint that shows the preview helper's picture of that file (what a user
// waits for), beside a warm OpenDiagram of the same file to the end of the
// first paint of diagram window 0, measured the same way in the same run
// (goal: at most 3 times that, and at most 50 ms). The reference's process
// has opened a diagram before, as the preview's helper has drawn its own
// warm-up diagram before. Each selection comes after a pause as a user's between two
// clicks. The browser is opened `repeats` times (at least 5): each time the
// first selection comes that pause after it showed its files (its helper
// started when it opened) and one more follows; the figures are the medians
// of the first selections and of the ones after, beside the median of the
// warm opens.
// The judged reference is the warm open drawn as the preview is drawn:
// diagram window 0 at the pane's size and at the zoom the helper takes for
// this diagram (fitted to the pane, never below the windows' smallest zoom),
// so its paint covers the cells the preview's picture shows (at 0.1 some 90
// rungs where window 0 at its own size and zoom shows 12). The open at
// window 0's own size and zoom is printed beside it, with the ratios to it.
// That ratio guards the preview's own machinery (the helper's round trip, the
// picture's hand-over) but not the wait itself: a drawing made slower at a
// small zoom slows both sides alike. So each preview is also held to an
// absolute bound, a wait a user notices after a click (kNoticedMs).
// preview_bench [repeats]

#include "app/options/file_browser.h"
#include "app/options/file_browser_panes.h"
#include "app/display/window_zoom.h"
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
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLimitMs = 30000;
constexpr int kPauseMs = 500; // between two selections
// A click's answer slower than this reads as a lag (on a quiet machine the
// 500 x 20 diagram's preview takes 14-15 ms).
constexpr double kNoticedMs = 50;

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

// Sees the pane paint a picture of `file` (the paint ends before the event
// loop looks at `shown` again).
class PictureShown : public QObject {
public:
    PictureShown(relaywright::FilePreviewPane& pane, std::string file) : pane_(pane), file_(std::move(file))
    {
        pane_.installEventFilter(this);
    }
    ~PictureShown() override { pane_.removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !pane_.picture().isNull() && pane_.previewedFile() == file_)
            shown = true;
        return false;
    }

private:
    relaywright::FilePreviewPane& pane_;
    std::string file_;
};

// After a user's pause, milliseconds from selecting list item `item` to the
// end of the pane's own paint that shows its picture, as the event loop
// brings it; -1 when none came.
double selectionToShownMs(relaywright::frmLoad& browser, int32_t item)
{
    waitIdle(kPauseMs, [] { return false; });
    relaywright::FilePreviewPane& pane = *browser.picPreview;
    PictureShown picture(pane, browser.File1->pathAt(item).toStdString());
    QElapsedTimer timer;
    timer.start();
    browser.File1->selectItem(item);
    waitIdle(kLimitMs, [&] { return picture.shown || (!pane.drawing() && pane.picture().isNull()); });
    return picture.shown ? timer.nsecsElapsed() / 1e6 : -1;
}

// Milliseconds from OpenDiagram of `path` to the end of the first paint of
// diagram window 0 after it, as the event loop brings it (the way a
// preview is timed); -1 when none came. `workMs` gets the open's own call,
// `cpuMs` the process's CPU time to the paint.
double openToPaintedMs(const std::string& path, double& workMs, double& cpuMs)
{
    const double cpuBefore = bench::cpuSeconds();
    relaywright::DiagramSurfaceWidget& window = relaywright::mainWindow()->picwindow(0);
    bool painted = false;
    window.onPainted = [&] { painted = true; };
    QElapsedTimer timer;
    timer.start();
    relaywright::OpenDiagram(path);
    workMs = timer.nsecsElapsed() / 1e6;
    window.update();
    waitIdle(kLimitMs, [&] { return painted; });
    const double ms = timer.nsecsElapsed() / 1e6;
    cpuMs = (bench::cpuSeconds() - cpuBefore) * 1e3;
    window.onPainted = nullptr;
    return painted ? ms : -1;
}

// The browser opened on `folder` (its helper started as it opens), until it
// lists both files; null when it did not.
std::unique_ptr<relaywright::frmLoad> openBrowser(const std::string& folder)
{
    auto browser = std::make_unique<relaywright::frmLoad>();
    browser->prepare(relaywright::browsermode::kOpenProject, folder, "", 0, 0);
    browser->resize(900, 600);
    browser->show();
    waitIdle(kLimitMs, [&] { return browser->File1->count() >= 2; });
    if (browser->File1->count() < 2) return nullptr;
    return browser;
}

// Diagram window 0 at the pane's size and at the zoom the preview's helper
// takes for the diagram loaded (app/options/preview_drawing.cpp); false when
// the window did not take that size.
bool showWindowAsPreview(QSize pane)
{
    relaywright::DiagramSurfaceWidget& window = relaywright::mainWindow()->picwindow(0);
    SETSCREENZOOMVALUE(0, 1.0f);
    const double width = GETDISPLAYTOTALSIZEX(0), height = GETDISPLAYTOTALSIZEY(0);
    if (width <= 0 || height <= 0) return false;
    const float fit = static_cast<float>(std::min(pane.width() / width, pane.height() / height));
    SETSCREENZOOMVALUE(0, std::clamp(fit, relaywright::kZoomMinimum, 1.0f));
    window.resize(pane);
    waitIdle(kPauseMs, [&] { return false; });
    return window.size() == pane;
}

// The medians of `repeats` warm opens to window 0's paint, alternating the
// two files; `workMs` and `cpuMs` get the medians of their parts; -1 when a
// paint did not come.
double warmOpensMs(int repeats, const std::string& first, const std::string& second, double& workMs, double& cpuMs)
{
    std::vector<double> opens, works, cpus;
    for (int i = 0; i < repeats; ++i) {
        double work = 0, cpu = 0;
        opens.push_back(openToPaintedMs(i % 2 == 0 ? second : first, work, cpu));
        works.push_back(work);
        cpus.push_back(cpu);
        if (opens.back() < 0) return -1;
    }
    workMs = bench::median(works);
    cpuMs = bench::median(cpus);
    return bench::median(opens);
}

// A preview's figure beside the warm open drawn as it is drawn, judged
// against both: at most 3 such opens and at most kNoticedMs.
void printPreviewFigure(const char* what, double ms, double asPreviewMs)
{
    bench::printFigure(what, ms, "ms", ms / asPreviewMs, "opens", "<= 3 opens, <= 50 ms",
                       ms <= 3 * asPreviewMs && ms <= kNoticedMs);
}

int fail(const char* what)
{
    std::fprintf(stderr, "preview_bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string folder = program.home() + "/projects";
    std::filesystem::create_directories(folder);
    // Two copies, so every selection is a new one.
    const std::string first = folder + "/large-a.lad", second = folder + "/large-b.lad";
    if (!bench::saveDiagramTo(first) || !bench::saveDiagramTo(second)) return fail("the diagram could not be saved");

    // The process's first open (cold) is not the reference: a warm one is.
    double work = 0, cpu = 0;
    const double coldOpen = openToPaintedMs(first, work, cpu);
    double openWork = 0, openCpu = 0;
    const double open = warmOpensMs(repeats, first, second, openWork, openCpu);
    if (coldOpen < 0 || open < 0) return fail("diagram window 0 did not paint after an open");

    std::vector<double> firstPreviews, laterPreviews;
    QSize pane;
    for (int round = 0; round < repeats; ++round) {
        const std::unique_ptr<relaywright::frmLoad> browser = openBrowser(folder);
        if (!browser) return fail("the files were not listed");
        const int32_t item = round % 2;
        firstPreviews.push_back(selectionToShownMs(*browser, item));
        laterPreviews.push_back(selectionToShownMs(*browser, 1 - item));
        if (firstPreviews.back() < 0 || laterPreviews.back() < 0) return fail("no picture of the selected file came");
        pane = browser->picPreview->size();
        browser->close();
    }

    const QSize window = relaywright::mainWindow()->picwindow(0).size();
    if (!showWindowAsPreview(pane)) return fail("diagram window 0 did not take the pane's size");
    const float previewZoom = GETSCREENZOOMVALUE(0);
    double asPreviewWork = 0, asPreviewCpu = 0;
    const double asPreview = warmOpensMs(repeats, first, second, asPreviewWork, asPreviewCpu);
    if (asPreview < 0) return fail("diagram window 0 did not paint after an open");

    const double preview = bench::median(firstPreviews), previewAgain = bench::median(laterPreviews);
    std::printf("500 x 20 (%ju bytes), preview pane %d x %d; the process's first OpenDiagram to its painted frame "
                "(cold, not the reference) %.2f ms\n",
                static_cast<uintmax_t>(std::filesystem::file_size(first)), pane.width(), pane.height(), coldOpen);
    bench::printLoadAverage();
    std::printf("warm OpenDiagram, window 0 at %d x %d and zoom 1: %.2f ms painted (its call %.2f ms, the "
                "process's CPU to the paint %.2f ms); the previews %.2f x and %.2f x that\n",
                window.width(), window.height(), open, openWork, openCpu, preview / open, previewAgain / open);
    bench::printFigure("warm OpenDiagram drawn as the preview", asPreview, "ms", 1.0, "opens", "(reference)", true);
    std::printf("(window 0 at the pane's %d x %d and the preview's zoom %.2f; the OpenDiagram call itself: %.2f ms; "
                "the process's CPU to the paint: %.2f ms; medians)\n",
                pane.width(), pane.height(), previewZoom, asPreviewWork, asPreviewCpu);
    printPreviewFigure("first preview of a browser", preview, asPreview);
    printPreviewFigure("the preview after it", previewAgain, asPreview);
    std::printf("(medians of %d: %d warm opens of each kind, %d browsers opened, the first selection and one more "
                "in each)\n",
                repeats, repeats, repeats);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return 0;
}
