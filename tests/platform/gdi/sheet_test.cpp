// A sheet of every figure at pen widths 1 to 3, in both background modes,
// scaled 8x with nearest-neighbour so each pixel can be inspected by eye. The
// picture is written to the test temporary folder as gdi_primitives_8x.png.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace gdi_test;

namespace {

// Horizontal distance between figures in a row. The widest one spans 26 pixels, so neighbours stay
// apart.
constexpr int kCell = 40;
constexpr gdi::COLORREF kGrey = gdi::RGB(192, 192, 192);

// Draws ten figures from left to right, one per cell. A figure added here also needs a wider
// canvas, which is sized for ten cells.
void drawRow(HDC dc, int top, int width, int mode)
{
    Tools tools(dc, CreatePen(PS_SOLID, width, kBlack), CreateSolidBrush(kGrey));
    SetBkMode(dc, mode);
    SetBkColor(dc, gdi::RGB(255, 200, 200));
    int left = 4;
    // Returns the current cell and steps to the next: the first call sets left to 44 and returns
    // 4, the second returns 44.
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
    // Counter-clockwise from twelve to six o'clock is the left half, for this arc and for the
    // chord after it.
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
    // Made while the solid tools are still alive; locals are destroyed in reverse order, so this
    // one goes first.
    Tools dotted(dc, CreatePen(PS_DOT, width, kBlack), GetStockObject(NULL_BRUSH));
    x = next();
    Rectangle(dc, x, top, x + 20, top + 14);
    x = next();
    MoveToEx(dc, x, top + 18, nullptr);
    LineTo(dc, x + 25, top + 2);
}

// Text in boxes outlined one pixel outside, placed by each alignment.
void drawTexts(HDC dc, int top)
{
    const HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const HGDIOBJ previousFont = SelectObject(dc, font);
    Tools tools(dc, CreatePen(PS_SOLID, 1, gdi::RGB(0, 160, 0)), GetStockObject(NULL_BRUSH));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, gdi::RGB(255, 230, 150));
    const std::uint32_t formats[] = {DT_LEFT | DT_TOP | DT_SINGLELINE, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                     DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_LEFT | DT_WORDBREAK, DT_CENTER};
    const char* texts[] = {"CR1 &Coil", "Timer 3", "M1 (ON)", "Push button start", "Line\nTwo"};
    for (int i = 0; i < 5; ++i) {
        RECT box{4 + i * 80, top, 4 + i * 80 + 70, top + 30};
        // Rectangle leaves out its right and bottom edge, so the frame lies on box.left - 1 and
        // box.right, just outside the text box.
        Rectangle(dc, box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
        DrawTextA(dc, texts[i], -1, &box, formats[i]);
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

TEST(Sheet, EveryFigureAtWidthsOneToThreeScaledEightTimes)
{
    // Two modes times three widths; change it together with the loops below. The rows end at 4 + 6
    // * 26 = 160, and the 36 extra pixels hold the text boxes.
    const int rows = 6;
    MemoryCanvas canvas(10 * kCell + 8, rows * 26 + 4 + 36);
    int top = 4;
    for (int mode : {TRANSPARENT, OPAQUE})
        for (int width = 1; width <= 3; ++width, top += 26) drawRow(canvas.dc, top, width, mode);
    drawTexts(canvas.dc, top + 2);
    const QImage small = canvas.image();
    const QImage large = small.scaled(small.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const std::string path = ::testing::TempDir() + "gdi_primitives_8x.png";
    // Saving is the only thing this test checks; the figures themselves are left to the eye.
    ASSERT_TRUE(large.save(QString::fromStdString(path)));
    std::printf("sheet: %s\n", path.c_str());
}

} // namespace
