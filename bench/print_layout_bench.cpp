// Times the diagram print's page layouts (individual and combined, with their
// page start/stops) of the generated 500-rung x 20-column diagram at scale
// 0.5 on a Letter page, beside one visibility test of every cell of both
// planes (the unit of work of the combined layout's tile scan):
// print_layout_bench [repeats]

#include "app/printing/print_page_layout.h"
#include "tests/app/empty_diagram.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;
constexpr float kScale = 0.5f;

relaywright::LayoutInputs letterPage()
{
    relaywright::LayoutInputs in;
    in.range = {1, kRungs, 1, kColumns};
    in.pageWidth = 768; // 8 x 10.5 inches printable, in 1/96 inch
    in.pageHeight = 1008;
    return in;
}

// One ISCELLVISIBLE of every cell of both planes against a page-sized rectangle.
int32_t visibleCells()
{
    const std::array<int32_t, 4> rect{0, 0, 1536, 2016};
    int32_t visible = 0;
    for (int32_t rung = 1; rung <= kRungs; ++rung)
        for (int32_t column = 1; column <= kColumns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane)
                visible += ISCELLVISIBLE(0, rung, plane, column, 0, 0, rect.data()) != 0 ? 1 : 0;
    return visible;
}

} // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    relaywright::resetEngineToEmptyDiagram();
    bench::buildLargeDiagram(kRungs, kColumns);
    const relaywright::CellMetrics metrics = relaywright::engineCellMetrics();
    const relaywright::LayoutInputs in = letterPage();

    int32_t sink = 0;
    const double referenceMs = bench::medianMs(repeats, [&] { sink += visibleCells(); });
    relaywright::PageLayout individual, combined;
    const double individualMs = bench::medianMs(repeats, [&] {
        individual = relaywright::SetIndividualPageStartStops(in, kScale, 0, 0, true, metrics);
    });
    const double combinedMs = bench::medianMs(repeats, [&] {
        combined = relaywright::SetCombinedPageStartStops(in, kScale, 0, 0, true, metrics);
    });

    std::printf("500 x 20 diagram at scale 0.5: individual %d x %d pages, combined %d x %d pages (%d cells seen), medians of %d\n",
                individual.rows, individual.columns, combined.rows, combined.columns, sink / std::max(repeats, 5),
                std::max(repeats, 5));
    bench::printLoadAverage();
    // Microseconds: the individual layout is arithmetic over the page counts.
    bench::printFigure("individual layout", individualMs * 1e3, "us", individualMs / referenceMs, "scan", "< 50 ms",
                       individualMs < 50.0);
    bench::printFigure("combined layout", combinedMs * 1e3, "us", combinedMs / referenceMs, "scan", "< 50 ms",
                       combinedMs < 50.0);
    bench::printFigure("reference: every cell tested", referenceMs, "ms", 1.0, "scan", "-", true);
    return individual.rows > 0 && combined.rows > 0 ? 0 : 1;
}
