// The exported converters reach the record codecs with source and target in
// the documented order.

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The packed cell keeps 16 bits of the symbol code and 8 of Enabled: 70000 - 65536 = 4464 and 300
// - 256 = 44. Larger values wrap without an error.
TEST(RecordConverterExports, CellRoundTripsAndNarrowsToTheLowBits)
{
    rw::LADINDEX wide{};
    wide.SymbolCode = 70000;
    wide.Enabled = 300;
    wide.WireStyle6 = 9;
    rw::LadIndexPacked packed{};
    LONGTOSHORTLADINDEX(wide, packed);

    rw::LADINDEX back{};
    SHORTTOLONGLADINDEX(packed, back);
    EXPECT_EQ(back.SymbolCode, 4464);
    EXPECT_EQ(back.Enabled, 44);
    EXPECT_EQ(back.WireStyle6, 9);
}

// The packed label holds two characters, so "ab" is lost and widening fills with blanks, not
// zeros.
TEST(RecordConverterExports, TransformerLabelsWidenToFourCharacters)
{
    rw::XFMR wide{};
    std::memcpy(wide.Label3, "X1ab", 4);
    rw::XfmrPacked packed{};
    LONGTOSHORTXFMR(wide, packed);
    rw::XFMR back{};
    SHORTTOLONGXFMR(packed, back);
    EXPECT_EQ(std::string(back.Label3, 4), "X1  ");
}

TEST(RecordConverterExports, OldPowerPointGetsItsDefaultFloat)
{
    rw::PowerPointPacked packed{};
    packed[0] = 2;
    rw::POWERPOINT wide{};
    SHORTTOLONGPOWERPOINT(packed, wide);
    EXPECT_EQ(wide.PowerType, 2);
    // The old record has no such value, so the converter supplies 120 instead of leaving the zero.
    EXPECT_EQ(wide.Reserved14, 120.0f);
}

TEST(RecordConverterExports, OldDrawingObjectsShiftOnlyWithTheFlag)
{
    rw::DrawingObjectV11 v11{};
    rw::le::storeI16(v11.data() + 8, 100);
    rw::le::storeI16(v11.data() + 10, 100);
    rw::DRAWINGOBJECT object{};
    // With the flag 1 the stored 100 becomes 3 in X1 and 5 in Y1; with 0 it is taken over
    // unchanged, replacing the earlier 3.
    CONVERTV11TODRAWINGOBJECTSTRUCTURE(v11, object, 1);
    EXPECT_EQ(object.X1, 3);
    EXPECT_EQ(object.Y1, 5);
    CONVERTV11TODRAWINGOBJECTSTRUCTURE(v11, object, 0);
    EXPECT_EQ(object.X1, 100);

    rw::DrawingObjectV12 v12{};
    rw::le::storeI16(v12.data() + 12, 200);
    CONVERTV12TODRAWINGOBJECTSTRUCTURE(v12, object, 1);
    EXPECT_EQ(object.X2, 105);

    rw::DrawingObjectV11 narrowed{};
    CONVERTDRAWINGOBJECTTOV11STRUCTURE(object, narrowed);
    // Narrowing does not undo the shift: X2 was 200 in the file record and stays 105.
    EXPECT_EQ(rw::le::loadI16(narrowed.data() + 12), 105);
}

TEST(RecordConverterExports, OldSymbolAndPrimitiveConvertIntoPackedRecords)
{
    rw::LadSymbol100 old{};
    old[185] = 7;
    rw::LadSymbolPacked symbol{};
    CONVERTLADSYMBOL100STRUCTURE(old, symbol);
    rw::LADSYMBOL wide{};
    // The packed symbol is a byte record, so a second conversion widens it before the field can be
    // checked by name.
    SHORTTOLONGLADSYMBOL(symbol, wide);
    EXPECT_EQ(wide.MapValue, 7);

    rw::SymbolDrawingObjectV12 primitiveV12{};
    primitiveV12[0] = 3;
    rw::SymbolDrawingObjectPacked primitive{};
    CONVERTV12TOSYMBOLDRAWINGOBJECTSTRUCTURE(primitiveV12, primitive);
    rw::SYMBOLDRAWINGOBJECT primitiveWide{};
    SHORTTOLONGSYMBOLDRAWINGOBJECT(primitive, primitiveWide);
    EXPECT_EQ(primitiveWide.Kind, 3);
}

} // namespace
