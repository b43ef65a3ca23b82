/*
 * Holds the live ladder cells and crossover bytes, and gives the exports bounds-checked access to
 * single fields. A call finds its cell with ladderCell, which gives null outside the table, and
 * then reads or writes one packed field. Joint bits depend on neighbouring cells, so after an edit
 * they are refreshed either cell by cell with refreshAdjoiningJointBits or in one pass with
 * JointRefresh, which collects notes and works them off in apply. The tables must be sized before
 * cells can be stored, and sizing discards their old content.
 */
#include "engine/model/ladder_cells.h"

#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace rw16 {
namespace {

// Keeps the sums `rungs + 1` and `columns + 1` in createCells well inside 32 bits.
constexpr int32_t kLargestDimension = std::numeric_limits<int16_t>::max();

// Zero is allowed: for the cells it is a highest index, so 0 rungs still means one rung.
bool validDimensions(int32_t rungs, int32_t columns)
{
    return rungs >= 0 && columns >= 0 && rungs <= kLargestDimension && columns <= kLargestDimension;
}

// `count` zeroed elements; null when the allocation fails. calloc hands a
// large table out as fresh pages of the system, zero already: no pass fills
// it, and a load touches only the pages of the cells it reads.
template <typename T>
ZeroedTable<T> allocateZeroed(size_t count)
{
    // The memory from calloc is used without running a constructor, and copyOf moves it with
    // memcpy; both need a trivial type.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    // One element at least: calloc may answer null for none.
    return ZeroedTable<T>(static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T))));
}

bool validBit(int32_t bit) { return bit >= 0 && bit <= 7; }

// The sign matters: commands above 0 change the byte and those below 0 only read it.
// ACCESSLADINDEXDEFECTIVE decides by the sign whether to write back, so a new command must follow
// this.
constexpr int32_t kSetBit = 1;
constexpr int32_t kStoreCode = 2;
constexpr int32_t kReadBit = -1;
constexpr int32_t kReadCode = -2;
constexpr uint8_t kCodeMask = 0x07;
constexpr int32_t kSecondCodeShift = 3;

// The byte holds two codes of three bits, code 1 in bits 0 to 2 and code 2 in bits 3 to 5. For
// another code number the result is -1, which the callers take as "do nothing".
int32_t codeShift(int32_t code) { return code == 1 ? 0 : code == 2 ? kSecondCodeShift : -1; }

} // namespace

namespace detail {
CellTables liveTables;
} // namespace detail

namespace {
CellTables& live = detail::liveTables;
} // namespace

float cellFloat(const PackedCell& cell, size_t offset) { return rw::le::loadF32(cell.data() + offset); }
void setCellFloat(PackedCell& cell, size_t offset, float value) { rw::le::storeF32(cell.data() + offset, value); }

bool CellTables::createCells(int32_t rungs, int32_t columns)
{
    // Reset before the checks, so that a failure leaves a consistent empty table with -1 for both
    // bounds. Cell pointers obtained earlier are invalid from here on.
    rungs_ = -1;
    columns_ = -1;
    cells_.reset();
    if (!validDimensions(rungs, columns)) return false;
    // The dimensions are highest indexes, hence the + 1, and each position exists in two planes:
    // 10 rungs and 20 columns take 2 * 11 * 21 = 462 cells.
    cells_ = allocateZeroed<PackedCell>(2 * static_cast<size_t>(rungs + 1) * static_cast<size_t>(columns + 1));
    if (!cells_) return false;
    rungs_ = rungs;
    columns_ = columns;
    return true;
}

bool CellTables::createCrossovers(int32_t rungs, int32_t columns)
{
    // Unlike the cell table, this one is sized by counts, so an empty table has 0 and not -1, and
    // 10 rungs by 20 columns take 200 bytes.
    crossoverRungs_ = 0;
    crossoverColumns_ = 0;
    crossovers_.reset();
    if (!validDimensions(rungs, columns)) return false;
    crossovers_ = allocateZeroed<uint8_t>(static_cast<size_t>(rungs) * static_cast<size_t>(columns));
    if (!crossovers_) return false;
    crossoverRungs_ = rungs;
    crossoverColumns_ = columns;
    return true;
}

bool CellTables::create(int32_t rungs, int32_t columns)
{
    // Crossovers are tried only once the cells exist. If they fail, the cells already have their
    // new size, so false does not mean that nothing changed.
    return createCells(rungs, columns) && createCrossovers(rungs, columns);
}

