/*
 * Turns the diagram's cells into the fixed part of the power-flow map. One walk over the used
 * cells stores map values in them; a second walk reads those values back and lays lines, symbols
 * and patterns as bytes in the shared flow map, so the values must be set before the drawing.
 * Values 0 and 1 stand for a plain symbol with an open or closed centre, while higher ones pick a
 * pattern: its fixed conductors are laid first, then its switching conductors follow from the
 * defect or the animation frame. Crossover points come after the cells, since lines write to
 * junctions too.
 */
#include "engine/simulation/static_map.h"

#include "engine/display/crossover_options.h"
#include "engine/model/class_data_file.h"
#include "engine/model/constants.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/grid_queries.h"
#include "engine/simulation/rung_usage.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kFirstTableSymbol = 8;
constexpr int32_t kCommonPointClassType = 5;

int32_t symbolOf(const PackedCell& cell) { return cellValue(cell, cellfield::kSymbolCode); }
int32_t mapValueOf(const PackedCell& cell) { return cellValue(cell, kMapStateField); }

// Conductor word 1..3 of diagram symbol n (its first three settings).
int32_t conductorWord(int32_t symbol, int32_t word) { return symbolSettingWord(symbol, word); }

// A class without a record counts as 0, which lets symbolMapValue decide between open and
// conducting from the class type.
int32_t classMapValue(int32_t symbolClass)
{
    const rw::CLASSRECORD* record = classRecords().at(symbolClass);
    return record ? record->MapValue : 0;
}

// --- Map values ------------------------------------------------------------------

// The map value of a cell holding diagram symbol n (n >= 8); nothing when the
// class leaves it to the cell.
std::optional<int32_t> symbolMapValue(const PackedCell& cell, int32_t symbol)
{
    const int32_t classType = symbolClassTypeOf(symbol);
    const int32_t symbolClass = symbolClassOf(symbol);
    const int32_t classValue = classMapValue(symbolClass);
    // Nothing is returned for these two, so the byte already in the cell stays and later picks
    // what drawSymbol lays.
    if (classValue == kMapConductorGroups || classValue == kMapLeftAsIs) return std::nullopt;
    // From 2 up the class value is the pattern number itself. Values 0 and 1 are worked out afresh
    // below: a load class with value 1 and no short still gives 0.
    if (classValue > kMapConducts) return classValue;
    const int32_t defect = firstDefectField(cell);
    bool conducts = false;
    if (ISALOADCLASS(classType))
        conducts = defect == kDefectShorted; // a shorted load conducts
    else if (ISANYTYPEOFCONTACTCLASSTYPE(classType, symbolClass))
        conducts = ISCONTACTCLOSED(cellValue(cell, cellfield::kFrame), defect, symbolClass) != 0;
    else
        conducts = classType == kCommonPointClassType;
    return conducts ? kMapConducts : kMapOpen;
}

void setInitialMapValue(PackedCell& cell)
{
    const int32_t symbol = symbolOf(cell);
    std::optional<int32_t> value;
    if (symbol == kPowerPointSymbol)
        value = kMapConducts;
    else if (symbol == kWireCell)
        value = firstDefectField(cell) == 0 ? kMapConducts : kMapOpen;
    else if (symbol == kMultiCellPart)
        value = cellValue(cell, cellfield::kRunState) & 0xFF;
    else if (symbol >= kFirstTableSymbol)
        value = symbolMapValue(cell, symbol);
    // A symbol that matched no branch, or whose class answered nothing, keeps its stored byte.
    if (value) setCellValue(cell, kMapStateField, *value);
}

// --- Laying conductors ---------------------------------------------------------------

// A position (along, across) inside a cell.
struct CellPosition {
    // Runs from 0 at the start-side junction to 8 at the end-side junction, with the symbol in
    // between.
    int32_t along;
    // 3 is the middle, where the connecting lines run; the extra lines run at 1 and 5.
    int32_t across;
};

void setMapByte(MapPoint p, uint8_t value) { setFlowByte(p, value); }

