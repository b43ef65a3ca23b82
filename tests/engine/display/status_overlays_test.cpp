/*
 * Checks what is painted over the ladder symbols: status labels, remaining delays, counter values,
 * connection marks and the flow colours of a repaint. The fixture puts one symbol of each kind in
 * row 1, so a column number stands for a kind of symbol throughout. Tests change the defect code
 * or lock bits of a cell, then either ask for its label or draw and count coloured pixels inside
 * the box where the label belongs. Permission setting 10 stands for troubleshooting mode, which
 * hides labels and delays but not counts.
 */
#include "engine/display/status_overlays.h"

#include "engine/display/symbol_geometry.h"
#include "tests/engine/display/overlay_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace rw16;
using namespace overlay_test;
using gdi_test::MemoryCanvas;

namespace {

// Hundredths lose their trailing zeros, so 0.25 gives .25 and 0.5 gives .5, while 0.999 rounds up
// to 1.0. Whole seconds round halves to even, 2.5 to 2 and 3.5 to 4, and a result of zero gives an
// empty text. The flag picks the form, not the value: 0.2 with false is blank.
TEST(DelayText, BelowOneSecondInHundredthsElseWholeSeconds)
{
    struct Case {
        float seconds;
        bool belowOne;
        const char* text;
    };
    const std::vector<Case> cases{
        {0.5f, true, ".5"},   {0.25f, true, ".25"}, {0.0f, true, ".0"},  {0.05f, true, ".05"},
        {0.999f, true, "1.0"}, {0.9f, true, ".9"},  {3.4f, false, "3"},  {2.5f, false, "2"},
        {3.5f, false, "4"},   {12.6f, false, "13"}, {0.2f, false, ""},   {-0.05f, true, "-.05"},
    };
    for (const Case& c : cases) EXPECT_EQ(delayText(c.seconds, c.belowOne), c.text) << c.seconds;
}

// Symbols: 1 NC switch (class 2), 2 NO switch (3), 3 DPST (28, Setting2 1),
// 4 DPST (28, Setting2 0), 5 DPST (28, Setting2 2), 6 centre-off (72),
// 7 motor (35), 8 3-wire relay (14), 9 inactive (type 1).
struct SymbolKind {
    int32_t classType;
    int32_t symbolClass;
    int32_t setting2;
};
// The position in this list fixes both the symbol number and the column, each one higher than the
// index. A new kind belongs at the end, or the columns named in the tests shift.
const std::vector<SymbolKind> kSymbols{{2, 2, 0},  {2, 3, 0},   {2, 28, 1}, {2, 28, 0}, {2, 28, 2},
                                      {2, 72, 0}, {18, 35, 0}, {8, 14, 0}, {1, 1, 0}};

class StatusOverlays : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(3, 12);
        SIZELADSYMBOLARRAY(static_cast<int32_t>(kSymbols.size()), 0);
        for (size_t i = 0; i < kSymbols.size(); ++i) {
            rw::LADSYMBOL s{};
            s.ClassType = kSymbols[i].classType;
            s.Class = kSymbols[i].symbolClass;
            s.Setting2 = kSymbols[i].setting2;
            SETLADSYMBOLSTRUCTURE(static_cast<int32_t>(i + 1), s);
            // Symbol numbers start at 1, so entry 0 becomes symbol 1 in column 1.
            place(1, 1, static_cast<int32_t>(i + 1), static_cast<int32_t>(i + 1));
        }
    }
    void TearDown() override
    {
        SIZELADSYMBOLARRAY(0, 0);
        OverlayTest::TearDown();
    }

    // Code 0 takes the defect away again.
    static void setDefect(int32_t column, int32_t code) { ACCESSLADINDEXDEFECTIVE(2, 1, 1, column, code, 1); }
    static std::string label(int32_t column) { return statusLabelOf(1, 1, column).text; }

    // Window w drawn on `screen`, its back buffer on `buffer`.
    static void installWindow(int32_t w, MemoryCanvas& screen, MemoryCanvas& buffer)
    {
        // Each window gets its own handle, 100 or 101, and its own pair of canvases, so a test can
        // tell which window was painted.
        SETDLLPICTUREBOXARRAY(w, screen.dc, 100 + w, kWidth, kHeight);
        SETDLLBITMAPARRAY(w, rw::DisplayBitmap{buffer.bitmap, buffer.dc, 0});
    }
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 200;
};

