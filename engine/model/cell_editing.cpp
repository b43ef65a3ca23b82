#include "engine/model/cell_editing.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace rw16 {
namespace {

// The ID-box fields of the text kinds 3..6, in kind order.
constexpr std::array<CellField, 4> kIdBoxFields{cellfield::kIdBoxText1, cellfield::kIdBoxText2,
                                                cellfield::kWireIdText1, cellfield::kWireIdText2};

bool holdsFlowReferences(const PackedCell& cell)
{
    return cellValue(cell, cellfield::kSymbolCode) == kMultiCellPart;
}

// Visits every cell of the diagram that holds text indexes.
template <typename Visit> void forEachTextCell(Visit visit)
{
    const DiagramExtent extent = scanExtent();
    for (int32_t r = 1; r <= extent.rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= extent.columns; ++c) {
                PackedCell* cell = ladderCell(r, p, c);
                if (cell && !holdsFlowReferences(*cell)) visit(*cell);
            }
}

// Lowers by one every field of `fields` above `deleted` in every cell that
// holds text indexes.
template <size_t N> void lowerTextIndexesAbove(int32_t deleted, const std::array<CellField, N>& fields)
{
    forEachTextCell([&](PackedCell& cell) {
        for (const CellField& field : fields) {
            const int32_t index = cellValue(cell, field);
            if (index > deleted) setCellValue(cell, field, index - 1);
        }
    });
}

// Text deletions held back while DEFERCELLTEXTDELETES is on: the deleted
// texts keep their slots (no cell points at them any more, so every other
// index stays right meanwhile) and leave all at once when it goes off.
struct HeldTextDeletes {
    int32_t depth = 0;
    std::vector<bool> descriptions; // by slot: deleted
    std::vector<bool> idBoxes;
    bool any = false;

    std::vector<bool>& slotsOf(bool idBoxTexts) { return idBoxTexts ? idBoxes : descriptions; }
};

HeldTextDeletes& heldTextDeletes()
{
    static HeldTextDeletes held;
    return held;
}

// Holds back the delete of the text a cell pointed at with `index`. Deleted
// one by one, each delete would have moved the later texts down, and an
// index left on another cell (a text two cells shared) would then name the
// next text still there: the slot held is that one, and none when there is
// none (the delete would have failed).
void holdTextDelete(std::vector<bool>& deleted, const TextArray& texts, int32_t index)
{
    const auto upper = static_cast<size_t>(std::max(texts.upper(), int32_t{0}));
    deleted.resize(upper + 1, false);
    auto slot = static_cast<size_t>(index);
    while (slot <= upper && deleted[slot]) ++slot;
    if (slot > upper) return;
    deleted[slot] = true;
    heldTextDeletes().any = true;
}

// How far each index moves down once the deleted slots are gone: one for
// every deleted slot below it (what the one-by-one deletes add up to for any
// index, a shared or stray one included).
class IndexShift {
public:
    explicit IndexShift(const std::vector<bool>& deleted) : below_(deleted.size() + 1, 0)
    {
        for (size_t i = 0; i < deleted.size(); ++i) below_[i + 1] = below_[i] + (deleted[i] ? 1 : 0);
    }
    int32_t operator()(int32_t index) const
    {
        if (index <= 0) return index;
        const auto i = static_cast<size_t>(index);
        return index - (i < below_.size() ? below_[i] : below_.back());
    }
    bool moves() const { return below_.back() != 0; }

private:
    std::vector<int32_t> below_;
};

// Slot 0, never used, is emptied by every delete that succeeds.
void removeDeletedSlots(TextArray& texts, const std::vector<bool>& deleted, bool any)
{
    if (!any) return;
    texts.eraseWhere([&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < deleted.size() && deleted[static_cast<size_t>(i)];
    });
    if (std::string* first = texts.at(0)) first->clear();
}

// Removes the held-back texts and lowers every cell's indexes in one pass.
void applyHeldTextDeletes(HeldTextDeletes& held)
{
    const IndexShift description(held.descriptions), idBox(held.idBoxes);
    removeDeletedSlots(descriptionTexts(), held.descriptions, description.moves());
    removeDeletedSlots(idBoxTexts(), held.idBoxes, idBox.moves());
    forEachTextCell([&](PackedCell& cell) {
        if (description.moves())
            setCellValue(cell, cellfield::kDescriptionText, description(cellValue(cell, cellfield::kDescriptionText)));
        if (idBox.moves())
            for (const CellField& field : kIdBoxFields) setCellValue(cell, field, idBox(cellValue(cell, field)));
    });
}

void deleteCellText(PackedCell& cell, CellField field, TextArray& texts, bool idBoxTexts)
{
    const int32_t index = cellValue(cell, field);
    if (index <= 0) return;
    setCellValue(cell, field, 0);
    if (heldTextDeletes().depth > 0) {
        holdTextDelete(heldTextDeletes().slotsOf(idBoxTexts), texts, index);
        return;
    }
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

void DEFERCELLTEXTDELETES(int32_t on)
{
    HeldTextDeletes& held = heldTextDeletes();
    if (on != 0) {
        ++held.depth;
        return;
    }
    if (held.depth == 0 || --held.depth > 0) return;
    if (held.any) applyHeldTextDeletes(held);
    held = HeldTextDeletes{};
}
