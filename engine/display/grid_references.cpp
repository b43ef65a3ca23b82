/*
 * Ties the corners of the diagram's drawing objects to ladder cells, so that they follow the grid
 * when the zoom or the layout changes. A grid reference holds a cell and an offset from its symbol
 * box, with the zoom divided out. Rebuilding measures the object's coordinates into its reference,
 * and refreshing writes coordinates back from the reference, so whichever side was changed last
 * must be the source of the next step. Offsetting and block moves change the references alone; the
 * coordinates follow at the next refresh. Rebuilding all objects gives the members of a group one
 * common cell.
 */
#include "engine/display/grid_references.h"

#include "engine/display/packed_polygon.h"
#include "engine/display/symbol_box.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/display_context.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

namespace rw16 {
namespace {

// `Flags` bit 2: each corner keeps its own cell (the object sizes with the grid).
constexpr int32_t kAutoSizeFlag = 1 << 2;
// Limits the search for a near cell and is also the starting value for the lowest rung and column
// in the boundary scan.
constexpr int32_t kFarthest = 32000;
// A reference has four slots. The corners fill the first two, but block tests and block moves go
// through all four.
constexpr size_t kAnchors = 4;
constexpr size_t kFirstCorner = 0;
constexpr size_t kSecondCorner = 1;

rw::DRAWINGOBJECT* diagramObject(int32_t n) { return drawingObjects(kDiagramObjectSet)->at(n); }

bool isSelectedOrContainer(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers ||
           o.Status == kObjectGroupContainer;
}

// How far v lies outside lo..hi (0 inside).
int64_t gap(int64_t v, int64_t lo, int64_t hi)
{
    if (v >= lo && v <= hi) return 0;
    // For 10 to 20, a value of 25 is min(15, 5) = 5 away.
    return std::min(std::llabs(v - lo), std::llabs(v - hi));
}

// The estimated cell index under a coordinate: (overlap + v - margin) / (pitch - 1).
int32_t estimatedIndex(int64_t overlap, int64_t v, int64_t margin, int32_t pitch)
{
    // A pitch of 1 or less would otherwise divide by zero or turn the direction round.
    const int64_t step = std::max(1, pitch - 1);
    // With overlap 4, margin 20 and pitch 40, a coordinate of 250 gives 234 / 39 = 6. The clamp
    // stops short of the integer limits so that nearestIn can add or subtract 1 without overflow.
    return static_cast<int32_t>(std::clamp<int64_t>((overlap + v - margin) / step, INT32_MIN + 2, INT32_MAX - 2));
}

void setAnchor(rw::DrawingObjectGridReference& r, size_t i, const GridAnchor& a)
{
    r.Rung[i] = a.cell.rung;
    r.Plane[i] = a.cell.plane;
    r.Column[i] = a.cell.column;
    r.XOffset[i] = a.xOffset;
    r.YOffset[i] = a.yOffset;
}

// Rungs and columns count from 1, so 0 means no cell. The plane is not asked, because 0 is a valid
// plane.
bool isAnchorSet(const rw::DrawingObjectGridReference& r, size_t i) { return r.Rung[i] > 0 && r.Column[i] > 0; }

// What the anchors of a display entry are measured by, read once for a pass
// over many objects: the entry's zoom and display record, the diagram's
// extent and the reference sizes of the symbol boxes.
struct AnchorGeometry {
    float zoom = 0.0f;
    // Null when the entry has no display record. Only nearestIn needs the record; anchorIn works
    // without it.
    const rw::DisplayRecord* display = nullptr;
    DiagramExtent extent;
    ReferenceSizes sizes{};
};

AnchorGeometry anchorGeometry(int32_t entry)
{
    return {zoomFactor(entry), displayRecord(entry), diagramExtent(), referenceSizes()};
}

GridAnchor anchorIn(const AnchorGeometry& g, CellAddress cell, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    const int32_t left = symbolColumnSpan(g.sizes, g.zoom, cell.column, cell.plane).low - hScroll;
    const int32_t top = symbolRungSpan(g.sizes, g.zoom, cell.rung, cell.plane).low - vScroll;
    // Dividing by the zoom makes the offset independent of it: at zoom 2, x 130 in a box starting
    // at 100 gives 15, and placeCorner returns 2 * 15 + 100 = 130. Rounding can cost a pixel: x
    // 131 gives 15.5, rounded to 16, and comes back as 132. Offsets are negative for points left
    // of or above the box.
    const double divisor = divisorZoom(g.zoom);
    return {cell, rw::roundHalfEven((double(x) - left) / divisor), rw::roundHalfEven((double(y) - top) / divisor)};
}

std::optional<GridAnchor> nearestIn(const AnchorGeometry& g, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    const rw::DisplayRecord* d = g.display;
    if (!d) return std::nullopt;
    const DiagramExtent& extent = g.extent;
    // Adds in 64 bits, since coordinate and scroll together can exceed 32 bits.
    const int32_t column = estimatedIndex(d->OverlapSize, int64_t{x} + hScroll, d->LeftMargin, d->CellSizeX);
    const int32_t rung = estimatedIndex(d->OverlapSize, int64_t{y} + vScroll, d->UpperMargin, d->CellSizeY);
    // The index is only an estimate, so it and its neighbours on either side are measured, at most
    // three rungs by three columns, cut off at the diagram's edge.
    const int32_t firstRung = std::max(1, rung - 1), lastRung = std::min(rung + 1, extent.rungs);
    const int32_t firstColumn = std::max(1, column - 1), lastColumn = std::min(column + 1, extent.columns);
    if (firstRung > lastRung || firstColumn > lastColumn) return std::nullopt; // a point far off the diagram

    // A box's distance is its columns' distance plus its rungs': each is
    // measured once for the block of candidates.
    std::array<std::array<int64_t, 2>, 3> rungGaps{}, columnGaps{};
    for (int32_t plane : {0, 1}) {
        for (int32_t r = firstRung; r <= lastRung; ++r) {
            const PixelSpan span = symbolRungSpan(g.sizes, g.zoom, r, plane);
            // The span is widened by one pixel at both ends, so a point just beside a box still
            // counts as distance 0.
            rungGaps[size_t(r - firstRung)][size_t(plane)] =
                gap(y, int64_t{span.low - vScroll} - 1, int64_t{span.high - vScroll} + 1);
        }
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            const PixelSpan span = symbolColumnSpan(g.sizes, g.zoom, c, plane);
            columnGaps[size_t(c - firstColumn)][size_t(plane)] =
                gap(x, int64_t{span.low - hScroll} - 1, int64_t{span.high - hScroll} + 1);
        }
    }

