/*
 * Keeps the table of placed multi-cell symbols, the placement records of their picture objects and
 * the library picture data, and works out which ladder cells a symbol covers. blockCells defines
 * that shape, and the tests for free and highlighted blocks build on it. Picture ranges in the
 * symbol records index both the picture object set and the placement records, so objects are
 * deleted through removePictureObjects, which shortens both tables and renumbers the ranges.
 * setUpMultiCellSymbols has to run first, as it sizes the tables and installs the answers other
 * modules ask for. The functions in capitals hand all this to the main program.
 */
#include "engine/model/multicell_symbols.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"

#include <algorithm>

namespace rw16 {
namespace {

// Entry i of objectInfos belongs to object i of the symbol picture set, so whoever inserts or
// erases in one must do the same in the other.
struct MultiCellTables {
    MultiCellSymbolArray symbols;
    McsObjectInfoArray objectInfos;
    EngineArray<rw::SymbolDrawingObjectPacked> libraryPictures;
};

// Made on first use, so the set-up step may run before this file's statics.
MultiCellTables& tables()
{
    static MultiCellTables multiCell;
    return multiCell;
}

DrawingObjectArray& pictureObjects() { return *drawingObjects(kSymbolPictureObjectSet); }

// The diagram must reach one column and one rung past the block's size, because blockCells runs to
// column + width and rung + height. A block at column 3 with width 2 has horizontal cells in
// columns 3 and 4 but a vertical one in column 5, so it needs five columns. The arguments are
// 64-bit so that the sums cannot overflow.
bool fitsDiagram(int64_t rung, int64_t column, int64_t width, int64_t height)
{
    const DiagramExtent e = scanExtent();
    return e.columns >= width + 1 && e.columns >= column + width && e.rungs >= height + 1 && e.rungs >= rung + height;
}

bool isEmptyCell(CellAddress a)
{
    const PackedCell* cell = ladderCell(a);
    // A cell outside the table counts as occupied, and so does a cell that holds only a connecting
    // line.
    return cell && cellValue(*cell, cellfield::kSymbolCode) == 0 && cellValue(*cell, cellfield::kLTLine) == 0 &&
           cellValue(*cell, cellfield::kRBLine) == 0;
}

bool isHighlighted(CellAddress a)
{
    const PackedCell* cell = ladderCell(a);
    return cell && cellValue(*cell, cellfield::kHighlight) != 0;
}

// The first test that holds wins, so a one-column block's cells are "first".
int32_t positionBits(const MultiCellBlock& b, int32_t rung, int32_t column)
{
    constexpr int32_t kFirstColumn = 1 << 0, kInnerColumn = 1 << 1, kLastColumn = 1 << 2;
    constexpr int32_t kFirstRung = 1 << 3, kInnerRung = 1 << 4, kLastRung = 1 << 5;
    const int32_t columnBit = column == b.column                 ? kFirstColumn
                              : column == b.column + b.width - 1 ? kLastColumn
                                                                 : kInnerColumn;
    const int32_t rungBit = rung == b.rung                   ? kFirstRung
                            : rung == b.rung + b.height - 1 ? kLastRung
                                                             : kInnerRung;
    // One column bit and one rung bit are always set, so the result is never 0, and
    // ISCELLPARTOFMULTICELLSYMBOL can use 0 for "not part of one". The first cell of the first
    // rung gives 1 + 8 = 9.
    return columnBit | rungBit;
}

void markRange(std::vector<bool>& remove, const rw::McsObjectRange& range)
{
    // The callers size `remove` to the object table's upper bound plus one, and a usable range
    // ends at or below that bound, so the indexes below stay inside the vector.
    if (!isUsableRange(range)) return;
    for (int32_t i = range.First; i <= range.Last; ++i) remove[static_cast<size_t>(i)] = true;
}

// How many marked indexes lie below `index` (1-based), from a running count.
int32_t removedBelow(const std::vector<int32_t>& before, int32_t index)
{
    // The clamp lets an index past the end read the last entry, which is the total number removed.
    const size_t at = std::clamp<int64_t>(index, 0, static_cast<int64_t>(before.size()) - 1);
    return before[at];
}

void installMultiCellServices()
{
    // An empty table may report an upper bound below zero, which must not reach the callers as a
    // negative count.
    modelServices().multiCellSymbolCount = [] { return std::max(multiCellSymbols().upper(), int32_t{0}); };
    modelServices().multiCellSymbolBlock = [](int32_t n) {
        const rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n);
        // An unknown symbol answers a block of width 0, for which blockCells gives no cells.
        return symbol ? blockOf(*symbol) : MultiCellBlock{};
    };
    modelServices().multiCellSymbolKind = [](int32_t n) {
        const rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n);
        return symbol ? symbol->Kind : 0;
    };
    // Every text box of the pictures holds a font index, whether its range is
    // shown at the moment or not, so every one of them is renumbered.
    fontIndexUsers().multiCellSymbolObjects = [](const FontIndexVisitor& visit) {
        for (auto& o : objectRecords(pictureObjects()))
            if (o.ObjectType == kTextBoxObject) visit(o.Param1);
    };
}

} // namespace

