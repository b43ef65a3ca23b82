// The program's CPU while it idles with the symbol library window open: the
// started program (on the X server when there is one, else offscreen), the
// window shown over the shipped library, in four states taken in turn, five
// slices each, so a load that changes meanwhile weighs on all alike: no cell
// marked; no cell marked with a timer of the border's interval that does
// nothing (what the wake-ups alone cost through Qt's event loop); no cell
// marked with the main thread asleep in a bare poll() of the same interval
// (the floor: what any wake-up at that rate costs on this machine); a symbol
// selected (as a click on its cell selects it), whose marching border ticks.
// Every CPU share is the median of a state's 5 slices. The goal, on an X
// server (offscreen the figures are printed but not judged): the whole CPU
// the border marching costs, the program's with the X server's in the same
// slice (the server's process found on this host; else the program's alone,
// and it says so), under 0.3 % of a core, no other timer tick (Qt's own
// cache upkeep counted apart). Printed with the X server's share in each
// state, the border's ticks and the pixels each tick shows again
// beside the control's own (none shown fails the run: nothing was timed),
// how often the process wakes, the animation's share over the unmarked state
// with what the wake-ups alone cost, and one tick's own CPU time beside an
// empty tick's (each timed in a slice of its own after the whole figures); beside the start-up bench's reference (a 64 MiB memcpy, the
// median of 5 measured in the same run).
//
//     library_idle_bench [seconds of each state, 10 unless given] [picture.png]
//
// With a picture name it also saves, after the timing, the library window
// at two ticks of the border running one after the other, each beside the
// selected cell enlarged eight times (picture-1.png, picture-2.png).

#include "app/controls/animated_border.h"
#include "app/mainwindow/main_window.h"
#include "app/symbols/symbol_library_services.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "bench/program_bench_support.h"
#include "tests/app/event_pump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <poll.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The CPU time the calling thread used so far, in nanoseconds.
long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// How often the process's threads went to sleep so far (each sleep ends in
// a wake-up): the main thread's and those of all threads.
struct Sleeps {
    long mainThread = 0, allThreads = 0;
    static Sleeps now()
    {
        rusage thread{}, process{};
        getrusage(RUSAGE_THREAD, &thread);
        getrusage(RUSAGE_SELF, &process);
        return {thread.ru_nvcsw, process.ru_nvcsw};
    }
};

// The timer ticks one object receives and the pixels the border showed again
// each tick (straight from its picture, or repainted); when asked, with the
// CPU time the main thread spends from each tick's timer event until the
// event loop next goes to sleep (the tick's own work, with what Qt does after
// it, without the cost of the wake-up itself). Reading that time costs two
// system calls a tick, so slices that give a whole CPU figure leave it off.
class BorderWatch : public QObject {
public:
    BorderWatch(QObject* timer, const relaywright::ucAnimatedBorder* border, bool timeTicks)
        : timer_(timer), border_(border), timeTicks_(timeTicks)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!tickPending_) return;
            tickPending_ = false;
            if (timeTicks_) tickNs.push_back(threadCpuNs() - tickStart_);
            if (!border_) return;
            ++paints;
            for (const QRect& rect : border_->lastTickPainted())
                paintedPixels += static_cast<long long>(rect.width()) * rect.height();
        });
    }
    ~BorderWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    long ticks = 0;
    long paints = 0;
    long long paintedPixels = 0;
    std::vector<long long> tickNs;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && receiver == timer_) {
            ++ticks;
            tickPending_ = true;
            if (timeTicks_) tickStart_ = threadCpuNs();
        }
        return false;
    }

private:
    QObject* timer_;
    const relaywright::ucAnimatedBorder* border_;
    bool timeTicks_;
    bool tickPending_ = false;
    long long tickStart_ = 0;
};

int fail(const char* what)
{
    std::fprintf(stderr, "library_idle_bench: %s\n", what);
    return 1;
}

