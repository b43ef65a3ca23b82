/*
 * Checks what lies under the cursor in a diagram, along with the lookups that turn coordinates
 * into a rung, a column, a window index or a multi-cell symbol. A fake pointer and an in-memory
 * window replace the desktop: hit() turns a client point into a screen point, and GETHOTAREA has
 * to map it back through the window. SetUp places a wire at (1, 1, 2) and a symbol at (2, 1, 2) in
 * a diagram of 3 rungs by 5 columns. Probe points are mostly derived from the boxes the engine
 * computes for these cells, so they follow changes in geometry.
 */
#include "engine/display/hit_tests.h"

#include "engine/display/display_frame.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/display_context.h"
#include "engine/model/setup.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "tests/engine/display/overlay_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rw16;
using namespace overlay_test;

namespace {

// A pointer that answers a set position and counts how often it was read.
class RecordingPointer : public user::Pointer {
public:
    QPoint position() const override
    {
        ++reads;
        return at;
    }
    void setPosition(const QPoint& p) override { at = p; }
    QPoint at;
    // Mutable because position() is const but still has to count its calls.
    mutable int reads = 0;
};

constexpr int32_t kWireCellCode = kWireCell;
constexpr int32_t kSymbolCode = 5; // any symbol: the hit test does not read the symbol table

class HitTests : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(3, 5);
        display_test::clearTextStyles();
        // The engine takes the visible range as raw bytes, so the struct is encoded into a buffer
        // of the fixed size first.
        uint8_t block[kVisibleRangeSize] = {};
        encodeVisibleRange({1, 3, 0, 1, 5, 1}, block);
        SETDISPLAYSTARTSTOPSTRUCTURE(0, block);
        place(1, 1, 2, kWireCellCode);
        place(2, 1, 2, kSymbolCode);
        // With 0 the cell has a description box; a later test sets -1 to take the box away.
        SETLADINDEXDESCRIPTIONPTR(2, 1, 2, 0);
        window_ = std::make_shared<user::MemoryWindow>();
        // hit() adds the same 100 and 50 to its point, so the two places must change together.
        window_->origin = QPoint(100, 50);
        handle_ = user::RegisterWindow(window_);
        pointer_ = std::make_shared<RecordingPointer>();
        user::SetPointer(pointer_);
    }
    // The pointer and the window are registered globally, so both registrations are undone before
    // the base class tears down.
    void TearDown() override
    {
        user::SetPointer(nullptr);
        user::UnregisterWindow(handle_);
        OverlayTest::TearDown();
    }

    // GETHOTAREA with the pointer at a client point of the registered window.
    HotArea hit(int32_t x, int32_t y, int32_t power = kPowerOff, int32_t extent = 0)
    {
        pointer_->at = QPoint(x + 100, y + 50);
        HotArea a;
        // Filled with -9, like the kind, so that an output the engine fails to write shows up in
        // the checks.
        int32_t rect[4] = {-9, -9, -9, -9};
        a.kind = -9;
        GETHOTAREA(handle_, 0, power, a.rung, a.plane, a.column, a.kind, rect, 0, 0, extent);
        a.rect = toPixelBox(rect);
        return a;
    }

    // The expected symbol box at zoom 1, in the same client coordinates that hit() takes.
    static PixelBox box(int32_t rung, int32_t plane, int32_t column)
    {
        return symbolBox(1.0f, rung, plane, column, 0, 0);
    }

    std::shared_ptr<user::MemoryWindow> window_;
    std::shared_ptr<RecordingPointer> pointer_;
    user::HWND handle_ = 0;
};

TEST_F(HitTests, TheCursorIsReadThroughTheWindowServicesAndMappedToTheClient)
{
    const PixelBox b = box(2, 1, 2);
    const HotArea a = hit(b.left + 15, b.top + 15);
    // One hit test must read the pointer exactly once, so that the whole search uses a single
    // position.
    EXPECT_EQ(pointer_->reads, 1);
    EXPECT_EQ(a.kind, kHotSymbol);
    EXPECT_EQ(a.rung, 2);
    EXPECT_EQ(a.plane, 1);
    EXPECT_EQ(a.column, 2);
    EXPECT_EQ(qRect(a.rect), qRect(b));
    // A miss still writes its outputs: the kind, the rung and the rectangle must replace the -9
    // values and the result of any earlier hit.
    const HotArea none = hit(-50, -50);
    EXPECT_EQ(none.kind, kHotNothing);
    EXPECT_EQ(none.rung, 0);
    EXPECT_EQ(qRect(none.rect), QRect(QPoint(0, 0), QPoint(0, 0)));
}

