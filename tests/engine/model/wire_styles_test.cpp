/*
 * Exercises the engine's wire styles and wire labels through its exported calls, which share
 * engine-wide tables and the small diagram set up by the fixture. Several calls take an operation
 * code first, so one function stores, reads, resizes or deletes, and the order of calls within a
 * test matters. The block tests fill cells of rung 2, run one operation over a highlighted row,
 * then read the cells back to see which were changed and which were left alone.
 */
#include "engine/model/wire_styles.h"

#include "engine/model/setup.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace rw16;
using small_diagram::SmallDiagram;

namespace {

rw::WireStyleEntry styleOfColour(int32_t colour)
{
    rw::WireStyleEntry entry{};
    entry.WireColour = colour;
    return entry;
}

rw::WIRENUMBERLABELCOUNT labelCount(const char* name, int32_t used, int32_t custom)
{
    rw::WIRENUMBERLABELCOUNT entry{};
    // The copy is capped at the field size, so a full-length name has no terminator; after a
    // shorter one the zeros from the initialisation remain.
    std::memcpy(entry.LabelName, name, std::min(std::strlen(name), sizeof entry.LabelName));
    entry.UsedCount = used;
    entry.CustomFlag = custom;
    return entry;
}

std::vector<int32_t> styleBytes(int32_t r, int32_t p, int32_t c)
{
    const PackedCell& cell = *ladderCell(r, p, c);
    return {cell.begin() + rw::LadIndexOffset::WireStyle1, cell.begin() + rw::LadIndexOffset::WireStyle1 + 6};
}

void setStyleBytes(int32_t r, int32_t p, int32_t c, const std::vector<int32_t>& styles)
{
    // Writes straight into the packed cell, one byte per style. More than six values would run on
    // into the bytes after the style fields.
    for (size_t k = 0; k < styles.size(); ++k)
        (*ladderCell(r, p, c))[rw::LadIndexOffset::WireStyle1 + k] = static_cast<uint8_t>(styles[k]);
}

// A block of one plane-0 row, columns 1..3 of rung 2.
rw::HighlightedArea rowOfThree()
{
    rw::HighlightedArea area{};
    area.FirstRung = 2;
    area.FirstColumn = 1;
    area.Plane0Cells = 3;
    area.Rows = 1;
    return area;
}

class WireStyles : public SmallDiagram {
protected:
    void TearDown() override
    {
        // The style and text tables outlive a single test, so they are reset here before the base
        // fixture is torn down.
        setUpWireStyles();
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SmallDiagram::TearDown();
    }
};

} // namespace

TEST_F(WireStyles, StyleArrayOperations)
{
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(1, 21), 21);
    for (int32_t n = 1; n <= 21; ++n) {
        rw::WireStyleEntry entry = styleOfColour(100 + n);
        ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(1, n, entry);
    }
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(3, 0), 22);
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(-1, 5), 21);
    rw::WireStyleEntry entry{};
    ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(0, 5, entry);
    // Deleting entry 5 moved the later entries down by one: slot 5 now holds colour 106, 107 is
    // found at 6, and 105 is gone, which the search reports as 0.
    EXPECT_EQ(entry.WireColour, 106);
    EXPECT_EQ(FINDDIAGRAMWIRESTYLESTRUCTUREINDEX(styleOfColour(107)), 6);
    EXPECT_EQ(FINDDIAGRAMWIRESTYLESTRUCTUREINDEX(styleOfColour(105)), 0);
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(2, 3), 3);
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(7, 9), 0);
    EXPECT_EQ(ACCESSDIAGRAMWIRESTYLEARRAY(0, 0), 3);

    EXPECT_EQ(ACCESSGLBWIRECOLORSENABLED(1, 5), 0);
    // The flag is kept as given, not reduced to 0 or 1.
    EXPECT_EQ(ACCESSGLBWIRECOLORSENABLED(0, 0), 5);
}