// The window as the screen shows it (what its backing store handed on, not
// a fresh drawing), and beside it the border's cell enlarged eight times.
void savePictureAt(QWidget& window, const relaywright::ucAnimatedBorder& border, const QString& name)
{
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QRect cell(border.mapTo(&window, QPoint(0, 0)) - QPoint(4, 4), border.size() + QSize(8, 8));
    const QImage enlarged = shown.copy(cell).scaled(cell.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage both(shown.width() + enlarged.width() + 8, std::max(shown.height(), enlarged.height()),
                QImage::Format_RGB32);
    both.fill(Qt::gray);
    QPainter painter(&both);
    painter.drawImage(0, 0, shown);
    painter.drawImage(shown.width() + 8, 0, enlarged);
    painter.end();
    both.save(name);
}

// One state's idle slices added up, with the ticks of the timer watched.
struct StateFigure {
    bench::IdleFigure idle;
    long watchedTicks = 0, paints = 0;
    long long paintedPixels = 0;
    std::vector<double> tickNs;
    Sleeps wakeUps;
    double serverCpuSeconds = 0; // the X server's, -1 when it cannot be read

    std::vector<double> programSlices, serverSlices; // each slice's CPU share, in percent

    void idleFor(int ms, QObject* timer, const relaywright::ucAnimatedBorder* border, int serverPid)
    {
        const BorderWatch watch(timer, border, false);
        const Sleeps before = Sleeps::now();
        const double serverBefore = bench::processCpuSeconds(serverPid);
        const bench::IdleFigure slice = bench::idleFor(ms);
        const double serverAfter = bench::processCpuSeconds(serverPid);
        idle += slice;
        programSlices.push_back(slice.cpuPercent);
        serverCpuSeconds = serverBefore < 0 || serverAfter < 0 || serverCpuSeconds < 0
                               ? -1
                               : serverCpuSeconds + serverAfter - serverBefore;
        serverSlices.push_back(serverCpuSeconds < 0 ? 0.0 : 100.0 * (serverAfter - serverBefore) / slice.seconds);
        const Sleeps after = Sleeps::now();
        watchedTicks += watch.ticks;
        paints += watch.paints;
        paintedPixels += watch.paintedPixels;
        wakeUps.mainThread += after.mainThread - before.mainThread;
        wakeUps.allThreads += after.allThreads - before.allThreads;
    }
    // A slice apart from the whole figure: each tick's own CPU time.
    void timeTicksFor(int ms, QObject* timer)
    {
        const BorderWatch watch(timer, nullptr, true);
        bench::idleFor(ms);
        tickNs.insert(tickNs.end(), watch.tickNs.begin(), watch.tickNs.end());
    }
    long otherTicks() const { return idle.timerTicks - watchedTicks; }
    bool serverKnown() const { return serverCpuSeconds >= 0; }
    // The program's CPU share, the median of the slices.
    double program() const { return bench::median(programSlices); }
    // The whole CPU the idle costs: the program's and the X server's in the
    // same slice (the program's alone when the server is not known), the
    // median of the slices.
    double whole() const
    {
        std::vector<double> sums;
        for (size_t n = 0; n < programSlices.size(); ++n) sums.push_back(programSlices[n] + serverSlices[n]);
        return bench::median(sums);
    }
    // The X server's CPU share, the median of the slices; "unknown" when unread.
    std::string serverShare() const
    {
        if (!serverKnown()) return "unknown";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f %%", bench::median(serverSlices));
        return text;
    }
    // The median: a tick that draws the border whole (after a selection) is rare.
    double microsecondsATick() const { return tickNs.empty() ? 0.0 : bench::median(tickNs) / 1e3; }
    // "N wake-ups a second, M of all threads".
    std::string wakeUpRates() const
    {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f wake-ups a second, %.1f of all threads",
                      static_cast<double>(wakeUps.mainThread) / idle.seconds,
                      static_cast<double>(wakeUps.allThreads) / idle.seconds);
        return text;
    }
};

// The process's CPU while its main thread, outside Qt's event loop, sleeps
// in poll() and wakes every `intervalMs` to do nothing else, for `ms`.
bench::IdleFigure bareWakeUpsFor(int ms, int intervalMs)
{
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) poll(nullptr, 0, intervalMs);
    const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    return {seconds, 100.0 * (bench::cpuSeconds() - cpuBefore) / seconds, 0, 0};
}

