// Times one auto-save (AutoSaveDiagram: documents, troubleshooting check,
// SAVEDIAGRAM into the temporary folder) of the generated 500 x 20 diagram
// in the started program, beside the same bytes written as the save writes
// them (flushed to the disk, renamed into place), measured in the same run.
// Each auto-save must write the file anew (a new file or a new change time),
// else the run fails. Then, the diagram with a workbook of about 1 MB (what
// users attach), the interface thread's part of the background recovery
// copy (`TakeRecoveryCopy`: the diagram's file made in memory and handed to
// the worker) after an edit of a rung, after a line typed in the notes and
// after a character typed in the workbook, each beside an unflushed write of
// the copy's file in the same run; each copy checked to be written with the
// bytes the diagram has (else the run fails). Goal: after an edit that leaves
// the workbook as it was, at most half that write: autosave_bench [repeats]

#include "app/display/diagram_modified.h"
#include "app/documents/document_content.h"
#include "app/editing/new_diagram.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_documents.h"
#include "app/project/recovery_copy.h"
#include "app/startup/startup.h"
#include "bench/autosave_timing.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"

#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace relaywright;

// Pages of the workbook the copies carry: about 1 MB stored.
constexpr int kWorkbookPages = 185;

// One edit of each kind the copy follows.
void editRung(int i)
{
    bench::setBenchCell(500, 1, 20, i % 2 == 0 ? bench::kWireCell : 0);
    SetDiagramModified();
}
void typeNotesLine(int i)
{
    QTextCursor end(&documentContent(kNotesDocumentIndex).text());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("Checked the seal-in contact of M%1.\n").arg(i));
}
void typeInWorkbook(int)
{
    QTextCursor end(&documentContent(kWorkbookDocumentIndex).text());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("x"));
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CopyFigures {
    double take = 0;  // the interface thread's part, median
    double write = 0; // the unflushed write of the same file, median
};

// The interface thread's part of `repeats` copies, each after `edit`, beside
// an unflushed write of the file each wrote; nothing when a copy was not
// written or does not hold the diagram as it is.
std::optional<CopyFigures> timeCopies(const std::string& home, const std::function<void(int)>& edit, int repeats)
{
    std::vector<double> takes, writes;
    for (int i = 0; i < repeats; ++i) {
        const int written = RecoveryCopiesWritten();
        edit(i);
        NoteRecoveryCopyDue();
        takes.push_back(bench::secondsOf(1, [] { TakeRecoveryCopy(); }) * 1e3);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!RecoveryCopyWritten() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (RecoveryCopiesWritten() != written + 1) {
            std::fprintf(stderr, "autosave_bench: FAILED: recovery copy %d was not written\n", i + 1);
            return std::nullopt;
        }
        if (fileBytes(RecoveryCopyPath()) != DiagramImageAsTheUserHasIt()) {
            std::fprintf(stderr, "autosave_bench: FAILED: recovery copy %d does not hold the diagram\n", i + 1);
            return std::nullopt;
        }
        writes.push_back(bench::unflushedWriteMs(RecoveryCopyPath(), home + "/written.lad"));
    }
    return CopyFigures{bench::median(takes), bench::median(writes)};
}

bool timeRecoveryCopies(const bench::ProgramRun& program, int repeats)
{
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillLargeDocument(workbook, kWorkbookPages, 20);
    const std::shared_ptr<const std::vector<uint8_t>> stored = workbook.storedBytes();
    struct Edit {
        const char* name;
        std::function<void(int)> edit;
        bool judged; // the workbook left as it was
    };
    const Edit edits[] = {{"copy after a rung", editRung, true},
                          {"copy after a notes line", typeNotesLine, true},
                          {"copy after a workbook key", typeInWorkbook, false}};
    std::printf("recovery copy of 500 x 20 with a workbook of %d pages (%zu bytes stored), median of %d\n",
                kWorkbookPages, stored ? stored->size() : 0, repeats);
    for (const Edit& e : edits) {
        const std::optional<CopyFigures> figures = timeCopies(program.home(), e.edit, repeats);
        if (!figures) return false;
        std::printf("  the copy's file %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(RecoveryCopyPath())));
        if (e.judged)
            bench::printFigure(e.name, figures->take, "ms", figures->take / figures->write, "write",
                               "<= 0.5 x unflushed write", figures->take <= 0.5 * figures->write);
        else
            bench::printFigureVerdict(e.name, figures->take, "ms", figures->take / figures->write, "write", "-",
                                      "(printed)");
        bench::printFigureVerdict("unflushed write of the copy", figures->write, "ms", 1.0, "write", "-", "(reference)");
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    bench::holdAutoSaveClock();
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string file = relaywright::autoSaveFilePath();
    const std::string copy = program.home() + "/copy.lad";
    std::vector<double> saves, copies;
    for (int i = 0; i < repeats; ++i) {
        const std::optional<relaywright::FileStamp> before = relaywright::FileStampOf(file);
        saves.push_back(bench::autoSaveMs());
        if (!bench::writtenSince(file, before)) {
            std::fprintf(stderr, "autosave_bench: auto-save %d wrote no file\n", i + 1);
            return 1;
        }
        copies.push_back(bench::flushedWriteMs(file, copy));
    }
    const double save = bench::median(saves), reference = bench::median(copies);
    std::printf("auto-save of 500 x 20 (%ju bytes), median of %d\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), repeats);
    bench::printLoadAverage();
    bench::printFigure("AutoSaveDiagram", save, "ms", save / reference, "copy", "< 100 ms, <= 1.5 x copy",
                       save < 100.0 && save <= 1.5 * reference);
    bench::printFigure("flushed write of the bytes", reference, "ms", 1.0, "copy", "-", reference >= 0);
    if (!timeRecoveryCopies(program, repeats)) {
        relaywright::UnloadMainWindow();
        relaywright::ReleaseTempFolder();
        return 1;
    }
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