MultiCellSymbolArray& multiCellSymbols() { return tables().symbols; }
McsObjectInfoArray& mcsObjectInfos() { return tables().objectInfos; }
EngineArray<rw::SymbolDrawingObjectPacked>& libraryPictureData() { return tables().libraryPictures; }

// Symbols are numbered from 1, so 0 and negative numbers answer null here even if the table has
// such an entry.
rw::MULTICELLSYMBOL* multiCellSymbol(int32_t n) { return n >= 1 ? multiCellSymbols().at(n) : nullptr; }

MultiCellBlock blockOf(const rw::MULTICELLSYMBOL& s) { return {s.StartRung, s.StartColumn, s.Width, s.Height}; }

// Lists the cells from the top rung down. Each rung has `width` horizontal cells, and each rung
// after the first also has width + 1 vertical ones, the lines that join it to the rung above. A
// block at rung 4, column 2 with width 2 and height 1 gives horizontal cells 2 and 3 on rung 4,
// then vertical 2 to 4 and horizontal 2 and 3 on rung 5: seven cells.
std::vector<CellAddress> blockCells(const MultiCellBlock& b)
{
    // Cut to the cell table, so a record the main program stored with a huge
    // size never makes a huge list.
    std::vector<CellAddress> cells;
    // Height 0 is valid and gives a single row of horizontal cells; only a negative height is
    // refused.
    if (b.width < 1 || b.height < 0) return cells;
    const int64_t firstRung = std::max<int64_t>(b.rung, 0), lastRung = std::min<int64_t>(int64_t{b.rung} + b.height, cellTableRungs());
    const int64_t firstColumn = std::max<int64_t>(b.column, 0);
    const int64_t lastColumn = std::min<int64_t>(int64_t{b.column} + b.width, cellTableColumns());
    auto row = [&](int64_t rung, int32_t plane, int64_t last) {
        for (int64_t c = firstColumn; c <= last; ++c) cells.push_back({int32_t(rung), plane, int32_t(c)});
    };
    for (int64_t r = firstRung; r <= lastRung; ++r) {
        if (r > b.rung) row(r, kVerticalPlane, lastColumn);
        row(r, kHorizontalPlane, std::min<int64_t>(lastColumn, int64_t{b.column} + b.width - 1));
    }
    return cells;
}

// Tells whether blockCells can list the whole block or would have to cut it at the edge of the
// table.
bool isBlockInsideTable(const MultiCellBlock& b)
{
    return b.rung >= 0 && b.column >= 0 && b.width >= 1 && b.height >= 0 &&
           int64_t{b.rung} + b.height <= cellTableRungs() && int64_t{b.column} + b.width <= cellTableColumns();
}

