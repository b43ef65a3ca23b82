#pragma once
// The power-flow map: every ladder cell laid out as an 8 by 8 block of map
// points. `flowMap()` holds one byte per point (0 no conductor, 1 conductor,
// 255 a crossover that walks pass straight through); `flowMapTest()` holds one
// 64-bit mask per point of the power sources that reach it (bit n = power
// point record n; bits 1..60 are sources, bit 0 a scratch bit);
// `flowMapTestModified()` keeps the masks as they were at the last
// synchronisation. Map points are addressed (row, column), row first, both
// counted from 1: the line of rung R is row 8R, the vertical line of column C
// is column 8C-5.
//
// Every write goes through this module (`setFlowByte`, `setFlowMask`, the
// walks, the exports), so that it can tell what changed: while the masks are
// the flow of the conductors (`flowIsCurrent`), each conductor byte changed
// since and each mask another routine wrote since (the trial floods of the
// testers and the probe) are noted with the value before, and while the
// modified copy is in step with the masks, each mask written since is noted
// for `synchronizeChangedMasks`. The incremental re-flow (incremental_flow.h)
// reads the notes (the last section below); a re-dimensioned map, or notes
// beyond an eighth of the map, drop them, and the next flow and copy are
// whole ones.

#include "engine/model/ladder_cells.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace rw16 {

struct MapPoint {
    int32_t row = 0;
    int32_t column = 0;
    bool operator==(const MapPoint&) const = default;
};

inline constexpr uint8_t kNoConductor = 0;
inline constexpr uint8_t kConductor = 1;
inline constexpr uint8_t kCrossoverPoint = 255;

// The highest bit that stands for a power source.
inline constexpr int32_t kHighestSourceBit = 60;
// The highest bit of a point's 64-bit mask.
inline constexpr int32_t kHighestMaskBit = 63;

// The named points of a cell (`LADDERTOMAPPOS`).
enum MapPointCode : int32_t {
    kSymbolCentre = 1,
    kStartLinePoint = 7,   // next to the start junction
    kEndLinePoint = 8,     // next to the end junction
    kEndJunction = 9,      // end junction of the horizontal cell, whatever the plane
    kStartSidePoint = 12,  // start-side line point next to the symbol
    kEndSidePoint = 13,    // end-side line point next to the symbol
    kStartExtraAcross1 = 14,
    kStartExtraAcross5 = 15,
    kEndExtraAcross1 = 16,
    kEndExtraAcross5 = 17,
};

// A two-dimensional table of map points, rows and columns from `first` (0 or
// 1) to their last index; every access is bounds-checked.
template <typename T>
class MapRaster {
public:
    // Re-dimensions with every point zeroed. A last index below `first`, or a
    // table too large to allocate, leaves no points: both last indexes read -1.
    void dim(int32_t first, int32_t lastRow, int32_t lastColumn);

    int32_t first() const { return first_; }
    int32_t lastRow() const { return lastRow_; }
    int32_t lastColumn() const { return lastColumn_; }
    bool contains(MapPoint p) const
    {
        return p.row >= first_ && p.row <= lastRow_ && p.column >= first_ && p.column <= lastColumn_;
    }
    // Nullptr outside the table.
    T* at(MapPoint p) { return contains(p) ? &points_[index(p)] : nullptr; }
    const T* at(MapPoint p) const { return contains(p) ? &points_[index(p)] : nullptr; }
    // The value at the point, 0 outside the table.
    T valueAt(MapPoint p) const { return contains(p) ? points_[index(p)] : T{}; }
    template <typename U>
    bool sameShape(const MapRaster<U>& other) const
    {
        return other.first() == first_ && other.lastRow() == lastRow_ && other.lastColumn() == lastColumn_;
    }
    size_t pointCount() const { return points_.size(); }
    // The index of a point inside the table, and the point of an index.
    size_t indexOf(MapPoint p) const { return index(p); }
    MapPoint pointOf(size_t i) const
    {
        const size_t width = static_cast<size_t>(lastColumn_ - first_ + 1);
        return {static_cast<int32_t>(i / width) + first_, static_cast<int32_t>(i % width) + first_};
    }
    T& operator[](size_t i) { return points_[i]; }
    const T& operator[](size_t i) const { return points_[i]; }
    void swap(MapRaster& other) noexcept
    {
        std::swap(first_, other.first_);
        std::swap(lastRow_, other.lastRow_);
        std::swap(lastColumn_, other.lastColumn_);
        points_.swap(other.points_);
    }
    // Copies every point of a table of the same shape in one sweep; false,
    // copying nothing, when the shapes differ.
    bool copyPointsFrom(const MapRaster& other)
    {
        if (!sameShape(other)) return false;
        std::copy(other.points_.begin(), other.points_.end(), points_.begin());
        return true;
    }

private:
    size_t index(MapPoint p) const
    {
        const size_t width = static_cast<size_t>(lastColumn_ - first_ + 1);
        return static_cast<size_t>(p.row - first_) * width + static_cast<size_t>(p.column - first_);
    }

