// Queries that scan the cell table: first and last used positions, occupancy,
// counts by symbol, transformer intersections and the multi-cell symbol at a
// cell. Every scan covers rungs 1..R and columns 1..C of `scanExtent`.

#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kRungNumberClass = 25;

// Which index of a scan runs outermost, middle and innermost, and in which
// direction. Each list holds the values in scan order.
struct ScanOrder {
    std::vector<int32_t> outer;
    std::vector<int32_t> middle;
    std::vector<int32_t> inner;
};

std::vector<int32_t> ascending(int32_t first, int32_t last)
{
    std::vector<int32_t> values;
    for (int32_t v = first; v <= last; ++v) values.push_back(v);
    return values;
}

std::vector<int32_t> descending(int32_t first, int32_t last)
{
    std::vector<int32_t> values = ascending(first, last);
    std::reverse(values.begin(), values.end());
    return values;
}

// Visits the cells in the order given; `makeAddress` turns (outer, middle,
// inner) into a cell. Returns the first cell the test accepts.
template <typename MakeAddress, typename Accept>
std::optional<CellAddress> firstCell(const ScanOrder& order, MakeAddress makeAddress, Accept accept)
{
    for (int32_t o : order.outer)
        for (int32_t m : order.middle)
            for (int32_t i : order.inner) {
                const CellAddress a = makeAddress(o, m, i);
                const PackedCell* cell = ladderCell(a);
                if (cell && accept(*cell)) return a;
            }
    return std::nullopt;
}

const std::vector<int32_t> kPlanesUp{kVerticalPlane, kHorizontalPlane};
const std::vector<int32_t> kPlanesDown{kHorizontalPlane, kVerticalPlane};

CellAddress byRung(int32_t rung, int32_t plane, int32_t column) { return {rung, plane, column}; }
CellAddress byColumn(int32_t column, int32_t plane, int32_t rung) { return {rung, plane, column}; }

bool hasLine(const PackedCell& cell)
{
    return cellValue(cell, cellfield::kLTLine) != 0 || cellValue(cell, cellfield::kRBLine) != 0;
}

// The last-used-rung test: a line always counts; a symbol code alone counts
// unless the caller skips rung numbers, when only a real symbol other than a
// rung number does.
bool countsForLastRung(const PackedCell& cell, bool skipRungNumbers)
{
    if (hasLine(cell)) return true;
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    if (code == 0) return false;
    if (!skipRungNumbers) return true;
    return code > 0 && modelServices().symbolClass(code) != kRungNumberClass;
}

int32_t countCells(const std::vector<CellAddress>& cells, bool (*accept)(const PackedCell&))
{
    return static_cast<int32_t>(std::count_if(cells.begin(), cells.end(), [&](const CellAddress& a) {
        const PackedCell* cell = ladderCell(a);
        return cell && accept(*cell);
    }));
}

std::vector<CellAddress> rungCells(int32_t rung, int32_t plane)
{
    std::vector<CellAddress> cells;
    const DiagramExtent extent = scanExtent();
    if (rung < 1 || rung > extent.rungs) return cells;
    for (int32_t c = 1; c <= extent.columns; ++c) cells.push_back({rung, plane, c});
    return cells;
}

std::vector<CellAddress> columnCells(int32_t column, int32_t plane)
{
    std::vector<CellAddress> cells;
    const DiagramExtent extent = scanExtent();
    if (column < 1 || column > extent.columns) return cells;
    for (int32_t r = 1; r <= extent.rungs; ++r) cells.push_back({r, plane, column});
    return cells;
}

bool validPlane(int32_t plane) { return plane == kVerticalPlane || plane == kHorizontalPlane; }

// The first non-zero answer of the transformer-cell test over the cells.
int32_t firstTransformerAnswer(const std::vector<CellAddress>& cells)
{
    for (const CellAddress& a : cells) {
        const PackedCell* cell = ladderCell(a);
        if (!cell) continue;
        if (const int32_t answer = ISCELLPARTOFXFMR(cellValue(*cell, cellfield::kSymbolCode))) return answer;
    }
    return 0;
}

// A positive symbol code whose symbol the table holds; 0 otherwise.
int32_t symbolOf(const PackedCell& cell)
{
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    return code > 0 && modelServices().symbolClassType(code) >= 0 ? code : 0;
}

// In 64 bits: a stored block's height or width may be any int32.
bool blockCovers(const MultiCellBlock& b, int32_t rung, int32_t plane, int32_t column)
{
    const int64_t r = rung, c = column, top = b.rung, left = b.column;
    const int64_t bottom = top + b.height, right = left + b.width;
    if (plane == kHorizontalPlane) return r >= top && r <= bottom && c >= left && c < right;
    return r > top && r <= bottom && c >= left && c <= right;
}

} // namespace

} // namespace rw16

