// The private X server of the tests that drive the real program: a session
// whose server was killed and that is started again talks to its own new
// server, never to one another test has started meanwhile on the number
// the killed server left free. Skipped where no Xvfb or no X11 headers exist.

#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace relaywright::testing {
namespace {

TEST(XSession, StartedAgainAfterItsServerWasKilledItIsOnItsOwnNewServer)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const QTemporaryDir scratch;
    const QTemporaryDir otherScratch;
    XSession session;
    ASSERT_TRUE(session.start(scratch.path())) << session.error();
    session.killServer();

    // Another test's server, on the lowest free number: the one just freed.
    XSession other;
    ASSERT_TRUE(other.start(otherScratch.path())) << other.error();
    ASSERT_TRUE(session.start(scratch.path())) << session.error();
    EXPECT_NE(session.displayName().toStdString(), other.displayName().toStdString());
}

} // namespace
} // namespace relaywright::testing
