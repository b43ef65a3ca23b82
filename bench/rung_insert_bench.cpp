// Times the line commands at the top left of the generated 500 x 20 diagram
// in the started program as the menu runs them (RunPositionCommand: the undo
// snapshot, every cell after the line moved one rung down or up, one column
// right or left, the redraw), each with window 0's repaint and the poll tick
// the redraw asks for: Insert Rung, Delete Rung, Insert Column, Delete
// Column. The reference, measured in the same run: a save of the same diagram
// left unflushed (as the snapshot is written) plus a full redraw of window 0
// with its repaint and tick (goal: each command at most 1.25 x). Medians of
// the repeats: rung_insert_bench [repeats]
// The generator's rails reach the last rung, so its last rung and last column
// are erased first: an insertion needs them empty. Each insertion is undone by
// the deletion of the empty line again (the next figure), so every insertion
// starts from the same diagram; each command is checked to have moved the
// cells (else the run fails).

#include "app/display/diagram_surfaces.h"
#include "app/editing/rungs_columns.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int16_t kRungs = 500, kColumns = 20;
constexpr int32_t kInsert = 0, kDelete = 1, kRung = 0, kColumn = 1;

void emptyLastRungAndColumn()
{
    for (int32_t plane = 0; plane <= 1; ++plane) {
        for (int32_t column = 1; column <= kColumns; ++column) ERASECELLSTRUCTURE(kRungs, plane, column);
        for (int32_t rung = 1; rung <= kRungs; ++rung) ERASECELLSTRUCTURE(rung, plane, kColumns);
    }
    SETRUNGUSAGEARRAY(0, 0);
}

[[noreturn]] void fail(const std::string& why) { throw bench::MissingWork(why); }

// Window 0 repainted and the tick its redraw asks for run, as the event loop
// would next: what a user waits for ends there.
void repaintAndTick(relaywright::frmmain& main)
{
    main.picwindow(0).repaint();
    if (!bench::runPostedTick(main)) fail("no poll tick followed the redraw");
}

// One command as the menu runs it, with its repaint and tick; milliseconds.
double commandMs(relaywright::frmmain& main, int32_t insertDelete, int32_t rungColumn)
{
    QElapsedTimer timer;
    timer.start();
    relaywright::RunPositionCommand(insertDelete, rungColumn, 1);
    repaintAndTick(main);
    return timer.nsecsElapsed() / 1e6;
}

// The cell the symbol of (1, 0, 1) holds after an insertion of the line.
int32_t symbolPast(int32_t rungColumn)
{
    return rungColumn == kRung ? GETLADINDEXSYMBOLPTR(2, 0, 1) : GETLADINDEXSYMBOLPTR(1, 0, 2);
}

// The reference's two parts: the diagram saved unflushed to `file`, and a
// full redraw of window 0 with its repaint and tick; milliseconds.
struct Reference {
    double save = 0, redraw = 0;
};

Reference referenceMs(relaywright::frmmain& main, const std::string& file)
{
    Reference r;
    QElapsedTimer timer;
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    timer.start();
    MARKNEXTSAVEASSCRATCH();
    SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    r.save = timer.nsecsElapsed() / 1e6;
    if (error != 0 || !std::filesystem::exists(file)) fail("the reference's save wrote no file");
    timer.restart();
    relaywright::RedrawDiagramWindows();
    repaintAndTick(main);
    r.redraw = timer.nsecsElapsed() / 1e6;
    return r;
}

int timeCommands(const bench::ProgramRun& program, int repeats)
{
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1280, 900);
    QApplication::setActiveWindow(&main); // the poll runs for the active main window
    QApplication::processEvents();

    bench::buildLargeDiagram(kRungs, kColumns);
    emptyLastRungAndColumn();
    const int32_t symbol = GETLADINDEXSYMBOLPTR(1, 0, 1);
    if (symbol == 0) fail("the diagram's first cell holds no symbol to follow");
    const std::string file = program.home() + "/bench.lad";
    struct Command {
        const char* what;
        int32_t insertDelete, rungColumn;
        std::vector<double> times;
    };
    std::array<Command, 4> commands{{{"Insert Rung 1", kInsert, kRung, {}},
                                     {"Delete Rung 1", kDelete, kRung, {}},
                                     {"Insert Column 1", kInsert, kColumn, {}},
                                     {"Delete Column 1", kDelete, kColumn, {}}}};
    std::vector<double> saves, redraws, references;
    for (int i = 0; i < repeats; ++i) {
        for (Command& c : commands) {
            c.times.push_back(commandMs(main, c.insertDelete, c.rungColumn));
            const bool moved = c.insertDelete == kInsert
                                   ? GETLADINDEXSYMBOLPTR(1, 0, 1) == 0 && symbolPast(c.rungColumn) == symbol
                                   : GETLADINDEXSYMBOLPTR(1, 0, 1) == symbol;
            if (!moved) fail(std::string(c.what) + " did not move the cells");
        }
        const Reference r = referenceMs(main, file);
        saves.push_back(r.save);
        redraws.push_back(r.redraw);
        references.push_back(r.save + r.redraw);
    }
    const double reference = bench::median(references);
    std::printf("lines at the top left of %d x %d, median of %d\n", kRungs, kColumns, repeats);
    bench::printLoadAverage();
    for (const Command& c : commands) {
        const double ms = bench::median(c.times);
        bench::printFigure(c.what, ms, "ms", ms / reference, "ref", "<= 1.25 x ref", ms <= 1.25 * reference);
    }
    bench::printFigure("reference: save + redraw", reference, "ms", 1.0, "ref", "-", true);
    const double save = bench::median(saves), redraw = bench::median(redraws);
    bench::printFigure("  unflushed save", save, "ms", save / reference, "ref", "-", true);
    bench::printFigure("  redraw of window 0, tick", redraw, "ms", redraw / reference, "ref", "-", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    // The program ends in order (ProgramRun) on every way out, a failed check's too.
    return bench::runChecked("rung_insert_bench", [&] { return timeCommands(program, repeats); });
}