TEST_F(WireStyles, HighlightedCellsStylesAreListedAndChanged)
{
    SETLADINDEXSYMBOLPTR(2, 0, 1, -1);
    setStyleBytes(2, 0, 1, {3, 0, 0, 0, 5, 3});
    SETLADINDEXSYMBOLPTR(2, 0, 2, -4); // multi-cell part: skipped by the change
    setStyleBytes(2, 0, 2, {7, 0, 0, 0, 0, 0});
    setStyleBytes(2, 0, 3, {0, 0, 0, 0, 9, 0}); // empty cell: skipped too
    setStyleBytes(3, 0, 1, {8, 0, 0, 0, 0, 0}); // outside the block

    const rw::HighlightedArea area = rowOfThree();
    // Counts distinct non-zero styles in the block: 3 and 5 from the first cell, 7 and 9 from the
    // others. The second 3 adds nothing, and a null buffer with room for 0 just asks for the
    // count.
    EXPECT_EQ(GETHIGHLIGHTEDCELLSWIRESTYLESINDEXES(area, nullptr, 0), 4);
    std::vector<int32_t> found(5, -1);
    // With room for three, only 3, 5 and 7 are written, yet the result is still the full count of
    // 4, so a caller can tell that its buffer was too small.
    EXPECT_EQ(GETHIGHLIGHTEDCELLSWIRESTYLESINDEXES(area, found.data(), 3), 4);
    EXPECT_EQ(found, (std::vector<int32_t>{3, 5, 7, -1, -1}));

    CHANGEHIGHLIGHTEDCELLSWIRESTYLES(12, area);
    // Only bytes that already held a style take the new one; zeros stay zero.
    EXPECT_EQ(styleBytes(2, 0, 1), (std::vector<int32_t>{12, 0, 0, 0, 12, 12}));
    EXPECT_EQ(styleBytes(2, 0, 2), (std::vector<int32_t>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(styleBytes(2, 0, 3), (std::vector<int32_t>{0, 0, 0, 0, 9, 0}));
}

TEST_F(WireStyles, WireLabelsOfHighlightedWireCells)
{
    SIZEDESCRIPTIONTEXTARRAY(2);
    SETDESCRIPTIONTEXT(1, "101");
    SETDESCRIPTIONTEXT(2, "102");
    SIZEIDBOXTEXTARRAY(2);
    SETIDBOXTEXT(1, "T");
    SETIDBOXTEXT(2, "W");
    SETLADINDEXSYMBOLPTR(2, 0, 1, -1);
    SETLADINDEXDESCRIPTIONPTR(2, 0, 1, 1);
    SETLADINDEXIDBOXPTR(1, 2, 0, 1, 1);
    SETLADINDEXIDBOXPTR(3, 2, 0, 1, 2);
    SETLADINDEXSYMBOLPTR(2, 0, 2, 15); // a symbol keeps its texts
    SETLADINDEXDESCRIPTIONPTR(2, 0, 2, 2);

    const rw::HighlightedArea area = rowOfThree();
    // Clearing a wire's label also takes its text out of the table, so higher pointers drop by
    // one: the symbol cell's description goes from 2 to 1 although that cell is not cleared.
    CLEARHIGHLIGHTEDCELLSWIRELABELS(area);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(2, 0, 1), 0);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(1, 2, 0, 1), 0);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(3, 2, 0, 1), 1) << "ID box 3 stays, renumbered";
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(2, 0, 2), 1);

    SETHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(1, area);
    rw::LADINDEX cell{};
    GETLADINDEX(2, 0, 1, cell);
    EXPECT_EQ(cell.WireLabelFlags, 1);
    GETLADINDEX(2, 0, 2, cell);
    // The lock flag is set on wire cells only, so the symbol cell in the same block stays at 0.
    EXPECT_EQ(cell.WireLabelFlags, 0);
    SETHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(0, area);
    GETLADINDEX(2, 0, 1, cell);
    EXPECT_EQ(cell.WireLabelFlags, 0);
}

TEST_F(WireStyles, LabelBlocksAreKeptWholeWithTheNameBlankPadded)
{
    rw::WireLabelPage page{};
    std::memcpy(page.TemplateName, "Avery", 5);
    page.PageWidth = 12240;
    page.ViewMode = 1;
    ACCESSLABELDOCUMENT(1, page);
    rw::WireLabelPage back{};
    ACCESSLABELDOCUMENT(0, back);
    // The zero bytes after the five letters come back as blanks, 43 of them in the 48-character
    // field.
    EXPECT_EQ(std::string(back.TemplateName, 48), "Avery" + std::string(43, ' '));
    EXPECT_EQ(back.PageWidth, 12240);
    EXPECT_EQ(back.ViewMode, 1);

    rw::LabelTextFormat format{};
    std::memcpy(format.FontName, "Arial", 5);
    format.LineSpacing = 125;
    format.Reserved[99] = 7;
    ACCESSLABELDOCUMENTFONTINFO(1, format);
    rw::LabelTextFormat formatBack{};
    ACCESSLABELDOCUMENTFONTINFO(0, formatBack);
    // Unlike the page's template name, this block returns byte for byte, with the zeros after the
    // font name and the reserved bytes included.
    EXPECT_EQ(std::memcmp(&format, &formatBack, sizeof format), 0);
}

TEST_F(WireStyles, LabelCountTable)
{
    rw::WIRENUMBERLABELCOUNT entry = labelCount("Standard", 4, 0);
    // Storing at the upper bound + 1 extends the table by one entry, so the entries must be added
    // in order from 1.
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(1, 1, entry), 0);
    entry = labelCount("  Heat shrink ", 2, 0);
    ACCESSWIRENUMBERLABELCOUNTARRAY(1, 2, entry);
    for (int32_t n = 3; n <= 7; ++n) {
        entry = labelCount(("Custom " + std::to_string(n)).c_str(), 1, n == 3 || n == 7 ? 1 : 0);
        ACCESSWIRENUMBERLABELCOUNTARRAY(1, n, entry);
    }
    // Past the upper bound + 1 the store is refused; the table stays as it was.
    entry = labelCount("far", 100, 1);
    ACCESSWIRENUMBERLABELCOUNTARRAY(1, 10, entry);
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(-2, 0, entry), 7);
    // 4 + 2 + five times 1 gives 11; the refused entry's 100 is not in it.
    EXPECT_EQ(GETTOTALWIRENUMBERLABELSUSED(), 11);

    // Blanks around the stored name do not matter, nor does a blank after the name searched for.
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXFORNAME("Heat shrink"), 2);
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXFORNAME(" standard "), 0);
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXFORNAME("Standard "), 1);
    // Counts flagged entries only: the first is entry 3, the second entry 7, and there is no
    // third.
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(2), 7);
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(3), 0);

    rw::WIRENUMBERLABELCOUNT back{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(0, 1, back);
    EXPECT_EQ(std::string(back.LabelName, 40), "Standard" + std::string(32, ' '));

    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(-3, 2, back), 6);
    // Deleting entry 2 moved the first custom entry from 3 to 2.
    EXPECT_EQ(GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(1), 2);
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, back), 0);
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(-2, 0, back), 0);
    EXPECT_EQ(ACCESSWIRENUMBERLABELCOUNTARRAY(9, 0, back), 0);
}
