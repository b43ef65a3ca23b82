// Times the copy (CopyToDataFile) of a 100-rung block of the generated
// 500 x 20 diagram and its paste (PasteFromDataFile) back into the gap the
// deleted block left, each as a ratio to saving the whole diagram
// (SAVEDIAGRAM) measured in the same run, goal below 1. Window 0 shows the
// gap before the paste, so the figure holds the paste's own work and no
// scroll with its redraw. The delete of that block (DeleteHighlightedArea)
// is timed beside the paste (goal: at most 3 x), and the delete of 400 rungs
// (51-450) beside it (goal: at most 4.4 x, a cost that grows with what is
// removed). Each repeat starts from the diagram built anew; every repeat must
// write the clipboard file, empty the deleted rungs (and only those) and
// paste all the block's symbols back, else the run fails:
// copy_paste_bench [repeats]

#include "app/dialogs/message_box.h"
#include "app/editing/block_delete.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/copy_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/paste_selection.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/startup/startup.h"
#include "app/tables/global_values.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace relaywright;

constexpr int32_t kFirstRung = 201, kLastRung = 300, kColumns = 20, kRungs = 500;
constexpr int32_t kLargeFirstRung = 51, kLargeLastRung = 450;

double msOf(const std::function<void()>& work) { return bench::secondsOf(1, work) * 1e3; }

void selectBlock() { HighlightCellRange({kFirstRung, 0, 1}, {kLastRung, 1, kColumns}); }

// The cells of rungs first..last that hold a symbol.
int32_t symbolsIn(int32_t first, int32_t last)
{
    int32_t symbols = 0;
    for (int32_t rung = first; rung <= last; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= kColumns; ++column)
                symbols += GETLADINDEXSYMBOLPTR(rung, plane, column) > 0 ? 1 : 0;
    return symbols;
}

int32_t symbolsInBlock() { return symbolsIn(kFirstRung, kLastRung); }

// The delete of rungs 51-450 (the diagram built anew after it); false when
// it left a symbol in them or took one outside.
bool deleteLargeBlock(std::vector<double>& times)
{
    const int32_t outside = symbolsIn(1, kLargeFirstRung - 1) + symbolsIn(kLargeLastRung + 1, kRungs);
    ClearAllSelections();
    HighlightCellRange({kLargeFirstRung, 0, 1}, {kLargeLastRung, 1, kColumns});
    times.push_back(msOf([] { DeleteHighlightedArea(highlightedArea(), false); }));
    ClearAllSelections();
    const bool emptied = symbolsIn(kLargeFirstRung, kLargeLastRung) == 0 &&
                         symbolsIn(1, kLargeFirstRung - 1) + symbolsIn(kLargeLastRung + 1, kRungs) == outside;
    bench::buildLargeDiagram(kRungs, kColumns);
    return emptied;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun run(argc, argv);
    if (!run.start()) return 1;
    // Deleting the block answers Yes to its question about assignments outside it.
    int32_t questions = 0;
    SetProgramMessageHandler([&](const ProgramMessage& message) {
        ++questions;
        const bool yesNo = (message.flags & msgbox::kButtonSetMask) == msgbox::kYesNo;
        return ProgramMessageAnswer{yesNo ? msgbox::kResultYes : messageDefaultResult(message.flags), 0};
    });

    bench::buildLargeDiagram(kRungs, kColumns);
    const std::string clipboard = run.home() + "/CopyData.dat";
    const std::string saved = run.home() + "/saved.rwd";
    const rw::FileHeader header = globalValues().fileHeader(rw::FileHeaderType::DiagramCopyData);
    ScrollCellIntoView(0, kFirstRung, 1, 1);
    const int32_t blockSymbols = symbolsInBlock();
    std::vector<double> copies, pastes, saves, deletes, largeDeletes;
    for (int i = 0; i < repeats; ++i) {
        int32_t copied = 0, pasted = 0;
        saves.push_back(msOf([&] { bench::saveDiagramTo(saved); }));
        ClearAllSelections();
        selectBlock();
        const std::optional<relaywright::FileStamp> clipboardBefore = relaywright::FileStampOf(clipboard);
        copies.push_back(msOf([&] { copied = CopyToDataFile(clipboard, header); }));
        if (!bench::writtenSince(clipboard, clipboardBefore)) {
            std::fprintf(stderr, "copy_paste_bench: repeat %d: the copy wrote no clipboard file\n", i + 1);
            return 1;
        }
        deletes.push_back(msOf([] { DeleteHighlightedArea(highlightedArea(), false); }));
        ClearAllSelections();
        const int32_t leftAfterDelete = symbolsInBlock();
        pastes.push_back(msOf([&] { pasted = PasteFromDataFile(clipboard, 5, 0, 0, 1, true); }));
        const int32_t pastedSymbols = symbolsInBlock();
        if (copied != kCopyCells || pasted != kCopyCells || highlightedArea().FirstRung != kFirstRung ||
            leftAfterDelete != 0 || pastedSymbols != blockSymbols) {
            std::fprintf(stderr, "copy_paste_bench: repeat %d: the copy answered %d, the paste %d (cells: %d), "
                         "the paste at rung %d; symbols in rungs %d-%d: %d, %d after the delete, %d after the "
                         "paste\n",
                         i + 1, copied, pasted, kCopyCells, highlightedArea().FirstRung, kFirstRung, kLastRung,
                         blockSymbols, leftAfterDelete, pastedSymbols);
            return 1;
        }
        if (!deleteLargeBlock(largeDeletes)) {
            std::fprintf(stderr, "copy_paste_bench: repeat %d: the delete of rungs %d-%d left a symbol in them or "
                         "took one outside\n", i + 1, kLargeFirstRung, kLargeLastRung);
            return 1;
        }
    }
    const double copy = bench::median(copies), paste = bench::median(pastes), save = bench::median(saves);
    std::printf("copy and paste of rungs %d-%d of 500 x %d (%ju bytes copied), median of %d\n", kFirstRung,
                kLastRung, kColumns, static_cast<uintmax_t>(std::filesystem::file_size(clipboard)), repeats);
    bench::printLoadAverage();
    bench::printFigure("CopyToDataFile", copy, "ms", copy / save, "save", "< 1", copy < save);
    bench::printFigure("PasteFromDataFile", paste, "ms", paste / save, "save", "< 1", paste < save);
    bench::printFigure("saving the diagram", save, "ms", 1.0, "save", "-", save >= 0);
    const double remove = bench::median(deletes), removeLarge = bench::median(largeDeletes);
    bench::printFigure("delete of the 100 rungs", remove, "ms", remove / paste, "paste", "<= 3 x paste",
                       remove <= 3 * paste);
    bench::printFigure("delete of 400 rungs (51-450)", removeLarge, "ms", removeLarge / remove, "del 100",
                       "<= 4.4 x delete of 100", removeLarge <= 4.4 * remove);
    if (questions != 0) std::printf("(%d messages answered without a window)\n", questions);
    UnloadMainWindow();
    return 0;
}
