/*
 * Keeps display geometry, symbol sizes, text styles and symbol line codes in tables private to
 * this code, and copies whole records between them and the caller. The upper-case setters and
 * getters go through one store and one load helper, which skip an index the table doesn't have.
 * Model code instead takes pointers or references to the live records, so what it writes there is
 * what the next getter returns. Three of the tables get their bounds from the set-up routine,
 * which has to run before records are stored; the line codes are dimensioned elsewhere. The last
 * routine keeps no state and works out the extent of a drawing object.
 */
#include "engine/model/display_context.h"

#include "engine/display/crossover_options.h"
#include "engine/display/packed_polygon.h"
#include "engine/model/constants.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <algorithm>
#include <array>

namespace rw16 {
namespace {

constexpr int32_t kLastDisplayEntry = 2;
// Must match the number of TextStyleKind enumerators, since a kind's value is used unchecked as an
// array index: Description is 0, WireId 1, TerminalId 2.
constexpr size_t kTextStyleKinds = 3;

EngineArray<rw::DisplayRecord> displayRecords;
EngineArray<rw::SymbolSize> symbolSizes;
std::array<EngineArray<rw::FONTOPTIONS>, kTextStyleKinds> windowTextStyles;
// One style per kind with no window index, so a store here can't miss; the braces give the styles
// defined contents before the first one arrives.
std::array<rw::FONTOPTIONS, kTextStyleKinds> textStylesAt100{};
EngineArray<rw::LINECODE> lineCodeTable;

size_t styleIndex(TextStyleKind kind) { return static_cast<size_t>(kind); }

// An index outside the table drops the record without telling the caller: entry 3 of the display
// records, dimensioned 0 to 2, changes nothing.
template <typename T>
void storeRecord(EngineArray<T>& table, int32_t index, const T& record)
{
    if (T* slot = table.at(index)) *slot = record;
}

// For an index outside the table the caller's record keeps what it held, so a caller that can't be
// sure of the index must preset it.
template <typename T>
void loadRecord(const EngineArray<T>& table, int32_t index, T& record)
{
    if (const T* slot = table.at(index)) record = *slot;
}

// The member pointer selects the field, so the one-line getters share a single range check. A
// missing entry reads as 0, which can't be told from a stored 0.
int32_t displayField(int32_t entry, int32_t rw::DisplayRecord::*field)
{
    const rw::DisplayRecord* record = displayRecords.at(entry);
    return record ? record->*field : 0;
}

int32_t symbolSizeField(int32_t entry, int32_t rw::SymbolSize::*field)
{
    const rw::SymbolSize* record = symbolSizes.at(entry);
    return record ? record->*field : 0;
}

// Widens the box to hold the point; a bound moves only when the point lies
// strictly outside it.
void widenBox(int32_t x, int32_t y, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    // Each bound is tested on its own, so a box may start inverted: with left 1000 and right
    // -1000, a point at x 40 sets both to 40.
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

} // namespace

void setUpDisplayContext()
{
    displayRecords.dim(0, kLastDisplayEntry);
    symbolSizes.dim(0, kLastDisplayEntry);
    for (auto& styles : windowTextStyles) styles.dim(0, kLastWindow);
}

rw::DisplayRecord* displayRecord(int32_t entry) { return displayRecords.at(entry); }
rw::SymbolSize* symbolSize(int32_t entry) { return symbolSizes.at(entry); }

// The table hold steps the window up from 0 until this returns nullptr, so the null past the last
// window is what ends its loop.
rw::FONTOPTIONS* textStyle(TextStyleKind kind, int32_t window) { return windowTextStyles[styleIndex(kind)].at(window); }
rw::FONTOPTIONS& textStyleAt100(TextStyleKind kind) { return textStylesAt100[styleIndex(kind)]; }

// Handed out by reference because the class data reader sets the bounds; the numbers that the
// line-code getter and setter accept follow from them.
EngineArray<rw::LINECODE>& lineCodes() { return lineCodeTable; }

} // namespace rw16

using namespace rw16;

// Display geometry and symbol sizes take the record first, then the entry.
void SETDLLDISPLAYSTRUCTURE(const rw::DisplayRecord& record, int32_t entry)
{
    storeRecord(displayRecords, entry, record);
}
void GETDLLDISPLAYSTRUCTURE(rw::DisplayRecord& record, int32_t entry) { loadRecord(displayRecords, entry, record); }
void SETDLLSYMBOLSIZESTRUCTURE(const rw::SymbolSize& record, int32_t entry)
{
    storeRecord(symbolSizes, entry, record);
}
void GETDLLSYMBOLSIZESTRUCTURE(rw::SymbolSize& record, int32_t entry) { loadRecord(symbolSizes, entry, record); }

int32_t GETDISPLAYCELLSIZEX(int32_t entry) { return displayField(entry, &rw::DisplayRecord::CellSizeX); }
int32_t GETDISPLAYCELLSIZEY(int32_t entry) { return displayField(entry, &rw::DisplayRecord::CellSizeY); }
int32_t GETDISPLAYTOTALSIZEX(int32_t entry) { return displayField(entry, &rw::DisplayRecord::TotalSizeX); }
int32_t GETDISPLAYTOTALSIZEY(int32_t entry) { return displayField(entry, &rw::DisplayRecord::TotalSizeY); }
int32_t GETDISPLAYLEFTMARGIN(int32_t entry) { return displayField(entry, &rw::DisplayRecord::LeftMargin); }
int32_t GETDISPLAYUPPERMARGIN(int32_t entry) { return displayField(entry, &rw::DisplayRecord::UpperMargin); }
int32_t GETDISPLAYRIGHTMARGIN(int32_t entry) { return displayField(entry, &rw::DisplayRecord::RightMargin); }
int32_t GETDISPLAYLOWERMARGIN(int32_t entry) { return displayField(entry, &rw::DisplayRecord::LowerMargin); }
int32_t GETDISPLAYOVERLAPSIZE(int32_t entry) { return displayField(entry, &rw::DisplayRecord::OverlapSize); }
int32_t GETSYMBOLSIZE(int32_t entry) { return symbolSizeField(entry, &rw::SymbolSize::BoxSize); }
int32_t GETSYMBOLHORIZLINE(int32_t entry) { return symbolSizeField(entry, &rw::SymbolSize::HorizontalLineLength); }
int32_t GETSYMBOLVERTLINE(int32_t entry) { return symbolSizeField(entry, &rw::SymbolSize::VerticalLineLength); }

// Per-window text styles take the window first.
void SETDLLDESCRIPTIONSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record)
{
    storeRecord(windowTextStyles[styleIndex(TextStyleKind::Description)], window, record);
}
void GETDLLDESCRIPTIONSTRUCTURE(int32_t window, rw::FONTOPTIONS& record)
{
    loadRecord(windowTextStyles[styleIndex(TextStyleKind::Description)], window, record);
}
void SETDLLWIREIDSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record)
{
    storeRecord(windowTextStyles[styleIndex(TextStyleKind::WireId)], window, record);
}
void GETDLLWIREIDSTRUCTURE(int32_t window, rw::FONTOPTIONS& record)
{
    loadRecord(windowTextStyles[styleIndex(TextStyleKind::WireId)], window, record);
}
void SETDLLTERMINALIDSTRUCTURE(int32_t window, const rw::FONTOPTIONS& record)
{
    storeRecord(windowTextStyles[styleIndex(TextStyleKind::TerminalId)], window, record);
}
void GETDLLTERMINALIDSTRUCTURE(int32_t window, rw::FONTOPTIONS& record)
{
    loadRecord(windowTextStyles[styleIndex(TextStyleKind::TerminalId)], window, record);
}

