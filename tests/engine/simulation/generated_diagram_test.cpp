// The benchmarks' diagram generator builds circuits that work: the power
// flows from the rails through the closed devices and stops at open ones, a
// pressed start button powers its relay coil and the counter or phase monitor
// beside it, and the control transformer feeds its own lamp.

#include "bench/large_diagram.h"
#include "compile_fixture.h"

#include "engine/model/transformer_editing.h"

namespace rw16::testing {
namespace {

class GeneratedDiagramTest : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        classRecords().at(32)->MaxFrames = 2; // the start button's two positions
    }
    void TearDown() override
    {
        bench::powerOff(diagram);
        CompileFixture::TearDown();
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
    }

    // Source bits (power-point records) at connection point n (5 the left
    // end, 6 the right end) of a horizontal cell.
    static int64_t bitsAt(int32_t rung, int32_t column, int32_t n)
    {
        int64_t masks[6] = {};
        GETPOWERFLOWFLAGS(rung, 1, column, masks);
        return masks[n - 1];
    }

    bench::GeneratedDiagram diagram;
};

constexpr int64_t kLine1 = 1 << 1; // record 1, the left rail
constexpr int64_t kLine2 = 1 << 2; // record 2, the right rail

TEST_F(GeneratedDiagramTest, StartButtonPowersTheCoilAndTheTransformerItsLamp)
{
    diagram = bench::buildLargeDiagram(14, 8);
    ASSERT_EQ(diagram.blocks, 2);
    ASSERT_EQ(diagram.transformers, 1);
    ASSERT_EQ(diagram.startButtons.size(), 2u);
    EXPECT_EQ(GETUBLADASSIGNMENT(), 2 * 5); // four contacts of each relay, one of each timer
    bench::powerOn(diagram);

    const int32_t b = diagram.startButtons[0].rung;
    const int32_t coil = diagram.columns - 1;
    EXPECT_EQ(bitsAt(b, 3, 5), kLine1) << "through the fuse and the stop button";
    EXPECT_EQ(bitsAt(b, 3, 6), 0) << "the start button is open";
    EXPECT_EQ(bitsAt(b, coil, 5), 0);
    EXPECT_EQ(bitsAt(b, coil, 6), kLine2);

    bench::toggleButton(diagram.startButtons[0]);
    EXPECT_EQ(GETLADINDEXFRAME(b, 1, 3), 1);
    EXPECT_EQ(bitsAt(b, coil, 5), kLine1);
    EXPECT_EQ(bitsAt(diagram.startButtons[1].rung, coil, 5), 0) << "the other block is untouched";
    ASSERT_EQ(diagram.counters.size(), 1u);
    ASSERT_EQ(diagram.phaseMonitors.size(), 1u);
    const bench::CellAt counter = diagram.counters[0];
    EXPECT_EQ(bitsAt(counter.rung, counter.column, 5), kLine1) << "the counter sees the start";
    EXPECT_EQ(bitsAt(counter.rung, counter.column, 6), kLine2);
    bench::toggleButton(diagram.startButtons[0]);
    EXPECT_EQ(bitsAt(b, coil, 5), 0);

    // The transformer's lamp sits between the secondary's two terminals.
    const int32_t lampRung = 2 + diagram.blocks * bench::kRungsPerBlock + 1;
    const int64_t secondary = ~(kLine1 | kLine2 | 1);
    EXPECT_NE(bitsAt(lampRung, 3, 5) & secondary, 0);
    EXPECT_NE(bitsAt(lampRung, 3, 6) & secondary, 0);
    EXPECT_EQ(bitsAt(lampRung, 3, 5) & (kLine1 | kLine2), 0);
}

} // namespace
} // namespace rw16::testing
