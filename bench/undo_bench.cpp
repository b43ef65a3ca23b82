// Times RecordUndo (the snapshot save) and one Undo (redo snapshot save and
// reload) of the generated 500 x 20 diagram in the started program, each
// against the 100 ms goal, beside the snapshot's bytes written as the save
// writes them (flushed to the disk, renamed into place), measured in the same
// run. Between the snapshot and the Undo a block of rungs is emptied; each
// Undo is checked to have brought its cells back (and each snapshot to have
// been written), else the run fails: undo_bench [repeats]

#include "app/editing/undo_service.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

double msOf(const std::function<void()>& work) { return bench::secondsOf(1, work) * 1e3; }

// The edit each Undo takes back: rungs 201-210 emptied.
constexpr int32_t kFirstRung = 201, kLastRung = 210, kColumns = 20;

// The symbol codes of the edited rungs, plane by plane and column by column.
std::vector<int32_t> editedCells()
{
    std::vector<int32_t> codes;
    for (int32_t rung = kFirstRung; rung <= kLastRung; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= kColumns; ++column)
                codes.push_back(GETLADINDEXSYMBOLPTR(rung, plane, column));
    return codes;
}

void emptyEditedRungs()
{
    for (int32_t rung = kFirstRung; rung <= kLastRung; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= kColumns; ++column) ERASECELLSTRUCTURE(rung, plane, column);
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string snapshot = relaywright::undoSnapshotPath();
    const std::string copy = program.home() + "/copy.tmp";
    const std::vector<int32_t> before = editedCells();
    std::vector<double> records, undos, copies;
    std::string missing;
    for (int i = 0; i < repeats && missing.empty(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(snapshot, ignored); // each snapshot checked to be written anew
        records.push_back(msOf([] { relaywright::RecordUndo(1); }));
        if (!relaywright::CurrentUndoHistory().canUndo || !std::filesystem::exists(snapshot)) {
            missing = "the undo snapshot was not written";
            break;
        }
        copies.push_back(bench::flushedWriteMs(snapshot, copy));
        emptyEditedRungs();
        undos.push_back(msOf([] { relaywright::UndoLastEdit(); }));
        if (editedCells() != before)
            missing = "an Undo left rungs " + std::to_string(kFirstRung) + "-" + std::to_string(kLastRung) + " empty";
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "undo_bench: FAILED: %s\n", missing.c_str());
        relaywright::DeleteUndoSnapshots();
        return 1;
    }
    const double record = bench::median(records), undo = bench::median(undos), reference = bench::median(copies);
    std::printf("undo snapshots of 500 x 20 (%ju bytes), median of %d\n",
                static_cast<uintmax_t>(std::filesystem::file_size(snapshot)), repeats);
    bench::printLoadAverage();
    bench::printFigure("RecordUndo", record, "ms", record / reference, "copy", "< 100 ms", record < 100.0);
    bench::printFigure("UndoLastEdit", undo, "ms", undo / reference, "copy", "< 100 ms", undo < 100.0);
    bench::printFigure("flushed write of the bytes", reference, "ms", 1.0, "copy", "-", reference >= 0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::DeleteUndoSnapshots();
    return 0;
}
