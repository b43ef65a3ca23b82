// The configuration and cell-array exports as the program calls them, through
// the shared library.

#include "engine/rw16.h"

#include <gtest/gtest.h>

TEST(ConfigurationExports, ScrollAndTextStyleArgumentOrder)
{
    SETDLLVSCROLLGLOBALS(300, 1);
    EXPECT_EQ(GETDLLVSCROLL(1), 300);
    // Index 0 must stay untouched: with value and index swapped, 300 would not come back from
    // index 1.
    EXPECT_EQ(GETDLLVSCROLL(0), 0);
    SETDLLVSCROLLGLOBALS(0, 1);

    rw::FONTOPTIONS style{};
    style.LineHeight = 14;
    SETDLLDESCRIPTIONSTRUCTURE(0, style);
    rw::FONTOPTIONS read{};
    GETDLLDESCRIPTIONSTRUCTURE(0, read);
    EXPECT_EQ(read.LineHeight, 14);

    // Four different numbers, so a mixed-up member shows: only the third is 21.
    SETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize{30, 31, 21, 15}, 2);
    EXPECT_EQ(GETSYMBOLVERTLINE(2), 21);
}

TEST(ConfigurationExports, CellArrayRoundTrip)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{4, 4});
    SIZELADINDEXARRAY(4, 4);
    rw::LADINDEX cell{};
    cell.SymbolCode = 12;
    cell.Defective = 300;
    SETLADINDEX(4, 1, 4, cell);
    rw::LADINDEX back{};
    GETLADINDEX(4, 1, 4, back);
    EXPECT_EQ(back.SymbolCode, 12);
    // Only the low byte survives the cell array: 300 - 256 = 44.
    EXPECT_EQ(back.Defective, 44);
    int32_t plane = 0, column = 0;
    EXPECT_EQ(GETLASTUSEDRUNG(plane, column, 0), 4);
    // Rung 5 lies outside the array of 4 rungs and answers 0 instead of failing.
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(5, 1, 4), 0);
    SIZELADINDEXARRAY(0, 0);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
}
