// The worked cases of the record conversions: widening and narrowing rules,
// blank padding, fields a converter sets or leaves alone, and the older layouts.

#include "shared/records/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rw {
namespace {

// Every byte gets the same value, so a field that a converter skips shows up as a repeated
// pattern: after filled(0x44) an untouched 32-bit field reads 0x44444444. The records have to stay
// trivially copyable for this memset to be valid.
template <class T> T filled(uint8_t byte)
{
    T record;
    std::memset(&record, byte, sizeof record);
    return record;
}

// Byte i holds start + i, wrapping at 256, so a value found after a conversion tells which source
// offset it came from: in counting<42>(0x10) a result of 0x28 can only be byte 24.
template <size_t N> std::array<uint8_t, N> counting(uint8_t start)
{
    std::array<uint8_t, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<uint8_t>(start + i);
    return out;
}

// Takes all N characters and looks for no terminator, so the trailing blanks are part of each
// comparison.
template <size_t N> std::string text(const char (&field)[N]) { return std::string(field, N); }

// --- the conversion rule ---------------------------------------------------

TEST(ConversionRule, NarrowingKeepsTheLowBitsWithoutACheck)
{
    LADINDEX wide{};
    // 70000 - 65536 = 4464 is what a 16-bit field keeps, and 300 - 256 = 44 what a byte keeps.
    // Neither value is clamped or refused.
    wide.SymbolCode = 70000;
    wide.LTLine = 300;
    LadIndexPacked packed{};
    narrow(wide, packed);
    EXPECT_EQ(le::loadI16(packed.data() + LadIndexOffset::SymbolCode), 4464);
    EXPECT_EQ(packed[LadIndexOffset::LTLine], 44);

    // Widening again cannot restore the dropped high bits, so code that narrows a record must keep
    // its values in range beforehand.
    LADINDEX back{};
    widen(packed, back);
    EXPECT_EQ(back.SymbolCode, 4464);
    EXPECT_EQ(back.LTLine, 44);
}

TEST(ConversionRule, WordsWidenWithSignAndBytesWithout)
{
    LadIndexPacked packed{};
    // 0xFFFF in a word means -1, while 0xFF in a byte means 255. WireStyle1 remains a single byte
    // in the wide record and still has to read as unsigned.
    le::storeU16(packed.data() + LadIndexOffset::AssignmentLink, 0xFFFF);
    packed[LadIndexOffset::Rotated] = 0xFF;
    packed[LadIndexOffset::WireStyle1] = 0xFF;
    LADINDEX wide{};
    widen(packed, wide);
    EXPECT_EQ(wide.AssignmentLink, -1);
    EXPECT_EQ(wide.Rotated, 255);
    EXPECT_EQ(wide.WireStyle1, 255);

    CommonPointPacked point{};
    le::storeI16(point.data() + CommonPointOffset::Rung, -3);
    point[CommonPointOffset::Plane] = 1;
    le::storeI16(point.data() + CommonPointOffset::Column, 7);
    COMMONPOINT common{};
    widen(point, common);
    EXPECT_EQ(common.Rung, -3);
    EXPECT_EQ(common.Plane, 1);
    EXPECT_EQ(common.Column, 7);
}

TEST(ConversionRule, FloatsAreCopiedBitForBit)
{
    LadIndexPacked packed{};
    // The pattern has its quiet bit clear, and a copy made through floating-point registers may
    // set that bit. The comparison uses the raw bits because a NaN never equals itself.
    le::storeU32(packed.data() + LadIndexOffset::Property1, 0x7FA00001); // a signalling NaN
    le::storeF32(packed.data() + LadIndexOffset::Property2, 2.5f);
    LADINDEX wide{};
    widen(packed, wide);
    EXPECT_EQ(le::floatBits(wide.Property1), 0x7FA00001u);
    EXPECT_EQ(wide.Property2, 2.5f);
}

TEST(ConversionRule, TextsArePaddedWithBlanksAndCutBack)
{
    LadSymbolPacked packed{};
    // The packed name fills all 50 bytes, so the six blanks up to 56 must come from widen. For
    // "Relay" 20 blanks are stored up to 25 and widen adds seven more up to 32.
    le::storeText(packed.data() + LadSymbolOffset::LibraryName, std::string(50, 'L'), 50);
    le::storeText(packed.data() + LadSymbolOffset::SymbolName, "Relay", 25);
    LADSYMBOL wide = filled<LADSYMBOL>('#');
    widen(packed, wide);
    EXPECT_EQ(text(wide.LibraryName), std::string(50, 'L') + std::string(6, ' '));
    EXPECT_EQ(text(wide.SymbolName), "Relay" + std::string(27, ' '));

    XfmrPacked xfmrPacked{};
    std::memcpy(xfmrPacked.data() + XfmrOffset::Label1, "H1", 2);
    XFMR xfmr = filled<XFMR>('#');
    widen(xfmrPacked, xfmr);
    EXPECT_EQ(text(xfmr.Label1), "H1  ");

    // Wide labels have four characters and packed ones two, placed two bytes apart. Only "X2" may
    // go back, to Label1 + 2; "Y9" is cut, and Label1 + 4 already belongs to the third label.
    std::memcpy(xfmr.Label2, "X2Y9", 4);
    narrow(xfmr, xfmrPacked);
    EXPECT_EQ(le::loadText(xfmrPacked.data() + XfmrOffset::Label1 + 2, 2), "X2");
    EXPECT_EQ(xfmrPacked[XfmrOffset::Label1 + 4], 0) << "the next label is not overwritten";
}

TEST(ConversionRule, NewPanelButtonReadsAsBlankCaptionAndZeros)
{
    PbAssignmentPacked packed{};
    // The caption has to be stored as blanks first. Widening only pads behind the packed length,
    // so a zeroed caption would keep its zero bytes in front of the four added blanks.
    le::storeText(packed.data() + PbAssignmentOffset::Caption, "", PbAssignmentOffset::CaptionLength);
    PBASSIGNMENT wide = filled<PBASSIGNMENT>(0x33);
    widen(packed, wide);
    EXPECT_EQ(text(wide.Caption), std::string(64, ' '));
    EXPECT_EQ(wide.EntryCount, 0);
    EXPECT_EQ(wide.Rung[10], 0);
    EXPECT_EQ(wide.ReservedWords[6], 0);
}

TEST(ConversionRule, CrossoverOptionsWidenByteByByte)
{
    const CrossoverOptions packed{15, 15, 2, 1, 0, 3, 4, 255};
    CrossoverOptionsWide wide{};
    widen(packed, wide);
    EXPECT_EQ(wide.BoxSize0, 15);
    EXPECT_EQ(wide.BoxSize1, 15);
    EXPECT_EQ(wide.VariantCount, 2);
    EXPECT_EQ(wide.ConnectionStyle, 1);
    EXPECT_EQ(wide.StyleEntry2, 255);
}

// --- power points ------------------------------------------------------------

TEST(PowerPoint, WideningSetsTheFiveAddedFields)
{
    // Byte i holds i + 1, so RecordIndex, stored at byte 5, reads 6. MapY is taken from bytes 17
    // and 18, the last two of the packed record.
    const PowerPointPacked packed = counting<19>(1);
    POWERPOINT wide = filled<POWERPOINT>(0x77);
    widen(packed, wide);
    EXPECT_EQ(wide.Reserved14, 120.0f);
    // 0x42F00000 is the bit pattern of 120.0f. Offset 56 is the first wide byte behind MapY, so
    // this also fixes where the added fields begin.
    EXPECT_EQ(le::loadU32(encodeWide(wide).data() + 56), 0x42F00000u);
    EXPECT_EQ(wide.Reserved15, 0);
    EXPECT_EQ(wide.Reserved18, 0);
    EXPECT_EQ(wide.RecordIndex, 6);
    EXPECT_EQ(wide.MapY, le::loadI16(packed.data() + 17));
}

TEST(PowerPoint, NarrowingDropsTheAddedFields)
{
    POWERPOINT wide{};
    wide.PowerType = 3;
    wide.Rung = 12;
    wide.MapY = -5;
    wide.Reserved14 = 1.0f;
    wide.Reserved18 = 99;
    PowerPointPacked packed;
    // The fill makes the zeros checked at 3, 9 and 12 meaningful: narrow has to write single-byte
    // fields even when they are zero, not leave the old 0xEE there.
    packed.fill(0xEE);
    narrow(wide, packed);
    EXPECT_EQ(packed[0], 3);
    EXPECT_EQ(le::loadI16(packed.data() + 10), 12);
    EXPECT_EQ(le::loadI16(packed.data() + 17), -5);
    for (size_t i : {3u, 9u, 12u}) EXPECT_EQ(packed[i], 0) << i;
}

// --- old cells -------------------------------------------------------------------

TEST(OldCells, FortyTwoByteCellMovesItsFields)
{
    // The signed, float and NaN cases are then written over the counted bytes. The other fields
    // keep values that name their old offset, such as 0x12 for LTLine at byte 2.
    OldCell42 old = counting<42>(0x10);
    le::storeI16(old.data() + 0, -4);
    le::storeI16(old.data() + 26, -2);      // run state
    le::storeF32(old.data() + 34, 2.5f);
    le::storeU32(old.data() + 38, 0x7FA00001);
    LadIndexPacked cell;
    cell.fill(0xC3);
    convertOldCell42(old, cell);

    LADINDEX wide{};
    widen(cell, wide);
    EXPECT_EQ(wide.SymbolCode, -4);
    EXPECT_EQ(wide.LTLine, 0x12);
    EXPECT_EQ(wide.RBLine, 0x13);
    EXPECT_EQ(wide.LineCode, 0x14);
    // Old byte 5 is ShortBits, but byte 5 of the current cell is LineStyleBits. From here on the
    // fields move to higher offsets, and a plain block copy would put them in the wrong places.
    EXPECT_EQ(wide.ShortBits, 0x15);
    EXPECT_EQ(wide.Reserved12, 0x1B);
    EXPECT_EQ(wide.WireIdText1, le::loadI16(old.data() + 12));
    EXPECT_EQ(wide.AssignmentLink, le::loadI16(old.data() + 22));
    EXPECT_EQ(wide.Enabled, 0x28);
    EXPECT_EQ(wide.Rotated, 0x29);
    EXPECT_EQ(wide.RunState, -2);
    EXPECT_EQ(wide.Defective, 0x2C);
    EXPECT_EQ(wide.Frame, 0x2D);
    EXPECT_EQ(wide.Highlight, 0x2E);
    EXPECT_EQ(wide.SelectionGroup, le::loadI16(old.data() + 31));
    EXPECT_EQ(wide.MapState, 0x31);
    EXPECT_EQ(le::floatBits(wide.Property1), le::floatBits(2.5f));
    EXPECT_EQ(le::floatBits(wide.Property2), 0x7FA00001u);
    // The 42-byte cell has no source for these three, so the converter must clear them itself;
    // otherwise the 0xC3 fill would show through.
    EXPECT_EQ(wide.BitProperty, 0);
    EXPECT_EQ(wide.SoundEffectIndex, 0);
    EXPECT_EQ(wide.WireStyle6, 0);

    // Not touched: LineStyleBits, DeviceGroup and the words at 57 and 59.
    for (size_t i : {5u, 25u, 26u, 57u, 58u, 59u, 60u}) EXPECT_EQ(cell[i], 0xC3) << i;
}

TEST(OldCells, FiftySevenByteCellCopiesSharedFieldsInPlace)
{
    // The old bytes run from 0x40 to 0x78, so none equals 0 or 0xC3. Copied, cleared and untouched
    // bytes can therefore not be mistaken for one another.
    const OldCell57 old = counting<57>(0x40);
    LadIndexPacked cell;
    cell.fill(0xC3);
    convertOldCell57(old, cell);
    for (size_t i = 0; i < 61; ++i) {
        SCOPED_TRACE(i);
        if (i == 5)
            EXPECT_EQ(cell[i], 0xC3); // LineStyleBits is not copied
        else if (i == 39 || i == 40 || i >= 49)
            EXPECT_EQ(cell[i], 0);
        else
            EXPECT_EQ(cell[i], old[i]);
    }
}

// --- old symbols and primitives --------------------------------------------------

TEST(OldSymbols, HundredSymbolMovesToTheCurrentOffsets)
{
    // Setting6 is inserted at 177, so the two 32-bit values behind it move up by two. Twelve new
    // bytes from 187 to 198 are cleared, and the last old byte, 185, lands at 199: 186 + 2 + 12 =
    // 200 bytes.
    const LadSymbol100 old = counting<186>(1);
    LadSymbolPacked symbol;
    symbol.fill(0xC3);
    convertLadSymbol100(old, symbol);
    for (size_t i = 0; i < 177; ++i) ASSERT_EQ(symbol[i], old[i]) << i;
    EXPECT_EQ(le::loadI16(symbol.data() + 177), 0); // Setting6
    EXPECT_EQ(le::loadI32(symbol.data() + 179), le::loadI32(old.data() + 177));
    EXPECT_EQ(le::loadI32(symbol.data() + 183), le::loadI32(old.data() + 181));
    EXPECT_EQ(le::loadI32(symbol.data() + 187), 0);
    EXPECT_EQ(le::loadF32(symbol.data() + 191), 0.0f);
    EXPECT_EQ(le::loadU32(symbol.data() + 195), 0u);
    EXPECT_EQ(symbol[199], old[185]);
}

TEST(OldSymbols, V12PrimitiveKeepsItsFlowBitsByte)
{
    const SymbolDrawingObjectV12 old = counting<26>(1);
    SymbolDrawingObjectPacked primitive;
    primitive.fill(0xC3);
    convertV12ToSymbolDrawingObject(old, primitive);
    EXPECT_EQ(primitive[0], 1);
    EXPECT_EQ(primitive[1], 2);
    // Whatever byte 2 held before the call survives, so a caller that starts from raw memory has
    // to set it. Byte 3 is cleared, and old bytes 2 to 25 move up by two.
    EXPECT_EQ(primitive[2], 0xC3);
    EXPECT_EQ(primitive[3], 0);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(primitive[4 + i], old[2 + i]) << i;
    for (size_t i = 28; i < 36; ++i) EXPECT_EQ(primitive[i], 0) << i;
}

// --- old drawing objects -----------------------------------------------------------

DrawingObjectV11 v11Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    // Only the corners at bytes 8 to 15 are replaced; the rest keeps its counted values, so Status
    // at byte 4 reads 5 and Spare1 at byte 5 reads 6.
    DrawingObjectV11 old = counting<36>(1);
    le::storeI16(old.data() + 8, x1);
    le::storeI16(old.data() + 10, y1);
    le::storeI16(old.data() + 12, x2);
    le::storeI16(old.data() + 14, y2);
    return old;
}

