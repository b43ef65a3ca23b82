// Files of the older diagram versions, written by the test-only old-format
// writer, load into the tables' current forms.

#include "diagram_file_fixture.h"
#include "old_diagram_writer.h"

#include "engine/model/configuration.h"

namespace rw16::testing {
namespace {

using rw::DRAWINGOBJECT;

constexpr float kAllVersions[] = {1.03f, 1.04f, 1.05f, 1.06f, 1.07f, 1.08f,
                                  1.09f, 1.10f, 1.11f, 1.12f, 1.13f, 1.14f};

// MapX depends on the terminal: points 1 to 3 get 41 to 43. This lets a test tell which point a
// grown fourth point was copied from.
rw::POWERPOINT point(int32_t set, int32_t terminal, int32_t colour)
{
    rw::POWERPOINT p{};
    p.PowerType = 1;
    p.SetNumber = set;
    p.TerminalNumber = terminal;
    p.Active = 1;
    p.FlowColour = colour;
    p.Rung = 2;
    p.Plane = 1;
    p.Column = 3;
    p.MapX = 40 + terminal;
    return p;
}

// The corners are the caller's, while the fixed colour lets a test see that converting the
// coordinates leaves the other fields alone.
DRAWINGOBJECT rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    DRAWINGOBJECT o{};
    o.ObjectType = kRectangleObject;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.ForeColor = 0x123456;
    return o;
}

// Builds old files as bytes in memory and loads them without going through a file on disk, then
// reads the results from the engine's tables.
class OldDiagramFile : public DiagramFileTest {
protected:
    // Loads the image; a failure is reported and leaves the engine as it was.
    DiagramLoadResult load(float version, const OldDiagram& d)
    {
        return loadDiagramImage(oldDiagramBytes(version, d));
    }

    // Returns void because the ASSERT macros require it. A failed assertion leaves only this
    // helper, and the calling test carries on.
    void loadOk(float version, const OldDiagram& d)
    {
        const DiagramLoadResult result = load(version, d);
        ASSERT_FALSE(result.error.failed()) << version << ": " << result.error.text;
        ASSERT_EQ(result.version, version);
    }

