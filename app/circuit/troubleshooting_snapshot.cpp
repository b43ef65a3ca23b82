/*
 * Sets parts of the engine's diagram state aside and writes them back: flow colours, cell flag
 * words, and the frame and defect of hand-operated devices. The lists start at index 1, with slot
 * 0 as filler. Flag lists carry no coordinates and depend on forEachUsedCell visiting cells in the
 * same order when saving and restoring, while device states store their position.
 * ApplyTroubleshootingAccess ties the colour and flag routines together: it saves once, clears the
 * colours and marks cells, and later puts the saved state back.
 */
#include "app/circuit/troubleshooting_snapshot.h"

#include "app/records/engine_codes.h"
#include "engine/rw16.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr int32_t kSwitchClassType = 2, kProtectiveDeviceClassType = 16, kClassType19 = 19;
constexpr int32_t kNotCommonPoints = 0;

// The order is rung, column, then plane 0 and 1, although visit takes the plane before the column.
// Rungs 1 to 2 with columns 1 to 3 give 12 visits. Changing the nesting would misplace flags saved
// in the old order.
template <class F> void forEachUsedCell(const UsedArea& area, F&& visit)
{
    if (area.empty()) return;
    for (int32_t rung = area.firstRung; rung <= area.lastRung; ++rung)
        for (int32_t column = area.firstColumn; column <= area.lastColumn; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) visit(rung, plane, column);
}

rw::LADINDEX cellAt(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    return cell;
}

// Contacts and switches need a nonzero assignment link of either sign, and a protective device
// must be of the fuse class.
bool marked(int32_t classType, int32_t symbolClass, int32_t assignment)
{
    switch (classType) {
    case kContactClassType:
    case kSwitchClassType: return assignment != 0;
    case 7:
    case 8:
    case 9:
    case 20:
    case 21: return true;
    case kProtectiveDeviceClassType: return symbolClass == kFuseClass;
    default: return false;
    }
}

// A contact is operated by hand when it is no child, or its parent is.
bool manualContact(int32_t assignment)
{
    if (assignment >= 0) return true;
    int32_t parent[3] = {};
    // A negative link is the parent's pointer negated: -12 looks up 12. A parent that cannot be
    // found makes the contact not manual.
    if (GETPARENTPOSITIONFROMPTR(-assignment, kNotCommonPoints, 0, parent) == 0) return false;
    const int32_t parentSymbol = GETLADINDEXSYMBOLPTR(parent[0], parent[1], parent[2]);
    // A parent place without a symbol gets type 0, which matches neither manual type below.
    const int32_t parentType = parentSymbol > 0 ? GETLADSYMBOLCLASSTYPE(parentSymbol) : 0;
    return parentType == kPushButtonClassType || parentType == kClassType19;
}

bool manualDevice(const rw::LADINDEX& cell)
{
    switch (GETLADSYMBOLCLASSTYPE(cell.SymbolCode)) {
    case kSwitchClassType:
    case kPushButtonClassType:
    case kProtectiveDeviceClassType:
    case kClassType19: return true;
    case kContactClassType: return manualContact(cell.AssignmentLink);
    default: return false;
    }
}

} // namespace

TroubleshootingSnapshot& troubleshootingSnapshot()
{
    static TroubleshootingSnapshot snapshot;
    return snapshot;
}

// Drops the saved state without writing any of it back to the engine.
void ClearTroubleshootingSnapshot() { troubleshootingSnapshot() = TroubleshootingSnapshot{}; }

UsedArea usedDiagramArea()
{
    int32_t plane = 0, column = 0, rung = 0;
    UsedArea area;
    area.firstRung = GETFIRSTUSEDRUNG(plane, column);
    area.lastRung = GETLASTUSEDRUNG(plane, column, 0);
    area.firstColumn = GETFIRSTUSEDCOL(rung, plane);
    area.lastColumn = GETLASTUSEDCOL(rung, plane);
    return area;
}

void SavePowerPointFlowColors(std::vector<int32_t>& colors)
{
    // A negative upper bound counts as no sets. Three sets give four slots, with colours in 1 to
    // 3.
    const int32_t sets = std::max(0, GETUBPOWERPOINT());
    colors.assign(static_cast<size_t>(sets) + 1, 0);
    for (int32_t set = 1; set <= sets; ++set) colors[static_cast<size_t>(set)] = GETPOWERPOINTFLOWCOLOR(set);
}

void RestorePowerPointFlowColors(const std::vector<int32_t>& colors)
{
    // Signed arithmetic turns an empty list into -1, so the loop does not run. The smaller count
    // wins: with five colours saved and three sets left, 1 to 3 are restored.
    const int64_t saved = static_cast<int64_t>(colors.size()) - 1;
    const int32_t sets = static_cast<int32_t>(std::min<int64_t>(GETUBPOWERPOINT(), saved));
    for (int32_t set = 1; set <= sets; ++set) SETPOWERPOINTFLOWCOLOR(set, colors[static_cast<size_t>(set)]);
}

UsedArea SaveCellFlags(std::vector<int32_t>& flags)
{
    flags.assign(1, 0);
    const UsedArea area = usedDiagramArea();
    flags.reserve(static_cast<size_t>(area.cells()) + 1);
    // Empty cells are stored too, since a flag's index is its only link to its cell.
    forEachUsedCell(area, [&](int32_t rung, int32_t plane, int32_t column) {
        flags.push_back(cellAt(rung, plane, column).BitProperty);
    });
    return area;
}

