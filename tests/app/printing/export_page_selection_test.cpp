#include "app/printing/export_page_selection.h"

#include <gtest/gtest.h>

using namespace relaywright;

namespace {

PageSelection grid(int32_t rows, int32_t columns, std::string_view stored = "")
{
    PageSelection selection;
    selection.ResizePageSelection(rows, columns);
    selection.SetPageSelectionSFromString(stored);
    return selection;
}

} // namespace

TEST(ExportPageSelection, StoredStringsSetPagesInPageNumberOrder)
{
    struct Case {
        int32_t rows, columns;
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {2, 2, "", "1,1,1,1"},             // nothing stored: every page
        {1, 3, "0", "0,1,1"},              // page 1 only; pages without an entry are selected
        {2, 2, "1,1,0,1", "1,1,0,1"},
        {1, 4, " 1,,abc,0.5", "1,0,0,1"},  // the leading number: blanks skipped, none reads 0
        {1, 2, "0,0,0,0,0", "0,0"},        // extra entries ignored
        {2, 1, "7,-2", "1,1"},             // any number but 0 selects
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid(c.rows, c.columns, c.stored).GetPageSelectionString(), c.read) << c.stored;
}

TEST(ExportPageSelection, ResizingKeepsTheFlagsOfRowsAndColumnsInBothSizes)
{
    PageSelection selection = grid(2, 2, "0,1,1,0");
    selection.ResizePageSelection(3, 1);
    EXPECT_EQ(selection.GetPageSelectionString(), "0,1,1"); // (1,1) and (2,1) kept, (3,1) new
    selection.ResizePageSelection(1, 3);
    EXPECT_EQ(selection.GetPageSelectionString(), "0,1,1");
    selection.ResizePageSelection(0, 3);
    EXPECT_EQ(selection.pageCount(), 0);
    EXPECT_EQ(selection.GetPageSelectionString(), "");
}

TEST(ExportPageSelection, CountsAndTheCountText)
{
    PageSelection none = grid(2, 3);
    none.SetAllPagesSelected(false);
    EXPECT_EQ(CountSelectedPages(none, false), 0);
    EXPECT_EQ(PageCountText(none, false), "Total Pages: 6,   Selected: 0");
    // Single-page mode and a grid of one page count one, whatever the flag.
    EXPECT_EQ(CountSelectedPages(none, true), 1);
    PageSelection one = grid(1, 1, "0");
    EXPECT_FALSE(one.isSelected(1, 1));
    EXPECT_EQ(CountSelectedPages(one, false), 1);
    EXPECT_EQ(PageCountText(grid(2, 2, "1,0,0,1"), false), "Total Pages: 4,   Selected: 2");
}
