/*
 * Builds the record of one ladder cell from up to two engine reads: the cell's own entry and, when
 * its symbol code is positive, the symbol entry that code names. Texts become strings of a fixed
 * width, the other fields are copied one by one. GetCellContext returns a fresh record, while
 * currentCellContext hands out one shared record that stays as its callers leave it.
 */
#include "app/display/cell_context.h"

#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <cstring>
#include <string_view>

namespace relaywright {

namespace {

constexpr size_t kDescriptionWidth = 56, kNameWidth = 32, kTextWidth = 40;

// The field's text up to its terminator, blank-padded to `width`.
std::string paddedText(const char* field, size_t size, size_t width)
{
    // strnlen stops at the field's end, so a full field without a terminator is not read past its
    // size. A five-letter text at width 32 gets 27 blanks; a longer one is cut.
    std::string text(field, strnlen(field, size));
    text.resize(width, ' ');
    return text;
}

void copySymbolEntry(const rw::LADSYMBOL& symbol, CellContext& context)
{
    context.libraryDescription = paddedText(symbol.LibraryName, sizeof symbol.LibraryName, kDescriptionWidth);
    context.symbolName = paddedText(symbol.SymbolName, sizeof symbol.SymbolName, kNameWidth);
    context.classType = symbol.ClassType;
    context.symbolClass = symbol.Class;
    context.firstDrawPrimitive = symbol.FirstDrawRange;
    context.mapValue = symbol.MapValue;
    context.text1 = paddedText(symbol.Text1, sizeof symbol.Text1, kTextWidth);
    context.text2 = paddedText(symbol.Text2, sizeof symbol.Text2, kTextWidth);
    // The order matters: option() reads numbers[3], which is Setting2 after the two stamp halves
    // and Setting1.
    const int32_t numbers[11] = {rw::le::loadI32(symbol.Stamp), rw::le::loadI32(symbol.Stamp + 4), symbol.Setting1,
                                 symbol.Setting2, symbol.Setting3, symbol.Setting4, symbol.Setting5, symbol.Setting6,
                                 symbol.Value1, symbol.Value2, symbol.Value3};
    std::memcpy(context.numbers, numbers, sizeof numbers);
    context.amperageRating = symbol.AmperageRating;
    context.version = symbol.Version;
}

void copyCellFields(const rw::LADINDEX& cell, CellContext& context)
{
    context.leftTopLine = cell.LTLine;
    context.rightBottomLine = cell.RBLine;
    context.lineStyleFlags = cell.LineStyleBits;
    context.idBox3Text = cell.WireIdText1;
    context.idBox4Text = cell.WireIdText2;
    context.idBox1Text = cell.IdBoxText1;
    context.idBox2Text = cell.IdBoxText2;
    context.descriptionText = cell.DescriptionText;
    context.assignment = cell.AssignmentLink;
    context.group = cell.DeviceGroup;
    context.enabled = cell.Enabled;
    context.orientation = cell.Rotated;
    context.simulationState = cell.RunState;
    // Two values packed in one: 43 gives defectValue() 43 & 7 = 3 and maintainedValue() 43 >> 3 =
    // 5.
    context.defectByte = cell.Defective;
    context.frame = cell.Frame;
    context.cellByte38 = cell.MapState;
    context.bitProperty = static_cast<int16_t>(cell.BitProperty);
    context.property1 = cell.Property1;
    context.property2 = cell.Property2;
    context.labelLock = cell.WireLabelFlags;
}

} // namespace

CellContext GetCellContext(int32_t rung, int32_t plane, int32_t column)
{
    CellContext context;
    // A cell with code 0, -1 or -4 skips the symbol read, so these blanks give its texts their
    // full width.
    context.libraryDescription.assign(kDescriptionWidth, ' ');
    context.symbolName.assign(kNameWidth, ' ');
    context.text1.assign(kTextWidth, ' ');
    context.text2.assign(kTextWidth, ' ');
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    context.symbolReference = cell.SymbolCode;
    if (cell.SymbolCode > 0) {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
        copySymbolEntry(symbol, context);
    }
    copyCellFields(cell, context);
    return context;
}

CellContext& currentCellContext()
{
    // Until it is first filled its texts are empty, not blank-padded.
    static CellContext context;
    return context;
}

} // namespace relaywright
