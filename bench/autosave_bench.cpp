// Times one auto-save (AutoSaveDiagram: documents, troubleshooting check,
// SAVEDIAGRAM into the temporary folder) of the generated 500 x 20 diagram
// in the started program, beside the same bytes written as the save writes
// them (flushed to the disk, renamed into place), measured in the same run.
// Each auto-save must write the file anew (a new file or a new change time),
// else the run fails; its goal is printed only (the flushed write beside it
// swings with the disk too far for the exit to follow it). Then, the diagram with a workbook of about 1 MB (what
// users attach), the interface thread's part of the background recovery
// copy (`TakeRecoveryCopy`: the diagram's image taken and handed to the
// worker) in each state a user meets: after an edit of a rung, a line typed
// in the notes, a character typed in the workbook, a character typed in the
// workbook with the power on and an interval relay timing, the first copy
// after the project was opened (a rung edited at once: nothing made ahead of
// it) and a character typed in the workbook right after an open (the
// program's events run for most of the copy's rest, as they do before its
// timer takes it). Each beside an unflushed write of the copy's file in the
// same run, each copy checked to be written with the bytes the diagram has
// (else the run fails). Goal: each at most half that write; a state that
// misses it makes the run exit 1. autosave_bench [repeats]

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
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
#include "tests/app/event_pump.h"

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
// The interval relay of the first block times this long once its start
// button is pressed: longer than the copies taken meanwhile.
constexpr float kTimerSeconds = 600.0f;

[[noreturn]] void fail(const std::string& why) { throw bench::MissingWork(why); }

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
// an unflushed write of the file each wrote; fails the run when a copy was
// not written or does not hold the diagram as it is.
CopyFigures timeCopies(const std::string& home, const std::function<void(int)>& edit, int repeats)
{
    std::vector<double> takes, writes;
    for (int i = 0; i < repeats; ++i) {
        edit(i);
        const int written = RecoveryCopiesWritten();
        NoteRecoveryCopyDue();
        takes.push_back(bench::secondsOf(1, [] { TakeRecoveryCopy(); }) * 1e3);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!RecoveryCopyWritten() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (RecoveryCopiesWritten() != written + 1) fail("recovery copy " + std::to_string(i + 1) + " was not written");
        if (fileBytes(RecoveryCopyPath()) != DiagramImageAsTheUserHasIt())
            fail("recovery copy " + std::to_string(i + 1) + " does not hold the diagram");
        writes.push_back(bench::unflushedWriteMs(RecoveryCopyPath(), home + "/written.lad"));
    }
    return {bench::median(takes), bench::median(writes)};
}

