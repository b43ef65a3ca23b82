// An action link's data text read and changed as a table of texts.

#include "app/circuit/action_link_data.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Expected texts are built on this same prefix, so a whole-string comparison also shows that an
// edit left the header alone.
const std::string kHeader(kActionLinkHeader);

TEST(ActionLinkData, ParsesValidLinksAndReadsAnythingElseAsNoActions)
{
    // Expected counts are of whole groups of five numbers, so a trailing partial group adds
    // nothing.
    struct Case {
        std::string text;
        int32_t count;
    };
    const Case cases[] = {
        {"[simulationaction_link],,,,,16,2,3,0,1", 1},
        {kHeader + "2,3,4,0,0,14,5,2,0,2", 2},
        {kHeader + "2,3,4,0", 0},               // four numbers
        {kHeader, 0},                           // no group
        {"http://example.com/" + kHeader, 0},   // a hyperlink
        {"[SIMULATIONACTION_LINK]", 0},         // shorter than the header
        {kHeader + "1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,1,1,1,0,0,"
                   "1,1,1,0,0,1,1,1,0,0,9,9,9,0,0",
         10},                                   // eleven groups: the first ten are read
    };
    for (const Case& c : cases) EXPECT_EQ(ParseActionLinkData(c.text).EntryCount, c.count) << c.text;

    // A group's order is class type, rung, column, plane, action, and entries are numbered from 1:
    // 16,2,3,0,1 fills index 1 of each array. The header matches in lower case too.
    const rw::PBASSIGNMENT lower = ParseActionLinkData("[simulationaction_link],,,,,16,2,3,0,1");
    EXPECT_EQ(lower.ClassType[1], 16);
    EXPECT_EQ(lower.Rung[1], 2);
    EXPECT_EQ(lower.Column[1], 3);
    EXPECT_EQ(lower.Plane[1], 0);
    EXPECT_EQ(lower.Action[1], 1);
    EXPECT_EQ(lower.Caption[0], '\0');

    // A bad number does not drop its group: x reads as 0, 4.6 rounds to 5, and 99999999999, too
    // large for 32 bits, reads as 0.
    const rw::PBASSIGNMENT odd = ParseActionLinkData(kHeader + "2,x,4.6,0,99999999999");
    EXPECT_EQ(odd.EntryCount, 1);
    EXPECT_EQ(odd.Rung[1], 0);
    EXPECT_EQ(odd.Column[1], 5);
    EXPECT_EQ(odd.Action[1], 0);
}

TEST(ActionLinkData, OperationsOnTheText)
{
    // The second argument picks the operation: 0 counts, 1 reads into group, 2 replaces, 3
    // appends, 4 deletes. The third is the group's position from 1, so 0 and 3 fail with -1 on two
    // groups.
    ActionLinkGroup group;
    std::string text = kHeader + "2,3,4,0,0,14,5,2,0,2";
    EXPECT_EQ(AccessActionLinkData(text, 0, 0, group), 2);
    EXPECT_EQ(AccessActionLinkData(text, 1, 2, group), 0);
    EXPECT_EQ(group.classType, 14);
    EXPECT_EQ(group.rung, 5);
    EXPECT_EQ(group.column, 2);
    EXPECT_EQ(group.action, 2);
    EXPECT_EQ(AccessActionLinkData(text, 1, 3, group), -1);
    EXPECT_EQ(AccessActionLinkData(text, 1, 0, group), -1);

    group = {10, 7, 8, 1, 3};
    EXPECT_EQ(AccessActionLinkData(text, 2, 1, group), 0);
    EXPECT_EQ(text, kHeader + "10,7,8,1,3,14,5,2,0,2");

    // Deleting the first group moves the second up; deleting the last one left writes a group of
    // zeros, not a bare header.
    EXPECT_EQ(AccessActionLinkData(text, 4, 1, group), 0);
    EXPECT_EQ(text, kHeader + "14,5,2,0,2");
    EXPECT_EQ(AccessActionLinkData(text, 4, 1, group), 0);
    EXPECT_EQ(text, kHeader + "0,0,0,0,0");

    // Counting answers -1 for text that is no valid link, where ParseActionLinkData gives 0
    // entries.
    std::string bad = kHeader + "2,3,4,0";
    EXPECT_EQ(AccessActionLinkData(bad, 0, 0, group), -1);
    std::string hyperlink = "https://example.com";
    EXPECT_EQ(AccessActionLinkData(hyperlink, 0, 0, group), -1);
}

TEST(ActionLinkData, AppendRefusesGroupsThatNameNoCellAndStopsAtTen)
{
    std::string text = kHeader;
    ActionLinkGroup group{2, 3, 4, 0, 0};
    EXPECT_EQ(AccessActionLinkData(text, 3, 0, group), 1);
    EXPECT_EQ(text, kHeader + "2,3,4,0,0");

    // Each group breaks one rule: class type, rung and column must not be 0, plane 2 is out of
    // range, and action must not be negative.
    const ActionLinkGroup refused[] = {{0, 3, 4, 0, 0}, {2, 0, 4, 0, 0}, {2, 3, 0, 0, 0}, {2, 3, 4, 2, 0}, {2, 3, 4, 0, -1}};
    for (ActionLinkGroup g : refused) EXPECT_EQ(AccessActionLinkData(text, 3, 0, g), -1);

    // An append returns the new count, so with one group present the results run from 2.
    for (int32_t i = 2; i <= kActionLinkMaxGroups; ++i) EXPECT_EQ(AccessActionLinkData(text, 3, 0, group), i);
    const std::string full = text;
    // A full text answers 0, not the -1 of a refused group, and stays unchanged.
    EXPECT_EQ(AccessActionLinkData(text, 3, 0, group), 0);
    EXPECT_EQ(text, full);
}

} // namespace
} // namespace relaywright
