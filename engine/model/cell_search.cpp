/*
 * Finds text in the diagram and reports what kinds of things lie in a cell or a highlighted area.
 * A search fills one shared hit list from the ladder cells and the text boxes, and callers then
 * fetch the hits by number; each new search replaces the list. The area queries use a second
 * shared list, which gathers distinct kind and value pairs over several calls until it is cleared.
 * Real entries in both lists are numbered from 1.
 */
#include "engine/model/cell_editing.h"

#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace rw16 {
namespace {

// Entry 0 is a blank placeholder, so the number of hits is the size minus one.
std::vector<rw::SEARCHHIT> hits(1);
// The area information list: entry 0 is (0, 0) and never a pair.
std::vector<rw::CELLINFOPAIR> areaPairs;

constexpr int32_t kFirstSymbolCode = 11;
constexpr int32_t kNoSymbolKind = -99;
constexpr int32_t kDrawingObjectKind = -98;
// Option bits that can be combined: 3 searches the cells first and then the text boxes.
constexpr int32_t kSearchCells = 0x1;
constexpr int32_t kSearchTextBoxes = 0x2;

// usage record 0: value 4 the bottom used rung, value 5 the rightmost column.
constexpr size_t kBottomRungValue = 4;
constexpr size_t kRightmostColumnValue = 5;

// `wanted` must already be trimmed and upper-cased, as search() does; only the stored text is
// folded here.
bool textHolds(const TextArray& texts, int32_t index, const std::string& wanted)
{
    if (index <= 0) return false;
    return rw::codepage::toUpper(rw::le::trim(textAt(texts, index))).find(wanted) != std::string::npos;
}

// Stops at the first text that matches, so a cell gives at most one hit however many of its texts
// hold the wanted one.
bool cellMatches(const PackedCell& cell, const std::string& wanted)
{
    if (textHolds(descriptionTexts(), cellValue(cell, cellfield::kDescriptionText), wanted)) return true;
    // Must stand before the loop, or the values in these fields would be used as text numbers and
    // give false matches.
    if (cellValue(cell, cellfield::kSymbolCode) == kMultiCellPart) return false; // flow references
    for (const CellField& field : {cellfield::kIdBoxText1, cellfield::kIdBoxText2, cellfield::kWireIdText1,
                                   cellfield::kWireIdText2})
        if (textHolds(idBoxTexts(), cellValue(cell, field), wanted)) return true;
    return false;
}

// Hits come out by rung, then column, then plane. Without usage record 0 there are no bounds to
// scan, so nothing is found.
void searchCells(const std::string& wanted)
{
    const RungUsage* overall = rungUsageTable().at(0);
    if (!overall) return;
    for (int32_t r = 1; r <= (*overall)[kBottomRungValue]; ++r)
        for (int32_t c = 1; c <= (*overall)[kRightmostColumnValue]; ++c)
            for (int32_t p = 0; p <= 1; ++p)
                if (const PackedCell* cell = ladderCell(r, p, c); cell && cellMatches(*cell, wanted))
                    hits.push_back({r, p, c});
}

void searchTextBoxes(const std::string& wanted)
{
    DrawingObjectArray* objects = drawingObjects(kDiagramObjectSet);
    const TextArray* texts = drawingTexts(kDiagramObjectSet);
    if (!objects || !texts) return;
    for (int32_t n = 1; n <= objects->upper(); ++n) {
        const rw::DRAWINGOBJECT& object = *objects->at(n);
        // Rung -1 marks a text box hit; its last value is then the object number instead of a
        // column.
        if (object.ObjectType == kTextBoxObject && textHolds(*texts, object.Param4, wanted))
            hits.push_back({-1, 0, n});
    }
}

void clearHits() { hits.assign(1, rw::SEARCHHIT{}); }

// Old hits are dropped before the text is looked at, so a null or blank text returns 0 and leaves
// an empty list. With "mtr1" the caller's buffer holds "MTR1" afterwards.
int32_t search(char* text, int32_t options)
{
    clearHits();
    if (!text) return 0;
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(text));
    // An empty string is found in every text, so without this test a blank search would hit each
    // cell that has one.
    if (wanted.empty()) return 0;
    // The caller sees its text trimmed and upper-cased; it is never longer.
    std::memcpy(text, wanted.c_str(), wanted.size() + 1);
    if (options & kSearchCells) searchCells(wanted);
    if (options & kSearchTextBoxes) searchTextBoxes(wanted);
    return static_cast<int32_t>(hits.size()) - 1;
}