    std::optional<CellAddress> best;
    // A box 32000 or more pixels away is not taken, so a point can end up without an anchor.
    int64_t bestDistance = kFarthest;
    for (int32_t r = firstRung; r <= lastRung; ++r)
        for (int32_t c = firstColumn; c <= lastColumn; ++c)
            for (int32_t plane : {0, 1}) {
                const int64_t distance =
                    rungGaps[size_t(r - firstRung)][size_t(plane)] + columnGaps[size_t(c - firstColumn)][size_t(plane)];
                // Only a smaller distance replaces the best one. On a tie the lower rung wins,
                // then the lower column, then plane 0.
                if (distance >= bestDistance) continue;
                bestDistance = distance;
                best = CellAddress{r, plane, c};
            }
    if (!best) return std::nullopt;
    return anchorIn(g, *best, x, y, hScroll, vScroll);
}

// Both corners anchored to one cell, each with its own offsets.
void anchorBothCorners(const AnchorGeometry& g, int32_t n, CellAddress cell)
{
    const rw::DRAWINGOBJECT* o = diagramObject(n);
    rw::DrawingObjectGridReference* r = gridReferences().at(n);
    if (!o || !r) return;
    // Object coordinates are held without scroll, hence the zeros. Both corners use the same cell,
    // so the object keeps its shape when the cell moves.
    setAnchor(*r, kFirstCorner, anchorIn(g, cell, o->X1, o->Y1, 0, 0));
    setAnchor(*r, kSecondCorner, anchorIn(g, cell, o->X2, o->Y2, 0, 0));
}

void rebuildWith(const AnchorGeometry& g, int32_t n)
{
    const rw::DRAWINGOBJECT* o = diagramObject(n);
    rw::DrawingObjectGridReference* r = gridReferences().at(n);
    if (!o || !r) return;
    const GridAnchor first = nearestIn(g, o->X1, o->Y1, 0, 0).value_or(GridAnchor{});
    setAnchor(*r, kFirstCorner, first);
    // With the flag the second corner finds its own nearest cell, and the object stretches when
    // the distance between the two cells changes. Without it the corner is measured from the first
    // corner's cell, however far away it lies, and only the zoom changes the size.
    if (o->Flags & kAutoSizeFlag)
        setAnchor(*r, kSecondCorner, nearestIn(g, o->X2, o->Y2, 0, 0).value_or(GridAnchor{}));
    else
        setAnchor(*r, kSecondCorner, anchorIn(g, first.cell, o->X2, o->Y2, 0, 0));
}

// The point of an anchor at the entry's zoom, into x and y.
void placeCorner(float zoom, const rw::DrawingObjectGridReference& r, size_t i, int32_t& x, int32_t& y)
{
    if (!isAnchorSet(r, i)) return; // an object without a cell keeps its corner
    // The reverse of anchorIn without scroll: at zoom 0.5, offset 15 from a box at 100 gives
    // 107.5, rounded half to even to 108.
    x = rw::roundHalfEven(double(zoom) * r.XOffset[i] + symbolBoxLeft(zoom, r.Column[i], r.Plane[i]));
    y = rw::roundHalfEven(double(zoom) * r.YOffset[i] + symbolBoxTop(zoom, r.Rung[i], r.Plane[i]));
}

// A box keeps at least one pixel of width and height; a corner read from a
// file can sit at the very end of the coordinate range.
void keepPositiveExtent(int32_t& low, int32_t& high)
{
    if (high > low) return;
    // Makes room for the addition below. At the largest integer, low drops by one and high becomes
    // that integer. In the ordinary case, low 50 and high 30 become 50 and 51.
    if (low == std::numeric_limits<int32_t>::max()) --low;
    high = low + 1;
}

// Starts inside out, so the first point included sets the left and top edges. If nothing is
// included the box stays 999999, 999999, 0, 0, which callers can receive.
struct Bounds {
    int32_t left = 999999;
    int32_t top = 999999;
    int32_t right = 0;
    int32_t bottom = 0;

