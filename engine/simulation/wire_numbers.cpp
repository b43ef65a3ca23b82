/*
 * Labels the wires of a ladder drawing and reads the labels back. generateWireNumbers turns the
 * call away while the power is on or tripped; otherwise a WireNumberer collects the locked labels,
 * erases the unlocked ones, draws a flow map of wires alone and floods it node by node, writing
 * one number at the ends of each node. The running values live in the numberer, one for the
 * drawing or one per rung. The upper-case functions at the end are entry points with plain C
 * types, some of which the numberer calls too.
 */
#include "engine/simulation/wire_numbers.h"

#include "engine/model/caller_text.h"
#include "engine/model/constants.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/grid_queries.h"
#include "engine/simulation/rung_numbers.h"
#include "engine/simulation/rung_usage.h"
#include "engine/simulation/static_map.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace rw16 {
namespace {

using namespace rungusage;

constexpr int32_t kWireCellCode = -1;
// The wires-only map's key: the symbol pointer of a wire cell.
constexpr int32_t kWiresOnlyKey = -1;
// Both bits are kept in the mask at a cell's centre and neither is cleared between nodes. A cell
// with both was scanned for its node already; one with the node bit alone is still to be scanned.
constexpr int32_t kNodeBit = 0;
constexpr int32_t kScannedBit = 1;

constexpr std::array<std::string_view, 4> kSeparators = {"", " ", "-", "."};

// Crossover style of a junction without a mark: neither joined nor crossed.
constexpr int32_t kNoStyle = -1;

int32_t symbolOf(const PackedCell* cell) { return cell ? cellValue(*cell, cellfield::kSymbolCode) : 0; }
bool isWire(const PackedCell* cell) { return symbolOf(cell) == kWireCellCode; }
bool holdsSymbol(const PackedCell* cell)
{
    const int32_t symbol = symbolOf(cell);
    return symbol != 0 && symbol != kWireCellCode;
}
bool isLocked(const PackedCell& cell) { return (cell[rw::LadIndexOffset::WireLabelFlags] & kLabelLockBit) != 0; }

// The numeric value of the text's leading decimal number ("" counts 0).
double leadingNumber(std::string_view text)
{
    // Reads a sign, digits and one fraction and stops at the first other character: "12.5A" gives
    // 12 + 5 * 0.1 = 12.5, "-3" gives -3 and "A7" gives 0.
    const std::string t = rw::le::trim(text);
    const bool signed_ = !t.empty() && (t[0] == '-' || t[0] == '+');
    const bool negative = signed_ && t[0] == '-';
    size_t i = signed_ ? 1 : 0;
    double value = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) value = value * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        double scale = 0.1;
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, scale /= 10)
            value += (t[i] - '0') * scale;
    }
    return negative ? -value : value;
}

bool isLetterFormat(int32_t format) { return format == kRungAndLowercaseLetter || format == kRungAndUppercaseLetter; }

// The crossover style of J(rung, column): the mark kept at (rung, column - 1).
int32_t junctionStyle(int32_t rung, int32_t column)
{
    // Column 1 has no cell to its left to keep a mark, so its junctions come out as kNoStyle, for
    // which joins and crossesWithoutJoining are both false.
    const uint8_t* mark = column > 1 ? crossoverByte(rung, column - 1) : nullptr;
    return mark ? crossoverStyleOfMark(*mark) : kNoStyle;
}
bool joins(int32_t style) { return style == 0 || style == 1; }
bool crossesWithoutJoining(int32_t style) { return style >= 2 && style <= 4; }

int32_t bottomRung() { return rungUsageWord(0, kBottomRung); }

