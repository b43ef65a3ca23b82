// Every engine test runs with the check of the incremental re-flow on: each
// re-flow is followed by the whole flow from nothing and each partial
// synchronisation of the modified copy by a comparison of every point, so
// every circuit the tests build (the generated diagram, the start/stop
// circuit, the compile and run fixtures) runs both ways. A difference fails
// the test that made it, with its first few points.

#include "engine/simulation/incremental_flow.h"

#include <gtest/gtest.h>

namespace {

class FlowCheckEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        rw16::setFlowCheck([this](const rw16::FlowMismatch& m) { report(m); });
    }
    void TearDown() override { rw16::setFlowCheck(nullptr); }

private:
    void report(const rw16::FlowMismatch& m)
    {
        constexpr int kReportedPerTest = 3;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (test != test_) {
            test_ = test;
            reported_ = 0;
        }
        if (reported_++ >= kReportedPerTest) return;
        ADD_FAILURE() << "the incremental " << m.what << " differs from the whole flow at map point (" << m.point.row
                      << ", " << m.point.column << "): " << m.found << " instead of " << m.expected;
    }

    const ::testing::TestInfo* test_ = nullptr;
    int reported_ = 0;
};

[[maybe_unused]] ::testing::Environment* const flowCheck =
    ::testing::AddGlobalTestEnvironment(new FlowCheckEnvironment);

} // namespace