    void include(int32_t x, int32_t y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

void includeObject(Bounds& b, const rw::DRAWINGOBJECT& o)
{
    // A polyline is bounded by its unpacked points; its two corners are not looked at.
    if (o.ObjectType == kPolylineObject) {
        PolylinePoints points{};
        const int32_t count = unpackPolygon(objectPolygon(o), points);
        for (int32_t i = 0; i < count; ++i) b.include(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
        return;
    }
    b.include(o.X1, o.Y1);
    // A point object has only its first corner, so the second must not widen the box.
    if (o.ObjectType != kPointObject) b.include(o.X2, o.Y2);
}

// An object of set 0 in a group.
struct GroupMember {
    int32_t group;
    int32_t n;
};

// Refreshes the members from their grid references and bounds them.
void membersBounds(int32_t entry, std::span<const GroupMember> members, Bounds& bounds)
{
    for (const GroupMember& member : members) {
        // The refresh has to come first, because the bounds are read from the coordinates it
        // writes. It changes the objects themselves, not copies.
        refreshFromGridReference(entry, member.n);
        includeObject(bounds, *diagramObject(member.n));
    }
}

// Must agree with the sort in groupMembers, since groupCells uses it to find the end of a group's
// run.
bool byGroup(const GroupMember& a, const GroupMember& b) { return a.group < b.group; }

// The objects of set 0 in groups, ordered by group and in their order within
// it: one table however many groups a file names.
std::vector<GroupMember> groupMembers()
{
    std::vector<GroupMember> members;
    const DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    members.reserve(static_cast<size_t>(std::max(objects.upper(), 0)));
    // Group numbers of 0 or less mean an object stands alone, so it is left out.
    for (int32_t n = 1; n <= objects.upper(); ++n)
        if (const int32_t group = objects.at(n)->GroupNumber; group > 0) members.push_back({group, n});
    std::sort(members.begin(), members.end(),
              [](const GroupMember& a, const GroupMember& b) { return a.group != b.group ? a.group < b.group : a.n < b.n; });
    return members;
}

// Refreshes the group's members from their grid references and bounds them.
int32_t groupBounds(int32_t entry, int32_t group, Bounds& bounds)
{
    // Leaves the bounds as they were and refreshes nothing.
    if (group <= 0) return 0;
    std::vector<GroupMember> members;
    const DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= objects.upper(); ++n)
        if (objects.at(n)->GroupNumber == group) members.push_back({group, n});
    membersBounds(entry, members, bounds);
    return static_cast<int32_t>(members.size());
}

// The cell of each grouped object's group, by object number: the cell
// nearest the top-left corner of the group's bounding box, its members
// refreshed from their grid references first. A group's members and their
// cell depend on no other object, so every group is measured before any
// object is anchored; the members are listed once (a scan of all objects per
// group grew with the square of the objects).
std::vector<CellAddress> groupCells(int32_t entry, const AnchorGeometry& g)
{
    const std::vector<GroupMember> members = groupMembers();
    // Indexed by object number, hence the extra slot for the unused 0. Objects without a group
    // keep a default cell, which the caller does not read.
    std::vector<CellAddress> cells(static_cast<size_t>(std::max(drawingObjects(kDiagramObjectSet)->upper(), 0)) + 1);
    for (auto first = members.begin(); first != members.end();) {
        // Sorting has put each group in one run: with groups 3, 3, 5 the first pass takes two
        // members and the second one.
        const auto last = std::upper_bound(first, members.end(), *first, byGroup);
        Bounds bounds;
        membersBounds(entry, {first, last}, bounds);
        // The cell is chosen for the corner of the whole group, which need not be near a given
        // member; the member's offsets make up the difference.
        const CellAddress cell = nearestIn(g, bounds.left, bounds.top, 0, 0).value_or(GridAnchor{}).cell;
        for (auto member = first; member != last; ++member) cells[static_cast<size_t>(member->n)] = cell;
        first = last;
    }
    return cells;
}

bool inRange(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }

// Gives 1 when all members lie in the block, 0 when one does not, -1 when the group has no members
// and -2 for a number that is no group.
int32_t groupInCellBlock(int32_t group, int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn)
{
    constexpr int32_t kNoGroup = -2, kNoMember = -1;
    if (group <= 0) return kNoGroup;
    int32_t result = kNoMember;
    const DrawingObjectArray& objects = *drawingObjects(kDiagramObjectSet);
    for (int32_t n = 1; n <= objects.upper(); ++n) {
        if (objects.at(n)->GroupNumber != group) continue;
        // A member without a set anchor answers -1, so it too keeps the group from counting as
        // inside.
        if (objectInCellBlock(n, firstRung, lastRung, firstColumn, lastColumn) != 1) return 0;
        result = 1;
    }
    return result;
}

} // namespace

GridAnchor anchorInCell(int32_t entry, CellAddress cell, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    // Collects the geometry anew on each call. A pass over many objects should collect it once and
    // use anchorIn, as the rebuild of all objects does.
    return anchorIn(anchorGeometry(entry), cell, x, y, hScroll, vScroll);
}

std::optional<GridAnchor> nearestAnchor(int32_t entry, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    return nearestIn(anchorGeometry(entry), x, y, hScroll, vScroll);
}

// Works on the one object and ignores its group, so members rebuilt this way can end up in
// different cells.
void rebuildGridReference(int32_t entry, int32_t n) { rebuildWith(anchorGeometry(entry), n); }

void refreshFromGridReference(int32_t entry, int32_t n)
{
    rw::DRAWINGOBJECT* o = diagramObject(n);
    const rw::DrawingObjectGridReference* r = gridReferences().at(n);
    if (!o || !r) return;
    const float zoom = zoomFactor(entry);
    placeCorner(zoom, *r, kFirstCorner, o->X1, o->Y1);
    placeCorner(zoom, *r, kSecondCorner, o->X2, o->Y2);
    // Points and lines may be flat or run backwards, so their corners stay as placed. Other types
    // get a right and bottom edge beyond the left and top.
    if (o->ObjectType == kPointObject || o->ObjectType == kLineObject) return;
    keepPositiveExtent(o->X1, o->X2);
    keepPositiveExtent(o->Y1, o->Y2);
}

// Gives 1 when the set anchors all lie in the block, 0 when one lies outside, and -1 when the
// object is missing or has no anchor. For rungs 2 to 4, anchors at rungs 3 and 5 give 0.
int32_t objectInCellBlock(int32_t n, int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn)
{
    const rw::DrawingObjectGridReference* r = gridReferences().at(n);
    if (!r || !diagramObject(n)) return -1;
    bool anySet = false;
    for (size_t i = 0; i < kAnchors; ++i) {
        // Rung and column are tested apart, and a 0 is passed over, so a slot with only one of
        // them set is judged by that one.
        if (r->Rung[i] > 0 && !inRange(r->Rung[i], firstRung, lastRung)) return 0;
        if (r->Column[i] > 0 && !inRange(r->Column[i], firstColumn, lastColumn)) return 0;
        anySet = anySet || r->Rung[i] > 0 || r->Column[i] > 0;
    }
    return anySet ? 1 : -1;
}

} // namespace rw16

using namespace rw16;

int32_t GETSYMBOLGRIDREFERENCEFROMPOINT(int32_t keepCell, int32_t entry, int32_t x, int32_t y, int32_t hScroll,
                                        int32_t vScroll, int32_t& rung, int32_t& plane, int32_t& column,
                                        int32_t& xOffset, int32_t& yOffset)
{
    // The result is 0 on every path, and the output arguments stay unchanged when no anchor is
    // found, so a caller cannot tell failure from the return value.
    if (!displayRecord(entry)) return 0;
    std::optional<GridAnchor> anchor;
    // Here rung, plane and column are inputs as well: the given cell is kept and only the offsets
    // are measured.
    if (keepCell != 0) anchor = anchorInCell(entry, CellAddress{rung, plane, column}, x, y, hScroll, vScroll);
    else anchor = nearestAnchor(entry, x, y, hScroll, vScroll);
    if (!anchor) return 0;
    rung = anchor->cell.rung;
    plane = anchor->cell.plane;
    column = anchor->cell.column;
    xOffset = anchor->xOffset;
    yOffset = anchor->yOffset;
    return 0;
}

void SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(int32_t entry, int32_t n) { rebuildGridReference(entry, n); }

void SETHIGHLIGHTEDDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t entry)
{
    for (int32_t n = 1; n <= drawingObjects(kDiagramObjectSet)->upper(); ++n)
        if (isSelectedOrContainer(*diagramObject(n))) rebuildGridReference(entry, n);
}

void SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t entry)
{
    const AnchorGeometry g = anchorGeometry(entry);
    // Must run before the loop: it refreshes grouped objects from their old references, which the
    // loop then overwrites. The corners anchored below are therefore the refreshed ones, not any
    // pixel positions set since the last rebuild.
    const std::vector<CellAddress> cells = groupCells(entry, g);
    for (int32_t n = 1; n <= drawingObjects(kDiagramObjectSet)->upper(); ++n) {
        if (diagramObject(n)->GroupNumber > 0) anchorBothCorners(g, n, cells[static_cast<size_t>(n)]);
        else rebuildWith(g, n);
    }
}

void SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(int32_t entry, int32_t n) { refreshFromGridReference(entry, n); }

void SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(int32_t entry)
{
    for (int32_t n = 1; n <= drawingObjects(kDiagramObjectSet)->upper(); ++n) refreshFromGridReference(entry, n);
}

int32_t GETDOGROUPCONTAINERBOUNDARYBYGROUPNUMBER(int32_t entry, int32_t group, int32_t& left, int32_t& top,
                                                 int32_t& right, int32_t& bottom)
{
    Bounds bounds;
    // Measuring refreshes the members' coordinates at the entry's zoom as a side effect. With no
    // members the result is 0 and the edges keep their starting values.
    const int32_t members = groupBounds(entry, group, bounds);
    left = bounds.left;
    top = bounds.top;
    right = bounds.right;
    bottom = bounds.bottom;
    return members;
}

