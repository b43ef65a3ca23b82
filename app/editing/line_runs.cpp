/*
 * Works out how far a straight run of line can reach from a start part, and turns a run between
 * two parts into values per cell. ScanLineRun reads the engine's cells through RunRow, checks the
 * start, lets startEndKinds settle what the start cell alone decides, and sends walkBefore and
 * walkAfter out for the ends still open. During a scan an end kind of 0 means not settled yet.
 * BuildLineRunCells does not read the engine and works from its arguments alone.
 */
#include "app/editing/line_runs.h"

#include "engine/rw16.h"

#include <utility>

namespace relaywright {

namespace {

constexpr int32_t kVertical = 0;
constexpr int32_t kWireReference = -1;
constexpr int32_t kEmptyReference = 0;

bool isLeftTopKind(int32_t kind) { return kind == kRunLeftTopStub || kind == kRunLeftTopStop; }
bool isRightBottomKind(int32_t kind) { return kind == kRunRightBottomStub || kind == kRunRightBottomStop; }

// Where a kind lies within its cell: 1 left/top stub, 2 body, 3 right/bottom stub, 0 none.
int32_t partOffset(int32_t kind)
{
    if (isLeftTopKind(kind)) return 1;
    if (kind == kRunBody) return 2;
    if (isRightBottomKind(kind)) return 3;
    return 0;
}

// One row of cells of a plane as the scan reads it, with the target state.
class RunRow {
public:
    // Plane 0 is walked along the rungs with the column fixed, every other plane along the columns
    // with the rung fixed; an index i means a rung or a column accordingly.
    RunRow(int32_t rung, int32_t plane, int32_t column, int32_t erase)
        : rung_(rung), plane_(plane), column_(column), erase_(erase != 0)
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        lastIndex_ = plane == kVertical ? size.Rungs : size.Columns;
    }

    int32_t lastIndex() const { return lastIndex_; }
    bool cellMatches(int32_t i) const
    {
        // Erasing looks for cells with reference -1, otherwise for cells with 0; lineMatches flips
        // in the same way between lines present and absent.
        return GETLADINDEXSYMBOLPTR(rungOf(i), plane_, columnOf(i)) == (erase_ ? kWireReference : kEmptyReference);
    }
    int32_t leftTop(int32_t i) const { return GETLADINDEXLTLINE(rungOf(i), plane_, columnOf(i)); }
    int32_t rightBottom(int32_t i) const { return GETLADINDEXRBLINE(rungOf(i), plane_, columnOf(i)); }
    bool lineMatches(int32_t line) const { return ((line & kLinePresent) != 0) == erase_; }

private:
    int32_t rungOf(int32_t i) const { return plane_ == kVertical ? i : rung_; }
    int32_t columnOf(int32_t i) const { return plane_ == kVertical ? column_ : i; }

    int32_t rung_, plane_, column_;
    bool erase_;
    int32_t lastIndex_ = 0;
};

bool has(int32_t line, int32_t flag) { return (line & flag) != 0; }

// A start part the run may begin at: a matching cell's body, or a matching
// stub that is not fixed.
bool validStart(const RunRow& row, int32_t index, int32_t kind)
{
    if (kind == kRunBody) return row.cellMatches(index);
    if (kind == kRunLeftTopStub) return row.lineMatches(row.leftTop(index)) && !has(row.leftTop(index), kLineFixed);
    if (kind == kRunRightBottomStub)
        return row.lineMatches(row.rightBottom(index)) && !has(row.rightBottom(index), kLineFixed);
    // The stop kinds only come out of a scan and are refused as a start.
    return false;
}

// The end kinds the start part already settles (0: the scan walks on).
void startEndKinds(const RunRow& row, int32_t index, int32_t kind, LineRun& run)
{
    const int32_t lt = row.leftTop(index);
    const int32_t rb = row.rightBottom(index);
    const bool cellMatches = row.cellMatches(index);
    if (kind == kRunBody) {
        if (!row.lineMatches(lt) || has(lt, kLineFixed)) run.firstKind = kRunBody;
        else if (has(lt, kLineStopsRun)) run.firstKind = kRunLeftTopStop;
        if (!row.lineMatches(rb)) run.lastKind = kRunBody;
        else if (has(rb, kLineStopsRun)) run.lastKind = kRunRightBottomStop;
    } else if (kind == kRunLeftTopStub) {
        // At index 1 no cell lies before, so this end is settled here; elsewhere a plain stub
        // leaves 0 and walkBefore goes on.
        if (index == 1) run.firstKind = has(lt, kLineStopsRun) ? kRunLeftTopStop : kRunLeftTopStub;
        else if (has(lt, kLineStopsRun)) run.firstKind = kRunLeftTopStop;
        if (!cellMatches) run.lastKind = kRunLeftTopStub;
        else if (!row.lineMatches(rb)) run.lastKind = kRunBody;
        else if (has(rb, kLineStopsRun)) run.lastKind = kRunRightBottomStop;
    } else {
        if (has(rb, kLineStopsRun)) run.lastKind = kRunRightBottomStop;
        if (!cellMatches) run.firstKind = kRunRightBottomStub;
        else if (!row.lineMatches(lt)) run.firstKind = kRunBody;
        else if (has(lt, kLineStopsRun)) run.firstKind = kRunLeftTopStop;
    }
}

// Takes in cells one by one towards index 1, each through its right/bottom stub. From index 5, a
// fitting stub of cell 4 whose body does not match gives first 4 with the right/bottom stub kind;
// if cell 4 fits wholly and cell 3's stub is fixed, first is 4 with the left/top stub kind.
void walkBefore(const RunRow& row, int32_t index, LineRun& run)
{
    for (int32_t x = index - 1; x >= 1; --x) {
        const int32_t rb = row.rightBottom(x);
        if (has(rb, kLineFixed) || !row.lineMatches(rb) || has(rb, kLineStopsRun)) return; // begins after x
        run.first = x;
        if (!row.cellMatches(x)) {
            run.firstKind = kRunRightBottomStub;
            return;
        }
        const int32_t lt = row.leftTop(x);
        if (has(lt, kLineFixed) || !row.lineMatches(lt)) {
            run.firstKind = kRunBody;
            return;
        }
        // A stop on the far stub belongs to the run and ends it, while a stop on the near stub
        // keeps x out.
        if (has(lt, kLineStopsRun)) {
            run.firstKind = kRunLeftTopStop;
            return;
        }
        run.firstKind = kRunLeftTopStub; // x joins wholly
    }
}

// Mirrors walkBefore: a cell is entered by its left/top stub, and lastIndex is the limit.
void walkAfter(const RunRow& row, int32_t index, LineRun& run)
{
    for (int32_t x = index + 1; x <= row.lastIndex(); ++x) {
        const int32_t lt = row.leftTop(x);
        if (has(lt, kLineFixed) || !row.lineMatches(lt) || has(lt, kLineStopsRun)) return; // ends before x
        run.last = x;
        if (!row.cellMatches(x)) {
            run.lastKind = kRunLeftTopStub;
            return;
        }
        const int32_t rb = row.rightBottom(x);
        if (has(rb, kLineFixed) || !row.lineMatches(rb)) {
            run.lastKind = kRunBody;
            return;
        }
        if (has(rb, kLineStopsRun)) {
            run.lastKind = kRunRightBottomStop;
            return;
        }
        run.lastKind = kRunRightBottomStub; // x joins wholly
    }
}

} // namespace