TEST(OldDrawingObjects, V11ShiftMovesTheCorners)
{
    const DrawingObjectV11 old = v11Box(100, 100, 200, 200);
    DRAWINGOBJECT object = filled<DRAWINGOBJECT>(0x44);
    // Each coordinate has its own shift: X1 loses 97, Y1 95, X2 96 and Y2 94. A single common
    // offset would fail here, and the second call, with 0, must give the stored corners unchanged.
    convertV11ToDrawingObject(old, object, 1);
    EXPECT_EQ(object.X1, 3);
    EXPECT_EQ(object.Y1, 5);
    EXPECT_EQ(object.X2, 104);
    EXPECT_EQ(object.Y2, 106);
    EXPECT_EQ(object.Spare1, 6);
    EXPECT_EQ(object.Spare3, 0);
    EXPECT_EQ(object.Spare4, 0);
    EXPECT_EQ(object.Options, 0);
    EXPECT_EQ(object.Handle, 0);

    convertV11ToDrawingObject(old, object, 0);
    EXPECT_EQ(object.X1, 100);
    EXPECT_EQ(object.Y2, 200);
}

TEST(OldDrawingObjects, V12ShiftTakes95AndCarriesFields19And20)
{
    DrawingObjectV12 old = counting<44>(1);
    // Here X1 and Y2 both lose 95, unlike the V11 case: 100 becomes 5 and -1 becomes -96.
    le::storeI16(old.data() + 8, 100);
    le::storeI16(old.data() + 14, -1);
    DRAWINGOBJECT object = filled<DRAWINGOBJECT>(0x44);
    convertV12ToDrawingObject(old, object, 1);
    EXPECT_EQ(object.X1, 5);
    EXPECT_EQ(object.Y2, -96);
    EXPECT_EQ(object.Spare3, le::loadI32(old.data() + 36));
    EXPECT_EQ(object.Spare4, le::loadI32(old.data() + 40));
    // The 44-byte layout ends with Spare4 at byte 40, so Options and Handle have no source and
    // must be cleared.
    EXPECT_EQ(object.Options, 0);
    EXPECT_EQ(object.Handle, 0);
}