void OFFSETDRAWINGOBJECTGRIDREFERENCEVALUES(int32_t n, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2)
{
    rw::DrawingObjectGridReference* r = gridReferences().at(n);
    if (!r) return;
    // The deltas are in the offsets' own units, with the zoom divided out: at zoom 2 a delta of 5
    // moves the corner 10 pixels at the next refresh. The cell stays the same even if the corner
    // leaves its box.
    r->XOffset[kFirstCorner] += dx1;
    r->YOffset[kFirstCorner] += dy1;
    r->XOffset[kSecondCorner] += dx2;
    r->YOffset[kSecondCorner] += dy2;
}

int32_t OFFSETHIGHLIGHTEDDRAWINGOBJECTSGRIDREFERENCEVALUES(int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2)
{
    int32_t count = 0;
    for (int32_t n = 1; n <= drawingObjects(kDiagramObjectSet)->upper(); ++n) {
        if (!isSelectedOrContainer(*diagramObject(n))) continue;
        OFFSETDRAWINGOBJECTGRIDREFERENCEVALUES(n, dx1, dy1, dx2, dy2);
        // Counts the selected objects and group containers met, not the groups.
        ++count;
    }
    return count;
}

int32_t GETDRAWINGOBJECTARRAYGRIDREFERENCEBOUNDERIES(const rw::DrawingObjectGridReference* references, int32_t count,
                                                     int32_t& firstColumn, int32_t& firstRung, int32_t& lastColumn,
                                                     int32_t& lastRung)
{
    // The engine's own array is read no further than its upper bound.
    if (references && references == gridReferences().at(1)) count = std::min(count, gridReferences().upper());
    int32_t lowColumn = kFarthest, lowRung = kFarthest, highColumn = 0, highRung = 0;
    for (int32_t n = 0; references && n < count; ++n) {
        const rw::DrawingObjectGridReference& r = references[n];
        for (size_t i : {kFirstCorner, kSecondCorner}) {
            lowColumn = std::min(lowColumn, r.Column[i]);
            highColumn = std::max(highColumn, r.Column[i]);
            lowRung = std::min(lowRung, r.Rung[i]);
            highRung = std::max(highRung, r.Rung[i]);
        }
    }
    // One corner without a cell spoils the whole result: columns 3 and 0 make the lowest column 0,
    // so all four outputs become 0 and the result is -1. An empty array ends the same way, as its
    // highest values stay 0.
    const bool complete = lowColumn != 0 && lowRung != 0 && highColumn != 0 && highRung != 0;
    firstColumn = complete ? lowColumn : 0;
    firstRung = complete ? lowRung : 0;
    lastColumn = complete ? highColumn : 0;
    lastRung = complete ? highRung : 0;
    return complete ? 0 : -1;
}