int32_t horizontalEndOfWire(int32_t r, int32_t c, bool extra)
{
    // The result tells which rule makes the cell an end of its wire, 0 for none. b and e count the
    // lines meeting at the left junction J(r, c) and the right one J(r, c + 1). The order of the
    // tests decides the code when several apply. With extra set, tees and joined crossings count
    // as ends too.
    const int32_t b = CELLINTERSECTLT(r, kHorizontalPlane, c);
    const int32_t e = CELLINTERSECTRB(r, kHorizontalPlane, c);
    const bool beforeLastColumn = c < lastUsedColumn(r, kHorizontalPlane);
    const bool aboveBottom = r < bottomRung();
    if (b < 2 || (b == 3 && extra)) return 1;
    if (e < 2 || (e == 3 && extra)) return 2;
    // Two lines meet here, this wire and one other cell. The three cells tried are the vertical
    // one above the junction, the horizontal one to the left and the vertical one below.
    if (b == 2 && (holdsSymbol(ladderCell(r, kVerticalPlane, c)) ||
                   (c > 1 && holdsSymbol(ladderCell(r, kHorizontalPlane, c - 1))) ||
                   (aboveBottom && holdsSymbol(ladderCell(r + 1, kVerticalPlane, c)))))
        return 3;
    // Where lines cross without joining, the wire goes on into the cell straight across. If that
    // cell is no wire, the run ends here.
    if (c > 1 && b == 4 && crossesWithoutJoining(junctionStyle(r, c)) && !isWire(ladderCell(r, kHorizontalPlane, c - 1)))
        return 4;
    if (c > 1 && b == 4 && joins(junctionStyle(r, c)) && extra) return 5;
    if (e == 2 && beforeLastColumn &&
        (holdsSymbol(ladderCell(r, kHorizontalPlane, c + 1)) || holdsSymbol(ladderCell(r, kVerticalPlane, c + 1)) ||
         (aboveBottom && holdsSymbol(ladderCell(r + 1, kVerticalPlane, c + 1)))))
        return 6;
    if (beforeLastColumn && e == 4 && crossesWithoutJoining(junctionStyle(r, c + 1)) &&
        !isWire(ladderCell(r, kHorizontalPlane, c + 1)))
        return 7;
    if (beforeLastColumn && e == 4 && joins(junctionStyle(r, c + 1)) && extra) return 8;
    return 0;
}

// The end junction's symbol rule answers 6, as the horizontal cell's does.
int32_t verticalEndOfWire(int32_t r, int32_t c, bool extra)
{
    // A vertical cell runs from J(r - 1, c) above to J(r, c) below, so the same rules look at rung
    // r - 1 for its start and at rung r for its end. Rung 1 has no rung above, which is why the
    // start rules ask for r > 1.
    const int32_t b = CELLINTERSECTLT(r, kVerticalPlane, c);
    const int32_t e = CELLINTERSECTRB(r, kVerticalPlane, c);
    if (b < 2 || (b == 3 && extra)) return 1;
    if (e < 2 || (e == 3 && extra)) return 2;
    if (r > 1 && b == 2 &&
        (holdsSymbol(ladderCell(r - 1, kVerticalPlane, c)) || holdsSymbol(ladderCell(r - 1, kHorizontalPlane, c)) ||
         (c > 1 && holdsSymbol(ladderCell(r - 1, kHorizontalPlane, c - 1)))))
        return 3;
    if (r > 1 && c > 1 && b == 4 && crossesWithoutJoining(junctionStyle(r - 1, c)) &&
        !isWire(ladderCell(r - 1, kVerticalPlane, c)))
        return 4;
    if (r > 1 && c > 1 && b == 4 && joins(junctionStyle(r - 1, c)) && extra) return 5;
    if (e == 2 && (holdsSymbol(ladderCell(r, kHorizontalPlane, c)) ||
                   (c > 1 && holdsSymbol(ladderCell(r, kHorizontalPlane, c - 1))) ||
                   (r < bottomRung() && holdsSymbol(ladderCell(r + 1, kVerticalPlane, c)))))
        return 6;
    if (c > 1 && e == 4 && crossesWithoutJoining(junctionStyle(r, c)) && !isWire(ladderCell(r + 1, kVerticalPlane, c)))
        return 7;
    if (c > 1 && e == 4 && joins(junctionStyle(r, c)) && extra) return 8;
    return 0;
}

// Visits the used cells of each plane in turn, rungs from top to bottom,
// columns over the rung's used range of the plane.
template <typename Visit> void forEachUsedCellByPlane(std::array<int32_t, 2> planes, Visit visit)
{
    for (const int32_t p : planes)
        for (int32_t r = std::max(1, rungUsageWord(0, kTopRung)); r <= bottomRung(); ++r)
            for (int32_t c = std::max(1, firstUsedColumn(r, p)); c <= lastUsedColumn(r, p); ++c)
                if (PackedCell* cell = ladderCell(r, p, c)) visit(CellAddress{r, p, c}, *cell);
}

