#include "engine/model/cell_editing.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <array>

namespace rw16 {
namespace {

// The ID-box fields of the text kinds 3..6, in kind order.
constexpr std::array<CellField, 4> kIdBoxFields{cellfield::kIdBoxText1, cellfield::kIdBoxText2,
                                                cellfield::kWireIdText1, cellfield::kWireIdText2};

bool holdsFlowReferences(const PackedCell& cell)
{
    return cellValue(cell, cellfield::kSymbolCode) == kMultiCellPart;
}

// Lowers by one every field of `fields` above `deleted` in every cell that
// holds text indexes.
template <size_t N> void lowerTextIndexesAbove(int32_t deleted, const std::array<CellField, N>& fields)
{
    const DiagramExtent extent = scanExtent();
    for (int32_t r = 1; r <= extent.rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= extent.columns; ++c) {
                PackedCell* cell = ladderCell(r, p, c);
                if (!cell || holdsFlowReferences(*cell)) continue;
                for (const CellField& field : fields) {
                    const int32_t index = cellValue(*cell, field);
                    if (index > deleted) setCellValue(*cell, field, index - 1);
                }
            }
}

void deleteCellText(PackedCell& cell, CellField field, TextArray& texts, bool idBoxTexts)
{
    const int32_t index = cellValue(cell, field);
    if (index <= 0) return;
    setCellValue(cell, field, 0);
    if (deleteTextElement(texts, index) == 0) return;
    if (idBoxTexts)
        lowerTextIndexesAbove(index, kIdBoxFields);
    else
        lowerTextIndexesAbove(index, std::array<CellField, 1>{cellfield::kDescriptionText});
}

} // namespace

} // namespace rw16

using namespace rw16;

void RESETCONNECTINGLINE(uint8_t& line)
{
    line = savedLines(line);
    markDiagramModified();
}

void ERASECELLSTRUCTURE(int32_t rung, int32_t plane, int32_t column)
{
    if (PackedCell* cell = ladderCell(rung, plane, column)) eraseCell(*cell);
}

void SETCONNECTINGLINEPROCEDURE(uint8_t& line, int32_t f1, int32_t f2, int32_t f3, int32_t f4, int32_t rung,
                                int32_t plane, int32_t column, int32_t last)
{
    SETCONNECTINGLINE(line, f1, f2, f3, f4, last);
    SETSYMBOLLINESHORTBITS(rung, plane, column);
}

void DELETESYMBOLTEXTINARRAY(int32_t rung, int32_t plane, int32_t column, int32_t kind)
{
    PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell || holdsFlowReferences(*cell)) return;
    if (kind == kDescriptionTextKind)
        deleteCellText(*cell, cellfield::kDescriptionText, descriptionTexts(), false);
    else if (kind >= kFirstIdBoxTextKind && kind <= kLastIdBoxTextKind)
        deleteCellText(*cell, kIdBoxFields[static_cast<size_t>(kind - kFirstIdBoxTextKind)], idBoxTexts(), true);
}

void DELETEALLCELLTEXT(int32_t rung, int32_t plane, int32_t column)
{
    for (int32_t kind = kDescriptionTextKind; kind <= kFirstIdBoxTextKind + 1; ++kind)
        DELETESYMBOLTEXTINARRAY(rung, plane, column, kind);
}

void UPDATEWIREIDPTRSAFTERDELETE(int32_t n)
{
    lowerTextIndexesAbove(n, std::array<CellField, 2>{cellfield::kWireIdText1, cellfield::kWireIdText2});
}
