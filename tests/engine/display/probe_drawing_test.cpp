#include "engine/display/probe_drawing.h"

#include "engine/display/display_frame.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/simulation/probe_records.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "tests/engine/display/overlay_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

using namespace rw16;
using namespace overlay_test;
using gdi_test::MemoryCanvas;

namespace {

constexpr int32_t kWire = -1;
constexpr int kWidth = 380;
constexpr int kHeight = 260;

class FixedPointer : public user::Pointer {
public:
    QPoint position() const override { return at; }
    void setPosition(const QPoint& p) override { at = p; }
    QPoint at;
};

// Wires along rung 1 (columns 1 to 3) and down column 2 from rung 1, the
// probes shown, the visible block rungs 1..2, columns 1..4.
class ProbeDrawing : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(2, 4);
        for (int32_t column = 1; column <= 3; ++column) place(1, kHorizontalPlane, column, kWire);
        place(2, kVerticalPlane, 2, kWire);
        uint8_t block[kVisibleRangeSize] = {};
        encodeVisibleRange({1, 2, 0, 1, 4, 1}, block);
        SETDISPLAYSTARTSTOPSTRUCTURE(0, block);
        setUpProbesAndJumpers();
        setShown(-1);
        window_ = std::make_shared<user::MemoryWindow>();
        window_->origin = QPoint(100, 50);
        handle_ = user::RegisterWindow(window_);
        pointer_ = std::make_shared<FixedPointer>();
        user::SetPointer(pointer_);
    }
    void TearDown() override
    {
        user::SetPointer(nullptr);
        user::UnregisterWindow(handle_);
        setUpProbesAndJumpers();
        OverlayTest::TearDown();
    }

    static void setShown(int32_t shown)
    {
        for (int32_t lead = 0; lead < 2; ++lead) setProbeStateValue(*probeRecord(lead), kProbeShown, shown);
    }
    static void attach(ProbeRecord& record, CellAddress a, int32_t connection, int32_t mirroring = 0)
    {
        storeAttachment(record, {a.rung, a.plane, a.column, mirroring, connection});
    }
    void pointAt(int32_t x, int32_t y) { pointer_->at = QPoint(x + 100, y + 50); }

    struct Hit {
        int32_t rung = -9, plane = -9, column = -9, connection = -9;
        bool operator==(const Hit&) const = default;
    };
    Hit connectionAt(int32_t x, int32_t y)
    {
        pointAt(x, y);
        Hit h;
        GETSYMBOLCONNECTIONHOTAREA(handle_, 0, 0, 0, h.rung, h.plane, h.column, h.connection, 0, 0);
        return h;
    }

    static void drawCells(MemoryCanvas& canvas)
    {
        const int32_t client[4] = {0, 0, kWidth - 1, kHeight - 1};
        DISPLAYDRAWSYMBOLS(canvas.dc, 0, client, 1, 2, 1, 4, 0, 0, 1.0f, 0, 1);
    }

    // The first pixel of the colour in the area, scanning rows from the top.
    static std::optional<QPoint> firstPixel(const MemoryCanvas& canvas, gdi::COLORREF colour,
                                            QRect area = QRect(0, 0, kWidth, kHeight))
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (canvas.at(x, y) == colour) return QPoint(x, y);
        return std::nullopt;
    }

    std::shared_ptr<user::MemoryWindow> window_;
    std::shared_ptr<FixedPointer> pointer_;
    user::HWND handle_ = 0;
};

TEST_F(ProbeDrawing, ConnectionPointsAreFoundWithinTheHotSquareOfPointsTheCellHas)
{
    const CellAddress wire{1, kHorizontalPlane, 2};
    const PixelBox b = symbolBox(1.0f, wire.rung, wire.plane, wire.column, 0, 0);
    const int32_t middle = b.top + (b.right - b.left + 1) / 2;
    EXPECT_EQ(connectionAt(b.left, middle), (Hit{1, 1, 2, 5}));
    EXPECT_EQ(connectionAt(b.right + 7, middle - 7), (Hit{1, 1, 2, 6}));
    EXPECT_EQ(connectionAt(b.right + 8, middle), (Hit{0, 0, 0, 0})); // the square's edge is outside
    // Extra-line points take part only when the cell has the extra line.
    EXPECT_EQ(connectionAt(b.left, b.bottom), (Hit{0, 0, 0, 0}));
    setCellValue(*ladderCell(wire), cellfield::kShortBits, 0x01);
    EXPECT_EQ(connectionAt(b.left, b.bottom), (Hit{1, 1, 2, 1}));

    // A point inside the grown boxes of two cells takes the first cell in
    // rung, column, plane order: column 1's horizontal cell before column 2's
    // vertical one.
    const PixelBox v = symbolBox(1.0f, 2, kVerticalPlane, 2, 0, 0);
    int32_t size = 200, unused = 0;
    ACCESSPROBE(12, size, unused, unused, unused, unused, unused);
    EXPECT_EQ(connectionAt(v.left, v.top).column, 1);
    EXPECT_EQ(connectionUnderPoint(0, v.left, v.top, 0, 0).rung, 1);
}

