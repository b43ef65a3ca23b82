/*
 * Keeps the table of panel buttons, each with a caption and up to ten entries that name a diagram
 * cell, its class type and an action. The table is stored packed, so a change widens a record,
 * edits it and narrows it back, which editButtons does for moves, deletions and the validity reset
 * alike. Cells are matched by rung, plane and column. When a symbol moves or goes, the matching
 * call here has to follow, because entries hold plain cell positions and don't track the diagram.
 */
#include "engine/model/panel_buttons.h"

#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <string>

namespace rw16 {
namespace {

constexpr char kInvalidCaptionMark = '*';

// The entries in use: EntryCount cut to the ten the record has room for, so
// a damaged count from a file never walks past them.
int32_t entriesInUse(const rw::PBASSIGNMENT& button)
{
    // Entries are numbered from 1, so the result is also the last index in use: a count of 37
    // reads as 10, and -1 as 0.
    return std::clamp<int32_t>(button.EntryCount, 0, kMostPanelButtonEntries);
}

bool entryNamesCell(const rw::PBASSIGNMENT& b, int32_t i, int32_t rung, int32_t plane, int32_t column)
{
    return b.Rung[i] == rung && b.Plane[i] == plane && b.Column[i] == column;
}

// Runs `edit` on the wide form of each existing button 0..19 and stores the
// result back.
template <typename Edit> void editButtons(int32_t first, int32_t last, Edit edit)
{
    for (int32_t n = first; n <= last; ++n) {
        rw::PbAssignmentPacked* packed = panelButtons().at(n);
        // A table sized for fewer buttons has no record here, so the callers can run over 0..19
        // whatever its size.
        if (!packed) continue;
        rw::PBASSIGNMENT button{};
        rw::widen(*packed, button);
        edit(button);
        rw::narrow(button, *packed);
    }
}

// Closes the gap by moving later entries down one. With four entries, removing entry 2 moves 3 to
// 2 and 4 to 3, clears the class type of 4 and leaves a count of 3. The entry must lie in
// 1..count.
void removeEntry(rw::PBASSIGNMENT& b, int32_t entry)
{
    const int32_t last = entriesInUse(b);
    for (int32_t i = entry; i < last; ++i) {
        b.Rung[i] = b.Rung[i + 1];
        b.Plane[i] = b.Plane[i + 1];
        b.Column[i] = b.Column[i + 1];
        b.ClassType[i] = b.ClassType[i + 1];
        b.Action[i] = b.Action[i + 1];
    }
    b.ClassType[last] = 0;
    b.EntryCount = last - 1;
}

// The cell still holds a diagram symbol of the class type.
bool cellHoldsClassType(int32_t rung, int32_t plane, int32_t column, int32_t classType)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return false;
    const int32_t symbol = cellValue(*cell, cellfield::kSymbolCode);
    // Empty cells hold 0 and cells covered by a multi-cell symbol hold -4, so the sign is tested
    // before the class type is looked up.
    return symbol > 0 && modelServices().symbolClassType(symbol) == classType;
}

bool hasInvalidEntry(const rw::PBASSIGNMENT& b)
{
    for (int32_t i = 1; i <= entriesInUse(b); ++i)
        if (!cellHoldsClassType(b.Rung[i], b.Plane[i], b.Column[i], b.ClassType[i])) return true;
    return false;
}

void clearInvalidButton(rw::PBASSIGNMENT& b)
{
    // Built before the field is blanked, since it reads the old caption. The mark takes one place,
    // so a caption that fills the field loses its last character.
    const std::string caption =
        kInvalidCaptionMark + rw::le::trimRight(std::string_view(b.Caption, sizeof b.Caption));
    std::fill(std::begin(b.Caption), std::end(b.Caption), ' ');
    std::copy_n(caption.begin(), std::min(caption.size(), rw::PbAssignmentOffset::CaptionLength), b.Caption);
    for (int32_t i = 1; i <= kMostPanelButtonEntries; ++i)
        b.Rung[i] = b.Plane[i] = b.Column[i] = b.ClassType[i] = b.Action[i] = 0;
    // With no entries left the button can't count as invalid again, so a second reset adds no
    // second mark.
    b.EntryCount = 0;
}

} // namespace

