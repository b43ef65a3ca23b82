/*
 * Translates between a cell record and the per-point choices of its stubs, and works out where
 * stubs, leaders and lists are drawn. stubChoicesOf unpacks a cell into arrays indexed by point
 * and applyStubChoices packs them back; both treat a wire cell separately. The layout functions
 * keep no state and chain by their results: stubRect feeds leaderLine, whose far end feeds
 * listRect, while a wire cell needs wireStubRect for points 5 and 6 and then wireBetweenStubs.
 */
#include "app/editing/connecting_wires_layout.h"

#include "app/records/engine_codes.h"

namespace relaywright {

namespace {

constexpr int32_t kWireCellCode = -1;
constexpr int kHalfThickness = kStubThickness / 2;
// Leaders: plane 1 slopes 20 pixels out and 20 up or down; plane 0 corner
// leaders run 17 pixels each way (24 long), the middle ones straight and long
// enough to lift their lists clear of the corner lists.
constexpr int kSlope = 20, kDiagonal = 17, kMiddleLeader = 48;
// The offset is half the gap, so plane 1 stubs set 20 pixels either side of the centre are also 40
// apart; change the two together.
constexpr int kWireStubGap = 40, kWireStubOffset = 20, kWireStubTop = 60;

uint8_t& wireStyleByte(rw::LADINDEX& cell, int32_t point)
{
    uint8_t* const bytes[] = {&cell.WireStyle1, &cell.WireStyle2, &cell.WireStyle3,
                              &cell.WireStyle4, &cell.WireStyle5, &cell.WireStyle6};
    // The point must be 1 to 6, because the index is not checked here.
    return *bytes[point - 1];
}

void setBit(int32_t& word, int32_t bit, bool on)
{
    if (on)
        word |= 1 << bit;
    else
        word &= ~(1 << bit);
}

// Points 1, 2 and 5 lie left of the symbol (plane 1) or above it (plane 0);
// 3, 4 and 6 on the other side.
bool onFirstSide(int32_t point) { return point == 1 || point == 2 || point == 5; }

bool isMiddle(int32_t point) { return point == 5 || point == 6; }

} // namespace

bool isWireCell(const rw::LADINDEX& cell) { return cell.SymbolCode == kWireCellCode; }

bool hasStub(const rw::LADINDEX& cell, int32_t point)
{
    // Point 3 shifts by 4 and so tests mask 16; the odd bits of ShortBits play no part.
    if (point >= 1 && point <= 4) return (cell.ShortBits >> (2 * (point - 1)) & 1) != 0;
    if (point == 5) return (cell.LTLine & 1) != 0;
    if (point == 6) return (cell.RBLine & 1) != 0;
    return false;
}

StubChoices stubChoicesOf(const rw::LADINDEX& cell)
{
    StubChoices choices;
    // wireStyleByte hands out a writable reference, so the const cell is read through a copy.
    rw::LADINDEX copy = cell;
    for (int32_t point = 1; point <= 6; ++point) {
        // A wire cell has points 5 and 6 in use whatever its line bits say.
        choices.inUse[point] = isWireCell(cell) ? isMiddle(point) : hasStub(cell, point);
        choices.dashed[point] = (cell.LineStyleBits >> (point - 1) & 1) != 0;
        choices.style[point] = wireStyleByte(copy, point);
    }
    return choices;
}

void applyStubChoices(rw::LADINDEX& cell, const StubChoices& choices)
{
    // inUse is not consulted for a wire cell, and style[6] is dropped.
    if (isWireCell(cell)) {
        setBit(cell.LineStyleBits, 4, choices.dashed[5]);
        setBit(cell.LineStyleBits, 5, choices.dashed[6]);
        cell.WireStyle5 = cell.WireStyle6 = static_cast<uint8_t>(choices.style[5]);
        return;
    }
    for (int32_t point = 1; point <= 6; ++point) {
        // A point not in use keeps its old dash bit and style byte.
        if (!choices.inUse[point]) continue;
        setBit(cell.LineStyleBits, point - 1, choices.dashed[point]);
        wireStyleByte(cell, point) = static_cast<uint8_t>(choices.style[point]);
    }
}

// ---------------------------------------------------------------------------------
QRect stubRect(int32_t plane, int32_t point, const QRect& symbol)
{
    const int left = symbol.left(), right = symbol.right(), top = symbol.top(), bottom = symbol.bottom();
    if (plane == kHorizontalPlane) {
        // QRect::right() is the last pixel inside, hence the + 1. With a symbol spanning x 100 to
        // 159, a left bar covers 50 to 99 and a right bar 160 to 209, so neither overlaps the
        // picture.
        const int x = onFirstSide(point) ? left - kStubLength : right + 1;
        const int edge = point == 2 || point == 4 ? top : point == 1 || point == 3 ? bottom : symbol.center().y();
        return QRect(x, edge - kHalfThickness, kStubLength, kStubThickness);
    }
    const int edge = point == 1 || point == 3 ? left : point == 2 || point == 4 ? right : symbol.center().x();
    const int y = onFirstSide(point) ? top - kStubLength : bottom + 1;
    return QRect(edge - kHalfThickness, y, kStubThickness, kStubLength);
}

QLine stubLine(int32_t plane)
{
    if (plane == kHorizontalPlane) return QLine(0, kHalfThickness, kStubLength - 1, kHalfThickness);
    return QLine(kHalfThickness, 0, kHalfThickness, kStubLength - 1);
}

QLine leaderLine(int32_t plane, int32_t point, const QRect& stub)
{
    const bool first = onFirstSide(point);
    if (plane == kHorizontalPlane) {
        const QPoint from(first ? stub.left() : stub.right(), stub.center().y());
        const int dx = first ? -kSlope : kSlope;
        const int dy = point == 2 || point == 4 ? -kSlope : point == 1 || point == 3 ? kSlope : 0;
        return QLine(from, from + QPoint(dx, dy));
    }
    const QPoint from(stub.center().x(), first ? stub.top() : stub.bottom());
    const int dy = first ? -1 : 1;
    // The middle leader ends 31 pixels beyond the corner ones (48 - 17), so lists up to 31 pixels
    // high do not overlap.
    if (isMiddle(point)) return QLine(from, from + QPoint(0, dy * kMiddleLeader));
    const int dx = point == 1 || point == 3 ? -kDiagonal : kDiagonal;
    return QLine(from, from + QPoint(dx, dy * kDiagonal));
}

QRect listRect(int32_t plane, int32_t point, const QLine& leader, QSize size)
{
    const QPoint end = leader.p2();
    const int w = size.width(), h = size.height();
    if (plane == kHorizontalPlane) {
        const int x = onFirstSide(point) ? end.x() - w : end.x() + 1;
        return QRect(x, end.y() - h / 2, w, h);
    }
    const int y = onFirstSide(point) ? end.y() - h : end.y() + 1;
    // Corner lists spread outwards from the leader's end, 1 and 3 to the left, 2 and 4 to the
    // right; a middle list is centred on it.
    const int x = isMiddle(point) ? end.x() - w / 2 : point == 1 || point == 3 ? end.x() - w : end.x();
    return QRect(x, y, w, h);
}

QRect wireStubRect(int32_t plane, int32_t point, QSize area)
{
    const int cx = area.width() / 2, cy = area.height() / 2;
    if (plane == kHorizontalPlane) {
        // In an area 400 wide the stubs cover x 130 to 179 and 220 to 269.
        const int x = point == 5 ? cx - kWireStubOffset - kStubLength : cx + kWireStubOffset;
        return QRect(x, cy - kHalfThickness, kStubLength, kStubThickness);
    }
    // Point 6 starts at 60 + 50 + 40 = 150.
    const int y = point == 5 ? kWireStubTop : kWireStubTop + kStubLength + kWireStubGap;
    return QRect(cx - kHalfThickness, y, kStubThickness, kStubLength);
}

QLine wireBetweenStubs(int32_t plane, const QRect& stub5, const QRect& stub6)
{
    if (plane == kHorizontalPlane) {
        const int y = stub5.center().y();
        // Runs from the pixel after stub 5 to the pixel before stub 6, so stub 5 must be the left
        // one, or the upper one in plane 0.
        return QLine(stub5.right() + 1, y, stub6.left() - 1, y);
    }
    const int x = stub5.center().x();
    return QLine(x, stub5.bottom() + 1, x, stub6.top() - 1);
}

} // namespace relaywright