TEST_F(HitTests, OnlyA13PixelInsetBandAlongAWireIsTheWires)
{
    const PixelBox b = box(1, 1, 2);
    // A point 15 pixels below the top lies in the band. The reported rectangle is the band, from
    // 13 below the top to 13 above the bottom, not the whole cell box; 12 pixels from either edge
    // is one pixel too far out.
    const HotArea centre = hit(b.left + 10, b.top + 15);
    EXPECT_EQ(centre.kind, kHotSymbol);
    EXPECT_EQ(centre.rect.top, b.top + 13);
    EXPECT_EQ(centre.rect.bottom, b.bottom - 13);
    EXPECT_EQ(hit(b.left + 10, b.top + 12).kind, kHotNothing);
    EXPECT_EQ(hit(b.left + 10, b.bottom - 12).kind, kHotNothing);
    // With a number box, outlines and the power off, the rest of the box may be the wire's number.
    SETLADINDEXDESCRIPTIONPTR(1, 1, 2, 0);
    SETGLBDISPLAYOUTLINES();
    const PixelBox number = descriptionBox(1.0f, 0, {1, 1, 2}, b, b);
    const HotArea outer = hit(b.left + 10, b.top + 12);
    // Whether the number box covers this point depends on its geometry, so both outcomes are
    // checked: a hit must be the wire number with exactly that box, and a miss must lie outside
    // it.
    if (outer.kind != kHotNothing) {
        EXPECT_EQ(outer.kind, kHotWireNumber);
        EXPECT_EQ(qRect(outer.rect), qRect(number));
    } else {
        EXPECT_FALSE(qRect(number).contains(b.left + 10, b.top + 12));
    }
}

TEST_F(HitTests, TextBoxesAndLinesAreHotOnlyWhileStopped)
{
    SETGLBDISPLAYOUTLINES();
    const PixelBox b = box(2, 1, 2);
    const PixelBox description = descriptionBox(1.0f, 0, {2, 1, 2}, b, b);
    // A point of the description box outside the symbol box.
    QPoint p;
    // The break leaves only the inner loop; the isNull test ends the outer one. A null QPoint is
    // (0, 0), so that point would not count as found.
    for (int y = description.top; y <= description.bottom && p.isNull(); ++y)
        for (int x = description.left; x <= description.right; ++x)
            if (!qRect(b).contains(x, y) && hit(x, y).kind == kHotDescription) {
                p = QPoint(x, y);
                break;
            }
    ASSERT_FALSE(p.isNull()) << "the description box reaches beyond the symbol box";
    // Disabled power still leaves the text hot, while power on hides it. The tripped state is
    // checked on the line below with the same result as power on.
    EXPECT_EQ(hit(p.x(), p.y(), kPowerDisabled).kind, kHotDescription);
    EXPECT_EQ(hit(p.x(), p.y(), kPowerOn).kind, kHotNothing);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 2, -1);
    EXPECT_NE(hit(p.x(), p.y()).kind, kHotDescription) << "-1: the class has no such box";

    const PixelBox right = lineSegment(1.0f, 1, LineSide::RightOrBottom, b, 2);
    EXPECT_EQ(hit(right.left + 3, right.top).kind, kHotSecondLine);
    EXPECT_EQ(hit(right.left + 3, right.top, kPowerTripped).kind, kHotNothing);
    // The point lies five pixels above the left line, so it misses. An extent of 1 widens the hot
    // area to the height of the box, and the same point then hits while still reporting column 2.
    const PixelBox left = lineSegment(1.0f, 1, LineSide::LeftOrTop, b, 2);
    EXPECT_EQ(hit(left.right - 3, left.top - 5).kind, kHotNothing);
    const HotArea stretched = hit(left.right - 3, left.top - 5, kPowerOff, 1);
    EXPECT_EQ(stretched.kind, kHotFirstLine) << "stretched to the box";
    EXPECT_EQ(stretched.column, 2);
}

TEST_F(HitTests, AllAreasOfAnEarlierCellComeBeforeALaterCellsSymbol)
{
    // Column 2 is searched before column 3: ID box 1 of (2, 1, 2) laid over the symbol of (2, 0, 3).
    SETGLBDISPLAYOUTLINES();
    place(2, 0, 3, kSymbolCode);
    const PixelBox later = box(2, 0, 3);
    const PixelBox earlier = box(2, 1, 2);
    rw::FONTOPTIONS style{};
    // The ID box is placed relative to its own cell, so the difference between the two symbol
    // boxes puts its corner on the corner of the later symbol.
    style.BoxLeft2 = later.left - earlier.left;
    style.BoxTop2 = later.top - earlier.top;
    style.BoxWidth2 = 20;
    style.BoxHeight2 = 20;
    SETDLLTERMINALIDSTRUCTURE(0, style);
    SETLADINDEXIDBOXPTR(1, 2, 1, 2, 0);
    const std::optional<PixelBox> idBox = terminalIdBox(1.0f, style, 1, 2, 1, earlier);
    ASSERT_TRUE(idBox);
    const QRect overlap = qRect(*idBox).intersected(qRect(later));
    ASSERT_FALSE(overlap.isEmpty());
    // The centre of the overlap lies in both boxes, so the answer shows which one is searched
    // first.
    const HotArea a = hit(overlap.center().x(), overlap.center().y());
    EXPECT_EQ(a.kind, kHotIdBox1);
    EXPECT_EQ(a.plane, 1);
    EXPECT_EQ(a.column, 2);
}

