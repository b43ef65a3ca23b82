/*
 * Checks the calls that read and change properties of all selected objects of a diagram at once. A
 * status of 1 or 2 counts as selected here and 0 does not. Readers answer the shared value, or -1
 * when the selected objects differ, and setters answer how many objects they changed. Each test
 * fills diagram 0, then edits objects directly between calls to move from shared to mixed values.
 */
#include "tests/engine/colour_values.h"
#include "tests/engine/display/drawing_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace drawing_test;

namespace {

class ObjectProperties : public DiagramObjectsTest {
protected:
    // Asked for anew at each use, so no test keeps an address from before the diagram was
    // refilled.
    intptr_t array() const { return GETDRAWINGOBJECTARRAYPTR(0); }
    int32_t count() const { return GETUBDRAWINGOBJECTS(0); }
};


rw::DRAWINGOBJECT coloured(int32_t type, int32_t status, int32_t colour)
{
    rw::DRAWINGOBJECT o = object(type, 0, 0, 10, 10, status);
    o.ForeColor = colour;
    return o;
}

// Status comes first here, unlike in the general helper. A text index of 0 means the box has no
// text, as texts count from 1.
rw::DRAWINGOBJECT textBox(int32_t status, int32_t size, int32_t text = 0, int32_t font = 1)
{
    rw::DRAWINGOBJECT o = object(10, 0, 0, 10, 10, status);
    o.Param1 = font;
    o.Param2 = size;
    o.Param4 = text;
    return o;
}

TEST_F(ObjectProperties, SharedValuesOrMixed)
{
    fillDiagramObjects({coloured(3, 1, kRed), coloured(2, 2, kRed), coloured(5, 0, kBlue)});
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFORECOLOR(array(), count()), kRed);
    diagramObject(2).ForeColor = kBlue;
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFORECOLOR(array(), count()), -1);
    EXPECT_EQ(SETHIGHLIGHTEDOBJECTSFORECOLOR(array(), count(), kRed), 2);
    EXPECT_EQ(diagramObject(3).ForeColor, kBlue);
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(array(), count()), 0);
    // One filled type beside a line makes the fill property mixed.
    diagramObject(2).ObjectType = 4;
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(array(), count()), -1);
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSLOCKED(), 0);
    EXPECT_EQ(SETDOHIGHLIGHTEDOBJECTSLOCKED(1), 2);
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSLOCKED(), 1);
    // With nothing selected, colour and lock answer -1, the same as for mixed values, while the
    // fill property answers 0.
    RESETALLRESIZEFLAGSTOOFF(array(), count());
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFORECOLOR(array(), count()), -1);
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(array(), count()), 0);
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSLOCKED(), -1);
}

TEST_F(ObjectProperties, FontsOfTextBoxesAndOthers)
{
    rw::DRAWINGOBJECT rectangle = coloured(3, 2, kRed);
    fillDiagramObjects({textBox(2, 12), rectangle});
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFONTSIZE(array(), count()), -1);
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(1, 0), -1); // the rectangle's Param1 differs
    diagramObject(2).Param1 = 1;
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(1, 0), 1);
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(4, 1), 2);
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(3, 0), 1);
    // All five bits of 0x1F are stored in Param3, but the reader with selector 9 answers only the
    // low four, 15.
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(10, 0x1F), 2);
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(9, 0), 15);
    EXPECT_EQ(diagramObject(1).Param3, 0x1F);
    EXPECT_EQ(ACCESSDOHIGHLIGHTEDOBJECTSFONT(11, 0), 0);
    EXPECT_EQ(SETHIGHLIGHTEDOBJECTSFONTSIZE(array(), count(), 14), 1); // text types only
    diagramObject(2).Status = 0;
    EXPECT_EQ(GETHIGHLIGHTEDOBJECTSFONTSIZE(array(), count()), 14);
}