    // Dereferences without a check, so the position must lie within the diagram loaded last.
    static PackedCell& cell(int32_t rung, int32_t plane, int32_t column) { return *ladderCell(rung, plane, column); }
    static int32_t value(int32_t rung, int32_t plane, int32_t column, CellField field)
    {
        return cellValue(cell(rung, plane, column), field);
    }
};

// A diagram that touches the sections every version holds.
OldDiagram commonDiagram(float version)
{
    OldDiagram d;
    // A cell entry lists rung, plane, column, symbol code, description number, two old wire text
    // numbers and the defect code; trailing entries may be left out.
    d.cells = {{2, 1, 3, 1, 1, 0, 0, 0}};
    d.symbolClassTypes = {2};
    // The blanks on both sides show whether a version's reader trims the text.
    d.descriptions = {"  Motor  "};
    d.drawingObjects = {rectangle(200, 210, 260, 250)};
    d.legendObjects = {rectangle(5, 6, 50, 60)};
    d.transformers.resize(1);
    // Files before 1.09 hold three points per set and later ones four. Either way the loaded table
    // must end up with four.
    for (int32_t t = 1; t <= (version >= 1.09f ? 4 : 3); ++t) d.powerPoints.push_back(point(1, t, 4));
    return d;
}

TEST_F(OldDiagramFile, EveryVersionLoadsItsSectionsInTheirCurrentForm)
{
    for (float v : kAllVersions) {
        SCOPED_TRACE(v);
        // Each pass starts from an empty 1 by 1 diagram, so what is checked afterwards comes from
        // this version's file and not from the pass before.
        makeEmptyDiagram(1, 1);
        loadOk(v, commonDiagram(v));
        EXPECT_EQ(scanExtent().rungs, 3);
        EXPECT_EQ(value(2, 1, 3, cellfield::kSymbolCode), 1);
        EXPECT_EQ(symbolClassTypeOf(1), 2);
        EXPECT_EQ(powerPoints().upper(), 4);
        EXPECT_EQ(*textAt(descriptionTexts(), 1).c_str(), v < 1.08f ? 'M' : ' ') << "trimmed before 1.08";
        // Diagram objects of older forms move onto the current grid; legend objects do not.
        const DRAWINGOBJECT& object = *drawingObjects(kDiagramObjectSet)->at(1);
        // The left edge at 200 stays 200 from 1.11 on, becomes 105 in 1.10 and 103 in earlier
        // versions. The legend rectangle keeps its 5 in all of them.
        const int32_t dx = v >= 1.11f ? 0 : v >= 1.10f ? 95 : 97;
        EXPECT_EQ(object.X1, 200 - dx);
        EXPECT_EQ(object.ForeColor, 0x123456);
        EXPECT_EQ(legendObjects().at(1)->X1, 5);
        EXPECT_EQ(legendObjects().at(1)->Y2, 60);
        EXPECT_EQ(scriptSteps().upper(), 0) << "one zeroed step when the file has none";
        EXPECT_EQ(multiCellSymbols().upper(), 0);
    }
}

TEST_F(OldDiagramFile, MultiCellPictureObjectsFrom104MoveOntoTheGrid)
{
    for (float v : {1.04f, 1.09f, 1.10f, 1.11f}) {
        OldDiagram d;
        d.pictureObjects = {rectangle(300, 300, 340, 330)};
        loadOk(v, d);
        ASSERT_EQ(drawingObjects(kSymbolPictureObjectSet)->upper(), 1) << v;
        // The vertical shift is not the horizontal one in the oldest forms: 330 becomes 236 (94
        // less) before 1.10, and 235 (95 less) in 1.10.
        EXPECT_EQ(drawingObjects(kSymbolPictureObjectSet)->at(1)->Y2, v >= 1.11f ? 330 : v >= 1.10f ? 235 : 236) << v;
    }
}

TEST_F(OldDiagramFile, EveryCutOfAnOldFileIsRefusedAndChangesNothing)
{
    for (float v : kAllVersions) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> whole = oldDiagramBytes(v, commonDiagram(v));
        makeEmptyDiagram(2, 2);
        // A known text in the table reveals a load that started to overwrite the diagram before it
        // found the file too short.
        setText(descriptionTexts(), {"kept"});
        // The cuts fall near the start, in the middle and one byte before the end, so even a
        // single missing byte has to be noticed.
        for (size_t cut : {size_t{200}, whole.size() / 2, whole.size() - 1}) {
            const DiagramLoadResult result =
                loadDiagramImage(std::span(whole).first(cut));
            EXPECT_EQ(result.error.code, kLoadFileError) << cut;
            EXPECT_EQ(textAt(descriptionTexts(), 1), "kept");
        }
    }
}

// Every word of the fixed part set to -1 or a large value: each version's
// reader stays within the bytes and answers a result.
TEST_F(OldDiagramFile, HostileFixedPartWordsAreReadSafely)
{
    for (float v : kAllVersions) {
        const std::vector<uint8_t> whole = oldDiagramBytes(v, commonDiagram(v));
        for (size_t offset = 133; offset + 2 <= std::min<size_t>(whole.size(), 1100); offset += 2)
            for (int16_t hostile : {int16_t{-1}, int16_t{30000}}) {
                // Each try starts from a fresh copy, so exactly one word is wrong at a time. Some
                // altered words still make a readable file, which is why success is among the
                // accepted results.
                std::vector<uint8_t> bytes = whole;
                rw::le::storeI16(bytes.data() + offset, hostile);
                const DiagramLoadResult result = loadDiagramImage(bytes);
                EXPECT_TRUE(result.error.code == 0 || result.error.code == kLoadFileError ||
                            result.error.code == kLoadBadSize)
                    << v << " at " << offset;
            }
    }
}