bool CellTables::copyOf(const CellTables& other)
{
    // Tables of the same dimensions are written over: a fresh table's pages
    // cost the system a fault each as the copy first touches them.
    const bool sameCells = cells_ && rungs_ == other.rungs_ && columns_ == other.columns_;
    // The pointer is tested too, because a table of 0 by 0 and no table at all have the same
    // dimensions.
    const bool sameCrossovers = crossovers_ && crossoverRungs_ == other.crossoverRungs_ &&
                                crossoverColumns_ == other.crossoverColumns_;
    // createCells rejects -1, but only after it has dropped the old table. That is the effect
    // wanted here, so its false result is discarded.
    if (other.rungs_ < 0) static_cast<void>(createCells(-1, -1)); // none, as `other`
    else if (!sameCells && !createCells(other.rungs_, other.columns_)) return false;
    if (!other.crossovers_) static_cast<void>(createCrossovers(-1, -1));
    else if (!sameCrossovers && !createCrossovers(other.crossoverRungs_, other.crossoverColumns_)) return false;
    // By now either both sides have cells or neither has: createCells sets the bounds only after
    // the memory is there, so bounds of 0 or more in `other` go with a real table.
    if (cells_)
        std::memcpy(cells_.get(), other.cells_.get(),
                    2 * static_cast<size_t>(rungs_ + 1) * static_cast<size_t>(columns_ + 1) * sizeof(PackedCell));
    if (crossovers_)
        std::memcpy(crossovers_.get(), other.crossovers_.get(),
                    static_cast<size_t>(crossoverRungs_) * static_cast<size_t>(crossoverColumns_));
    return true;
}

// Exchanges the two without copying cells. Afterwards `tables` holds what was live, and a second
// call with the same argument puts it back.
void swapCellTables(CellTables& tables) { std::swap(live, tables); }

// The result is dropped, so a caller notices a failed sizing only by cellTableRungs() giving -1.
void sizeCellTable(int32_t rungs, int32_t columns) { live.createCells(rungs, columns); }

int32_t cellTableRungs() { return live.rungs(); }
int32_t cellTableColumns() { return live.columns(); }

void sizeCrossoverTable(int32_t rungs, int32_t columns) { live.createCrossovers(rungs, columns); }
int32_t crossoverTableRungs() { return live.crossoverRungs(); }
int32_t crossoverTableColumns() { return live.crossoverColumns(); }

DiagramExtent scanExtent()
{
    const DiagramExtent size = diagramExtent();
    // The diagram can claim more than the table holds: 50 rungs in a table that ends at 40 give
    // 40. Without a table the bounds are negative and there is nothing to scan.
    return {std::min(size.rungs, live.rungs()), std::min(size.columns, live.columns())};
}

namespace {

// setJointBits for a cell of the table inside the extent the caller read once.
void setJointBitsWithin(CellAddress address, PackedCell& cell, const DiagramExtent& extent)
{
    using namespace cellfield;
    const auto facingBits = [](CellAddress facing) {
        const PackedCell* neighbour = ladderCell(facing);
        // A neighbour outside the table counts as a cell without lines, so the edge of the table
        // needs no special case.
        return neighbour ? static_cast<uint32_t>(cellValue(*neighbour, kShortBits)) : 0u;
    };
    const JointResult joints = jointBits(static_cast<uint8_t>(cellValue(cell, kShortBits)), address, extent.rungs,
                                         extent.columns, facingBits);
    setCellValue(cell, kShortBits, joints.shortBits);
    // The short mark is only ever added here, never taken away. A cell that may hold an outdated
    // mark has to go through clearJointBits first, as the refreshing callers do.
    if (joints.shortenLeftTop) setCellValue(cell, kLTLine, cellValue(cell, kLTLine) | kShortLineBit);
    if (joints.shortenRightBottom) setCellValue(cell, kRBLine, cellValue(cell, kRBLine) | kShortLineBit);
}

// The rungs and the columns of the table that hold a cell with an extra line
// (bits 0, 2, 4, 6 of ShortBits). A cell's joint bits come only from the
// extra lines of cells at most one rung and one column away: a cell near none
// gains no bit, and its refresh is the clearing alone.
class ExtraLinePlaces {
public:
    // A missing table has bounds of -1 and gives two empty lists, for which near() is false.
    ExtraLinePlaces(int32_t rungs, int32_t columns)
        : rungs_(static_cast<size_t>(std::max(rungs, -1) + 1)), columns_(static_cast<size_t>(std::max(columns, -1) + 1))
    {
    }
    // Rungs and columns are marked separately, and the plane is ignored. Lines at rung 2, column 9
    // and at rung 7, column 4 also make rung 2, column 4 look near. That costs one needless
    // computation but never misses a cell that does lie beside a line.
    void add(CellAddress a)
    {
        rungs_[static_cast<size_t>(a.rung)] = 1;
        columns_[static_cast<size_t>(a.column)] = 1;
    }
    bool near(CellAddress a) const { return nearIn(rungs_, a.rung) && nearIn(columns_, a.column); }

private:
    static bool nearIn(const std::vector<uint8_t>& places, int32_t n)
    {
        // Looks at n - 1, n and n + 1, cut to the list: for n = 0 only places 0 and 1 are tested.
        for (int32_t k = std::max(n - 1, 0); k <= n + 1 && k < static_cast<int32_t>(places.size()); ++k)
            if (places[static_cast<size_t>(k)] != 0) return true;
        return false;
    }
    std::vector<uint8_t> rungs_, columns_;
};

ExtraLinePlaces extraLinePlaces(int32_t rungs, int32_t columns)
{
    constexpr uint8_t kExtraLineBits = 0x55;
    ExtraLinePlaces places(rungs, columns);
    // Scans up to the given bounds, which apply takes from the whole table, so lines beyond the
    // diagram's extent are marked as well.
    forEachCellInTableOrder(0, rungs, 0, columns, [&places](CellAddress a, const PackedCell& cell) {
        if ((cell[rw::LadIndexOffset::ShortBits] & kExtraLineBits) != 0) places.add(a);
    });
    return places;
}

} // namespace

