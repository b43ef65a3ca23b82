// Times inserting and deleting an empty rung and an empty column at the top
// left of the generated 500 x 20 diagram in the started program (every cell
// after it moved one rung down or up, one column right or left, the windows
// redrawn as the command redraws them, and the poll tick that redraw asks
// for), beside saving the same diagram (SAVEDIAGRAM) in the same run; and the
// Insert Rung command as it runs (undo snapshot, insertion, redraw, tick)
// beside the save plus the snapshot's bytes written as the save writes them;
// medians of the repeats: rung_insert_bench [repeats]
// The generator's rails reach the last rung, so its last rung and last column
// are erased first: an insertion needs them empty. Each insertion is undone
// by deleting the empty line again (timed too), so every insertion starts
// from the same diagram. The undo snapshot a command records first is a save
// of its own (undo_bench), timed here only with the command.

#include "app/display/diagram_surfaces.h"
#include "app/editing/rungs_columns.h"
#include "app/editing/undo_service.h"
#include "app/mainwindow/main_window.h"
#include "app/files/temp_folder_lock.h"
#include "app/startup/startup.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kRungs = 500, kColumns = 20;
constexpr int32_t kDeleteRung = 1, kDeleteColumn = 2;

double msOf(const std::function<void()>& work) { return bench::secondsOf(1, work) * 1e3; }

void emptyLastRungAndColumn()
{
    for (int32_t plane = 0; plane <= 1; ++plane) {
        for (int32_t column = 1; column <= kColumns; ++column) ERASECELLSTRUCTURE(kRungs, plane, column);
        for (int32_t rung = 1; rung <= kRungs; ++rung) ERASECELLSTRUCTURE(rung, plane, kColumns);
    }
    SETRUNGUSAGEARRAY(0, 0);
}

// The tick a redraw asks for, run as the event loop would next.
void tick()
{
    if (bench::runPostedTick(*relaywright::mainWindow())) return;
    std::fprintf(stderr, "rung_insert_bench: no poll tick followed the redraw\n");
    std::exit(1);
}

// A deletion as the command runs it: the shift, then the redraw and its tick.
void deleteLine(int32_t kind)
{
    relaywright::DeleteRungOrColumn(kind, 1);
    relaywright::RedrawDiagramWindows();
    tick();
}

// One line inserted at 1 and deleted again, both timed; false when the cells
// did not move as asked (the symbol of cell (1, 0, 1) is at `moved` after the
// insertion and back at (1, 0, 1) after the deletion).
bool insertAndDelete(bool rung, std::vector<double>& inserts, std::vector<double>& deletes)
{
    const int32_t symbol = GETLADINDEXSYMBOLPTR(1, 0, 1);
    inserts.push_back(msOf([rung] {
        rung ? relaywright::InsertRung(1) : relaywright::InsertColumn(1); // redraws itself
        tick();
    }));
    const bool inserted = (rung ? GETLADINDEXSYMBOLPTR(2, 0, 1) : GETLADINDEXSYMBOLPTR(1, 0, 2)) == symbol &&
                          GETLADINDEXSYMBOLPTR(1, 0, 1) == 0;
    deletes.push_back(msOf([rung] { deleteLine(rung ? kDeleteRung : kDeleteColumn); }));
    return symbol != 0 && inserted && GETLADINDEXSYMBOLPTR(1, 0, 1) == symbol;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;
    relaywright::frmmain& main = *relaywright::mainWindow();
    main.resize(1280, 900);
    QApplication::setActiveWindow(&main); // the poll runs for the active main window
    QApplication::processEvents();

    bench::buildLargeDiagram(kRungs, kColumns);
    emptyLastRungAndColumn();
    const std::string file = program.home() + "/bench.lad";
    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    std::vector<double> rungInserts, rungDeletes, columnInserts, columnDeletes, saves, commands, snapshotWrites;
    for (int i = 0; i < repeats; ++i) {
        if (!insertAndDelete(true, rungInserts, rungDeletes) || !insertAndDelete(false, columnInserts, columnDeletes)) {
            std::fprintf(stderr, "rung_insert_bench: a line was not inserted or deleted\n");
            return 1;
        }
        commands.push_back(msOf([] {
            relaywright::RunPositionCommand(0, 0, 1);
            tick();
        }));
        snapshotWrites.push_back(bench::flushedWriteMs(relaywright::undoSnapshotPath(), file + ".snapshot"));
        deleteLine(kDeleteRung);
        saves.push_back(msOf([&] { SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data()); }));
        if (error != 0) {
            std::fprintf(stderr, "rung_insert_bench: save error %d\n", error);
            return 1;
        }
    }
    const double save = bench::median(saves);
    std::printf("lines at the top left of %d x %d, median of %d\n", kRungs, kColumns, repeats);
    const auto figure = [save](const char* what, const std::vector<double>& times) {
        const double ms = bench::median(times);
        bench::printFigure(what, ms, "ms", ms / save, "save", "<= 1 x save", ms <= save);
    };
    figure("InsertRung(1)", rungInserts);
    figure("delete rung 1", rungDeletes);
    figure("InsertColumn(1)", columnInserts);
    figure("delete column 1", columnDeletes);
    const double command = bench::median(commands), withSnapshot = save + bench::median(snapshotWrites);
    bench::printFigure("Insert Rung command", command, "ms", command / withSnapshot, "save+snap",
                       "<= 1 x save + snapshot", command <= withSnapshot);
    bench::printFigure("SAVEDIAGRAM of the same diagram", save, "ms", 1.0, "save", "-", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
