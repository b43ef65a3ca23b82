/*
 * Places, turns, deletes and looks up transformers, each of which takes three neighbouring cells
 * of one plane. SETXFMR finds room, adds a transformer record and a power-point set, and then
 * writes the connecting lines, the terminals and the cells in that order. The record stores the
 * position of the middle cell; transformerCells works out the outer two from it, and transformerAt
 * finds a record by it. The record names its set by first power point, and each terminal names its
 * transformer by index, so deletion has to renumber the terminals that stay.
 */
#include "engine/model/transformer_editing.h"

#include "engine/model/circuit_table_services.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/power_point_sets.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace rw16 {
namespace {

constexpr const char* kNoRoomForTransformerMessage =
    "Unable to add transformer. A transformer requires three contingent cells. The diagram currently does not "
    "have three contingent empty cells for the transformer to be placed in.";

constexpr int32_t kNewTransformerInService = 255;
constexpr int32_t kTransformerTerminals = 3;
constexpr int32_t kNoTextBox = -1;
constexpr int32_t kProbeAtCellOperation = 18;
constexpr int32_t kJumperAtCellOperation = 10;
constexpr int32_t kReadPlacement = 2;
constexpr int32_t kStorePlacement = 1;
constexpr int32_t kProbes = 2;
// Clips 1 to 4 are the ends of the red and the green jumper.
constexpr int32_t kRotatedJumperClips = 4;

bool isWoundPrimary(int32_t winding) { return winding == kParallelWinding || winding == kSeriesWinding; }

// With a parallel or series winding the centre-tapped and single-phase kinds take the next higher
// code, such as 4 instead of 3. The last four kinds ignore the winding, and their codes do not
// follow the enum order: kind 10 gives code 10 but kind 11 gives 9.
int32_t middleSymbolCode(int32_t kind, int32_t winding)
{
    switch (kind) {
    case kThreePhaseXfmr: return 2;
    case kCentreTappedXfmr: return isWoundPrimary(winding) ? 4 : 3;
    case kSinglePhaseXfmr: return isWoundPrimary(winding) ? 6 : 5;
    case kParallelParallelXfmr: return 7;
    case kSeriesParallelXfmr: return 8;
    case kParallelSeriesXfmr: return 9;
    case kSeriesSeriesXfmr: return 10;
    default: return 0;
    }
}

// QB colour of the third secondary terminal: a two-wire secondary repeats the second.
int32_t thirdTerminalColour(int32_t kind)
{
    switch (kind) {
    case kSinglePhaseXfmr:
    case kParallelParallelXfmr:
    case kSeriesParallelXfmr:
    case kSeriesSeriesXfmr:
    case kParallelSeriesXfmr: return 11;
    default: return 12;
    }
}

// The comparison relies on the order of the TransformerKind values: 8 to 11 are the parallel and
// series combinations, 4 to 6 the simple kinds. A new kind numbered above 8 would get labels for a
// single winding too.
bool hasConnectionLabels(int32_t kind, int32_t winding)
{
    return isWoundPrimary(winding) || (winding == kSingleWinding && kind >= kParallelParallelXfmr);
}

// Copies exactly four characters and no terminator, so the text must hold at least four and a
// label must not be read as a C string.
void setLabel(char (&label)[4], const char* text) { std::memcpy(label, text, 4); }

rw::XFMR newTransformerRecord(CellAddress middle, int32_t kind, int32_t winding, int32_t firstPowerPoint)
{
    rw::XFMR x{};
    x.Rung = middle.rung;
    x.Plane = middle.plane;
    x.Column = middle.column;
    x.Kind = kind;
    x.WindingType = winding;
    x.Orientation = 0;
    x.InService = kNewTransformerInService;
    x.FirstPowerPoint = firstPowerPoint;
    char(*labels[])[4] = {&x.Label1, &x.Label2, &x.Label3, &x.Label4, &x.Label5, &x.Label6, &x.Label7};
    // Labels start as four blanks rather than zero bytes, so a transformer without connection
    // labels still holds printable text.
    for (auto* label : labels) setLabel(*label, "    ");
    if (hasConnectionLabels(kind, winding)) {
        // The sixth label stays blank. The seventh is X2 for a parallel or series winding and X4
        // for the single winding of kinds 8 to 11.
        const char* texts[] = {"H1  ", "H3  ", "H2  ", "H4  ", "X1  ", "    ", isWoundPrimary(winding) ? "X2  " : "X4  "};
        for (size_t i = 0; i < 7; ++i) setLabel(*labels[i], texts[i]);
    }
    return x;
}

// The two connecting lines of a cell, by their byte in the packed cell.
constexpr size_t kStartLine = rw::LadIndexOffset::LTLine;
constexpr size_t kEndLine = rw::LadIndexOffset::RBLine;

// Sets one line of a transformer cell with the present flag and the shape bit.
void setTransformerLine(CellAddress a, size_t line, int32_t present, int32_t lineMode)
{
    // A position outside the cell table gives a null pointer and is skipped.
    if (PackedCell* cell = ladderCell(a))
        SETCONNECTINGLINEPROCEDURE((*cell)[line], present, 1, 0, 0, a.rung, a.plane, a.column, lineMode);
}

// Ends count from 1, so end 5 is the byte at WireStyle1 + 4. The transformer code uses end 5 for
// the start line and end 6 for the end line.
uint8_t& wireStyle(PackedCell& cell, int32_t end) { return cell[rw::LadIndexOffset::WireStyle1 + end - 1]; }

// Writes symbol codes, empty text indexes and wire styles into three cells that must exist, since
// the pointers are used unchecked. The middle cell's line bytes must already be set, because they
// decide which of its ends get a style.
void placeTransformerCells(const std::array<CellAddress, 3>& cells, int32_t middleCode, int32_t style)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        PackedCell& cell = *ladderCell(cells[i]);
        const bool middle = i == 1;
        setCellValue(cell, cellfield::kSymbolCode, middle ? middleCode : i == 0 ? kTransformerFirstCell
                                                                               : kTransformerLastCell);
        for (CellField field : {cellfield::kDescriptionText, cellfield::kIdBoxText1, cellfield::kIdBoxText2})
            setCellValue(cell, field, kNoTextBox);
        if (middle) {
            setCellValue(cell, cellfield::kWireIdText1, kNoTextBox);
            setCellValue(cell, cellfield::kWireIdText2, kNoTextBox);
            // Bit 0 of a line byte says that the line is there. A centre-tapped middle cell has
            // one line, so just that end receives the style; the outer cells have both lines and
            // need no test.
            if (cellValue(cell, cellfield::kLTLine) & 1) wireStyle(cell, 5) = static_cast<uint8_t>(style);
            if (cellValue(cell, cellfield::kRBLine) & 1) wireStyle(cell, 6) = static_cast<uint8_t>(style);
        } else {
            wireStyle(cell, 5) = static_cast<uint8_t>(style);
            wireStyle(cell, 6) = static_cast<uint8_t>(style);
        }
    }
}