// Sets the positions of the cell, mirrored by its rotated byte.
void setPositions(const PackedCell& cell, CellAddress at, std::initializer_list<CellPosition> positions, uint8_t value)
{
    // Patterns are written down for the unturned symbol, and the rotated byte moves each position
    // at the moment it is set.
    const int32_t rotated = cellValue(cell, cellfield::kRotated);
    for (const CellPosition& p : positions) setMapByte(mapPointByPosition(p.along, p.across, at, rotated), value);
}
void closePositions(const PackedCell& cell, CellAddress at, std::initializer_list<CellPosition> positions)
{
    setPositions(cell, at, positions, kConductor);
}
void openPositions(const PackedCell& cell, CellAddress at, std::initializer_list<CellPosition> positions)
{
    setPositions(cell, at, positions, kNoConductor);
}

void setCodePoint(int32_t code, CellAddress at)
{
    // A code that has no map point in this cell is passed over without a write.
    if (const std::optional<MapPoint> p = mapPointOfCode(code, at)) setMapByte(*p, kConductor);
}
void setUnmirrored(int32_t along, int32_t across, CellAddress at)
{
    // Passing 0 as the rotated byte keeps the point in place when the symbol is mirrored, as lines
    // belong to the cell's sides and not to the symbol.
    setMapByte(mapPointByPosition(along, across, at, 0), kConductor);
}

// An extra line: its short part next to the symbol, and unless it meets the
// facing extra line of a neighbour (joint bit) the rest towards the junction.
struct ExtraLine {
    int32_t presentBit;
    int32_t jointBit;
    int32_t across;
    bool startSide;
};
constexpr std::array<ExtraLine, 4> kExtraLines{{
    {0, 1, 1, true},
    {2, 3, 5, true},
    {4, 5, 1, false},
    {6, 7, 5, false},
}};

// For bits 0x31 the first entry has its present bit without its joint bit and lays (2, 1), (1, 1)
// and (0, 1); the third entry has both bits and lays (6, 1) alone.
void drawExtraLines(const PackedCell& cell, CellAddress at)
{
    const int32_t bits = cellValue(cell, cellfield::kShortBits);
    for (const ExtraLine& line : kExtraLines) {
        if (!((bits >> line.presentBit) & 1)) continue;
        setUnmirrored(line.startSide ? 2 : 6, line.across, at);
        if ((bits >> line.jointBit) & 1) continue;
        if (line.startSide) {
            setUnmirrored(1, line.across, at);
            setUnmirrored(0, line.across, at);
        } else {
            setUnmirrored(7, line.across, at);
        }
    }
}

constexpr int32_t kLinePresent = 0x01;
constexpr int32_t kLineJoint = 0x08;

// A connecting line: the point next to the symbol, and unless it is drawn
// short the point next to the junction and the junction.
void drawLine(const PackedCell& cell, CellAddress at, bool startSide)
{
    // A line byte of 0x01 lays three points, 0x09 just the one beside the symbol, and 0x08 alone
    // lays nothing, because the joint bit counts only together with the present bit.
    const int32_t line = cellValue(cell, startSide ? cellfield::kLTLine : cellfield::kRBLine);
    if (!(line & kLinePresent)) return;
    setCodePoint(startSide ? kStartSidePoint : kEndSidePoint, at);
    if (line & kLineJoint) return;
    setCodePoint(startSide ? kStartLinePoint : kEndLinePoint, at);
    setUnmirrored(startSide ? 0 : 8, 3, at);
}

void drawSymbol(const PackedCell& cell, CellAddress at)
{
    const int32_t value = mapValueOf(cell);
    // Value 255 takes this way too and lays nothing, because the pattern switch has no case for
    // it; even the two points below are then left out.
    if (value >= kMapFirstPattern) {
        drawMultiWireConductors(cell, at);
        return;
    }
    // Both points are laid for an open symbol as well, so a map value of 0 breaks the path at the
    // centre alone.
    setUnmirrored(3, 3, at);
    setUnmirrored(5, 3, at);
    if (value == kMapConducts) setCodePoint(kSymbolCentre, at);
}

void drawCell(const PackedCell& cell, CellAddress at)
{
    // Lines go first because a pattern may write over positions beside the symbol:
    // drawConductorGroups takes the conductor away at (2, 3) or (6, 3), and a line drawn later
    // could put it back.
    drawExtraLines(cell, at);
    drawLine(cell, at, true);
    drawLine(cell, at, false);
    if (symbolOf(cell) != 0) drawSymbol(cell, at);
}

