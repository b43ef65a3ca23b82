// The program's CPU while it idles with the symbol library window open: the
// started program (offscreen unless a platform is set), the window shown over
// the shipped library, first with no cell marked (10 s), then with a symbol
// selected (as a click on its cell selects it), whose marching border ticks (10 s).
// Printed with the timer ticks of the border and of everything else (goal:
// the animation's share under 0.3 % of a core, no other tick) and the pixels
// each tick paints again beside the control's own, beside the start-up
// bench's reference (a 64 MiB memcpy sweep measured in the same run).
//
//     library_idle_bench [seconds]

#include "app/controls/animated_border.h"
#include "app/mainwindow/main_window.h"
#include "app/symbols/symbol_library_services.h"
#include "app/symbols/symbol_library_state.h"
#include "app/symbols/symbol_library_window.h"
#include "bench/program_bench_support.h"
#include "tests/app/event_pump.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The timer ticks one object receives and the pixels another one paints.
class BorderWatch : public QObject {
public:
    BorderWatch(QObject* timer, QObject* picture) : timer_(timer), picture_(picture)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BorderWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    long ticks = 0;
    long paints = 0;
    long long paintedPixels = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && receiver == timer_) ++ticks;
        if (event->type() == QEvent::Paint && receiver == picture_) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                paintedPixels += static_cast<long long>(rect.width()) * rect.height();
        }
        return false;
    }

private:
    QObject* timer_;
    QObject* picture_;
};

int fail(const char* what)
{
    std::fprintf(stderr, "library_idle_bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    bench::ProgramRun program(argc, argv);
    const double referenceMs = bench::memcpySweepMs();
    if (!program.start()) return fail("the program did not start");
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1000, 740);
    relaywright::ShowSymbolLibraryWindow(-1);
    relaywright::frmSymbolLibrary* window = relaywright::frmSymbolLibrary::existing();
    if (!window || relaywright::symbolLibrary().symbolCount < 5) return fail("no library shown");
    window->resize(520, 460);
    relaywright::ucAnimatedBorder& border = *window->ucAnimatedBorderSymbolSelection;

    // No cell marked.
    window->SetHighlightedCell(0);
    bench::idleFor(500);
    long otherPlain = 0;
    bench::IdleFigure plain;
    {
        const BorderWatch unmarked(&border.timerAnimate, border.BackGroundhWnd());
        plain = bench::idleFor(seconds * 1000);
        otherPlain = plain.timerTicks - unmarked.ticks;
    }

    // A symbol selected, as a click on its cell selects it: its border marches.
    relaywright::SymbolLibraryState& library = relaywright::symbolLibrary();
    window->SetHighlightedCell(library.GetLibraryDisplayIndexFromArrayIndex(relaywright::FindLibrarySymbol("CR COIL")));
    if (!relaywright::event_pump::waitUntil([&] { return border.isVisible(); }, 5000))
        return fail("the selected cell shows no border");
    bench::idleFor(500);
    BorderWatch marked(&border.timerAnimate, border.BackGroundhWnd());
    const bench::IdleFigure selected = bench::idleFor(seconds * 1000);

    const long otherSelected = selected.timerTicks - marked.ticks;
    const double share = selected.cpuPercent - plain.cpuPercent;
    const long long controlPixels = static_cast<long long>(border.width()) * border.height();
    std::printf("idle CPU over %d s, library window open, no cell marked: %.2f %% (timer ticks: %ld)\n", seconds,
                plain.cpuPercent, otherPlain);
    std::printf("idle CPU over %d s, a symbol selected: %.2f %% (border ticks: %ld every %d ms, other ticks: %ld)\n",
                seconds, selected.cpuPercent, marked.ticks, border.AnimationSpeed(), otherSelected);
    std::printf("the animation's share: %.2f %% of a core (goal under 0.30 %%)\n", share);
    std::printf("pixels painted a tick: %.0f of the control's %lld (%ld paints)\n",
                marked.paints > 0 ? static_cast<double>(marked.paintedPixels) / static_cast<double>(marked.paints) : 0.0,
                controlPixels, marked.paints);
    std::printf("reference: 64 MiB memcpy %.1f ms\n", referenceMs);
    const bool met = share < 0.3 && otherPlain == 0 && otherSelected == 0;
    std::printf("%s\n", met ? "met" : "MISSED");
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return met ? 0 : 1;
}