// Fills the first three records of the set that starts at record first, one per cell. The records
// must already exist.
void fillTransformerSet(int32_t first, int32_t kind, int32_t transformer, const std::array<CellAddress, 3>& cells)
{
    // Turns a record number into a set number. With four records to a set, first = 5 gives (5 - 1)
    // / 4 + 1 = 2.
    const int32_t set = (first - 1) / kPointsPerPowerSet + 1;
    // A single-phase transformer gets colour indexes 12, 11, 11 and a three-phase one 12, 11, 12,
    // before qbFlowColour converts them.
    const int32_t colours[kTransformerTerminals] = {12, 11, thirdTerminalColour(kind)};
    for (int32_t t = 1; t <= kTransformerTerminals; ++t) {
        rw::POWERPOINT& p = *powerSetRecord(set, t);
        const CellAddress a = cells[static_cast<size_t>(t - 1)];
        p.FlowColour = qbFlowColour(colours[t - 1]);
        p.PowerType = kind;
        p.SetNumber = set;
        p.TerminalNumber = t;
        p.PointCount = kTransformerTerminals;
        p.RecordIndex = first + t - 1;
        p.DisplayId = 0;
        p.XfmrNumber = transformer;
        p.Rung = a.rung;
        p.Plane = a.plane;
        p.Column = a.column;
        // The middle terminal of a single-phase transformer is inactive, which matches its middle
        // cell having no connecting lines.
        p.Active = kind == kSinglePhaseXfmr && t == 2 ? 0 : 1;
    }
}