void setJointBits(CellAddress address)
{
    // Reads the extent afresh on each call, which suits single cells; a caller with many cells
    // should read it once, as JointRefresh does. Old joint bits are not cleared here.
    if (PackedCell* cell = ladderCell(address)) setJointBitsWithin(address, *cell, scanExtent());
}

void refreshAdjoiningJointBits(CellAddress address)
{
    const DiagramExtent extent = scanExtent();
    forEachAdjoiningCell(address, extent.rungs, extent.columns, [](CellAddress neighbour) {
        PackedCell* cell = ladderCell(neighbour);
        if (!cell) return;
        // Clearing comes first because setJointBits cannot remove a short mark left by a line that
        // is no longer there.
        clearJointBits(*cell);
        setJointBits(neighbour);
    });
}

// Takes the table's bounds, the extent and the first cell once and makes one note for each cell.
// The live table must therefore not be resized or swapped between construction and apply().
JointRefresh::JointRefresh()
    : rungs_(std::max(live.rungs(), -1)), columns_(std::max(live.columns(), -1)), extent_(scanExtent()),
      firstCell_(ladderCell(0, 0, 0)), refresh_(2 * static_cast<size_t>(rungs_ + 1) * static_cast<size_t>(columns_ + 1), kNone)
{
}

// Writes the note directly, so a neighbour is cleared first whatever was noted for it before.
void JointRefresh::noteNeighbours(CellAddress a)
{
    // Adjoining cells lie inside the extent, and the extent inside the table.
    forEachAdjoiningCell(a, extent_.rungs, extent_.columns,
                         [this](CellAddress n) { refresh_[indexOf(n)] = kClearFirst; });
}

// Asks for no clearing of the erased cell itself, but its neighbours may still hold joints made by
// the line that is gone, and those are cleared.
void JointRefresh::erased(CellAddress a)
{
    note(a, kAddOnly);
    noteNeighbours(a);
}

// The written content can bring joint bits along, so this cell is cleared as well as its
// neighbours. Call it after or before the write as needed, but before apply(), which does the
// actual work.
void JointRefresh::written(CellAddress a)
{
    note(a, kClearFirst);
    noteNeighbours(a);
}

