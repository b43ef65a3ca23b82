// The highlighted-block, search, wire-style and group exports through the
// shared library, in the state the engine loads with.

#include "engine/rw16.h"

#include <gtest/gtest.h>

TEST(EditingExports, StateAfterLoad)
{
    rw::SEARCHHIT hit{5, 5, 5};
    EXPECT_EQ(ACCESSSEARCH(3, nullptr, 0, hit), 0);
    EXPECT_EQ(ACCESSSEARCH(2, nullptr, 1, hit), 0);
    EXPECT_EQ(hit, (rw::SEARCHHIT{0, 0, 0}));
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(0, 0), 0);
    rw::WIRENUMBERLABELCOUNT entry{};
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(-2, 0, entry), 0);
    for (int32_t entryIndex = 0; entryIndex <= 2; ++entryIndex) {
        EXPECT_EQ(GETGLBHIGHLIGHTGROUPPTR(entryIndex), 0);
        EXPECT_EQ(GETGLBHIGHLIGHTGROUPTYPES(entryIndex), 0);
    }
    EXPECT_EQ(ISCELLHIGHLIGHTED(-4, 1, 4, 10, 0), 1);
    EXPECT_EQ(ISCELLHIGHLIGHTED(4, 2, 4, 10, 0), 0);
}

TEST(EditingExports, GroupsWithoutTablesAnswerEmpty)
{
    EXPECT_EQ(GETGROUPTOTAL(0, 1), 0);
    EXPECT_EQ(GETGROUPTOTAL(1, 1), 0);
    EXPECT_EQ(GETGROUPNEXTGROUPNUMBER(2), 1);
    EXPECT_EQ(ISANYMEMBEROFSWITCHGROUPASSIGNED(0), 0);
    SORTGROUP(1);
    EXPECT_EQ(GETUBGROUPPTRS(1), 0);
    SIZELADGROUPPTRSARRAY(1, -5, 0); // a negative size counts as 0
    EXPECT_EQ(GETUBGROUPPTRS(1), 0);
}
