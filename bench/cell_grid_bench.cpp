// Times a repaint of the ladder grid (the buffer cleared, then
// DISPLAYDRAWSYMBOLS, edit view with outlines) of the generated 500-rung x
// 20-column diagram at zoom 1 into a back buffer of diagram window 0's size
// in the program (1246 x 701), over
// the range of cells that window shows (as the program asks the engine for
// it, GETDISPLAYSTARTEND), at the top and scrolled to the middle, power off
// and on. Each figure is the median of the repeats beside the reference: the
// median of plain fills of a buffer of the same size on a drawing context of
// its own, checked to have painted (every fill changes the colour of the
// whole buffer). Each repaint timed is checked to have drawn too: the buffer
// is marked in a colour neither draws before each series, and after it no
// mark may be left (the clear ran) and the grid's pixels must be there (the
// symbols drew); a series that drew nothing fails the run.
// cell_grid_bench [repeats] [png]

#include "app/records/colour_scheme_record.h"
#include "bench/bench_support.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1246;
constexpr int kHeight = 701;
constexpr double kGoalMs = 5;

void setZoomOne()
{
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{31, 30, 30, 15}, 2);
    rw::DisplayRecord record{};
    record.CellSizeX = 91;
    record.CellSizeY = 91;
    record.LeftMargin = 20;
    record.UpperMargin = 20;
    SETDLLDISPLAYSTRUCTURE(record, 2);
    SETSCREENZOOMVALUE(0, 1.0f);
    SETGLBDISPLAYOUTLINES();
    relaywright::ColorScheme scheme;
    relaywright::applyDefaultColorScheme(scheme);
    SETDLLSCHEMEINFO(0, relaywright::encodeColorScheme(scheme).data());
}

// The cells window 0 shows at the scroll offsets, as the engine works it out.
struct ShownRange {
    int32_t firstRung, lastRung, firstColumn, lastColumn;
};
ShownRange shownRange(int32_t hScroll, int32_t vScroll, const int32_t* client)
{
    std::array<uint8_t, 12> block{};
    GETDISPLAYSTARTEND(0, hScroll, vScroll, client, block.data(), 1.0f);
    const auto i16 = [&](size_t at) { return static_cast<int32_t>(static_cast<int16_t>(block[at] | block[at + 1] << 8)); };
    return {i16(0), i16(2), i16(6), i16(8)};
}

constexpr QRgb kMark = 0xFFFF00FF; // a colour neither the clear nor the grid draws

