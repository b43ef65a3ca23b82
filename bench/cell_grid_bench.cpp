// Times a full repaint of the ladder grid (DISPLAYDRAWSYMBOLS, edit view with
// outlines) of a generated 500-rung x 20-column diagram at zoom 1 into a
// 1600 x 1000 back buffer, beside one plain fill of the same buffer. The
// ratio is the figure: cell_grid_bench [repeats]

#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

double secondsOf(int repeats, auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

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
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv); // the text services need it
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    setZoomOne();
    bench::buildLargeDiagram(500, 20);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kWidth, kHeight);
    const gdi::HGDIOBJ previousBitmap = gdi::SelectObject(dc, bitmap);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    const gdi::HBRUSH white = gdi::CreateSolidBrush(0xFFFFFF);
    const gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, white);
    const gdi::HGDIOBJ previousPen = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_PEN));
    const auto fill = [&] { gdi::Rectangle(dc, 0, 0, kWidth + 1, kHeight + 1); };

    const int32_t clip[4] = {0, 0, kWidth, kHeight};
    const auto repaint = [&] { DISPLAYDRAWSYMBOLS(dc, 0, clip, 1, 500, 1, 20, 0, 0, 1.0f, 0, 1); };
    fill(); // warm both up once
    repaint();
    const double fillSeconds = secondsOf(repeats, fill);
    const double repaintSeconds = secondsOf(repeats, repaint);
    std::printf("plain fill 1600x1000:          %9.3f ms\n", fillSeconds * 1e3);
    std::printf("grid repaint 500x20 at zoom 1: %9.3f ms  (%.1f x the fill)\n", repaintSeconds * 1e3,
                repaintSeconds / fillSeconds);

    gdi::SelectObject(dc, previousPen);
    gdi::SelectObject(dc, previousBrush);
    gdi::DeleteObject(white);
    gdi::SelectObject(dc, previousBitmap);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return 0;
}