void JointRefresh::apply()
{
    // Taken here and not in the constructor, so that it sees the lines as they stand after the
    // edits.
    const ExtraLinePlaces extraLines = extraLinePlaces(rungs_, columns_);
    // The notes in their own order, the table's (column by column, a plane's
    // cells rung by rung): only a noted cell is read, and the address of the
    // note is counted along, not divided out of its index (which is also why
    // this walk is not forEachCellInTableOrder's: from a record, the note's
    // index is a division away, at every cell of the table).
    size_t i = 0;
    // With 10 as the highest rung, a plane's column takes 11 notes, so rung 3 in plane 1 of column
    // 2 is note 5 * 11 + 3 = 58. The index advances in the loop header, so `continue` cannot put
    // it out of step with the cells.
    for (int32_t column = 0; column <= columns_; ++column)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t rung = 0; rung <= rungs_; ++rung, ++i) {
                const Refresh refresh = refresh_[i];
                if (refresh == kNone) continue;
                const CellAddress a{rung, plane, column};
                PackedCell* cell = ladderCell(a);
                if (!cell) continue;
                if (refresh == kClearFirst) clearJointBits(*cell);
                // A cell with no extra line nearby can gain nothing, so the clearing above already
                // completes its refresh.
                if (extraLines.near(a)) setJointBitsWithin(a, *cell, extent_);
            }
    // Drops the notes that have been worked off, so the object can collect another round of edits
    // for the same table.
    std::fill(refresh_.begin(), refresh_.end(), kNone);
}

// The meaning of `a` and `b` depends on the command: for kSetBit they are the bit and its new
// state, for kStoreCode the value and the code number. The reading commands use only `a`, as the
// bit or the code number. A bad bit, code or command changes nothing and gives 0, and so do the
// changing commands when they succeed.
int32_t accessDefectiveValue(int32_t command, uint8_t& defect, int32_t a, int32_t b)
{
    switch (command) {
    case kSetBit:
        if (!validBit(a)) return 0;
        // Bits 0 to 5 are shared with the two codes, so setting bit 3, for example, also changes
        // the lowest bit of code 2.
        defect = static_cast<uint8_t>(b != 0 ? defect | (1u << a) : defect & ~(1u << a));
        return 0;
    case kStoreCode: {
        const int32_t shift = codeShift(b);
        if (shift < 0) return 0;
        const auto mask = static_cast<uint8_t>(kCodeMask << shift);
        // Clears the three bits of the code before storing, so the other code and the top two bits
        // survive. Storing 5 as code 2 in an empty byte gives 5 << 3 = 40, and kReadCode turns
        // that back into 5. A value above 7 loses its higher bits: 9 is stored as 1.
        defect = static_cast<uint8_t>((defect & ~mask) | ((static_cast<uint32_t>(a) & kCodeMask) << shift));
        return 0;
    }
    case kReadBit: return validBit(a) ? (defect >> a) & 1 : 0;
    case kReadCode: {
        const int32_t shift = codeShift(a);
        return shift < 0 ? 0 : (defect >> shift) & kCodeMask;
    }
    default: return 0;
    }
}

} // namespace rw16

// ---------------------------------------------------------------------------
// Exports. A call naming a cell outside the table does nothing and reads 0.

using namespace rw16;

namespace {

enum CellTableDimension : int32_t { kRungDimension = 1, kPlaneDimension = 2, kColumnDimension = 3 };
// Here 2 means columns, while in the cell table's numbering 2 is the plane and columns are 3.
enum CrossoverDimension : int32_t { kCrossoverRungs = 1, kCrossoverColumns = 2 };

int32_t getField(int32_t rung, int32_t plane, int32_t column, CellField field)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    // The 0 for a missing cell looks the same as a stored 0; a caller that must tell them apart
    // has to check the table's bounds.
    return cell ? cellValue(*cell, field) : 0;
}

void setField(int32_t rung, int32_t plane, int32_t column, CellField field, int32_t value)
{
    if (PackedCell* cell = ladderCell(rung, plane, column)) setCellValue(*cell, field, value);
}

float getFloat(int32_t rung, int32_t plane, int32_t column, size_t offset)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    return cell ? cellFloat(*cell, offset) : 0.0f;
}

void setFloat(int32_t rung, int32_t plane, int32_t column, size_t offset, float value)
{
    if (PackedCell* cell = ladderCell(rung, plane, column)) setCellFloat(*cell, offset, value);
}

// ID-box text fields by box type 1..4; nullptr for any other type.
const CellField* idBoxField(int32_t type)
{
    static constexpr CellField kFields[] = {cellfield::kIdBoxText1, cellfield::kIdBoxText2, cellfield::kWireIdText1,
                                            cellfield::kWireIdText2};
    return type >= 1 && type <= 4 ? &kFields[type - 1] : nullptr;
}

} // namespace

void SIZELADINDEXARRAY(int32_t rungs, int32_t columns) { sizeCellTable(rungs, columns); }