TEST_F(OldDiagramFile, HostileOldCountsAreRefused)
{
    OldDiagram d = commonDiagram(1.05f);
    d.powerPoints.assign(3000, point(1, 1, 0)); // stored count beyond the bytes once widened
    std::vector<uint8_t> bytes = oldDiagramBytes(1.05f, d);
    // Takes 56,900 bytes off the end, which is 3000 stored points of 19 bytes less 100, while the
    // count in the header still says 3000.
    bytes.resize(bytes.size() - 3000 * 19 + 100);
    EXPECT_EQ(loadDiagramImage(bytes).error.code, kLoadFileError);

    d = commonDiagram(1.07f);
    d.oldWireTexts = {"a"};
    bytes = oldDiagramBytes(1.07f, d);
    const size_t wireTextWord = 133 + 150 + 2 * 12; // words 1..11 and 14 come first in 1.07
    // Makes sure the computed offset, 307, really is the count of old wire texts, which is 1 here.
    // If the layout moved, the test would stop instead of altering some other word.
    ASSERT_EQ(rw::le::loadI16(bytes.data() + wireTextWord), 1);
    rw::le::storeI16(bytes.data() + wireTextWord, -2);
    EXPECT_EQ(loadDiagramImage(bytes).error.code, kLoadFileError);
}

TEST_F(OldDiagramFile, ThreePointSetsGrowAFourthPointAndBasicColours)
{
    // Two sets of three points, six in all, must load as eight. Set 1 uses colour number 12 and
    // set 2 uses 200, which is beyond the basic colours.
    OldDiagram d;
    for (int32_t set = 1; set <= 2; ++set)
        for (int32_t t = 1; t <= 3; ++t) d.powerPoints.push_back(point(set, t, set == 1 ? 12 : 200));
    loadOk(1.05f, d);
    ASSERT_EQ(powerPoints().upper(), 8);
    for (int32_t i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const rw::POWERPOINT& p = *powerPoints().at(i);
        // Points 4 and 8 are the added ones. For the others the terminal follows from the index:
        // point 7 gives (7 - 1) % 4 + 1 = 3, in set 2.
        const bool fourth = i % 4 == 0;
        EXPECT_EQ(p.RecordIndex, i);
        EXPECT_EQ(p.TerminalNumber, fourth ? 4 : (i - 1) % 4 + 1);
        EXPECT_EQ(p.SetNumber, i <= 4 ? 1 : 2);
        EXPECT_EQ(p.Active, fourth ? 0 : 1);
        EXPECT_EQ(p.Rung, fourth ? 0 : 2);
        EXPECT_EQ(p.Column, fourth ? 0 : 3);
        // An added point keeps 43, which is 40 plus the third terminal, although its rung and
        // column are zero and it is inactive.
        EXPECT_EQ(p.MapX, fourth ? 43 : 40 + p.TerminalNumber) << "the rest copied from the third point";
        EXPECT_EQ(p.Reserved14, 120.0f);
        // A colour number beyond the basic colours is taken as the last one.
        EXPECT_EQ(p.FlowColour, qbColor(i <= 4 ? 12 : 15));
    }

    for (float v : {1.09f, 1.10f, 1.11f}) {
        d.powerPoints = {point(1, 1, 12)};
        loadOk(v, d);
        // Before 1.11 the stored value is a basic colour number that the load turns into a colour;
        // from 1.11 on it is kept as stored, here 12.
        EXPECT_EQ(powerPoints().at(1)->FlowColour, v < 1.11f ? qbColor(12) : 12) << v;
    }
}

