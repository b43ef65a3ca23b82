// The current stored forms against byte fixtures written field by field in
// their file layout: each unpacks to the expected wide values (sign- and
// zero-extension per field) and packs back to the same bytes.

#include "app/records/stored_records.h"
#include "tests/app/records/stored_record_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace relaywright {
namespace {

using rw::le::Writer;

using stored_fixture::fixture;
using stored_fixture::text;

// Pads with spaces to the full width n that text() returns for a field, so padded("K1", 32) is K1
// and 30 spaces. s must not be longer than n: the subtraction is unsigned and would wrap to a huge
// count.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// Many fixture values equal their own offset in the 61-byte record (7 to 12, 13, -36, -57, 59), so
// a field read from the wrong place shows up as a recognisable number. Negative values test
// sign-extension, and bytes above 0x7F test zero-extension.
TEST(StoredCell, UnpacksEveryFieldAtItsOffsetAndPacksBackByteExactly)
{
    Writer w;
    w.i16(-3);              // symbol pointer
    w.u8(0x81);             // left/top line code
    w.u8(2);                // right/bottom line code
    w.u8(3);                // line style
    w.u8(4);                // byte 5
    w.u8(0xC5);             // extra-line bits
    for (uint8_t b = 7; b <= 12; ++b) w.u8(b);
    // Seven 16-bit fields fill offsets 13 to 26. The values count fields from here, not bytes: -14
    // lies at offset 15 and 19 at offset 25.
    for (int16_t v : {13, -14, 15, 16, 17, -18, 19}) w.i16(v); // text pointers, assignment, group
    w.u8(1);                // enabled
    w.u8(2);                // orientation
    // Needs all 32 bits: if just the low half were kept, -100000 would come back as 31072.
    w.i32(-100000);         // state word
    w.u8(4);                // defect
    w.u8(5);                // frame
    w.u8(6);                // highlight
    w.i16(-36);
    // As a signed byte 200 would read as -56, so the MapState check below fails if this field is
    // sign-extended.
    w.u8(200);              // offset 38
    w.i16(-2);              // bit property
    w.f32(2.5f);            // on-delay
    w.f32(7.0f);            // off-delay
    w.u8(4);                // sound-effect channel
    w.u8(1);                // option bits
    for (uint8_t b = 0xF1; b <= 0xF6; ++b) w.u8(b);
    w.i16(-57);
    w.i16(59);
    // The writes must add up to 61 bytes. Another total fails the test inside fixture without
    // stopping it, and the checks below then run on a cut or zero-filled record.
    const StoredLadIndexCell stored = fixture<61>(w);

    const rw::LADINDEX cell = UnpackLadIndex(stored);
    EXPECT_EQ(cell.SymbolCode, -3);
    EXPECT_EQ(cell.LTLine, 0x81);
    EXPECT_EQ(cell.LineCode, 3);
    EXPECT_EQ(cell.ShortBits, 0xC5);
    EXPECT_EQ(cell.Reserved12, 12);
    EXPECT_EQ(cell.WireIdText2, -14);
    EXPECT_EQ(cell.AssignmentLink, -18);
    EXPECT_EQ(cell.DeviceGroup, 19);
    EXPECT_EQ(cell.Rotated, 2);
    EXPECT_EQ(cell.RunState, -100000);
    EXPECT_EQ(cell.SelectionGroup, -36);
    EXPECT_EQ(cell.MapState, 200);
    EXPECT_EQ(cell.BitProperty, -2);
    EXPECT_EQ(cell.Property1, 2.5f);
    EXPECT_EQ(cell.Property2, 7.0f);
    EXPECT_EQ(cell.SoundEffectIndex, 4);
    EXPECT_EQ(cell.WireLabelFlags, 1);
    EXPECT_EQ(cell.WireStyle6, 0xF6);
    EXPECT_EQ(cell.PanelFlags, -57);
    EXPECT_EQ(cell.Reserved59, 59);
    // Compares whole records, which also covers bytes that no check above names, such as 7 to 11.
    // Matching mistakes in unpack and pack would cancel out here, so the checks by name are still
    // needed.
    EXPECT_EQ(PackLadIndex(cell), stored);
}

// Starts from the wide struct instead of a byte fixture. The delays 2.5 and 7.0 are exact in a
// 32-bit float, so comparing them with EXPECT_EQ is sound.
TEST(StoredCell, KeepsDelaysAndSoundChannelThroughPackAndUnpack)
{
    rw::LADINDEX cell{};
    cell.SymbolCode = 12;
    cell.Property1 = 2.5f;
    cell.Property2 = 7.0f;
    cell.SoundEffectIndex = 4;
    const rw::LADINDEX back = UnpackLadIndex(PackLadIndex(cell));
    EXPECT_EQ(back.Property1, 2.5f);
    EXPECT_EQ(back.Property2, 7.0f);
    EXPECT_EQ(back.SoundEffectIndex, 4);
}

// The stored texts are narrower than the wide ones: 50 characters against 56 for the library and
// 25 against 32 for the name. Unpacking must therefore add spaces, and packing must cut.
TEST(StoredSymbol, WidensTextsAndFieldsAndCutsTextsBack)
{
    Writer w;
    w.text("Standard", 50);
    w.text("K1", 25);
    w.u8(250); // class type
    w.u8(7);   // class
    w.i16(-5); // first draw primitive
    w.text("First", 40);
    w.text("Second", 40);
    for (uint8_t b = 1; b <= 8; ++b) w.u8(b);
    for (int16_t v : {-1, 1, 2, 3, 4, -6}) w.i16(v);
    for (int32_t v : {100, -200, 300}) w.i32(v);
    w.f32(15.0f);
    w.f32(1.5f);
    w.u8(254);
    const StoredLadSymbol stored = fixture<200>(w);

    const rw::LADSYMBOL symbol = UnpackLadSymbol(stored);
    // Compares all 56 characters, so the six beyond the stored 50 must be spaces, not zeros.
    EXPECT_EQ(text(symbol.LibraryName), padded("Standard", 56));
    EXPECT_EQ(text(symbol.SymbolName), padded("K1", 32));
    EXPECT_EQ(symbol.ClassType, 250);
    EXPECT_EQ(symbol.Class, 7);
    EXPECT_EQ(symbol.FirstDrawRange, -5);
    EXPECT_EQ(text(symbol.Text2), padded("Second", 40));
    EXPECT_EQ(symbol.Stamp[7], 8);
    EXPECT_EQ(symbol.Setting1, -1);
    EXPECT_EQ(symbol.Setting6, -6);
    EXPECT_EQ(symbol.Value2, -200);
    EXPECT_EQ(symbol.AmperageRating, 15.0f);
    EXPECT_EQ(symbol.Version, 1.5f);
    EXPECT_EQ(symbol.MapValue, 254);
    EXPECT_EQ(PackLadSymbol(symbol), stored);

    rw::LADSYMBOL longNames = symbol;
    // Fills the array to its last character, with no padding or terminator, so the field width
    // alone can limit what PackLadSymbol copies.
    std::fill(std::begin(longNames.LibraryName), std::end(longNames.LibraryName), 'L');
    std::fill(std::begin(longNames.SymbolName), std::end(longNames.SymbolName), 'S');
    const StoredLadSymbol cut = PackLadSymbol(longNames);
    EXPECT_EQ(rw::le::loadText(cut.data(), 50), std::string(50, 'L'));
    EXPECT_EQ(rw::le::loadText(cut.data() + 50, 25), std::string(25, 'S'));
    // Offset 75 is the class type, right after the two texts (50 + 25). A name written at its wide
    // length of 32 would run over it.
    EXPECT_EQ(cut[75], 250); // the next field is intact

    // The properties block alone expands as the symbol's properties do.
    SymbolPropertiesRecord properties{};
    // The block starts at 79, after the texts (75 bytes), the two class bytes and the 16-bit draw
    // range.
    std::copy_n(stored.begin() + 79, properties.size(), properties.begin());
    const rw::SymbolProperties expanded = ExpandSymbolProperties(properties);
    EXPECT_EQ(text(expanded.Text1), padded("First", 40));
    EXPECT_EQ(expanded.Setting6, -6);
    EXPECT_EQ(expanded.Value3, 300);
    EXPECT_EQ(expanded.Version, 1.5f);
}

// The 36 bytes are 4 single bytes, 8 words and 4 longs. A primitive goes both ways, but a drawing
// object is only packed here, because some of its fields have no place in this layout.
TEST(StoredDraw, PrimitiveRoundTripsAndDrawingObjectsPackIntoItsLayout)
{
    Writer w;
    for (uint8_t b : {1, 0x80, 3, 4}) w.u8(b);
    for (int16_t v : {-1, 2, -3, 4, -5, 6, -7, 8}) w.i16(v);
    for (int32_t v : {0x00FF00, -1, 28, -32}) w.i32(v);
    const StoredLadDraw stored = fixture<36>(w);
    const rw::SYMBOLDRAWINGOBJECT primitive = UnpackLadDraw(stored);
    EXPECT_EQ(primitive.DisplayBits, 0x80);
    EXPECT_EQ(primitive.X1, -1);
    EXPECT_EQ(primitive.Y4, 8);
    EXPECT_EQ(primitive.FillColour, -1);
    EXPECT_EQ(primitive.Extra2, -32);
    EXPECT_EQ(PackLadDraw(primitive), stored);

    rw::DRAWINGOBJECT object{};
    // Flags has no place in the 36 bytes: 99 appears nowhere in the expected record.
    object.Flags = 99;
    object.Spare1 = 2;     // field 4 -> offset 2
    object.ObjectType = 5; // field 5 -> offset 0
    object.Spare2 = 6;     // field 6 -> offset 1
    object.X1 = -7;
    object.Param4 = 14;
    object.LineStyle = 15; // fields 15, 16 are not stored
    object.ForeColor = 0x123456;
    object.FillColor = -18;
    // Not stored either: the last two longs are expected to be 0.
    object.Options = 21;
    Writer expected;
    // The leading bytes are reordered, not copied in field order: ObjectType 5, Spare2 6, Spare1
    // 2, then a byte left at 0.
    for (uint8_t b : {5, 6, 2, 0}) expected.u8(b);
    for (int16_t v : {-7, 0, 0, 0, 0, 0, 0, 14}) expected.i16(v);
    for (int32_t v : {0x123456, -18, 0, 0}) expected.i32(v);
    EXPECT_EQ(PackDrawingObject(object), fixture<36>(expected));
}

// For this layout, unpacking and packing again does not give the same bytes: whatever offset 5
// held comes back as 0.
TEST(StoredDrawingObjectOld, SecondByteIsNeitherReadNorWritten)
{
    Writer w;
    w.i16(-1);
    w.i16(2);
    for (uint8_t b : {3, 0x44, 5, 0xF6}) w.u8(b);
    // Odd values are negated, giving -7, 8, -9 and so on up to 16, so both signs occur among the
    // ten words. The cast is needed because the conditional yields an int.
    for (int16_t v = 7; v <= 16; ++v) w.i16(static_cast<int16_t>(v % 2 ? -v : v));
    for (int32_t v = 17; v <= 22; ++v) w.i32(-v);
    const StoredDrawingObjectOld stored = fixture<52>(w);

    const rw::DRAWINGOBJECT object = UnpackStoredDrawingObject(stored);
    EXPECT_EQ(object.Flags, -1);
    EXPECT_EQ(object.Status, 3);
    // The fixture holds 0x44 at offset 5, so a 0 here shows that the byte is skipped on reading.
    EXPECT_EQ(object.Spare1, 0);
    EXPECT_EQ(object.ObjectType, 5);
    EXPECT_EQ(object.Spare2, 0xF6);
    EXPECT_EQ(object.X1, -7);
    EXPECT_EQ(object.LineWidth, 16);
    EXPECT_EQ(object.Handle, -22);

    StoredDrawingObjectOld expected = stored;
    // The expected record differs from the fixture in this byte alone, although Spare1 is set to
    // 0x77 before packing.
    expected[5] = 0;
    rw::DRAWINGOBJECT withSpare = object;
    withSpare.Spare1 = 0x77;
    EXPECT_EQ(PackStoredDrawingObject(withSpare), expected);
}

// Ten bytes of numbers come first, then seven labels of two characters, which puts Label7 at
// offset 10 + 6 * 2 = 22, the end of the 24 bytes.
TEST(StoredXfmr, LabelsWidenToFourCharactersAndPackToTheirFirstTwo)
{
    Writer w;
    w.i16(-7);
    w.u8(1);
    w.i16(300);
    for (uint8_t b : {6, 1, 0, 255, 9}) w.u8(b);
    for (const char* label : {"X1", "X2", "H1", "H2", "  ", "A", "B7"}) w.text(label, 2);
    const StoredXfmr stored = fixture<24>(w);

    const rw::XFMR xfmr = UnpackXfmr(stored);
    EXPECT_EQ(xfmr.Rung, -7);
    EXPECT_EQ(xfmr.Column, 300);
    EXPECT_EQ(xfmr.InService, 255);
    EXPECT_EQ(xfmr.FirstPowerPoint, 9);
    EXPECT_EQ(text(xfmr.Label1), "X1  ");
    EXPECT_EQ(text(xfmr.Label6), "A   ");
    EXPECT_EQ(PackXfmr(xfmr), stored);

    rw::XFMR wide = xfmr;
    // Copies exactly the four characters, without the terminator of the literal.
    std::memcpy(wide.Label7, "ABCD", 4);
    EXPECT_EQ(rw::le::loadText(PackXfmr(wide).data() + 22, 2), "AB");
}

// The 19 stored bytes are used up by 14 fields. The wide struct has more, so unpacking has to
// supply them: Reserved14, the fifteenth, gets 120 and the checked ones after it get 0.
TEST(StoredPowerPoint, UnpackSetsField15To120AndPackKeepsFields1To14)
{
    Writer w;
    w.u8(3);
    w.i16(-1);
    for (uint8_t b : {4, 2, 5, 6, 7, 255, 12}) w.u8(b);
    w.i16(10);
    w.u8(1);
    for (int16_t v : {-4, 513, -600}) w.i16(v);
    const StoredPowerPoint stored = fixture<19>(w);

    rw::POWERPOINT point = UnpackPowerPoint(stored);
    EXPECT_EQ(point.PowerType, 3);
    EXPECT_EQ(point.SetNumber, -1);
    EXPECT_EQ(point.Active, 255);
    EXPECT_EQ(point.FlowColour, 12);
    EXPECT_EQ(point.Column, -4);
    EXPECT_EQ(point.MapY, -600);
    EXPECT_EQ(point.Reserved14, 120.0f);
    EXPECT_EQ(point.Reserved15, 0);
    EXPECT_EQ(point.Reserved18, 0);
    point.Reserved16 = 99; // fields beyond 14 are not stored
    EXPECT_EQ(PackPowerPoint(point), stored);
}

TEST(StoredSmallRecords, AssignmentCommonPointDisplaySizeRectAndTextStyle)
{
    Writer a;
    a.i16(-2);
    a.u8(1);
    a.i16(40);
    for (uint8_t b : {30, 1, 0, 0, 0, 0, 9}) a.u8(b);
    a.f32(2.5f);
    a.f32(7.0f);
    const StoredLadAssignment assignment = fixture<20>(a);
    const rw::LADASSIGNMENT wideAssignment = UnpackLadAssignment(assignment);
    EXPECT_EQ(wideAssignment.ChildRung, -2);
    EXPECT_EQ(wideAssignment.ChildClass, 30);
    EXPECT_EQ(wideAssignment.Reserved11, 9);
    EXPECT_EQ(wideAssignment.ShownDelay, 2.5f);
    // The second float is kept as its raw bits in an integer field: 7.0 is expected as 0x40E00000,
    // not as 7. Converting the value instead would break the byte-exact pack.
    EXPECT_EQ(static_cast<uint32_t>(wideAssignment.Reserved16), rw::le::floatBits(7.0f));
    EXPECT_EQ(PackLadAssignment(wideAssignment), assignment);

    Writer c;
    c.i16(-300);
    c.u8(200);
    c.i16(7);
    const StoredCommonPoint common = fixture<5>(c);
    const rw::COMMONPOINT wideCommon = UnpackCommonPoint(common);
    EXPECT_EQ(wideCommon.Rung, -300);
    EXPECT_EQ(wideCommon.Plane, 200);
    EXPECT_EQ(PackCommonPoint(wideCommon), common);

    Writer d;
    for (int16_t v = 1; v <= 9; ++v) d.i16(static_cast<int16_t>(-v));
    const StoredDisplayRecord display = fixture<18>(d);
    const rw::DisplayRecord wideDisplay = UnpackDisplayStructure(display);
    EXPECT_EQ(wideDisplay.CellSizeX, -1);
    EXPECT_EQ(wideDisplay.OverlapSize, -9);
    EXPECT_EQ(PackDisplayStructure(wideDisplay), display);

    Writer s;
    for (int16_t v : {40, -12, 20, 10}) s.i16(v);
    const StoredSymbolSize size = fixture<8>(s);
    const rw::SymbolSize wideSize = UnpackSymbolSizeStructure(size);
    EXPECT_EQ(wideSize.HorizontalLineLength, -12);
    EXPECT_EQ(PackSymbolSizeStructure(wideSize), size);
    // Reads the same eight bytes as a rectangle. The sides are taken as stored, without sorting:
    // Right stays 20 although Left is 40.
    const LongRect rect = UnpackStoredRect(size);
    // The outer parentheses keep the macro from splitting the arrays at their commas.
    EXPECT_EQ((std::array{rect.Left, rect.Top, rect.Right, rect.Bottom}), (std::array{40, -12, 20, 10}));

    Writer t;
    t.i16(3);
    // This float starts at offset 2, where a normally aligned struct would not place it, so the
    // record cannot simply be overlaid with one.
    t.f32(8.25f);
    t.i16(-1);
    t.i16(5);
    // The remaining 19 words run from -10 to -28, so checking BoxLeft0 and LineHeight pins both
    // ends of the run.
    for (int16_t v = 10; v < 29; ++v) t.i16(static_cast<int16_t>(-v));
    const StoredTextStyle style = fixture<48>(t);
    const rw::FONTOPTIONS wideStyle = UnpackDescriptionStructure(style);
    EXPECT_EQ(wideStyle.FontIndex, 3);
    EXPECT_EQ(wideStyle.FontSize, 8.25f);
    EXPECT_EQ(wideStyle.TextColour, -1);
    EXPECT_EQ(wideStyle.BoxLeft0, -10);
    EXPECT_EQ(wideStyle.LineHeight, -28);
    EXPECT_EQ(PackDescriptionStructure(wideStyle), style);
}

// The eleven entries are stored by group, not by entry: all rungs, then all planes, columns, class
// types and actions. These take 22 + 11 + 22 + 11 + 11 = 77 bytes, and the label follows at offset
// 77.
TEST(StoredPanelButton, WidensEveryGroupAndTheLabelAndPacksBack)
{
    Writer w;
    for (int16_t i = 0; i < 11; ++i) w.i16(static_cast<int16_t>(-i));
    // The last plane is 255 instead of 10, to show that planes are zero-extended.
    for (uint8_t i = 0; i < 11; ++i) w.u8(static_cast<uint8_t>(i == 10 ? 255 : i));
    for (int16_t i = 0; i < 11; ++i) w.i16(static_cast<int16_t>(100 + i));
    for (uint8_t i = 0; i < 11; ++i) w.u8(static_cast<uint8_t>(20 + i));
    for (uint8_t i = 0; i < 11; ++i) w.u8(static_cast<uint8_t>(40 + i));
    w.text("Start", 60);
    for (int16_t i = 1; i <= 7; ++i) w.i16(static_cast<int16_t>(-1000 * i));
    w.u8(0xAB);
    w.u8(3);
    const StoredPanelButton stored = fixture<153>(w);

    const rw::PBASSIGNMENT button = UpgradePanelButton(stored);
    EXPECT_EQ(button.Rung[10], -10);
    EXPECT_EQ(button.Plane[10], 255);
    EXPECT_EQ(button.Column[0], 100);
    EXPECT_EQ(button.ClassType[3], 23);
    EXPECT_EQ(button.Action[10], 50);
    // The stored label has 60 characters and the wide one 64, so the four added must be spaces
    // too.
    EXPECT_EQ(text(button.Caption), padded("Start", 64));
    EXPECT_EQ(button.ReservedWords[6], -7000);
    EXPECT_EQ(button.ReservedByte, 0xAB);
    EXPECT_EQ(button.EntryCount, 3);
    EXPECT_EQ(PackPanelButton(button), stored);
}

} // namespace
} // namespace relaywright