int32_t GETUBLADINDEX(int32_t dimension)
{
    switch (dimension) {
    case kRungDimension: return cellTableRungs();
    // The plane bound is fixed while a table exists, and -1 without one, in line with the other
    // two dimensions.
    case kPlaneDimension: return cellTableRungs() < 0 ? -1 : kHorizontalPlane;
    case kColumnDimension: return cellTableColumns();
    default: return 0;
    }
}

void SIZELADXOVERARRAY(int32_t rungs, int32_t columns) { sizeCrossoverTable(rungs, columns); }

int32_t GETUBLADXOVER(int32_t dimension)
{
    switch (dimension) {
    case kCrossoverRungs: return crossoverTableRungs();
    case kCrossoverColumns: return crossoverTableColumns();
    default: return 0;
    }
}

void SETLADXOVER(int32_t rung, int32_t column, int32_t value)
{
    // Only the low 8 bits are kept: 256 is stored as 0, and -1 reads back as 255.
    if (uint8_t* b = crossoverByte(rung, column)) *b = static_cast<uint8_t>(value);
}

int32_t GETLADXOVER(int32_t rung, int32_t column)
{
    const uint8_t* b = crossoverByte(rung, column);
    return b ? *b : 0;
}

void SETLADINDEXSYMBOLPTR(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kSymbolCode, value);
}

int32_t GETLADINDEXSYMBOLPTR(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kSymbolCode);
}

void SETLADINDEXLTLINE(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kLTLine, value);
}

int32_t GETLADINDEXLTLINE(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kLTLine);
}

void SETLADINDEXRBLINE(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kRBLine, value);
}

int32_t GETLADINDEXRBLINE(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kRBLine);
}

void SETLADINDEXASSIGNMENTPTR(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    // For members of a common point group this field is the group number, so after a change
    // SORTCOMMONPOINTS has to run to bring order and ranges into line.
    setField(rung, plane, column, cellfield::kAssignmentLink, value);
}

int32_t GETLADINDEXASSIGNMENTPTR(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kAssignmentLink);
}

void SETLADINDEXASSIGNMENT2PTR(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    // This is the group number the switch and breaker tables read from the cell. Setting it does
    // not touch their ranges, which follow only at the next SORTGROUP.
    setField(rung, plane, column, cellfield::kDeviceGroup, value);
}

int32_t GETLADINDEXASSIGNMENT2PTR(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kDeviceGroup);
}

void SETLADINDEXDESCRIPTIONPTR(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kDescriptionText, value);
}

int32_t GETLADINDEXDESCRIPTIONPTR(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kDescriptionText);
}

void SETLADINDEXHIGHLIGHT(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kHighlight, value);
}

int32_t GETLADINDEXHIGHLIGHT(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kHighlight);
}

int32_t SETLADINDEXHIGHLIGHTROWS(int32_t firstRung, int32_t firstPlane, int32_t lastRung, int32_t lastPlane,
                                 int32_t firstColumn, int32_t lastColumn, int32_t value)
{
    // Rows of cells counted down the table, the vertical plane's before the
    // horizontal's: cell (r, p) is row 2 r + p.
    const int32_t firstRow = std::max(2 * firstRung + firstPlane, 0), lastRow = 2 * lastRung + lastPlane;
    // Also ends the call when the last row is negative, as firstRow was raised to at least 0. The
    // divisions below thus work on non-negative rows.
    if (lastRow < firstRow) return 0;
    int32_t set = 0;
    forEachCellInTableOrder(firstRow / 2, lastRow / 2, firstColumn, lastColumn, [&](CellAddress a, PackedCell& cell) {
        const int32_t row = 2 * a.rung + a.plane;
        // Whole rungs are walked, so the first and last may contain a row too many. From rung 2,
        // plane 1 to rung 4, plane 0 is rows 5 to 8: row 4 and row 9 are visited but left alone
        // here and not counted.
        if (row < firstRow || row > lastRow) return;
        setCellValue(cell, cellfield::kHighlight, value);
        ++set;
    });
    return set;
}

void SETLADINDEXDEFECTIVE(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kDefective, value);
}

int32_t GETLADINDEXDEFECTIVE(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kDefective);
}

void SETLADINDEXENABLED(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kEnabled, value);
}

int32_t GETLADINDEXENABLED(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kEnabled);
}

void SETLADINDEXROTATED(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kRotated, value);
}

int32_t GETLADINDEXROTATED(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kRotated);
}

void SETLADINDEXBITPROPERTY(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kBitProperty, value);
}

