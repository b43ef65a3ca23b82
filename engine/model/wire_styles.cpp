/*
 * Keeps the diagram's wire styles, label page, label text format and label counts in file-level
 * variables and serves them through exports steered by an operation code or a read/write flag.
 * setUpWireStyles returns that state to empty. A second group of functions works on the cells of a
 * highlighted block instead: it lists or replaces their style bytes, deletes label texts and sets
 * the label lock. Table searches start at entry 1 and answer 0 when nothing matches.
 */
#include "engine/model/wire_styles.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/setup.h"
#include "engine/model/table_records.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace rw16 {
namespace {

EngineArray<rw::WireStyleEntry> styles;
EngineArray<rw::WIRENUMBERLABELCOUNT> labelCounts;
rw::WireLabelPage labelPage{};
rw::LabelTextFormat textFormat{};
int32_t colourSwitch = 0;

constexpr int32_t kCustomLabel = 1;
constexpr size_t kWireStyleBytes = 6;

// Turns every zero byte in the first count characters into a blank, so the field becomes
// blank-padded and may have no terminator. The smaller of N and count keeps it inside the array.
template <size_t N> void blankNuls(char (&text)[N], size_t count)
{
    std::replace(text, text + std::min(N, count), '\0', ' ');
}

// Takes an explicit length because a field treated by blankNuls need not end in a zero byte.
std::string_view fieldText(const char* text, size_t length) { return {text, length}; }

// Here k counts from 0 to 5, one for each style byte of the cell.
int32_t styleByte(const PackedCell& cell, size_t k) { return cell[rw::LadIndexOffset::WireStyle1 + k]; }

void emptyLabelCounts() { labelCounts.dim(0, 0); }

} // namespace

EngineArray<rw::WireStyleEntry>& wireStyles() { return styles; }
EngineArray<rw::WIRENUMBERLABELCOUNT>& wireLabelCounts() { return labelCounts; }
rw::WireLabelPage& wireLabelPage() { return labelPage; }
rw::LabelTextFormat& labelTextFormat() { return textFormat; }
int32_t wireColoursEnabled() { return colourSwitch; }

void setUpWireStyles()
{
    styles.dim(0, 0);
    emptyLabelCounts();
    labelPage = {};
    textFormat = {};
    colourSwitch = 0;
}

} // namespace rw16

using namespace rw16;

// --- wire styles ------------------------------------------------------------------

int32_t ACCESSDIAGRAMWIRESTYLEARRAY(int32_t operation, int32_t n)
{
    EngineArray<rw::WireStyleEntry>& table = wireStyles();
    switch (operation) {
    case 0: break;
    case 1: sizeTable(table, n, false); break;
    case 2: sizeTable(table, n, true); break;
    // Operation 3 appends one entry. The clamp makes that entry 1 when the table is empty.
    case 3: sizeTable(table, std::max(table.upper(), 0) + 1, true); break;
    case -1:
        // Entry 0 is not a style, so it cannot be erased; the call still answers the upper bound.
        if (n >= 1) table.erase(n, 1);
        break;
    default: return 0;
    }
    return table.upper();
}

void ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(int32_t operation, int32_t n, rw::WireStyleEntry& entry)
{
    if (operation == 0) copyRecordOut(wireStyles(), n, entry);
    if (operation == 1) copyRecordIn(wireStyles(), n, entry);
}

// Two styles match when their colours are equal, whatever their other fields hold; the lowest
// index wins.
int32_t FINDDIAGRAMWIRESTYLESTRUCTUREINDEX(const rw::WireStyleEntry& entry)
{
    for (int32_t n = 1; n <= wireStyles().upper(); ++n)
        if (wireStyles().at(n)->WireColour == entry.WireColour) return n;
    return 0;
}

// Flag 0 reads the switch and ignores value. Any other flag stores value and answers 0, not the
// stored setting.
int32_t ACCESSGLBWIRECOLORSENABLED(int32_t flag, int32_t value)
{
    if (flag == 0) return wireColoursEnabled();
    colourSwitch = value;
    return 0;
}

// Lists styles in the order they are first met and skips 0. The result is the full count even if
// the buffer is smaller: five styles with capacity 3 write three and return 5, so a null buffer
// can be used to ask for the size.
int32_t GETHIGHLIGHTEDCELLSWIRESTYLESINDEXES(const rw::HighlightedArea& area, int32_t* buffer, int32_t capacity)
{
    std::vector<int32_t> seen;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        for (size_t k = 0; k < kWireStyleBytes; ++k) {
            const int32_t style = styleByte(cell, k);
            if (style != 0 && std::find(seen.begin(), seen.end(), style) == seen.end()) seen.push_back(style);
        }
    });
    if (buffer)
        for (size_t i = 0; i < seen.size() && static_cast<int32_t>(i) < capacity; ++i) buffer[i] = seen[i];
    return static_cast<int32_t>(seen.size());
}

