/*
 * Wire numbering is checked here on small ladder diagrams laid cell by cell in the engine's own
 * tables. A test lays contacts and wires and may lock some labels, has the engine number the
 * nodes, then reads each label back through the text index its cell holds. The rung usage must be
 * refreshed between laying and numbering, which the numbering helper does itself. Diagram, texts
 * and power switch are engine-wide state, so the fixture resets them around each diagram test. The
 * rules for forming numbers and the delimited-string exports are tested without a diagram.
 */
#include "engine/simulation/wire_numbers.h"

#include "compile_fixture.h"
#include "engine/model/constants.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/model/wire_styles.h"
#include "engine/simulation/delimited_strings.h"
#include "shared/le_codec.h"

#include <array>

#include <string>
#include <vector>

using namespace rw16;
using rw16::testing::CompileFixture;

namespace {

constexpr int32_t kContactSymbol = 1;

// Helpers take cells as rung, plane, column, with plane 1 for horizontal cells and 0 for vertical
// ones. The text table starts empty, so a test can tell from its upper bound how many labels were
// made.
class WireNumbers : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        makeDiagram(6, 8);
        defineSymbol(kContactSymbol, 3, 22);
        RESIZEDESCRIPTIONTEXTARRAY(0);
    }
    void TearDown() override
    {
        // The switch goes back to off because one test turns it on, and numbering refuses to run
        // while it is on.
        RESIZEDESCRIPTIONTEXTARRAY(0);
        SETGLBPOWERSWITCH(kPowerOff);
        CompileFixture::TearDown();
    }

    static void contact(CellAddress a)
    {
        placeSymbol(a, kContactSymbol);
        layLines(a);
    }
    static void wire(CellAddress a)
    {
        placeSymbol(a, kWireCell);
        layLines(a);
    }
    // Contacts in the columns listed, wires between them, along rung r.
    static void rungOfContacts(int32_t r, const std::vector<int32_t>& contactColumns)
    {
        // The first and last entries set the ends of the run, so the list must be ascending and
        // hold at least one column. {1, 4} gives contacts in columns 1 and 4 and wires in 2 and 3.
        for (int32_t c = contactColumns.front(); c <= contactColumns.back(); ++c)
            if (std::find(contactColumns.begin(), contactColumns.end(), c) != contactColumns.end())
                contact({r, 1, c});
            else
                wire({r, 1, c});
    }
    // Gives the cell a text of its own at the new end of the table and marks it locked. The flag
    // is or-ed in so the cell's other label flags stay as they were. Growing the table has to keep
    // the earlier texts, as tests lock several cells in turn.
    static void lock(CellAddress a, const char* label)
    {
        cell(a)[rw::LadIndexOffset::WireLabelFlags] |= kLabelLockBit;
        RESIZEDESCRIPTIONTEXTARRAY(GETUBDESCRIPTIONTEXT() + 1);
        setTextAt(descriptionTexts(), GETUBDESCRIPTIONTEXT(), label);
        setField(a, cellfield::kDescriptionText, GETUBDESCRIPTIONTEXT());
    }
    static std::string label(CellAddress a) { return textAt(descriptionTexts(), field(a, cellfield::kDescriptionText)); }
    static std::vector<std::string> labels(const std::vector<CellAddress>& cells)
    {
        std::vector<std::string> out;
        for (const CellAddress& a : cells) out.push_back(label(a));
        return out;
    }
    // Returns the engine's answer: -1 after a run, 0 when it refuses. Without the usage update the
    // engine would work from rung usage older than the cells just laid.
    static int32_t number(int32_t format, const char* base, int32_t separate = 0, int32_t extra = 0)
    {
        updateRungUsage(0, 0);
        return GENERATEWIRENUMBERS(format, "", base, "", 0, separate, extra);
    }
    static std::string summary()
    {
        // The string belongs to the caller and is copied before it is released.
        char* text = GETUNIQUEWIRENUMBERSDELIMITEDSTRING();
        std::string out = text;
        RW16_FREESTRING(text);
        return out;
    }
};