TEST_F(ObjectProperties, ClosestFontSize)
{
    // Slot 0 is not a candidate; the count of 3 covers 8, 10 and 12. For 11 both 10 and 12 are 1
    // away.
    const int32_t list[] = {0, 8, 10, 12};
    EXPECT_EQ(GETCLOSESTFONTSIZEINARRAY(list, 3, 11), 10); // a tie goes to the lower index
    EXPECT_EQ(GETCLOSESTFONTSIZEINARRAY(list, 3, 40), 12);
    // Neither counted entry is positive, so the value in slot 0 comes back.
    const int32_t none[] = {9, 0, -4};
    EXPECT_EQ(GETCLOSESTFONTSIZEINARRAY(none, 2, 11), 9);
    fillDiagramObjects({textBox(1, 11), coloured(3, 2, 0)});
    EXPECT_EQ(SETDOHIGHLIGHTEDTEXTBOXESTOCLOSESTFONTSIZE(list, 3), 1);
    EXPECT_EQ(diagramObject(1).Param2, 10);
    EXPECT_EQ(SETDOHIGHLIGHTEDTEXTBOXESTOCLOSESTFONTSIZE(list, 0), -1);
}

TEST_F(ObjectProperties, EmptyTextRemovesTheSelectedBoxesTexts)
{
    SIZEDRAWINGTEXTARRAY(0, 6, 0);
    for (int32_t t = 1; t <= 6; ++t) EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, ("text " + std::to_string(t)).c_str(), t);
    fillDiagramObjects({textBox(1, 10, 2), textBox(2, 10, 5), textBox(0, 10, 3), textBox(0, 10, 4),
                        textBox(0, 10, 6), textBox(2, 10, 0)});
    // Blanks alone count as empty. Texts 2 and 5 go, leaving four, and the other boxes are
    // renumbered to match: 3 becomes 2, 4 becomes 3, and 6 becomes 4 as two texts before it went.
    EXPECT_EQ(SETHIGHLIGHTEDTEXTBOXESTEXT(array(), count(), "   "), 2);
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 4);
    EXPECT_EQ((std::array{diagramObject(3).Param4, diagramObject(4).Param4, diagramObject(5).Param4}),
              (std::array{2, 3, 4}));
    // Each of the three boxes gets its own entry, 5 to 7, so the reader below has to compare
    // contents; it answers the first index.
    EXPECT_EQ(SETHIGHLIGHTEDTEXTBOXESTEXT(array(), count(), "new"), 3); // appended, then shared
    EXPECT_EQ(GETUBDRAWINGTEXT(0), 7);
    EXPECT_EQ(GETHIGHLIGHTEDTEXTBOXESTEXTARRAYINDEX(array(), count()), 5); // texts compare by content
    EDITELEMENTINDRAWINGTEXTSTRINGARRAY(0, "other", 7);
    EXPECT_EQ(GETHIGHLIGHTEDTEXTBOXESTEXTARRAYINDEX(array(), count()), -1);
}

TEST_F(ObjectProperties, SummaryOfTheSelection)
{
    fillDiagramObjects({object(3, 0, 0, 10, 10, 1), object(3, 5, 5, 20, 30, 2), object(3, 100, 100, 110, 110)});
    // The nines show that the call overwrites the first five values.
    int32_t v[6] = {9, 9, 9, 9, 9, 0};
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSTYPE(v[0], v[1], v[2], v[3], v[4], v[5]), 3);
    EXPECT_EQ((std::array{v[0], v[1], v[2], v[3], v[4], v[5]}), (std::array{2, 0, 0, 0, 2, 0}));
    // Types 3 and 5 together still answer 3 and raise the last value to 1; a text box in the
    // selection makes the answer -1.
    diagramObject(2).ObjectType = 5;
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSTYPE(v[0], v[1], v[2], v[3], v[4], v[5]), 3);
    EXPECT_EQ(v[5], 1);
    diagramObject(2).ObjectType = 10;
    EXPECT_EQ(GETDOHIGHLIGHTEDOBJECTSTYPE(v[0], v[1], v[2], v[3], v[4], v[5]), -1);
    int32_t l, t, r, b;
    diagramObject(2).Status = 0;
    EXPECT_EQ(GETDOBOUNDARY(0, 3, l, t, r, b), 1);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{0, 0, 10, 10}));
    // The bounds join (5, 5, 20, 30) and (100, 100, 110, 110), and the answer counts the objects
    // joined.
    EXPECT_EQ(GETDOBOUNDARY(1, 0, l, t, r, b), 2); // the unselected ones
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{5, 5, 110, 110}));
    EXPECT_EQ(GETDOTOTALHIGHLIGHTED(0), 1);
    EXPECT_EQ(GETDOTOTALHIGHLIGHTED(1), 0);
}

} // namespace
