// Times one auto-save (AutoSaveDiagram: documents, troubleshooting check,
// SAVEDIAGRAM into the temporary folder) of the generated 500 x 20 diagram
// in the started program, beside the same bytes written as the save writes
// them (flushed to the disk, renamed into place), measured in the same run.
// Each auto-save must write the file anew (a new file or a new change time),
// else the run fails. Beside it, the interface's part of the background
// recovery copy (the diagram taken in memory and handed to the worker), each
// copy checked to be written by the worker: autosave_bench [repeats]

#include "app/editing/new_diagram.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/recovery_copy.h"
#include "app/startup/startup.h"
#include "bench/autosave_timing.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "engine/rw16.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
    std::vector<double> takes;
    for (int i = 0; i < repeats; ++i) {
        const int written = relaywright::RecoveryCopiesWritten();
        relaywright::SetDiagramModified();
        relaywright::NoteRecoveryCopyDue();
        takes.push_back(bench::secondsOf(1, [] { relaywright::TakeRecoveryCopy(); }) * 1e3);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!relaywright::RecoveryCopyWritten() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (relaywright::RecoveryCopiesWritten() != written + 1) {
            std::fprintf(stderr, "autosave_bench: recovery copy %d was not written\n", i + 1);
            return 1;
        }
    }
    const double save = bench::median(saves), reference = bench::median(copies), take = bench::median(takes);
    std::printf("auto-save of 500 x 20 (%ju bytes), median of %d\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), repeats);
    bench::printLoadAverage();
    bench::printFigure("AutoSaveDiagram", save, "ms", save / reference, "copy", "< 100 ms, <= 1.5 x copy",
                       save < 100.0 && save <= 1.5 * reference);
    bench::printFigure("flushed write of the bytes", reference, "ms", 1.0, "copy", "-", reference >= 0);
    bench::printFigure("recovery copy taken (interface thread)", take, "ms", take / reference, "copy", "-",
                       take >= 0);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