TEST_F(OldDiagramFile, TransformerFirstPointCountsFourPointSets)
{
    struct Case {
        float version;
        uint8_t stored;
        uint8_t loaded;
    };
    // In sets of three, point 4 opens the second set and point 7 the third; in sets of four those
    // are points 5 and 9. A stored 0 becomes 1, and from 1.09 on the number is left as it is.
    const Case cases[] = {{1.05f, 4, 5}, {1.05f, 1, 1}, {1.05f, 0, 1}, {1.08f, 7, 9}, {1.09f, 4, 4}};
    for (const Case& c : cases) {
        OldDiagram d;
        d.transformers.resize(1);
        d.transformers[0][rw::XfmrOffset::FirstPowerPoint] = c.stored;
        // A mark in another byte shows that only the point number is rewritten.
        d.transformers[0][0] = 6;
        loadOk(c.version, d);
        // The plus sign makes the stream print the byte as a number instead of a character.
        EXPECT_EQ((*transformers().at(1))[rw::XfmrOffset::FirstPowerPoint], c.loaded) << c.version << " " << +c.stored;
        EXPECT_EQ((*transformers().at(1))[0], 6);
    }
}

TEST_F(OldDiagramFile, DefectCodesTakeTheCurrentNumbering)
{
    struct Case {
        float version;
        uint8_t stored;
        int32_t loaded;
    };
    // Up to 1.11, code 3 becomes 11 and codes 4 to 7 drop by three, while 2 and 9 stay. From 1.12
    // on the codes are already current, so 5 remains 5.
    const Case cases[] = {{1.11f, 3, 11}, {1.11f, 4, 1}, {1.11f, 5, 2}, {1.11f, 6, 3}, {1.11f, 7, 4},
                          {1.11f, 2, 2},  {1.11f, 9, 9}, {1.03f, 5, 2}, {1.05f, 3, 11}, {1.12f, 5, 5}};
    for (const Case& c : cases) {
        OldDiagram d;
        d.cells = {{1, 0, 2, 0, 0, 0, 0, c.stored}};
        loadOk(c.version, d);
        EXPECT_EQ(value(1, 0, 2, cellfield::kDefective), c.loaded) << c.version << " " << +c.stored;
    }
}

TEST_F(OldDiagramFile, FilesUpTo105GetTheStandardChannels)
{
    OldDiagram d;
    // Four symbols of different class types, each used by one cell in columns 1 to 4 of rung 1, so
    // a column number below is also a symbol number.
    d.symbolClassTypes = {2, 4, 21, 99};
    d.cells = {{1, 1, 1, 1}, {1, 1, 2, 2}, {1, 1, 3, 3}, {1, 1, 4, 4}};
    loadOk(1.05f, d);
    // The pointer is taken once and read again after the second load, so the channel set has to
    // stay at the same address.
    const rw::SoundChannelRecord* channels = soundChannelSet(kDiagramChannelSet);
    // The list starts at index 0 and the channels at 1: channel 3 is expected to play sound 7.
    const int32_t sounds[] = {1, 2, 7, 15, 16, 13, 14, 8, 9, 17, 18, 21};
    for (int32_t c = 1; c <= 12; ++c) {
        EXPECT_EQ(channels[c].SoundNumber, sounds[c - 1]) << c;
        EXPECT_EQ(channels[c].Volume, 100);
        // The name is exactly 20 characters long; only that much of the fixed-length field is
        // compared.
        EXPECT_EQ(std::string(channels[c].LibraryFile, 20), "Standard Library.sel");
    }
    // The standard set ends at channel 12.
    EXPECT_EQ(channels[13].SoundNumber, 0);
    EXPECT_EQ(value(1, 1, 1, cellfield::kSoundEffectIndex), 3);
    EXPECT_EQ(value(1, 1, 2, cellfield::kSoundEffectIndex), 0);
    EXPECT_EQ(value(1, 1, 3, cellfield::kSoundEffectIndex), 6);
    EXPECT_EQ(value(1, 1, 4, cellfield::kSoundEffectIndex), 0) << "other class types keep theirs";

    OldDiagram stored;
    stored.channels[5].SoundNumber = 33;
    stored.channels[5].Volume = 70;
    std::memset(stored.channels[5].LibraryFile, ' ', sizeof stored.channels[5].LibraryFile);
    loadOk(1.06f, stored);
    EXPECT_EQ(channels[5].SoundNumber, 33);
    EXPECT_EQ(channels[5].Volume, 70);
    // The standard set would have put sound 7 here, so a zero proves it was not applied.
    EXPECT_EQ(channels[3].SoundNumber, 0) << "1.06 reads its own channels";
}

