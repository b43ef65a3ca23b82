#include "app/files/run_marks.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <string>

namespace relaywright {
namespace {

TEST(RunMarks, AMarkReadsBackWhateverItsProjectAndNothingElseReadsAsOne)
{
    for (const std::string& project :
         {std::string(), std::string("motor.LAD"), std::string("Pump (2).lad"), std::string(300, 'x')}) {
        const RunMark mark{"9f1c-boot", 4242, 123456, project};
        const std::string text = runMarkText(mark);
        EXPECT_EQ(text.size(), kRunMarkBytes) << "one size, so one write replaces the last";
        const std::optional<RunMark> read = readRunMark(text);
        ASSERT_TRUE(read.has_value()) << project;
        EXPECT_EQ(read->bootId, mark.bootId);
        EXPECT_EQ(read->pid, mark.pid);
        EXPECT_EQ(read->startTicks, mark.startTicks);
        EXPECT_EQ(read->project, project.substr(0, 260));
    }
    EXPECT_EQ(readRunMark(runMarkText({"boot", 1, 2, "two\nlines"}))->project, "two lines");
    // An empty lock file, the lock file of an earlier version, one cut short.
    for (const std::string& junk : {std::string(), std::string("4242\nrelaywright\nlab-pc-07\n"),
                                   runMarkText({"boot", 7, 8, "p"}).substr(0, 30), std::string("Relaywright run\n")})
        EXPECT_FALSE(readRunMark(junk).has_value()) << junk;
}

// Where a lock answers, it decides; where none does, a mark of this computer
// is judged by its process, any other by the age of its last touch.
TEST(RunMarks, WhetherAFoldersHolderStillRuns)
{
    const RunMark here{"this-boot", 100, 5, ""};
    const RunMark elsewhere{"other-boot", 100, 5, ""};
    struct Case {
        const char* what;
        LockAnswer lock;
        std::optional<RunMark> mark;
        bool processRuns;
        int64_t age;
        bool runs;
    };
    const Case cases[] = {
        {"a lock held elsewhere, though the mark is stale", LockAnswer::HeldElsewhere, elsewhere, false, 3600, true},
        {"a lock taken, though the mark is fresh and its process runs", LockAnswer::Taken, here, true, 0, false},
        {"no locks: this computer's run goes on, untouched for long", LockAnswer::NoLocks, here, true, 3600, true},
        {"no locks: this computer's run ended a moment ago", LockAnswer::NoLocks, here, false, 1, false},
        {"no locks: another computer's, touched lately", LockAnswer::NoLocks, elsewhere, false,
         kRunMarkStaleSeconds - 1, true},
        {"no locks: another computer's, untouched for the stale time", LockAnswer::NoLocks, elsewhere, false,
         kRunMarkStaleSeconds, false},
        {"no locks: another computer's clock ahead of this one", LockAnswer::NoLocks, elsewhere, false, -30, true},
        {"no locks: ended at its end (dated long ago)", LockAnswer::NoLocks, elsewhere, false, 1700000000, false},
        {"no locks: no mark (an earlier version, a fresh file)", LockAnswer::NoLocks, std::nullopt, false, 2, true},
        {"no locks: no mark, untouched for the stale time", LockAnswer::NoLocks, std::nullopt, false,
         kRunMarkStaleSeconds, false},
    };
    for (const Case& c : cases) {
        HolderFacts facts{c.mark, "this-boot", c.processRuns, c.age};
        EXPECT_EQ(holderRuns(c.lock, facts), c.runs) << c.what;
    }
    EXPECT_GT(kRunMarkStaleSeconds, 2 * kRunMarkRefreshSeconds) << "a touch late by a period is no end";
}

TEST(RunMarks, AMarkOfThisComputerIsJudgedByItsProcess)
{
    const RunMark own = ownRunMark();
    EXPECT_FALSE(own.bootId.empty());
    EXPECT_GT(own.startTicks, 0u);
    EXPECT_TRUE(markedProcessRuns(own));

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const int64_t pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    EXPECT_FALSE(markedProcessRuns({own.bootId, pid, own.startTicks, ""})) << "its process ended";
    EXPECT_FALSE(markedProcessRuns({own.bootId, own.pid, own.startTicks + 1, ""})) << "its number taken by another";
    EXPECT_FALSE(markedProcessRuns({"other-boot", own.pid, own.startTicks, ""})) << "another computer's";
}

} // namespace
} // namespace relaywright