bool isBlockFree(int32_t rung, int32_t column, int32_t width, int32_t height)
{
    // A start below 1 is moved to 1 before the test, so the answer is about the moved block and
    // not the one passed in.
    rung = std::max(rung, int32_t{1});
    column = std::max(column, int32_t{1});
    if (!fitsDiagram(rung, column, width, height)) return false;
    const std::vector<CellAddress> cells = blockCells({rung, column, width, height});
    return std::all_of(cells.begin(), cells.end(), isEmptyCell);
}

// Searches in two passes. The first goes down from the start rung and tries each rung from the
// start column to the right; the second goes up from the start rung and tries each from the start
// column to the left. From rung 3, column 4, the second pass covers rungs 3 to 1 and columns 4 to
// 1. The first free block wins, so the order of the loops decides where a symbol lands.
std::optional<CellAddress> freeBlockPosition(int32_t rung, int32_t column, int32_t width, int32_t height)
{
    // No block starts past the diagram, so the backward pass starts inside it.
    const DiagramExtent e = scanExtent();
    rung = std::clamp(rung, int32_t{1}, std::max(e.rungs, int32_t{1}));
    column = std::clamp(column, int32_t{1}, std::max(e.columns, int32_t{1}));
    // These upper bounds match the ones fitsDiagram asks for, so starts that could not pass there
    // are not tried.
    for (int64_t r = rung; r <= int64_t{e.rungs} - height; ++r)
        for (int64_t c = column; c <= int64_t{e.columns} - width; ++c)
            if (isBlockFree(int32_t(r), int32_t(c), width, height)) return CellAddress{int32_t(r), 0, int32_t(c)};
    for (int32_t r = rung; r >= 1; --r)
        for (int32_t c = column; c >= 1; --c)
            if (isBlockFree(r, c, width, height)) return CellAddress{r, 0, c};
    return std::nullopt;
}

bool isUsableRange(const rw::McsObjectRange& range)
{
    // The range has to lie within both tables, as each index is used for an object and for its
    // placement record. The empty range {0, 0} is not usable by this test.
    return range.First >= 1 && range.First <= range.Last && range.Last <= pictureObjects().upper() &&
           range.Last <= mcsObjectInfos().upper();
}

void clearUnusableRange(rw::McsObjectRange& range)
{
    // {0, 0} is the regular form of "no picture" and stays; any other range that cannot be used is
    // brought to that form.
    const bool empty = range.First == 0 && range.Last == 0;
    if (!empty && !isUsableRange(range)) range = {0, 0};
}

// Deletes each object i whose remove[i] is set, along with its text and placement record, and
// moves the picture ranges of all symbols to the new indexes. Entry 0 of `remove` is not looked
// at. Returns how many objects went.
int32_t removePictureObjects(const std::vector<bool>& remove)
{
    DrawingObjectArray& objects = pictureObjects();
    TextArray& texts = *drawingTexts(kSymbolPictureObjectSet);
    // Objects beyond the end of `remove` count as not marked.
    const int32_t upper = std::min<int32_t>(objects.upper(), static_cast<int32_t>(remove.size()) - 1);
    // before[i]: how many marked objects lie below index i.
    std::vector<int32_t> before(static_cast<size_t>(std::max(upper, int32_t{0})) + 2, 0);
    // Runs one step past the last object so that the final entry holds the total. With five
    // objects and 2 and 3 marked, entries 0 to 6 become 0, 0, 0, 1, 2, 2, 2.
    for (int32_t i = 1; i <= upper + 1; ++i)
        before[static_cast<size_t>(i)] =
            before[static_cast<size_t>(i - 1)] + (i - 1 >= 1 && remove[static_cast<size_t>(i - 1)] ? 1 : 0);
    const int32_t removed = before.back();
    if (removed == 0) return 0;

    // Goes from the end to the front, so an erase moves only objects already handled and the marks
    // still fit the rest. The text goes first, while the object that refers to it is still at
    // index i.
    for (int32_t i = upper; i >= 1; --i) {
        if (!remove[static_cast<size_t>(i)]) continue;
        removeObjectText(objects, texts, i);
        objects.erase(i, 1);
        mcsObjectInfos().erase(i, 1);
    }
    for (rw::MULTICELLSYMBOL& symbol : multiCellSymbols()) {
        for (rw::McsObjectRange& range : symbol.PictureRanges) {
            if (range.First < 1 || range.First > range.Last) continue;
            // The start moves down by the marked objects before it, the end by those up to and
            // including itself. With 2 and 3 marked, range 2..5 becomes 2..3, while range 2..3
            // gives 2..1 and so turns into {0, 0}.
            const int32_t first = range.First - removedBelow(before, range.First);
            const int32_t last = range.Last - removedBelow(before, range.Last + 1);
            range = last >= first ? rw::McsObjectRange{first, last} : rw::McsObjectRange{0, 0};
        }
    }
    return removed;
}

