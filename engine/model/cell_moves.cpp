// Moving cells: one symbol into an empty cell, and the highlighted block by a
// rung and column offset with everything that names its cells by position
// (power points, transformers, multi-cell symbols, assignment children,
// groups, panel buttons, crossover bytes, probes and jumper clips). Also the
// queries the editing asks before such moves and before inserting or deleting
// rungs and columns.

#include "engine/model/assignments.h"
#include "engine/model/cell_editing.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/panel_buttons.h"
#include "engine/model/power_point_sets.h"
#include "engine/model/symbol_table.h"
#include "engine/model/transformer_editing.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/block_cells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace rw16 {
namespace {

using Offset = rw::LadIndexOffset;

constexpr int32_t kNoCells = -32000;
constexpr int32_t kTransformerMiddle = 2;
constexpr int32_t kCommonPointClass = 6;
constexpr int32_t kBreakerGroupClass = 69;
constexpr int32_t kReadPlacement = 2;
constexpr int32_t kStorePlacement = 1;
constexpr int32_t kProbeCount = 2;
constexpr int32_t kClipCount = 4;
constexpr uint8_t kMirrorAcrossRung = 0x04; // bit 2 of Rotated
constexpr uint8_t kMirrorAlongRung = 0x08;  // bit 3 of Rotated

using CellSet = std::set<CellAddress>;

CellAddress shifted(CellAddress a, int32_t dr, int32_t dc) { return {a.rung + dr, a.plane, a.column + dc}; }

int32_t classOfCode(int32_t code) { return code < 1 ? 0 : symbolClassOf(code); }

// An empty cell is no part of a transformer: the class library is not asked.
bool isTransformerMiddle(const PackedCell& cell)
{
    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
    return code != 0 && ISCELLPARTOFXFMR(code) == kTransformerMiddle;
}

// A plane change turns a mirrored symbol's mirror to the other axis.
uint8_t mirrorForOtherPlane(uint8_t rotated)
{
    if (rotated & kMirrorAcrossRung) return static_cast<uint8_t>((rotated & ~kMirrorAcrossRung) | kMirrorAlongRung);
    if (rotated & kMirrorAlongRung) return static_cast<uint8_t>((rotated & ~kMirrorAlongRung) | kMirrorAcrossRung);
    return rotated;
}

// The four line flags (bits 0-3) of the moved line byte added to the line
// byte there, as SETCONNECTINGLINE adds them; its upper half stays.
uint8_t withLineFlags(uint8_t line, uint8_t moved)
{
    return static_cast<uint8_t>(line | (moved & rw::LineByte::Flags));
}

// Whether a moved cell's joint bits are computed again at its new place, or
// kept: a cell whose every neighbour moves with it keeps them (they come only
// from the lines of those neighbours).
enum class MovedJoints { Refresh, Keep };

// A line byte with the short mark (bit 3) of `moved` in place of its own.
uint8_t withShortMarkOf(uint8_t line, uint8_t moved)
{
    return static_cast<uint8_t>((line & ~kShortLineBit) | (moved & kShortLineBit));
}

// Moves one cell record onto another, its lines added to those there
// (references to the cell and marking the diagram modified are the caller's);
// both changes are noted for the joint refresh unless the cell keeps its
// joint bits. Inline: a block move places every cell it moves.
inline void placeRecord(PackedCell& source, CellAddress from, PackedCell& cell, CellAddress to, JointRefresh& joints,
                        MovedJoints movedJoints)
{
    const uint8_t movedTop = source[Offset::LTLine];
    const uint8_t movedBottom = source[Offset::RBLine];
    const uint8_t top = withLineFlags(cell[Offset::LTLine], movedTop);
    const uint8_t bottom = withLineFlags(cell[Offset::RBLine], movedBottom);
    cell = source;
    clearCellRecord(source);
    if (from.plane != to.plane) cell[Offset::Rotated] = mirrorForOtherPlane(cell[Offset::Rotated]);
    if (movedJoints == MovedJoints::Keep) {
        // The joint bits came with the record; the short marks of the lines
        // are the moved ones alone.
        cell[Offset::LTLine] = withShortMarkOf(top, movedTop);
        cell[Offset::RBLine] = withShortMarkOf(bottom, movedBottom);
        joints.movedKeepingJoints(source, cell);
        return;
    }
    cell[Offset::LTLine] = top;
    cell[Offset::RBLine] = bottom;
    clearJointBits(cell);
    joints.erased(from);
    joints.written(to);
}

// placeRecord between two places of the table, the joints refreshed at both;
// nothing outside the table.
void placeCell(CellAddress from, CellAddress to, JointRefresh& joints)
{
    PackedCell* source = ladderCell(from);
    PackedCell* target = ladderCell(to);
    if (!source || !target || source == target) return;
    placeRecord(*source, from, *target, to, joints, MovedJoints::Refresh);
    markDiagramModified();
}

// One row of the block: its cells from `first` rightwards, the first being
// cell `start` of the walk.
struct BlockRow {
    CellAddress first;
    int32_t cells = 0;
    int32_t start = 0;
};

// The cells of the block (those inside the table) as rows in walk order. The
// walk takes the rows rung by rung, the vertical row before the horizontal
// one, so a cell's row is found by a search on its rung and plane.
class BlockShape {
public:
    explicit BlockShape(const rw::HighlightedArea& area)
    {
        forEachBlockRow(area, [this](CellAddress first, int32_t cells) {
            rows_.push_back({first, cells, cells_});
            cells_ += cells;
        });
    }

