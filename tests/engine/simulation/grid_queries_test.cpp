#include "engine/simulation/grid_queries.h"

#include "engine/display/symbol_geometry.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace rw16;

namespace {

class GridQueries : public ::testing::Test {
protected:
    void SetUp() override { makeDiagram(4, 4); }
    void TearDown() override
    {
        modelServices() = savedServices_;
        installCellBoxTest();
        makeDiagram(0, 0);
    }
    // The services the engine installed at load, put back after the fakes.
    const ModelServices savedServices_ = modelServices();

    static void makeDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZERUNGUSAGEARRAY();
        SIZELADINDEXARRAY(rungs, columns);
    }

    // A plain wire cross at J(2, 3): horizontal cells (2, 2) and (2, 3),
    // vertical cells (2, 3) and (3, 3).
    static void layCross()
    {
        SETLADINDEXRBLINE(2, 1, 2, 1);
        SETLADINDEXLTLINE(2, 1, 3, 1);
        SETLADINDEXRBLINE(2, 0, 3, 1);
        SETLADINDEXLTLINE(3, 0, 3, 1);
    }
};

using Rect = std::array<int32_t, 4>;

} // namespace

TEST_F(GridQueries, LineEndsAtAWireCross)
{
    layCross();
    EXPECT_EQ(CELLINTERSECTRB(2, 1, 2), 4);
    EXPECT_EQ(CELLINTERSECTLT(2, 1, 3), 4);
    EXPECT_EQ(CELLINTERSECTRB(2, 0, 3), 4);
    EXPECT_EQ(CELLINTERSECTLT(3, 0, 3), 4);
    EXPECT_EQ(lineEndsAtJunction(2, 3), 4);

    // A joint bit takes that line end out: a tee.
    SETLADINDEXLTLINE(3, 0, 3, 0x09);
    EXPECT_EQ(CELLINTERSECTRB(2, 1, 2), 3);
    // Without bit 0 the line does not count either.
    SETLADINDEXLTLINE(2, 1, 3, 0x02);
    EXPECT_EQ(CELLINTERSECTRB(2, 1, 2), 2);
}

TEST_F(GridQueries, LineEndsAtTheGridBorder)
{
    // The top end of a vertical cell of rung 1 sees only its own line.
    SETLADINDEXLTLINE(1, 0, 2, 1);
    SETLADINDEXRBLINE(1, 0, 2, 1);
    EXPECT_EQ(CELLINTERSECTLT(1, 0, 2), 1);
    // The right end of a horizontal cell of the last column, likewise.
    SETLADINDEXRBLINE(3, 1, 4, 1);
    SETLADINDEXLTLINE(4, 0, 4, 1);
    EXPECT_EQ(CELLINTERSECTRB(3, 1, 4), 1);
    // The bottom rung has no vertical cell below it.
    SETLADINDEXRBLINE(4, 0, 1, 1);
    SETLADINDEXLTLINE(4, 1, 1, 1);
    EXPECT_EQ(CELLINTERSECTRB(4, 0, 1), 2);
    EXPECT_EQ(CELLINTERSECTRB(5, 0, 1), 0);
    EXPECT_EQ(CELLINTERSECTLT(1, 2, 1), 0);
}

TEST_F(GridQueries, AnimationFrames)
{
    modelServices().symbolClass = [](int32_t symbol) { return symbol == 8 ? 40 : 41; };
    modelServices().classMaxFrames = [](int32_t symbolClass) { return symbolClass == 40 ? 3 : 1; };
    SETLADINDEXSYMBOLPTR(1, 1, 1, 8);
    SETLADINDEXSYMBOLPTR(1, 1, 2, 9);

    EXPECT_EQ(SYMBOLNEXTFRAME(1, 1, 1), -1);
    EXPECT_EQ(SYMBOLNEXTFRAME(1, 1, 1), -1);
    EXPECT_EQ(SYMBOLNEXTFRAME(1, 1, 1), 0);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 2);
    EXPECT_EQ(SYMBOLPREVIOUSFRAME(1, 1, 1), -1);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 1);
    SYMBOLSTARTFRAME(1, 1, 1);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 0);
    EXPECT_EQ(SYMBOLPREVIOUSFRAME(1, 1, 1), 0);
    SYMBOLENDFRAME(1, 1, 1);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 2);

    // A one-frame symbol, an empty cell and a class the data lacks stay at 0.
    modelServices().classMaxFrames = [](int32_t symbolClass) { return symbolClass == 40 ? 3 : 0; };
    for (int32_t column : {2, 3}) {
        EXPECT_EQ(SYMBOLNEXTFRAME(1, 1, column), 0);
        SYMBOLENDFRAME(1, 1, column);
        EXPECT_EQ(GETLADINDEXFRAME(1, 1, column), 0);
    }
    EXPECT_EQ(SYMBOLNEXTFRAME(9, 1, 1), 0);
    SYMBOLENDFRAME(9, 1, 1);
}

