/*
 * Numbers the rung-number cells and builds the texts and box sizes of the contact lists that
 * belong to coils. The numbers are stored in Property2 of their cells, and the contact lists read
 * them from there, so GENERATERUNGNUMBERS has to run before GENERATECONTACTLOCATIONS for the lists
 * to show current numbers. Each list takes the next entry of one shared table and leaves its index
 * in Property1 of its first cell. During a rebuild the run state of contact-location cells serves
 * as a visited mark.
 */
#include "engine/simulation/rung_numbers.h"

#include "engine/display/zoom_state.h"
#include "engine/model/assignments.h"
#include "engine/model/caller_text.h"
#include "engine/model/constants.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <algorithm>

namespace rw16 {
namespace {

using rw::LadIndexOffset;
using namespace rungusage;

int32_t symbolOf(const PackedCell& cell) { return cellValue(cell, cellfield::kSymbolCode); }

// The texts and display rectangles of the last rebuild, entry 0 empty.
struct ContactLocationTable {
    // Entry 0 is a placeholder, so the upper bound is also the number of lists.
    EngineArray<std::string> texts{0, 0};
    EngineArray<gdi::RECT> rects{0, 0};
};

ContactLocationTable& contactLocations()
{
    static ContactLocationTable table;
    return table;
}

// The rung-number cell at the place along the search direction of the plane:
// plane 1 walks the rung's columns, plane 0 the column's rungs.
PackedCell* searchCell(int32_t rung, int32_t plane, int32_t column, int32_t step)
{
    return plane == kHorizontalPlane ? ladderCell(rung, kHorizontalPlane, step) : ladderCell(step, kVerticalPlane, column);
}

// Counts one cell of a run of rung-number cells (`GENERATERUNGNUMBERS`):
// `base` is the start number in force, `count` the cells since it, `position`
// what a cell without a start shows.
struct RungNumberCount {
    int32_t base = 0;
    int32_t count = 0;

