/*
 * Tests the symbol library's grid arithmetic, click selection and caption on plain values, with no
 * window opened. A LibraryGrid is sized in pixels, given a count of symbols and a first visible
 * cell, and from these it derives the last visible cell, hit tests and scroll values. The
 * selection tests put such a grid into a SymbolLibraryState and feed it presses, each of which
 * builds on the state the press before it left. Cells and symbols count from 1.
 */
#include "app/symbols/library_grid.h"
#include "app/symbols/symbol_library_state.h"
#include "shared/symbol_library_file.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(LibraryGrid, CellBoxesFollowTheZoomAndTheZoomStopsAtItsLimits)
{
    EXPECT_EQ(cellBoxForZoom(0.2F), 8);
    EXPECT_EQ(cellBoxForZoom(1.0F), 38);
    EXPECT_EQ(cellBoxForZoom(8.0F), 304);

    // A step that overshoots is cut to the limit and still counts as a change: 7.95 plus 0.1 would
    // be 8.05, so 8 comes back and zooming in turns off.
    const LibraryZoomChange in = libraryZoomChange(7.95F, kLibraryZoomStep, kZoomByStep);
    EXPECT_EQ(in.zoom, 8.0F);
    EXPECT_FALSE(in.zoomInEnabled);
    EXPECT_TRUE(in.changes);
    EXPECT_FALSE(libraryZoomChange(8.0F, kLibraryZoomStep, kZoomByStep).changes) << "a further step changes nothing";
    EXPECT_TRUE(libraryZoomChange(8.0F, 8.0F, kZoomAbsolute).changes) << "an absolute zoom always applies";

    // Steps of 0.1 down from 1 reach 0.2 exactly and stop there.
    float zoom = 1.0F;
    // The result is compared without a tolerance, so float error piling up over the eight steps
    // would fail the next check.
    for (int i = 0; i < 8; ++i) zoom = libraryZoomChange(zoom, -kLibraryZoomStep, kZoomByStep).zoom;
    EXPECT_EQ(zoom, 0.2F);
    const LibraryZoomChange out = libraryZoomChange(zoom, -kLibraryZoomStep, kZoomByStep);
    EXPECT_FALSE(out.changes);
    EXPECT_FALSE(out.zoomOutEnabled);
    EXPECT_EQ(libraryZoomChange(3.0F, 20.0F, kZoomAbsolute).zoom, 8.0F);
}

LibraryGrid gridOf(int32_t total, int32_t wide, int32_t high, int32_t first)
{
    LibraryGrid grid;
    // The 5 and 7 spare pixels are less than a cell and must not add a column or row: 5 by 2 cells
    // make 195 by 83 pixels. setLastVisible runs last because the last cell depends on the first
    // one, assigned just before it.
    grid.fitTo(wide * 38 + 5, high * 38 + 7);
    grid.showList(total);
    grid.first = first;
    grid.setLastVisible();
    return grid;
}

