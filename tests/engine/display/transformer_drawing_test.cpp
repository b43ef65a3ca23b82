/*
 * Checks how transformers are drawn over a ladder diagram by painting into an in-memory canvas and
 * then counting or bounding the coloured pixels. The fixture fills the engine's shared transformer
 * table and places the three diagram cells of each entry; a test then changes shared state such as
 * the power switch, the enabled flag or the zoom, and paints. Expected positions are offsets from
 * the middle cell's box. Two tests skip the table and hand such a box straight to a drawing
 * routine. State has to be set before painting, because the drawing calls read it as they run.
 */
#include "engine/display/transformer_drawing.h"

#include "engine/display/symbol_geometry.h"
#include "engine/model/circuit_tables.h"
#include "tests/engine/display/overlay_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace rw16;
using namespace overlay_test;
using gdi_test::MemoryCanvas;

namespace {

constexpr int kSize = 520;

// Cuts one 14-character string into seven labels of two characters: the default gives Label1 "H1",
// Label5 "X1", a blank Label6 and Label7 "X2". A shorter string would be read past its end, since
// the last pair comes from offset 12.
rw::XFMR transformer(int32_t rung, int32_t plane, int32_t column, int32_t kind, int32_t winding,
                     int32_t orientation, const char* labels = "H1H3H2H4X1  X2")
{
    rw::XFMR t{};
    t.Rung = rung, t.Plane = plane, t.Column = column;
    t.Kind = kind, t.WindingType = winding, t.Orientation = orientation;
    char* fields[7] = {t.Label1, t.Label2, t.Label3, t.Label4, t.Label5, t.Label6, t.Label7};
    for (size_t i = 0; i < 7; ++i) {
        // Fills the field with blanks before its two characters go in. The size is taken from
        // Label1 for all seven, which holds only while the fields are equally long.
        std::memset(fields[i], ' ', sizeof t.Label1);
        std::memcpy(fields[i], labels + 2 * i, 2);
    }
    return t;
}

TEST(TransformerCells, WhichOfTheThreeCellsLieInTheBlock)
{
    // The result is a bit mask: 1 for the cell before the middle, 2 for the middle, 4 for the one
    // after. This transformer covers rungs 4, 5 and 6, so a block from rung 5 on gives 2 + 4 = 6
    // and one ending at rung 4 gives 1.
    const rw::XFMR horizontal = transformer(5, 1, 3, 4, 0, 0);
    EXPECT_EQ(ISXFMRVISIBLE(horizontal, 1, 10, 1, 10), 7);
    EXPECT_EQ(ISXFMRVISIBLE(horizontal, 5, 10, 1, 10), 6);
    EXPECT_EQ(ISXFMRVISIBLE(horizontal, 1, 4, 1, 10), 1);
    EXPECT_EQ(ISXFMRVISIBLE(horizontal, 1, 10, 4, 10), 0) << "its column outside";
    // In plane 0 the cells run along the columns, here 2, 3 and 4: from column 3 on the mask is 6,
    // from column 4 on just 4.
    const rw::XFMR vertical = transformer(5, 0, 3, 4, 0, 0);
    EXPECT_EQ(ISXFMRVISIBLE(vertical, 1, 10, 3, 9), 6);
    EXPECT_EQ(ISXFMRVISIBLE(vertical, 1, 10, 4, 9), 4);
    EXPECT_EQ(ISXFMRVISIBLE(vertical, 6, 10, 1, 10), 0) << "its rung outside";
}

// A plane-1 transformer in column 2 (rungs 2..4) and a plane-0 one in rung 2
// (columns 4..6) of a 5 x 7 diagram.
class TransformerDrawing : public OverlayTest {
protected:
    void SetUp() override
    {
        // The diagram gets its size first, since setTransformers places cells in it.
        setUpDiagram(5, 7);
        setTransformers({transformer(3, 1, 2, 4, 2, 0), transformer(2, 0, 5, 6, 0, 0)});
    }
    void TearDown() override
    {
        // An upper bound below the lower one empties the shared table for the next test.
        transformers().dim(0, -1);
        OverlayTest::TearDown();
    }