TEST(WireNumberFormat, NumbersValuesAndStartValues)
{
    // The fourth argument picks the separator: 0 none, 1 a space, 2 a dash, 3 a full stop. It
    // appears only beside a prefix or suffix that is not empty, hence no leading space in "3ab x".
    // Format 0 leaves the rung out; formats 1 to 3 put it before the value, so rung 5 and value 3
    // give 53.
    EXPECT_EQ(formatWireNumber(1, "W", "", 2, 5, "3"), "W-53");
    EXPECT_EQ(formatWireNumber(0, " P ", " S ", 3, 9, " 12 "), "P.12.S");
    EXPECT_EQ(formatWireNumber(2, "", "x", 1, 3, "AB"), "3ab x");
    EXPECT_EQ(formatWireNumber(3, "", "", 0, 2, "aa"), "2AA");
    EXPECT_EQ(formatWireNumber(4, "W", "", 0, 2, "1"), "");

    struct Advance {
        int32_t format;
        const char* from;
        const char* to;
    };
    // A final z becomes aa with no carry into the letter before it, so az gives aaa and not ba. In
    // format 1 the fraction is lost: 2.5 goes to 3.
    for (const Advance& a : {Advance{0, "7", "8"}, Advance{1, "2.5", "3"}, Advance{1, "", "1"}, Advance{2, "b", "c"},
                             Advance{2, "z", "aa"}, Advance{2, "az", "aaa"}, Advance{2, "Y", "Z"},
                             Advance{2, "Z", "aa"}, Advance{3, "Z", "AA"}, Advance{3, "2z", "2AA"}})
        EXPECT_EQ(advanceWireNumberValue(a.format, a.from), a.to) << a.format << " " << a.from;

    struct Start {
        int32_t format;
        const char* base;
        const char* value;
    };
    // An empty base starts at 1, a or A by format. A base of 0 becomes 1 in format 0 but stays 0
    // in format 1.
    for (const Start& s : {Start{0, "0", "1"}, Start{0, "", "1"}, Start{0, " 7 ", "7"}, Start{1, "", "1"},
                           Start{1, "0", "0"}, Start{2, "", "a"}, Start{3, "", "A"}, Start{2, "Y", "Y"}})
        EXPECT_EQ(wireNumberStartValue(s.format, s.base), s.value) << s.format << " " << s.base;

    // Positions count from 1, with 0 for not found; case and outer blanks are ignored.
    EXPECT_EQ(findWireNumberInList({"x", " w-5 "}, "W-5"), 2);
    EXPECT_EQ(findWireNumberInList({"x"}, "y"), 0);
}

TEST_F(WireNumbers, EachNodeIsNumberedAtTheWiresTouchingItsSymbols)
{
    // Each rung has one node of two wires, and each wire touches a contact, so both carry the
    // node's number.
    for (int32_t r = 1; r <= 3; ++r) rungOfContacts(r, {1, 4});
    EXPECT_EQ(number(0, "7"), -1);
    EXPECT_EQ(labels({{1, 1, 2}, {1, 1, 3}, {2, 1, 2}, {2, 1, 3}, {3, 1, 2}, {3, 1, 3}}),
              (std::vector<std::string>{"7", "7", "8", "8", "9", "9"}));
    EXPECT_EQ(summary(), "7;2,8;2,9;2");

    // A second run replaces the numbers rather than adding texts.
    EXPECT_EQ(number(0, ""), -1);
    EXPECT_EQ(label({3, 1, 3}), "3");
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 6);
}

TEST_F(WireNumbers, RungFormatsCountPerRung)
{
    rungOfContacts(2, {1, 3, 5});
    rungOfContacts(3, {1, 3, 5, 7});
    EXPECT_EQ(number(3, ""), -1);
    // Rung 2 has two nodes and rung 3 has three; the letters start again at A on each rung.
    EXPECT_EQ(labels({{2, 1, 2}, {2, 1, 4}, {3, 1, 2}, {3, 1, 4}, {3, 1, 6}}),
              (std::vector<std::string>{"2A", "2B", "3A", "3B", "3C"}));
    EXPECT_EQ(number(2, "Y"), -1);
    // The start value Y runs Y, Z, aa and is put in lower case only when the label is formed.
    EXPECT_EQ(labels({{2, 1, 2}, {2, 1, 4}, {3, 1, 2}, {3, 1, 4}, {3, 1, 6}}),
              (std::vector<std::string>{"2y", "2z", "3y", "3z", "3aa"}));

    // A rung-number cell left of the wires gives the rung number.
    defineSymbol(2, 12, 1);
    placeSymbol({4, 1, 1}, 2);
    setCellFloat(cell({4, 1, 1}), rw::LadIndexOffset::Property1, 40);
    rungOfContacts(4, {2, 4});
    EXPECT_EQ(number(1, ""), -1);
    // 401 is rung number 40 followed by value 1. Rung 3 has no such cell and falls back to its
    // position.
    EXPECT_EQ(labels({{2, 1, 2}, {4, 1, 3}}), (std::vector<std::string>{"21", "401"}));
    EXPECT_EQ(GETRUNGNUMBERFORSYMBOLPOSITION(4, 3), 40);
    EXPECT_EQ(GETRUNGNUMBERFORSYMBOLPOSITION(3, 3), 3);
}

