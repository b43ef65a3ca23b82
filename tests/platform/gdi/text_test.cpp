// Fonts, text drawing flags and text measurement.

#include "gdi_test_support.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace gdi;
using namespace gdi_test;

namespace {

// The caller owns the returned handle and must delete it, or hand it to a TextCanvas, which does
// so. Anti-aliasing is turned off so that drawn text has hard edges and pixels can be compared
// with exact colours.
HFONT makeFont(int height, const char* face = "DejaVu Sans", int weight = FW_DONTCARE)
{
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, face);
}

// A memory canvas with a font selected, black text and a transparent background.
class TextCanvas : public MemoryCanvas {
public:
    // Takes over the font: the destructor deletes it, so a caller must not delete the handle again
    // or use it after the canvas is gone.
    TextCanvas(int width, int height, HFONT f) : MemoryCanvas(width, height), font(f)
    {
        previousFont = SelectObject(dc, font);
        SetTextColor(dc, kBlack);
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextCanvas()
    {
        // The old font goes back into the device context first, because GDI does not delete an
        // object that is still selected. The base class part, which holds dc, is still alive here.
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
    SIZE extent(const char* text) const
    {
        SIZE size;
        // A count of -1 measures up to the terminating null, as it does for DrawTextA below.
        GetTextExtentPoint32A(dc, text, -1, &size);
        return size;
    }
    // Clears the canvas to white before drawing, so the returned rectangle covers the ink of this
    // call and not of earlier ones. The rectangle is taken by value, so the caller's copy stays
    // unchanged.
    QRect draw(const char* text, RECT rect, std::uint32_t format)
    {
        fill(kWhite);
        DrawTextA(dc, text, -1, &rect, format);
        return inked();
    }

    HFONT font;
    HGDIOBJ previousFont = 0;
};

TEST(Fonts, TextRendersAsGlyphsNotBoxes)
{
    // Without this family the font lookup would settle on a substitute and the family check below
    // would fail for a reason that has nothing to do with the drawing code.
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const HFONT font = makeFont(-16);
    EXPECT_EQ(QFontInfo(FontOf(font)).family(), QStringLiteral("DejaVu Sans"));
    TextCanvas canvas(200, 40, font);
    EXPECT_LT(canvas.extent("iiii").cx * 2, canvas.extent("WWWW").cx);
    // And the drawn ink agrees: missing glyphs would be boxes of one width.
    const QRect narrow = canvas.draw("iiii", RECT{0, 0, 200, 40}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    const QRect wide = canvas.draw("WWWW", RECT{0, 0, 200, 40}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // An empty rectangle has width 0 and would pass the comparison below, so the narrow text must
    // have left ink first.
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_LT(narrow.width() * 2, wide.width());
}

TEST(Fonts, WindowsFaceNamesFallBackToAnInstalledFamily)
{
    for (const char* face : {"Arial", "MS Sans Serif"}) {
        const HFONT font = makeFont(-13, face);
        // The canvas deletes the font at the end of each pass, so the handle stays valid for the
        // family check that follows.
        TextCanvas canvas(200, 40, font);
        EXPECT_FALSE(QFontInfo(FontOf(font)).family().isEmpty());
        EXPECT_LT(canvas.extent("iiii").cx * 2, canvas.extent("WWWW").cx) << face;
    }
}

TEST(Fonts, NegativeHeightIsTheCharacterHeightPositiveTheCellHeight)
{
    TEXTMETRIC character;
    TEXTMETRIC cell;
    {
        // The canvas lives in a block of its own, and the metrics are copied out to be compared
        // after both fonts are gone.
        TextCanvas canvas(4, 4, makeFont(-20));
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &character));
        EXPECT_EQ(FontOf(canvas.font).pixelSize(), 20);
    }
    {
        TextCanvas canvas(4, 4, makeFont(20));
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &cell));
    }
    // Height -20 gives the letters 20 pixels without the internal leading, so the full cell comes
    // out taller. Height 20 limits the whole cell, leading included; the range 18 to 20 leaves
    // room for a font size that does not fill it exactly.
    EXPECT_GT(character.tmHeight, 20) << "a character height of 20 makes a taller cell";
    EXPECT_LE(cell.tmHeight, 20);
    EXPECT_GE(cell.tmHeight, 18);
    EXPECT_GT(cell.tmInternalLeading, 0);
    EXPECT_EQ(cell.tmHeight, cell.tmAscent + cell.tmDescent);
}

