/*
 * Translates between the bit masks in a switch's assignment records and the texts of grid cells.
 * ReadContactLogicGrid walks the switch's range of records and lets cellText turn mask bits into
 * texts, NextContactLogicCell gives the text after a click, and WriteContactLogicGrid turns texts
 * back into masks. The three text constants are the only link between the two directions, so
 * reading, cycling and writing must agree on them. Each row carries its record's index, which is
 * how the edited row finds its way back.
 */
#include "app/circuit/contact_logic_grid.h"

#include "app/circuit/assignment_dialog_rules.h"
#include "app/circuit/run_script_lines.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/records/assignment.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

namespace relaywright {

namespace {

constexpr int32_t kMaskBits = 8;
constexpr int32_t kSwitchWithContact = 44;
constexpr int32_t kFirstSelectorSwitch = 37;
constexpr int32_t kLastSelectorSwitch = 43;

// Positions count from 1, so position 3 is bit 2, value 4.
bool hasBit(int32_t mask, int32_t position) { return ((mask >> (position - 1)) & 1) != 0; }

// For a two-contact block mask A is asked first: masks A = 5 and B = 2 over three positions give
// "#1 Closed", "#2 Closed", "#1 Closed". A position set in both masks shows as "#1 Closed".
std::string cellText(int32_t contactClass, const rw::LADASSIGNMENT& record, int32_t position)
{
    if (contactClass != kTwoContactBlockClass) return hasBit(record.Reserved7, position) ? kContactActivated : "";
    if (hasBit(record.Reserved7, position)) return kFirstContactClosed;
    return hasBit(record.Reserved8, position) ? kSecondContactClosed : "";
}

} // namespace

int32_t GetSwitchPositionCount(int32_t symbolClass)
{
    // Class 37 gives 2 and class 43 gives 8, which is as many positions as WriteContactLogicGrid
    // stores (kMaskBits).
    if (symbolClass >= kFirstSelectorSwitch && symbolClass <= kLastSelectorSwitch) return symbolClass - 35;
    return symbolClass == kSwitchWithContact ? 3 : 0;
}

ContactLogicGrid ReadContactLogicGrid(int32_t rung, int32_t plane, int32_t column)
{
    ContactLogicGrid grid;
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    grid.assignmentNumber = cell.AssignmentLink;
    grid.switchDescription = GetDescriptionSingleLine(cell.DescriptionText, "<No Control Head Description>");
    grid.contacts = GETTOTALASSIGNMENTS(rung, plane, column);
    grid.positions = cell.SymbolCode > 0 ? GetSwitchPositionCount(GETLADSYMBOLCLASS(cell.SymbolCode)) : 0;
    // The description and the counts are already filled in here, so the caller can use them
    // although there are no rows.
    if (grid.contacts <= 0 || grid.assignmentNumber <= 0) return grid;
    // The end index belongs to the range, hence <=.
    for (int32_t n = GETLADASSIGNMENTPTRSSTART(grid.assignmentNumber);
         n <= GETLADASSIGNMENTPTRSEND(grid.assignmentNumber); ++n) {
        rw::LADASSIGNMENT record{};
        GETLADASSIGNMENTSTRUCTURE(n, record);
        const int32_t symbol = GETLADINDEXSYMBOLPTR(record.ChildRung, record.ChildPlane, record.ChildColumn);
        ContactLogicRow row;
        row.assignment = n;
        // A contact cell without a symbol gets class 0 and is then treated like any single
        // contact, using mask A alone.
        row.contactClass = symbol > 0 ? GETLADSYMBOLCLASS(symbol) : 0;
        row.type = TrimmedClassName(row.contactClass);
        row.description = GetDescriptionSingleLine(
            GETLADINDEXDESCRIPTIONPTR(record.ChildRung, record.ChildPlane, record.ChildColumn), "<No Description>");
        row.location = std::to_string(record.ChildRung) + "," + std::to_string(record.ChildColumn) + "," +
                       OrientationText(record.ChildPlane);
        for (int32_t p = 1; p <= grid.positions; ++p) row.cells.push_back(cellText(row.contactClass, record, p));
        grid.rows.push_back(std::move(row));
    }
    return grid;
}

// For a two-contact block every text other than empty and "#1 Closed" leads back to empty, which
// closes the cycle.
std::string NextContactLogicCell(int32_t contactClass, const std::string& text)
{
    if (contactClass != kTwoContactBlockClass) return text.empty() ? kContactActivated : "";
    if (text.empty()) return kFirstContactClosed;
    return text == kFirstContactClosed ? kSecondContactClosed : "";
}

void WriteContactLogicGrid(const ContactLogicGrid& grid)
{
    for (const ContactLogicRow& row : grid.rows) {
        rw::LADASSIGNMENT record{};
        // The record is read first so that its other fields go back unchanged.
        GETLADASSIGNMENTSTRUCTURE(row.assignment, record);
        int32_t maskA = 0, maskB = 0;
        for (int32_t p = 1; p <= kMaskBits && p <= static_cast<int32_t>(row.cells.size()); ++p) {
            const std::string& text = row.cells[static_cast<size_t>(p - 1)];
            const int32_t bit = 1 << (p - 1);
            // Both texts stand for mask A. For a block with "#1 Closed", "#2 Closed" and an empty
            // cell, A becomes 1 and B becomes 2.
            if (text == kContactActivated || text == kFirstContactClosed) maskA |= bit;
            if (text == kSecondContactClosed && row.contactClass == kTwoContactBlockClass) maskB |= bit;
        }
        record.Reserved7 = maskA;
        record.Reserved8 = maskB;
        SETLADASSIGNMENTSTRUCTURE(row.assignment, record);
    }
}

} // namespace relaywright
