/*
 * Holds a map of conductor bytes and a map of 64-bit source masks over the ladder diagram, and
 * spreads or removes source bits by walking from point to point. The maps are dimensioned first,
 * then the conductor bytes are set, then walks write the masks, and GETPOWERFLOWFLAGS reads them
 * at a cell's connection points. Single mask writes go through writeMaskAt, which notes what
 * changed. Those notes let the modified copy be brought up to date point by point and let an
 * incremental re-flow see changed conductors and undo writes made by others.
 */
#include "engine/simulation/flow_map.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/simulation/rung_usage.h"
#include "engine/rw16.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace rw16 {

// The last row and column stay -1 until the storage is filled, so an early return or a failed
// allocation leaves an empty map. On success every point is zero: first 1, last row 18 and last
// column 10 give 18 * 10 = 180 points.
template <typename T>
void MapRaster<T>::dim(int32_t first, int32_t lastRow, int32_t lastColumn)
{
    // Far beyond any diagram (32767 rungs of 8 rows would need far less in
    // one direction); keeps a hostile extent from asking for terabytes.
    constexpr size_t kLargestPointCount = size_t{1} << 27;
    const auto release = [this] {
        points_.clear();
        points_.shrink_to_fit();
    };
    first_ = first;
    lastRow_ = -1;
    lastColumn_ = -1;
    if (lastRow < first || lastColumn < first) return release();
    const size_t rows = static_cast<size_t>(lastRow - first + 1);
    const size_t columns = static_cast<size_t>(lastColumn - first + 1);
    // Divides instead of multiplying so that the test itself cannot overflow. The check above
    // guarantees at least one column.
    if (rows > kLargestPointCount / columns) return release();
    // A map dimensioned again (every flow from the sources resets the masks,
    // every power-on follows the erase of the last power-off) keeps its
    // storage and is only zeroed: no allocation and no fresh pages. Only
    // storage beyond any usual diagram's is given back to a much smaller map.
    constexpr size_t kKeptStorageBytes = size_t{64} << 20;
    const size_t count = rows * columns;
    // For masks of 8 bytes the limit is 8,388,608 points. Storage for 10,000,000 masks is given
    // back when the new map needs fewer than 5,000,000, and is kept otherwise.
    if (count < points_.capacity() / 2 && points_.capacity() * sizeof(T) > kKeptStorageBytes) release();
    try {
        points_.assign(count, T{});
    } catch (const std::bad_alloc&) {
        points_.clear();
        return;
    }
    lastRow_ = lastRow;
    lastColumn_ = lastColumn;
}

// dim is defined in this file, so each point type in use needs its own instantiation here.
template class MapRaster<uint8_t>;
template class MapRaster<int64_t>;