void setUpMultiCellSymbols()
{
    MultiCellTables& multiCell = tables();
    multiCell.symbols.dim(0, 0);
    multiCell.objectInfos.dim(0, 0);
    multiCell.libraryPictures.dim(0, 0);
    installMultiCellServices();
}

} // namespace rw16

using namespace rw16;

void SIZEMULTICELLSYMBOLARRAY(int32_t n, int32_t keep) { sizeTable(multiCellSymbols(), n, keep != 0); }
int32_t GETUBMULTICELLSYMBOLS() { return multiCellSymbols().upper(); }

void GETMULTICELLSYMBOLSTRUCTURE(int32_t n, rw::MULTICELLSYMBOL& record)
{
    if (const rw::MULTICELLSYMBOL* symbol = multiCellSymbols().at(n)) record = *symbol;
}

void SETMULTICELLSYMBOLSTRUCTURE(int32_t n, const rw::MULTICELLSYMBOL& record)
{
    if (rw::MULTICELLSYMBOL* symbol = multiCellSymbols().at(n)) *symbol = record;
}

void SIZEMULTICELLSYMBOLOBJECTINFOARRAY(int32_t n, int32_t keep) { sizeTable(mcsObjectInfos(), n, keep != 0); }
int32_t GETUBMULTICELLSYMBOLOBJECTINFO() { return mcsObjectInfos().upper(); }

void GETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(int32_t n, rw::MCSOBJECTINFO& record)
{
    if (const rw::MCSOBJECTINFO* info = mcsObjectInfos().at(n)) record = *info;
}

void SETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(int32_t n, const rw::MCSOBJECTINFO& record)
{
    if (rw::MCSOBJECTINFO* info = mcsObjectInfos().at(n)) *info = record;
}

int32_t ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(int32_t rung, int32_t column, int32_t width, int32_t height)
{
    // Yes is -1 here and in ISENTIREMULTICELLSYMBOLHIGHLIGHTED, while
    // GETSTARTINGPOSITIONFORMULTICELLSYMBOL answers 1 for a found position.
    return isBlockFree(rung, column, width, height) ? -1 : 0;
}

int32_t GETSTARTINGPOSITIONFORMULTICELLSYMBOL(int32_t rung, int32_t column, int32_t width, int32_t height,
                                              int32_t& outRung, int32_t& outColumn)
{
    const auto found = freeBlockPosition(rung, column, width, height);
    // Without a free block the two outputs keep their old values.
    if (!found) return 0;
    outRung = found->rung;
    outColumn = found->column;
    return 1;
}