// A missing cell counts as code 0 and gives {-99, 0}; code 7 gives {-99, 7}; codes from 11 up give
// the symbol's class type and class. Kind 0 means there is nothing to report.
rw::CELLINFOPAIR cellInformation(CellAddress address)
{
    const PackedCell* cell = ladderCell(address);
    const int32_t code = cell ? cellValue(*cell, cellfield::kSymbolCode) : 0;
    if (code == 0) return {kNoSymbolKind, 0};
    if (code > 0 && code < kFirstSymbolCode) return {kNoSymbolKind, code};
    if (code >= kFirstSymbolCode) return {symbolClassTypeOf(code), symbolClassOf(code)};
    if (code == kWireCell) return {kWireCell, 0};
    if (code == kMultiCellPart) {
        // The symbol a multi-cell part belongs to is looked up by position, as the cell's own code
        // only says that it is a part.
        const int32_t symbol = GETMULTICELLSYMBOLIDFROMPOSITION(address.rung, address.plane, address.column);
        if (symbol == 0) return {0, 0};
        return {kMultiCellPart, modelServices().multiCellSymbolKind(symbol)};
    }
    return {0, 0};
}

void addAreaPair(const rw::CELLINFOPAIR& pair)
{
    // The search below starts one past the beginning, so the placeholder has to be there first.
    if (areaPairs.empty()) areaPairs.push_back({0, 0});
    if (std::find(areaPairs.begin() + 1, areaPairs.end(), pair) == areaPairs.end()) areaPairs.push_back(pair);
}

int32_t areaPairCount() { return areaPairs.empty() ? 0 : static_cast<int32_t>(areaPairs.size()) - 1; }

} // namespace

const std::vector<rw::SEARCHHIT>& searchHits() { return hits; }

void setUpCellSearch()
{
    clearHits();
    areaPairs.clear();
}

} // namespace rw16

using namespace rw16;

// Operation 0 clears the hits, 1 searches with `argument` as the option bits, 2 fetches hit number
// `argument`, and 3 returns the count. Only operation 2 writes `hit`, and a number out of range
// blanks it.
int32_t ACCESSSEARCH(int32_t operation, char* text, int32_t argument, rw::SEARCHHIT& hit)
{
    const int32_t count = static_cast<int32_t>(searchHits().size()) - 1;
    switch (operation) {
    case 0: clearHits(); return 0;
    case 1: return search(text, argument);
    case 2:
        if (argument < 1 || argument > count) {
            hit = {};
            return 0;
        }
        hit = searchHits()[static_cast<size_t>(argument)];
        return 1;
    case 3: return count;
    default: return 0;
    }
}

// Returns 1 even when there is no such cell; the caller tells that from kind -99 with value 0.
int32_t GETINFOFORSYMBOLBYPOSITION(int32_t rung, int32_t plane, int32_t column, int32_t, int32_t& kind,
                                   int32_t& value)
{
    const rw::CELLINFOPAIR pair = cellInformation({rung, plane, column});
    kind = pair.Kind;
    value = pair.Value;
    return 1;
}

// Operations 1 and 2 add to what is already listed, so a caller wanting a fresh list starts with
// -1. Operation 3 copies the list out and 4 only counts it.
int32_t GETINFOFORHIGHLIGHTEDAREA(int32_t operation, const rw::HighlightedArea& area, int32_t option,
                                  rw::CELLINFOPAIR* pairs, int32_t capacity)
{
    switch (operation) {
    case -1: areaPairs.clear(); return 0;
    case 1:
        if (areaPairs.empty()) areaPairs.push_back({0, 0});
        forEachBlockCell(area, [](CellAddress address, PackedCell&) {
            const rw::CELLINFOPAIR pair = cellInformation(address);
            if (pair.Kind != 0) addAreaPair(pair);
        });
        return areaPairCount();
    case 2:
        if (option == 1)
            if (DrawingObjectArray* objects = drawingObjects(kDiagramObjectSet))
                for (const rw::DRAWINGOBJECT& object : objectRecords(*objects))
                    if (object.Status == kObjectOnlySelected || object.Status == kObjectSelectedWithOthers)
                        addAreaPair({kDrawingObjectKind, object.ObjectType});
        return areaPairCount();
    case 3:
        // The placeholder is copied too, so pairs[n] is pair n and the caller needs count + 1
        // entries: with 3 pairs, a capacity of 3 leaves out the last.
        if (pairs)
            for (size_t i = 0; i < areaPairs.size() && static_cast<int32_t>(i) < capacity; ++i) pairs[i] = areaPairs[i];
        return areaPairCount();
    case 4: return areaPairCount();
    default: return 0;
    }
}