namespace {

// Outside a run the arrays hold rows and columns 0..1 only.
template <typename T>
MapRaster<T> erasedRaster()
{
    MapRaster<T> raster;
    raster.dim(0, 1, 1);
    return raster;
}

MapRaster<uint8_t> flowBytes = erasedRaster<uint8_t>();
MapRaster<int64_t> flowMasks = erasedRaster<int64_t>();
// A copy that follows the masks only when one of the synchronize functions runs, not at each
// write.
MapRaster<int64_t> modifiedMasks = erasedRaster<int64_t>();

// --- Notes of what changed ------------------------------------------------------

enum NoteBit : uint8_t { kByteNoted = 1, kForeignNoted = 2, kCopyNoted = 4 };

struct MaskBefore {
    size_t index;
    int64_t before;
};

// One byte per mask point says in which lists the point stands, so each
// list holds a point once.
struct FlowNotes {
    // Indexed like the masks and dimensioned with them. Each point holds a sum of NoteBit values:
    // 5 means its conductor change is noted and the copy is behind there.
    MapRaster<uint8_t> marks;
    bool flowCurrent = false; // the masks are the flow of the conductors before `bytes`
    bool copyCurrent = false; // the modified copy equals the masks but at `unsynced`
    // `before` is the byte at the last current flow. `after` may be outdated until
    // takeConductorChanges reads the byte again.
    std::vector<ConductorChange> bytes;
    std::vector<MaskBefore> foreign;
    std::vector<size_t> unsynced;
    // A count rather than a flag, so OwnFlowWrites objects may be nested.
    int ownWrites = 0;
    // A plain flag, so two UnnotedMasks must not overlap: the end of the inner one would turn
    // noting back on.
    bool unnoted = false;
};

FlowNotes& notes()
{
    static FlowNotes n;
    return n;
}

// Past this share of the map a list costs more than a whole sweep.
bool tooManyNotes(size_t listed) { return listed > notes().marks.pointCount() / 8; }

void unmark(size_t index, uint8_t bit) { notes().marks[index] &= static_cast<uint8_t>(~bit); }

// Clears only the listed points, which costs the length of the list and not the size of the map.
// List and marks must go together: a mark left behind would make later changes at its point look
// already noted.
void dropConductorChanges()
{
    FlowNotes& n = notes();
    for (const ConductorChange& c : n.bytes) unmark(c.index, kByteNoted);
    n.bytes.clear();
}

void dropForeignWrites()
{
    FlowNotes& n = notes();
    for (const MaskBefore& m : n.foreign) unmark(m.index, kForeignNoted);
    n.foreign.clear();
}

void dropUnsynced()
{
    FlowNotes& n = notes();
    for (const size_t i : n.unsynced) unmark(i, kCopyNoted);
    n.unsynced.clear();
}

// Both lists describe differences from a current flow and mean nothing without one. The notes for
// the modified copy do not depend on it and stay.
void markFlowNotCurrent()
{
    dropConductorChanges();
    dropForeignWrites();
    notes().flowCurrent = false;
}

// The next synchronizeChangedMasks then copies the whole map.
void markCopyNotCurrent()
{
    dropUnsynced();
    notes().copyCurrent = false;
}

// The masks were dimensioned anew: nothing noted holds, and the marks take
// the masks' shape.
void masksRedimensioned()
{
    FlowNotes& n = notes();
    if (n.unnoted) return;
    // The lists can be cleared without unmarking each point, because dim below zeroes all the
    // marks.
    n.bytes.clear();
    n.foreign.clear();
    n.unsynced.clear();
    n.flowCurrent = false;
    n.copyCurrent = false;
    n.marks.dim(flowMasks.first(), flowMasks.lastRow(), flowMasks.lastColumn());
}

void noteByteWrite(MapPoint p, uint8_t before, uint8_t after)
{
    FlowNotes& n = notes();
    if (!n.flowCurrent || n.ownWrites > 0 || n.unnoted || before == after) return;
    const size_t i = flowMasks.indexOf(p);
    // The first note keeps the original byte. If a byte goes from 1 to 0 and back to 1, the single
    // note still says 1 before, and takeConductorChanges drops it as unchanged.
    if (n.marks[i] & kByteNoted) return;
    // With 180 points the limit is 180 / 8 = 22, so 23 points can be listed. The next one drops
    // the notes and leaves the flow stale.
    if (tooManyNotes(n.bytes.size())) return markFlowNotCurrent();
    n.marks[i] |= kByteNoted;
    n.bytes.push_back({i, before, after});
}

// Called before every write of a mask that changes it.
void noteMaskWrite(size_t i, int64_t before)
{
    FlowNotes& n = notes();
    if (n.unnoted) return;
    // Only the first foreign write of a point is kept, so restoring goes back to the value the
    // flow gave it and not to one in between.
    if (n.ownWrites == 0 && n.flowCurrent && !(n.marks[i] & kForeignNoted)) {
        if (tooManyNotes(n.foreign.size())) {
            markFlowNotCurrent();
        } else {
            n.marks[i] |= kForeignNoted;
            n.foreign.push_back({i, before});
        }
    }
    // Counts the flow's own writes too, since the copy falls behind whoever writes.
    if (n.copyCurrent && !(n.marks[i] & kCopyNoted)) {
        if (tooManyNotes(n.unsynced.size())) return markCopyNotCurrent();
        n.marks[i] |= kCopyNoted;
        n.unsynced.push_back(i);
    }
}

// A write that changes nothing is not noted. The note is made before the assignment because it
// needs the old value.
void writeMaskAt(size_t i, int64_t value)
{
    int64_t& mask = flowMasks[i];
    if (mask == value) return;
    noteMaskWrite(i, mask);
    mask = value;
}

// One index then names the same point in both maps, which the change notes depend on.
bool bytesShareMaskShape() { return flowMasks.first() == 1 && flowBytes.sameShape(flowMasks); }

// Position of a named point as (along, across); the end junction is always
// taken on the horizontal line.
struct CodePosition {
    int32_t code;
    int32_t along;
    int32_t across;
    bool horizontalAlways;
};

// Start and end points mirror each other about the centre at along 4: the line points lie at 1 and
// 7, the side points at 2 and 6. The extra points share the along position of the side points and
// lie at across 1 and 5.
constexpr std::array<CodePosition, 10> kCodePositions{{
    {kSymbolCentre, 4, 3, false},
    {kStartLinePoint, 1, 3, false},
    {kStartSidePoint, 2, 3, false},
    {kEndSidePoint, 6, 3, false},
    {kEndLinePoint, 7, 3, false},
    {kEndJunction, 8, 3, true},
    {kStartExtraAcross1, 2, 1, false},
    {kStartExtraAcross5, 2, 5, false},
    {kEndExtraAcross1, 6, 1, false},
    {kEndExtraAcross5, 6, 5, false},
}};

// Positions run along 0..8 and across 1..5; mirroring maps v to sum - v.
constexpr int32_t kLastAlong = 8;
constexpr int32_t kLastAcross = 5;
// Across 1 becomes 5, and the middle line at 3 stays where it is.
constexpr int32_t kAcrossMirrorSum = 6;

// The centre (4, 3) of rung 1, column 1 is map row 8, column 7 when horizontal and row 4, column 3
// when vertical. On a horizontal cell the row falls as across grows. Neighbouring cells meet:
// along 8 of column 1 and along 0 of column 2 are both map column 11.
MapPoint positionInCell(int32_t along, int32_t across, int32_t rung, bool horizontal, int32_t column)
{
    if (horizontal) return {8 * rung + 3 - across, 8 * column - 5 + along};
    return {8 * rung - 8 + along, 8 * column - 8 + across};
}

// Cell coordinates are 16-bit; larger ones would overflow the map arithmetic.
bool mappableCell(const CellAddress& cell)
{
    constexpr int32_t kLimit = 32768;
    return cell.rung >= -kLimit && cell.rung < kLimit && cell.column >= -kLimit && cell.column < kLimit;
}

constexpr uint8_t kRotatedHalfTurn = 0x01;
constexpr uint8_t kMirroredTopBottom = 0x04;
constexpr uint8_t kMirroredLeftRight = 0x08;

// --- Walks -----------------------------------------------------------------

enum class FlowDirection : int32_t { Up = 1, Right = 2, Down = 3, Left = 4 };

// A branch still to be walked. The position is already the neighbour to enter, not the point it
// was pushed from.
struct FlowStackEntry {
    FlowDirection direction;
    int32_t column;
    int32_t row;
};

// The points walks may visit: rows and columns from 1 to the last of both
// arrays.
struct WalkArea {
    int32_t lastRow;
    int32_t lastColumn;

