#pragma once
// A small diagram builder for the compile and power-source tests: it fills
// cells, symbols, class map values and the circuit tables directly through
// the engine's tables, so the tests need no placement routine.

#include "engine/display/crossover_options.h"
#include "engine/model/assignments.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/class_data_file.h"
#include "engine/model/configuration.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/rung_usage.h"
#include "shared/le_codec.h"
#include "shared/records/assignment.h"
#include "shared/records/record_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rw16::testing {

class CompileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedClasses_ = classRecords();
        if (classRecords().upper() < 73) classRecords().dim(0, 73);
        savedCrossover_ = crossoverOptions();
        symbolTable().dim(0, 20);
        clearCircuitTables();
    }
    void TearDown() override
    {
        ERASEFLOWMAPARRAY();
        ERASEFLOWMAPTESTARRAY();
        RESETALLCIRCUITRUNARRAYS();
        RESETLADINDEXRESETVALUES();
        makeDiagram(0, 0);
        symbolTable().dim(0, 0);
        clearCircuitTables();
        classRecords() = savedClasses_;
        crossoverOptions() = savedCrossover_;
    }

    static void clearCircuitTables()
    {
        powerPoints() = {};
        transformers() = {};
        commonPoints() = {};
        commonPointRanges() = {};
    }

    static void makeDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZERUNGUSAGEARRAY();
        SIZELADINDEXARRAY(rungs, columns);
        SIZELADXOVERARRAY(rungs, columns);
    }

    // Diagram symbol n of the class type and class, with conductor words.
    static void defineSymbol(int32_t n, int32_t classType, int32_t symbolClass, std::array<int16_t, 3> words = {})
    {
        rw::LadSymbolPacked& entry = *symbolTable().at(n);
        entry.fill(0);
        entry[rw::LadSymbolOffset::ClassType] = static_cast<uint8_t>(classType);
        entry[rw::LadSymbolOffset::Class] = static_cast<uint8_t>(symbolClass);
        for (size_t w = 0; w < 3; ++w) rw::le::storeI16(entry.data() + rw::LadSymbolOffset::Setting1 + 2 * w, words[w]);
    }
    static void setClassMapValue(int32_t symbolClass, int32_t value) { classRecords().at(symbolClass)->MapValue = value; }

    // The cell at `a`; a scratch cell, and a failure, where the diagram has none.
    static PackedCell& cell(CellAddress a)
    {
        if (PackedCell* found = ladderCell(a)) return *found;
        ADD_FAILURE() << "no cell at rung " << a.rung << ", plane " << a.plane << ", column " << a.column;
        static PackedCell scratch{};
        return scratch;
    }
    static void setField(CellAddress a, CellField field, int32_t value) { setCellValue(cell(a), field, value); }
    static int32_t field(CellAddress a, CellField field) { return cellValue(cell(a), field); }
    static void placeSymbol(CellAddress a, int32_t symbol) { setField(a, cellfield::kSymbolCode, symbol); }

    struct ChildSpec {
        CellAddress at;
        int32_t reaction = 0;
        int32_t positions = 0; // position mask A of a multi-position head's child
    };
    // Parents 1..n with their children, in order.
    static void assign(const std::vector<std::pair<CellAddress, std::vector<ChildSpec>>>& parents)
    {
        int32_t total = 0;
        for (const auto& p : parents) total += static_cast<int32_t>(p.second.size());
        assignmentTable().dim(0, total);
        assignmentRanges().dim(0, static_cast<int32_t>(parents.size()));
        int32_t next = 1;
        for (size_t i = 0; i < parents.size(); ++i) {
            const int32_t link = static_cast<int32_t>(i + 1);
            setField(parents[i].first, cellfield::kAssignmentLink, link);
            rw::PTRRANGE& range = *assignmentRanges().at(link);
            range.First = static_cast<int16_t>(next);
            for (const ChildSpec& c : parents[i].second) {
                rw::LADASSIGNMENT r{};
                r.ChildRung = c.at.rung, r.ChildPlane = c.at.plane, r.ChildColumn = c.at.column;
                r.Mode = c.reaction;
                r.Reserved7 = c.positions;
                rw::narrow(r, *assignmentTable().at(next++));
                setField(c.at, cellfield::kAssignmentLink, -link);
            }
            range.Last = static_cast<int16_t>(next - 1);
        }
    }
    // A connecting line through the cell, both ends.
    static void layLines(CellAddress a)
    {
        setField(a, cellfield::kLTLine, 1);
        setField(a, cellfield::kRBLine, 1);
    }

    // Recomputes rung usage from the cells and dimensions the three maps.
    static void prepareMaps()
    {
        updateRungUsage(0, 0);
        RESETFLOWMAPARRAY();
        RESETFLOWMAPTESTARRAY();
        RESETFLOWMAPTESTMODIFIEDARRAY();
    }
    // Maps for a used area ending at the rung and column, whatever the cells.
    static void prepareMapsFor(int16_t bottomRung, int16_t rightColumn)
    {
        *rungUsageTable().at(0) = {0, 0, 1, 1, bottomRung, rightColumn};
        RESETFLOWMAPARRAY();
        RESETFLOWMAPTESTARRAY();
        RESETFLOWMAPTESTMODIFIEDARRAY();
    }

    static uint8_t byteAt(MapPoint p) { return flowMap().valueAt(p); }
    static int64_t maskAt(MapPoint p) { return flowMapTest().valueAt(p); }
    static bool hasBit(MapPoint p, int32_t bit) { return (static_cast<uint64_t>(maskAt(p)) >> bit) & 1; }
    // A straight line of conductor points from a to b, both included.
    static void layMapLine(MapPoint a, MapPoint b)
    {
        for (int32_t r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r)
            for (int32_t c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
                setFlowByte({r, c}, kConductor);
    }

    // The conductors of the cell's window (along 0..8, across 1..5), unmirrored:
    // "aa" along then across for each conductor, "aa*" for a crossover point.
    static std::string windowConductors(CellAddress a)
    {
        std::string text;
        for (int32_t along = 0; along <= 8; ++along)
            for (int32_t across = 1; across <= 5; ++across) {
                const uint8_t b = byteAt(mapPointByPosition(along, across, a, 0));
                if (b == kNoConductor) continue;
                if (!text.empty()) text += ' ';
                text += std::to_string(along) + std::to_string(across);
                if (b == kCrossoverPoint) text += '*';
            }
        return text;
    }

    // Power-point sets 1..sets, every record unused and of no type.
    static void sizePowerSets(int32_t sets) { powerPoints().dim(0, kPointsPerPowerSet * sets); }
    static rw::POWERPOINT& powerPoint(int32_t n) { return *powerPoints().at(n); }
    static void setPowerType(int32_t set, int32_t type)
    {
        for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) powerPoint(kPointsPerPowerSet * (set - 1) + t).PowerType = type;
    }
    // A used source terminal whose map position is the point.
    static void placeTerminalAt(int32_t record, MapPoint p)
    {
        powerPoint(record).Active = 1;
        powerPoint(record).MapY = p.row;
        powerPoint(record).MapX = p.column;
    }

    // A used terminal in the cell; its map position comes from the compile.
    static void placeTerminalInCell(int32_t record, CellAddress a)
    {
        rw::POWERPOINT& p = powerPoint(record);
        p.Active = 1;
        p.Rung = a.rung;
        p.Plane = a.plane;
        p.Column = a.column;
    }

    static void addTransformer(rw::XFMR transformer)
    {
        EngineArray<rw::XfmrPacked>& table = transformers();
        table.redimPreserve(std::max(table.upper(), 0) + 1);
        rw::narrow(transformer, *table.at(table.upper()));
    }

    // One common-point group per list of member cells.
    static void setCommonPointGroups(const std::vector<std::vector<CellAddress>>& groups)
    {
        int32_t members = 0;
        for (const auto& g : groups) members += static_cast<int32_t>(g.size());
        commonPoints().dim(0, members);
        commonPointRanges().dim(0, static_cast<int32_t>(groups.size()));
        int32_t next = 1;
        for (size_t g = 0; g < groups.size(); ++g) {
            rw::PTRRANGE& range = *commonPointRanges().at(static_cast<int32_t>(g + 1));
            range.First = static_cast<int16_t>(next);
            for (const CellAddress& a : groups[g]) {
                rw::COMMONPOINT member{a.rung, a.plane, a.column};
                rw::narrow(member, *commonPoints().at(next++));
            }
            range.Last = static_cast<int16_t>(next - 1);
        }
    }

private:
    EngineArray<rw::CLASSRECORD> savedClasses_;
    std::array<uint8_t, 8> savedCrossover_{};
};

} // namespace rw16::testing
