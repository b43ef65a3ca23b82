// Times OpenDiagram of the generated 500 x 20 diagram (bench/large_diagram.h)
// in the started program, from the call to the first repaint of diagram
// window 0, beside a plain copy of the same file measured in the same run:
// the first open of the process is the figure, the median of the opens
// again follows for comparison.
// open_diagram_bench [repeats]

#include "app/files/temp_folder_lock.h"
#include "app/startup/startup.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    if (!program.start()) return 1;

    bench::buildLargeDiagram(500, 20);
    const std::string file = program.home() + "/large.lad";
    const std::string copy = program.home() + "/copy.lad";
    if (!bench::saveDiagramTo(file)) {
        std::fprintf(stderr, "open_diagram_bench: the diagram could not be saved\n");
        return 1;
    }

    std::vector<double> opens, copies;
    for (int i = 0; i < repeats; ++i) {
        copies.push_back(bench::fileCopyMs(file, copy));
        opens.push_back(bench::openToFirstFrameMs(file));
    }
    const double first = opens.front(), copied = bench::median(copies);
    opens.erase(opens.begin());
    std::printf("500 x 20 (%ju bytes); plain copy of the file %.2f ms\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)), copied);
    bench::printFigure("OpenDiagram, first, to frame", first, "ms", first / copied, "copies", "(no target)", true);
    if (!opens.empty())
        bench::printFigure("the opens again (median)", bench::median(opens), "ms", bench::median(opens) / copied, "copies",
                           "(comparison)", true);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return 0;
}