// Replaces the reference style alone; the per-window styles stay as they are until they are stored
// themselves.
void SETDLLDESCRIPTIONZOOM100STRUCTURE(const rw::FONTOPTIONS& record)
{
    textStyleAt100(TextStyleKind::Description) = record;
}
void GETDLLDESCRIPTIONZOOM100STRUCTURE(rw::FONTOPTIONS& record)
{
    record = textStyleAt100(TextStyleKind::Description);
}
void SETDLLWIREIDZOOM100STRUCTURE(const rw::FONTOPTIONS& record) { textStyleAt100(TextStyleKind::WireId) = record; }
void GETDLLWIREIDZOOM100STRUCTURE(rw::FONTOPTIONS& record) { record = textStyleAt100(TextStyleKind::WireId); }
void SETDLLTERMINALIDZOOM100STRUCTURE(const rw::FONTOPTIONS& record)
{
    textStyleAt100(TextStyleKind::TerminalId) = record;
}
void GETDLLTERMINALIDZOOM100STRUCTURE(rw::FONTOPTIONS& record)
{
    record = textStyleAt100(TextStyleKind::TerminalId);
}

void GETSYMBOLLINECODESTRUCTURE(rw::LINECODE& record, int32_t lineCode) { loadRecord(lineCodeTable, lineCode, record); }
void SETSYMBOLLINECODESTRUCTURE(const rw::LINECODE& record, int32_t lineCode)
{
    storeRecord(lineCodeTable, lineCode, record);
}

// The options are held outside this context and converted into the caller's wider record, not
// copied whole like the others.
void GETDLLXOVERSTRUCTURE(rw::CrossoverOptionsWide& record) { rw::widen(crossoverOptions(), record); }

// A polyline's points are packed into its eight coordinate fields; a point
// object has only its first point; every other type its two corners.
void GETOBJECTBOUNDARIES(const rw::DRAWINGOBJECT& object, int32_t& left, int32_t& top, int32_t& right,
                         int32_t& bottom)
{
    // The box is only ever widened, so the caller must set starting bounds and can pass the same
    // four variables for object after object to get their common extent.
    if (object.ObjectType == kPolylineObject) {
        PolylinePoints points;
        // Only the first count points are read; a count of 0 leaves the box untouched.
        const int32_t count = unpackPolygon(objectPolygon(object), points);
        for (int32_t i = 0; i < count; ++i)
            widenBox(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y, left, top, right, bottom);
        // Going on would take the packed coordinate fields for plain corners and spoil the box.
        return;
    }
    // The corners may come in either order: a box of 10, 10, 50, 50 (left, top, right, bottom)
    // with corners (60, 20) and (5, 30) becomes 5, 10, 60, 50.
    widenBox(object.X1, object.Y1, left, top, right, bottom);
    if (object.ObjectType != kPointObject) widenBox(object.X2, object.Y2, left, top, right, bottom);
}
