/*
 * Owns three tables that refer to each other by index: a symbol names its first draw range, and a
 * range names the first and last of its primitives. Ladder cells in turn refer to symbols by
 * number. Deleting a symbol therefore closes the gap in all three tables and corrects the indexes
 * that pointed past it, in the ranges, the symbols and the cells. The exported functions give
 * access to single entries and fields, with indexes checked by the table lookup.
 */
#include "engine/model/symbol_table.h"

#include "engine/model/class_data_file.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace rw16 {

namespace {

using O = rw::LadSymbolOffset;

// `constinit` makes the compiler reject any initialiser that would run at start-up, so the tables
// can be used from the start-up code of other modules.
constinit EngineArray<rw::LadSymbolPacked> symbols;
constinit EngineArray<rw::SymbolDrawingObjectPacked> primitives;
constinit EngineArray<rw::PTRRANGE> ranges;

rw::LadSymbolPacked* usedSymbol(int32_t n) { return n >= 1 ? symbols.at(n) : nullptr; }

// The view points into the entry and includes its padding, so it must not outlive a resize or
// erase of the table, and comparisons have to ignore trailing blanks.
std::string_view textField(const rw::LadSymbolPacked& entry, size_t offset, size_t length)
{
    return {reinterpret_cast<const char*>(entry.data() + offset), length};
}

// The number of primitives of the ranges first..first+count-1: every range
// whose first index is above 0 adds last - first + 1.
int32_t primitivesInRanges(int32_t first, int32_t count)
{
    // Ranges 5..7 and 8..8 give 3 + 1 = 4. A range with First 0 adds nothing, and neither does one
    // whose Last lies below its First.
    int32_t total = 0;
    for (int32_t r = first; r < first + count; ++r) {
        const rw::PTRRANGE* range = ranges.at(r);
        if (range && range->First > 0) total += std::max(0, range->Last - range->First + 1);
    }
    return total;
}

void lowerRangesFrom(int32_t first, int32_t by)
{
    // Starting no lower than the table's lower bound keeps each index inside the table, which is
    // why the entry is used without a null test.
    for (int32_t r = std::max(first, ranges.lower()); r <= ranges.upper(); ++r) {
        rw::PTRRANGE* range = ranges.at(r);
        range->First = static_cast<int16_t>(range->First - by);
        range->Last = static_cast<int16_t>(range->Last - by);
    }
}

void lowerFirstDrawRangesAbove(int32_t range, int32_t by)
{
    for (rw::LadSymbolPacked& entry : symbols) {
        // The entries are packed bytes, so the 16-bit value is loaded and stored through the codec
        // rather than through a pointer that might be misaligned.
        const int16_t first = rw::le::loadI16(entry.data() + O::FirstDrawRange);
        if (first > range) rw::le::storeI16(entry.data() + O::FirstDrawRange, static_cast<int16_t>(first - by));
    }
}

// After symbol 4 is deleted a cell with code 6 must say 5, while codes up to 3 stay. Cells that
// hold the deleted number itself are not changed here.
void lowerCellSymbolCodesAbove(int32_t symbol)
{
    const DiagramExtent extent = scanExtent();
    for (int32_t r = 1; r <= extent.rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= extent.columns; ++c) {
                PackedCell* cell = ladderCell(r, p, c);
                if (!cell) continue;
                const int32_t code = cellValue(*cell, cellfield::kSymbolCode);
                if (code > symbol) setCellValue(*cell, cellfield::kSymbolCode, code - 1);
            }
}

// A missing entry reads as 0 here, whereas `symbolClassTypeOf` and `symbolClassOf` answer -1, so
// the two kinds of lookup are not interchangeable.
int32_t byteField(int32_t n, size_t offset)
{
    const rw::LadSymbolPacked* entry = symbols.at(n);
    return entry ? (*entry)[offset] : 0;
}

// Only the low 8 bits are kept: 300 is stored as 44.
void setByteField(int32_t n, size_t offset, int32_t value)
{
    if (rw::LadSymbolPacked* entry = symbols.at(n)) (*entry)[offset] = static_cast<uint8_t>(value);
}

template <class Field> int32_t rangeField(int32_t n, Field field)
{
    const rw::PTRRANGE* range = ranges.at(n);
    return range ? range->*field : 0;
}

template <class Field> void setRangeField(int32_t n, Field field, int32_t value)
{
    if (rw::PTRRANGE* range = ranges.at(n)) range->*field = static_cast<int16_t>(value);
}

} // namespace