// Junctions where four lines meet without joining become crossover points.
void markCrossoverPoints()
{
    using namespace rungusage;
    for (int32_t r = std::max(1, rungUsageWord(0, kTopRung)); r <= rungUsageWord(0, kBottomRung); ++r)
        for (int32_t c = std::max(1, rungUsageWord(0, kLeftmostColumn)); c < rungUsageWord(0, kRightmostColumn); ++c) {
            const uint8_t* mark = crossoverByte(r, c);
            // The junction at the end of column c is number c + 1, so with columns 1 to 5 in use
            // the loop tests junctions 2 to 5.
            if (!mark || lineEndsAtJunction(r, c + 1) != 4) continue;
            // Mark 0 is not skipped: it has a style of its own in the options, so an unmarked
            // crossing can also become a crossover point.
            const int32_t style = crossoverStyleOfMark(*mark);
            if (style < 2 || style > 4) continue;
            if (const std::optional<MapPoint> p = mapPointOfCode(kEndJunction, {r, kHorizontalPlane, c}))
                setMapByte(*p, kCrossoverPoint);
        }
}

// --- Conductor patterns ------------------------------------------------------------------

// Position of a switching symbol: held by its defect or its animation frame.
int32_t switchPosition(const PackedCell& cell)
{
    // A defect of 2 holds the switch in position 1 whatever its frame says; with defect 0 the
    // frame decides.
    const int32_t defect = firstDefectField(cell);
    return defect != 0 ? defect - 1 : cellValue(cell, cellfield::kFrame);
}

void switchRule(const PackedCell& cell, CellAddress at)
{
    // The defect is already turned into a position here, so the calls pass false for honourDefect;
    // with true, a held switch would get no switching conductors. Break runs before make, so the
    // old side is open before the new one closes.
    const int32_t position = switchPosition(cell);
    setSymbolConductors(cell, at, position, 0, false);
    setSymbolConductors(cell, at, position, 1, false);
}

void shortedRule(const PackedCell& cell, CellAddress at)
{
    // Position 1 is what setSymbolConductors writes as the map byte for these patterns. Without a
    // short the bridging positions are not touched.
    if (firstDefectField(cell) == kDefectShorted) setSymbolConductors(cell, at, 1, 0, false);
}

