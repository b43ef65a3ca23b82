// Times SAVEDIAGRAM and LOADDIAGRAM on the generated 500-rung x 20-column
// diagram beside a plain copy of the same number of bytes (the saved file
// copied to another file). The ratios are the figures, and a second save of
// the loaded diagram must give the same bytes: diagram_file_bench [repeats]

#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;

std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("rw_diagram_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SETDLLPATHS(folder.string().c_str(), folder.string().c_str());
    const std::string file = (folder / "bench.rwd").string();
    const std::string copy = (folder / "copy.rwd").string();
    bench::buildLargeDiagram(kRungs, kColumns);

    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    const double save = bench::secondsOf(repeats, [&] {
        SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    });
    std::string path = file;
    std::string documents[4] = {std::string(300, ' '), std::string(300, ' '), std::string(300, ' '),
                                std::string(300, ' ')};
    std::string exportName(255, ' ');
    int32_t fileType = 0, unused = 0;
    float version = 0;
    const double load = bench::secondsOf(repeats, [&] {
        version = LOADDIAGRAM(path.data(), fileType, unused, documents[0].data(), documents[1].data(),
                              documents[2].data(), documents[3].data(), exportName.data(), error, errorText.data());
    });
    const double plain = bench::secondsOf(repeats, [&] {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    });
    if (error != 0 || version == 0.0f) {
        std::fprintf(stderr, "diagram_file_bench: error %d: %s\n", error, errorText.c_str());
        return 1;
    }
    const auto bytes = std::filesystem::file_size(file);
    // Save, load and save again gives the same bytes. The first load tidies
    // what the generator left as the editor never would (the wire cells'
    // text slots), so the check starts from a loaded diagram.
    const std::string again = (folder / "again.rwd").string();
    const std::string third = (folder / "third.rwd").string();
    SAVEDIAGRAM(again.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    path = again;
    LOADDIAGRAM(path.data(), fileType, unused, documents[0].data(), documents[1].data(), documents[2].data(),
                documents[3].data(), exportName.data(), error, errorText.data());
    SAVEDIAGRAM(third.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    const bool identical = error == 0 && fileBytes(again) == fileBytes(third);
    std::printf("diagram %dx%d, %ju bytes, %d repeats; plain copy %.3f ms\n", kRungs, kColumns,
                static_cast<uintmax_t>(bytes), repeats, plain * 1e3);
    bench::printFigure("save", save * 1e3, "ms", save / plain, "copies", "< 100 ms", save < 0.1);
    bench::printFigure("load", load * 1e3, "ms", load / plain, "copies", "< 100 ms", load < 0.1);
    std::printf("save, load, save again: %s\n", identical ? "identical bytes" : "BYTES DIFFER");
    if (identical || std::getenv("RW_BENCH_KEEP") == nullptr) std::filesystem::remove_all(folder);
    return identical ? 0 : 1;
}