TEST_F(OldDiagramFile, OldWireTextsBecomeDescriptionsAndIdBoxTexts)
{
    OldDiagram d;
    d.descriptions = {"Motor"};
    d.oldWireTexts = {"W1", "W2", "W3"};
    d.idBoxTexts = {"B1"};
    d.cells = {
        {1, 1, 1, -1, 0, 0, 3},  // wire cell: its text becomes a description
        {1, 1, 2, -1, -1, 2, 0}, // no description yet: the same
        {1, 1, 3, -1, 0, 9, 1},  // a number beyond the old texts is none
        {1, 1, 4, 1, 1, 2, 50},  // symbol cell: its texts go to the ID-box texts
        {2, 1, 1, -1, 1, 3, 0},  // wire cell with a description keeps it
    };
    d.symbolClassTypes = {5};
    loadOk(1.07f, d);
    // The original "Motor" plus one text from each of the first three wire cells makes four. The
    // last wire cell already has a description and adds none.
    EXPECT_EQ(descriptionTexts().upper(), 4);
    // The texts are looked up through the number in each cell, so the order in which the load
    // appends them is not fixed by this test.
    const std::pair<int32_t, const char*> descriptions[] = {{1, "W3"}, {2, "W2"}, {3, "W1"}};
    for (auto [column, text] : descriptions)
        EXPECT_EQ(textAt(descriptionTexts(), value(1, 1, column, cellfield::kDescriptionText)), text) << column;
    EXPECT_EQ(value(2, 1, 1, cellfield::kDescriptionText), 1);
    for (int32_t column = 1; column <= 3; ++column)
        for (CellField f : {cellfield::kWireIdText1, cellfield::kWireIdText2, cellfield::kIdBoxText1,
                            cellfield::kIdBoxText2})
            EXPECT_EQ(value(1, 1, column, f), -1) << column;
    // The wire cell that keeps its description hands its text on too.
    ASSERT_EQ(idBoxTexts().upper(), 3);
    // The three are "B1" from the file, "W2" from the symbol cell and "W3" from the wire cell that
    // keeps its description. The symbol cell's number 50 is beyond the old texts, so it adds
    // nothing.
    EXPECT_EQ(textAt(idBoxTexts(), 1), "B1");
    EXPECT_EQ(textAt(idBoxTexts(), value(1, 1, 4, cellfield::kWireIdText1)), "W2");
    EXPECT_EQ(value(1, 1, 4, cellfield::kWireIdText2), 0);
    // This cell, on plane 0, is not among those the file lists, so the style reaches unoccupied
    // cells too.
    EXPECT_EQ(cell(1, 0, 2)[rw::LadIndexOffset::WireStyle1 + 5], 1) << "every cell takes wire style 1";
}