TEST(Fonts, WeightAndNonAntialiasedQuality)
{
    const HFONT bold = makeFont(-13, "Arial", FW_BOLD);
    EXPECT_TRUE(FontOf(bold).bold());
    EXPECT_EQ(FontOf(bold).styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    // No canvas has taken over this font, so it is deleted by hand.
    DeleteObject(bold);
    // Aliased text has only the text colour and the background in it.
    TextCanvas canvas(100, 30, makeFont(-16));
    SetTextColor(canvas.dc, kRed);
    canvas.draw("Relay", RECT{0, 0, 100, 30}, DT_SINGLELINE);
    const QImage image = canvas.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const COLORREF c = canvas.at(x, y);
            // Smoothing would leave mixtures of the two colours along the glyph edges. The
            // assertion ends the test at the first such pixel instead of reporting up to 3000 of
            // them.
            ASSERT_TRUE(c == kRed || c == kWhite) << x << "," << y;
        }
}

TEST(Text, AlignmentFlagsPlaceTheText)
{
    TextCanvas canvas(120, 60, makeFont(-12));
    // The box spans 10 to 110 across and 10 to 50 down, so its centre is (60, 30). The limits
    // below are these edges with a few pixels of slack for the blank space around the glyphs.
    const RECT box{10, 10, 110, 50};
    const QRect left = canvas.draw("ab", box, DT_LEFT | DT_SINGLELINE);
    const QRect right = canvas.draw("ab", box, DT_RIGHT | DT_SINGLELINE);
    const QRect centred = canvas.draw("ab", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect bottom = canvas.draw("ab", box, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    EXPECT_LE(left.left(), 12);
    EXPECT_LE(left.top(), 14);
    EXPECT_GE(right.right(), 106);
    EXPECT_NEAR(centred.center().x(), 60, 2);
    EXPECT_NEAR(centred.center().y(), 30, 3);
    EXPECT_GT(bottom.top(), 36);
    // Without DT_SINGLELINE the vertical flags do nothing.
    const QRect multiLine = canvas.draw("ab", box, DT_VCENTER);
    EXPECT_EQ(multiLine.top(), left.top());
}

TEST(Text, WordBreakWrapsAndSingleLineDoesNot)
{
    TextCanvas canvas(200, 120, makeFont(-12));
    const RECT narrow{0, 0, 50, 120};
    const QRect wrapped = canvas.draw("alpha beta gamma", narrow, DT_WORDBREAK);
    const QRect single = canvas.draw("alpha beta gamma", narrow, DT_SINGLELINE);
    // Three words on three lines cover two line steps plus the ink of a line, which is more than
    // twice the ink of one line.
    EXPECT_GT(wrapped.height(), 2 * single.height());
    EXPECT_LT(wrapped.right(), 50);
    // QRect::right() is the last column inside the rectangle, so ink clipped at 50 ends at 49 or
    // before.
    EXPECT_LT(single.right(), 50) << "text is clipped to its rectangle";
    // A line break starts a new line without DT_SINGLELINE.
    const QRect twoLines = canvas.draw("ab\r\ncd", RECT{0, 0, 200, 120}, DT_LEFT);
    EXPECT_GT(twoLines.height(), single.height() + 5);
}

TEST(Text, CalcRectMeasuresWithoutDrawing)
{
    TextCanvas canvas(200, 100, makeFont(-12));
    TEXTMETRIC metrics;
    GetTextMetricsA(canvas.dc, &metrics);
    // A one-pixel rectangle away from the origin shows that the size is counted from its left and
    // top: the left stays 5 while the right and bottom move.
    RECT rect{5, 7, 6, 8};
    const int height = DrawTextA(canvas.dc, "Contact 12", -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // Nothing has called draw() on this canvas yet, so ink could come from the measuring call
    // alone.
    EXPECT_TRUE(canvas.inked().isEmpty());
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right - rect.left, canvas.extent("Contact 12").cx);
    EXPECT_EQ(rect.bottom - rect.top, metrics.tmHeight);
    EXPECT_EQ(height, metrics.tmHeight);

    // One word per line: the width stays, the bottom grows to three lines.
    const int width = std::max(canvas.extent("alpha").cx, canvas.extent("gamma").cx) + 2;
    // The width holds the wider of the two words but not two words together, and the bottom starts
    // at 0 so that the measured height is read straight from it.
    RECT wrapped{0, 0, width, 0};
    DrawTextA(canvas.dc, "alpha beta gamma", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(wrapped.right, width);
    EXPECT_GE(wrapped.bottom, 3 * metrics.tmHeight - 1);
    EXPECT_LT(wrapped.bottom, 4 * metrics.tmHeight);
    // A word wider than the rectangle widens it.
    RECT tooNarrow{0, 0, 10, 0};
    DrawTextA(canvas.dc, "alpha", -1, &tooNarrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(tooNarrow.right, 10);
}

TEST(Text, PrefixCharactersAreHiddenUnlessNoPrefix)
{
    TextCanvas canvas(200, 40, makeFont(-12));
    RECT plain{0, 0, 0, 0};
    RECT prefixed{0, 0, 0, 0};
    DrawTextA(canvas.dc, "A&B", -1, &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    DrawTextA(canvas.dc, "A&B", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(plain.right, canvas.extent("A&B").cx);
    // Without DT_NOPREFIX the ampersand marks the next letter and takes no width, so "A&B"
    // measures like "AB".
    EXPECT_NEAR(prefixed.right, canvas.extent("AB").cx, 1);
    EXPECT_GT(plain.right, prefixed.right + 3);
}

TEST(Text, OpaqueBackgroundFillsBehindTheTextOnly)
{
    TextCanvas canvas(100, 30, makeFont(-12));
    SetBkColor(canvas.dc, kRed);
    SetBkMode(canvas.dc, OPAQUE);
    canvas.draw("i", RECT{0, 0, 100, 30}, DT_LEFT | DT_SINGLELINE);
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) red += canvas.at(x, y) == kRed;
    EXPECT_GT(red, 0);
    // This point lies inside the drawing rectangle but well to the right of the single narrow
    // letter, so red here would mean the whole rectangle had been filled.
    EXPECT_EQ(canvas.at(90, 25), kWhite);
    SetBkMode(canvas.dc, TRANSPARENT);
    // draw() whitens the canvas again, so red left by the opaque pass cannot be counted here.
    canvas.draw("i", RECT{0, 0, 100, 30}, DT_LEFT | DT_SINGLELINE);
    red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) red += canvas.at(x, y) == kRed;
    EXPECT_EQ(red, 0);
}

TEST(Text, TextsAreWindows1252)
{
    TextCanvas canvas(100, 30, makeFont(-12));
    // Byte E9 is e acute in Windows-1252. Taken as UTF-8 it would be an incomplete sequence and
    // not this letter.
    EXPECT_EQ(canvas.extent("caf\xE9").cx, canvas.extent("cafe").cx) << "e acute has the width of e";
    SIZE counted;
    GetTextExtentPoint32A(canvas.dc, "abcdef", 3, &counted);
    EXPECT_EQ(counted.cx, canvas.extent("abc").cx);
}

} // namespace