TEST_F(ProbeDrawing, LeadsClipsAndLampAreDrawnAndPickedUnderTheMouse)
{
    attach(*probeRecord(0), {1, kHorizontalPlane, 1}, 6);
    attach(*probeRecord(1), {1, kHorizontalPlane, 3}, 5, 0x04);
    setProbeStateValue(*probeRecord(1), kProbePictureSelector, 1);
    attach(*jumperRecord(1), {1, kHorizontalPlane, 2}, 5);
    attach(*jumperRecord(2), {2, kVerticalPlane, 2}, 6);
    // The green jumper's clips share points with the red ones, in the next free slots.
    int32_t r = 1, p = kHorizontalPlane, c = 2, m = -1, k = 5;
    EXPECT_EQ(ACCESSJUMPER(11, 0, r, p, c, m, k), -1);
    EXPECT_EQ(m, 8);
    attach(*jumperRecord(3), {1, kHorizontalPlane, 2}, 5, m);
    attach(*jumperRecord(4), {2, kVerticalPlane, 2}, 6, 1);

    MemoryCanvas canvas(kWidth, kHeight);
    drawCells(canvas);
    for (int32_t lead = 0; lead < 2; ++lead) DRAWPROBE(canvas.dc, lead, 0, 0, 1.0f);
    for (int32_t clip = 1; clip <= 8; ++clip) DRAWJUMPER(canvas.dc, clip, 0, 0, 1.0f);

    MemoryCanvas lamps(120, 60);
    drawMeterLamp(lamps.dc, 60, 60, true);
    MemoryCanvas dark(60, 60);
    drawMeterLamp(dark.dc, 60, 60, false);
    gdi::BitBlt(lamps.dc, 60, 0, 60, 60, dark.dc, 0, 0, gdi::SRCCOPY);
    savePicture(canvas.image(), "probe_and_jumpers");
    savePicture(lamps.image(), "probe_meter_lamps");

    // The lit lamp's red, the dark lamp's, and the panel.
    EXPECT_EQ(lamps.at(30, 30), gdi::RGB(255, 30, 30));
    EXPECT_EQ(lamps.at(90, 30), gdi::RGB(125, 40, 40));
    EXPECT_EQ(lamps.at(1, 1), gdi::RGB(220, 155, 17));

    // The green lead's tip sits on connection point 6 of its cell, the lead
    // hanging to the lower right.
    const PixelBox first = symbolBox(1.0f, 1, kHorizontalPlane, 1, 0, 0);
    const QPoint tip(first.right, first.top + (first.right - first.left) / 2);
    EXPECT_EQ(canvas.at(tip.x() + 3, tip.y() + 3), gdi_test::kBlack);
    const std::optional<QPoint> green = firstPixel(canvas, gdi::RGB(0, 255, 0), QRect(tip, QSize(31, 31)));
    ASSERT_TRUE(green);

    // Picking: draw into a test context so that the mouse falls on its pixel (0, 0).
    MemoryCanvas test(1, 1);
    const auto probeAt = [&](QPoint q) {
        pointAt(q.x(), q.y());
        return GETPROBEHOTAREA(handle_, 0, test.dc, 0, 0, 0, 0, 0, 0);
    };
    const auto clipAt = [&](QPoint q) {
        pointAt(q.x(), q.y());
        return GETJUMPERHOTAREA(handle_, 0, test.dc, 0, 0, 0, 0, 0, 0);
    };
    EXPECT_EQ(probeAt(*green), 0);
    const std::optional<QPoint> selected = firstPixel(canvas, gdi::RGB(100, 100, 255));
    ASSERT_TRUE(selected);
    EXPECT_EQ(probeAt(*selected), 1);
    EXPECT_EQ(probeAt(QPoint(5, kHeight - 5)), -1);

    const std::optional<QPoint> red = firstPixel(canvas, gdi::RGB(255, 0, 0));
    ASSERT_TRUE(red);
    EXPECT_EQ(clipAt(*red), 1);
    EXPECT_EQ(clipAt(QPoint(5, kHeight - 5)), 0);
    // Clips 2 and 3 on one point with one mirroring: the lower clip wins.
    attach(*jumperRecord(3), {2, kVerticalPlane, 2}, 6, 0);
    MemoryCanvas second(kWidth, kHeight);
    DRAWJUMPER(second.dc, 2, 0, 0, 1.0f);
    const std::optional<QPoint> overlap = firstPixel(second, gdi::RGB(255, 0, 0));
    ASSERT_TRUE(overlap);
    EXPECT_EQ(clipAt(*overlap), 2);

    // Hidden probes draw nothing and are never picked.
    setShown(0);
    EXPECT_EQ(probeAt(*green), -1);
}

} // namespace