EngineArray<rw::PbAssignmentPacked>& panelButtons()
{
    static EngineArray<rw::PbAssignmentPacked> buttons;
    return buttons;
}

std::vector<CellAddress> cellsNamedByPanelButtons()
{
    std::vector<CellAddress> cells;
    for (int32_t n = 0; n <= kLastPanelButton; ++n) {
        const rw::PbAssignmentPacked* packed = panelButtons().at(n);
        if (!packed) continue;
        rw::PBASSIGNMENT b{};
        rw::widen(*packed, b);
        for (int32_t i = 1; i <= entriesInUse(b); ++i) cells.push_back({b.Rung[i], b.Plane[i], b.Column[i]});
    }
    // std::unique drops only equal neighbours, so the cells have to be sorted first.
    std::ranges::sort(cells);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

} // namespace rw16

using namespace rw16;

void SIZEPANELBUTTONASSIGNMENTARRAY(int32_t n)
{
    sizeTable(panelButtons(), n, false);
    for (rw::PbAssignmentPacked& button : panelButtons())
        rw::le::storeText(button.data() + rw::PbAssignmentOffset::Caption, "",
                          rw::PbAssignmentOffset::CaptionLength);
}

void GETPANELBUTTONSTRUCTURE(int32_t button, rw::PBASSIGNMENT& record)
{
    if (const rw::PbAssignmentPacked* packed = panelButtons().at(button)) rw::widen(*packed, record);
}

void SETPANELBUTTONSTRUCTURE(int32_t button, const rw::PBASSIGNMENT& record)
{
    if (rw::PbAssignmentPacked* packed = panelButtons().at(button)) rw::narrow(record, *packed);
}

// Rewrites the position in every matching entry; class type and action stay as they were.
void UPDATEPANELBUTTONASSIGNMENTS(int32_t rung, int32_t plane, int32_t column, int32_t newRung, int32_t newPlane,
                                  int32_t newColumn)
{
    editButtons(0, kLastPanelButton, [&](rw::PBASSIGNMENT& b) {
        for (int32_t i = 1; i <= entriesInUse(b); ++i) {
            if (!entryNamesCell(b, i, rung, plane, column)) continue;
            b.Rung[i] = newRung;
            b.Plane[i] = newPlane;
            b.Column[i] = newColumn;
        }
    });
}

void DELETEPANELBUTTONASSIGNMENTS(int32_t rung, int32_t plane, int32_t column, int32_t button)
{
    constexpr int32_t kEveryButton = -1;
    const int32_t first = button == kEveryButton ? 0 : button;
    const int32_t last = button == kEveryButton ? kLastPanelButton : button;
    editButtons(first, last, [&](rw::PBASSIGNMENT& b) {
        // The index moves on only when the entry stays, because a removal brings the next entry
        // into the same place. The count is read again on each pass.
        for (int32_t i = 1; i <= entriesInUse(b);) {
            if (entryNamesCell(b, i, rung, plane, column)) removeEntry(b, i);
            else ++i;
        }
    });
}

// Counts entries, not buttons: a button that names the cell twice adds 2.
int32_t ISASSIGNEDTOPANELBUTTON(int32_t rung, int32_t plane, int32_t column)
{
    int32_t count = 0;
    for (int32_t n = 0; n <= kLastPanelButton; ++n) {
        const rw::PbAssignmentPacked* packed = panelButtons().at(n);
        if (!packed) continue;
        rw::PBASSIGNMENT b{};
        rw::widen(*packed, b);
        for (int32_t i = 1; i <= entriesInUse(b); ++i) count += entryNamesCell(b, i, rung, plane, column) ? 1 : 0;
    }
    return count;
}

void RESETINVALIDPANELBUTTONS()
{
    editButtons(0, kLastPanelButton, [](rw::PBASSIGNMENT& b) {
        if (hasInvalidEntry(b)) clearInvalidButton(b);
    });
}