    // Example for positions 1 to 6: no start shows 1, start 100 shows 100, the next two cells show
    // 101 and 102, position 5 holds no rung number and ends the count, and position 6 shows 6
    // again.
    void visit(PackedCell& cell, int32_t position)
    {
        if (!hasSymbolOfClassType(&cell, kRungNumberClassType)) {
            base = 0;
            return;
        }
        const float start = cellFloat(cell, LadIndexOffset::Property1);
        if (start > 0) {
            setCellFloat(cell, LadIndexOffset::Property2, start);
            // A start that rounds to 0, such as 0.4, is shown but begins no count: the cells after
            // it show their positions.
            base = rw::roundHalfEven(start);
            count = 0;
        } else if (base > 0) {
            ++count;
            // The sum is formed in 64 bits, so a large start number cannot overflow it.
            setCellFloat(cell, LadIndexOffset::Property2, static_cast<float>(int64_t{base} + count));
        } else {
            setCellFloat(cell, LadIndexOffset::Property2, static_cast<float>(position));
        }
    }
};

// The reference number of an assigned contact at (rung, column) for a
// contact-location cell in `plane`.
int32_t contactReference(int32_t rung, int32_t plane, int32_t column)
{
    const int32_t found = GETRUNGNUMBERTOLEFTORTOP(rung, plane, column);
    // Without a rung number to the left or above, the contact's own rung or column serves as the
    // reference.
    if (found == 0) return plane == kHorizontalPlane ? rung : column;
    const PackedCell* cell = plane == kHorizontalPlane ? ladderCell(rung, kHorizontalPlane, found)
                                                       : ladderCell(found, kVerticalPlane, column);
    return cell ? shownRungNumber(*cell) : 0;
}

std::string contactLocationField(const rw::LadAssignmentPacked& child, int32_t plane)
{
    const int32_t rung = rw::le::loadI16(child.data() + rw::LadAssignmentOffset::ChildRung);
    const int32_t childPlane = child[rw::LadAssignmentOffset::ChildPlane];
    const int32_t column = rw::le::loadI16(child.data() + rw::LadAssignmentOffset::ChildColumn);
    const PackedCell* contact = ladderCell(rung, childPlane, column);
    const bool normallyClosed = contact && symbolClassOf(symbolOf(*contact)) == kNormallyClosedClass;
    // The leading underscore marks a normally closed contact: reference 12 gives "_12" for one and
    // " 12" for any other.
    std::string field = rw::joined({normallyClosed ? "_" : " ", std::to_string(contactReference(rung, plane, column))});
    // Short fields are padded to keep the columns aligned; a longer one is not cut and pushes the
    // following fields along.
    if (field.size() < kContactLocationFieldWidth) field.resize(kContactLocationFieldWidth, ' ');
    return field;
}

// Answers null for a pointer of 0 or less, a missing range and an empty one alike, so callers need
// a single test.
const rw::PTRRANGE* childAssignments(int32_t assignmentPointer)
{
    const rw::PTRRANGE* range = assignmentPointer > 0 ? assignmentRanges().at(assignmentPointer) : nullptr;
    return range && range->First <= range->Last ? range : nullptr;
}

// Handles one cell of the rebuild: a contact-location cell not yet visited
// whose coil has child assignments gets the next text.
void handleContactLocationCell(CellAddress at)
{
    PackedCell* cell = ladderCell(at);
    if (!hasSymbolOfClassType(cell, kContactLocationClassType) || cellValue(*cell, cellfield::kRunState) != 0) return;
    // Marked before the coil search, so a cell without a coil or without children is also done for
    // this rebuild.
    setCellValue(*cell, cellfield::kRunState, 1);
    // The search stops at another contact-location cell, so of a row of them only the one nearest
    // the coil can get a list.
    const int32_t coilPlace = GETCOILCOLONLEFTORTOP(at.rung, at.plane, at.column);
    if (coilPlace == 0) return;
    const PackedCell* coil = at.plane == kHorizontalPlane ? ladderCell(at.rung, kHorizontalPlane, coilPlace)
                                                          : ladderCell(coilPlace, kVerticalPlane, at.column);
    const int32_t assignmentPointer = coil ? cellValue(*coil, cellfield::kAssignmentLink) : 0;
    if (!childAssignments(assignmentPointer)) return;
    ContactLocationTable& table = contactLocations();
    const int32_t n = table.texts.upper() + 1;
    setCellFloat(*cell, LadIndexOffset::Property1, static_cast<float>(n));
    // Both tables grow in step, so index n means the same list in each.
    table.texts.redimPreserve(n);
    table.rects.redimPreserve(n);
    *table.texts.at(n) = buildContactLocationText(assignmentPointer, at.plane);
    // Besides measuring, this marks all cells of the run as visited, so the walk passes over the
    // rest.
    CALCCONTACTLOCATIONDISPLAYRECT(at.rung, at.plane, at.column, *table.rects.at(n));
}

} // namespace

bool hasSymbolOfClassType(const PackedCell* cell, int32_t classType)
{
    // Accepts null, which lets callers pass a cell lookup straight in.
    if (!cell) return false;
    const int32_t symbol = symbolOf(*cell);
    return symbol > 0 && symbolClassTypeOf(symbol) == classType;
}

// Coils are the class types 7, 8 and 9.
bool isCoilCell(const PackedCell* cell)
{
    return hasSymbolOfClassType(cell, 7) || hasSymbolOfClassType(cell, 8) || hasSymbolOfClassType(cell, 9);
}

int32_t shownRungNumber(const PackedCell& cell)
{
    return rw::roundHalfEven(cellFloat(cell, LadIndexOffset::Property2));
}

std::string buildContactLocationText(int32_t assignmentPointer, int32_t plane)
{
    std::string text;
    const rw::PTRRANGE* range = childAssignments(assignmentPointer);
    if (!range) return text;
    for (int32_t i = range->First; i <= range->Last; ++i)
        if (const rw::LadAssignmentPacked* child = assignmentTable().at(i)) text += contactLocationField(*child, plane);
    return text;
}

std::string contactLocationText(int32_t k)
{
    const std::string* text = contactLocations().texts.at(k);
    return text ? *text : std::string{};
}

gdi::RECT contactLocationRect(int32_t k)
{
    const gdi::RECT* rect = contactLocations().rects.at(k);
    return rect ? *rect : gdi::RECT{};
}

int32_t contactLocationCount() { return contactLocations().texts.upper(); }

} // namespace rw16

using namespace rw16;

void GENERATERUNGNUMBERS()
{
    using namespace rungusage;
    setAllStatusWords(kRungNumberClassType, 0);
    const int32_t top = std::max(1, rungUsageWord(0, kTopRung));
    const int32_t bottom = rungUsageWord(0, kBottomRung);
    // Counting goes across the search direction: vertical-plane cells are counted along a rung and
    // default to their column, horizontal-plane cells down a column and default to their rung.
    // Each line starts a fresh count.
    for (int32_t r = top; r <= bottom; ++r) {
        RungNumberCount run;
        for (int32_t c = std::max(1, firstUsedColumn(r, kVerticalPlane)); c <= lastUsedColumn(r, kVerticalPlane); ++c)
            if (PackedCell* cell = ladderCell(r, kVerticalPlane, c)) run.visit(*cell, c);
    }
    for (int32_t c = std::max(1, rungUsageWord(0, kLeftmostColumn)); c <= rungUsageWord(0, kRightmostColumn); ++c) {
        RungNumberCount run;
        for (int32_t r = top; r <= bottom; ++r)
            if (PackedCell* cell = ladderCell(r, kHorizontalPlane, c)) run.visit(*cell, r);
    }
}

