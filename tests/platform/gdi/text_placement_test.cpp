// Text sits where the metrics say: the DT_* placements agree with the extent
// and tmHeight to the pixel, lines are tmHeight apart, cell heights are met
// exactly, and no font draws antialiased.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gdi;
using namespace gdi_test;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// Owns a font for one scope: selects it on construction, then puts the earlier font back and
// deletes this one. It also resets the text colour to black and the background mode to
// TRANSPARENT, so a test that wants other settings must make them after creating it.
struct Selected {
    Selected(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font))
    {
        SetTextColor(dc, kBlack);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Selected()
    {
        // The old font goes back first, because a font should not be deleted while it is selected.
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    // A copy would restore and delete the same font a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

// A positive height asks for the whole cell, a negative one for the character height without
// internal leading. Only for positive values can a test predict tmHeight from the request.
HFONT font(int height, const char* face, std::uint32_t quality = NONANTIALIASED_QUALITY, int weight = FW_NORMAL)
{
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, quality, 0, face);
}

// Clears the canvas first, so the result holds this text alone. The rectangle is taken by value
// because DrawTextA needs one it may write to. The drawing also stays on the canvas, where callers
// can measure it.
QImage drawn(MemoryCanvas& canvas, const char* text, RECT rect, std::uint32_t format)
{
    canvas.fill(kWhite);
    DrawTextA(canvas.dc, text, -1, &rect, format);
    return canvas.image();
}

// Draws each text once at the top left as a reference, then expects every alignment to equal that
// picture moved by whole pixels and clipped to the box. The expected offsets come only from the
// extent and tmHeight.
TEST(TextPlacement, AlignmentsAgreeWithExtentAndCellHeight)
{
    MemoryCanvas canvas(kWidth, kHeight);
    const std::vector<const char*> texts{"X", "Contact 12", "ii", "CR1-M", "Wg"};
    // The last two boxes are just 39 pixels wide and 17 or 19 high, so larger fonts overflow them
    // and the clipping is tested as well.
    const std::vector<RECT> boxes{{10, 10, 150, 80}, {3, 7, 70, 30}, {21, 40, 60, 57}, {5, 5, 44, 24}};
    for (const char* face : {"Arial", "MS Sans Serif"})
        for (int height : {-8, -9, -11, -12, -13, -16, -19, 10, 13, 17, 20, 23}) {
            Selected selected(canvas.dc, font(height, face));
            TEXTMETRIC metrics;
            ASSERT_TRUE(GetTextMetricsA(canvas.dc, &metrics));
            for (const char* text : texts) {
                SIZE extent;
                GetTextExtentPoint32A(canvas.dc, text, -1, &extent);
                EXPECT_EQ(extent.cy, metrics.tmHeight);
                for (const RECT& box : boxes) {
                    const std::string where = std::string(face) + " " + std::to_string(height) + " \"" + text + "\" in " +
                                              std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top);
                    // Reference: at the top-left of a box wide and tall enough for it.
                    const RECT roomy{box.left, box.top, box.left + extent.cx + 40, box.top + metrics.tmHeight + 40};
                    const QImage reference = drawn(canvas, text, roomy, DT_LEFT | DT_TOP | DT_SINGLELINE);
                    // Builds the expected picture: each reference pixel moves by (dx, dy) and is
                    // kept only if it lands inside the box. The right and bottom edges are
                    // outside, hence the - 1 for QRect. The second test keeps setPixel within the
                    // image.
                    auto shifted = [&](int dx, int dy) {
                        QImage image(reference.size(), reference.format());
                        image.fill(Qt::white);
                        const QRect clip(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
                        for (int y = 0; y < image.height(); ++y)
                            for (int x = 0; x < image.width(); ++x)
                                if (clip.contains(x + dx, y + dy) && image.rect().contains(x + dx, y + dy))
                                    image.setPixel(x + dx, y + dy, reference.pixel(x, y));
                        return image;
                    };
                    // Both values go negative when the text is larger than the box. With an extent
                    // of 50 in a width of 39, spareX is -11: right alignment starts 11 pixels left
                    // of the box, and centring starts 5 pixels left, since the division drops the
                    // fraction towards zero.
                    const int spareX = box.right - box.left - extent.cx;
                    const int spareY = box.bottom - box.top - metrics.tmHeight;
                    EXPECT_EQ(drawn(canvas, text, box, DT_LEFT | DT_SINGLELINE), shifted(0, 0)) << where << " left";
                    EXPECT_EQ(drawn(canvas, text, box, DT_CENTER | DT_SINGLELINE), shifted(spareX / 2, 0)) << where << " centre";
                    EXPECT_EQ(drawn(canvas, text, box, DT_RIGHT | DT_SINGLELINE), shifted(spareX, 0)) << where << " right";
                    EXPECT_EQ(drawn(canvas, text, box, DT_VCENTER | DT_SINGLELINE), shifted(0, spareY / 2)) << where << " vcentre";
                    EXPECT_EQ(drawn(canvas, text, box, DT_BOTTOM | DT_RIGHT | DT_SINGLELINE), shifted(spareX, spareY))
                        << where << " bottom right";
                    // DT_CALCRECT writes the measured size into the rectangle, so a copy protects
                    // the shared box.
                    RECT measured = box;
                    EXPECT_EQ(DrawTextA(canvas.dc, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE), metrics.tmHeight);
                    EXPECT_EQ(measured.right - measured.left, extent.cx) << where;
                    EXPECT_EQ(measured.bottom - measured.top, metrics.tmHeight) << where;
                }
            }
        }
}

// Guards against glyphs that stick out of the cell that callers reserve from the extent and
// tmHeight.
TEST(TextPlacement, InkStaysInTheCellOfTheExtent)
{
    MemoryCanvas canvas(kWidth, kHeight);
    for (int height : {-9, -12, -16, -24, 14, 30}) {
        Selected selected(canvas.dc, font(height, "Arial"));
        TEXTMETRIC metrics;
        GetTextMetricsA(canvas.dc, &metrics);
        for (const char* text : {"Contact 12", "Wg|", "M1 (ON)"}) {
            SIZE extent;
            GetTextExtentPoint32A(canvas.dc, text, -1, &extent);
            // Only the ink left on the canvas matters here, so the returned image is dropped.
            drawn(canvas, text, RECT{10, 10, 150, 80}, DT_SINGLELINE);
            const QRect ink = canvas.inked();
            // A glyph may reach one pixel past its advance at the right.
            EXPECT_TRUE(QRect(10, 10, extent.cx + 1, metrics.tmHeight).contains(ink)) << height << " " << text;
        }
    }
}

TEST(TextPlacement, LinePitchIsTheCellHeight)
{
    MemoryCanvas canvas(kWidth, kHeight);
    for (int height : {-9, -10, -12, -13, 12, 17}) {
        Selected selected(canvas.dc, font(height, "Arial"));
        TEXTMETRIC metrics;
        GetTextMetricsA(canvas.dc, &metrics);
        const QImage one = drawn(canvas, "Ab", RECT{4, 4, 150, 85}, DT_LEFT);
        // The text mixes "\r\n" and "\n"; each must count as one break, which gives three lines
        // and not four.
        const QImage three = drawn(canvas, "Ab\r\nAb\nAb", RECT{4, 4, 150, 85}, DT_LEFT);
        // Each band of tmHeight rows must repeat the single line. For a cell height of 17 the
        // bands start at rows 4, 21 and 38.
        for (int line = 0; line < 3; ++line)
            for (int y = 0; y < metrics.tmHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(three.pixel(x, 4 + line * metrics.tmHeight + y), one.pixel(x, 4 + y)) << height << " line " << line;
        // The rectangle starts with no height, so the bottom checked below must come from the
        // measurement.
        RECT measured{4, 4, 150, 4};
        EXPECT_EQ(DrawTextA(canvas.dc, "Ab\r\nAb\nAb", -1, &measured, DT_CALCRECT), 3 * metrics.tmHeight);
        EXPECT_EQ(measured.bottom, 4 + 3 * metrics.tmHeight);
    }
}

TEST(TextPlacement, CellHeightsAreMetExactly)
{
    // No text is drawn in this test, so a tiny canvas is enough to carry the font.
    MemoryCanvas canvas(4, 4);
    for (const char* face : {"Arial", "MS Sans Serif", "Courier New"})
        for (int height = 6; height <= 40; ++height) {
            Selected selected(canvas.dc, font(height, face));
            TEXTMETRIC metrics;
            GetTextMetricsA(canvas.dc, &metrics);
            EXPECT_EQ(metrics.tmHeight, height) << face;
            EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, height) << face;
        }
}

TEST(TextPlacement, NoFontDrawsAntialiased)
{
    MemoryCanvas canvas(kWidth, 40);
    // Smoothed edges would mix red and white into a third colour, which fails here. An ASSERT
    // inside a lambda leaves only the lambda, so the loops that call it go on to the next font.
    auto onlyTwoColours = [&canvas](const std::string& what) {
        const QImage image = canvas.image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const COLORREF c = canvas.at(x, y);
                ASSERT_TRUE(c == kRed || c == kWhite) << what << " at " << x << "," << y;
            }
    };
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT}) {
        // Stock fonts are selected by hand, because Selected would delete the font at the end of
        // its scope.
        const HGDIOBJ previous = SelectObject(canvas.dc, GetStockObject(stock));
        SetTextColor(canvas.dc, kRed);
        SetBkMode(canvas.dc, TRANSPARENT);
        drawn(canvas, "Relay Coil 12", RECT{0, 0, kWidth, 40}, DT_SINGLELINE);
        // A blank canvas would pass the two-colour check, so some ink is required first.
        EXPECT_FALSE(canvas.inked().isEmpty());
        onlyTwoColours("stock font " + std::to_string(stock));
        SelectObject(canvas.dc, previous);
    }
    for (std::uint32_t quality : {0u, 1u, 2u, 3u, 4u, 5u}) {
        Selected selected(canvas.dc, font(-15, "Arial", quality, FW_BOLD));
        // This has to follow Selected, whose constructor sets the text colour to black.
        SetTextColor(canvas.dc, kRed);
        drawn(canvas, "Relay Coil 12", RECT{0, 0, kWidth, 40}, DT_SINGLELINE);
        onlyTwoColours("quality " + std::to_string(quality));
    }
}