    int32_t first_ = 0;
    int32_t lastRow_ = -1;
    int32_t lastColumn_ = -1;
    std::vector<T> points_;
};

const MapRaster<uint8_t>& flowMap();
const MapRaster<int64_t>& flowMapTest();
const MapRaster<int64_t>& flowMapTestModified();

// Writes of single points; points outside the map are ignored.
void setFlowByte(MapPoint p, uint8_t value);
void setFlowMask(MapPoint p, int64_t value);

// Brings the modified copy in step with the masks: only the masks written
// since the last synchronisation while the notes allow, else every point
// (`SYNCHRONIZEFLOWMAPTESTS`).
void synchronizeChangedMasks();

// The map point of a named point of the cell; nothing for an unknown code.
// Plane 0 is the vertical cell, any other plane the horizontal one.
std::optional<MapPoint> mapPointOfCode(int32_t code, CellAddress cell);
// The map point of (along 0..8, across 1..5) in the cell, mirrored first by
// the cell's rotated byte when `rotatedBits` is not 0.
MapPoint mapPointByPosition(int32_t along, int32_t across, CellAddress cell, int32_t rotatedBits);
// The map point of connection point 1..6 of the cell: codes 14..17, then the
// start and end side (codes 12 and 13, or 7 and 8 where those are crossover
// points). Nothing for another number.
std::optional<MapPoint> connectionMapPoint(CellAddress cell, int32_t connection);

// Whether the cell has connection point 1..6: an extra line (bits 0, 2, 4, 6
// of its extra-line byte) for points 1..4, a line on the start or end side
// (bit 0 of its left/top or right/bottom line code) for points 5 and 6.
bool hasConnectionPoint(const PackedCell& cell, int32_t connection);

// The walks of one source bit. Bits outside 0..63 (and, for the flood and the
// reset, negative bits) do nothing.
void floodSourceBit(int32_t bit, MapPoint start);
// Clears the bit along the conductors; a negative bit zeroes whole masks.
void eraseSourceBit(int32_t bit, MapPoint start);
// Clears the bit over the region that carries it.
void resetSourceBit(int32_t bit, MapPoint start);

// The highest source bit (60 down to 1) of the mask; 0 when none is set.
int32_t lastFlowBit(int64_t mask);
// -1 when both masks are 0; 0 when one of them is; 1 when they share a
// source bit (1..60); else 0.
int32_t compareSourceMasks(int64_t a, int64_t b);

// --- What the notes hold, for the incremental re-flow (incremental_flow.h).
// Indexes are those of the masks, whose shape the bytes share while the flow
// is current.

struct ConductorChange {
    size_t index;
    uint8_t before;
    uint8_t after;
};

// Whether the masks are the flow of the conductors as they were before the
// noted changes, once the noted foreign mask writes are put back.
bool flowIsCurrent();
// The masks are now the flow of the conductors as they are: the notes of
// changes and foreign writes are dropped. Nothing is current unless the
// bytes and the masks share one shape from row and column 1.
void markFlowCurrent();
void markFlowStale();
// The noted conductor changes whose byte differs now, in the order noted;
// their notes are dropped.
void takeConductorChanges(std::vector<ConductorChange>& changes);
// Puts back, as they were, the masks other routines wrote since the flow
// was current.
void restoreForeignMaskWrites();

// While one lives, writes are the flow's own: neither foreign mask writes
// nor conductor changes, but still noted for the modified copy.
class OwnFlowWrites {
public:
    OwnFlowWrites();
    ~OwnFlowWrites();
    OwnFlowWrites(const OwnFlowWrites&) = delete;
    OwnFlowWrites& operator=(const OwnFlowWrites&) = delete;
};

// While one lives, the masks are `stand-in` (swapped in, and back when it
// ends) and nothing is noted: re-dimensioning and writes leave the notes and
// what is current as they were. The check of the incremental re-flow runs
// the whole flow this way beside it.
class UnnotedMasks {
public:
    explicit UnnotedMasks(MapRaster<int64_t>& standIn);
    ~UnnotedMasks();
    UnnotedMasks(const UnnotedMasks&) = delete;
    UnnotedMasks& operator=(const UnnotedMasks&) = delete;

private:
    MapRaster<int64_t>& standIn_;
};

} // namespace rw16