// Prints the state's figures beside the write; false when the goal is missed.
bool printCopyFigures(const char* state, const CopyFigures& figures)
{
    const bool met = figures.take <= 0.5 * figures.write;
    std::printf("  the copy's file %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(RecoveryCopyPath())));
    bench::printFigure(state, figures.take, "ms", figures.take / figures.write, "write", "<= 0.5 x unflushed write",
                       met);
    bench::printFigureVerdict("unflushed write of the copy", figures.write, "ms", 1.0, "write", "-", "(reference)");
    return met;
}

// The power on, the first block's start button pressed and released: its
// interval relay times, passes running every 10 ms, until the power goes off.
void startTheTimer(const bench::GeneratedDiagram& diagram)
{
    const bench::CellAt start = diagram.startButtons.front();
    SETLADINDEXPROPERTY1(start.rung + 3, 1, diagram.columns - 1, kTimerSeconds);
    PowerSwitchPress();
    if (GETGLBPOWERSWITCH() != 1) fail("the power did not come on");
    for (int i = 0; i < 2; ++i) {
        bench::toggleButton(start);
        NoteRunInput();
        event_pump::waitMs(50);
    }
    if (!event_pump::waitUntil([] { return runScheduler().pendingDelay() == kTimingPassMs; }, event_pump::kGenerousMs))
        fail("no interval relay timing after the start button");
}

// A key in the workbook while the timer runs, the run's passes let go on
// between the copies.
void typeInWorkbookWhileTiming(int i)
{
    event_pump::waitMs(30);
    if (GETGLBPOWERSWITCH() != 1 || runScheduler().pendingDelay() != kTimingPassMs)
        fail("the interval relay stopped timing");
    typeInWorkbook(i);
}

// An open, as the File menu's: the diagram and its documents read anew.
void openProject(const std::string& project)
{
    OpenDiagram(project);
    const DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    if (workbook.building() ? workbook.shownText().isEmpty() : workbook.text().isEmpty())
        fail("the open did not bring the workbook back");
}

// Most of the copy's rest with the program's events running, as before its
// own timer takes it; the texts an open replaced are freed meanwhile.
void restBeforeTheCopy()
{
    event_pump::waitMs(kRecoveryCopyRestMs * 4 / 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool timeRecoveryCopies(const bench::ProgramRun& program, const bench::GeneratedDiagram& diagram, int repeats)
{
    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillLargeDocument(workbook, kWorkbookPages, 20);
    const std::shared_ptr<const StoredForm> stored = workbook.storedForm();
    const std::string home = program.home(), folder = home + "/projects", project = folder + "/project.lad";
    std::filesystem::create_directories(folder);
    if (SaveDiagramToPath(folder, "project.lad") != 0) fail("the project was not saved");
    const auto rungAfterOpen = [&](int i) {
        openProject(project);
        editRung(i);
    };
    const auto workbookKeyAfterOpen = [&](int i) {
        openProject(project);
        typeInWorkbook(i);
        restBeforeTheCopy();
    };

    std::printf("recovery copy of 500 x 20 with a workbook of %d pages (%zu bytes stored), median of %d\n",
                kWorkbookPages, stored ? stored->size() : 0, repeats);
    bool met = printCopyFigures("copy after a rung", timeCopies(home, editRung, repeats));
    met = printCopyFigures("copy after a notes line", timeCopies(home, typeNotesLine, repeats)) && met;
    met = printCopyFigures("copy after a workbook key", timeCopies(home, typeInWorkbook, repeats)) && met;
    startTheTimer(diagram);
    met = printCopyFigures("timer running, workbook key", timeCopies(home, typeInWorkbookWhileTiming, repeats)) && met;
    PowerSwitchPress();
    if (GETGLBPOWERSWITCH() != 0) fail("the power did not go off");
    met = printCopyFigures("first copy after an open", timeCopies(home, rungAfterOpen, repeats)) && met;
    met = printCopyFigures("workbook key after an open", timeCopies(home, workbookKeyAfterOpen, repeats)) && met;
    return met;
}

int timeAutoSaveAndCopies(const bench::ProgramRun& program, int repeats)
{
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(500, 20);
    const std::string file = autoSaveFilePath();
    const std::string copy = program.home() + "/copy.lad";
    std::vector<double> saves, copies;
    for (int i = 0; i < repeats; ++i) {
        const std::optional<FileStamp> before = FileStampOf(file);
        saves.push_back(bench::autoSaveMs());
        if (!bench::writtenSince(file, before)) fail("auto-save " + std::to_string(i + 1) + " wrote no file");
        copies.push_back(bench::flushedWriteMs(file, copy));
    }
    const double save = bench::median(saves), reference = bench::median(copies);
    std::printf("auto-save of 500 x 20 (%ju bytes), median of %d\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), repeats);
    bench::printLoadAverage();
    bench::printFigure("AutoSaveDiagram", save, "ms", save / reference, "copy", "< 100 ms, <= 1.5 x copy",
                       save < 100.0 && save <= 1.5 * reference);
    bench::printFigure("flushed write of the bytes", reference, "ms", 1.0, "copy", "-", reference >= 0);
    const bool met = timeRecoveryCopies(program, diagram, repeats);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    bench::ProgramRun program(argc, argv);
    bench::holdAutoSaveClock();
    if (!program.start()) return 1;
    return bench::runChecked("autosave_bench", [&] { return timeAutoSaveAndCopies(program, repeats); });
}