    bool contains(MapPoint p) const
    {
        return p.row >= 1 && p.row <= lastRow && p.column >= 1 && p.column <= lastColumn;
    }
    // Asked before each step, so a walk does not leave the area.
    bool atEdge(MapPoint p, FlowDirection d) const
    {
        switch (d) {
        case FlowDirection::Up: return p.row <= 1;
        case FlowDirection::Down: return p.row >= lastRow;
        case FlowDirection::Left: return p.column <= 1;
        case FlowDirection::Right: return p.column >= lastColumn;
        }
        return true;
    }
};

// Takes the smaller extent of the two maps, because a walk reads a byte and a mask at the same
// point and their shapes may differ.
WalkArea walkArea()
{
    return {std::min(flowBytes.lastRow(), flowMasks.lastRow()),
            std::min(flowBytes.lastColumn(), flowMasks.lastColumn())};
}

MapPoint step(MapPoint p, FlowDirection d)
{
    switch (d) {
    case FlowDirection::Up: return {p.row - 1, p.column};
    case FlowDirection::Down: return {p.row + 1, p.column};
    case FlowDirection::Left: return {p.row, p.column - 1};
    case FlowDirection::Right: return {p.row, p.column + 1};
    }
    return p;
}

uint8_t byteAt(MapPoint p) { return flowBytes.valueAt(p); }
// The point must lie in the masks, since the result of at() is used without a test. Walks ensure
// this by staying inside their WalkArea.
int64_t maskAt(MapPoint p) { return *flowMasks.at(p); }
void writeMask(MapPoint p, int64_t value) { writeMaskAt(flowMasks.indexOf(p), value); }

// The bit helpers work on unsigned values, so bit 63, the sign bit of the stored mask, is handled
// like any other.
bool hasBit(int64_t mask, uint64_t bit) { return (static_cast<uint64_t>(mask) & bit) != 0; }
int64_t withBit(int64_t mask, uint64_t bit) { return static_cast<int64_t>(static_cast<uint64_t>(mask) | bit); }
int64_t withoutBit(int64_t mask, uint64_t bit) { return static_cast<int64_t>(static_cast<uint64_t>(mask) & ~bit); }

// The mask of a bit number; nothing outside 0..63, so no shift can reach 64.
std::optional<uint64_t> bitMask(int32_t bit)
{
    if (bit < 0 || bit > 63) return std::nullopt;
    return uint64_t{1} << bit;
}

// One stack for every walk (no walk starts another), so a re-flow reuses its
// storage and a pass that re-flows allocates nothing.
std::vector<FlowStackEntry>& walkStack()
{
    static std::vector<FlowStackEntry> stack;
    return stack;
}

// One kind of walk: which points it may enter (`passable`), where a walk that
// reached a point ends (`done`) and what it does to a point (`mark`).
template <typename Rules>
class Walker {
public:
    // The area is taken once, so the maps must not be dimensioned again while the walk runs.
    explicit Walker(const Rules& rules) : rules_(rules), area_(walkArea()), stack_(walkStack()) {}

