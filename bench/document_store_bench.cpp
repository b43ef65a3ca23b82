// Times a long document in the started program: the generated 500 x 20
// diagram with a 200-page workbook (20 pictures) saved to a new file
// (SaveDiagramToPath, as Save As), opened again (OpenDiagram) with the
// workbook's tab shown and painted, a key typed right after the open and one
// at the end of the workbook, each to its pane painted again (each checked
// to have happened: the file written, the workbook back whole, the key's
// character in the text). References measured in the same run: for the
// save, an auto-save of the project without documents plus a flushed write
// of the workbook's stored bytes; for the open, the open of that project
// without documents (its events run) plus a plain read of those bytes.
// Goals: the save and the open each within 3 x their reference, each key
// under 50 ms. Medians of the repeats (at least 5).
// document_store_bench [repeats] [copy.lad]: with a path, the last project
// saved is copied there (to compare the bytes one version writes with another's).

#include "app/commands/menus.h"
#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_pane.h"
#include "app/documents/document_services.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_views.h"
#include "app/project/diagram_saving.h"
#include "bench/autosave_timing.h"
#include "bench/document_keys.h"
#include "bench/large_diagram.h"
#include "bench/program_bench_support.h"
#include "tests/app/documents/document_fixture.h"

#include <QTabBar>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace relaywright;

constexpr int kPages = 200;

double msOf(const std::function<void()>& work) { return 1e3 * bench::secondsOf(1, work); }

// The workbook's tab shown and its pane painted.
void showWorkbook()
{
    mainWindow()->commandBars().tabBar().setCurrentIndex(kWorkbookView);
    bench::runEventsToPanePainted(*documentPane(kWorkbookDocumentIndex));
}

// One key typed at the end of the workbook.
double keyAtTheEndMs()
{
    QTextCursor end(&documentContent(kWorkbookDocumentIndex).text());
    end.movePosition(QTextCursor::End);
    documentPane(kWorkbookDocumentIndex)->setTextCursor(end);
    QApplication::processEvents();
    return bench::keyTypedMs(kWorkbookDocumentIndex);
}

double plainReadMs(const std::string& path)
{
    return msOf([&] {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty()) std::fprintf(stderr, "document_store_bench: nothing read\n");
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
    bench::ProgramRun program(argc, argv);
    bench::holdAutoSaveClock();
    if (!program.start()) return 1;
    mainWindow()->resize(1000, 700);
    mainWindow()->show();
    bench::buildLargeDiagram(500, 20);
    for (int32_t d : {0, 2, 3}) documentContent(d).clear();
    std::vector<double> autoSaves;
    for (int i = 0; i < repeats; ++i) autoSaves.push_back(bench::autoSaveMs());
    const double autoSave = bench::median(autoSaves);
    const std::string folder = program.home() + "/projects", bare = folder + "/without-documents.lad";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(autoSaveFilePath(), bare);

    DocumentContent& workbook = documentContent(kWorkbookDocumentIndex);
    document_test::fillLargeDocument(workbook, kPages, 20);
    // What the fill left queued for the pane (8,000 scroll-bar refits) runs
    // now, not inside the first open timed.
    QApplication::processEvents();
    const std::string stored = program.home() + "/workbook.doc";
    const int workbookBlocks = workbook.text().blockCount();
    documentServices().writeFile(kWorkbookDocumentIndex, stored, kOwnDocumentFormat);
    const uintmax_t storedBytes = std::filesystem::file_size(stored);

    std::vector<double> writes, reads, bareOpens, saves, opens, firstKeys, keys;
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "document_store_bench: %s\n", what);
        return 1;
    };
    for (int i = 0; i < repeats; ++i) {
        writes.push_back(bench::flushedWriteMs(stored, program.home() + "/written.doc"));
        reads.push_back(plainReadMs(stored));
        const std::string name = "long" + std::to_string(i) + ".lad", saved = folder + "/" + name;
        saves.push_back(msOf([&] { SaveDiagramToPath(folder, name); }));
        if (!std::filesystem::exists(saved)) return fail("the save wrote no file");
        if (i == repeats - 1 && argc > 2)
            std::filesystem::copy_file(saved, argv[2], std::filesystem::copy_options::overwrite_existing);
        bareOpens.push_back(msOf([&] {
            OpenDiagram(bare);
            QApplication::processEvents();
        }));
        // The timed open replaces a workbook as it does after a user's work.
        OpenDiagram(saved);
        showWorkbook();
        opens.push_back(msOf([&] {
            OpenDiagram(saved);
            showWorkbook();
        }));
        if (workbook.text().blockCount() != workbookBlocks) return fail("the open did not bring the workbook back");
        // At once, at the caret on the first page: a text still being built is finished first.
        firstKeys.push_back(bench::keyTypedMs(kWorkbookDocumentIndex));
        keys.push_back(keyAtTheEndMs());
        if (firstKeys.back() < 0 || keys.back() < 0) return fail("a key typed did not reach the workbook");
    }
    // The workbook shows in floating text; its pages are those of page layout,
    // counted on a paginated copy as printing makes one (after the timing).
    const int32_t pages = PagedDocument(workbook).pageCount();
    const double write = bench::median(writes), read = bench::median(reads), bareOpen = bench::median(bareOpens);
    const double save = bench::median(saves), open = bench::median(opens), key = bench::median(keys),
                 firstKey = bench::median(firstKeys);
    const double saveReference = autoSave + write, openReference = bareOpen + read;
    std::printf("500 x 20 with a workbook of %d paragraphs (%d pages in page layout, %ju bytes stored), median "
                "of %d\n",
                workbook.text().blockCount(), pages, storedBytes, repeats);
    bench::printLoadAverage();
    std::printf("auto-save without documents %.1f ms, its open %.1f ms; the workbook's bytes written %.1f ms, read "
                "%.1f ms\n",
                autoSave, bareOpen, write, read);
    bench::printFigure("save (Save As)", save, "ms", save / saveReference, "refs", "<= 3 x (auto-save + write)",
                       save <= 3 * saveReference);
    bench::printFigure("open, workbook shown", open, "ms", open / openReference, "refs",
                       "<= 3 x (open without + read)", open <= 3 * openReference);
    bench::printFigure("key after the open echoed", firstKey, "ms", firstKey / autoSave, "autosave", "< 50 ms",
                       firstKey < 50);
    bench::printFigure("key at the end echoed", key, "ms", key / autoSave, "autosave", "< 50 ms", key < 50);
    if (program.messages() != 0) std::printf("(%d messages answered without a window)\n", program.messages());
    for (int32_t d : {0, 2, 3}) documentContent(d).clear();
    return 0;
}