TEST(OldDrawingObjects, NarrowingToV11KeepsFields1To18)
{
    DRAWINGOBJECT object{};
    // Flags goes into a word and Status into a byte, so 0x12345 keeps 0x2345 and 258 keeps 2.
    // FillColor is 32 bits wide in both layouts and keeps its sign.
    object.Flags = 0x12345;
    object.Status = 258;
    object.X1 = -7;
    object.FillColor = -255;
    object.Handle = 42;
    DrawingObjectV11 old;
    old.fill(0xEE);
    convertDrawingObjectToV11(object, old);
    EXPECT_EQ(le::loadU16(old.data() + 0), 0x2345);
    EXPECT_EQ(old[4], 2);
    EXPECT_EQ(le::loadI16(old.data() + 8), -7);
    EXPECT_EQ(le::loadI32(old.data() + 32), -255);

    DRAWINGOBJECT back = filled<DRAWINGOBJECT>(0x44);
    convertV11ToDrawingObject(old, back, 0);
    EXPECT_EQ(back.Flags, 0x2345);
    EXPECT_EQ(back.X1, -7);
    EXPECT_EQ(back.Handle, 0);
}

TEST(OldDrawingObjects, SymbolDrawEditV11LeavesField4AndTheLastFourAlone)
{
    const DrawingObjectV11 old = v11Box(10, 20, 30, 40);
    DRAWINGOBJECT object = filled<DRAWINGOBJECT>(0x44);
    // Unlike convertV11ToDrawingObject, this takes no shift, does not read byte 5 into Spare1 and
    // does not clear the trailing fields. The caller's object must already hold usable values
    // there.
    shortToLongSymbolDrawEditV11(old, object);
    EXPECT_EQ(object.Status, 5);
    EXPECT_EQ(object.ObjectType, 7);
    EXPECT_EQ(object.X1, 10);
    EXPECT_EQ(object.Spare1, 0x44444444);
    EXPECT_EQ(object.Spare3, 0x44444444);
    EXPECT_EQ(object.Handle, 0x44444444);

    // If Spare1 were narrowed, 9 would appear in byte 5. It stays 0xEE, so the caller has to fill
    // that byte of the packed record.
    object.Spare1 = 9;
    object.X2 = 77;
    DrawingObjectV11 back;
    back.fill(0xEE);
    longToShortSymbolDrawEditV11(object, back);
    EXPECT_EQ(back[5], 0xEE);
    EXPECT_EQ(le::loadI16(back.data() + 12), 77);
    EXPECT_EQ(back[4], 5);
}

} // namespace
} // namespace rw
