// The first real circuit, end to end: a start/stop circuit with a seal-in
// contact and a 2 s on-delay timer, built and powered through the exports as
// the program does it, run pass by pass on the test clock.

#include "tests/engine/simulation/start_stop_fixture.h"

namespace {

using namespace startstop;
using RelayCircuit = CircuitRun;

TEST_F(RelayCircuit, CoilPullsInSealsInTimesItsContactAndDropsAtPowerOff)
{
    const Copy c = copyAt(0);
    buildCircuit(1);
    setNow(0);
    powerOn(kRungsPerCopy);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(4, c.tr().rung, c.tr().plane, c.tr().column), 2);

    // Pass 1: CR pulls in; its contacts close in the same pass.
    passAt(0);
    EXPECT_EQ(status(c.cr()), 1);
    EXPECT_EQ(frame(c.cr()), 2);
    EXPECT_EQ(frame(c.sealIn()), 1);
    EXPECT_EQ(frame(c.crContact()), 1);
    EXPECT_EQ(status(c.tr()), 0); // tested before the contacts moved

    // Pass 2: TR sees power through CR's contact and starts its on-delay.
    passAt(0.25f);
    EXPECT_EQ(status(c.tr()), 513); // energized, delay running; no instantaneous contacts
    EXPECT_EQ(frame(c.tr()), 1);

    // START is released: the seal-in holds CR.
    setNow(0.5f);
    moveContactByHand(c.start(), false, false);
    passAt(1.25f);
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_EQ(status(c.cr()), 1);
    EXPECT_EQ(frame(c.cr()), 2);
    EXPECT_EQ(frame(c.trContact()), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FLOAT_EQ(shown_[0].first, 1.0f);
    EXPECT_EQ(shown_[0].second, 2);

    // 2 s after TR energized its delayed contact closes, and M follows.
    passAt(2.25f);
    EXPECT_EQ(status(c.tr()), 1);
    EXPECT_EQ(frame(c.tr()), 2);
    EXPECT_EQ(frame(c.trContact()), 1);
    EXPECT_EQ(status(c.m()), 0);
    passAt(2.5f);
    EXPECT_EQ(status(c.m()), 1);
    EXPECT_EQ(frame(c.m()), 2);
    passAt(2.75f); // steady
    EXPECT_EQ(status(c.cr()), 1);
    EXPECT_EQ(status(c.tr()), 1);
    EXPECT_EQ(status(c.m()), 1);

    setNow(3.0f);
    powerOff(kRungsPerCopy);
    for (const Cell coil : {c.cr(), c.tr(), c.m()}) {
        EXPECT_EQ(status(coil), 0);
        EXPECT_EQ(frame(coil), 0);
    }
    for (const Cell contact : {c.sealIn(), c.crContact(), c.trContact()}) EXPECT_EQ(frame(contact), 0);
    EXPECT_EQ(frame(c.start()), 1); // the run leaves the diagram as it was
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(4, c.cr().rung, c.cr().plane, c.cr().column), 0);
    EXPECT_EQ(TESTALL(), 0); // nothing left to test

    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "Circuit Energized",
                              "CR, Energized, h0:m0:s0.00 / h0:m0:s0.00",
                              "TR, Energized, h0:m0:s0.25 / h0:m0:s0.25",
                              "TR, Delay Cycle Started [ 2 Seconds ], h0:m0:s0.25 / h0:m0:s0.00",
                              "TR, Delay Cycle Completed, h0:m0:s2.25 / h0:m0:s2.00",
                              "M, Energized, h0:m0:s2.50 / h0:m0:s0.25",
                              "Circuit DeEnergized, h0:m0:s3.00 / h0:m0:s0.50",
                          }));
}

TEST_F(RelayCircuit, StopDropsTheCoilAndEverythingItHolds)
{
    const Copy c = copyAt(1); // the second copy, fed through the rails
    buildCircuit(2);
    setNow(0);
    powerOn(2 * kRungsPerCopy);
    for (const float t : {0.0f, 0.25f, 2.25f, 2.5f}) passAt(t);
    EXPECT_EQ(status(c.m()), 1);

    setNow(3.0f);
    moveContactByHand(c.stop(), true, false); // STOP pressed: the NC contact opens
    for (const float t : {3.0f, 3.25f, 3.5f}) passAt(t);
    EXPECT_EQ(status(c.cr()), 0);
    EXPECT_EQ(frame(c.sealIn()), 0);
    EXPECT_EQ(status(c.tr()), 0);
    EXPECT_EQ(frame(c.trContact()), 0);
    EXPECT_EQ(status(c.m()), 0);
    EXPECT_EQ(status(copyAt(0).m()), 1); // the first copy runs on
    powerOff(2 * kRungsPerCopy);
}

} // namespace