TEST_F(WireNumbers, DistinctNumbersAsRecordsKeepDelimitersInsideOneEntry)
{
    for (int32_t r = 1; r <= 2; ++r) rungOfContacts(r, {1, 4});
    // The two spellings differ only in case and outer blanks, so they count as one number used
    // twice, under the first spelling.
    lock({1, 1, 2}, "A,1;2");
    lock({1, 1, 3}, " a,1;2 ");
    lock({2, 1, 2}, "B");
    updateRungUsage(0, 0);
    EXPECT_EQ(summary(), "A,1;2;2,B;1"); // the string cannot be split back into its items

    std::array<rw::WIRENUMBERLABELCOUNT, 3> entries{};
    // A marker: a call with room for one entry must leave the second untouched, and a later call
    // with room must overwrite it.
    entries[1].CustomFlag = 7;
    EXPECT_EQ(GETUNIQUEWIRENUMBERS(nullptr, 0), 2);
    EXPECT_EQ(GETUNIQUEWIRENUMBERS(entries.data(), 1), 2); // only what fits is filled
    EXPECT_EQ(rw::le::trim(std::string_view(entries[0].LabelName, 40)), "A,1;2");
    EXPECT_EQ(entries[0].UsedCount, 2);
    EXPECT_EQ(entries[1].CustomFlag, 7);
    EXPECT_EQ(GETUNIQUEWIRENUMBERS(entries.data(), 3), 2);
    EXPECT_EQ(rw::le::trim(std::string_view(entries[1].LabelName, 40)), "B");
    EXPECT_EQ(entries[1].UsedCount, 1);
    EXPECT_EQ(entries[1].CustomFlag, 0);
    EXPECT_EQ(GETUNIQUEWIRENUMBERS(entries.data(), -1), 2);
}

TEST_F(WireNumbers, LockedNumbersAreKeptAndSkipped)
{
    for (int32_t r = 1; r <= 3; ++r) rungOfContacts(r, {1, 4});
    lock({2, 1, 2}, "5");
    lock({2, 1, 3}, "");
    EXPECT_EQ(number(0, "4"), -1);
    // Rung 3 gets 6 because 5 is taken by a locked label. The locked empty label stays empty and
    // is absent from the summary.
    EXPECT_EQ(labels({{1, 1, 2}, {2, 1, 2}, {2, 1, 3}, {3, 1, 2}, {3, 1, 3}}),
              (std::vector<std::string>{"4", "5", "", "6", "6"}));
    EXPECT_EQ(summary(), "4;2,5;1,6;2");

    rw::HighlightedArea rung2{};
    rung2.FirstRung = 2;
    rung2.FirstColumn = 1;
    rung2.FirstPlane = 1;
    rung2.Plane1Cells = 4;
    rung2.Rows = 1;
    EXPECT_EQ(GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(1, rung2), 2);
    EXPECT_EQ(GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(0, rung2), 0);

    // Argument 0 spares locked labels; 1 clears them too.
    ERASEWIRENUMBERS(0);
    EXPECT_EQ(label({2, 1, 2}), "5");
    EXPECT_EQ(label({1, 1, 2}), "");
    ERASEWIRENUMBERS(1);
    EXPECT_EQ(label({2, 1, 2}), "");
}

// Rung 1: contact, four wires, contact; a vertical wire drops from the tee
// at J(1, 4) to a contact on rung 2.
class WireNumbersWithTee : public WireNumbers {
protected:
    void SetUp() override
    {
        WireNumbers::SetUp();
        rungOfContacts(1, {1, 6});
        wire({2, 0, 4});
        contact({2, 1, 4});
    }
    static std::vector<std::string> allLabels()
    {
        return labels({{1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}, {2, 0, 4}});
    }
};