// An unknown handle and the null handle both give -1, since 0 is a valid index and cannot mean a
// miss.
TEST_F(HitTests, WindowIndexOfAHandle)
{
    SETDLLPICTUREBOXARRAY(0, 0, 77, 100, 100);
    SETDLLPICTUREBOXARRAY(1, 0, 88, 100, 100);
    SETDLLSPLITSCREENTYPE(0);
    EXPECT_EQ(GETINDEXFROMHWND(77), 0);
    EXPECT_EQ(GETINDEXFROMHWND(88), 1) << "whether or not the screen is split";
    EXPECT_EQ(GETINDEXFROMHWND(99), -1);
    EXPECT_EQ(GETINDEXFROMHWND(0), -1);
}

TEST_F(HitTests, RungAndColumnUnderADiagramCoordinate)
{
    int32_t flag = 0;
    EXPECT_EQ(GETRUNGNUMBERFROMY(0, 0, flag), 1);
    EXPECT_EQ(flag, 1);
    // y' = y - 16 over a pitch of 90: on a seam the rung above, inside the next rung.
    EXPECT_EQ(GETRUNGNUMBERFROMY(0, 16 + 90, flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(GETRUNGNUMBERFROMY(0, 16 + 90 + 10, flag), 2);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(GETRUNGNUMBERFROMY(0, 5000, flag), 3) << "never past the rung count";
    // Left width 15 and right width 15 with empty text styles.
    EXPECT_EQ(GETVERTICALCELLLEFTWIDTH(0), 15);
    EXPECT_EQ(GETVERTICALCELLRIGHTWIDTH(0), 15);
    // Columns work the same way, with 1 + 15 in front of the first pitch. The value 106 is the
    // first seam and still belongs to column 1; 201 below is two pitches and 5 pixels in, so
    // column 3.
    for (const int32_t x : {0, 10, 40, 106}) EXPECT_EQ(GETCOLNUMBERFROMX(0, x, flag), 1) << x;
    EXPECT_EQ(GETCOLNUMBERFROMX(0, 1 + 15 + 90 * 2 + 5, flag), 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(GETCOLNUMBERFROMX(0, 100000, flag), 5);
}

TEST_F(HitTests, OverlappingMultiCellSymbolsAnswerTheLowestIndex)
{
    SIZEMULTICELLSYMBOLARRAY(2, 0);
    rw::MULTICELLSYMBOL s{};
    // Symbol 2 covers columns 2 and 3, and symbol 1, stored afterwards, covers columns 3 and 4.
    // Column 3 is shared and must answer 1, so the index decides and not the order of storing.
    s.StartColumn = 2, s.StartRung = 1, s.Width = 2, s.Height = 2;
    SETMULTICELLSYMBOLSTRUCTURE(2, s);
    s.StartColumn = 3;
    SETMULTICELLSYMBOLSTRUCTURE(1, s);
    const PixelBox inBoth = box(1, 1, 3);
    const PixelBox onlyTwo = box(1, 1, 2);
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMXY(0, inBoth.left + 5, inBoth.top + 5, 0, 0), 1);
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMXY(0, onlyTwo.left + 5, onlyTwo.top + 5, 0, 0), 2);
    EXPECT_EQ(GETMULTICELLSYMBOLIDFROMXY(0, -100, -100, 0, 0), 0);
    // The symbol array is global, so it is emptied again for the tests that follow.
    SIZEMULTICELLSYMBOLARRAY(0, 0);
}

TEST_F(HitTests, DiagramPositionCentresThePointInTheView)
{
    const PixelBox b = box(2, 1, 3);
    const int32_t point[2] = {b.left + 5, b.top + 5};
    const int32_t view[4] = {0, 0, 200, 100};
    int32_t firstColumn = 0, firstRung = 0, lastColumn = 0, lastRung = 0, x = 0, y = 0;
    int32_t xExcess = -77, yExcess = -77;
    GETDIAGRAMPOSITIONINFOFROMPOINT(0, point, view, 0, 0, firstColumn, firstRung, lastColumn, lastRung, x, y,
                                    xExcess, yExcess);
    int32_t plane = 0;
    // The expected range reaches one cell to each side of the point's cell and is cut to columns 1
    // to 5 and rungs 1 to 3.
    const int32_t c = GETCOLUMNFROMX(0, point[0], 0, plane);
    const int32_t r = GETRUNGFROMY(0, point[1], 0, plane);
    EXPECT_EQ(firstColumn, std::max(1, c - 1));
    EXPECT_EQ(lastColumn, std::min(5, c + 1));
    EXPECT_EQ(firstRung, std::max(1, r - 1));
    EXPECT_EQ(lastRung, std::min(3, r + 1));
    // Limited on both axes by the minimum: excess = the distance moved.
    GETDIAGRAMPOSITIONINFOFROMPOINT(0, point, view, 100000, 100000, firstColumn, firstRung, lastColumn, lastRung, x,
                                    y, xExcess, yExcess);
    EXPECT_EQ(x, 100000);
    EXPECT_LT(xExcess, 0);
    EXPECT_EQ(y, 100000);
    EXPECT_LT(yExcess, 0);
}

} // namespace
