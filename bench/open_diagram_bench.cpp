// Times OpenDiagram of the generated 500 x 20 diagram (bench/large_diagram.h)
// in the started program, from the call to the first repaint of diagram
// window 0, beside a plain copy of the same file measured in the same run.
// The figure is the first open of a process: the benchmark starts itself
// again, 5 times, each child starting the program and opening the file once
// (the median of the 5); the median of the opens again in this process
// follows for comparison. An open that does not load the file or whose
// frame never comes (5 s) fails the run.
// open_diagram_bench [repeats]

#include "app/files/temp_folder_lock.h"
#include "app/startup/startup.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr const char* kFirstOpenSwitch = "--first-open";
constexpr int kFreshProcesses = 5;

int fail(const char* what)
{
    std::fprintf(stderr, "open_diagram_bench: %s\n", what);
    return 1;
}

// The child: the program started, the file opened once to its first frame,
// the milliseconds printed on a line of their own.
int firstOpen(bench::ProgramRun& program, const std::string& file)
{
    if (!program.start()) return fail("the program did not start");
    const double ms = bench::openToFirstFrameMs(file);
    if (ms < 0) return fail("the first open loaded nothing or painted no frame");
    std::printf("first open %.6f\n", ms);
    return 0;
}

// Runs this benchmark again as the child that opens the file once; -1 when
// it failed.
double firstOpenInFreshProcess(const char* self, const std::string& file)
{
    const std::string command =
        bench::shellQuoted(self) + " " + kFirstOpenSwitch + " " + bench::shellQuoted(file);
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return -1;
    double ms = -1;
    char line[256];
    while (std::fgets(line, sizeof line, child)) {
        double value = 0;
        if (std::sscanf(line, "first open %lf", &value) == 1) ms = value;
    }
    const int status = ::pclose(child);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool child = argc == 3 && std::strcmp(argv[1], kFirstOpenSwitch) == 0;
    const int repeats = argc > 1 && !child ? std::max(5, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    if (child) return firstOpen(program, argv[2]);
    if (!program.start()) return fail("the program did not start");

    bench::buildLargeDiagram(500, 20);
    const std::string file = program.home() + "/large.lad";
    const std::string copy = program.home() + "/copy.lad";
    if (!bench::saveDiagramTo(file)) return fail("the diagram could not be saved");

    std::vector<double> firsts, opens, copies;
    for (int i = 0; i < kFreshProcesses; ++i) {
        firsts.push_back(firstOpenInFreshProcess(argv[0], file));
        if (firsts.back() < 0) return fail("a first open in a fresh process failed");
    }
    for (int i = 0; i < repeats; ++i) {
        copies.push_back(bench::fileCopyMs(file, copy));
        opens.push_back(bench::openToFirstFrameMs(file));
        if (opens.back() < 0) return fail("an open loaded nothing or painted no frame within 5 s");
    }
    const double first = bench::median(firsts), again = bench::median(opens), copied = bench::median(copies);
    std::printf("500 x 20 (%ju bytes); plain copy of the file %.2f ms; first opens: %d processes, opens again: "
                "median of %d\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), copied, kFreshProcesses, repeats);
    bench::printLoadAverage();
    bench::printFigure("OpenDiagram, first, to frame", first, "ms", first / copied, "copies", "(no target)", true);
    bench::printFigure("the opens again (median)", again, "ms", again / copied, "copies", "(comparison)", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