TEST_F(WireNumbersWithTee, ExtraLabelsAlsoMarkTheTee)
{
    number(0, "1");
    // Only wires touching a contact are labelled, so columns 3 and 4 on either side of the tee
    // stay blank until the extra labels are asked for.
    EXPECT_EQ(allLabels(), (std::vector<std::string>{"1", "", "", "1", "1"}));
    // The vertical wire ends at the contact below it: the end junction's
    // symbol rule, answered as for a horizontal cell.
    EXPECT_EQ(ISENDOFWIRE(2, 0, 4, 0), 6);
    EXPECT_EQ(ISENDOFWIRE(1, 1, 3, 0), 0);
    EXPECT_EQ(ISENDOFWIRE(1, 1, 3, -1), 2);
    number(0, "1", 0, 1);
    EXPECT_EQ(allLabels(), (std::vector<std::string>{"1", "1", "1", "1", "1"}));
}

TEST_F(WireNumbersWithTee, SeparateConnectionsSplitTheNodeAtTheTee)
{
    number(0, "1", 1, 0);
    // Three branches meet at the tee, so the left part, the right part and the drop each take a
    // number.
    EXPECT_EQ(allLabels(), (std::vector<std::string>{"1", "1", "2", "2", "3"}));
}

TEST_F(WireNumbersWithTee, NeverRunsWhileThePowerIsOn)
{
    SETGLBPOWERSWITCH(kPowerOn);
    EXPECT_EQ(number(0, "1"), 0);
    EXPECT_EQ(allLabels(), (std::vector<std::string>(5, "")));
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 0);
}

TEST(DelimitedStrings, EditAndQuery)
{
    const auto taken = [](char* text) {
        std::string out = text;
        RW16_FREESTRING(text);
        return out;
    };
    // An empty delimiter means a comma. The first item goes in without one, while an empty item
    // added to a filled list still leaves its delimiter.
    EXPECT_EQ(taken(ADDTODELIMITEDSTRING("", "A", "")), "A");
    EXPECT_EQ(taken(ADDTODELIMITEDSTRING("A", "B", "")), "A,B");
    EXPECT_EQ(taken(ADDTODELIMITEDSTRING("A", "", ";")), "A;");
    EXPECT_EQ(taken(ADDTODELIMITEDSTRING("A", "B", "<>")), "A<>B");

    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("a, b ,c", "B", ",", 0, 0), 2);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("a, b ,c", "B", ",", 1, 0), 0);
    // The last argument makes case count; the one before it also stops " b " from matching.
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("a,b,c", "B", ",", 0, 1), 0);
    EXPECT_EQ(ISSTRINGINDELIMITEDSTRING("a::b", "b", "::", 0, 1), 2);

    EXPECT_EQ(taken(REMOVESTRINGINDELIMITEDSTRINGBYPOSITION("a,b,c", 2, ",")), "a,c");
    EXPECT_EQ(taken(REMOVESTRINGINDELIMITEDSTRINGBYPOSITION("a,b,c", 4, ",")), "a,b,c");
    // The position counts the two empty items, so 4 is b; the leading empties are missing from the
    // result.
    EXPECT_EQ(taken(REMOVESTRINGINDELIMITEDSTRINGBYPOSITION(",,a,b", 4, "")), "a");

    EXPECT_EQ(GETDELIMITEDSTRINGCOUNT("  ", ","), 0);
    EXPECT_EQ(GETDELIMITEDSTRINGCOUNT("a,,b", ","), 3);
    EXPECT_EQ(GETDELIMITEDSTRINGCOUNT("a;b", ""), 1);

    EXPECT_EQ(taken(CREATEDELIMITEDSTRING("", "a", "", "b", "", "", "", "", "", "", "")), "a,b");
    // Empty and null items are skipped, so no doubled delimiters appear.
    EXPECT_EQ(taken(CREATEDELIMITEDSTRING(" - ", "a", nullptr, "b", "c", "", "", "", "", "", "d")), "a - b - c - d");
    EXPECT_EQ(splitDelimited("x", ","), (std::vector<std::string>{"x"}));
}

} // namespace
