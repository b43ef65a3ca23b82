// Times the export's vector build (BuildVectorDrawing: cells, symbols, texts,
// the transformer, drawing objects) of the generated 500-rung x 20-column
// diagram at the 100 % geometry, beside one read of every cell of it through
// the engine's exports, which the build cannot do without. Each build is
// checked to have drawn the diagram (at least one entity for every cell in
// use), else the run fails: vector_build_bench [repeats]

#include "app/printing/vector_build.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int16_t kRungs = 500;
constexpr int16_t kColumns = 20;

void setReferenceGeometry()
{
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{31, 30, 30, 15}, 2);
    SETDISPLAYSTRUCTURE(2, 0);
    SETXOVERCONNECTION(1);
    SETXOVERSELECTIONS();
    SETGLBDISPLAYGRIDLAYER(1);
    SETGLBDISPLAYDRAWINGLAYER(1);
}

// The least the build reads: every cell's record once.
int64_t readEveryCell()
{
    int64_t used = 0;
    rw::LADINDEX cell{};
    for (int32_t rung = 1; rung <= kRungs; ++rung)
        for (int32_t column = 1; column <= kColumns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                GETLADINDEX(rung, plane, column, cell);
                used += cell.SymbolCode != 0;
            }
    return used;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv); // text metrics and the build's message box
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    bench::loadShippedClassData(argv[0]);
    setReferenceGeometry();
    bench::buildLargeDiagram(kRungs, kColumns);

    const int64_t used = readEveryCell();
    int64_t sink = 0;
    const double readMs = bench::medianMs(repeats, [&] { sink += readEveryCell(); });
    size_t entities = 0, fewest = SIZE_MAX;
    int32_t result = 0;
    const double buildMs = bench::medianMs(repeats, [&] {
        relaywright::VectorDrawing drawing;
        result |= relaywright::BuildVectorDrawing(drawing);
        entities = drawing.document.entities().size();
        fewest = std::min(fewest, entities);
    });
    if (result != 0 || fewest < static_cast<size_t>(used)) {
        std::fprintf(stderr, "vector_build_bench: FAILED: a build answered %d and drew %zu entities for %lld cells "
                     "in use\n", result, fewest, static_cast<long long>(used));
        return 1;
    }
    std::printf("read of every cell: %.3f ms (%lld cells used), medians of %d\n", readMs,
                static_cast<long long>(sink / std::max(repeats, 5) == used ? used : -1), std::max(repeats, 5));
    bench::printLoadAverage();
    std::printf("vector build: %zu entities, result %d\n", entities, result);
    bench::printFigure("vector build 500 x 20", buildMs, "ms", buildMs / readMs, "reads", "< 1000 ms",
                       buildMs < 1000.0 && result == 0);
    return 0;
}
