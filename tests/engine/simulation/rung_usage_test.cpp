#include "engine/simulation/rung_usage.h"

#include "engine/model/configuration.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rw16;

namespace {

class RungUsageTable : public ::testing::Test {
protected:
    void SetUp() override { makeDiagram(6, 5); }
    void TearDown() override
    {
        modelServices() = savedServices_;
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

    static RungUsage record(int32_t rung) { return *rungUsageTable().at(rung); }
};

RungUsage words(int16_t w0, int16_t w1, int16_t w2, int16_t w3, int16_t w4, int16_t w5)
{
    return {w0, w1, w2, w3, w4, w5};
}

} // namespace

TEST_F(RungUsageTable, EmptyDiagram)
{
    SETRUNGUSAGEARRAY(0, 0);
    EXPECT_EQ(record(0), words(0, 0, 0, 0, -1, -1));
    for (int32_t r = 1; r <= 6; ++r) EXPECT_EQ(record(r), words(0, 0, 0, 0, -1, -1)) << r;
    EXPECT_EQ(GETTOPRUNG(), 0);
    EXPECT_EQ(GETBOTTOMRUNG(), 0);
    EXPECT_EQ(GETABSLEFTCOL(), 0);
    EXPECT_EQ(GETABSRIGHTCOL(), 0);
    EXPECT_EQ(GETRUNGUSAGEARRAYUBOUND(), 6);
}

TEST_F(RungUsageTable, WholeDiagramRecompute)
{
    SETLADINDEXSYMBOLPTR(2, 1, 3, 9);  // a symbol only in plane 1
    SETLADINDEXLTLINE(2, 1, 4, 1);
    SETLADINDEXRBLINE(4, 0, 2, 1);     // plane 0 of rung 4
    SETLADINDEXSYMBOLPTR(4, 1, 5, -1); // and a wire cell in its plane 1
    SETRUNGUSAGEARRAY(-3, 7);          // any rung below 1: every rung, both planes

    // A rung with cells only in plane 1: plane 0 gives 0 and -1.
    EXPECT_EQ(record(2), words(3, 4, 0, 3, -1, 4));
    EXPECT_EQ(record(4), words(2, 5, 2, 5, 2, 5));
    EXPECT_EQ(record(3), words(0, 0, 0, 0, -1, -1));
    EXPECT_EQ(record(0), words(0, 0, 2, 2, 4, 5));

    EXPECT_EQ(GETRUNGUSAGESTART(2, 1), 3);
    EXPECT_EQ(GETRUNGUSAGEEND(2, 0), -1);
    EXPECT_EQ(GETRUNGUSAGEMIN(4), 2);
    EXPECT_EQ(GETRUNGUSAGEMAX(4), 5);
    // Rung 0 reads the extent: top rung, leftmost column, bottom rung, rightmost column.
    EXPECT_EQ(GETRUNGUSAGESTART(0, 0), 2);
    EXPECT_EQ(GETRUNGUSAGESTART(0, 1), 2);
    EXPECT_EQ(GETRUNGUSAGEEND(0, 0), 4);
    EXPECT_EQ(GETRUNGUSAGEEND(0, 1), 5);
    EXPECT_EQ(GETRUNGUSAGESTART(2, 2), 0);
    EXPECT_EQ(GETRUNGUSAGEEND(7, 1), 0);
    EXPECT_EQ(GETRUNGUSAGEMIN(-1), 0);

    EXPECT_EQ(GETLEFTCOL(4, 0), 2);
    EXPECT_EQ(GETRIGHTCOL(2, 1), 4);
    EXPECT_EQ(GETLEFTCOL(3, 1), 0);
    EXPECT_EQ(GETRIGHTCOL(2, 2), 0);
}

// The whole recompute, which reads the table column by column, gives every
// rung what recomputing it rung by rung and plane by plane gives.
TEST_F(RungUsageTable, TheWholeRecomputeEqualsEachRungRecomputedAlone)
{
    uint32_t seed = 7;
    for (int32_t round = 0; round < 20; ++round) {
        for (int32_t r = 1; r <= 6; ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t c = 1; c <= 5; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    SETLADINDEXLTLINE(r, p, c, (seed >> 16) % 4 == 0 ? 1 : 0);
                    SETLADINDEXSYMBOLPTR(r, p, c, (seed >> 20) % 7 == 0 ? 9 : 0);
                }
        SETRUNGUSAGEARRAY(0, 0);
        std::vector<RungUsage> whole;
        for (int32_t r = 0; r <= 6; ++r) whole.push_back(record(r));
        for (int32_t r = 1; r <= 6; ++r)
            for (int32_t p = 0; p <= 1; ++p) SETRUNGUSAGEARRAY(r, p);
        for (int32_t r = 0; r <= 6; ++r) EXPECT_EQ(record(r), whole[static_cast<size_t>(r)]) << round << " " << r;
    }
}

TEST_F(RungUsageTable, OneRungAndPlaneLeavesTheOtherPlane)
{
    SETLADINDEXLTLINE(5, 0, 1, 1);
    SETLADINDEXLTLINE(5, 1, 2, 1);
    SETRUNGUSAGEARRAY(0, 0);
    EXPECT_EQ(record(5), words(1, 2, 1, 2, 1, 2));

    // Plane 0 changes, but only plane 1 of rung 5 is recomputed.
    SETLADINDEXLTLINE(5, 0, 1, 0);
    SETLADINDEXLTLINE(5, 0, 3, 1);
    SETLADINDEXLTLINE(5, 1, 4, 1);
    SETLADINDEXLTLINE(1, 1, 5, 1); // a new rung the call does not visit
    SETRUNGUSAGEARRAY(5, 1);
    EXPECT_EQ(record(5), words(1, 4, 1, 2, 1, 4));
    EXPECT_EQ(record(1), words(0, 0, 0, 0, -1, -1));
    EXPECT_EQ(record(0), words(0, 0, 5, 1, 5, 4));

    SETRUNGUSAGEARRAY(9, 1); // outside the table
    SETRUNGUSAGEARRAY(5, 2); // no such plane
    EXPECT_EQ(record(5), words(1, 4, 1, 2, 1, 4));
}

TEST_F(RungUsageTable, UsedCellsVisitOrderAndStatusWords)
{
    modelServices().symbolClassType = [](int32_t symbol) { return symbol == 9 ? 12 : 3; };
    SETLADINDEXSYMBOLPTR(3, 1, 4, 9);
    SETLADINDEXSYMBOLPTR(3, 0, 2, 8);
    SETLADINDEXSYMBOLPTR(1, 1, 1, 9);
    SETLADINDEXSYMBOLPTR(6, 1, 5, 9); // used, but outside the table's used area below
    SETRUNGUSAGEARRAY(0, 0);
    *rungUsageTable().at(0) = words(0, 0, 1, 1, 3, 5);

    std::vector<CellAddress> visited;
    forEachUsedCell([&](CellAddress a, PackedCell&) { visited.push_back(a); });
    const std::vector<CellAddress> expected{{1, 1, 1}, {3, 0, 2}, {3, 1, 4}};
    EXPECT_EQ(visited, expected);

    for (const CellAddress& a : expected) setCellValue(*ladderCell(a), cellfield::kRunState, 77);
    setCellValue(*ladderCell({6, 1, 5}), cellfield::kRunState, 77);
    setAllStatusWords(12, 0);
    EXPECT_EQ(cellValue(*ladderCell({1, 1, 1}), cellfield::kRunState), 0);
    EXPECT_EQ(cellValue(*ladderCell({3, 1, 4}), cellfield::kRunState), 0);
    EXPECT_EQ(cellValue(*ladderCell({3, 0, 2}), cellfield::kRunState), 77);
    EXPECT_EQ(cellValue(*ladderCell({6, 1, 5}), cellfield::kRunState), 77);
}

TEST_F(RungUsageTable, NoTableNoWork)
{
    rungUsageTable().dim(0, -1);
    SETLADINDEXLTLINE(1, 1, 1, 1);
    SETRUNGUSAGEARRAY(0, 0);
    SETRUNGUSAGEARRAY(1, 1);
    EXPECT_EQ(GETRUNGUSAGEARRAYUBOUND(), -1);
    EXPECT_EQ(GETRUNGUSAGESTART(0, 0), 0);
    EXPECT_EQ(GETTOPRUNG(), 0);
    int visits = 0;
    forEachUsedCell([&](CellAddress, PackedCell&) { ++visits; });
    EXPECT_EQ(visits, 0);
}
