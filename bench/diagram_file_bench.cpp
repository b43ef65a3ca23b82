// Times SAVEDIAGRAM and LOADDIAGRAM on the generated 500-rung x 20-column
// diagram. The save (median of the repeats) stands beside the same bytes
// written as the save writes them (median of as many): a fresh file flushed
// to the disk and renamed into place. The load is the first one in a fresh
// process (the benchmark starts itself again, 5 times, to load the saved
// file once), beside that process's plain read of the same file made before
// the load, so the load warms nothing for it; medians of the 5. The median
// of loads again in this process follows for comparison. A second save of
// the loaded diagram must give the same bytes.
// diagram_file_bench [repeats]

#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;
constexpr const char* kLoadSwitch = "--load";

// The file's bytes in one read.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// One LOADDIAGRAM of the file; the diagram's version, 0 on a failure.
float loadDiagram(const std::string& file, int32_t& error, std::string& errorText)
{
    std::string path = file;
    std::string documents[4] = {std::string(300, ' '), std::string(300, ' '), std::string(300, ' '),
                                std::string(300, ' ')};
    std::string exportName(255, ' ');
    int32_t fileType = 0, unused = 0;
    return LOADDIAGRAM(path.data(), fileType, unused, documents[0].data(), documents[1].data(), documents[2].data(),
                       documents[3].data(), exportName.data(), error, errorText.data());
}

// The child: the first plain read of the file, then the first load of this
// process, in milliseconds on one line (the load's figure first).
int firstLoad(const std::string& folder, const std::string& file)
{
    SETDLLPATHS(folder.c_str(), folder.c_str());
    int32_t error = 0;
    std::string errorText(250, ' ');
    float version = 0;
    size_t bytes = 0;
    const double read = bench::secondsOf(1, [&] { bytes = fileBytes(file).size(); });
    const double load = bench::secondsOf(1, [&] { version = loadDiagram(file, error, errorText); });
    if (error != 0 || version == 0.0f || bytes == 0) return 1;
    std::printf("%.6f %.6f\n", load * 1e3, read * 1e3);
    return 0;
}

// Runs this benchmark again as the child that loads the file once; false
// when it failed.
bool firstLoadInFreshProcess(const char* self, const std::string& folder, const std::string& file, double& loadMs,
                             double& readMs)
{
    const std::string command = bench::shellQuoted(self) + " " + kLoadSwitch + " " + bench::shellQuoted(folder) + " " +
                                bench::shellQuoted(file);
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return false;
    const int read = std::fscanf(child, "%lf %lf", &loadMs, &readMs);
    const int status = ::pclose(child);
    return read == 2 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kLoadSwitch) == 0) return firstLoad(argv[2], argv[3]);
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("rw_diagram_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SETDLLPATHS(folder.string().c_str(), folder.string().c_str());
    const std::string file = (folder / "bench.rwd").string();
    const std::string copy = (folder / "copy.rwd").string();
    bench::buildLargeDiagram(kRungs, kColumns);

    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    const double save = bench::medianMs(repeats, [&] {
        SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    });
    std::vector<double> writes;
    for (int i = 0; i < repeats; ++i) writes.push_back(bench::flushedWriteMs(file, copy));
    const double written = bench::median(writes);
    constexpr int kFreshProcesses = 5;
    std::vector<double> firstLoads, firstReads;
    bool loadedFresh = true;
    for (int i = 0; i < kFreshProcesses; ++i) {
        double loadMs = 0, readMs = 0;
        loadedFresh = firstLoadInFreshProcess(argv[0], folder.string(), file, loadMs, readMs) && loadedFresh;
        firstLoads.push_back(loadMs);
        firstReads.push_back(readMs);
    }
    const double firstLoadMs = bench::median(firstLoads), firstReadMs = bench::median(firstReads);
    float version = 0;
    const double again = bench::medianMs(repeats, [&] { version = loadDiagram(file, error, errorText); });
    if (error != 0 || version == 0.0f || !loadedFresh) {
        std::fprintf(stderr, "diagram_file_bench: error %d: %s%s\n", error, errorText.c_str(),
                     loadedFresh ? "" : " (the first load in a fresh process failed)");
        return 1;
    }
    const auto bytes = std::filesystem::file_size(file);
    // Save, load and save again gives the same bytes. The first load tidies
    // what the generator left as the editor never would (the wire cells'
    // text slots), so the check starts from a loaded diagram.
    const std::string second = (folder / "again.rwd").string();
    const std::string third = (folder / "third.rwd").string();
    SAVEDIAGRAM(second.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    loadDiagram(second, error, errorText);
    SAVEDIAGRAM(third.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    const bool identical = error == 0 && fileBytes(second) == fileBytes(third);
    std::printf("diagram %dx%d, %ju bytes; medians of %d; flushed write %.3f ms; first plain read %.3f ms\n", kRungs,
                kColumns, static_cast<uintmax_t>(bytes), repeats, written, firstReadMs);
    bench::printLoadAverage();
    bench::printFigure("save", save, "ms", save / written, "writes", "< 1.5 x write", save < 1.5 * written);
    bench::printFigure("load, first in a process", firstLoadMs, "ms", firstLoadMs / firstReadMs, "reads", "< 100 ms",
                       firstLoadMs < 100.0);
    bench::printFigure("load again", again, "ms", again / firstReadMs, "reads", "< 100 ms", again < 100.0);
    std::printf("save, load, save again: %s\n", identical ? "identical bytes" : "BYTES DIFFER");
    if (identical || std::getenv("RW_BENCH_KEEP") == nullptr) std::filesystem::remove_all(folder);
    return identical ? 0 : 1;
}
