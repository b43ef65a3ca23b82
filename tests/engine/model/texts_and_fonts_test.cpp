/*
 * Covers the engine's text arrays and its font table. Fonts are referred to by index from three
 * text styles, each held in three copies, and from drawing objects, so removing or moving a name
 * means rewriting those indexes. The fixture stands in for the drawing objects with a plain vector
 * that the engine visits through a callback. Tables and styles are engine-wide and are emptied or
 * reset after use.
 */
#include "engine/model/texts_and_fonts.h"

#include "engine/model/display_context.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rw16;

namespace {

std::string fontName(int32_t n)
{
    // The getter is handed no length, so the buffer is first made exactly as long as the name.
    std::string buffer(GETFONTNAMELENGTH(n), ' ');
    GETFONTNAME(n, buffer.data());
    return buffer;
}

std::vector<std::string> fontNames()
{
    std::vector<std::string> names;
    for (int32_t i = 1; i <= GETUBFONTTABLE(); ++i) names.push_back(fontName(i));
    return names;
}

// Writes names by position and so can create duplicates, which ADDFONTNAMETOFONTTABLE would
// instead resolve to the existing entry.
void setFonts(const std::vector<std::string>& names)
{
    SIZEFONTTABLEARRAY(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) SETFONTNAME(static_cast<int32_t>(i) + 1, names[i].c_str());
}

constexpr TextStyleKind kKinds[] = {TextStyleKind::Description, TextStyleKind::WireId, TextStyleKind::TerminalId};

// Every style (all three copies) on font `index`.
void setStyleFonts(int32_t index)
{
    for (const TextStyleKind kind : kKinds) {
        textStyle(kind, 0)->FontIndex = index;
        textStyle(kind, 1)->FontIndex = index;
        textStyleAt100(kind).FontIndex = index;
    }
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        setStyleFonts(0);
        // Passes each index by reference, so the engine can renumber objectFonts in place.
        fontIndexUsers().drawingObjects = [this](const FontIndexVisitor& visit) {
            for (int32_t& index : objectFonts) visit(index);
        };
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        resetFontIndexUsers();
        setStyleFonts(0);
        SIZEFONTTABLEARRAY(0);
    }
    std::vector<int32_t> objectFonts;
};

} // namespace

TEST(TextArrays, EditRefusesBlankTextsAndAppendsAtZero)
{
    SIZEDESCRIPTIONTEXTARRAY(0);
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(0, "   "), 0);
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(0, nullptr), 0);
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 0);
    // Index 0 appends and returns the new entry's index. Blanks around a text are kept, hence a
    // length of 4.
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(0, " M1 "), 1);
    EXPECT_EQ(GETDESCRIPTIONTEXTLENGTH(1), 4);
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(1, "Start"), 1);
    EXPECT_EQ(EDITELEMENTINDESCRIPTIONTEXTARRAY(5, "Stop"), 0); // outside the array
    std::string buffer(3, ' ');
    GETDESCRIPTIONTEXT(1, buffer.data());
    EXPECT_EQ(buffer, "Sta");

    SIZEIDBOXTEXTARRAY(2);
    // Terminal ids live in the id box array: with two entries there, the new one becomes the
    // third.
    EXPECT_EQ(EDITELEMENTINTERMINALIDTEXTARRAY(0, "X1"), 3);
    EXPECT_EQ(GETUBIDBOXTEXT(), 3);
    SIZEDESCRIPTIONTEXTARRAY(0);
    SIZEIDBOXTEXTARRAY(0);
}

TEST(TextArrays, DeleteClosesTheGap)
{
    SIZEWIREIDTEXTARRAY(3);
    for (int32_t i = 0; i <= 3; ++i) SETWIREIDTEXT(i, ("W" + std::to_string(i)).c_str());
    EXPECT_EQ(DELETEELEMENTINWIREIDTEXTARRAY(4), 0);
    EXPECT_EQ(DELETEELEMENTINWIREIDTEXTARRAY(0), 0);
    // W2 and W3 move down to entries 1 and 2, and the result is the deleted index.
    EXPECT_EQ(DELETEELEMENTINWIREIDTEXTARRAY(1), 1);
    EXPECT_EQ(GETUBWIREIDTEXT(), 2);
    EXPECT_EQ(GETWIREIDTEXTLENGTH(0), 0); // entry 0 becomes empty
    std::string buffer(2, ' ');
    GETWIREIDTEXT(1, buffer.data());
    EXPECT_EQ(buffer, "W2");
    EXPECT_EQ(DELETEELEMENTINWIREIDTEXTARRAY(2), 2); // the last one
    EXPECT_EQ(GETUBWIREIDTEXT(), 1);
    // Unlike a deletion, growing the array leaves the existing texts where they are.
    RESIZEWIREIDTEXTARRAY(4);
    GETWIREIDTEXT(1, buffer.data());
    EXPECT_EQ(buffer, "W2");
    SIZEWIREIDTEXTARRAY(0);
}

