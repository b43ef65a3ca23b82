// The power-flow map as the program drives it: a diagram built cell by cell,
// the rung usage computed, the map dimensioned and a source flooded.

#include "engine/rw16.h"

#include <gtest/gtest.h>

namespace {

// Sets the conductor bytes of a horizontal cell's line, from its start
// junction to its end junction, as far as the map reaches.
void layHorizontalCell(int32_t rung, int32_t column)
{
    for (int32_t along = 0; along <= 8; ++along) {
        int32_t row = 0, mapColumn = 0;
        LADDERTOMAPBYPOSITION(along, 3, rung, 1, column, 0, row, mapColumn);
        SETFLOWMAPFLAG(row, mapColumn, 1);
    }
}

} // namespace

TEST(FlowMapExports, RungFromWireThroughContactToCoil)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{4, 5});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(4, 5);
    for (int32_t column = 1; column <= 3; ++column) {
        SETLADINDEXSYMBOLPTR(2, 1, column, column == 1 ? -1 : 7 + column);
        SETLADINDEXLTLINE(2, 1, column, 1);
        SETLADINDEXRBLINE(2, 1, column, 1);
    }
    SETRUNGUSAGEARRAY(0, 0);
    EXPECT_EQ(GETRUNGUSAGEEND(0, 0), 2);
    EXPECT_EQ(GETRUNGUSAGEEND(0, 1), 3);
    EXPECT_EQ(CELLINTERSECTRB(2, 1, 1), 2);

    RESETFLOWMAPARRAY();
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    EXPECT_EQ(lastRow, 18);
    EXPECT_EQ(lastColumn, 26);

    for (int32_t column = 1; column <= 3; ++column) layHorizontalCell(2, column);
    int32_t row = 0, mapColumn = 0;
    LADDERTOMAPPOS(1, 2, 1, 1, row, mapColumn);
    FLOWPOWERINMAP(5, row, mapColumn);

    int64_t masks[6] = {};
    GETPOWERFLOWFLAGS(2, 1, 3, masks);
    EXPECT_EQ(masks[4], 32);
    EXPECT_EQ(masks[5], 32);
    EXPECT_EQ(GETLASTFLOWBIT(static_cast<int32_t>(masks[5]), 0), 5);

    ERASEPOWERINMAP(-1, row, mapColumn);
    EXPECT_EQ(GETFLOWMAPTESTVALUE(16, 20), 0.0);

    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    EXPECT_EQ(GETFLOWMAPTESTSARRAYMAXY(), 1);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(0, 0);
}