    const std::vector<BlockRow>& rows() const { return rows_; }
    int32_t cells() const { return cells_; }

    // The cell's place in the walk; -1 for a cell not in the block.
    int32_t position(CellAddress a) const
    {
        const auto row = std::ranges::lower_bound(rows_, std::pair{a.rung, a.plane}, {}, [](const BlockRow& r) {
            return std::pair{r.first.rung, r.first.plane};
        });
        if (row == rows_.end() || row->first.rung != a.rung || row->first.plane != a.plane) return -1;
        const int32_t k = a.column - row->first.column;
        return k >= 0 && k < row->cells ? row->start + k : -1;
    }
    bool holds(CellAddress a) const { return position(a) >= 0; }

private:
    std::vector<BlockRow> rows_;
    int32_t cells_ = 0;
};

// The middle cells of the block's transformers in walk order, found from the
// transformer table: no pass over the cells of the block.
std::vector<CellAddress> transformerMiddlesIn(const BlockShape& block)
{
    std::vector<std::pair<int32_t, CellAddress>> found;
    for (int32_t n = 1; n <= transformers().upper(); ++n) {
        rw::XFMR x{};
        rw::widen(*transformers().at(n), x);
        const CellAddress middle{x.Rung, x.Plane, x.Column};
        const int32_t k = block.position(middle);
        if (k >= 0 && isTransformerMiddle(*ladderCell(middle))) found.emplace_back(k, middle);
    }
    const auto byPlace = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto samePlace = [](const auto& a, const auto& b) { return a.first == b.first; };
    std::sort(found.begin(), found.end(), byPlace);
    found.erase(std::unique(found.begin(), found.end(), samePlace), found.end());
    std::vector<CellAddress> middles;
    middles.reserve(found.size());
    for (const auto& f : found) middles.push_back(f.second);
    return middles;
}

// What a transformer of the block needs to be placed again as it was.
struct SavedTransformer {
    rw::XfmrPacked record{};
    std::array<int32_t, 3> flowColours{};
    std::array<std::array<uint8_t, 2>, 3> wireStyles{};
    std::array<std::array<char, 4>, 7> labels{};
    CellAddress movedFirst;
};

std::array<char*, 7> labelsOf(rw::XFMR& x)
{
    return {x.Label1, x.Label2, x.Label3, x.Label4, x.Label5, x.Label6, x.Label7};
}

SavedTransformer saveAndDeleteTransformer(CellAddress middle, int32_t dr, int32_t dc, CellSet& done)
{
    SavedTransformer saved;
    rw::XFMR x{};
    rw::widen(*transformers().at(transformerAt(middle)), x);
    for (int32_t t = 0; t < 3; ++t)
        if (const rw::POWERPOINT* p = powerPoints().at(x.FirstPowerPoint + t)) saved.flowColours[t] = p->FlowColour;
    const std::array<CellAddress, 3> cells = transformerCells(middle);
    for (size_t i = 0; i < cells.size(); ++i) {
        const PackedCell& cell = *ladderCell(cells[i]);
        saved.wireStyles[i] = {cell[Offset::WireStyle1 + 4], cell[Offset::WireStyle1 + 5]};
        done.insert(cells[i]);
    }
    const auto labels = labelsOf(x);
    for (size_t i = 0; i < labels.size(); ++i) std::memcpy(saved.labels[i].data(), labels[i], 4);
    DELETEXFMR(middle.rung, middle.plane, middle.column, saved.record.data());
    saved.movedFirst = shifted(cells[0], dr, dc);
    return saved;
}

void restoreTransformer(const SavedTransformer& saved)
{
    rw::XFMR old{};
    rw::widen(saved.record, old);
    const CellAddress first = saved.movedFirst;
    const int32_t orientationRequest = first.plane == kVerticalPlane ? 1 : 0;
    int32_t rung = 0, column = 0;
    if (SETXFMR(old.Kind, old.WindingType, 0, first.rung, orientationRequest, first.column, 1, 1, rung, column) != 0)
        return;
    const std::array<CellAddress, 3> cells =
        transformerCells(first.plane == kHorizontalPlane ? CellAddress{first.rung + 1, first.plane, first.column}
                                                         : CellAddress{first.rung, first.plane, first.column + 1});
    const int32_t n = transformerAt(cells[1]);
    // Placed elsewhere: the restore steps below address the moved place only.
    if (rung != first.rung || column != first.column || n == 0) return;
    if (old.Orientation != 0) ROTATEXFMR(cells[1].rung, cells[1].plane, cells[1].column);
    for (size_t i = 0; i < cells.size(); ++i) {
        PackedCell& cell = *ladderCell(cells[i]);
        cell[Offset::WireStyle1 + 4] = saved.wireStyles[i][0];
        cell[Offset::WireStyle1 + 5] = saved.wireStyles[i][1];
    }
    rw::XFMR placed{};
    rw::widen(*transformers().at(n), placed);
    const auto labels = labelsOf(placed);
    for (size_t i = 0; i < labels.size(); ++i) std::memcpy(labels[i], saved.labels[i].data(), 4);
    rw::narrow(placed, *transformers().at(n));
    for (int32_t t = 0; t < 3; ++t)
        if (rw::POWERPOINT* p = powerPoints().at(placed.FirstPowerPoint + t)) p->FlowColour = saved.flowColours[t];
}

bool isInsideDiagram(CellAddress a)
{
    const DiagramExtent extent = scanExtent();
    return a.rung >= 1 && a.column >= 1 && a.rung <= extent.rungs && a.column <= extent.columns &&
           ladderCell(a) != nullptr;
}

// Every transformer of the block (its middle cells in walk order) can go back
// exactly at its moved place: its three moved cells lie inside the diagram and
// are cells of the block or hold no symbol (the test SETXFMR makes of the
// window it tries first).
bool transformersFitMovedPlace(const BlockShape& block, const std::vector<CellAddress>& middles, int32_t dr,
                               int32_t dc)
{
    for (const CellAddress& middle : middles)
        for (const CellAddress& own : transformerCells(middle)) {
            const CellAddress to = shifted(own, dr, dc);
            if (!isInsideDiagram(to)) return false;
            if (!block.holds(to) && cellValue(*ladderCell(to), cellfield::kSymbolCode) != 0) return false;
        }
    return true;
}

// The probe leads and jumper clips that sit on cells of the block.
struct MarkedAttachments {
    std::array<bool, kProbeCount> probes{};
    std::array<bool, kClipCount + 1> clips{};
};

template <class Access> CellAddress attachmentCell(Access access, int32_t n)
{
    CellAddress a{};
    int32_t v4 = 0, v5 = 0;
    access(kReadPlacement, n, a.rung, a.plane, a.column, v4, v5);
    return a;
}

MarkedAttachments attachmentsOn(const BlockShape& block)
{
    MarkedAttachments marked;
    for (int32_t probe = 0; probe < kProbeCount; ++probe)
        marked.probes[probe] = block.holds(attachmentCell(&ACCESSPROBE, probe));
    for (int32_t clip = 1; clip <= kClipCount; ++clip) marked.clips[clip] = block.holds(attachmentCell(&ACCESSJUMPER, clip));
    return marked;
}

// What a block move reads of the tables once, before it moves a cell: the
// cells the panel buttons name and the child record of each child cell.
// Cells move in an order that never lands one on a cell not yet moved, so a
// cell's old place is named just as it was before the move began.
struct BlockMoveLookups {
    std::vector<CellAddress> panelButtonCells = cellsNamedByPanelButtons();
    std::vector<std::pair<CellAddress, int32_t>> childRecords = childRecordsByCell();

