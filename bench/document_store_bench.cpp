// Times the documents' own format: writing a 100-page document with 20
// pictures to its stored bytes and file, then reading it back into the
// document, beside one auto-save of the generated 500 x 20 diagram (with
// empty documents) measured in the same run in the started program:
// document_store_bench [repeats]

#include "app/documents/document_content.h"
#include "app/documents/document_services.h"
#include "app/files/temp_folder_lock.h"
#include "app/startup/startup.h"
#include "bench/autosave_timing.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "tests/app/documents/document_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    using namespace relaywright;
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::ProgramRun program(argc, argv);
    bench::holdAutoSaveClock();
    if (!program.start()) return 1;
    bench::buildLargeDiagram(500, 20);
    for (int32_t d : {0, 2, 3}) documentContent(d).clear();
    std::vector<double> saves;
    for (int i = 0; i < repeats; ++i) saves.push_back(bench::autoSaveMs());

    DocumentContent& document = documentContent(kMainDocumentIndex);
    document_test::fillLargeDocument(document, 100, 20);
    const std::string path = program.home() + "/document.tmp";
    std::vector<double> writes, reads;
    for (int i = 0; i < repeats; ++i) {
        writes.push_back(1e3 * bench::secondsOf(1, [&] {
                             documentServices().writeFile(kMainDocumentIndex, path, kOwnDocumentFormat);
                         }));
        reads.push_back(1e3 * bench::secondsOf(1, [&] {
                            documentServices().loadFile(kMainDocumentIndex, path, kOwnDocumentFormat);
                        }));
    }
    const double write = bench::median(writes), read = bench::median(reads), store = write + read, reference = bench::median(saves);
    std::printf("format 3 write + read of %d paragraphs with 20 pictures (%ju bytes), median of %d\n",
                document.text().blockCount(), static_cast<uintmax_t>(std::filesystem::file_size(path)), repeats);
    bench::printFigure("document write + read", store, "ms", store / reference, "autosave", "<= 1 x auto-save",
                       store <= reference);
    bench::printFigure("  of which write", write, "ms", write / reference, "autosave", "-", true);
    bench::printFigure("  of which read", read, "ms", read / reference, "autosave", "-", true);
    bench::printFigure("auto-save of 500 x 20", reference, "ms", 1.0, "autosave", "-", true);
    document.clear();
    UnloadMainWindow();
    ReleaseTempFolder();
    return 0;
}