// Replaces just the style bytes already in use, so ends without a style stay at 0. Empty cells and
// parts of multi-cell symbols are skipped. The style must fit one byte, as 256 would be stored as
// 0.
void CHANGEHIGHLIGHTEDCELLSWIRESTYLES(int32_t style, const rw::HighlightedArea& area)
{
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        const int32_t code = cellValue(cell, cellfield::kSymbolCode);
        if (code == 0 || code == kMultiCellPart) return;
        for (size_t k = 0; k < kWireStyleBytes; ++k)
            if (styleByte(cell, k) != 0) cell[rw::LadIndexOffset::WireStyle1 + k] = static_cast<uint8_t>(style);
    });
    markDiagramModified();
}

// --- wire labels -------------------------------------------------------------------

void CLEARHIGHLIGHTEDCELLSWIRELABELS(const rw::HighlightedArea& area)
{
    // Addresses are gathered first and the texts deleted afterwards, so no cell changes while the
    // block is being walked.
    std::vector<CellAddress> wireCells;
    forEachBlockCell(area, [&](CellAddress address, PackedCell& cell) {
        if (cellValue(cell, cellfield::kSymbolCode) == kWireCell) wireCells.push_back(address);
    });
    for (const CellAddress& a : wireCells) DELETEALLCELLTEXT(a.rung, a.plane, a.column);
}

void SETHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(int32_t flag, const rw::HighlightedArea& area)
{
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        if (cellValue(cell, cellfield::kSymbolCode) != kWireCell) return;
        uint8_t& flags = cell[rw::LadIndexOffset::WireLabelFlags];
        // Changes the lock bit alone: flags of 5 become 4 when unlocked and 5 again when locked.
        flags = static_cast<uint8_t>(flag != 0 ? flags | kLabelLockBit : flags & ~kLabelLockBit);
    });
    markDiagramModified();
}

void ACCESSLABELDOCUMENT(int32_t flag, rw::WireLabelPage& record)
{
    // The reference picks the side being written. Blanking is applied there alone, so storing
    // leaves the caller's record as it was.
    rw::WireLabelPage& written = flag != 0 ? wireLabelPage() : record;
    written = flag != 0 ? record : wireLabelPage();
    blankNuls(written.TemplateName, rw::kLabelTemplateNameLength);
}

void ACCESSLABELDOCUMENTFONTINFO(int32_t flag, rw::LabelTextFormat& record)
{
    if (flag != 0)
        labelTextFormat() = record;
    else
        record = labelTextFormat();
}

int32_t ACCESSWIRENUMBERLABELCOUNTARRAY(int32_t operation, int32_t n, rw::WIRENUMBERLABELCOUNT& entry)
{
    EngineArray<rw::WIRENUMBERLABELCOUNT>& table = wireLabelCounts();
    switch (operation) {
    case 0:
        // For an index outside the table, or 0, the caller's entry is left untouched.
        if (table.at(n) && n >= 1) {
            entry = *table.at(n);
            blankNuls(entry.LabelName, sizeof entry.LabelName);
        }
        return 0;
    case 1: {
        // Grows by one entry at most: an index past the upper bound + 1 is refused.
        const int32_t upper = std::max(table.upper(), 0);
        // With an upper bound of 3, index 4 adds an entry and index 5 is refused, so no unfilled
        // entries can appear in between.
        if (n < 1 || n > upper + 1) return 0;
        if (n == upper + 1) sizeTable(table, n, true);
        if (rw::WIRENUMBERLABELCOUNT* stored = table.at(n)) {
            *stored = entry;
            blankNuls(stored->LabelName, sizeof stored->LabelName);
            markDiagramModified();
        }
        return 0;
    }
    case -1: emptyLabelCounts(); return 0;
    case -2: return table.upper();
    case -3:
        if (n >= 1) table.erase(n, 1);
        return table.upper();
    default: return 0;
    }
}

int32_t GETTOTALWIRENUMBERLABELSUSED()
{
    int32_t total = 0;
    for (int32_t n = 1; n <= wireLabelCounts().upper(); ++n) total += wireLabelCounts().at(n)->UsedCount;
    return total;
}

int32_t GETWIRENUMBERLABELCOUNTINDEXFORNAME(const char* name)
{
    if (!name) return 0;
    // Both sides are trimmed, so the blank padding of the stored name does not matter; letter case
    // does.
    const std::string wanted = rw::le::trim(name);
    for (int32_t n = 1; n <= wireLabelCounts().upper(); ++n) {
        const rw::WIRENUMBERLABELCOUNT& entry = *wireLabelCounts().at(n);
        if (rw::le::trim(fieldText(entry.LabelName, sizeof entry.LabelName)) == wanted) return n;
    }
    return 0;
}

// Finds the k-th entry marked custom. With flags 0, 1, 0, 1 and k = 2 the answer is 4. The counter
// goes up just on custom entries, because the flag is tested first, and a k below 1 matches
// nothing.
int32_t GETWIRENUMBERLABELCOUNTINDEXBYCUSTOMINDEX(int32_t k)
{
    int32_t customSeen = 0;
    for (int32_t n = 1; n <= wireLabelCounts().upper(); ++n)
        if (wireLabelCounts().at(n)->CustomFlag == kCustomLabel && ++customSeen == k) return n;
    return 0;
}
