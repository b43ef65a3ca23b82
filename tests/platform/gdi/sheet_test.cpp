// A sheet of every figure at pen widths 1 to 3, in both background modes,
// scaled 8x with nearest-neighbour so each pixel can be inspected by eye. The
// picture is written to the test temporary folder as gdi_primitives_8x.png.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace gdi_test;

namespace {

constexpr int kCell = 40;
constexpr gdi::COLORREF kGrey = gdi::RGB(192, 192, 192);

void drawRow(HDC dc, int top, int width, int mode)
{
    Tools tools(dc, CreatePen(PS_SOLID, width, kBlack), CreateSolidBrush(kGrey));
    SetBkMode(dc, mode);
    int left = 4;
    auto next = [&left] { return (left += kCell) - kCell; };
    int x = next();
    Rectangle(dc, x, top, x + 17, top + 17);
    x = next();
    Ellipse(dc, x, top, x + 17, top + 11);
    x = next();
    Ellipse(dc, x, top, x + 26, top + 8);
    x = next();
    RoundRect(dc, x, top, x + 18, top + 18, 7, 7);
    x = next();
    Arc(dc, x, top, x + 20, top + 20, x + 10, top, x + 10, top + 19);
    x = next();
    Chord(dc, x, top, x + 20, top + 20, x + 10, top, x + 10, top + 19);
    x = next();
    const POINT triangle[] = {{x, top + 18}, {x + 9, top}, {x + 22, top + 14}};
    Polygon(dc, triangle, 3);
    x = next();
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x + 20, top + 7);
    LineTo(dc, x + 5, top + 19);
    LineTo(dc, x + 5, top + 8);
    Tools dotted(dc, CreatePen(PS_DOT, width, kBlack), GetStockObject(NULL_BRUSH));
    x = next();
    Rectangle(dc, x, top, x + 20, top + 14);
    x = next();
    MoveToEx(dc, x, top + 18, nullptr);
    LineTo(dc, x + 25, top + 2);
}

TEST(Sheet, EveryFigureAtWidthsOneToThreeScaledEightTimes)
{
    const int rows = 6;
    MemoryCanvas canvas(10 * kCell + 8, rows * 26 + 4);
    int top = 4;
    for (int mode : {TRANSPARENT, OPAQUE})
        for (int width = 1; width <= 3; ++width, top += 26) drawRow(canvas.dc, top, width, mode);
    const QImage small = canvas.image();
    const QImage large = small.scaled(small.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const std::string path = ::testing::TempDir() + "gdi_primitives_8x.png";
    ASSERT_TRUE(large.save(QString::fromStdString(path)));
    std::printf("sheet: %s\n", path.c_str());
}

} // namespace