// The same code reads differently by class: code 1 is Stuck Closed for class 2 and Stuck Open for
// class 3. For class 28 Setting2 decides, 1 giving Stuck Closed, 0 Stuck Open and 2 a numbered
// position. A centre-off switch counts its middle position as Off, so code 3 is Pos #2.
TEST_F(StatusOverlays, LabelsByClassDefectAndLocks)
{
    for (int32_t column = 1; column <= 9; ++column) EXPECT_EQ(label(column), "") << "nothing when not defective";
    struct Case {
        int32_t column;
        int32_t code;
        const char* text;
        int32_t word;
    };
    const std::vector<Case> cases{
        {1, 1, "Stuck Closed", 25}, {1, 2, "Stuck Open", 25},   {1, 3, "", 0},
        {2, 1, "Stuck Open", 25},   {2, 2, "Stuck Closed", 25}, {3, 1, "Stuck Closed", 25},
        {4, 1, "Stuck Open", 25},   {5, 1, "Stuck Pos #1", 25}, {5, 3, "Stuck Pos #3", 25},
        {6, 1, "Stuck Pos Off", 25}, {6, 3, "Stuck Pos #2", 25}, {7, 1, "Locked", 17},
        {7, 2, "Loaded", 22},       {7, 3, "Open", 25},         {7, 4, "Shorted", 25},
        {9, 5, "Open", 25},
    };
    for (const Case& c : cases) {
        setDefect(c.column, c.code);
        const StatusLabel l = statusLabelOf(1, 1, c.column);
        EXPECT_EQ(l.text, c.text) << c.column << " code " << c.code;
        // A blank label is never painted, so its colour word is left unchecked.
        if (*c.text) {
            EXPECT_EQ(l.colourWord, c.word) << c.text;
        }
        setDefect(c.column, 0);
    }
    // Bit 0 wins when both locks are set, so 3 still reads Lock 1.
    for (const auto& [bits, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, ""}, {1, "Lock 1"}, {2, "Lock 2"}, {3, "Lock 1"}}) {
        SETLADINDEXBITPROPERTY(1, 1, 8, bits);
        EXPECT_EQ(label(8), text) << bits;
    }
}

TEST_F(StatusOverlays, BlockLabelsInTheirBoxesNotInTroubleshootingMode)
{
    setDefect(1, 1);
    setDefect(7, 2);
    SETLADINDEXBITPROPERTY(1, 1, 8, 3);
    MemoryCanvas canvas(kWidth, kHeight);
    gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT);
    const int32_t visible[4] = {0, 0, kWidth, kHeight};
    DISPLAYSYMBOLSTATUS(canvas.dc, 0, visible, 1, 3, 1, 12, 0, 0);
    const QImage image = canvas.image().copy();
    savePicture(image, "status_labels");
    // The expected boxes come from the same geometry functions at zoom 1 and without scroll,
    // matching the arguments of the drawing call.
    const auto boxOf = [](int32_t column) {
        return qRect(runningStatusBox(1, symbolBox(1.0f, 1, 1, column, 0, 0), 1.0f));
    };
    // Glyph shapes depend on the installed font, so the checks ask for a minimum of coloured
    // pixels rather than an exact picture.
    EXPECT_GT(countColour(image, kRed, boxOf(1)), 10);
    EXPECT_GT(countColour(image, kMagenta, boxOf(7)), 10);
    EXPECT_GT(countColour(image, kBlue, boxOf(8)), 10);
    EXPECT_GT(countColour(image, kStatusFill, boxOf(1)), 50);
    // Column 2 has no defect, and without a label not even the background of the box is filled.
    EXPECT_EQ(countColour(image, kStatusFill, boxOf(2)), 0);

    setPermissionSetting(10, 1);
    MemoryCanvas hidden(kWidth, kHeight);
    DISPLAYSYMBOLSTATUS(hidden.dc, 0, visible, 1, 3, 1, 12, 0, 0);
    EXPECT_TRUE(hidden.inked().isEmpty());
}