TEST(TextPlacement, OpaqueModeFillsExactlyTheTextCell)
{
    MemoryCanvas canvas(kWidth, 40);
    Selected selected(canvas.dc, font(-13, "Arial"));
    // Set after Selected, which turns the background mode to TRANSPARENT.
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, kRed);
    SIZE extent;
    GetTextExtentPoint32A(canvas.dc, "Timer 3", -1, &extent);
    drawn(canvas, "Timer 3", RECT{10, 5, 150, 35}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The box is 30 pixels high, from 5 to 35. A cell of 16 leaves 14 spare, so it would start at
    // row 12. The red background makes the whole cell count as ink, not just the glyphs.
    const int top = 5 + (30 - extent.cy) / 2;
    EXPECT_EQ(canvas.inked(), QRect(150 - extent.cx, top, extent.cx, extent.cy));
}

TEST(TextPlacement, MnemonicIsUnderlinedAndDoubleAmpersandShowsOne)
{
    MemoryCanvas canvas(kWidth, 40);
    Selected selected(canvas.dc, font(-16, "Arial"));
    drawn(canvas, "Start", RECT{0, 0, kWidth, 40}, DT_SINGLELINE);
    const QRect withoutMnemonic = canvas.inked();
    drawn(canvas, "&Start", RECT{0, 0, kWidth, 40}, DT_SINGLELINE);
    const QRect withMnemonic = canvas.inked();
    // An equal right edge shows that the ampersand takes up no width. "Start" has no descenders,
    // so the underline is what moves the bottom down.
    EXPECT_EQ(withMnemonic.right(), withoutMnemonic.right());
    EXPECT_GT(withMnemonic.bottom(), withoutMnemonic.bottom()) << "the S is underlined";
    RECT measured{0, 0, 0, 0};
    DrawTextA(canvas.dc, "A&&B", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    SIZE ampersand;
    // The extent call takes the ampersand as an ordinary character, so "A&B" has the width that
    // "A&&B" should show when drawn.
    GetTextExtentPoint32A(canvas.dc, "A&B", -1, &ampersand);
    EXPECT_EQ(measured.right, ampersand.cx);
}

} // namespace