    // Most diagrams have no panel button: every wire and empty cell asks.
    bool namedByPanelButton(CellAddress a) const
    {
        return !panelButtonCells.empty() && std::ranges::binary_search(panelButtonCells, a);
    }
    int32_t childRecordAt(CellAddress a) const
    {
        const auto found = std::ranges::lower_bound(childRecords, a, {}, [](const auto& r) { return r.first; });
        return found != childRecords.end() && found->first == a ? found->second : 0;
    }
};

template <class Access> void moveAttachment(Access access, int32_t n, int32_t dr, int32_t dc)
{
    int32_t rung = 0, plane = 0, column = 0, v4 = 0, v5 = 0;
    access(kReadPlacement, n, rung, plane, column, v4, v5);
    rung += dr;
    column += dc;
    v4 = -1;
    v5 = -1;
    access(kStorePlacement, n, rung, plane, column, v4, v5);
}

void moveAttachments(const MarkedAttachments& marked, int32_t dr, int32_t dc)
{
    for (int32_t probe = 0; probe < kProbeCount; ++probe)
        if (marked.probes[probe]) moveAttachment(&ACCESSPROBE, probe, dr, dc);
    for (int32_t clip = 1; clip <= kClipCount; ++clip)
        if (marked.clips[clip]) moveAttachment(&ACCESSJUMPER, clip, dr, dc);
}

void shiftMultiCellSymbols(const rw::HighlightedArea& area, int32_t dr, int32_t dc)
{
    if (multiCellSymbols().upper() < 1) return;
    std::set<int32_t> handled;
    forEachBlockCell(area, [&](CellAddress a, PackedCell&) {
        const int32_t n = GETMULTICELLSYMBOLIDFROMPOSITION(a.rung, a.plane, a.column);
        rw::MULTICELLSYMBOL* symbol = multiCellSymbol(n);
        if (!symbol || !handled.insert(n).second) return;
        symbol->StartRung += dr;
        symbol->StartColumn += dc;
    });
}

// Moves one cell of the block (`source`, at `from`) to `to` (`target`; none
// outside the table) and the references that name it; false when the record
// stayed where it was. Its crossover byte is the caller's.
bool moveBlockCell(CellAddress from, PackedCell& source, CellAddress to, PackedCell* target,
                   const BlockMoveLookups& lookups, JointRefresh& joints, MovedJoints movedJoints)
{
    const int32_t code = cellValue(source, cellfield::kSymbolCode);
    const int32_t assignment = cellValue(source, cellfield::kAssignmentLink);
    const int32_t group = cellValue(source, cellfield::kDeviceGroup);
    const bool moved = target && target != &source;
    if (moved) placeRecord(source, from, *target, to, joints, movedJoints);
    // A wire or an empty cell that is no child, in no group and named by no
    // panel button: nothing else names it.
    if (code <= 0 && assignment >= 0 && group <= 0 && !lookups.namedByPanelButton(from)) return moved;
    const int32_t symbolClass = classOfCode(code);
    if (code == kPowerPointSymbol) {
        int32_t record = 0, set = 0, terminal = 0;
        GETPOWERPOINTNUMBER(from.rung, from.plane, from.column, record, set, terminal);
        if (rw::POWERPOINT* p = set > 0 ? powerSetRecord(set, terminal) : nullptr) {
            p->Rung = to.rung;
            p->Plane = to.plane;
            p->Column = to.column;
            markDiagramModified();
        }
    } else if (assignment < 0) {
        if (const int32_t n = lookups.childRecordAt(from); n != 0) setChildCell(n, to);
    } else if (symbolClass == kCommonPointClass) {
        UPDATECOMMONPOINTPOSITION(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
    }
    if (group > 0) {
        if (symbolClass == kBreakerGroupClass)
            UPDATECIRCUITBREAKERGROUPPOSITION(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
        else
            UPDATESWITCHGROUPPOSITION(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
    }
    if (lookups.namedByPanelButton(from) &&
        (ISANYTYPEOFCONTACTCLASS(symbolClass) != 0 || ISAMPCONTROLHEADCLASS(symbolClass) != 0))
        UPDATEPANELBUTTONASSIGNMENTS(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
    return moved;
}

// The crossover bytes of the row of `cells` cells from `first` rightwards, a
// crossover stride apart; nullptr unless all lie inside the crossover table.
uint8_t* crossoverRow(CellAddress first, int32_t cells)
{
    return crossoverByte(first.rung, first.column + cells - 1) ? crossoverByte(first.rung, first.column) : nullptr;
}

// The runs of the block's cells that move cell by cell (all but those marked
// in `placed`).
std::vector<rw::BlockCells<CellAddress>::Run> runsMovedOneByOne(const BlockShape& block,
                                                                const std::vector<uint8_t>& placed)
{
    std::vector<rw::BlockCells<CellAddress>::Run> runs;
    runs.reserve(block.rows().size());
    for (const BlockRow& row : block.rows())
        for (int32_t k = 0; k < row.cells;) {
            int32_t end = k;
            while (end < row.cells && !placed[static_cast<size_t>(row.start + end)]) ++end;
            if (end > k) runs.push_back({shifted(row.first, 0, k), end - k});
            k = end + 1;
        }
    return runs;
}

// Rows last to first when the block goes down, cells right to left when it
// goes right, so no cell lands on one that has not moved yet. Cells of the
// block marked in `placed` (the transformers') are left alone. A cell whose
// every neighbour moves with it keeps its joint bits; the joints of the rest
// (the block's edge, the cells it leaves and those it reaches) are refreshed
// once, after the last cell.
void moveBlockCells(const BlockShape& block, int32_t dr, int32_t dc, const std::vector<uint8_t>& placed)
{
    std::vector<BlockRow> rows = block.rows();
    if (dr >= 1) std::reverse(rows.begin(), rows.end());
    const BlockMoveLookups lookups;
    const rw::BlockCells<CellAddress> movingTogether(runsMovedOneByOne(block, placed));
    JointRefresh joints;
    // A row's cells lie a column stride apart in the table, and their
    // crossover bytes a crossover stride apart.
    const ptrdiff_t stride = ladderColumnStride();
    const ptrdiff_t crossoverStride = crossoverColumnStride();
    bool anyMoved = false;
    std::vector<uint8_t> surrounded;
    for (const BlockRow& row : rows) {
        PackedCell* const rowCells = ladderCell(row.first);
        if (!rowCells) continue; // the block's rows lie inside the table
        // Where the row lands wholly inside the table its cells land a
        // stride apart too; else each is looked up (none outside). So do
        // the crossover bytes of a horizontal row, which go with its cells.
        const CellAddress rowTo = shifted(row.first, dr, dc);
        PackedCell* const rowTargets = ladderCell(shifted(rowTo, 0, row.cells - 1)) ? ladderCell(rowTo) : nullptr;
        const bool crossovers = row.first.plane == kHorizontalPlane;
        uint8_t* const oldCrossovers = crossovers ? crossoverRow(row.first, row.cells) : nullptr;
        uint8_t* const newCrossovers = crossovers ? crossoverRow(rowTo, row.cells) : nullptr;
        movingTogether.surroundedAlong({row.first, row.cells}, surrounded);
        for (int32_t i = 0; i < row.cells; ++i) {
            const int32_t k = dc >= 1 ? row.cells - 1 - i : i;
            if (placed[static_cast<size_t>(row.start + k)]) continue;
            const CellAddress from = shifted(row.first, 0, k);
            const CellAddress to = shifted(from, dr, dc);
            const MovedJoints movedJoints =
                surrounded[static_cast<size_t>(k)] != 0 ? MovedJoints::Keep : MovedJoints::Refresh;
            if (crossovers) {
                const uint8_t* oldByte = oldCrossovers ? oldCrossovers + k * crossoverStride
                                                       : crossoverByte(from.rung, from.column);
                uint8_t* newByte = newCrossovers ? newCrossovers + k * crossoverStride : crossoverByte(to.rung, to.column);
                if (newByte) *newByte = oldByte ? *oldByte : 0;
            }
            PackedCell* const target = rowTargets ? rowTargets + k * stride : ladderCell(to);
            anyMoved |= moveBlockCell(from, rowCells[k * stride], to, target, lookups, joints, movedJoints);
        }
    }
    if (anyMoved) markDiagramModified();
    joints.apply();
}

int32_t firstMultiCellCrossing(int32_t plane, int32_t count, int32_t& symbol,
                               CellAddress (*cellAt)(int32_t fixed, int32_t plane, int32_t i), int32_t fixed)
{
    for (int32_t i = 1; i <= count; ++i) {
        const CellAddress a = cellAt(fixed, plane, i);
        int32_t found = 0;
        if (const int32_t bits = ISCELLPARTOFMULTICELLSYMBOL(a.rung, a.plane, a.column, found); bits != 0) {
            symbol = found;
            return bits;
        }
    }
    return 0;
}

} // namespace
} // namespace rw16

using namespace rw16;

void MOVESYMBOL(int32_t oldRung, int32_t oldPlane, int32_t oldColumn, int32_t newRung, int32_t newPlane,
                int32_t newColumn)
{
    JointRefresh joints;
    placeCell({oldRung, oldPlane, oldColumn}, {newRung, newPlane, newColumn}, joints);
    joints.apply();
}

int32_t MOVEHIGHLIGHTEDCELLS(const rw::HighlightedArea& area)
{
    const int32_t dr = area.RungOffset;
    const int32_t dc = area.ColumnOffset;
    const BlockShape block(area);
    const MarkedAttachments marked = attachmentsOn(block);
    const std::vector<CellAddress> middles = transformerMiddlesIn(block);
    if (!transformersFitMovedPlace(block, middles, dr, dc)) return 0;
    CellSet done;
    std::vector<SavedTransformer> saved;
    for (const CellAddress& middle : middles)
        if (!done.contains(middle)) saved.push_back(saveAndDeleteTransformer(middle, dr, dc, done));
    std::vector<uint8_t> placed(static_cast<size_t>(block.cells()), 0); // a byte each: read for every cell
    for (const CellAddress& a : done)
        if (const int32_t k = block.position(a); k >= 0) placed[static_cast<size_t>(k)] = 1;
    shiftMultiCellSymbols(area, dr, dc);
    moveBlockCells(block, dr, dc, placed);
    for (const SavedTransformer& transformer : saved) restoreTransformer(transformer);
    moveAttachments(marked, dr, dc);
    RESETINVALIDXOVERS();
    SETRUNGUSAGEARRAY(0, 0);
    SETALLMULTICELLSYMBOLOBJECTVALUES();
    SETALLMULTICELLSYMBOLOUTLINERECTS();
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    return -1;
}

int32_t DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(const rw::HighlightedArea& area)
{
    int32_t shared = kNoCells;
    bool differ = false;
    forEachBlockCell(area, [&](CellAddress, PackedCell& cell) {
        const int32_t code = cellValue(cell, cellfield::kSymbolCode);
        if (shared == kNoCells) shared = code;
        else if (code != shared) differ = true;
    });
    return differ ? 0 : shared;
}

int32_t DOESCOLUMNINTERSECTMULTICELLSYMBOL(int32_t column, int32_t plane, int32_t& symbol)
{
    return firstMultiCellCrossing(
        plane, scanExtent().rungs, symbol,
        [](int32_t c, int32_t p, int32_t rung) { return CellAddress{rung, p, c}; }, column);
}

int32_t DOESRUNGINTERSECTMULTICELLSYMBOL(int32_t rung, int32_t plane, int32_t& symbol)
{
    return firstMultiCellCrossing(
        plane, scanExtent().columns, symbol,
        [](int32_t r, int32_t p, int32_t column) { return CellAddress{r, p, column}; }, rung);
}
