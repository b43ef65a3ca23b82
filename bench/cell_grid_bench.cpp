// Times a full repaint of the ladder grid (DISPLAYDRAWSYMBOLS, edit view with
// outlines) of the generated 500-rung x 20-column diagram at zoom 1 into a
// 1600 x 1000 back buffer, and the same with the power on (flow colours),
// each beside the reference: one plain fill of a buffer of the same size on
// a drawing context of its own, checked to have painted (every fill changes
// the colour of the whole buffer). The reference has its own context because
// the grid repaint leaves a clip region on the caller's context, so anything
// drawn there after it is clipped away (mended elsewhere); until then the
// repaints after the first run on that clipped context too, which the
// figures should be measured again without.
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

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv); // the text services need it
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const char* picture = argc > 2 ? argv[2] : nullptr; // PNG of the repaint, power on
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
    const auto fill = [&] { gdi::Rectangle(dc, 0, 0, kWidth + 1, kHeight + 1); };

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

    const int32_t clip[4] = {0, 0, kWidth, kHeight};
    const auto repaint = [&] { DISPLAYDRAWSYMBOLS(dc, 0, clip, 1, 500, 1, 20, 0, 0, 1.0f, 0, 1); };
    referenceFill(); // warm both up once
    repaint();
    const double fillSeconds = bench::secondsOf(repeats, referenceFill);
    const bool filled = gdi::GetPixel(fillDc, kWidth - 1, kHeight - 1) == fillColours[fills % 2];
    const double repaintSeconds = bench::secondsOf(repeats, repaint);
    bench::powerOn(diagram);
    repaint();
    const double runningSeconds = bench::secondsOf(repeats, repaint);
    if (picture) {
        // On the reference's context, which no repaint has clipped yet.
        gdi::SelectObject(fillDc, white);
        gdi::Rectangle(fillDc, 0, 0, kWidth + 1, kHeight + 1);
        DISPLAYDRAWSYMBOLS(fillDc, 0, clip, 1, 500, 1, 20, 0, 0, 1.0f, 0, 1);
        gdi::BitmapImage(fillBitmap)->save(picture);
    }
    bench::powerOff(diagram);
    std::printf("plain fill 1600x1000 on a context of its own: %.3f ms, painted: %s\n", fillSeconds * 1e3,
                filled ? "yes" : "NO");
    bench::printFigure("grid repaint at zoom 1", repaintSeconds * 1e3, "ms", repaintSeconds / fillSeconds, "fills",
                       "< 8 ms", repaintSeconds < 0.008);
    bench::printFigure("grid repaint, power on", runningSeconds * 1e3, "ms", runningSeconds / fillSeconds, "fills",
                       "< 8 ms", runningSeconds < 0.008);

    gdi::SelectObject(fillDc, previousFillPen);
    gdi::SelectObject(fillDc, previousFillBrush);
    for (const gdi::HBRUSH brush : fillBrushes) gdi::DeleteObject(brush);
    gdi::SelectObject(fillDc, previousFillBitmap);
    gdi::DeleteDC(fillDc);
    gdi::DeleteObject(fillBitmap);
    gdi::SelectObject(dc, previousPen);
    gdi::SelectObject(dc, previousBrush);
    gdi::DeleteObject(white);
    gdi::SelectObject(dc, previousBitmap);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return filled ? 0 : 1;
}