    void run(MapPoint start)
    {
        // The start must be passable but is not tested with `done`. A flood from a point that
        // already has the bit therefore still tries its four neighbours.
        if (!area_.contains(start) || !rules_.passable(start)) return;
        stack_.clear();
        rules_.mark(start);
        push(start, FlowDirection::Left);
        push(start, FlowDirection::Right);
        push(start, FlowDirection::Up);
        push(start, FlowDirection::Down);
        // Branches wait on a stack instead of in recursion, so a large diagram cannot exhaust the
        // call stack. A branch whose first point was handled in the meantime ends at the `done`
        // test in walk.
        while (!stack_.empty()) {
            const FlowStackEntry entry = stack_.back();
            stack_.pop_back();
            walk({entry.row, entry.column}, entry.direction);
        }
    }

private:
    // Pushes the neighbour in the direction when it lies in the area and the
    // walk may enter it.
    void push(MapPoint from, FlowDirection d)
    {
        if (area_.atEdge(from, d)) return;
        const MapPoint next = step(from, d);
        if (rules_.passable(next)) stack_.push_back({d, next.column, next.row});
    }

    // The direction of travel is continued by walk itself, so only the two sides need stacking.
    void pushPerpendicular(MapPoint p, FlowDirection d)
    {
        if (d == FlowDirection::Up || d == FlowDirection::Down) {
            push(p, FlowDirection::Left);
            push(p, FlowDirection::Right);
        } else {
            push(p, FlowDirection::Up);
            push(p, FlowDirection::Down);
        }
    }

    void walk(MapPoint p, FlowDirection d)
    {
        for (;;) {
            if (byteAt(p) == kCrossoverPoint) {
                // A crossover is passed straight through, never marked; one
                // on the map's edge ends the walk.
                if (area_.atEdge(p, d)) return;
                p = step(p, d);
            } else if (!rules_.passable(p)) {
                return;
            }
            // Each rule set's `mark` makes its own `done` true. This ends walks that come back to
            // a handled point, so closed loops of conductors cannot keep one running.
            if (rules_.done(p)) return;
            pushPerpendicular(p, d);
            rules_.mark(p);
            if (area_.atEdge(p, d)) return;
            p = step(p, d);
        }
    }