// The path a conductor group lays between two connection points.
struct GroupPath {
    int32_t from;
    int32_t to;
    std::array<CellPosition, 7> points;
    // Number of points in use; the rest of the array is filled with (0, 0) and must not be laid.
    int32_t count;
};
// Holds each pair of the connection points 1 to 6 once, with the lower number first, so
// drawConductorGroups need not test a pair both ways round.
constexpr std::array<GroupPath, 15> kGroupPaths{{
    {1, 2, {{{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}}, 5},
    {1, 3, {{{3, 1}, {4, 1}, {5, 1}}}, 3},
    {1, 4, {{{3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {5, 5}}}, 7},
    {1, 5, {{{2, 2}}}, 1},
    {1, 6, {{{3, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 3}}}, 5},
    {2, 3, {{{3, 5}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {5, 1}}}, 7},
    {2, 4, {{{3, 5}, {4, 5}, {5, 5}}}, 3},
    {2, 5, {{{2, 4}}}, 1},
    {2, 6, {{{3, 5}, {4, 5}, {4, 4}, {5, 4}, {5, 3}}}, 5},
    {3, 4, {{{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}}, 5},
    {3, 5, {{{5, 1}, {4, 1}, {4, 2}, {3, 2}, {3, 3}}}, 5},
    {3, 6, {{{6, 2}}}, 1},
    {4, 5, {{{5, 5}, {4, 5}, {4, 4}, {3, 4}, {3, 3}}}, 5},
    {4, 6, {{{6, 4}}}, 1},
    {5, 6, {{{3, 3}, {4, 3}, {5, 3}}}, 3},
}};

bool hasBitNumber(int32_t word, int32_t bit) { return (word >> bit) & 1; }

// Bits 1 to 6 of a word name the connection points of one group, and each pair in it gets its
// path. Word 0x06 joins points 1 and 2 through (3, 1) to (3, 5) and clears (2, 3); word 0x26 adds
// point 5, so (2, 2) and (2, 4) are laid as well and (2, 3) stays. Points named in different words
// are not paired with each other.
void drawConductorGroups(const PackedCell& cell, CellAddress at)
{
    const int32_t symbol = symbolOf(cell);
    const int32_t rotated = cellValue(cell, cellfield::kRotated);
    const auto set = [&](CellPosition p, uint8_t value) {
        setMapByte(mapPointByPosition(p.along, p.across, at, rotated), value);
    };
    for (int32_t w = 1; w <= 3; ++w) {
        const int32_t word = conductorWord(symbol, w);
        for (const GroupPath& path : kGroupPaths) {
            if (!hasBitNumber(word, path.from) || !hasBitNumber(word, path.to)) continue;
            for (int32_t i = 0; i < path.count; ++i) set(path.points[static_cast<size_t>(i)], kConductor);
            // A group across the symbol's ends leaves the line beside it open
            // unless that side is part of the group.
            if (path.from == 1 && path.to == 2 && !hasBitNumber(word, 5)) set({2, 3}, kNoConductor);
            if (path.from == 3 && path.to == 4 && !hasBitNumber(word, 6)) set({6, 3}, kNoConductor);
        }
    }
}

// The second form of pattern 9 (conductor word 2 of 2 or more).
bool isSecondForm(int32_t symbol) { return conductorWord(symbol, 2) >= 2; }

} // namespace

int32_t firstDefectField(const PackedCell& cell)
{
    // The accessor works on a local copy, so the cell keeps its defect byte.
    auto defect = static_cast<uint8_t>(cellValue(cell, cellfield::kDefective));
    return accessDefectiveValue(-2, defect, 1, 0);
}

int32_t crossoverStyleOfMark(int32_t mark)
{
    if (mark < 0 || mark > 2) return 0;
    // Marks 0, 1 and 2 select three neighbouring option entries, so the style follows the user's
    // options and not the mark itself.
    return crossoverOptions()[kCrossoverStyleEntry0 + static_cast<size_t>(mark)];
}

void setAllInitialMapValues(int32_t key)
{
    forEachUsedCell([key](CellAddress, PackedCell& cell) {
        const int32_t symbol = symbolOf(cell);
        // Empty cells are skipped even with key 0, so their map byte is not written.
        if (symbol != 0 && (key == 0 || symbol == key)) setInitialMapValue(cell);
    });
}

void drawCellsIntoFlowMap(int32_t key)
{
    forEachUsedCell([key](CellAddress at, const PackedCell& cell) {
        // With key 0 cells without a symbol are drawn too, as they may carry lines.
        if (key == 0 || symbolOf(cell) == key) drawCell(cell, at);
    });
    // Runs over the whole used area whatever the key, since redrawn lines may have put a plain
    // conductor on a crossing. The synchronising call comes last so that it sees the finished map.
    markCrossoverPoints();
    SYNCHRONIZEFLOWMAPTESTS();
}

void drawMultiWireConductors(const PackedCell& cell, CellAddress at)
{
    // Each case lays the conductors that do not move and leaves gaps for the rule after it.
    // Pattern 2 closes (3, 1), (3, 3) and (3, 5); a short then fills (3, 2) and (3, 4).
    switch (mapValueOf(cell)) {
    case 2:
        closePositions(cell, at, {{3, 1}, {3, 5}, {3, 3}});
        shortedRule(cell, at);
        break;
    case 12:
        closePositions(cell, at, {{3, 1}, {3, 5}, {3, 3}, {5, 5}, {5, 3}});
        shortedRule(cell, at);
        break;
    case 3:
    case 7:
    case 13:
        // The gaps are (5, 2), which leads to (5, 1), and (5, 3), which carries on from (4, 3);
        // switchRule settles which of them conducts.
        closePositions(cell, at, {{3, 3}, {4, 3}, {4, 2}, {5, 1}});
        switchRule(cell, at);
        break;
    case 9:
        if (isSecondForm(symbolOf(cell))) {
            closePositions(cell, at, {{2, 1}, {3, 1}, {3, 3}, {4, 1}, {4, 3}, {4, 5}, {5, 1}, {5, 5}, {6, 1}});
            // A crossover point lets the path from (2, 2) to (2, 4) pass the middle line without
            // joining it.
            setPositions(cell, at, {{2, 3}}, kCrossoverPoint);
        } else {
            closePositions(cell, at, {{3, 3}, {3, 5}, {5, 3}, {5, 5}});
        }
        switchRule(cell, at);
        break;
    case 10:
    case 11:
    case 14:
        closePositions(cell, at, {{3, 1}, {3, 3}, {3, 5}, {5, 1}, {5, 3}, {5, 5}});
        switchRule(cell, at);
        break;
    case 4:
    case 5:
        closePositions(cell, at, {{3, 1}, {3, 3}, {5, 3}});
        shortedRule(cell, at);
        break;
    case 8:
        closePositions(cell, at, {{3, 1}, {5, 1}, {3, 3}, {5, 3}});
        shortedRule(cell, at);
        break;
    case 6:
        closePositions(cell, at, {{3, 1}, {3, 3}, {3, 5}, {5, 3}});
        shortedRule(cell, at);
        break;
    case 15:
        closePositions(cell, at, {{5, 3}});
        // The defect is honoured because this pattern adds conductors for a short. A frame above 1
        // becomes -1, and any position other than 0 selects the same branch; the phase plays no
        // part.
        setSymbolConductors(cell, at, cellValue(cell, cellfield::kFrame) > 1 ? -1 : 0, 0, true);
        break;
    case kMapConductorGroups: drawConductorGroups(cell, at); break;
    default: break;
    }
}

void setSymbolConductors(const PackedCell& cell, CellAddress at, int32_t position, int32_t phase, bool honourDefect)
{
    const int32_t value = mapValueOf(cell);
    const int32_t defect = honourDefect ? firstDefectField(cell) : 0;
    const bool inverted = conductorWord(symbolOf(cell), 2) != 0;
    // Turning round swaps the two states: position 0 counts as active when conductor word 2 is not
    // 0.
    const bool active = (position != 0) != inverted;
    const bool breakStep = phase == 0;
    const bool makeStep = phase == 1;
    // Turned round, a centre-off switch reads position 2 as 0 and any other as 2.
    const int32_t turnedPosition = inverted ? (position == 2 ? 0 : 2) : position;

    // The patterns in this first switch ignore the phase and return before the defect test below.
    // Apart from 15 they write the position itself as the map byte.
    switch (value) {
    case 2:
    case 12: setPositions(cell, at, {{3, 2}, {3, 4}}, static_cast<uint8_t>(position)); return;
    case 4:
    case 5: setPositions(cell, at, {{3, 2}, {4, 3}}, static_cast<uint8_t>(position)); return;
    case 6: setPositions(cell, at, {{3, 2}, {3, 4}, {4, 3}}, static_cast<uint8_t>(position)); return;
    case 8: setPositions(cell, at, {{4, 3}}, static_cast<uint8_t>(position)); return;
    case 15:
        if (position != 0) {
            openPositions(cell, at, {{3, 3}});
            closePositions(cell, at, {{3, 1}});
            // With a short, the side in use is linked to (5, 3) in both states: here from (3, 1)
            // along (4, 1) to (4, 3), in the other branch from (3, 3) through (4, 3).
            if (defect == kDefectShorted) closePositions(cell, at, {{4, 1}, {4, 2}, {4, 3}});
        } else {
            openPositions(cell, at, {{3, 1}, {4, 1}, {4, 2}});
            closePositions(cell, at, {{3, 3}});
            if (defect == kDefectShorted) closePositions(cell, at, {{4, 3}});
        }
        return;
    default: break;
    }

    if (defect != 0) return; // a switching symbol held by its defect stays as it is
    switch (value) {
    case 3:
    case 7:
        // For position 1, not turned round, the break step opens (5, 3) and the make step closes
        // (5, 2). Position 0 does the reverse.
        if (breakStep) openPositions(cell, at, {{5, active ? 3 : 2}});
        if (makeStep) closePositions(cell, at, {{5, active ? 2 : 3}});
        return;
    case 13:
        if (turnedPosition == 0) {
            // The centre position has nothing to make, so both sides are opened in either phase.
            openPositions(cell, at, {{5, 3}, {5, 2}});
        } else if (turnedPosition == 1) {
            if (breakStep) openPositions(cell, at, {{5, 2}});
            if (makeStep) closePositions(cell, at, {{5, 3}});
        } else if (turnedPosition == 2) {
            if (breakStep) openPositions(cell, at, {{5, 3}});
            if (makeStep) closePositions(cell, at, {{5, 2}});
        }
        return;
    case 14:
        if (turnedPosition == 0) {
            openPositions(cell, at, {{3, 2}, {5, 2}, {3, 4}, {5, 4}});
        } else if (turnedPosition == 1) {
            if (breakStep) openPositions(cell, at, {{3, 2}, {5, 2}});
            if (makeStep) closePositions(cell, at, {{3, 4}, {5, 4}});
        } else if (turnedPosition == 2) {
            if (breakStep) openPositions(cell, at, {{3, 4}, {5, 4}});
            if (makeStep) closePositions(cell, at, {{3, 2}, {5, 2}});
        }
        return;
    case 9:
        if (isSecondForm(symbolOf(cell))) {
            // The whole changeover happens in one phase: break for position 0, make for any other.
            // The opposite phase changes nothing, and the openings come before the closings.
            if (position == 0 && breakStep) {
                openPositions(cell, at, {{2, 2}, {2, 4}, {4, 4}, {6, 2}});
                closePositions(cell, at, {{3, 5}, {5, 3}});
            } else if (position != 0 && makeStep) {
                openPositions(cell, at, {{3, 5}, {5, 3}});
                closePositions(cell, at, {{2, 2}, {2, 4}, {4, 4}, {6, 2}});
            }
        } else if (active && makeStep) {
            // This form and pattern 11 have no second side to change to, so closing belongs to the
            // make step and opening to the break step.
            closePositions(cell, at, {{4, 3}, {4, 5}});
        } else if (!active && breakStep) {
            openPositions(cell, at, {{4, 3}, {4, 5}});
        }
        return;
    case 10:
        if (active) {
            if (breakStep) openPositions(cell, at, {{3, 2}, {5, 2}});
            if (makeStep) closePositions(cell, at, {{3, 4}, {5, 4}});
        } else {
            if (breakStep) openPositions(cell, at, {{3, 4}, {5, 4}});
            if (makeStep) closePositions(cell, at, {{3, 2}, {5, 2}});
        }
        return;
    case 11:
        if (active && makeStep) closePositions(cell, at, {{4, 1}, {4, 3}, {4, 5}});
        if (!active && breakStep) openPositions(cell, at, {{4, 1}, {4, 3}, {4, 5}});
        return;
    default: return;
    }
}

void resetInvalidCrossovers()
{
    using namespace rungusage;
    const int32_t bottomRung = rungUsageWord(0, kBottomRung);
    const int32_t rightColumn = rungUsageWord(0, kRightmostColumn);
    // Starts at rung 1 and column 1 instead of the used area's first ones, so marks above or left
    // of that area are tested too. A cleared mark is 0 and falls back on the first style option.
    for (int32_t r = 1; r < bottomRung; ++r)
        for (int32_t c = 1; c < rightColumn; ++c)
            if (uint8_t* mark = crossoverByte(r, c); mark && *mark != 0 && lineEndsAtJunction(r, c + 1) != 4) *mark = 0;
}

} // namespace rw16

using namespace rw16;

void SETALLINITIALMAPVALUES(int32_t key) { setAllInitialMapValues(key); }

void SETMAPDLL(int32_t key) { drawCellsIntoFlowMap(key); }

// The map value, symbol and defect come from the record passed in, narrowed to a local copy; the
// rung, plane and column say only where the conductors go.
void SETMULTIWIRESTATICMAPVALUES(const rw::LADINDEX& cell, int32_t rung, int32_t plane, int32_t column)
{
    PackedCell packed{};
    rw::narrow(cell, packed);
    drawMultiWireConductors(packed, {rung, plane, column});
}

void RESETINVALIDXOVERS() { resetInvalidCrossovers(); }