// The orientation request is a preference: if the requested direction has no room, the other one
// is tried from the same start. Any request other than 1 counts as direction 0.
std::optional<std::vector<CellAddress>> findTransformerCells(int32_t startRung, int32_t startColumn,
                                                            int32_t orientationRequest)
{
    const int32_t firstDirection = orientationRequest == 1 ? 1 : 0;
    if (auto cells = findContiguousEmptyCells(kTransformerTerminals, firstDirection, startRung, startColumn))
        return cells;
    return findContiguousEmptyCells(kTransformerTerminals, 1 - firstDirection, startRung, startColumn);
}

// Moves the connection of every probe and jumper clip on the transformer's
// cells through the old and the new turn of its middle cell.
void turnAttachedConnections(const std::array<CellAddress, 3>& cells, int32_t plane, int32_t oldTurn,
                             int32_t newTurn)
{
    // Handles one probe or clip: asks whether it sits on the cell, reads its placement, turns the
    // connection and stores it. A result of 0 from the first call means it is not there, and it is
    // left alone.
    auto turn = [&](auto access, int32_t n, CellAddress a, int32_t atCellOperation) {
        int32_t rung = a.rung, cellPlane = a.plane, column = a.column, other = 0, connection = 0;
        if (access(atCellOperation, n, rung, cellPlane, column, other, connection) == 0) return;
        access(kReadPlacement, n, rung, cellPlane, column, other, connection);
        // Going from turn 1 to 0 makes just the first call and going from 0 to 1 just the second,
        // so a toggle passes the connection through one rotation.
        if (oldTurn != 0) connection = GETROTATEDSYMBOLCONNECTION(oldTurn, connection, plane);
        if (newTurn != 0) connection = GETROTATEDSYMBOLCONNECTION(newTurn, connection, plane);
        // The access functions take these values by non-const reference, so the -1 arguments need
        // variables of their own.
        int32_t keep1 = -1, keep2 = -1, keep3 = -1, keep4 = -1;
        access(kStorePlacement, n, keep1, keep2, keep3, keep4, connection);
    };
    for (const CellAddress& a : cells) {
        // Probes are numbered from 0 and jumper clips from 1, hence the different loop bounds.
        for (int32_t probe = 0; probe < kProbes; ++probe) turn(&ACCESSPROBE, probe, a, kProbeAtCellOperation);
        for (int32_t clip = 1; clip <= kRotatedJumperClips; ++clip)
            turn(&ACCESSJUMPER, clip, a, kJumperAtCellOperation);
    }
}

bool isHighlighted(CellAddress a)
{
    const PackedCell* cell = ladderCell(a);
    return cell && cellValue(*cell, cellfield::kHighlight) == 1;
}

} // namespace

// In the horizontal plane the cells share a column and lie on three rungs: middle rung 5 gives
// rungs 4, 5 and 6. In the other plane they share a rung and lie in three columns. The results are
// not checked against the table size.
std::array<CellAddress, 3> transformerCells(CellAddress m)
{
    if (m.plane == kHorizontalPlane)
        return {CellAddress{m.rung - 1, m.plane, m.column}, m, CellAddress{m.rung + 1, m.plane, m.column}};
    return {CellAddress{m.rung, m.plane, m.column - 1}, m, CellAddress{m.rung, m.plane, m.column + 1}};
}

// Searches the records from index 1. They store the middle cell, so the position of a first or
// last cell is not matched.
int32_t transformerAt(CellAddress middle)
{
    for (int32_t n = 1; n <= transformers().upper(); ++n) {
        rw::XFMR x{};
        rw::widen(*transformers().at(n), x);
        if (isRecordAtCell(x, middle.rung, middle.plane, middle.column)) return n;
    }
    return 0;
}

} // namespace rw16

using namespace rw16;