TEST_F(GridQueries, TextRoomOfAHorizontalCell)
{
    rw::FONTOPTIONS style{};
    SETDLLDESCRIPTIONSTRUCTURE(0, style);
    SETDLLTERMINALIDSTRUCTURE(0, style);
    EXPECT_EQ(GETHORIZONTALCELLUPPERHEIGHT(0), 15);
    EXPECT_EQ(GETHORIZONTALCELLLOWERHEIGHT(0), 15); // small boxes

    style.BoxTop1 = -22;
    SETDLLDESCRIPTIONSTRUCTURE(1, style);
    EXPECT_EQ(GETHORIZONTALCELLUPPERHEIGHT(1), 37);
    style.BoxTop1 = 10;
    SETDLLDESCRIPTIONSTRUCTURE(1, style);
    EXPECT_EQ(GETHORIZONTALCELLUPPERHEIGHT(1), 15);

    style.BoxTop2 = 30;
    style.BoxHeight2 = 15;
    style.BoxTop3 = 20;
    style.BoxHeight3 = 30;
    SETDLLTERMINALIDSTRUCTURE(1, style);
    EXPECT_EQ(GETHORIZONTALCELLLOWERHEIGHT(1), 34);

    EXPECT_EQ(GETHORIZONTALCELLUPPERHEIGHT(2), 0);
    EXPECT_EQ(GETHORIZONTALCELLLOWERHEIGHT(-1), 0);
}

TEST_F(GridQueries, CellVisibilityTriesTheBoxesInOrder)
{
    const Rect area{0, 0, 100, 100};
    setCellBoxTest(nullptr);
    EXPECT_EQ(ISCELLVISIBLE(0, 1, 1, 1, 0, 0, area.data()), 0); // without a box test no box is visible

    std::vector<CellBox> tried;
    std::vector<CellBox> meeting;
    setCellBoxTest([&](CellBox box, int32_t, CellAddress cell, int32_t hScroll, int32_t, const int32_t* rect) {
        EXPECT_EQ(cell, (CellAddress{2, 1, 3}));
        EXPECT_EQ(hScroll, 40);
        EXPECT_EQ(rect[2], 100);
        tried.push_back(box);
        return std::find(meeting.begin(), meeting.end(), box) != meeting.end();
    });

    meeting = {CellBox::Description, CellBox::TerminalId2};
    EXPECT_EQ(ISCELLVISIBLE(0, 2, 1, 3, 40, 7, area.data()), -1);
    EXPECT_EQ(tried, (std::vector<CellBox>{CellBox::Symbol, CellBox::LeftTopLine, CellBox::RightBottomLine,
                                           CellBox::Description}));
    EXPECT_EQ(ISENTIRECELLVISIBLE(0, 2, 1, 3, 40, 7, area.data()), 0);

    meeting = {CellBox::Symbol,      CellBox::LeftTopLine, CellBox::RightBottomLine,
               CellBox::Description, CellBox::TerminalId1, CellBox::TerminalId2};
    EXPECT_EQ(ISENTIRECELLVISIBLE(1, 2, 1, 3, 40, 7, area.data()), 1);
    tried.clear();
    EXPECT_EQ(ISENTIRECELLVISIBLE(2, 2, 1, 3, 40, 7, area.data()), 0);
    EXPECT_EQ(tried.size(), 3u);

    meeting.clear();
    EXPECT_EQ(ISCELLVISIBLE(0, 2, 1, 3, 40, 7, area.data()), 0);
    EXPECT_EQ(ISCELLVISIBLE(0, 2, 1, 3, 40, 7, nullptr), 0);
}

TEST(OverlappedRects, FirstOfTheFirstTenThatMeets)
{
    // Twelve boxes in a row, 10 apart: none touches its neighbour.
    std::vector<Rect> rects;
    for (int32_t i = 0; i < 12; ++i) rects.push_back({20 * i, 0, 20 * i + 8, 8});
    EXPECT_EQ(OVERLAPPEDRECTS(rects[0].data(), 12), 0);

    // Only rectangles 11 and 12 overlap: beyond the first ten.
    rects[11] = {205, 0, 215, 8};
    EXPECT_EQ(OVERLAPPEDRECTS(rects[0].data(), 12), 0);

    // Rectangle 3 grown by one reaches rectangle 7.
    rects[6] = {48, 8, 60, 20};
    EXPECT_EQ(OVERLAPPEDRECTS(rects[0].data(), 12), 3);
    EXPECT_EQ(OVERLAPPEDRECTS(rects[0].data(), 1), 0);
    EXPECT_EQ(OVERLAPPEDRECTS(nullptr, 4), 0);
}

TEST(OverlappedRects, LastValidPointMovesOneEdge)
{
    const struct {
        int32_t side;
        Rect box;
    } cases[] = {
        {1, {0, 15, 20, 30}}, // top down until it clears the first box grown by one
        {2, {0, -20, 20, -1}},
        {3, {-20, 0, -1, 10}},
        {4, {15, 0, 30, 10}},
    };
    const Rect fixed{0, 0, 14, 14};
    const Rect starts[] = {{0, 5, 20, 30}, {0, -20, 20, 5}, {-20, 0, 5, 10}, {5, 0, 30, 10}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::array<Rect, 2> rects{fixed, starts[i]};
        GETLASTVALIDPOINT(cases[i].side, rects[0].data(), 2, 2);
        EXPECT_EQ(rects[1], cases[i].box) << cases[i].side;
        EXPECT_EQ(rects[0], fixed);
    }

    // Another side, or an overlap the box cannot clear, ends the call.
    std::array<Rect, 3> rects{Rect{0, 0, 10, 10}, Rect{5, 5, 12, 12}, Rect{40, 40, 50, 50}};
    GETLASTVALIDPOINT(5, rects[0].data(), 3, 3);
    EXPECT_EQ(rects[2], (Rect{40, 40, 50, 50}));
    GETLASTVALIDPOINT(1, rects[0].data(), 3, 3);
    EXPECT_EQ(rects[2], (Rect{40, 50, 50, 50}));
    GETLASTVALIDPOINT(1, rects[0].data(), 4, 3);
}