    // Only a reference: the rules must outlive the walker, which runWalk ensures for the length of
    // the run.
    const Rules& rules_;
    WalkArea area_;
    std::vector<FlowStackEntry>& stack_;
};

template <typename Rules>
void runWalk(const Rules& rules, MapPoint start)
{
    Walker<Rules>(rules).run(start);
}

// Adds one bit and keeps the others: flooding bit 3 turns a mask of 2 into 10. It stops where the
// bit already stands, so flooding the same conductors again is short.
struct FloodRules {
    uint64_t bit;
    bool passable(MapPoint p) const { return byteAt(p) != kNoConductor; }
    bool done(MapPoint p) const { return hasBit(maskAt(p), bit); }
    void mark(MapPoint p) const { writeMask(p, withBit(maskAt(p), bit)); }
};

// Goes along conductors and stops at the first point that lacks the bit. Bits of other sources
// stay.
struct EraseBitRules {
    uint64_t bit;
    bool passable(MapPoint p) const { return byteAt(p) != kNoConductor; }
    bool done(MapPoint p) const { return !hasBit(maskAt(p), bit); }
    void mark(MapPoint p) const { writeMask(p, withoutBit(maskAt(p), bit)); }
};

// Clears all sources at once and stops at a mask that is already 0.
struct EraseMaskRules {
    bool passable(MapPoint p) const { return byteAt(p) != kNoConductor; }
    bool done(MapPoint p) const { return maskAt(p) == 0; }
    void mark(MapPoint p) const { writeMask(p, 0); }
};

// Follows the bit itself, not the conductors.
struct ResetRules {
    uint64_t bit;
    // A point whose conductor byte has been cleared since the flood can still be entered while it
    // carries the bit.
    bool passable(MapPoint p) const { return hasBit(maskAt(p), bit); }
    bool done(MapPoint p) const { return !hasBit(maskAt(p), bit); }
    void mark(MapPoint p) const { writeMask(p, withoutBit(maskAt(p), bit)); }
};

// Visits rows 1..last and, within each row, columns 1..last of the masks.
template <typename Visit>
void forEachMaskPoint(Visit visit)
{
    for (int32_t row = 1; row <= flowMasks.lastRow(); ++row)
        for (int32_t column = 1; column <= flowMasks.lastColumn(); ++column) visit(MapPoint{row, column});
}

// Rows 1..8B+2 and columns 1..8K+2 from the diagram extent of rung-usage
// entry 0; no points for an empty diagram.
template <typename T>
void dimToDiagram(MapRaster<T>& raster)
{
    // A bottom rung of 2 and a rightmost column of 3 give rows 1 to 18 and columns 1 to 26. A
    // missing entry counts as -1 and so as an empty diagram.
    const RungUsage* extent = rungUsageTable().at(0);
    const int32_t bottomRung = extent ? (*extent)[rungusage::kBottomRung] : -1;
    const int32_t rightColumn = extent ? (*extent)[rungusage::kRightmostColumn] : -1;
    if (bottomRung < 1 || rightColumn < 1) {
        raster.dim(1, -1, -1);
        return;
    }
    raster.dim(1, 8 * bottomRung + 2, 8 * rightColumn + 2);
}

} // namespace

const MapRaster<uint8_t>& flowMap() { return flowBytes; }
const MapRaster<int64_t>& flowMapTest() { return flowMasks; }
const MapRaster<int64_t>& flowMapTestModified() { return modifiedMasks; }

void setFlowByte(MapPoint p, uint8_t value)
{
    uint8_t* point = flowBytes.at(p);
    if (!point) return;
    // Must come before the assignment, while the old byte is still there. With different shapes
    // there is nothing to note, because markFlowCurrent accepts a flow only when the shapes agree.
    if (bytesShareMaskShape()) noteByteWrite(p, *point, value);
    *point = value;
}

void setFlowMask(MapPoint p, int64_t value)
{
    // A point outside the masks is ignored.
    if (flowMasks.contains(p)) writeMaskAt(flowMasks.indexOf(p), value);
}

void synchronizeChangedMasks()
{
    FlowNotes& n = notes();
    // Without a current copy the list does not say where the two differ, so everything is copied.
    if (!n.copyCurrent) return SYNCHRONIZEFLOWMAPTESTS();
    for (const size_t i : n.unsynced) {
        modifiedMasks[i] = flowMasks[i];
        unmark(i, kCopyNoted);
    }
    n.unsynced.clear();
}

// --- What the incremental re-flow reads of the notes --------------------------------

bool flowIsCurrent() { return notes().flowCurrent; }

void markFlowCurrent()
{
    FlowNotes& n = notes();
    if (n.unnoted) return;
    // Clears the notes of the previous flow first; the next line then decides whether the new one
    // counts as current.
    markFlowNotCurrent();
    // The marks must have the masks' shape as well, since the notes use mask indexes to reach
    // them.
    n.flowCurrent = bytesShareMaskShape() && n.marks.sameShape(flowMasks);
}

