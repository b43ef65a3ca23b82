// Times inserting an empty rung at rung 1 of the generated 500 x 20 diagram
// in the started program (every cell moved one rung down, the windows
// redrawn), beside saving the same diagram (SAVEDIAGRAM) in the same run:
// rung_insert_bench [repeats]
// The generator's rails reach the last rung, so its cells are erased first:
// an insertion needs an empty last rung. After each insertion rung 1 is
// deleted again (not timed), so every insertion starts from the same diagram.

#include "app/editing/rungs_columns.h"
#include "app/files/temp_folder_lock.h"
#include "app/startup/startup.h"
#include "bench/autosave_timing.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int16_t kRungs = 500, kColumns = 20;

double msOf(const std::function<void()>& work) { return bench::secondsOf(1, work) * 1e3; }

void emptyLastRung()
{
    for (int32_t plane = 0; plane <= 1; ++plane)
        for (int32_t column = 1; column <= kColumns; ++column) ERASECELLSTRUCTURE(kRungs, plane, column);
    SETRUNGUSAGEARRAY(0, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(kRungs, kColumns);
    emptyLastRung();
    const std::string file = program.home() + "/bench.lad";
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    std::vector<double> inserts, saves;
    for (int i = 0; i < repeats; ++i) {
        const int32_t firstSymbol = GETLADINDEXSYMBOLPTR(1, 0, 1);
        inserts.push_back(msOf([] { relaywright::InsertRung(1); }));
        if (GETLADINDEXSYMBOLPTR(2, 0, 1) != firstSymbol || GETLADINDEXSYMBOLPTR(1, 0, 1) != 0) {
            std::fprintf(stderr, "rung_insert_bench: the rung was not inserted\n");
            return 1;
        }
        relaywright::DeleteRungOrColumn(1, 1);
        saves.push_back(msOf([&] { SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data()); }));
        if (error != 0) {
            std::fprintf(stderr, "rung_insert_bench: save error %d\n", error);
            return 1;
        }
    }
    const double insert = bench::median(inserts), save = bench::median(saves);
    std::printf("inserting rung 1 of %d x %d, median of %d\n", kRungs, kColumns, repeats);
    bench::printFigure("InsertRung(1)", insert, "ms", insert / save, "save", "< 1 x save", insert < save);
    bench::printFigure("SAVEDIAGRAM of the same diagram", save, "ms", 1.0, "save", "-", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
