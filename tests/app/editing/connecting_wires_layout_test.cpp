// The connecting-wires dialog's rules: which points have stubs, what Ok
// writes back, and a layout where every list sits at its leader's end clear
// of the symbol, the stubs and the other lists.

#include "app/editing/connecting_wires_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace relaywright {
namespace {

rw::LADINDEX contactWithStubs(int32_t shortBits, bool leftTop, bool rightBottom)
{
    rw::LADINDEX cell{};
    cell.SymbolCode = 9;
    cell.ShortBits = shortBits;
    cell.LTLine = leftTop ? 1 : 0;
    cell.RBLine = rightBottom ? 1 : 0;
    return cell;
}

TEST(ConnectingWiresLayout, StubsComeFromTheStubByteAndTheTwoLineBytes)
{
    const rw::LADINDEX cell = contactWithStubs(0b0100'0001, true, false); // points 1 and 4, and 5
    std::vector<int32_t> points;
    for (int32_t point = 1; point <= 6; ++point)
        if (hasStub(cell, point)) points.push_back(point);
    EXPECT_EQ(points, (std::vector<int32_t>{1, 4, 5}));

    rw::LADINDEX wire{};
    wire.SymbolCode = -1;
    const StubChoices choices = stubChoicesOf(wire);
    EXPECT_TRUE(isWireCell(wire));
    EXPECT_EQ(choices.inUse, (std::array<bool, 7>{false, false, false, false, false, true, true}))
        << "a wire cell has its two points whatever its line bytes say";
}

TEST(ConnectingWiresLayout, OkWritesThePointsInUseOnly)
{
    rw::LADINDEX cell = contactWithStubs(0, true, true);
    cell.LineStyleBits = 0b0000'0101; // points 1 and 3 dashed
    cell.WireStyle1 = 7;
    cell.WireStyle3 = 8;
    cell.WireStyle5 = 2;
    StubChoices choices = stubChoicesOf(cell);
    choices.dashed = {false, false, true, false, true, true, false};
    choices.style = {0, 9, 9, 9, 9, 4, 5};
    rw::LADINDEX after = cell;
    applyStubChoices(after, choices);
    EXPECT_EQ(after.LineStyleBits, 0b0001'0101) << "points 1..4 keep their bits; 5 dashed, 6 solid";
    EXPECT_EQ(after.WireStyle1, 7);
    EXPECT_EQ(after.WireStyle3, 8);
    EXPECT_EQ(after.WireStyle5, 4);
    EXPECT_EQ(after.WireStyle6, 5);

    rw::LADINDEX wire{};
    wire.SymbolCode = -1;
    wire.LineStyleBits = 0b0010'0000;
    StubChoices wireChoices = stubChoicesOf(wire);
    wireChoices.dashed[5] = true;
    wireChoices.dashed[6] = false;
    wireChoices.style[5] = 3;
    wireChoices.style[6] = 9;
    applyStubChoices(wire, wireChoices);
    EXPECT_EQ(wire.LineStyleBits, 0b0001'0000);
    EXPECT_EQ(wire.WireStyle5, 3);
    EXPECT_EQ(wire.WireStyle6, 3) << "the one list styles both points";
}

TEST(ConnectingWiresLayout, StubsMeetTheSymbolsEdgesFromOutside)
{
    const QRect symbol(200, 100, 80, 40);
    // Plane 1: horizontal bars left and right of the picture.
    EXPECT_EQ(stubRect(1, 1, symbol), QRect(150, 135, 50, 9));
    EXPECT_EQ(stubRect(1, 2, symbol), QRect(150, 96, 50, 9));
    EXPECT_EQ(stubRect(1, 3, symbol), QRect(280, 135, 50, 9));
    EXPECT_EQ(stubRect(1, 4, symbol), QRect(280, 96, 50, 9));
    EXPECT_EQ(stubRect(1, 5, symbol).center().y(), symbol.center().y());
    // Plane 0: bars standing above and below it.
    EXPECT_EQ(stubRect(0, 1, symbol), QRect(196, 50, 9, 50));
    EXPECT_EQ(stubRect(0, 2, symbol), QRect(275, 50, 9, 50));
    EXPECT_EQ(stubRect(0, 3, symbol), QRect(196, 140, 9, 50));
    EXPECT_EQ(stubRect(0, 6, symbol).center().x(), symbol.center().x());
    EXPECT_EQ(stubLine(1), QLine(0, 4, 49, 4));
    EXPECT_EQ(stubLine(0), QLine(4, 0, 4, 49));
}

TEST(ConnectingWiresLayout, EveryListSitsAtItsLeadersEndClearOfSymbolStubsAndOtherLists)
{
    const QSize list(133, 24);
    for (const QSize size : {QSize(20, 20), QSize(60, 30), QSize(120, 60)}) {
        for (const int32_t plane : {0, 1}) {
            SCOPED_TRACE("plane " + std::to_string(plane) + " symbol " + std::to_string(size.width()));
            const QRect symbol(QPoint(300, 200), size);
            std::vector<QRect> stubs, lists;
            for (int32_t point = 1; point <= 6; ++point) {
                const QRect stub = stubRect(plane, point, symbol);
                const QLine leader = leaderLine(plane, point, stub);
                const QRect place = listRect(plane, point, leader, list);
                EXPECT_TRUE(place.adjusted(-1, -1, 1, 1).contains(leader.p2())) << point;
                EXPECT_FALSE(stub.contains(leader.p2())) << point;
                stubs.push_back(stub);
                lists.push_back(place);
            }
            for (size_t i = 0; i < lists.size(); ++i) {
                EXPECT_FALSE(lists[i].intersects(symbol)) << i + 1;
                for (const QRect& stub : stubs) EXPECT_FALSE(lists[i].intersects(stub)) << i + 1;
                for (size_t j = i + 1; j < lists.size(); ++j)
                    EXPECT_FALSE(lists[i].intersects(lists[j])) << i + 1 << " and " << j + 1;
            }
        }
    }
}

TEST(ConnectingWiresLayout, AWireCellsStubsAndTheWireBetweenThem)
{
    const QSize area(343, 145);
    const QRect five = wireStubRect(1, 5, area), six = wireStubRect(1, 6, area);
    EXPECT_EQ(five, QRect(101, 68, 50, 9));
    EXPECT_EQ(six.left() - five.right() - 1, 40);
    EXPECT_EQ(wireBetweenStubs(1, five, six), QLine(151, 72, 190, 72));
    const QRect top = wireStubRect(0, 5, QSize(343, 245)), bottom = wireStubRect(0, 6, QSize(343, 245));
    EXPECT_EQ(top, QRect(167, 60, 9, 50));
    EXPECT_EQ(bottom.top() - top.bottom() - 1, 40);
    EXPECT_EQ(wireBetweenStubs(0, top, bottom), QLine(171, 110, 171, 149));
}

} // namespace
} // namespace relaywright
