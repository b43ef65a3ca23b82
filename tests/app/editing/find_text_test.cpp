// The find panel's rules as tables: the searched area, the area options as
// the layers come and go, stepping through the hits, the recent list, the
// count's text and the panel's place.

#include "app/editing/find_text.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

FindAreaOptions options(std::array<bool, 3> enabled, int32_t chosen) { return FindAreaOptions{enabled, chosen}; }

TEST(FindText, TheChosenEnabledOptionGivesTheEngineItsArea)
{
    struct Row {
        FindAreaOptions options;
        int32_t mask;
    };
    const Row rows[] = {
        {options({true, true, true}, kFindAll), 3},
        {options({true, true, true}, kFindGrid), 1},
        {options({true, true, true}, kFindDrawing), 2},
        {options({false, true, false}, kFindDrawing), 0}, // a disabled choice falls to "All", disabled too
        {options({true, true, true}, kNoFindArea), 3},
        {options({false, false, false}, kNoFindArea), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(findSearchMask(row.options), row.mask) << row.options.chosen;
}

TEST(FindText, AreaOptionsFollowTheLayers)
{
    struct Row {
        int32_t chosen;
        bool grid, drawing;
        int32_t nowChosen;
        bool moved;
    };
    const Row rows[] = {
        {kFindAll, true, true, kFindAll, false},
        {kFindAll, true, false, kFindGrid, true},
        {kFindAll, false, true, kFindDrawing, true},
        {kFindDrawing, true, false, kFindGrid, true},   // the drawing layer hidden with "Drawing" chosen
        {kFindGrid, false, true, kFindDrawing, true},
        {kFindGrid, true, false, kFindGrid, false},
        {kFindDrawing, false, false, kNoFindArea, false}, // both hidden: nothing to choose
        {kNoFindArea, true, false, kFindGrid, false},     // none chosen: the first enabled, not a move
        {kNoFindArea, true, true, kFindAll, false},
    };
    for (const Row& row : rows) {
        FindAreaOptions o = options({true, true, true}, row.chosen);
        EXPECT_EQ(updateFindAreaOptions(o, row.grid, row.drawing), row.moved) << row.chosen << row.grid << row.drawing;
        EXPECT_EQ(o.chosen, row.nowChosen) << row.chosen << row.grid << row.drawing;
        EXPECT_EQ(o.enabled, (std::array<bool, 3>{row.grid && row.drawing, row.grid, row.drawing}));
    }
    // Both layers hidden: every option disabled and nothing is searched.
    FindAreaOptions none = options({true, true, true}, kFindAll);
    updateFindAreaOptions(none, false, false);
    EXPECT_EQ(findSearchMask(none), 0);
}

TEST(FindText, StepsWrapAroundTheHits)
{
    EXPECT_EQ(nextFoundIndex(0, 3), 1);
    EXPECT_EQ(nextFoundIndex(2, 3), 3);
    EXPECT_EQ(nextFoundIndex(3, 3), 1);
    EXPECT_EQ(nextFoundIndex(5, 3), 1); // fewer hits after an edit
    EXPECT_EQ(previousFoundIndex(1, 3), 3);
    EXPECT_EQ(previousFoundIndex(0, 3), 3);
    EXPECT_EQ(previousFoundIndex(3, 3), 2);
    EXPECT_EQ(nextFoundIndex(2, 0), 0);
    EXPECT_EQ(previousFoundIndex(2, 0), 0);
}

TEST(FindText, ANewTextGoesToTheFrontOfTheRecentList)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(recentFindTextsAfter({"K1", "M1"}, "T2"), (List{"T2", "K1", "M1"}));
    EXPECT_EQ(recentFindTextsAfter({"K1", "M1"}, "M1"), (List{"K1", "M1"})) << "a known text keeps its place";
    EXPECT_EQ(recentFindTextsAfter({"K1", "M1"}, ""), (List{"K1", "M1"})) << "no empty entry";
    EXPECT_EQ(recentFindTextsAfter({"K1", "", "M1"}, "T2"), (List{"T2", "K1", "M1"}));
    List eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back("T" + std::to_string(i));
    EXPECT_EQ(recentFindTextsAfter(eleven, "X").size(), 12u) << "the list has no length limit";
}

TEST(FindText, TheCountReadsAsTheLabelShowsIt)
{
    EXPECT_EQ(findResultText(3), "(3 Found)");
    EXPECT_EQ(findResultText(0), "(0 Found)");
    EXPECT_EQ(findResultText(-1), "(0 Found)");
}

TEST(FindText, ThePanelStaysOverItsWindowsToolbar)
{
    // A toolbar panel from x 100, 600 wide; a 17-pixel scroll bar; a 234-pixel panel.
    struct Row {
        int32_t wanted;
        int32_t left;
        bool fits;
    };
    const Row rows[] = {
        {300, 300, true},
        {20, 100, true},   // not past the toolbar panel's left edge
        {500, 449, true},  // not over the vertical scroll bar: 100 + 600 - 17 - 234
        {449, 449, true},
    };
    for (const Row& row : rows) {
        const FindPanelPlace place = placeFindPanel(row.wanted, 100, 600, 17, 234);
        EXPECT_EQ(place.left, row.left) << row.wanted;
        EXPECT_EQ(place.fits, row.fits) << row.wanted;
    }
    // A window too narrow for the panel: it does not fit anywhere.
    EXPECT_FALSE(placeFindPanel(150, 100, 200, 17, 234).fits);
}

} // namespace
} // namespace relaywright
