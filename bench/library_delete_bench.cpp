// Times deleting 10 scattered symbols of a generated 1,000-symbol library
// (backup copy, checked read, the deletes in memory, the write beside the
// library renamed over it) beside one plain flushed copy of the library,
// measured in the same run: library_delete_bench [repeats]

#include "app/editing/library_edits.h"
#include "bench/bench_support.h"
#include "shared/symbol_library_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the same library on each call, since names and object counts depend only on the loop
// index.
std::vector<uint8_t> generatedLibrary()
{
    std::vector<rw::symlib::LibrarySymbol> symbols;
    for (int i = 1; i <= 1000; ++i) {
        rw::symlib::LibrarySymbol symbol;
        symbol.entry.name = "SYMBOL " + std::to_string(i);
        symbol.entry.classType = 10;
        symbol.entry.symbolClass = 24;
        // Object counts cycle from 1 to 25, so record sizes vary: symbol 24 gets 25 objects and
        // symbol 25 drops back to 1.
        symbol.record.objects.resize(static_cast<size_t>(1 + i % 25));
        symbols.push_back(symbol);
    }
    return rw::symlib::encodeLibrary("GENERATED", symbols);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Opening truncates an existing file, and the temporary stream closes at the end of this
    // statement, so the bytes are handed to the system before the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    // A smaller or non-numeric argument is raised to 5 repeats, so "3" and "x" both give 5.
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 9;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "library_delete_bench";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string library = (home / "GENERATED.SLB").string(), original = (home / "original.slb").string();
    const std::vector<uint8_t> bytes = generatedLibrary();
    writeBytes(original, bytes);
    const relaywright::LibraryEditContext context{"GENERATED", (home / "Modified Library").string(), {}, -1, 0};
    const std::vector<int32_t> scattered{7, 950, 123, 501, 77, 999, 310, 640, 2, 888};

    std::vector<double> deletes, copies;
    for (int i = 0; i < repeats; ++i) {
        // The previous repeat's delete changed the library, so it is restored in full here, before
        // the clock starts.
        writeBytes(library, bytes);
        const auto start = bench::Clock::now();
        if (!relaywright::DeleteSymbolsFromLibrary(library, scattered, context)) {
            std::fprintf(stderr, "library_delete_bench: the delete failed\n");
            return 1;
        }
        deletes.push_back(std::chrono::duration<double, std::milli>(bench::Clock::now() - start).count());
        // Copies the untouched original, because the library has already lost ten symbols by now.
        copies.push_back(bench::flushedWriteMs(original, (home / "copy.slb").string()));
    }
    const double remove = bench::median(deletes), reference = bench::median(copies);
    std::printf("10 scattered deletes of 1,000 symbols (%zu bytes), median of %d\n", bytes.size(), repeats);
    bench::printLoadAverage();
    // With a 12 ms delete and a 4 ms copy the ratio is 3 and the goal is met, as 12 <= 20.
    bench::printFigure("DeleteSymbolsFromLibrary", remove, "ms", remove / reference, "copy", "<= 5 x copy",
                       remove <= 5 * reference);
    bench::printFigure("flushed copy of the library", reference, "ms", 1.0, "copy", "-", reference >= 0);
    std::filesystem::remove_all(home);
    // The exit status does not depend on whether the goal was met.
    return 0;
}