int32_t GETLADINDEXBITPROPERTY(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kBitProperty);
}

void SETLADINDEXSOUNDEFFECTINDEX(int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    setField(rung, plane, column, cellfield::kSoundEffectIndex, value);
}

int32_t GETLADINDEXSOUNDEFFECTINDEX(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kSoundEffectIndex);
}

int32_t GETLADINDEXFRAME(int32_t rung, int32_t plane, int32_t column)
{
    return getField(rung, plane, column, cellfield::kFrame);
}

void SETLADINDEXPROPERTY1(int32_t rung, int32_t plane, int32_t column, float value)
{
    setFloat(rung, plane, column, rw::LadIndexOffset::Property1, value);
}

void GETLADINDEXPROPERTY1(int32_t rung, int32_t plane, int32_t column, float& value)
{
    // The value goes out through the reference, and is 0 when the cell lies outside the table.
    value = getFloat(rung, plane, column, rw::LadIndexOffset::Property1);
}

void SETLADINDEXPROPERTY2(int32_t rung, int32_t plane, int32_t column, float value)
{
    setFloat(rung, plane, column, rw::LadIndexOffset::Property2, value);
}

void GETLADINDEXPROPERTY2(int32_t rung, int32_t plane, int32_t column, float& value)
{
    value = getFloat(rung, plane, column, rw::LadIndexOffset::Property2);
}

void SETLADINDEXIDBOXPTR(int32_t type, int32_t rung, int32_t plane, int32_t column, int32_t value)
{
    // Another type than 1 to 4 gets no field, and nothing is written.
    if (const CellField* field = idBoxField(type)) setField(rung, plane, column, *field, value);
}

int32_t GETLADINDEXIDBOXPTR(int32_t type, int32_t rung, int32_t plane, int32_t column)
{
    const CellField* field = idBoxField(type);
    return field ? getField(rung, plane, column, *field) : 0;
}

int32_t ACCESSDEFECTIVEVALUE(int32_t command, uint8_t& defect, int32_t a, int32_t b)
{
    return accessDefectiveValue(command, defect, a, b);
}

// Works on a copy of the cell's defect byte; only the changing commands (those
// above 0) write it back.
int32_t ACCESSLADINDEXDEFECTIVE(int32_t command, int32_t rung, int32_t plane, int32_t column, int32_t a, int32_t b)
{
    PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return 0;
    auto defect = static_cast<uint8_t>(cellValue(*cell, cellfield::kDefective));
    const int32_t result = accessDefectiveValue(command, defect, a, b);
    // An unknown command above 0 leaves the copy as it was, so this write does not alter the cell.
    if (command > 0) setCellValue(*cell, cellfield::kDefective, defect);
    return result;
}

void SETSYMBOLLINESHORTBITS(int32_t rung, int32_t plane, int32_t column) { setJointBits({rung, plane, column}); }

void RESETSYMBOLLINESHORTBITS(uint8_t* packedCell)
{
    if (!packedCell) return;
    // The caller passes plain bytes, so they are copied into a PackedCell, cleared and copied
    // back. The pointer must lead to a whole packed cell, since cell.size() bytes are read and
    // written.
    PackedCell cell;
    std::copy_n(packedCell, cell.size(), cell.begin());
    clearJointBits(cell);
    std::copy(cell.begin(), cell.end(), packedCell);
}

void SETADJOININGSYMBOLLINESHORTBITS(int32_t rung, int32_t plane, int32_t column)
{
    refreshAdjoiningJointBits({rung, plane, column});
}

void SETLADINDEX(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell)
{
    // Replaces the whole cell but leaves the neighbours' joint bits as they are;
    // SETADJOININGSYMBOLLINESHORTBITS refreshes those afterwards.
    if (PackedCell* target = ladderCell(rung, plane, column)) rw::narrow(cell, *target);
}

void GETLADINDEX(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell)
{
    if (const PackedCell* source = ladderCell(rung, plane, column)) rw::widen(*source, cell);
}

void RESETSYMBOLLINESHORTBITSLONG(rw::LADINDEX& cell)
{
    // The wide record has 32-bit fields, so the masks are made 32 bits wide before they are
    // inverted. Otherwise the higher bits of a field could be lost along with the joint bits.
    cell.ShortBits &= ~static_cast<int32_t>(kJointBits);
    cell.LTLine &= ~static_cast<int32_t>(kShortLineBit);
    cell.RBLine &= ~static_cast<int32_t>(kShortLineBit);
}