void markFlowStale()
{
    if (!notes().unnoted) markFlowNotCurrent();
}

void takeConductorChanges(std::vector<ConductorChange>& changes)
{
    FlowNotes& n = notes();
    changes.clear();
    for (ConductorChange c : n.bytes) {
        unmark(c.index, kByteNoted);
        // Reads the byte as it is now, because only the first write of a point was noted.
        c.after = flowBytes[c.index];
        if (c.after != c.before) changes.push_back(c);
    }
    n.bytes.clear();
}

void restoreForeignMaskWrites()
{
    FlowNotes& n = notes();
    for (auto m = n.foreign.rbegin(); m != n.foreign.rend(); ++m) {
        // The mark must still be set during this write. Otherwise noteMaskWrite could append to
        // the list being walked and upset the iteration.
        writeMaskAt(m->index, m->before);
        unmark(m->index, kForeignNoted);
    }
    n.foreign.clear();
}

OwnFlowWrites::OwnFlowWrites() { ++notes().ownWrites; }
OwnFlowWrites::~OwnFlowWrites() { --notes().ownWrites; }

UnnotedMasks::UnnotedMasks(MapRaster<int64_t>& standIn) : standIn_(standIn)
{
    // While this object lives, the real masks are in the caller's raster, which must outlive it.
    // The modified copy is not exchanged.
    flowMasks.swap(standIn_);
    notes().unnoted = true;
}

UnnotedMasks::~UnnotedMasks()
{
    notes().unnoted = false;
    flowMasks.swap(standIn_);
}

// The start side point (2, 3) of rung 2, column 1 is map row 16, column 5 when horizontal and row
// 10, column 3 when vertical. An unknown code gives no point.
std::optional<MapPoint> mapPointOfCode(int32_t code, CellAddress cell)
{
    if (!mappableCell(cell)) return std::nullopt;
    for (const CodePosition& p : kCodePositions)
        if (p.code == code)
            return positionInCell(p.along, p.across, cell.rung, p.horizontalAlways || cell.plane != kVerticalPlane,
                                  cell.column);
    return std::nullopt;
}

MapPoint mapPointByPosition(int32_t along, int32_t across, CellAddress cell, int32_t rotatedBits)
{
    const bool horizontal = cell.plane != kVerticalPlane;
    // The half turn is tested first and then rules out both mirrors; top-bottom in turn rules out
    // left-right. A half turn takes (2, 1) to (6, 5).
    if (rotatedBits & kRotatedHalfTurn) {
        along = kLastAlong - along;
        across = kAcrossMirrorSum - across;
    } else if (rotatedBits & kMirroredTopBottom) {
        // Which axis is mirrored depends on the plane: top-bottom takes across 1 to 5 on a
        // horizontal cell but along 2 to 6 on a vertical one.
        if (horizontal)
            across = kAcrossMirrorSum - across;
        else
            along = kLastAlong - along;
    } else if (rotatedBits & kMirroredLeftRight) {
        if (horizontal)
            along = kLastAlong - along;
        else
            across = kAcrossMirrorSum - across;
    }
    return positionInCell(along, across, cell.rung, horizontal, cell.column);
}

// Connections 1 to 4 are the extra lines, 5 is the start of the main line and 6 its end.
std::optional<MapPoint> connectionMapPoint(CellAddress cell, int32_t connection)
{
    constexpr std::array<int32_t, 4> kExtraLineCodes{kStartExtraAcross1, kStartExtraAcross5, kEndExtraAcross1,
                                                     kEndExtraAcross5};
    if (connection >= 1 && connection <= 4) return mapPointOfCode(kExtraLineCodes[connection - 1], cell);
    if (connection != 5 && connection != 6) return std::nullopt;
    const bool start = connection == 5;
    const std::optional<MapPoint> side = mapPointOfCode(start ? kStartSidePoint : kEndSidePoint, cell);
    // Walks never mark a crossover, so its mask would say nothing about this cell. The line point
    // one step further out is used instead.
    if (side && byteAt(*side) == kCrossoverPoint)
        return mapPointOfCode(start ? kStartLinePoint : kEndLinePoint, cell);
    return side;
}