int32_t ISENTIREMULTICELLSYMBOLHIGHLIGHTED(int32_t symbol)
{
    const rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol);
    if (!s) return 0;
    // blockCells would silently leave out the part beyond the table, and the rest could then pass
    // as the entire symbol.
    if (!isBlockInsideTable(blockOf(*s))) return 0;
    const std::vector<CellAddress> cells = blockCells(blockOf(*s));
    // all_of over an empty list is true, so a symbol without cells has to be excluded separately.
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), isHighlighted) ? -1 : 0;
}

int32_t ISCELLPARTOFMULTICELLSYMBOL(int32_t rung, int32_t plane, int32_t column, int32_t& symbol)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    // The symbol code is tested before the position lookup, so `symbol` is left untouched for
    // cells that do not carry the multi-cell code.
    if (!cell || cellValue(*cell, cellfield::kSymbolCode) != kMultiCellSymbolCode) return 0;
    symbol = GETMULTICELLSYMBOLIDFROMPOSITION(rung, plane, column);
    const rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol);
    return s ? positionBits(blockOf(*s), rung, column) : 0;
}

void DELETEHIGHLIGHTEDMULTICELLSYMBOLS()
{
    bool deleted = false;
    int32_t n = 1;
    // The number advances only past symbols that stay. After an erase the next symbol has moved to
    // the same number and must be looked at there.
    while (const rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n)) {
        // The horizontal cell at the symbol's start stands for the whole symbol; the highlight of
        // its other cells is not asked for.
        if (!isHighlighted({symbol->StartRung, kHorizontalPlane, symbol->StartColumn})) {
            ++n;
            continue;
        }
        // Built anew for each symbol, because the removal before it shortened the object table and
        // renumbered the ranges.
        std::vector<bool> remove(static_cast<size_t>(std::max(pictureObjects().upper(), int32_t{0})) + 1, false);
        for (const rw::McsObjectRange& range : symbol->PictureRanges) markRange(remove, range);
        removePictureObjects(remove);
        // The record is erased only after its objects, since its ranges are needed to find them
        // and `symbol` points into this table.
        multiCellSymbols().erase(n, 1);
        deleted = true;
    }
    if (deleted) markDiagramModified();
}

void DELETEHIGHLIGHTEDMCSDRAWOBJECTS()
{
    std::vector<bool> remove(static_cast<size_t>(std::max(pictureObjects().upper(), int32_t{0})) + 1, false);
    int32_t i = 0;
    for (const rw::DRAWINGOBJECT& o : objectRecords(pictureObjects())) {
        // The count runs along with the records, starting at 1, to give each its table index;
        // `remove` has one entry more than the upper bound because index 0 is unused.
        ++i;
        remove[static_cast<size_t>(i)] = o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
    }
    // The diagram counts as modified only when an object was really removed.
    if (removePictureObjects(remove) > 0) markDiagramModified();
}

void SIZELIBPICDATAARRAY(int32_t n, int32_t keep) { sizeTable(libraryPictureData(), n, keep != 0); }

void GETLIBPICDATASTRUCTURE(int32_t n, rw::SYMBOLDRAWINGOBJECT& record)
{
    // The table holds the packed form of the record, so reading widens it and
    // SETLIBPICDATASTRUCTURE narrows it again.
    if (const rw::SymbolDrawingObjectPacked* packed = libraryPictureData().at(n)) rw::widen(*packed, record);
}

void SETLIBPICDATASTRUCTURE(int32_t n, const rw::SYMBOLDRAWINGOBJECT& record)
{
    if (rw::SymbolDrawingObjectPacked* packed = libraryPictureData().at(n)) rw::narrow(record, *packed);
}

intptr_t GETLIBPICDATAARRAYPTR()
{
    EngineArray<rw::SymbolDrawingObjectPacked>& table = libraryPictureData();
    // The address leads into the table's own storage, at its lowest entry, and is not a copy; an
    // empty table answers 0.
    return table.empty() ? 0 : reinterpret_cast<intptr_t>(table.at(table.lower())->data());
}