TEST_F(Fonts, AddFindsNamesIgnoringCaseAndBlanks)
{
    setFonts({"Arial"});
    EXPECT_EQ(ADDFONTNAMETOFONTTABLE("  arial "), 1);
    EXPECT_EQ(ADDFONTNAMETOFONTTABLE("  Courier New "), 2);
    EXPECT_EQ(fontNames(), (std::vector<std::string>{"Arial", "Courier New"}));
}

TEST_F(Fonts, UpdateMergesDuplicatesAndKeepsEveryReferenceOnItsName)
{
    setFonts({"Arial", "Times New Roman", "Arial"});
    setStyleFonts(3);
    // Valid here means that something refers to the entry: 2 is within the table, but no style or
    // object uses it.
    EXPECT_EQ(ISFONTTABLEPTRVALID(3), 1);
    EXPECT_EQ(ISFONTTABLEPTRVALID(2), 0);
    UPDATEFONTTABLE();
    EXPECT_EQ(fontNames(), std::vector<std::string>{"Arial"});
    for (const TextStyleKind kind : kKinds) {
        EXPECT_EQ(textStyle(kind, 0)->FontIndex, 1);
        EXPECT_EQ(textStyle(kind, 1)->FontIndex, 1);
        EXPECT_EQ(textStyleAt100(kind).FontIndex, 1);
    }
}

TEST_F(Fonts, UpdateCompactsAroundObjectReferences)
{
    setFonts({"Unused", "Courier New", "Unused Too", "Symbol", "arial", "Arial"});
    objectFonts = {4, 2, 5, 6, 4};
    UPDATEFONTTABLE();
    // Unused entries 1 and 3 go, so 2, 4, 5 and 6 become 1, 2, 3 and 4. Names that differ only in
    // case both stay, although adding a font treats them as equal.
    EXPECT_EQ(fontNames(), (std::vector<std::string>{"Courier New", "Symbol", "arial", "Arial"}));
    EXPECT_EQ(objectFonts, (std::vector<int32_t>{2, 1, 3, 4, 2}));
}

TEST_F(Fonts, UpdateOfUnreferencedNamesEmptiesTheTable)
{
    setFonts({"Arial", "Tahoma"});
    // The styles hold index 0 and there are no objects, so neither name is in use.
    UPDATEFONTTABLE();
    EXPECT_EQ(GETUBFONTTABLE(), 0);
}

TEST_F(Fonts, OffsetAndChangeFollowTheWindowZeroCopy)
{
    setStyleFonts(2);
    textStyle(TextStyleKind::WireId, 0)->FontIndex = 1;
    objectFonts = {1, 2, 3};
    // Indexes from 2 upwards grow by 5, so 2 becomes 7 and 3 becomes 8. For a style, the window 0
    // copy decides whether its copies change.
    OFFSETFONTTABLEPTRS(2, 5);
    EXPECT_EQ(textStyleAt100(TextStyleKind::Description).FontIndex, 7);
    EXPECT_EQ(textStyle(TextStyleKind::Description, 1)->FontIndex, 7);
    EXPECT_EQ(textStyleAt100(TextStyleKind::WireId).FontIndex, 2); // window 0 held 1: untouched
    EXPECT_EQ(objectFonts, (std::vector<int32_t>{1, 7, 8}));
    CHANGEFONTTABLEPTR(7, 4);
    EXPECT_EQ(textStyle(TextStyleKind::TerminalId, 1)->FontIndex, 4);
    EXPECT_EQ(objectFonts, (std::vector<int32_t>{1, 4, 8}));
}
