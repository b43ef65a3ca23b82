#include "engine/simulation/incremental_flow.h"

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/probe_records.h"
#include "shared/records/record_codec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace rw16 {
namespace {

constexpr int32_t kTransformerOutOfService = 0;
constexpr int32_t kFirstJoiningClip = 1;
constexpr int32_t kLastJoiningClip = 4;

struct Offset {
    int32_t rows;
    int32_t columns;
};
constexpr std::array<Offset, 4> kNeighbourOffsets{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

bool conducts(uint8_t byte) { return byte != kNoConductor && byte != kCrossoverPoint; }

// Everything the whole flow reads besides the conductor bytes, as one list of
// words to compare, and the mask indexes of the points where floods start or
// join (sources, common points, jumper clips, transformers' primary points).
struct FlowInputs {
    std::vector<int32_t> words;
    std::vector<size_t> joints;
    bool commonPoints = false;
    bool jumpers = false;

    void clear()
    {
        words.clear();
        joints.clear();
        commonPoints = false;
        jumpers = false;
    }
};

void addPoint(FlowInputs& in, std::optional<MapPoint> p)
{
    in.words.push_back(p ? p->row : -1);
    in.words.push_back(p ? p->column : -1);
    if (p && flowMapTest().contains(*p)) in.joints.push_back(flowMapTest().indexOf(*p));
}

void collectPowerPoints(FlowInputs& in)
{
    const EngineArray<rw::POWERPOINT>& records = powerPoints();
    in.words.push_back(records.upper());
    for (int32_t n = 1; n <= records.upper(); ++n) {
        const rw::POWERPOINT& r = *records.at(n);
        in.words.insert(in.words.end(), {r.Active, r.PowerType});
        if (r.Active != 0) addPoint(in, MapPoint{r.MapY, r.MapX});
    }
}

void collectCommonPoints(FlowInputs& in)
{
    const EngineArray<rw::PTRRANGE>& groups = commonPointRanges();
    in.words.push_back(groups.upper());
    in.commonPoints = groups.upper() >= 1;
    for (int32_t g = 1; g <= groups.upper(); ++g) {
        const rw::PTRRANGE& range = *groups.at(g);
        in.words.insert(in.words.end(), {range.First, range.Last});
        for (int32_t m = range.First; m <= range.Last; ++m) {
            const rw::CommonPointPacked* packed = commonPoints().at(m);
            if (!packed) continue;
            rw::COMMONPOINT member{};
            rw::widen(*packed, member);
            addPoint(in, mapPointOfCode(kSymbolCentre, {member.Rung, member.Plane, member.Column}));
        }
    }
}

void collectTransformers(FlowInputs& in)
{
    const EngineArray<rw::XfmrPacked>& table = transformers();
    in.words.push_back(table.upper());
    for (int32_t k = 1; k <= table.upper(); ++k) {
        rw::XFMR t{};
        rw::widen(*table.at(k), t);
        in.words.insert(in.words.end(),
                        {t.InService, t.Kind, t.Rung, t.Plane, t.Column, t.Orientation, t.FirstPowerPoint});
        if (t.InService == kTransformerOutOfService) continue;
        const TransformerCells cells = transformerCells(t);
        for (const CellAddress& cell : cells.cells) addPoint(in, mapPointOfCode(cells.primaryCode, cell));
    }
}

// Clips 1 and 2 make one jumper, 3 and 4 the other.
void collectJumperClips(FlowInputs& in)
{
    for (int32_t clip = kFirstJoiningClip; clip <= kLastJoiningClip; ++clip) {
        const Attachment a = attachmentOf(*jumperRecord(clip));
        in.words.insert(in.words.end(), {a.rung, a.plane, a.column, a.connection});
        if (a.rung <= 0) continue;
        addPoint(in, connectionMapPoint({a.rung, a.plane, a.column}, a.connection));
        if (clip % 2 == 0 && attachmentOf(*jumperRecord(clip - 1)).rung > 0) in.jumpers = true;
    }
}

void collectFlowInputs(FlowInputs& in)
{
    in.clear();
    in.words.insert(in.words.end(), {flowMapTest().lastRow(), flowMapTest().lastColumn()});
    collectPowerPoints(in);
    collectCommonPoints(in);
    collectTransformers(in);
    collectJumperClips(in);
}

// A point by its index; while the flow is current both maps share one shape.
int64_t maskAt(size_t i) { return flowMapTest()[i]; }
void setMaskAt(size_t i, int64_t value) { setFlowMask(flowMapTest().pointOf(i), value); }
void setByteAt(size_t i, uint8_t value) { setFlowByte(flowMapTest().pointOf(i), value); }

bool insideMap(MapPoint p) { return p.row >= 1 && p.column >= 1 && flowMapTest().contains(p); }

// Calls `visit` with the index of every point a walk from the conducting
// point at `i` steps to: a conducting neighbour, or the point beyond a
// crossover neighbour (a crossover on the map's edge ends the walk).
template <typename Visit>
void forEachLinkedPoint(size_t i, Visit visit)
{
    const MapPoint p = flowMapTest().pointOf(i);
    for (const Offset& o : kNeighbourOffsets) {
        MapPoint next{p.row + o.rows, p.column + o.columns};
        if (!insideMap(next)) continue;
        const uint8_t byte = flowMap().valueAt(next);
        if (byte == kNoConductor) continue;
        if (byte == kCrossoverPoint) {
            next = {next.row + o.rows, next.column + o.columns};
            if (!insideMap(next)) continue;
        }
        visit(flowMapTest().indexOf(next));
    }
}

bool besideCrossover(size_t i)
{
    const MapPoint p = flowMapTest().pointOf(i);
    return std::any_of(kNeighbourOffsets.begin(), kNeighbourOffsets.end(), [&](const Offset& o) {
        const MapPoint next{p.row + o.rows, p.column + o.columns};
        return insideMap(next) && flowMap().valueAt(next) == kCrossoverPoint;
    });
}

// Whether every link the walks make runs both ways, so that a flood reaches
// exactly the conductors connected to its start whatever the order of its
// walks: each crossover has on each line through it either two conductors or
// none, and no flood starts on a crossover. A crossover beside a gap or
// another crossover sends a walk onto that point and on from it, one way;
// a flood started on one steps off it in all four directions.
bool linksRunBothWays(const FlowInputs& in)
{
    const MapRaster<uint8_t>& bytes = flowMap();
    enum class Kind { Gap, Conductor, Crossover };
    const auto kind = [&](MapPoint p) {
        const uint8_t byte = bytes.valueAt(p);
        return byte == kNoConductor ? Kind::Gap : conducts(byte) ? Kind::Conductor : Kind::Crossover;
    };
    for (size_t i = 0; i < bytes.pointCount(); ++i) {
        if (bytes[i] != kCrossoverPoint) continue;
        const MapPoint p = bytes.pointOf(i);
        for (const Offset& o : {kNeighbourOffsets[0], kNeighbourOffsets[1]}) {
            const MapPoint a{p.row + o.rows, p.column + o.columns};
            const MapPoint b{p.row - o.rows, p.column - o.columns};
            if (insideMap(a) && insideMap(b) && (kind(a) != kind(b) || kind(a) == Kind::Crossover)) return false;
        }
    }
    return std::none_of(in.joints.begin(), in.joints.end(),
                        [&](size_t j) { return bytes[j] == kCrossoverPoint; });
}

// Up to four searches, one from each conducting neighbour of an opened
// point, run side by side; searches that meet join into one group.
class PieceSearch {
public:
    static constexpr size_t kMostSearches = 4;

    // Labels the points visited (1..4, the search's number); they are all 0
    // again when `finish` returns.
    bool run(const std::vector<size_t>& starts, int64_t regionMask)
    {
        regionMask_ = regionMask;
        count_ = starts.size();
        visited_.clear();
        for (size_t k = 0; k < count_; ++k) {
            parent_[k] = k;
            stacks_[k].assign(1, starts[k]);
            label(starts[k], k);
        }
        while (unfinishedGroups() > 1)
            for (size_t k = 0; k < count_; ++k)
                if (!stacks_[k].empty() && !step(k)) return false;
        return true;
    }

    // Whether the piece the point was found in has ended (no search of its
    // group has points left to visit); false for a point not visited.
    bool inEndedPiece(size_t i) const
    {
        const uint8_t l = labels_[i];
        return l != 0 && groupEnded(root(l - 1u));
    }

    const std::vector<size_t>& visited() const { return visited_; }

    void finish()
    {
        for (const size_t i : visited_) labels_[i] = 0;
        visited_.clear();
    }

    // The labels take the masks' shape (all 0) when it changed.
    void fitToMasks()
    {
        const MapRaster<int64_t>& masks = flowMapTest();
        if (!labels_.sameShape(masks)) labels_.dim(masks.first(), masks.lastRow(), masks.lastColumn());
    }

private:
    void label(size_t i, size_t k)
    {
        labels_[i] = static_cast<uint8_t>(k + 1);
        visited_.push_back(i);
    }

    // Visits one point of search k; false when the ground is not plain.
    bool step(size_t k)
    {
        const size_t i = stacks_[k].back();
        stacks_[k].pop_back();
        bool plain = true;
        forEachLinkedPoint(i, [&](size_t next) {
            const uint8_t l = labels_[next];
            if (l != 0) {
                join(k, l - 1u);
            } else if (maskAt(next) != regionMask_) {
                plain = false;
            } else {
                label(next, k);
                stacks_[k].push_back(next);
            }
        });
        return plain;
    }

    size_t root(size_t k) const
    {
        while (parent_[k] != k) k = parent_[k];
        return k;
    }
    void join(size_t a, size_t b) { parent_[root(a)] = root(b); }

    bool groupEnded(size_t group) const
    {
        for (size_t k = 0; k < count_; ++k)
            if (root(k) == group && !stacks_[k].empty()) return false;
        return true;
    }

    size_t unfinishedGroups() const
    {
        size_t unfinished = 0;
        for (size_t k = 0; k < count_; ++k)
            if (root(k) == k && !groupEnded(k)) ++unfinished;
        return unfinished;
    }

    MapRaster<uint8_t> labels_;
    std::array<std::vector<size_t>, kMostSearches> stacks_;
    std::array<size_t, kMostSearches> parent_{};
    size_t count_ = 0;
    int64_t regionMask_ = 0;
    std::vector<size_t> visited_;
};

// With RW16_FLOW_CHECK set in the environment (the debug switch of a running
// program and of the program's tests), a mismatch ends the process with its
// point on the error stream.
FlowCheck checkFromEnvironment()
{
    const char* value = std::getenv("RW16_FLOW_CHECK");
    if (!value || !*value || std::strcmp(value, "0") == 0) return nullptr;
    return [](const FlowMismatch& m) {
        std::fprintf(stderr,
                     "RW16_FLOW_CHECK: the incremental %s differs from the whole flow at map point (%d, %d): "
                     "%lld instead of %lld\n",
                     m.what, m.point.row, m.point.column, static_cast<long long>(m.found),
                     static_cast<long long>(m.expected));
        std::abort();
    };
}

class IncrementalFlow {
public:
    void reflow()
    {
        collectFlowInputs(now_);
        // The whole flow joins common points before jumpers and only once
        // more after each transformer, so a bit a jumper brings to a common
        // point may or may not spread: no local change can tell which.
        const bool joinsInTurn = now_.commonPoints && now_.jumpers;
        if (!flowIsCurrent() || !bothWays_ || joinsInTurn || now_.words != last_.words || !updateIncrementally())
            return reflowWhole();
        ++counts_.incremental;
        if (check_) compareWithWholeFlow();
        markFlowCurrent();
    }

    void synchronize()
    {
        synchronizeChangedMasks();
        if (!check_) return;
        const MapRaster<int64_t>& masks = flowMapTest();
        const MapRaster<int64_t>& copy = flowMapTestModified();
        for (int32_t row = 1; row <= masks.lastRow(); ++row)
            for (int32_t column = 1; column <= masks.lastColumn(); ++column) {
                const MapPoint p{row, column};
                if (copy.valueAt(p) != masks.valueAt(p))
                    check_({"synchronisation", p, copy.valueAt(p), masks.valueAt(p)});
            }
    }

    FlowCheck check_ = checkFromEnvironment();
    ReflowCounts counts_;

private:
    void reflowWhole()
    {
        flowAllPowerPoints(0);
        collectFlowInputs(last_);
        markFlowCurrent();
        // Indexes of the masks reach the bytes only while both share a shape.
        bothWays_ = flowIsCurrent() && linksRunBothWays(last_);
        ++counts_.whole;
    }

    bool updateIncrementally()
    {
        OwnFlowWrites own;
        restoreForeignMaskWrites();
        takeConductorChanges(changes_);
        if (changes_.empty()) return true;
        search_.fitToMasks();
        jointMasks_.clear();
        for (const size_t i : now_.joints) jointMasks_.push_back(maskAt(i));
        // Back as they were, then each change made in turn: openings first,
        // so a closing does not flood what an opening takes away again.
        for (const ConductorChange& c : changes_) setByteAt(c.index, c.before);
        const auto opening = [](const ConductorChange& c) { return c.after == kNoConductor; };
        const auto made = [&](const ConductorChange& c) { return (opening(c) ? open(c) : close(c)) && jointsKept(); };
        const bool allMade =
            std::all_of(changes_.begin(), changes_.end(), [&](const auto& c) { return !opening(c) || made(c); }) &&
            std::all_of(changes_.begin(), changes_.end(), [&](const auto& c) { return opening(c) || made(c); });
        if (!allMade)
            for (const ConductorChange& c : changes_) setByteAt(c.index, c.after);
        return allMade;
    }

    // A change that reaches no joint leaves every join of the whole flow
    // (common points, jumpers, transformers) as it was.
    bool jointsKept() const
    {
        for (size_t n = 0; n < now_.joints.size(); ++n)
            if (maskAt(now_.joints[n]) != jointMasks_[n]) return false;
        return true;
    }

    bool isJoint(size_t i) const { return std::find(now_.joints.begin(), now_.joints.end(), i) != now_.joints.end(); }

    // A change that keeps every link running both ways and starts no flood:
    // not at a joint, no crossover beside it, neither byte a crossover.
    bool plainChange(const ConductorChange& c) const
    {
        return c.before != kCrossoverPoint && c.after != kCrossoverPoint && !isJoint(c.index) &&
               !besideCrossover(c.index);
    }

    // The conducting neighbours of the point (none is a crossover here).
    void gatherNeighbours(size_t i)
    {
        neighbours_.clear();
        forEachLinkedPoint(i, [&](size_t next) { neighbours_.push_back(next); });
    }

    bool open(const ConductorChange& c)
    {
        if (!plainChange(c)) return false;
        const int64_t mask = maskAt(c.index);
        gatherNeighbours(c.index);
        for (const size_t n : neighbours_)
            if (maskAt(n) != mask) return false;
        setByteAt(c.index, c.after);
        if (mask == 0) return true;
        setMaskAt(c.index, 0);
        if (neighbours_.size() < 2) return true;
        return takeFromEndedPieces(mask);
    }

    // A joint in an ended piece loses its mask here, which `jointsKept` tells.
    bool takeFromEndedPieces(int64_t mask)
    {
        const bool plain = search_.run(neighbours_, mask);
        if (plain)
            for (const size_t i : search_.visited())
                if (search_.inEndedPiece(i)) setMaskAt(i, 0);
        search_.finish();
        return plain;
    }

    // A closing, or a change between two conducting values, which the walks
    // do not tell apart.
    bool close(const ConductorChange& c)
    {
        if (!plainChange(c)) return false;
        if (c.before != kNoConductor) {
            setByteAt(c.index, c.after);
            return true;
        }
        if (maskAt(c.index) != 0) return false;
        gatherNeighbours(c.index);
        uint64_t sources = 0;
        for (const size_t n : neighbours_) sources |= static_cast<uint64_t>(maskAt(n));
        setByteAt(c.index, c.after);
        if (sources == 0) return true;
        const MapPoint at = flowMapTest().pointOf(c.index);
        for (int32_t bit = 0; bit <= kHighestMaskBit; ++bit)
            if ((sources >> bit) & 1U) floodSourceBit(bit, at);
        return true;
    }

    // The whole flow beside the incremental one's masks, point by point; on a
    // difference the whole flow's masks are kept.
    void compareWithWholeFlow()
    {
        {
            UnnotedMasks standIn(whole_);
            flowAllPowerPoints(0);
        }
        const MapRaster<int64_t>& masks = flowMapTest();
        if (!whole_.sameShape(masks)) return;
        OwnFlowWrites own;
        for (size_t i = 0; i < masks.pointCount(); ++i) {
            const int64_t found = masks[i];
            if (found == whole_[i]) continue;
            check_({"re-flow", masks.pointOf(i), found, whole_[i]});
            setMaskAt(i, whole_[i]);
        }
    }

    FlowInputs now_, last_;
    std::vector<ConductorChange> changes_;
    std::vector<size_t> neighbours_;
    bool bothWays_ = false;
    std::vector<int64_t> jointMasks_;
    PieceSearch search_;
    MapRaster<int64_t> whole_;
};

IncrementalFlow& incrementalFlow()
{
    static IncrementalFlow flow;
    return flow;
}

} // namespace

void reflowPowerPoints() { incrementalFlow().reflow(); }
void synchronizeFlowCopy() { incrementalFlow().synchronize(); }
FlowCheck setFlowCheck(FlowCheck check) { return std::exchange(incrementalFlow().check_, std::move(check)); }
ReflowCounts reflowCounts() { return incrementalFlow().counts_; }

} // namespace rw16

using namespace rw16;

void FLOWMAPPOWERPOINTS(int32_t set)
{
    if (set < 1)
        reflowPowerPoints();
    else
        flowAllPowerPoints(set);
}