// Two lines meeting are one run and stay whole, as does a crossing whose lines do not join. A tee
// is cut whatever its mark.
bool cutsJunction(int32_t lineEnds, int32_t style) { return lineEnds == 3 || (lineEnds == 4 && joins(style)); }

void clearMapPoint(int32_t code, CellAddress at)
{
    if (const std::optional<MapPoint> p = mapPointOfCode(code, at)) setFlowByte(*p, kNoConductor);
}

// Cuts the wires at every tee and joined crossing, so each run between
// branch points floods as a node of its own.
void separateConnections()
{
    forEachUsedCellByPlane({kVerticalPlane, kHorizontalPlane}, [](CellAddress at, const PackedCell& cell) {
        if (!isWire(&cell)) return;
        const bool vertical = at.plane == kVerticalPlane;
        const int32_t startStyle = vertical ? (at.rung > 1 ? junctionStyle(at.rung - 1, at.column) : kNoStyle)
                                            : junctionStyle(at.rung, at.column);
        const int32_t endStyle = vertical ? junctionStyle(at.rung, at.column) : junctionStyle(at.rung, at.column + 1);
        // The wire's line points are cleared but its centre stays, because numberNode floods from
        // the centre and reads the node bit there.
        if (cutsJunction(CELLINTERSECTLT(at.rung, at.plane, at.column), startStyle)) clearMapPoint(kStartLinePoint, at);
        if (cutsJunction(CELLINTERSECTRB(at.rung, at.plane, at.column), endStyle)) clearMapPoint(kEndLinePoint, at);
    });
}

bool centreHasBit(CellAddress at, int32_t bit)
{
    const std::optional<MapPoint> p = mapPointOfCode(kSymbolCentre, at);
    return p && ((static_cast<uint64_t>(flowMapTest().valueAt(*p)) >> bit) & 1) != 0;
}

void setCentreBit(CellAddress at, int32_t bit)
{
    // Adds to the mask already there, so marking a cell as scanned keeps its node bit.
    if (const std::optional<MapPoint> p = mapPointOfCode(kSymbolCentre, at))
        setFlowMask(*p, flowMapTest().valueAt(*p) | int64_t{1} << bit);
}

void storeWireNumber(PackedCell& cell, const std::string& number)
{
    int32_t pointer = cellValue(cell, cellfield::kDescriptionText);
    // A cell without text gets a new slot at the end of the shared text array, which must be grown
    // before the text is set. A cell that has a slot gets it overwritten, so the array does not
    // grow again for it.
    if (pointer == 0) {
        pointer = GETUBDESCRIPTIONTEXT() + 1;
        RESIZEDESCRIPTIONTEXTARRAY(pointer);
        setCellValue(cell, cellfield::kDescriptionText, pointer);
    }
    setTextAt(descriptionTexts(), pointer, number.c_str());
}

std::vector<std::string> lockedWireNumbers()
{
    std::vector<std::string> locked;
    forEachUsedCell([&](CellAddress, const PackedCell& cell) {
        const int32_t pointer = cellValue(cell, cellfield::kDescriptionText);
        if (isWire(&cell) && isLocked(cell) && pointer > 0) locked.push_back(textAt(descriptionTexts(), pointer));
    });
    return locked;
}

class WireNumberer {
public:
    explicit WireNumberer(const WireNumberOptions& options) : options_(options), locked_(lockedWireNumbers()) {}

    void run()
    {
        // The order counts. Unlocked labels go first so that no stale ones remain; rung numbers
        // must exist before numberFor looks them up; the map must be drawn before
        // separateConnections can cut it, and cut before the first flood.
        ERASEWIRENUMBERS(0);
        GENERATERUNGNUMBERS();
        setStartValues();
        buildWiresOnlyMap();
        if (options_.separateConnections) separateConnections();
        // A cell flooded earlier shares its node with the cell that started the flood and is
        // passed over. Locked cells start no node, so a node of locked wires alone uses up no
        // number.
        forEachUsedCellByPlane({kHorizontalPlane, kVerticalPlane}, [this](CellAddress at, const PackedCell& cell) {
            if (isWire(&cell) && !isLocked(cell) && !centreHasBit(at, kNodeBit)) numberNode(at);
        });
    }

private:
    void setStartValues()
    {
        const std::string start = wireNumberStartValue(options_.format, options_.base);
        diagramValue_ = start;
        rungValues_.assign(static_cast<size_t>(std::max(0, bottomRung()) + 1), start);
    }

