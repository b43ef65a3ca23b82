// The calls of services records' members: an optional one is skipped when
// empty; a required one left empty stops a debug build with the record's and
// member's names, and a release build logs it once per member.

#include "app/files/service_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace relaywright {
namespace {

// One member returns a value and the other changes its argument through a reference, so the tests
// see both the result of a skipped call and whether references pass through.
struct ServiceCallsProbe {
    std::function<int(int)> twice;
    std::function<void(int&)> bump;
};

TEST(ServiceCalls, FilledMembersAreCalledAndAnEmptyOptionalOneIsSkipped)
{
    ServiceCallsProbe probe;
    int counter = 0;
    // With no function to call, the result is 0 for an int, and the counter below keeps its value.
    EXPECT_EQ(callIfSet(probe.twice, 4), 0);
    callIfSet(probe.bump, counter);
    EXPECT_EQ(counter, 0);

    probe.twice = [](int v) { return 2 * v; };
    probe.bump = [](int& v) { ++v; };
    EXPECT_EQ(callIfSet(probe.twice, 4), 8);
    EXPECT_EQ(callRequired("ServiceCallsProbe::twice", probe.twice, 5), 10);
    // The counter goes from 0 to 1 only if the call passes on the reference and not a copy.
    callRequired("ServiceCallsProbe::bump", probe.bump, counter);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(requireFilled("ServiceCallsProbe::bump", probe.bump));
}

TEST(ServiceCallsDeathTest, AnEmptyRequiredMemberStopsADebugBuildNamingIt)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a release build logs an empty required member and goes on";
#else
    // The threadsafe style runs the test binary anew for each death check, so the child does not
    // depend on threads that a plain fork would lose.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ServiceCallsProbe probe;
    EXPECT_DEATH(callRequired("ServiceCallsProbe::twice", probe.twice, 3), "ServiceCallsProbe::twice");
    EXPECT_DEATH(requireFilled("ServiceCallsProbe::bump", probe.bump), "ServiceCallsProbe::bump");
#endif
}

TEST(ServiceCalls, TheReleaseReportLogsEachMemberOnceForTheRun)
{
    // These names must stay unused by other tests of this process: a member reported earlier would
    // make the first call return false.
    std::ostringstream log;
    EXPECT_TRUE(LogUnfilledServiceOnce("ServiceCallsOnce::first", log));
    EXPECT_FALSE(LogUnfilledServiceOnce("ServiceCallsOnce::first", log));
    EXPECT_TRUE(LogUnfilledServiceOnce("ServiceCallsOnce::second", log));
    EXPECT_FALSE(LogUnfilledServiceOnce("ServiceCallsOnce::second", log));

    const std::string text = log.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // Equal first and last positions show that the second call added no repeat.
    EXPECT_EQ(text.find("ServiceCallsOnce::first"), text.rfind("ServiceCallsOnce::first"));
    EXPECT_NE(text.find("ServiceCallsOnce::second"), std::string::npos);
}

} // namespace
} // namespace relaywright
