// Times SAVEDIAGRAM and LOADDIAGRAM on a generated 500-rung x 20-column
// diagram, built through the engine's exports, beside a plain copy of the
// same number of bytes (the saved file copied to another file). The ratios
// are the figures: diagram_file_bench [repeats]

#include "engine/rw16.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;

// Every horizontal cell holds a symbol or a wire, every other vertical cell a
// line; every symbol has a description text.
void buildDiagram()
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
    SIZELADINDEXARRAY(kRungs, kColumns);
    SIZELADXOVERARRAY(kRungs, kColumns);
    SIZERUNGUSAGEARRAY();
    SIZEDESCRIPTIONTEXTARRAY(0);
    for (int32_t r = 1; r <= kRungs; ++r)
        for (int32_t c = 1; c <= kColumns; ++c) {
            const bool symbol = (r + c) % 3 == 0;
            SETLADINDEXSYMBOLPTR(r, 1, c, symbol ? 1 : -1);
            if (symbol) {
                const std::string text = "K" + std::to_string(r) + "." + std::to_string(c);
                SETLADINDEXDESCRIPTIONPTR(r, 1, c, EDITELEMENTINDESCRIPTIONTEXTARRAY(0, text.c_str()));
            }
            if (c % 2 == 0) SETLADINDEXLTLINE(r, 0, c, 1);
        }
}

double secondsOf(int repeats, auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rw_diagram_bench";
    std::filesystem::create_directories(folder);
    SETDLLPATHS(folder.string().c_str(), folder.string().c_str());
    const std::string file = (folder / "bench.rwd").string();
    const std::string copy = (folder / "copy.rwd").string();
    buildDiagram();

    int32_t reserved = 0, error = 0;
    std::string errorText(250, ' ');
    const double save = secondsOf(repeats, [&] {
        SAVEDIAGRAM(file.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    });
    std::string path = file;
    std::string documents[4] = {std::string(300, ' '), std::string(300, ' '), std::string(300, ' '),
                                std::string(300, ' ')};
    std::string exportName(255, ' ');
    int32_t fileType = 0, unused = 0;
    float version = 0;
    const double load = secondsOf(repeats, [&] {
        version = LOADDIAGRAM(path.data(), fileType, unused, documents[0].data(), documents[1].data(),
                              documents[2].data(), documents[3].data(), exportName.data(), error, errorText.data());
    });
    const double plain = secondsOf(repeats, [&] {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    });
    if (error != 0 || version == 0.0f) {
        std::fprintf(stderr, "diagram_file_bench: error %d: %s\n", error, errorText.c_str());
        return 1;
    }
    const auto bytes = std::filesystem::file_size(file);
    std::printf("diagram %dx%d, %ju bytes, %d repeats\n", kRungs, kColumns, static_cast<uintmax_t>(bytes), repeats);
    std::printf("save  %8.3f ms  (%.1fx plain copy)\n", save * 1e3, save / plain);
    std::printf("load  %8.3f ms  (%.1fx plain copy)\n", load * 1e3, load / plain);
    std::printf("plain copy of the same bytes %8.3f ms\n", plain * 1e3);
    std::filesystem::remove_all(folder);
    return 0;
}
