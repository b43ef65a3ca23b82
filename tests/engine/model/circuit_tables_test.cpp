/*
 * Drives the power-point, transformer and common-point tables through their exported calls and
 * checks what is stored, what a resize keeps and what an index outside a table gives. The tables
 * and the service callbacks outlive a single test, so the fixture empties the tables and restores
 * the callbacks after each one. The last test checks that other readers, reached through the
 * services or a cell query, see the same records.
 */
#include "engine/model/circuit_tables.h"
#include "engine/model/model_services.h"
#include "engine/model/power_point_sets.h"

#include "engine/rw16.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace rw16;
using small_diagram::SmallDiagram;

namespace {

class CircuitTables : public SmallDiagram {
protected:
    void TearDown() override
    {
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0);
        SIZECOMMONPOINTARRAY(0, 0);
        modelServices() = savedServices_;
        SmallDiagram::TearDown();
    }
    // The services the engine installed at load, put back after the tests install their own.
    const ModelServices savedServices_ = modelServices();
};

// Source set s with its terminals on plane-0 cells of rung s, columns 1..count.
void placeSourceSet(int32_t set, int32_t pointCount, int32_t xfmr = 0)
{
    for (int32_t t = 1; t <= kPointsPerPowerSet; ++t) {
        rw::POWERPOINT point{};
        point.SetNumber = set;
        point.TerminalNumber = t;
        point.PointCount = pointCount;
        point.XfmrNumber = xfmr;
        // Terminals past pointCount are still written, but inactive and with no position, so a set
        // always fills its whole block of entries.
        if (t <= pointCount) {
            point.Active = 1;
            point.Rung = set;
            point.Column = t;
        }
        // Sets lie one after another, four entries each: set 3, terminal 1 goes to 4 * 3 - 4 + 1 =
        // 9. The literal 4 has to agree with kPointsPerPowerSet.
        SETPOWERPOINTSTRUCTURE(4 * set - 4 + t, point);
    }
}

} // namespace

TEST_F(CircuitTables, PowerPointSetsAndThePartialHighlightTest)
{
    SIZEPOWERPOINTARRAY(12);
    EXPECT_EQ(GETUBPOWERPOINT(), 12);
    placeSourceSet(1, 2);
    placeSourceSet(2, 3, 1); // a transformer's set is not tested
    placeSourceSet(3, 3);
    EXPECT_EQ(ISPOWERPOINTSETPARTIALLYHIGHLIGHTED(), 0);

    SETLADINDEXHIGHLIGHT(2, 0, 1, 1);
    EXPECT_EQ(ISPOWERPOINTSETPARTIALLYHIGHLIGHTED(), 0);
    // One of set 3's three points is now highlighted, at entry 10, but the answer is 9: the first
    // entry of the set, not the highlighted one.
    SETLADINDEXHIGHLIGHT(3, 0, 2, 1);
    EXPECT_EQ(ISPOWERPOINTSETPARTIALLYHIGHLIGHTED(), 9);
    // Sets 1 and 3 are now both partial, and the lower one is reported.
    SETLADINDEXHIGHLIGHT(1, 0, 1, 1);
    EXPECT_EQ(ISPOWERPOINTSETPARTIALLYHIGHLIGHTED(), 1);
    // Completes both sets, so nothing is partial any more. Set 2 still has one point of three
    // highlighted and stays exempt.
    SETLADINDEXHIGHLIGHT(1, 0, 2, 1);
    SETLADINDEXHIGHLIGHT(3, 0, 1, 1);
    SETLADINDEXHIGHLIGHT(3, 0, 3, 1);
    EXPECT_EQ(ISPOWERPOINTSETPARTIALLYHIGHLIGHTED(), 0);

    SETPOWERPOINTFLOWCOLOR(5, 0xFF);
    EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(5), 0xFF);
    // RESIZE keeps the entries that still fit, here entry 5 of 8, while sizing to 0 drops them and
    // later reads give 0.
    RESIZEPOWERPOINTARRAY(8);
    EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(5), 0xFF);
    SIZEPOWERPOINTARRAY(0);
    EXPECT_EQ(GETUBPOWERPOINT(), 0);
    EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(5), 0);
}

TEST_F(CircuitTables, TransformerLabelsKeepTwoCharacters)
{
    SIZEXFMRARRAY(1);
    rw::XFMR record{};
    record.Rung = 3;
    record.Kind = 5;
    record.InService = 255;
    // Four characters with no terminator, which is why the check below passes an explicit length.
    // The last two come back as blanks.
    std::memcpy(record.Label1, "H1X9", 4);
    ACCESSXFMRSTRUCTURE(1, record, 1);
    rw::XFMR back{};
    ACCESSXFMRSTRUCTURE(1, back, 0);
    EXPECT_EQ(std::string(back.Label1, 4), "H1  ");
    EXPECT_EQ(back.InService, 255);
    EXPECT_EQ(back.Kind, 5);
    ACCESSXFMRSTRUCTURE(2, back, 1); // outside the table: ignored
    EXPECT_EQ(GETUBXFMR(), 1);
}

TEST_F(CircuitTables, CommonPointsWidenPlaneUnsignedAndPositionsSigned)
{
    SIZECOMMONPOINTARRAY(1, 0);
    SETCOMMONPOINTSTRUCTURE(1, rw::COMMONPOINT{-2, 1, -3});
    rw::COMMONPOINT back{};
    GETCOMMONPOINTSTRUCTURE(1, back);
    EXPECT_EQ(back.Rung, -2);
    EXPECT_EQ(back.Plane, 1);
    EXPECT_EQ(back.Column, -3);

    SIZECOMMONPOINTPTRARRAY(2, 0);
    SETCOMMONPOINTPTRSTART(2, 4);
    SETCOMMONPOINTPTREND(2, 6);
    rw::PTRRANGE range{};
    GETCOMMONPOINTPTRSTRUCTURE(2, range);
    EXPECT_EQ(range.First, 4);
    EXPECT_EQ(range.Last, 6);
    // With 1 as the second argument the table grows from 2 to 3 entries and entry 2 keeps its end
    // of 6.
    SIZECOMMONPOINTPTRARRAY(3, 1);
    EXPECT_EQ(GETCOMMONPOINTPTREND(2), 6);
    EXPECT_EQ(GETUBCOMMONPOINTPTR(), 3);
}

namespace {

// The help index, the cell queries and the symbol drawing read the tables the
// exports fill, not stand-ins.
TEST_F(CircuitTables, ReadersOfOtherModulesSeeTheTables)
{
    installCircuitTableReaders(); // an earlier test in this process may have reset the services
    SIZEPOWERPOINTARRAY(8);
    rw::POWERPOINT point{};
    point.Rung = 3;
    point.Plane = 0;
    point.Column = 2;
    point.PowerType = 1;
    point.FlowColour = 12;
    SETPOWERPOINTSTRUCTURE(5, point);

    // Entry 5 gives its stored colour and the unset entry 0 gives 0; entry 9 lies past the bound
    // of 8 and gives -1, so a caller can tell it from an unset colour.
    EXPECT_EQ(modelServices().powerPointFlowColour(5), 12);
    EXPECT_EQ(modelServices().powerPointFlowColour(0), 0);
    EXPECT_EQ(modelServices().powerPointFlowColour(9), -1);
    EXPECT_NE(ISCELLPOWERPOINT(3, 0, 2), 0);
    EXPECT_EQ(ISCELLPOWERPOINT(3, 1, 2), 0);
}

} // namespace