    static void buildWiresOnlyMap()
    {
        setAllInitialMapValues(kWiresOnlyKey);
        RESETFLOWMAPARRAY();
        RESETFLOWMAPTESTARRAY();
        RESETFLOWMAPTESTMODIFIEDARRAY();
        drawCellsIntoFlowMap(kWiresOnlyKey);
    }

    std::string& runningValue(int32_t rung)
    {
        if (options_.format == kSequentialNumber) return diagramValue_;
        return rungValues_.at(static_cast<size_t>(rung));
    }

    // The node's number; numbers of locked labels are passed over. Each
    // advance gives a new value, so the locked list bounds the passes.
    std::string numberFor(int32_t rung, int32_t column)
    {
        const bool sequential = options_.format == kSequentialNumber;
        const int32_t rungNumber = sequential ? 0 : GETRUNGNUMBERFORSYMBOLPOSITION(rung, column);
        std::string& value = runningValue(rung);
        std::string number;
        // With "2" and "3" locked and the counter at 2, the passes try 2 and 3, settle on 4 and
        // leave the counter there; numberNode then moves it on to 5. With n locked labels at most
        // n values are refused, so n + 1 passes are enough.
        for (size_t pass = 0; pass <= locked_.size(); ++pass) {
            number = formatWireNumber(options_.format, options_.prefix, options_.suffix, options_.separator,
                                      rungNumber, value);
            if (findWireNumberInList(locked_, number) == 0) break;
            value = advanceWireNumberValue(options_.format, value);
        }
        return number;
    }

    void numberNode(CellAddress from)
    {
        // After the flood the drawing is scanned for cells with the node bit but without the
        // scanned bit. The first end met, horizontal cells before vertical ones, fixes the rung
        // and the number; later ends get the same text.
        if (const std::optional<MapPoint> centre = mapPointOfCode(kSymbolCentre, from)) floodSourceBit(kNodeBit, *centre);
        const bool extra = options_.separateConnections || options_.extraLabels;
        int32_t ends = 0;
        int32_t firstRung = 0;
        std::string number;
        forEachUsedCellByPlane({kHorizontalPlane, kVerticalPlane}, [&](CellAddress at, PackedCell& cell) {
            if (options_.separateConnections && ends >= 2) return;
            if (!centreHasBit(at, kNodeBit) || centreHasBit(at, kScannedBit)) return;
            setCentreBit(at, kScannedBit);
            // A locked cell is marked as scanned but is neither relabelled nor counted as an end.
            if (isLocked(cell) || ISENDOFWIRE(at.rung, at.plane, at.column, extra ? -1 : 0) <= 0) return;
            if (++ends == 1) {
                firstRung = at.rung;
                number = numberFor(at.rung, at.column);
            }
            if (!number.empty()) storeWireNumber(cell, number);
        });
        // The counter moved on is the one the number was drawn from, that of the first end's rung.
        // A node without an unlocked end takes no number and leaves the counters alone.
        if (ends > 0) runningValue(firstRung) = advanceWireNumberValue(options_.format, runningValue(firstRung));
    }

    const WireNumberOptions& options_;
    std::vector<std::string> locked_;
    std::string diagramValue_;
    std::vector<std::string> rungValues_;
};

} // namespace

