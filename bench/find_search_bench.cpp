// Times RunFindSearch, which runs after every edit that can change a text,
// on the generated 500 x 20 diagram in the started program, beside a redraw
// of diagram window 0 measured in the same run. Every search timed must find
// each block's text box ("Motor starter n"), else the run fails:
// find_search_bench [repeats]

#include "app/display/diagram_surfaces.h"
#include "app/editing/find_text.h"
#include "app/mainwindow/main_window.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double msOf(const std::function<void()>& work) { return bench::secondsOf(1, work) * 1e3; }

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 25;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(500, 20);
    SETRUNGUSAGEARRAY(0, 0);
    relaywright::frmmain& window = *relaywright::mainWindow();
    window.SetSplitScreen(0); // the redraw is window 0's alone
    window.resize(1280, 900);
    QApplication::processEvents();
    window.ResizeDiagramWindows(false, true);

    // Every text of the diagram is read; "MOTOR" is in each block's text box
    // and in no other text.
    relaywright::findState().LastFindText = "MOTOR";
    relaywright::RunFindSearch();
    std::vector<double> searches, redraws;
    for (int i = 0; i < repeats; ++i) {
        int32_t hits = -1;
        searches.push_back(msOf([&] { hits = relaywright::RunFindSearch(); }));
        redraws.push_back(msOf([] { relaywright::RedrawDiagramWindows(); }));
        if (hits == diagram.blocks) continue;
        std::fprintf(stderr, "find_search_bench: search %d found %d of the %d text boxes\n", i + 1, hits,
                     diagram.blocks);
        return 1;
    }
    const double search = bench::median(searches), redraw = bench::median(redraws);
    const QSize size = window.picwindow(0).size();
    std::printf("RunFindSearch of \"MOTOR\" on 500 x 20 (%d hits each), redraw of window 0 at %dx%d, median of %d\n",
                diagram.blocks, size.width(), size.height(), repeats);
    bench::printLoadAverage();
    bench::printFigure("RunFindSearch", search, "ms", search / redraw, "redraw", "< 0.5 x redraw",
                       search < 0.5 * redraw);
    bench::printFigure("redraw of window 0", redraw, "ms", 1.0, "redraw", "-", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    return 0;
}