void RestoreCellFlags(const std::vector<int32_t>& flags)
{
    const UsedArea area = usedDiagramArea();
    // With a different number of cells the indexes no longer match the places, so nothing is
    // written.
    if (area.empty() || static_cast<int64_t>(flags.size()) - 1 != area.cells()) return;
    size_t n = 1;
    forEachUsedCell(area, [&](int32_t rung, int32_t plane, int32_t column) {
        rw::LADINDEX cell = cellAt(rung, plane, column);
        cell.BitProperty = flags[n++];
        SETLADINDEX(rung, plane, column, cell);
    });
}

// Walks the area noted when the flags were saved, not the current one, because the used area may
// have grown or shrunk since.
void RestoreOwnCellFlags(const std::vector<int32_t>& flags, const UsedArea& area)
{
    size_t n = 1;
    forEachUsedCell(area, [&](int32_t rung, int32_t plane, int32_t column) {
        if (n >= flags.size()) return;
        // The index must advance before the skip below; otherwise every flag after an empty cell
        // would land one place too early.
        const int32_t own = flags[n++];
        rw::LADINDEX cell = cellAt(rung, plane, column);
        if (cell.SymbolCode == 0 || cell.BitProperty == own) return;
        cell.BitProperty = own;
        SETLADINDEX(rung, plane, column, cell);
    });
    // The second pass covers the whole diagram to take the mark off cells outside the saved area.
    // It also clears a mark that the saved flags themselves carried.
    const UsedArea whole{1, GETUBLADINDEX(kRungDimension), 1, GETUBLADINDEX(kColumnDimension)};
    if (whole.lastRung < 1 || whole.lastColumn < 1) return;
    forEachUsedCell(whole, [](int32_t rung, int32_t plane, int32_t column) {
        rw::LADINDEX cell = cellAt(rung, plane, column);
        if ((cell.BitProperty & kTroubleshootingMark) == 0) return;
        cell.BitProperty &= ~kTroubleshootingMark;
        SETLADINDEX(rung, plane, column, cell);
    });
}

void MarkTroubleshootingCells()
{
    forEachUsedCell(usedDiagramArea(), [](int32_t rung, int32_t plane, int32_t column) {
        rw::LADINDEX cell = cellAt(rung, plane, column);
        if (cell.SymbolCode < 1) return;
        if (!marked(GETLADSYMBOLCLASSTYPE(cell.SymbolCode), GETLADSYMBOLCLASS(cell.SymbolCode), cell.AssignmentLink))
            return;
        // Setting the bit with OR keeps the cell's other flags and makes repeated marking
        // harmless.
        cell.BitProperty |= kTroubleshootingMark;
        SETLADINDEX(rung, plane, column, cell);
    });
}

void ApplyTroubleshootingAccess(int32_t accessFlag)
{
    TroubleshootingSnapshot& snapshot = troubleshootingSnapshot();
    if (accessFlag != 0) {
        // A repeated switch-on must not save again, or the zeroed colours and marked flags would
        // replace the original state.
        if (snapshot.Saved == 0) {
            snapshot.Saved = -1;
            SavePowerPointFlowColors(snapshot.FlowColors);
            snapshot.CellFlagsArea = SaveCellFlags(snapshot.CellFlags);
        }
        // A list of zeros with the saved length sets the flow colours to 0.
        RestorePowerPointFlowColors(std::vector<int32_t>(snapshot.FlowColors.size(), 0));
        MarkTroubleshootingCells();
        GENERATERUNGNUMBERS();
        GENERATECONTACTLOCATIONS();
    } else if (snapshot.Saved == -1) {
        RestorePowerPointFlowColors(snapshot.FlowColors);
        RestoreOwnCellFlags(snapshot.CellFlags, snapshot.CellFlagsArea);
        // Lets the next switch-on take a new snapshot, and makes a second switch-off do nothing.
        snapshot.Saved = 0;
    }
}

void SaveManualDeviceStates(ManualDeviceStates& list)
{
    // Existing entries are kept: a cell already listed is updated, and others are added.
    if (list.empty()) list.resize(1);
    forEachUsedCell(usedDiagramArea(), [&](int32_t rung, int32_t plane, int32_t column) {
        const rw::LADINDEX cell = cellAt(rung, plane, column);
        if (cell.SymbolCode < 1 || !manualDevice(cell)) return;
        AppendManualDeviceState(list, rung, plane, column, cell.Frame, cell.Defective);
    });
}

void AppendManualDeviceState(ManualDeviceStates& list, int32_t rung, int32_t plane, int32_t column, int32_t frame,
                             int32_t defect)
{
    if (list.empty()) list.resize(1);
    // The values are narrowed to 16 bits before the search, so the comparison is between values as
    // stored.
    const ManualDeviceState entry{static_cast<int16_t>(rung), static_cast<int16_t>(plane), static_cast<int16_t>(column),
                                  static_cast<int16_t>(frame), static_cast<int16_t>(defect)};
    // Position is the key. Adding rung 3, plane 0, column 5 with frame 1 and then frame 2 leaves
    // one entry with frame 2.
    const auto same = std::find_if(list.begin() + 1, list.end(), [&](const ManualDeviceState& e) {
        return e.Rung == entry.Rung && e.Plane == entry.Plane && e.Column == entry.Column;
    });
    if (same != list.end())
        *same = entry;
    else
        list.push_back(entry);
}

void RestoreManualDeviceStates(const ManualDeviceStates& list)
{
    for (size_t n = 1; n < list.size(); ++n) {
        const ManualDeviceState& e = list[n];
        // The cell is read first so that its other fields go back unchanged with the two restored
        // ones.
        rw::LADINDEX cell = cellAt(e.Rung, e.Plane, e.Column);
        cell.Defective = e.Defect;
        cell.Frame = e.Frame;
        SETLADINDEX(e.Rung, e.Plane, e.Column, cell);
    }
}

} // namespace relaywright