int32_t RunPosition(int32_t first, int32_t last, int32_t index, int32_t kind)
{
    if (first < 1 || last < 1 || last < first || index < first || index > last) return 0;
    const int32_t offset = partOffset(kind);
    // Three places per cell: in a run from cell 2, the body of cell 4 is (4 - 2) * 3 + 2 = 8.
    return offset == 0 ? 0 : (index - first) * 3 + offset;
}

LineRun ScanLineRun(int32_t rung, int32_t plane, int32_t column, int32_t kind, int32_t erase)
{
    const RunRow row(rung, plane, column, erase);
    const int32_t index = plane == kVertical ? rung : column;
    LineRun run{index, 0, index, 0};
    // A refused start returns with both kinds 0 and both ends at the start index; an accepted one
    // has both kinds set.
    if (index < 1 || index > row.lastIndex() || !validStart(row, index, kind)) return run;
    startEndKinds(row, index, kind, run);
    if (run.firstKind == 0) walkBefore(row, index, run);
    if (run.lastKind == 0) walkAfter(row, index, run);
    // Still 0 means the walk took in no further cell, so the run ends at the start cell's own
    // outer stub.
    if (run.firstKind == 0) run.firstKind = kRunLeftTopStub;
    if (run.lastKind == 0) run.lastKind = kRunRightBottomStub;
    return run;
}

void ScanLineRun(int32_t rung, int32_t plane, int32_t column, int32_t kind, int32_t erase, int32_t& first,
                 int32_t& firstKind, int32_t& last, int32_t& lastKind)
{
    const LineRun run = ScanLineRun(rung, plane, column, kind, erase);
    first = run.first;
    firstKind = run.firstKind;
    last = run.last;
    lastKind = run.lastKind;
}

void BuildLineRunCells(int32_t from, int32_t fromKind, int32_t to, int32_t toKind, int32_t value,
                       std::vector<LineRunCell>& list)
{
    list.clear();
    if (from < 1 || to < 1) return;
    const int32_t v = value != 0 ? 1 : 0;
    if (from == to && partOffset(fromKind) > partOffset(toKind)) std::swap(fromKind, toKind);
    if (to < from) {
        std::swap(from, to);
        std::swap(fromKind, toKind);
    }
    // Every cell starts out full, then the two end cells are cut down: from the body of 2 to the
    // left/top stub of 4, cell 2 gets body and right/bottom, cell 3 all three, cell 4 left/top
    // only.
    for (int32_t i = from; i <= to; ++i) list.push_back({i, v, v, v});
    LineRunCell& head = list.front();
    head = {from};
    if (isLeftTopKind(fromKind)) head.leftTop = v;
    const bool reachesPastBody = from < to || toKind == kRunBody || isRightBottomKind(toKind);
    if ((isLeftTopKind(fromKind) || fromKind == kRunBody) && reachesPastBody) head.mode = v;
    if (from < to || isRightBottomKind(toKind)) head.rightBottom = v;
    // In a one-cell run head and tail are the same element, and resetting the tail would wipe what
    // was just set.
    if (from == to) return;
    LineRunCell& tail = list.back();
    tail = {to};
    if (partOffset(toKind) != 0) tail.leftTop = v;
    if (toKind == kRunBody || isRightBottomKind(toKind)) tail.mode = v;
    if (isRightBottomKind(toKind)) tail.rightBottom = v;
}

} // namespace relaywright