std::string formatWireNumber(int32_t format, std::string_view prefix, std::string_view suffix, int32_t separator,
                             int32_t rungNumber, std::string_view runningValue)
{
    // Prefix "W", separator 2, suffix "X", rung 5 and value "B" in the lowercase format give "W-"
    // + "5" + "b" + "-X" = "W-5b-X". An empty prefix or suffix drops its separator too, and a code
    // outside 0 to 3 means no separator.
    const std::string_view by = separator >= 0 && separator <= 3 ? kSeparators[static_cast<size_t>(separator)] : "";
    std::string p = rw::le::trim(prefix);
    if (!p.empty()) p += by;
    std::string s = rw::le::trim(suffix);
    if (!s.empty()) s = std::string(by) + s;
    const std::string v = rw::le::trim(runningValue);
    switch (format) {
    case kSequentialNumber: return p + v + s;
    case kRungAndSequentialNumber: return p + std::to_string(rungNumber) + v + s;
    case kRungAndLowercaseLetter: return p + std::to_string(rungNumber) + rw::codepage::toLower(v) + s;
    case kRungAndUppercaseLetter: return p + std::to_string(rungNumber) + rw::codepage::toUpper(v) + s;
    default: return {};
    }
}

std::string wireNumberStartValue(int32_t format, std::string_view base)
{
    const std::string trimmed = rw::le::trim(base);
    // A sequential base is taken when it reads as more than 1: "100" stays, while "0", "-4" and
    // "abc" become "1". The other formats keep a base that is not blank, in either case, since
    // formatWireNumber sets the case of letters.
    if (format == kSequentialNumber) return leadingNumber(trimmed) > 1 ? trimmed : "1";
    if (!trimmed.empty()) return trimmed;
    switch (format) {
    case kRungAndLowercaseLetter: return "a";
    case kRungAndUppercaseLetter: return "A";
    default: return "1";
    }
}

std::string advanceWireNumberValue(int32_t format, std::string_view value)
{
    // Text after the leading number is dropped, so "7B" goes to "8". A fraction is first rounded
    // half to even: "1.5" becomes 2 and then "3", and "2.5" gives "3" as well.
    if (!isLetterFormat(format)) return std::to_string(int64_t{rw::roundHalfEven(leadingNumber(value))} + 1);
    if (value.empty()) return format == kRungAndLowercaseLetter ? "a" : "A";
    std::string before(value.substr(0, value.size() - 1));
    char last = value.back();
    // Past z the text grows by one letter instead of carrying to the left: "z" gives "aa" and "az"
    // gives "aaa". The case follows the format, not the letter replaced.
    if (last == 'z' || last == 'Z') {
        last = format == kRungAndLowercaseLetter ? 'a' : 'A';
        before += last;
    } else {
        last = static_cast<char>(last + 1);
    }
    return before + last;
}

int32_t findWireNumberInList(const std::vector<std::string>& list, std::string_view text)
{
    const std::string wanted = rw::codepage::toUpper(rw::le::trim(text));
    for (size_t i = 0; i < list.size(); ++i)
        if (rw::codepage::toUpper(rw::le::trim(list[i])) == wanted) return static_cast<int32_t>(i + 1);
    return 0;
}

WireNumbering generateWireNumbers(const WireNumberOptions& options)
{
    // Tested before anything is erased, so a refused call leaves the labels as they were.
    const int32_t power = GETGLBPOWERSWITCH();
    if (power == kPowerOn || power == kPowerTripped) return WireNumbering::RefusedDuringRun;
    WireNumberer(options).run();
    return WireNumbering::Numbered;
}


DistinctWireNumbers distinctWireNumbers()
{
    DistinctWireNumbers distinct;
    for (int32_t r = 1; r <= bottomRung(); ++r)
        for (int32_t c = 1; c <= rungUsageWord(0, kRightmostColumn); ++c)
            for (int32_t p = kVerticalPlane; p <= kHorizontalPlane; ++p) {
                const PackedCell* cell = ladderCell(r, p, c);
                const int32_t pointer = cell ? cellValue(*cell, cellfield::kDescriptionText) : 0;
                if (!isWire(cell) || pointer <= 0) continue;
                const std::string number = rw::le::trim(textAt(descriptionTexts(), pointer));
                if (number.empty()) continue;
                // The two vectors run in step: a new number is appended to both, and a repeat
                // raises the count at the found position less 1.
                if (const int32_t found = findWireNumberInList(distinct.numbers, number)) {
                    ++distinct.counts[static_cast<size_t>(found - 1)];
                } else {
                    distinct.numbers.push_back(number);
                    distinct.counts.push_back(1);
                }
            }
    return distinct;
}

} // namespace rw16