// Returns 0 when placed, 1 when there is no room and 2 when the limit of power-point sets is
// reached. Those two refusals come before any table grows, so they leave the diagram unchanged.
int32_t SETXFMR(int32_t kind, int32_t winding, int32_t style, int32_t startRung, int32_t orientationRequest,
                int32_t startColumn, int32_t showMessages, int32_t lineMode, int32_t& outRung, int32_t& outColumn)
{
    outRung = 0;
    outColumn = 0;
    const auto found = findTransformerCells(startRung, startColumn, orientationRequest);
    if (!found) {
        showWarning(showMessages != 0, kNoRoomForTransformerMessage);
        return 1;
    }
    if (powerSetCount() >= kMostPowerSets) {
        showWarning(showMessages != 0, kFifteenSetsMessage);
        return 2;
    }
    const std::array<CellAddress, 3> cells{(*found)[0], (*found)[1], (*found)[2]};
    outRung = cells[0].rung;
    outColumn = cells[0].column;
    // The upper bound can be below 1 for an empty table; the clamp makes the first transformer
    // index 1, as entry 0 is not used.
    const int32_t transformer = std::max(0, transformers().upper()) + 1;
    sizeTable(transformers(), transformer, true);
    const int32_t first = appendPowerSet();
    // Tests both new entries before anything is written through them. The set's last record is
    // tested, which covers the three terminals filled below.
    if (!transformers().at(transformer) || !powerPoints().at(first + kPointsPerPowerSet - 1)) return 1;
    rw::narrow(newTransformerRecord(cells[1], kind, winding, first), *transformers().at(transformer));
    for (const CellAddress& a : cells) setCellValue(*ladderCell(a), cellfield::kRunState, 0);
    setCellValue(*ladderCell(cells[1]), cellfield::kEnabled, 1);
    // Must run before placeTransformerCells, which reads the middle cell's line bytes to decide
    // where the wire style goes.
    SETXFMRCONNECTINGLINES(kind, cells[1].rung, cells[1].plane, cells[1].column, 0, lineMode);
    fillTransformerSet(first, kind, transformer, cells);
    placeTransformerCells(cells, middleSymbolCode(kind, winding), style);
    markDiagramModified();
    return 0;
}

// The outer cells get both lines whatever the kind; the kind decides the middle cell.
void SETXFMRCONNECTINGLINES(int32_t kind, int32_t rung, int32_t plane, int32_t column, int32_t orientation,
                            int32_t lineMode)
{
    const std::array<CellAddress, 3> cells = transformerCells({rung, plane, column});
    for (const CellAddress& outer : {cells[0], cells[2]}) {
        setTransformerLine(outer, kStartLine, 1, lineMode);
        setTransformerLine(outer, kEndLine, 1, lineMode);
    }
    const CellAddress middle = cells[1];
    switch (kind) {
    case kThreePhaseXfmr:
        setTransformerLine(middle, kStartLine, 1, lineMode);
        setTransformerLine(middle, kEndLine, 1, lineMode);
        break;
    // The centre tap has a single line whose side follows the orientation: the end line at 0, the
    // start line otherwise. ROTATEXFMR keeps to the same rule.
    case kCentreTappedXfmr:
        setTransformerLine(middle, kStartLine, orientation != 0 ? 1 : 0, lineMode);
        setTransformerLine(middle, kEndLine, orientation != 0 ? 0 : 1, lineMode);
        break;
    case kSinglePhaseXfmr:
        setTransformerLine(middle, kStartLine, 0, lineMode);
        setTransformerLine(middle, kEndLine, 0, lineMode);
        break;
    // The parallel and series kinds leave the middle cell's lines as they were.
    default: break;
    }
    markDiagramModified();
}