using namespace rw16;

int32_t GETFIRSTUSEDRUNG(int32_t& plane, int32_t& column)
{
    const DiagramExtent e = scanExtent();
    const auto found = firstCell({ascending(1, e.rungs), kPlanesUp, ascending(1, e.columns)}, byRung, isOccupied);
    plane = found ? found->plane : 0;
    column = found ? found->column : 0;
    return found ? found->rung : 0;
}

int32_t GETFIRSTUSEDCOL(int32_t& rung, int32_t& plane)
{
    const DiagramExtent e = scanExtent();
    const auto found = firstCell({ascending(1, e.columns), kPlanesUp, ascending(1, e.rungs)}, byColumn, isOccupied);
    rung = found ? found->rung : 0;
    plane = found ? found->plane : 0;
    return found ? found->column : 0;
}

int32_t GETLASTUSEDCOL(int32_t& rung, int32_t& plane)
{
    const DiagramExtent e = scanExtent();
    const auto found =
        firstCell({descending(1, e.columns), kPlanesDown, ascending(1, e.rungs)}, byColumn, isOccupied);
    rung = found ? found->rung : 0;
    plane = found ? found->plane : 0;
    return found ? found->column : 0;
}

int32_t GETLASTUSEDRUNG(int32_t& plane, int32_t& column, int32_t skipRungNumbers)
{
    const DiagramExtent e = scanExtent();
    const auto found = firstCell({descending(1, e.rungs), kPlanesDown, ascending(1, e.columns)}, byRung,
                                 [&](const PackedCell& cell) { return countsForLastRung(cell, skipRungNumbers != 0); });
    plane = found ? found->plane : 0;
    column = found ? found->column : 0;
    return found ? found->rung : 0;
}

int32_t ISRUNGOCCUPIED(int32_t rung, int32_t plane, int32_t withDrawingObjects)
{
    if (!validPlane(plane)) return 0;
    const int32_t cells = countCells(rungCells(rung, plane), isOccupied);
    return withDrawingObjects ? cells + modelServices().gridReferenceRungEntries(rung) : cells;
}

int32_t ISCOLUMNOCCUPIED(int32_t plane, int32_t column, int32_t withDrawingObjects)
{
    if (!validPlane(plane)) return 0;
    const int32_t cells = countCells(columnCells(column, plane), isOccupied);
    return withDrawingObjects ? cells + modelServices().gridReferenceColumnEntries(column) : cells;
}

// A vertical transformer stands in plane 1 across three rungs of a column, so a
// rung cuts it in its plane-1 cells; a horizontal one lies in plane 0.
int32_t DOESRUNGINTERSECTXFMRS(int32_t rung) { return firstTransformerAnswer(rungCells(rung, kHorizontalPlane)); }
int32_t DOESCOLUMNINTERSECTXFMRS(int32_t column)
{
    return firstTransformerAnswer(columnCells(column, kVerticalPlane));
}

int32_t SYMBOLPTREXIST(int32_t symbol)
{
    if (symbol < 1) return 0;
    const DiagramExtent e = scanExtent();
    int32_t count = 0;
    for (int32_t c = 1; c <= e.columns; ++c)
        for (int32_t p : kPlanesUp)
            for (int32_t r = 1; r <= e.rungs; ++r)
                if (cellValue(*ladderCell(r, p, c), cellfield::kSymbolCode) == symbol) ++count;
    return count;
}

int32_t GETTOTALOFCLASSTYPE(int32_t classType, int32_t symbolClass)
{
    int32_t count = 0;
    forEachUsedCell([&](CellAddress, const PackedCell& cell) {
        const int32_t symbol = symbolOf(cell);
        if (symbol == 0) return;
        if (modelServices().symbolClassType(symbol) == classType || modelServices().symbolClass(symbol) == symbolClass)
            ++count;
    });
    return count;
}

void SETALLPROPERTY1(int32_t classType, int32_t value)
{
    forEachUsedCell([&](CellAddress, PackedCell& cell) {
        const int32_t symbol = symbolOf(cell);
        if (symbol != 0 && modelServices().symbolClassType(symbol) == classType)
            setCellFloat(cell, rw::LadIndexOffset::Property1, static_cast<float>(value));
    });
}

int32_t GETMULTICELLSYMBOLIDFROMPOSITION(int32_t rung, int32_t plane, int32_t column)
{
    const ModelServices& services = modelServices();
    const int32_t count = services.multiCellSymbolCount();
    for (int32_t n = 1; n <= count; ++n)
        if (blockCovers(services.multiCellSymbolBlock(n), rung, plane, column)) return n;
    return 0;
}