TEST(LibraryGrid, HitTestLeavesTheGapAndAnswersEmptyCellsNegative)
{
    // Cells repeat every 38 pixels, and pixel 37 of each is the gap. The point (76, 40) is column
    // 2 of row 1, cell 1 + 5 + 2 = 8, which is past the 7 symbols, hence -8. At x = 190 the point
    // lies in the spare pixels right of the fifth column, where there is no cell to number.
    const LibraryGrid grid = gridOf(7, 5, 2, 1);
    ASSERT_EQ(grid.cellsWide, 5);
    ASSERT_EQ(grid.cellsHigh, 2);
    struct Case {
        int32_t x, y, cell;
    } const cases[] = {
        {0, 0, 1},         {36, 36, 1},      {37, 10, kNoCell}, {10, 37, kNoCell}, {38, 0, 2},
        {4 * 38, 0, 5},    {5, 38, 6},       {38 + 5, 38, 7},   {2 * 38, 40, -8},  {5 * 38, 5, kNoCell},
        {5, 2 * 38, kNoCell}, {-1, 5, kNoCell},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.hitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(LibraryGrid, NormalisationPullsTheLastRowToTheBottom)
{
    // 12 symbols, 5 a row, 2 rows visible, scrolled to the last row.
    LibraryGrid grid = gridOf(12, 5, 2, 11);
    // Twelve symbols fill 3 rows, so with 2 visible the top row can at most be the second, which
    // starts at cell 6. That leaves one scroll step, and last stops at 12 instead of 6 + 9 = 15.
    grid.normalise();
    EXPECT_EQ(grid.first, 6);
    EXPECT_EQ(grid.last, 12);
    const LibraryScrollBar bar = grid.scrollBar();
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.maximum, 1);
    EXPECT_EQ(bar.value, 1);

    // A first cell inside a row snaps to the row's start.
    grid.first = 9;
    grid.normalise();
    EXPECT_EQ(grid.first, 6);

    // Everything fits: no scrolling.
    LibraryGrid small = gridOf(4, 5, 2, 1);
    small.normalise();
    EXPECT_EQ(small.first, 1);
    EXPECT_FALSE(small.scrollBar().enabled);

    // The last cell of a hidden row makes that row the top row.
    LibraryGrid tall = gridOf(40, 5, 2, 1);
    // Scroll values count rows from 0, so cell 20 lies in row (20 - 1) / 5 = 3. Cell 40 lies in
    // row 7, but 8 rows with 2 visible scroll no further than 6.
    EXPECT_EQ(tall.scrollValueShowing(20), 3);
    EXPECT_EQ(tall.scrollValueShowing(40), 6) << "clamped to the last scroll value";
    EXPECT_EQ(tall.scrollValueShowing(7), -1) << "visible already";
    int32_t remainder = 0;
    // A width below one cell still gives one column and leaves all 30 pixels as the remainder.
    // Otherwise the remainder is what whole cells leave over: 100 - 2 * 38 = 24.
    EXPECT_EQ(CalcLibCellWide(30, 38.0F, remainder), 1);
    EXPECT_EQ(remainder, 30);
    EXPECT_EQ(CalcLibCellsHigh(100, 38, remainder), 2);
    EXPECT_EQ(remainder, 24);
}

// A library of 12 symbols shown in directory order, 5 a row.
SymbolLibraryState libraryOfTwelve()
{
    SymbolLibraryState library;
    library.fileName = "twelve.slb";
    // Thirteen entries for twelve symbols: entry 0 is not a symbol, so a symbol's number is its
    // index.
    library.directory.resize(13);
    for (int32_t i = 1; i <= 12; ++i) {
        library.directory[static_cast<size_t>(i)].classType = 10;
        library.displayList.push_back(i);
    }
    library.grid = gridOf(12, 5, 3, 1);
    return library;
}

TEST(LibrarySelection, ShiftRangesFromTheSelectedSymbolAndCtrlToggles)
{
    SymbolLibraryState library = libraryOfTwelve();
    // The two flags of pressCell are Shift and Ctrl, in that order.
    pressCell(library, 9, false, false);
    EXPECT_EQ(library.selection.selected(), 9);
    EXPECT_EQ(library.selection.PickedSymbol, 9);
    pressCell(library, 4, true, false);
    EXPECT_EQ(library.selection.selected(), 9) << "the selected symbol stays";
    for (int32_t cell = 1; cell <= 12; ++cell)
        EXPECT_EQ(library.highlighted(cell), cell >= 4 && cell <= 9) << cell;

    library = libraryOfTwelve();
    pressCell(library, 2, false, false);
    pressCell(library, 7, false, true);
    EXPECT_TRUE(library.highlighted(7));
    EXPECT_TRUE(library.selection.MultipleSelectionActive);
    EXPECT_EQ(library.selection.PickedSymbol, -1);
    pressCell(library, 7, false, true);
    EXPECT_FALSE(library.highlighted(7)) << "a second Ctrl-click removes it again";
    EXPECT_FALSE(library.selection.inMultiple(7));
    EXPECT_TRUE(library.highlighted(2));

    // A plain click empties the multiple selection.
    pressCell(library, 11, false, true);
    // Cells 2 and 11 are highlighted at this point, so the plain click has a selection to drop;
    // afterwards the list names symbol 3 alone.
    pressCell(library, 3, false, false);
    EXPECT_FALSE(library.selection.MultipleSelectionActive);
    EXPECT_EQ(library.selection.list, (std::vector<int32_t>{3, 3}));
}

TEST(LibrarySelection, APickForACellPlacesOnlyAPlainPick)
{
    SymbolLibraryState library = libraryOfTwelve();
    library.PickPending = true;
    library.AutoSetRung = 3;
    // A Ctrl-click refuses the placement but still ends the pick: the pending flag and the rung
    // are cleared along with the false answer, so the pick has to be armed again below.
    pressCell(library, 5, false, true);
    EXPECT_FALSE(finishPickForCell(library)) << "Ctrl-clicks only";
    EXPECT_FALSE(library.PickPending);
    EXPECT_EQ(library.AutoSetRung, 0);

    library.PickPending = true;
    library.AutoSetRung = 3;
    pressCell(library, 5, false, false);
    EXPECT_TRUE(finishPickForCell(library));
}

TEST(LibraryCaption, NamesTheLibraryAndItsFillLevel)
{
    // Trailing blanks of the name are cut. A number that is not negative carries a blank where the
    // minus sign would stand, so 42 follows the comma after two blanks and -3 after one.
    EXPECT_EQ(libraryCaption(true, "Motors  ", 42), "Symbol Library - Motors,  42% Full");
    EXPECT_EQ(libraryCaption(true, "Motors", -3), "Symbol Library - Motors, -3% Full");
    EXPECT_EQ(libraryCaption(false, "Motors", 42), "Symbol Library (No Library Loaded)");
    EXPECT_EQ(rw::symlib::fillLevelPercent(32767), 100);
    EXPECT_EQ(rw::symlib::fillLevelPercent(32700), 99) << "rounds to 100 but is not full";
    EXPECT_EQ(currentSymbolPictureScale(15), 2.0F);
    EXPECT_EQ(currentSymbolPictureScale(12), 2.64F);
    EXPECT_EQ(currentSymbolPictureScale(10), 3.23F);
}

} // namespace
} // namespace relaywright