// The two numbers are compared as texts, not as values: 3.2 and 3.4 both read 3, so nothing is
// drawn and 0 comes back. A result of 1 means that the label was painted on the back buffer and
// copied to the window.
TEST_F(StatusOverlays, ADelayIsRedrawnOnlyWhenItsTextChanges)
{
    MemoryCanvas screen0(kWidth, kHeight), buffer0(kWidth, kHeight), screen1(kWidth, kHeight),
        buffer1(kWidth, kHeight);
    installWindow(0, screen0, buffer0);
    installWindow(1, screen1, buffer1);
    SETDLLSPLITSCREENTYPE(0);
    EXPECT_EQ(SHOWREMAININGDELAY(1, 1, 2, 3.2f, 3.4f, 2), 0) << "both show 3";
    EXPECT_TRUE(screen0.inked().isEmpty());
    EXPECT_EQ(SHOWREMAININGDELAY(1, 1, 2, 0.54f, 0.5f, 2), 1) << ".54 against .5";
    const QRect box = qRect(runningStatusBox(1, symbolBox(1.0f, 1, 1, 2, 0, 0), 1.0f));
    EXPECT_GT(countColour(screen0.image(), kStatusFill, box), 50) << "copied to the window";
    EXPECT_GT(countColour(screen0.image(), kGreen, box), 3) << "in basic colour 2";
    EXPECT_TRUE(screen1.inked().isEmpty()) << "window 1 only in a split view";
    SETDLLSPLITSCREENTYPE(1);
    // 2.6 reads 3 and 3.6 reads 4. With the split view on, window 1 is painted as well, this time
    // in basic colour 12, red.
    EXPECT_EQ(SHOWREMAININGDELAY(1, 1, 2, 2.6f, 3.6f, 12), 1);
    EXPECT_GT(countColour(screen1.image(), kRed, box), 3);
    setPermissionSetting(10, 1);
    // The texts 2 and 4 differ, so it is the mode alone that stops this one.
    EXPECT_EQ(SHOWREMAININGDELAY(1, 1, 2, 1.6f, 3.6f, 2), 0);
    EXPECT_EQ(SHOWCOUNTERCOUNTVALUE(1, 1, 2, 17, 0), 1) << "counts show in every mode";
    setDefect(2, 1);
    EXPECT_EQ(SHOWCOUNTERCOUNTVALUE(1, 1, 2, 18, 0), 0) << "a defective counter shows no count";
    // Column 40 lies outside the 12 columns of the diagram and is turned down with 0.
    EXPECT_EQ(SHOWCOUNTERCOUNTVALUE(1, 1, 40, 18, 0), 0);
    // The split type is engine state that outlives the test, so it goes back to a single window.
    SETDLLSPLITSCREENTYPE(0);
}

TEST_F(StatusOverlays, ConnectionMarksAroundTheCellsExistingPoints)
{
    MemoryCanvas canvas(kWidth, kHeight);
    const int32_t visible[4] = {0, 0, kWidth, kHeight};
    DISPLAYDRAWSYMBOLCONNECTIONS(canvas.dc, 0, visible, 1, 1, 2, 2, 0, 0, 8, -1);
    // The canvas is used again below, so this also shows that the later marks come from the second
    // call.
    EXPECT_TRUE(canvas.inked().isEmpty()) << "a negative colour is off";
    DISPLAYDRAWSYMBOLCONNECTIONS(canvas.dc, 0, visible, 1, 1, 2, 2, 0, 0, 3, kBlue);
    const QImage image = canvas.image().copy();
    const PixelBox b = symbolBox(1.0f, 1, 1, 2, 0, 0);
    // Points 2 (left middle) and 5 (right middle) exist; the corners do not.
    const int32_t mid = b.top + (b.right - b.left + 1) / 2;
    // The squares reach 3 pixels to each side of a point, the size passed to the second call.
    EXPECT_GT(countColour(image, kBlue, QRect(b.left - 3, mid - 3, 7, 7)), 10);
    EXPECT_GT(countColour(image, kBlue, QRect(b.right - 3, mid - 3, 7, 7)), 10);
    EXPECT_EQ(countColour(image, kBlue, QRect(b.left - 3, b.top - 3, 7, 7)), 0);
}

// Bit n of a mask stands for power point n. Mask 1 holds sources 1 and 2 and takes the colour of
// source 2, the higher one.
TEST_F(StatusOverlays, RepaintColoursAreTheFlowColoursOfTheHighestSources)
{
    SIZEPOWERPOINTARRAY(4);
    rw::POWERPOINT point{};
    point.FlowColour = kRed;
    SETPOWERPOINTSTRUCTURE(1, point);
    point.FlowColour = kGreen;
    SETPOWERPOINTSTRUCTURE(2, point);
    const int64_t masks[6] = {1 << 1, (1 << 1) | (1 << 2), 0, 1 << 2, 0, 0};
    // -5 is no colour, so an entry that the call leaves alone would show up in the checks.
    int32_t colours[6] = {-5, -5, -5, -5, -5, -5};
    SETREPAINTARRAYCOLORINDEXS(colours, masks);
    EXPECT_EQ(colours[0], kRed);
    EXPECT_EQ(colours[1], kGreen);
    EXPECT_EQ(colours[3], kGreen);
    EXPECT_GE(colours[2], 0) << "record 0's colour for an empty mask";
}

} // namespace