bool hasConnectionPoint(const PackedCell& cell, int32_t connection)
{
    // Each connection takes every second bit: connection 3 reads bit 4, so a value of 16 means
    // that only connection 3 exists.
    if (connection >= 1 && connection <= 4)
        return (cellValue(cell, cellfield::kShortBits) >> (2 * (connection - 1))) & 1;
    if (connection == 5) return cellValue(cell, cellfield::kLTLine) & 1;
    if (connection == 6) return cellValue(cell, cellfield::kRBLine) & 1;
    return false;
}

void floodSourceBit(int32_t bit, MapPoint start)
{
    if (const auto mask = bitMask(bit)) runWalk(FloodRules{*mask}, start);
}

void eraseSourceBit(int32_t bit, MapPoint start)
{
    // A negative bit number erases the masks of all sources along the conductors. Numbers above 63
    // do nothing.
    if (bit < 0) {
        runWalk(EraseMaskRules{}, start);
        return;
    }
    if (const auto mask = bitMask(bit)) runWalk(EraseBitRules{*mask}, start);
}

void resetSourceBit(int32_t bit, MapPoint start)
{
    if (const auto mask = bitMask(bit)) runWalk(ResetRules{*mask}, start);
}

// Bit 0 is not looked at, so 0 means that no bit from 1 up to kHighestSourceBit is set.
int32_t lastFlowBit(int64_t mask)
{
    for (int32_t bit = kHighestSourceBit; bit >= 1; --bit)
        if (hasBit(mask, uint64_t{1} << bit)) return bit;
    return 0;
}

// -1 when neither side has power, 1 when they share a source, and 0 when only one has power or the
// sources differ.
int32_t compareSourceMasks(int64_t a, int64_t b)
{
    if (a == 0 && b == 0) return -1;
    if (a == 0 || b == 0) return 0;
    // Leaves out bit 0 and everything above the highest source bit; with a highest bit of 3 this
    // would be 14. Two masks of 1 therefore share no source and give 0.
    constexpr uint64_t kSourceBits = ((uint64_t{1} << (kHighestSourceBit + 1)) - 1) & ~uint64_t{1};
    return (static_cast<uint64_t>(a) & static_cast<uint64_t>(b) & kSourceBits) != 0 ? 1 : 0;
}

} // namespace rw16

using namespace rw16;

// --- Arrays ------------------------------------------------------------------

void RESETFLOWMAPARRAY()
{
    dimToDiagram(flowBytes);
    // All bytes are now zero, so the masks no longer describe them.
    markFlowStale();
}

void RESETFLOWMAPTESTARRAY()
{
    dimToDiagram(flowMasks);
    // Must follow dim, because it gives the marks the new extent of the masks.
    masksRedimensioned();
}

void RESETFLOWMAPTESTMODIFIEDARRAY()
{
    dimToDiagram(modifiedMasks);
    // The copy is all zeros now, so the next synchronizing has to be a full one.
    if (!notes().unnoted) markCopyNotCurrent();
}

void ERASEFLOWMAPARRAY()
{
    // Starting at row 0 also makes bytesShareMaskShape false, so no conductor change is noted
    // until the maps are dimensioned to a diagram again.
    flowBytes.dim(0, 1, 1);
    markFlowStale();
}

void ERASEFLOWMAPTESTARRAY()
{
    flowMasks.dim(0, 1, 1);
    modifiedMasks.dim(0, 1, 1);
    masksRedimensioned();
}

void SYNCHRONIZEFLOWMAPTESTS()
{
    // Rows and columns from 1: a table from row 0 keeps its row and column 0.
    FlowNotes& n = notes();
    // A full copy covers every listed point, so the list is dropped first.
    dropUnsynced();
    if (flowMasks.first() == 1 && modifiedMasks.copyPointsFrom(flowMasks)) {
        // Noting single points from here on needs marks of the masks' shape.
        n.copyCurrent = n.marks.sameShape(flowMasks);
        return;
    }
    // The slower way for maps that cannot be copied as a whole. Points the copy does not have are
    // skipped.
    forEachMaskPoint([](MapPoint p) {
        if (int64_t* copy = modifiedMasks.at(p)) *copy = maskAt(p);
    });
    // The shapes may differ here, so an index into the masks could mean another point in the copy.
    n.copyCurrent = false;
}