TEST_F(OldDiagramFile, OldTerminalStyleUnderliesTheDefault)
{
    OldDiagram d;
    d.symbolSizes[0] = {20, 30, 10, 12};
    d.oldTerminalStyle.FontIndex = 4;
    d.oldTerminalStyle.TextColour = 9;
    // A reference to the engine's own entry, so it shows the result of each following load without
    // being fetched again.
    const rw::FONTOPTIONS& style = textStyleAt100(TextStyleKind::TerminalId);
    for (float v : {1.03f, 1.04f, 1.05f, 1.06f, 1.07f}) {
        SCOPED_TRACE(v);
        // Set again in every pass because the previous one left the mark at 1.
        d.terminalStyleMark = 0;
        d.oldTerminalStyle.FontSize = 10.0f;
        loadOk(v, d);
        // The stored font index 4 is not taken over, while the colour and a font size of 10 are.
        EXPECT_EQ(style.FontIndex, 1);
        EXPECT_EQ(style.FontSize, 10.0f);
        EXPECT_EQ(style.TextColour, 9);
        EXPECT_EQ(style.BoxLeft3, 21);
        EXPECT_EQ(style.BoxTop2, 14);

        d.oldTerminalStyle.FontSize = 5.0f;
        loadOk(v, d);
        // A stored size of 5 comes back as 8.
        EXPECT_EQ(style.FontSize, 8.0f);

        // A value put into the engine directly: if the marked file touched the style, 77 would be
        // lost.
        textStyleAt100(TextStyleKind::TerminalId).TextColour = 77;
        d.terminalStyleMark = 1;
        loadOk(v, d);
        EXPECT_EQ(style.TextColour, 77) << "a marked old file keeps the style";
    }

    // Copies the style out of the engine before changing the colour, since the reference itself
    // would follow the next load.
    d.terminalStyle = style;
    d.terminalStyle.TextColour = 3;
    d.idBoxTexts = {"T1"};
    for (float v : {1.08f, 1.11f}) {
        loadOk(v, d);
        EXPECT_EQ(textStyleAt100(TextStyleKind::TerminalId).TextColour, 3) << v;
        EXPECT_EQ(textAt(idBoxTexts(), 1), "T1") << v;
    }
}

TEST_F(OldDiagramFile, FilesBefore108GetTheAccessDefaults)
{
    // Both settings are given values first, so the defaults seen afterwards must have been set by
    // the load.
    ASSERT_TRUE(setProjectPassword("secret"));
    ownerInformation().fill('O');
    loadOk(1.07f, OldDiagram{});
    EXPECT_FALSE(hasProjectPassword());
    EXPECT_EQ(ownerInformation()[0], ' ');
    EXPECT_EQ(permissionSetting(0), 0);
}

TEST_F(OldDiagramFile, DisplayEntryTwoIsEntryZeroBefore105)
{
    OldDiagram d;
    // The three entries differ in box size, 20, 21 and 22, so the value found in entry 2 tells
    // which stored entry it came from.
    d.symbolSizes = {rw::SymbolSize{20, 30, 10, 12}, rw::SymbolSize{21, 31, 11, 13}, rw::SymbolSize{22, 32, 12, 14}};
    for (float v : {1.04f, 1.05f}) {
        loadOk(v, d);
        EXPECT_EQ(symbolSize(2)->BoxSize, v < 1.05f ? 20 : 22) << v;
        EXPECT_EQ(symbolSize(1)->BoxSize, 21) << v;
    }
}

TEST_F(OldDiagramFile, NegativeGroupCountsAreNone)
{
    std::vector<uint8_t> bytes = oldDiagramBytes(1.14f, OldDiagram{});
    // Count words are numbered from 1, so word 10 lies 18 bytes into the block. A negative count
    // here means none, unlike a negative count of description texts, which makes the load fail.
    for (size_t word : {10u, 11u, 12u, 13u})
        rw::le::storeI16(bytes.data() + diagramfile::kCountBlockOffset + 2 * (word - 1), -1);
    const DiagramLoadResult result = loadDiagramImage(bytes);
    ASSERT_FALSE(result.error.failed()) << result.error.text;
    EXPECT_EQ(groupMembers(GroupKind::Switch).upper(), 0);
    EXPECT_EQ(groupRanges(GroupKind::Breaker).upper(), 0);
}

} // namespace
} // namespace rw16::testing