using namespace rw16;

int32_t GENERATEWIRENUMBERS(int32_t format, const char* prefix, const char* base, const char* suffix,
                            int32_t separator, int32_t separateConnections, int32_t extraLabels)
{
    const WireNumberOptions options{format,    callerText(prefix),       callerText(base),  callerText(suffix),
                                    separator, separateConnections != 0, extraLabels != 0};
    return generateWireNumbers(options) == WireNumbering::Numbered ? -1 : 0;
}

void ERASEWIRENUMBERS(int32_t all)
{
    // The addresses are gathered first and the texts deleted after the walk, so the cells do not
    // change while they are visited. Locked labels go too when all is exactly 1; other values
    // spare them.
    std::vector<CellAddress> erased;
    forEachUsedCell([&](CellAddress at, const PackedCell& cell) {
        if (isWire(&cell) && (all == 1 || !isLocked(cell))) erased.push_back(at);
    });
    for (const CellAddress& at : erased) DELETEALLCELLTEXT(at.rung, at.plane, at.column);
}

int32_t ISENDOFWIRE(int32_t rung, int32_t plane, int32_t column, int32_t extra)
{
    if (!ladderCell(rung, plane, column)) return 0;
    return plane == kVerticalPlane ? verticalEndOfWire(rung, column, extra != 0)
                                   : horizontalEndOfWire(rung, column, extra != 0);
}

int32_t GETRUNGNUMBERFORSYMBOLPOSITION(int32_t rung, int32_t column)
{
    int32_t number = 0;
    // Looks left along the rung for the nearest rung-number symbol and, if that gives 0 or
    // nothing, up the column. A symbol showing 100 on rung 3 makes the wires to its right count as
    // rung 100; with no symbol found the answer is 3.
    for (int32_t c = column; c >= std::max(1, firstUsedColumn(rung, kHorizontalPlane)); --c) {
        const PackedCell* cell = ladderCell(rung, kHorizontalPlane, c);
        if (hasSymbolOfClassType(cell, kRungNumberClassType)) {
            number = shownRungNumber(*cell);
            break;
        }
    }
    for (int32_t r = rung; number == 0 && r >= std::max(1, rungUsageWord(0, kTopRung)); --r) {
        const PackedCell* cell = ladderCell(r, kVerticalPlane, column);
        if (hasSymbolOfClassType(cell, kRungNumberClassType)) {
            number = shownRungNumber(*cell);
            break;
        }
    }
    return number != 0 ? number : rung;
}

int32_t GETTOTALHIGHLIGHTEDCELLSWIRELABELSLOCKSTATUS(int32_t state, const rw::HighlightedArea& area)
{
    int32_t count = 0;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        if (isWire(&cell) && isLocked(cell) == (state != 0)) ++count;
    });
    return count;
}

char* GETUNIQUEWIRENUMBERSDELIMITEDSTRING()
{
    const DistinctWireNumbers distinct = distinctWireNumbers();
    std::string summary;
    // "1" on three cells and "2" on one give "1;3,2;1".
    for (size_t i = 0; i < distinct.numbers.size(); ++i)
        summary += (i > 0 ? "," : "") + distinct.numbers[i] + ";" + std::to_string(distinct.counts[i]);
    return newCallerText(summary);
}

int32_t GETUNIQUEWIRENUMBERS(rw::WIRENUMBERLABELCOUNT* entries, int32_t capacity)
{
    const DistinctWireNumbers distinct = distinctWireNumbers();
    // The result is the count of distinct labels, not of entries filled, so passing null first
    // tells how much room is needed. A small capacity cuts the list short and a negative one
    // counts as 0.
    const size_t filled = entries ? std::min(distinct.numbers.size(), static_cast<size_t>(std::max(capacity, 0))) : 0;
    for (size_t i = 0; i < filled; ++i) {
        rw::WIRENUMBERLABELCOUNT& entry = entries[i];
        rw::le::storeText(reinterpret_cast<uint8_t*>(entry.LabelName), distinct.numbers[i], sizeof entry.LabelName);
        entry.UsedCount = distinct.counts[i];
        entry.CustomFlag = 0;
    }
    return static_cast<int32_t>(distinct.numbers.size());
}