int32_t ISENTIREDRAWINGOBJECTINCELLBLOCKAREA(int32_t n, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                             int32_t lastColumn)
{
    return objectInCellBlock(n, firstRung, lastRung, firstColumn, lastColumn);
}

int32_t ISENTIREDOGROUPINCELLBLOCK(int32_t group, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                                   int32_t lastColumn)
{
    return groupInCellBlock(group, firstRung, lastRung, firstColumn, lastColumn);
}

int32_t MOVEDRAWINGOBJECTSINCELLBLOCKAREA(int32_t firstRung, int32_t lastRung, int32_t rungOffset, int32_t firstColumn,
                                          int32_t lastColumn, int32_t columnOffset)
{
    // Decide every object first: moving one must not change the answer for
    // another member of its group.
    std::vector<int32_t> moving;
    for (int32_t n = 1; n <= drawingObjects(kDiagramObjectSet)->upper(); ++n) {
        // Objects without a set anchor answer -1 and stay where they are.
        if (objectInCellBlock(n, firstRung, lastRung, firstColumn, lastColumn) != 1) continue;
        const int32_t group = diagramObject(n)->GroupNumber;
        // A group moves as a whole or not at all, so a member inside the block stays when another
        // lies outside.
        if (group > 0 && groupInCellBlock(group, firstRung, lastRung, firstColumn, lastColumn) != 1) continue;
        moving.push_back(n);
    }
    for (int32_t n : moving) {
        rw::DrawingObjectGridReference& r = *gridReferences().at(n);
        for (size_t i = 0; i < kAnchors; ++i) {
            // Unset slots stay 0; adding an offset would turn them into a cell. The new cell is
            // not compared with the diagram's extent here.
            if (r.Rung[i] > 0) r.Rung[i] += rungOffset;
            if (r.Column[i] > 0) r.Column[i] += columnOffset;
        }
    }
    // The count is of objects, with each member of a moved group counted. Their coordinates change
    // only at the next refresh.
    return static_cast<int32_t>(moving.size());
}