// Toggles the orientation between 0 and 1 in both the record and the middle cell, which must
// agree. A position that is not a transformer's middle cell changes nothing.
void ROTATEXFMR(int32_t rung, int32_t plane, int32_t column)
{
    const int32_t n = transformerAt({rung, plane, column});
    PackedCell* middle = ladderCell(rung, plane, column);
    if (n == 0 || !middle) return;
    rw::XFMR x{};
    rw::widen(*transformers().at(n), x);
    // Read before the cell is overwritten, because the attached probes and clips are turned from
    // this old value to the new one.
    const int32_t oldTurn = cellValue(*middle, cellfield::kRotated);
    x.Orientation = x.Orientation == 0 ? 1 : 0;
    rw::narrow(x, *transformers().at(n));
    setCellValue(*middle, cellfield::kRotated, x.Orientation);
    if (x.Kind == kCentreTappedXfmr) {
        uint8_t& top = (*middle)[kStartLine];
        uint8_t& bottom = (*middle)[kEndLine];
        top = 0;
        bottom = 0;
        // The line changes sides, so its style byte has to move with it. From orientation 0 to 1
        // the style in end 6 moves to end 5, where the line now is.
        std::swap(wireStyle(*middle, 5), wireStyle(*middle, 6));
        SETCONNECTINGLINE(top, x.Orientation, 1, 0, 0, 0);
        SETCONNECTINGLINE(bottom, x.Orientation == 0 ? 1 : 0, 1, 0, 0, 0);
    }
    turnAttachedConnections(transformerCells({rung, plane, column}), plane, oldTurn, x.Orientation);
    SETSYMBOLLINESHORTBITS(rung, plane, column);
    markDiagramModified();
}

void DELETEXFMR(int32_t rung, int32_t plane, int32_t column, uint8_t* record)
{
    const int32_t n = transformerAt({rung, plane, column});
    if (n == 0) return;
    // A copy, since the table entry goes away below. The caller's buffer, if given, must hold the
    // whole packed record.
    const rw::XfmrPacked packed = *transformers().at(n);
    if (record) std::copy(packed.begin(), packed.end(), record);
    rw::XFMR x{};
    rw::widen(packed, x);
    const int32_t first = x.FirstPowerPoint;
    deletePowerSet((first - 1) / kPointsPerPowerSet + 1, false);
    // The transformers behind the deleted one move down by one index.
    for (int32_t i = std::max(first, 1); i <= powerPoints().upper(); ++i) {
        // Scanning starts at the deleted set's place because SETXFMR appends a record and its set
        // together, so higher transformer numbers are expected from there on. Deleting transformer
        // 2 turns number 3 into 2.
        rw::POWERPOINT& p = *powerPoints().at(i);
        if (p.XfmrNumber > n) p.XfmrNumber -= 1;
    }
    transformers().erase(n, 1);
    // The cells come from the caller's position, so they can still be found after the record is
    // gone.
    const std::array<CellAddress, 3> cells = transformerCells({rung, plane, column});
    for (const CellAddress& a : {cells[1], cells[0], cells[2]}) ERASECELLSTRUCTURE(a.rung, a.plane, a.column);
    markDiagramModified();
}

int32_t GETXFMRINDEXFROMLOCATION(int32_t rung, int32_t plane, int32_t column)
{
    return transformerAt({rung, plane, column});
}

// Writes nine values, rung, plane and column for each cell, so the last cell is at positions 6 to
// 8. A null buffer or an index without a record writes nothing.
void GETXFMRCELLPOSITIONS(int32_t n, int32_t* positions)
{
    if (!positions || !transformers().at(n) || n < 1) return;
    rw::XFMR x{};
    rw::widen(*transformers().at(n), x);
    const std::array<CellAddress, 3> cells = transformerCells({x.Rung, x.Plane, x.Column});
    for (size_t i = 0; i < cells.size(); ++i) {
        positions[3 * i] = cells[i].rung;
        positions[3 * i + 1] = cells[i].plane;
        positions[3 * i + 2] = cells[i].column;
    }
}

// Accepts any of the three cells and tests the other two, not the given cell itself.
int32_t ISENTIREXFMRHIGHLIGHTED(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return 0;
    // The middle cell of the transformer the given cell belongs to.
    const int32_t part = ISCELLPARTOFXFMR(cellValue(*cell, cellfield::kSymbolCode));
    if (part == 0) return 0;
    // The first cell steps forward to the middle and the last one steps back. In the horizontal
    // plane a last cell on rung 6 gives middle rung 5, and rungs 4 and 5 are then tested.
    const int32_t shift = part == 1 ? 1 : part == 3 ? -1 : 0;
    const CellAddress middle = plane == kHorizontalPlane ? CellAddress{rung + shift, plane, column}
                                                         : CellAddress{rung, plane, column + shift};
    int32_t highlighted = 0;
    for (const CellAddress& a : transformerCells(middle))
        if (!(a == CellAddress{rung, plane, column}) && isHighlighted(a)) ++highlighted;
    return highlighted == 2 ? 1 : 0;
}