// Runs `idle` while a timer of `intervalMs` ticks and does nothing.
template <class Idle>
void whileAnEmptyTimerTicks(int intervalMs, Idle idle)
{
    QTimer empty;
    empty.setInterval(intervalMs);
    QObject::connect(&empty, &QTimer::timeout, [] {});
    empty.start();
    idle(&empty);
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    constexpr int kSlices = 5;
    const int sliceMs = seconds * 1000 / kSlices;
    bench::ProgramRun program(argc, argv);
    const double referenceMs = bench::memcpySweepMedianMs();
    if (!program.start()) return fail("the program did not start");
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1000, 740);
    relaywright::ShowSymbolLibraryWindow(-1);
    relaywright::frmSymbolLibrary* window = relaywright::frmSymbolLibrary::existing();
    if (!window || relaywright::symbolLibrary().symbolCount < 5) return fail("no library shown");
    window->resize(520, 460);
    relaywright::ucAnimatedBorder& border = *window->ucAnimatedBorderSymbolSelection;
    relaywright::SymbolLibraryState& library = relaywright::symbolLibrary();
    const int32_t coil = library.GetLibraryDisplayIndexFromArrayIndex(relaywright::FindLibrarySymbol("CR COIL"));
    // A symbol selected, as a click on its cell selects it: its border marches.
    const auto select = [&] {
        window->SetHighlightedCell(coil);
        return relaywright::event_pump::waitUntil([&] { return border.isVisible(); }, 5000);
    };
    if (!select()) return fail("the selected cell shows no border");
    const int interval = border.AnimationSpeed();
    const int server = bench::xServerPid();
    StateFigure unmarked, wakeUps, selected;
    std::vector<double> bareWakeUpSlices;
    for (int slice = 0; slice < kSlices; ++slice) {
        window->SetHighlightedCell(0);
        bench::idleFor(300);
        unmarked.idleFor(sliceMs, &border.timerAnimate, &border, server);
        whileAnEmptyTimerTicks(interval, [&](QTimer* empty) { wakeUps.idleFor(sliceMs, empty, nullptr, server); });
        bareWakeUpSlices.push_back(bareWakeUpsFor(sliceMs, interval).cpuPercent);
        if (!select()) return fail("the selected cell shows no border");
        bench::idleFor(300);
        selected.idleFor(sliceMs, &border.timerAnimate, &border, server);
    }
    // One tick's own CPU, in slices of its own after the whole figures.
    selected.timeTicksFor(sliceMs, &border.timerAnimate);
    window->SetHighlightedCell(0);
    whileAnEmptyTimerTicks(interval, [&](QTimer* empty) { wakeUps.timeTicksFor(sliceMs, empty); });
    if (!select()) return fail("the selected cell shows no border");

    if (argc > 2) {
        const QString base = QString::fromLocal8Bit(argv[2]).remove(QStringLiteral(".png"));
        for (int tick = 1; tick <= 2; ++tick) {
            const int before = border.border().phase();
            relaywright::event_pump::waitUntil([&] { return border.border().phase() != before; }, 5000);
            savePictureAt(*window, border, base + QStringLiteral("-%1.png").arg(tick));
        }
    }

    const double share = selected.program() - unmarked.program();
    const double wakeUpShare = wakeUps.program() - unmarked.program();
    const double bareWakeUps = bench::median(bareWakeUpSlices);
    const long long controlPixels = static_cast<long long>(border.width()) * border.height();
    const long otherTicks = unmarked.otherTicks() + wakeUps.otherTicks() + selected.otherTicks();
    std::printf("idle CPU over %d s each (%d slices in turn; each share the median of the %d slices), library "
                "window open:\n",
                seconds, kSlices, kSlices);
    bench::printLoadAverage();
    std::printf("  no cell marked: %.2f %% (timer ticks: %ld; %s; the X server: %s)\n", unmarked.program(),
                unmarked.otherTicks(), unmarked.wakeUpRates().c_str(), unmarked.serverShare().c_str());
    std::printf("  no cell marked, an empty timer every %d ms: %.2f %% (its ticks: %ld, %.0f us each; other ticks: "
                "%ld; %s; the X server: %s)\n",
                interval, wakeUps.program(), wakeUps.watchedTicks, wakeUps.microsecondsATick(), wakeUps.otherTicks(),
                wakeUps.wakeUpRates().c_str(), wakeUps.serverShare().c_str());
    std::printf("  no cell marked, the main thread asleep in a bare poll() of %d ms: %.2f %%\n", interval,
                bareWakeUps);
    std::printf("  a symbol selected: %.2f %% (border ticks: %ld every %d ms, %.0f us each; other ticks: %ld; %s; "
                "the X server: %s)\n",
                selected.program(), selected.watchedTicks, interval, selected.microsecondsATick(),
                selected.otherTicks(), selected.wakeUpRates().c_str(), selected.serverShare().c_str());
    std::printf("the animation's share over no cell marked: %.2f %% of a core; the wake-ups of a timer as "
                "frequent: %.2f %% (of a bare poll(): %.2f %%); the border's own work: %.2f %%\n",
                share, wakeUpShare, bareWakeUps - unmarked.program(), share - wakeUpShare);
    std::printf("pixels shown again a tick: %.0f of the control's %lld (over %ld ticks)\n",
                selected.paints > 0 ? static_cast<double>(selected.paintedPixels) / static_cast<double>(selected.paints)
                                    : 0.0,
                controlPixels, selected.paints);
    std::printf("Qt's own cache upkeep (no program timer): %ld ticks\n",
                unmarked.idle.qtUpkeepTicks + wakeUps.idle.qtUpkeepTicks + selected.idle.qtUpkeepTicks);
    std::printf("reference: 64 MiB memcpy %.2f ms (median of 5)\n", referenceMs);
    if (selected.watchedTicks == 0 || selected.paintedPixels == 0)
        return fail("the border never ticked or showed no pixels");
    // Judged whole (the program with the X server that shows its ticks),
    // beside the same idle with an empty timer as frequent.
    const double whole = selected.whole();
    const bool met = whole < 0.3 && otherTicks == 0;
    const char* what = selected.serverKnown() ? "whole CPU with the X server" : "whole CPU (X server unknown)";
    bench::printFigureVerdict(what, whole, "%", whole / wakeUps.whole(), "empties",
                              "< 0.3 % of a core, 0 ticks", bench::verdictOnXServer(met));
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return met || !bench::onXServer() ? 0 : 1;
}