// The pixels of `image` that are neither the clear's white nor the mark,
// and whether no mark is left.
struct Drawn {
    long pixels = 0;
    bool cleared = true;
};
Drawn drawnPixels(const QImage& image)
{
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            if (pixel == kMark) drawn.cleared = false;
            else if (pixel != 0xFFFFFFFF) ++drawn.pixels;
        }
    return drawn;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv); // the text services need it
    const int repeats = argc > 1 ? std::max(5, std::atoi(argv[1])) : 50;
    const char* picture = argc > 2 ? argv[2] : nullptr; // PNG of the repaint at the top, power on
    bench::loadShippedClassData(argv[0]);
    setZoomOne();
    const bench::GeneratedDiagram diagram = bench::buildLargeDiagram(500, 20);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kWidth, kHeight);
    const gdi::HGDIOBJ previousBitmap = gdi::SelectObject(dc, bitmap);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    const gdi::HBRUSH white = gdi::CreateSolidBrush(0xFFFFFF);
    const gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, white);
    const gdi::HGDIOBJ previousPen = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_PEN));

    // The reference: its own context and buffer; each fill alternates the
    // colour, and the last one must show at the buffer's far corner.
    const gdi::HDC fillDc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP fillBitmap = gdi::CreateCompatibleBitmap(fillDc, kWidth, kHeight);
    const gdi::HGDIOBJ previousFillBitmap = gdi::SelectObject(fillDc, fillBitmap);
    const gdi::HGDIOBJ previousFillPen = gdi::SelectObject(fillDc, gdi::GetStockObject(gdi::NULL_PEN));
    const std::array<gdi::COLORREF, 2> fillColours{0xFFFFFF, 0x203040};
    const std::array<gdi::HBRUSH, 2> fillBrushes{gdi::CreateSolidBrush(fillColours[0]),
                                                 gdi::CreateSolidBrush(fillColours[1])};
    const gdi::HGDIOBJ previousFillBrush = gdi::SelectObject(fillDc, fillBrushes[0]);
    size_t fills = 0;
    const auto referenceFill = [&] {
        gdi::SelectObject(fillDc, fillBrushes[++fills % 2]);
        gdi::Rectangle(fillDc, 0, 0, kWidth + 1, kHeight + 1);
    };

    const int32_t client[4] = {0, 0, kWidth, kHeight};
    const int32_t middle = 250 * 91; // rung 250 at the window's top
    const ShownRange top = shownRange(0, 0, client);
    const ShownRange scrolled = shownRange(0, middle, client);
    const auto repaint = [&](gdi::HDC target, const ShownRange& r, int32_t vScroll) {
        gdi::Rectangle(target, 0, 0, kWidth + 1, kHeight + 1);
        DISPLAYDRAWSYMBOLS(target, 0, client, r.firstRung, r.lastRung, r.firstColumn, r.lastColumn, 0, vScroll, 1.0f,
                           0, 1);
    };
    const gdi::HBRUSH mark = gdi::CreateSolidBrush(0xFF00FF); // kMark as 0xBBGGRR
    // The buffer marked, then a series of repaints timed; whether they drew.
    std::vector<long> drawnCounts;
    const auto timedRepaintsMs = [&](const ShownRange& r, int32_t vScroll) {
        gdi::SelectObject(dc, mark);
        gdi::Rectangle(dc, 0, 0, kWidth + 1, kHeight + 1);
        gdi::SelectObject(dc, white);
        const double ms = bench::medianMs(repeats, [&] { repaint(dc, r, vScroll); });
        const Drawn drawn = drawnPixels(*gdi::BitmapImage(bitmap));
        drawnCounts.push_back(drawn.cleared ? drawn.pixels : 0);
        return ms;
    };
    referenceFill(); // warm both up once
    repaint(dc, top, 0);
    const double fillMs = bench::medianMs(repeats, referenceFill);
    const bool filled = gdi::GetPixel(fillDc, kWidth - 1, kHeight - 1) == fillColours[fills % 2];
    const double topMs = timedRepaintsMs(top, 0);
    const double middleMs = timedRepaintsMs(scrolled, middle);
    bench::powerOn(diagram);
    repaint(dc, top, 0);
    const double runningMs = timedRepaintsMs(top, 0);
    if (picture) {
        repaint(dc, top, 0);
        gdi::BitmapImage(bitmap)->save(picture);
    }
    bench::powerOff(diagram);
    std::printf("window 0 of %d x %d: rungs %d-%d, columns %d-%d at the top; rungs %d-%d scrolled; median of %d\n",
                kWidth, kHeight, top.firstRung, top.lastRung, top.firstColumn, top.lastColumn, scrolled.firstRung,
                scrolled.lastRung, std::max(repeats, 5));
    bench::printLoadAverage();
    std::printf("plain fill %d x %d on a context of its own: %.3f ms, painted: %s\n", kWidth, kHeight, fillMs,
                filled ? "yes" : "NO");
    std::printf("pixels the repaints drew (top, rung 250, power on): %ld, %ld, %ld\n", drawnCounts[0],
                drawnCounts[1], drawnCounts[2]);
    const bool drew = std::ranges::none_of(drawnCounts, [](long pixels) { return pixels == 0; });
    if (!drew) std::fprintf(stderr, "cell_grid_bench: a timed repaint drew nothing\n");
    bench::printFigure("grid repaint, top", topMs, "ms", topMs / fillMs, "fills", "< 5 ms", topMs < kGoalMs);
    bench::printFigure("grid repaint, rung 250", middleMs, "ms", middleMs / fillMs, "fills", "< 5 ms",
                       middleMs < kGoalMs);
    bench::printFigure("grid repaint, power on", runningMs, "ms", runningMs / fillMs, "fills", "< 5 ms",
                       runningMs < kGoalMs);

    gdi::SelectObject(fillDc, previousFillPen);
    gdi::SelectObject(fillDc, previousFillBrush);
    for (const gdi::HBRUSH brush : fillBrushes) gdi::DeleteObject(brush);
    gdi::SelectObject(fillDc, previousFillBitmap);
    gdi::DeleteDC(fillDc);
    gdi::DeleteObject(fillBitmap);
    gdi::SelectObject(dc, previousPen);
    gdi::SelectObject(dc, previousBrush);
    gdi::DeleteObject(white);
    gdi::DeleteObject(mark);
    gdi::SelectObject(dc, previousBitmap);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return filled && drew ? 0 : 1;
}