    // Replaces the table, with list[0] going to entry 1. Cells placed by an earlier call are not
    // cleared here, so moving a transformer with a second call leaves its old cells in the
    // diagram.
    static void setTransformers(const std::vector<rw::XFMR>& list)
    {
        transformers().dim(0, static_cast<int32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            rw::narrow(list[i], *transformers().at(static_cast<int32_t>(i + 1)));
            const rw::XFMR& t = list[i];
            for (int32_t step = -1; step <= 1; ++step) {
                const bool h = t.Plane == 1;
                place(t.Rung + (h ? step : 0), t.Plane, t.Column + (h ? 0 : step),
                      step == 0 ? kFirstTransformerSymbol : (step < 0 ? kTransformerFirstCell : kTransformerLastCell));
            }
        }
    }

    static QImage paint(const std::string& name)
    {
        MemoryCanvas canvas(kSize, kSize);
        // Keeps text from filling its background over lines that are already drawn.
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        const int32_t visible[4] = {0, 0, kSize, kSize};
        DISPLAYDRAWXFMRCONNECTINGLINES(canvas.dc, 0, visible, 0, 0, 0, 0, 0, 0);
        DISPLAYDRAWXFMRORIENTATIONLABELS(canvas.dc, 0, 1, 5, 1, 7, 0, 0);
        // A deep copy, because the canvas goes away on return.
        QImage image = canvas.image().copy();
        savePicture(image, name);
        return image;
    }
    static PixelBox box(int32_t rung, int32_t plane, int32_t column) { return symbolBox(1.0f, rung, plane, column, 0, 0); }
};

TEST_F(TransformerDrawing, LinesLabelsBracketsAndLettersInEditMode)
{
    const QImage image = paint("transformers_edit");
    // Each line is probed with a strip 1 pixel wide and 40 high that must be more than half black;
    // a line running along the strip passes, one merely crossing it does not.
    const PixelBox h = box(3, 1, 2);
    // Winding lines above and below the horizontal transformer at both sides.
    EXPECT_GT(countColour(image, kBlack, QRect(h.left, h.top - 75, 1, 40)), 20);
    EXPECT_GT(countColour(image, kBlack, QRect(h.right, h.bottom + 35, 1, 40)), 20);
    // The series bracket left of the box, the labels either side, "P" and "S" above.
    EXPECT_GT(countColour(image, kBlack, QRect(h.left - 6, h.top + 4, 5, 23)), 20);
    EXPECT_GT(countColour(image, kBlack, QRect(h.left - 21, h.top - 41, 18, 12)), 5) << "H1";
    EXPECT_GT(countColour(image, kBlack, QRect(h.left + 5, h.top - 40, 21, 9)), 5) << "P and S";
    // The vertical transformer's lines left and right, labels above and below.
    const PixelBox v = box(2, 0, 5);
    EXPECT_GT(countColour(image, kBlack, QRect(v.left - 75, v.top, 40, 1)), 20);
    EXPECT_GT(countColour(image, kBlack, QRect(v.left - 35, v.top - 17, 18, 12)), 5);
}

TEST_F(TransformerDrawing, BracketsByWindingType)
{
    const PixelBox b = box(3, 1, 2);
    int32_t rect[4];
    storePixelBox(b, rect);
    // Every call gets a fresh canvas, so the returned rectangle bounds the ink of that call alone.
    const auto inked = [&](int32_t winding, int32_t orientation) {
        MemoryCanvas canvas(kSize, kSize);
        DRAWXFMRJUMPERLINES(canvas.dc, 0, 1, rect, 1, winding, orientation, 0, 0);
        return canvas.inked();
    };
    EXPECT_TRUE(inked(0, 0).isEmpty());
    // A QRect made from two points includes both corners, so this is one bracket 5 pixels wide and
    // 23 high.
    EXPECT_EQ(inked(2, 0), QRect(QPoint(b.left - 6, b.top + 4), QPoint(b.left - 2, b.top + 26)));
    EXPECT_EQ(inked(1, 0), QRect(QPoint(b.left - 6, b.top - 28), QPoint(b.left - 2, b.bottom + 28)))
        << "two brackets reaching 28 beyond the middle cell";
    // Orientation 1 mirrors the bracket from 2 to 6 pixels outside the left edge to the same
    // distance outside the right one.
    EXPECT_EQ(inked(2, 1), QRect(QPoint(b.right + 2, b.top + 4), QPoint(b.right + 6, b.top + 26)));
}

TEST_F(TransformerDrawing, BlankLabelsDrawNothingAndTurningSwapsTheSides)
{
    const PixelBox b = box(3, 1, 2);
    int32_t rect[4];
    storePixelBox(b, rect);
    const auto inked = [&](const rw::XFMR& t) {
        MemoryCanvas canvas(kSize, kSize);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        DRAWXFMRCONNECTIONLABELS(canvas.dc, 0, rect, t, 0);
        return canvas.inked();
    };
    EXPECT_TRUE(inked(transformer(3, 1, 2, 4, 2, 0, "              ")).isEmpty());
    const QRect left = inked(transformer(3, 1, 2, 4, 2, 0, "H1            "));
    EXPECT_LT(left.right(), b.left);
    const QRect turned = inked(transformer(3, 1, 2, 4, 2, 1, "H1            "));
    EXPECT_GT(turned.left(), b.right);
    // The pair at offset 8 of the string is the fifth label.
    const QRect fifth = inked(transformer(3, 1, 2, 4, 2, 1, "        X1    "));
    EXPECT_LT(fifth.right(), b.left) << "labels 5 to 7 go the other way";
}

// Flow from power point 1 (red) on every map point.
void powerEverywhere()
{
    SIZEPOWERPOINTARRAY(4);
    rw::POWERPOINT point{};
    point.FlowColour = kRed;
    SETPOWERPOINTSTRUCTURE(1, point);
    SETRUNGUSAGEARRAY(0, 0);
    RESETFLOWMAPTESTARRAY();
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    // Bit n of a map value stands for power point n, so 1 << 1 selects point 1.
    for (int32_t row = 1; row <= lastRow; ++row)
        for (int32_t column = 1; column <= lastColumn; ++column) SETFLOWMAPTESTS(row, column, 1 << 1);
}

TEST_F(TransformerDrawing, RunningTheLinesShowThePowerOnlyWhileOn)
{
    powerEverywhere();
    const PixelBox h = box(3, 1, 2);
    const QRect upperLine(h.left, h.top - 75, 1, 40);
    SETGLBPOWERSWITCH(kPowerOn);
    const QImage on = paint("transformers_running");
    EXPECT_GT(countColour(on, kRed, upperLine), 20);
    EXPECT_EQ(countColour(on, kBlack, QRect(h.left + 5, h.top - 40, 21, 9)), 0) << "no letters while running";
    SETGLBPOWERSWITCH(kPowerTripped);
    const QImage tripped = paint("transformers_tripped");
    // The flow map still holds power on every point; only the switch has changed, and that alone
    // turns the lines black.
    EXPECT_EQ(countColour(tripped, kRed), 0);
    EXPECT_GT(countColour(tripped, kBlack, upperLine), 20);
}

TEST_F(TransformerDrawing, ADisabledTransformerDrawsInTheDisabledColour)
{
    // Only the middle cell is disabled, yet the lines beyond it must change colour too.
    SETLADINDEXENABLED(3, 1, 2, 0);
    const QImage image = paint("transformers_disabled");
    const PixelBox h = box(3, 1, 2);
    // 30 pixels to the sides take in the labels, which start 21 out, and 80 above and below take
    // in the lines, probed up to 75 out. No black here therefore covers lines, bracket, labels and
    // letters together.
    const QRect around(h.left - 30, h.top - 80, h.right - h.left + 60, h.bottom - h.top + 160);
    EXPECT_GT(countColour(image, kGrey, around), 60);
    EXPECT_EQ(countColour(image, kBlack, around), 0);
}

TEST_F(TransformerDrawing, TurningAHorizontalTransformerSwapsPAndS)
{
    setTransformers({transformer(3, 1, 2, 4, 0, 1, "              ")});
    const QImage image = paint("transformers_turned");
    const PixelBox h = box(3, 1, 2);
    // "S" now sits where "P" was (left + 5) and "P" where "S" was (left + 20).
    const auto letterAt = [&](int dx) {
        // Counting colours cannot tell "S" from "P", so the expected letter is drawn alone and
        // compared pixel by pixel. Font and text flags must match those of the drawing code, or
        // equal letters would differ.
        MemoryCanvas canvas(40, 20);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
        const gdi::HFONT font = gdi::CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, gdi::ANSI_CHARSET, 4, 0, 2, 0, "Arial");
        const gdi::HGDIOBJ previous = gdi::SelectObject(canvas.dc, font);
        gdi::RECT r{0, 0, 6, 8};
        gdi::DrawTextA(canvas.dc, dx == 5 ? "S" : "P", 1, &r, gdi::DT_LEFT | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
        // GDI does not delete an object that is still selected, so the old font goes back first.
        gdi::SelectObject(canvas.dc, previous);
        gdi::DeleteObject(font);
        QImage expected = canvas.image().copy(0, 0, 6, 8);
        QImage actual = image.copy(h.left + dx, h.top - 40, 6, 8);
        return expected == actual;
    };
    EXPECT_TRUE(letterAt(5));
    EXPECT_TRUE(letterAt(20));
}

TEST_F(TransformerDrawing, OnPaperTheSymbolAndItsLinesShareWindow0sZoom)
{
    // One transformer only, because the check on blue below allows it in a single box.
    setTransformers({transformer(3, 1, 2, 4, 2, 0)});
    // The transformer picture: a frame over the whole 31-pixel box.
    SIZELADSYMBOLARRAY(2, 0);
    SIZELADDRAWPTRSARRAY(4, 0);
    SIZELADDRAWARRAY(1, 0);
    rw::LADSYMBOL symbol{};
    symbol.ClassType = 1;
    symbol.Class = 1;
    symbol.FirstDrawRange = 3;
    SETLADSYMBOLSTRUCTURE(2, symbol);
    rw::SYMBOLDRAWINGOBJECT frame{};
    frame.Kind = 3;
    frame.X2 = 30, frame.Y2 = 30;
    frame.PenColour = kBlue;
    SETLADDRAWSTRUCTURE(1, frame);
    // The symbol's first draw range is 3, which holds drawing object 1 alone; range 4 runs from 0
    // to -1 and is empty.
    SETLADDRAWPTRSSTRUCTURE(3, rw::PTRRANGE{1, 1});
    SETLADDRAWPTRSSTRUCTURE(4, rw::PTRRANGE{0, -1});
    SETSCREENZOOMVALUE(0, 0.5f);
    MemoryCanvas canvas(kSize, kSize);
    const int16_t vertical[4] = {1, 5, 1, 7};
    const int16_t horizontal[4] = {1, 5, 1, 7};
    DISPLAYPDRAWXFMRCONNECTINGLINES(canvas.dc, vertical, horizontal, 0, 0, kPowerOff, 1, 1);
    const QImage image = canvas.image().copy();
    savePicture(image, "transformers_paper");
    const PixelBox b = symbolBox(0.5f, 3, 1, 2, 0, 0);
    // One pixel of slack on each side allows for rounding at half zoom. Only the frame is blue, so
    // an equal count over the whole image shows that none of it lies elsewhere.
    const int inside = countColour(image, kBlue, qRect(b).adjusted(-1, -1, 1, 1));
    EXPECT_GT(inside, 20);
    EXPECT_EQ(countColour(image, kBlue), inside) << "the symbol fits the box its lines are placed from";
    EXPECT_GT(countColour(image, kPaperWire), 20) << "lines in the paper scheme";
    // This class's TearDown empties just the transformer table, so the symbol tables are emptied
    // here.
    SIZELADSYMBOLARRAY(0, 0);
    SIZELADDRAWARRAY(0, 0);
    SIZELADDRAWPTRSARRAY(0, 0);
}

} // namespace