// The search includes the given place itself. Places start at 1, so 0 is free to mean that none
// was found.
int32_t GETRUNGNUMBERTOLEFTORTOP(int32_t rung, int32_t plane, int32_t column)
{
    for (int32_t step = plane == kHorizontalPlane ? column : rung; step >= 1; --step)
        if (hasSymbolOfClassType(searchCell(rung, plane, column, step), kRungNumberClassType)) return step;
    return 0;
}

// Starts one place before the given cell and passes over empty cells and other symbols until a
// coil answers its place. A contact-location cell met first ends the search with 0, because the
// coil beyond it belongs to that cell's list.
int32_t GETCOILCOLONLEFTORTOP(int32_t rung, int32_t plane, int32_t column)
{
    for (int32_t step = (plane == kHorizontalPlane ? column : rung) - 1; step >= 1; --step) {
        const PackedCell* cell = searchCell(rung, plane, column, step);
        if (!cell || symbolOf(*cell) <= 0) continue;
        if (isCoilCell(cell)) return step;
        if (hasSymbolOfClassType(cell, kContactLocationClassType)) return 0;
    }
    return 0;
}

void GENERATECONTACTLOCATIONS()
{
    using namespace rungusage;
    ContactLocationTable& table = contactLocations();
    table.texts.dim(0, 0);
    table.rects.dim(0, 0);
    // Marks left by the last rebuild would make every cell look visited, so they are cleared
    // before the walk.
    setAllStatusWords(kContactLocationClassType, 0);
    const int32_t top = std::max(1, rungUsageWord(0, kTopRung));
    const int32_t bottom = rungUsageWord(0, kBottomRung);
    const int32_t left = std::max(1, rungUsageWord(0, kLeftmostColumn));
    const int32_t right = rungUsageWord(0, kRightmostColumn);
    // Each plane is walked in its reading direction, so the first cell of a run comes before the
    // others. Horizontal lists get the lower indexes.
    for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) handleContactLocationCell({r, kHorizontalPlane, c});
    for (int32_t c = left; c <= right; ++c)
        for (int32_t r = top; r <= bottom; ++r) handleContactLocationCell({r, kVerticalPlane, c});
}

void GETCONTACTLOCATIONTEXT(int32_t k, char* text) { fillCallerBuffer(text, contactLocationText(k)); }

int32_t GETCONTACTLOCATIONTEXTLENGTH(int32_t k) { return static_cast<int32_t>(contactLocationText(k).size()); }

void GETCONTACTLOCATIONDISPLAYRECT(int32_t k, gdi::RECT& rect)
{
    // For an index the table does not hold, the caller's rectangle stays unchanged.
    if (const gdi::RECT* stored = contactLocations().rects.at(k)) rect = *stored;
}

// Measures the unbroken run of contact-location cells that begins at the given one and marks them
// visited. The result is a size placed at the origin, not a position in the diagram; if the given
// cell is no contact location, it is all zeros. The return value is 0 either way.
int32_t CALCCONTACTLOCATIONDISPLAYRECT(int32_t rung, int32_t plane, int32_t column, gdi::RECT& rect)
{
    const DiagramExtent size = diagramExtent();
    const bool horizontal = plane == kHorizontalPlane;
    const int32_t cellPlane = horizontal ? kHorizontalPlane : kVerticalPlane;
    int32_t run = 0;
    for (int32_t step = horizontal ? column : rung; step <= (horizontal ? size.columns : size.rungs); ++step) {
        PackedCell* cell = horizontal ? ladderCell(rung, cellPlane, step) : ladderCell(step, cellPlane, column);
        if (!hasSymbolOfClassType(cell, kContactLocationClassType)) break;
        setCellValue(*cell, cellfield::kRunState, 1);
        ++run;
    }
    if (run == 0) {
        rect = {};
        return 0;
    }
    const float zoom = zoomFactor(0);
    const int32_t box = GETSYMBOLSIZE(0);
    const int32_t left = GETSYMBOLLC(zoom, column, cellPlane);
    const int32_t top = GETSYMBOLUR(zoom, rung, cellPlane);
    // The far edge comes from the last cell of the run. With a box of 40, a horizontal run of
    // three starting at 100 and its last cell at 180, right is 220 and the rectangle becomes {0,
    // 0, 121, 41}. A vertical run is instead one box plus 10 wide and grows downwards.
    const int32_t right = horizontal ? GETSYMBOLLC(zoom, column + run - 1, cellPlane) + box : left + box + 10;
    const int32_t bottom = horizontal ? top + box : GETSYMBOLUR(zoom, rung + run - 1, cellPlane) + box;
    rect = {0, 0, right - left + 1, bottom - top + 1};
    return 0;
}
