#include "platform/rw16convert/rw16convert.h"

namespace {

constexpr int32_t kFirstCellCode = -2;
constexpr int32_t kLastCellCode = -3;
constexpr int32_t kFirstPictureCode = 2;
constexpr int32_t kLastPictureCode = 10;

enum TransformerCell : int32_t { NotTransformer = 0, FirstCell = 1, MiddleCell = 2, LastCell = 3 };

rw16convert::SymbolCodeReader symbolCodeReader = nullptr;

struct CellPosition {
    int32_t rung;
    int32_t plane;
    int32_t column;
    bool operator==(const CellPosition&) const = default;
};

// The middle cell of the transformer a cell belongs to. A transformer in
// horizontal cells (plane 1) spans rungs r - 1..r + 1 of its column; in
// vertical cells (plane 0) columns c - 1..c + 1 of its rung.
CellPosition middleCellOf(CellPosition cell, int32_t kind)
{
    const int32_t step = kind == FirstCell ? 1 : kind == LastCell ? -1 : 0;
    if (cell.plane == 1) cell.rung += step;
    else cell.column += step;
    return cell;
}

int32_t transformerCellKind(CellPosition cell) { return ISCELLPARTOFXFMR(symbolCodeReader(cell.rung, cell.plane, cell.column)); }

} // namespace

int32_t ISCELLPARTOFXFMR(int32_t symbolCode, int32_t)
{
    if (symbolCode == kFirstCellCode) return FirstCell;
    if (symbolCode == kLastCellCode) return LastCell;
    if (symbolCode >= kFirstPictureCode && symbolCode <= kLastPictureCode) return MiddleCell;
    return NotTransformer;
}

int32_t ARECELLSPARTOFSAMEXFMR(int32_t rung1, int32_t plane1, int32_t column1, int32_t rung2, int32_t plane2,
                               int32_t column2)
{
    if (symbolCodeReader == nullptr || plane1 != plane2) return 0;
    const CellPosition first{rung1, plane1, column1};
    const CellPosition second{rung2, plane2, column2};
    const int32_t firstKind = transformerCellKind(first);
    const int32_t secondKind = transformerCellKind(second);
    if (firstKind == NotTransformer || secondKind == NotTransformer) return 0;
    const CellPosition middle = middleCellOf(first, firstKind);
    if (middle != middleCellOf(second, secondKind)) return 0;
    // The middle cell must really hold the transformer the outer cells claim.
    return transformerCellKind(middle) == MiddleCell ? 1 : 0;
}

void RW16CONVERT_SETSYMBOLCODEREADER(rw16convert::SymbolCodeReader reader) { symbolCodeReader = reader; }