EngineArray<rw::LadSymbolPacked>& symbolTable() { return symbols; }
EngineArray<rw::SymbolDrawingObjectPacked>& symbolPrimitives() { return primitives; }
EngineArray<rw::PTRRANGE>& drawRanges() { return ranges; }

int32_t symbolClassTypeOf(int32_t symbol)
{
    const rw::LadSymbolPacked* entry = usedSymbol(symbol);
    return entry ? (*entry)[O::ClassType] : -1;
}

int32_t symbolClassOf(int32_t symbol)
{
    const rw::LadSymbolPacked* entry = usedSymbol(symbol);
    return entry ? (*entry)[O::Class] : -1;
}

int32_t symbolSettingWord(int32_t symbol, int32_t word)
{
    const rw::LadSymbolPacked* entry = usedSymbol(symbol);
    if (!entry || word < 1 || word > 6) return 0;
    // Each word takes 2 bytes, so word 3 lies 4 bytes after the first setting; the value is
    // signed.
    return rw::le::loadI16(entry->data() + O::Setting1 + 2 * static_cast<size_t>(word - 1));
}

int32_t symbolFirstDrawRange(int32_t symbol)
{
    const rw::LadSymbolPacked* entry = symbols.at(symbol);
    return entry ? rw::le::loadI16(entry->data() + O::FirstDrawRange) : 0;
}

int32_t findLoadedSymbol(std::string_view library, std::string_view name)
{
    for (int32_t i = 1; i <= symbols.upper(); ++i) {
        const rw::LadSymbolPacked& entry = *symbols.at(i);
        if (rw::codepage::equalsNoCaseTrimmed(textField(entry, O::LibraryName, O::LibraryNameLength), library) &&
            rw::codepage::equalsNoCaseTrimmed(textField(entry, O::SymbolName, O::SymbolNameLength), name))
            return i;
    }
    return 0;
}

// With a first range of 5 and a class of 2 frames, ranges 5..8 go. If they cover primitives
// 10..15, those 6 are erased, ranges from 9 on are lowered by 6, and symbols whose first range is
// above 5 are lowered by 4. The first range and the class are read at the start, because erasing
// the symbol loses them.
void deleteSymbol(int32_t symbol)
{
    if (!usedSymbol(symbol)) return;
    const int32_t firstRange = symbolFirstDrawRange(symbol);
    // A symbol whose ranges lie outside the table has none to remove.
    const int32_t rangeCount =
        ranges.at(firstRange) ? 2 * std::max(0, classMaxFrames(symbolClassOf(symbol))) : 0;
    const int32_t firstPrimitive = rangeField(firstRange, &rw::PTRRANGE::First);
    // The primitives are taken as one unbroken block that starts at the First of the symbol's
    // first range; a negative start removes none.
    const int32_t primitiveCount = firstPrimitive >= 0 ? primitivesInRanges(firstRange, rangeCount) : 0;

    primitives.erase(firstPrimitive, primitiveCount);
    // Must come before the ranges are erased, since the start index counts in the old numbering.
    lowerRangesFrom(firstRange + rangeCount, primitiveCount);
    ranges.erase(firstRange, rangeCount);
    symbols.erase(symbol, 1);
    lowerFirstDrawRangesAbove(firstRange, rangeCount);
    lowerCellSymbolCodesAbove(symbol);
}

// Other modules reach these lookups through the model services; the sound channel check, for one,
// asks for the class type there, so this has to run before it.
void installSymbolServices()
{
    modelServices().symbolClassType = symbolClassTypeOf;
    modelServices().symbolClass = symbolClassOf;
    modelServices().classMaxFrames = classMaxFrames;
}

void setUpSymbolTable() { installSymbolServices(); }

} // namespace rw16

using namespace rw16;

void SIZELADSYMBOLARRAY(int32_t n, int32_t keep) { sizeTable(symbolTable(), n, keep != 0); }
int32_t GETUBLADSYMBOL() { return symbolTable().upper(); }

