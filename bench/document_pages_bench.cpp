// Times the page layout of a generated document of about 200 pages (text and
// 20 pictures, Letter with inch margins) beside its layout unpaged at the same
// text width, measured in the same run; also the paginated copy the print
// preview and printing take. Each layout in pages is checked to have made the
// pages the paginated copy counts (and the unpaged one none), else the run
// fails: document_pages_bench [repeats]

#include "app/documents/document_content.h"
#include "app/documents/document_layout.h"
#include "app/documents/document_services.h"
#include "bench/bench_support.h"
#include "tests/app/documents/document_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <typename Work> double medianMs(int repeats, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) times.push_back(1e3 * bench::secondsOf(1, work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace relaywright;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;

    DocumentContent& document = documentContent(kMainDocumentIndex);
    document_test::fillLargeDocument(document, 150, 20); // about 200 pages of Letter
    document.page.viewMode = kPageLayoutView;
    QTextDocument& text = document.text();
    const PageFrame frame = layOutPageAreas(document.page, document.pageAreas());
    const double width = frame.textWidth();

    // Each layout starts from the other, so both are whole layouts.
    const auto unpaged = [&] {
        layOutContinuously(text, width);
        text.documentLayout()->documentSize();
    };
    int32_t pages = 0;
    const auto paged = [&] {
        layOutInPages(text, frame);
        pages = laidOutPageCount(text);
    };
    // The pages the print's own paginated copy counts: what the layout must make.
    const int32_t expectedPages = PagedDocument(document).pageCount();
    std::vector<double> plain, inPages;
    for (int i = 0; i < repeats; ++i) {
        plain.push_back(1e3 * bench::secondsOf(1, unpaged));
        const int32_t unpagedPages = laidOutPageCount(text);
        inPages.push_back(1e3 * bench::secondsOf(1, paged));
        if (pages != expectedPages || expectedPages < 150 || unpagedPages > 1) {
            std::fprintf(stderr,
                         "document_pages_bench: FAILED: the layout in pages made %d pages, the paginated copy "
                         "%d; the unpaged one %d\n",
                         pages, expectedPages, unpagedPages);
            return 1;
        }
    }
    std::sort(plain.begin(), plain.end());
    std::sort(inPages.begin(), inPages.end());
    const double reference = plain[plain.size() / 2], layout = inPages[inPages.size() / 2];
    const double copy = medianMs(repeats, [&] { PagedDocument copyForPrinting(document); });

    std::printf("%d paragraphs with 20 pictures in %d pages, median of %d\n", text.blockCount(), pages, repeats);
    bench::printLoadAverage();
    bench::printFigure("page layout", layout, "ms", layout / reference, "unpaged", "<= 2 x unpaged layout",
                       layout <= 2 * reference);
    bench::printFigure("paginated copy for print", copy, "ms", copy / reference, "unpaged", "-", true);
    bench::printFigure("unpaged layout", reference, "ms", 1.0, "unpaged", "-", true);
    document.clear();
    return 0;
}