// --- Single points -------------------------------------------------------------

void SETFLOWMAPFLAG(int32_t row, int32_t column, int32_t value)
{
    // Only the low 8 bits are kept: 257 is stored as 1.
    setFlowByte({row, column}, static_cast<uint8_t>(value));
}

int32_t GETFLOWMAPFLAGVALUE(int32_t row, int32_t column) { return flowBytes.valueAt({row, column}); }

// The value is widened with its sign, so a negative one also sets bits 32 to 63; -1 sets all 64.
void SETFLOWMAPTESTS(int32_t row, int32_t column, int32_t value) { setFlowMask({row, column}, value); }

double GETFLOWMAPTESTVALUE(int32_t row, int32_t column)
{
    return static_cast<double>(flowMasks.valueAt({row, column}));
}

int32_t GETFLOWMAPTESTSARRAYMAXY() { return flowMasks.lastRow(); }
int32_t GETFLOWMAPTESTSARRAYMAXX() { return flowMasks.lastColumn(); }

void GETFLOWMAPTESTUBOUNDS(int32_t& lastRow, int32_t& lastColumn)
{
    lastRow = flowMasks.lastRow();
    lastColumn = flowMasks.lastColumn();
}

// --- Coordinates ---------------------------------------------------------------

void LADDERTOMAPPOS(int32_t code, int32_t rung, int32_t plane, int32_t column, int32_t& row, int32_t& mapColumn)
{
    const std::optional<MapPoint> point = mapPointOfCode(code, {rung, plane, column});
    // On an unknown code or a cell out of range the caller's row and column keep their values.
    if (!point) return;
    row = point->row;
    mapColumn = point->column;
}

void LADDERTOMAPBYPOSITION(int32_t along, int32_t across, int32_t rung, int32_t plane, int32_t column,
                           int32_t rotatedBits, int32_t& row, int32_t& mapColumn)
{
    const CellAddress cell{rung, plane, column};
    // mapPointByPosition does no checking of its own, so the ranges are tested here. Outside them
    // the outputs are left untouched.
    if (!mappableCell(cell) || along < 0 || along > kLastAlong || across < 1 || across > kLastAcross) return;
    const MapPoint point = mapPointByPosition(along, across, cell, rotatedBits);
    row = point.row;
    mapColumn = point.column;
}

// --- Walks -------------------------------------------------------------------------

void FLOWPOWERINMAP(int32_t bit, int32_t row, int32_t column) { floodSourceBit(bit, {row, column}); }
void ERASEPOWERINMAP(int32_t bit, int32_t row, int32_t column) { eraseSourceBit(bit, {row, column}); }
void RESETPOWERINMAP(int32_t bit, int32_t row, int32_t column) { resetSourceBit(bit, {row, column}); }

void COPYFLOWMAPTESTID(int32_t fromBit, int32_t toBit)
{
    const auto from = bitMask(fromBit);
    const auto to = bitMask(toBit);
    if (!from || !to) return;
    forEachMaskPoint([&](MapPoint p) {
        const int64_t mask = maskAt(p);
        // Clears the target bit where the source bit is missing, so the target ends as an exact
        // copy and not as a union of both.
        writeMask(p, hasBit(mask, *from) ? withBit(mask, *to) : withoutBit(mask, *to));
    });
}

// --- Masks ---------------------------------------------------------------------------

void GETPOWERFLOWFLAGS(int32_t rung, int32_t plane, int32_t column, int64_t* masks)
{
    if (!masks) return;
    // Zeroed before the cell is looked up, so a missing cell or connection reads as unpowered. The
    // caller must provide room for six masks.
    std::memset(masks, 0, 6 * sizeof(int64_t));
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return;
    for (int32_t n = 1; n <= 6; ++n) {
        if (!hasConnectionPoint(*cell, n)) continue;
        if (const auto point = connectionMapPoint({rung, plane, column}, n)) masks[n - 1] = flowMasks.valueAt(*point);
    }
}

int32_t GETLASTFLOWBIT(int32_t low, int32_t high)
{
    // The low half is made unsigned before widening. Otherwise a low half with bit 31 set would
    // extend its sign over the upper 32 bits.
    const uint64_t mask = static_cast<uint32_t>(low) | (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
    return lastFlowBit(static_cast<int64_t>(mask));
}