// Converts the packed entry into the caller's wider structure; with an index outside the table the
// structure keeps its contents.
void GETLADSYMBOLSTRUCTURE(int32_t n, rw::LADSYMBOL& symbol)
{
    if (const rw::LadSymbolPacked* entry = symbolTable().at(n)) rw::widen(*entry, symbol);
}

void SETLADSYMBOLSTRUCTURE(int32_t n, const rw::LADSYMBOL& symbol)
{
    if (rw::LadSymbolPacked* entry = symbolTable().at(n)) rw::narrow(symbol, *entry);
}

int32_t GETLADSYMBOLCLASSTYPE(int32_t n) { return byteField(n, O::ClassType); }
void SETLADSYMBOLCLASSTYPE(int32_t n, int32_t value) { setByteField(n, O::ClassType, value); }
int32_t GETLADSYMBOLCLASS(int32_t n) { return byteField(n, O::Class); }
void SETLADSYMBOLCLASS(int32_t n, int32_t value) { setByteField(n, O::Class, value); }
int32_t GETLADSYMBOLMAPVALUE(int32_t n) { return byteField(n, O::MapValue); }
void SETLADSYMBOLMAPVALUE(int32_t n, int32_t value) { setByteField(n, O::MapValue, value); }
int32_t GETLADSYMBOLDRAWPTR(int32_t n) { return symbolFirstDrawRange(n); }

void SETLADSYMBOLDRAWPTR(int32_t n, int32_t value)
{
    // The index is cut to 16 bits and is not checked against the draw ranges.
    if (rw::LadSymbolPacked* entry = symbolTable().at(n))
        rw::le::storeI16(entry->data() + O::FirstDrawRange, static_cast<int16_t>(value));
}

int32_t ISSYMBOLLOADEDINLADSYMBOLARRAY(const char* library, const char* name)
{
    // A null text is searched for as an empty one.
    return findLoadedSymbol(library ? library : "", name ? name : "");
}

void DELETEDATAINLADARRAYS(int32_t n) { deleteSymbol(n); }

void SIZELADDRAWARRAY(int32_t n, int32_t keep) { sizeTable(symbolPrimitives(), n, keep != 0); }
int32_t GETUBLADDRAW() { return symbolPrimitives().upper(); }

void GETLADDRAWSTRUCTURE(int32_t n, rw::SYMBOLDRAWINGOBJECT& primitive)
{
    if (const rw::SymbolDrawingObjectPacked* entry = symbolPrimitives().at(n)) rw::widen(*entry, primitive);
}

void SETLADDRAWSTRUCTURE(int32_t n, const rw::SYMBOLDRAWINGOBJECT& primitive)
{
    if (rw::SymbolDrawingObjectPacked* entry = symbolPrimitives().at(n)) rw::narrow(primitive, *entry);
}

void SIZELADDRAWPTRSARRAY(int32_t n, int32_t keep) { sizeTable(drawRanges(), n, keep != 0); }
int32_t GETUBLADDRAWPTRS() { return drawRanges().upper(); }

void GETLADDRAWPTRSSTRUCTURE(int32_t n, rw::PTRRANGE& range)
{
    // Ranges have the same layout inside and outside, so a plain copy replaces the widening and
    // narrowing used for the other two tables.
    if (const rw::PTRRANGE* entry = drawRanges().at(n)) range = *entry;
}

void SETLADDRAWPTRSSTRUCTURE(int32_t n, const rw::PTRRANGE& range)
{
    if (rw::PTRRANGE* entry = drawRanges().at(n)) *entry = range;
}

int32_t GETLADDRAWPTRSSTART(int32_t n) { return rangeField(n, &rw::PTRRANGE::First); }
void SETLADDRAWPTRSSTART(int32_t n, int32_t value) { setRangeField(n, &rw::PTRRANGE::First, value); }
int32_t GETLADDRAWPTRSEND(int32_t n) { return rangeField(n, &rw::PTRRANGE::Last); }
void SETLADDRAWPTRSEND(int32_t n, int32_t value) { setRangeField(n, &rw::PTRRANGE::Last, value); }
