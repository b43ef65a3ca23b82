#include "app/files/run_marks.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <optional>
#include <string>

namespace relaywright {
namespace {

TEST(RunMarks, AMarkReadsBackWhateverItsProjectAndNothingElseReadsAsOne)
{
    for (const std::string& project :
         {std::string(), std::string("motor.LAD"), std::string("Pump (2).lad"), std::string(300, 'x')}) {
        const RunMark mark{"9f1c-boot", "pid:[4026531836]", 4242, 123456, project};
        const std::string text = runMarkText(mark);
        EXPECT_EQ(text.size(), kRunMarkBytes) << "one size, so one write replaces the last";
        const std::optional<RunMark> read = readRunMark(text);
        ASSERT_TRUE(read.has_value()) << project;
        EXPECT_EQ(read->bootId, mark.bootId);
        EXPECT_EQ(read->processSpace, mark.processSpace);
        EXPECT_EQ(read->pid, mark.pid);
        EXPECT_EQ(read->startTicks, mark.startTicks);
        EXPECT_EQ(read->project, project.substr(0, 260));
        EXPECT_EQ(read->touched, 0);
    }
    RunMark touched{"boot", "pid:[1]", 7, 8, "p"};
    touched.touched = 1765900000;
    EXPECT_EQ(readRunMark(runMarkText(touched)), touched) << "the server's time of its last touch";
    EXPECT_EQ(readRunMark(runMarkText({"boot", "", 1, 2, "two\nlines"}))->project, "two lines");
    // An empty lock file, the lock file of an earlier version (one without
    // the process numbers' space too), one cut short.
    const std::string withoutSpace = "Relaywright run\nboot=b\npid=7\nstart=8\nproject=p\n";
    for (const std::string& junk : {std::string(), std::string("4242\nrelaywright\nlab-pc-07\n"), withoutSpace,
                                    runMarkText({"boot", "s", 7, 8, "p"}).substr(0, 30), std::string("Relaywright run\n")})
        EXPECT_FALSE(readRunMark(junk).has_value()) << junk;
}

// A lock decides only between runs of one computer: held elsewhere, the
// holder runs; taken, a holder of this computer has ended. Another
// computer's mark (whose locks this computer may not see) holds while it
// was touched lately on the file server's clock, whatever the lock says.
// Without locks a mark of this computer is judged by its process. What
// cannot be told (the file unread, the server's time unknown) is a run.
TEST(RunMarks, WhetherAFoldersHolderStillRuns)
{
    const RunMark mark{"boot", "pid:[1]", 100, 5, ""};
    const int64_t stale = kRunMarkStaleSeconds;
    const std::optional<int64_t> unknown;
    struct Case {
        const char* what;
        LockAnswer lock;
        bool read;
        std::optional<RunMark> mark;
        bool thisComputer;
        bool processRuns;
        std::optional<int64_t> age;
        bool runs;
    };
    const Case cases[] = {
        {"held elsewhere, though the mark is stale", LockAnswer::HeldElsewhere, true, mark, false, false, 3600, true},
        {"held elsewhere, no mark", LockAnswer::HeldElsewhere, true, std::nullopt, false, false, 3600, true},
        {"taken: this computer's run ended, its mark fresh", LockAnswer::Taken, true, mark, true, true, 0, false},
        {"taken: another computer's, touched lately", LockAnswer::Taken, true, mark, false, false, 5, true},
        {"taken: another computer's, untouched for the stale time", LockAnswer::Taken, true, mark, false, false,
         stale, false},
        {"taken: another computer's, ended (dated long ago)", LockAnswer::Taken, true, mark, false, false,
         1700000000, false},
        {"taken: another computer's, the server's time unknown", LockAnswer::Taken, true, mark, false, false,
         unknown, true},
        {"taken: no mark, young (a start elsewhere has just made it)", LockAnswer::Taken, true, std::nullopt, false,
         false, 2, true},
        {"taken: no mark, untouched for the stale time (an earlier version's)", LockAnswer::Taken, true,
         std::nullopt, false, false, stale, false},
        {"taken: the file could not be read", LockAnswer::Taken, false, std::nullopt, false, false, 3600, true},
        {"no locks: this computer's run goes on, untouched for long", LockAnswer::NoLocks, true, mark, true, true,
         3600, true},
        {"no locks: this computer's run ended a moment ago", LockAnswer::NoLocks, true, mark, true, false, 1, false},
        {"no locks: another computer's, touched lately", LockAnswer::NoLocks, true, mark, false, false, stale - 1,
         true},
        {"no locks: another computer's, untouched for the stale time", LockAnswer::NoLocks, true, mark, false, false,
         stale, false},
        {"no locks: touched after the server's time was taken", LockAnswer::NoLocks, true, mark, false, false, -30,
         true},
        {"no locks: no mark (a fresh file)", LockAnswer::NoLocks, true, std::nullopt, false, false, 2, true},
        {"no locks: no mark, untouched for the stale time", LockAnswer::NoLocks, true, std::nullopt, false, false,
         stale, false},
        {"no locks: no mark, the server's time unknown", LockAnswer::NoLocks, true, std::nullopt, false, false,
         unknown, true},
        {"no locks: the file could not be read", LockAnswer::NoLocks, false, std::nullopt, false, false, stale, true},
    };
    for (const Case& c : cases) {
        const HolderFacts facts{c.read, c.mark, c.thisComputer, c.processRuns, c.age};
        EXPECT_EQ(holderRuns(c.lock, facts), c.runs) << c.what;
    }
    EXPECT_GT(kRunMarkStaleSeconds, 2 * kRunMarkRefreshSeconds) << "a touch late by a period is no end";
}

// A mark's age: by the server's time its holder wrote into it, else (an
// earlier version's mark, or none) by the file's time.
TEST(RunMarks, AMarksAgeIsToldByTheServersTimeItHolds)
{
    RunMark mark{"boot", "pid:[1]", 7, 8, ""};
    const int64_t serverNow = 1765900000;
    const int64_t fileTime = serverNow - 90; // dated by a client whose clock is 90 s behind
    EXPECT_EQ(secondsSinceTouch(mark, fileTime, serverNow), 90) << "no time in the mark";
    EXPECT_EQ(secondsSinceTouch(std::nullopt, fileTime, serverNow), 90) << "no mark";
    mark.touched = serverNow - 5;
    EXPECT_EQ(secondsSinceTouch(mark, fileTime, serverNow), 5);
}

// A run looks at its mark again before it writes once it has not touched it
// for long enough that another computer may judge it ended; a plain run
// (touched every period) never does; one whose mark another run has taken
// knows it from then on.
TEST(RunMarks, ARunLooksAgainAtItsMarkOnlyAfterAStall)
{
    const double touched = 1000;
    const double lookAgainAfter = kRunMarkStaleSeconds - kRunMarkRefreshSeconds;
    struct Case {
        const char* what;
        bool everConfirmed;
        double now;
        bool lost;
        HoldWatch::Answer answer;
    };
    const Case cases[] = {
        {"just touched", true, touched, false, HoldWatch::Answer::Ours},
        {"a touch late by a period and more", true, touched + 2 * kRunMarkRefreshSeconds, false,
         HoldWatch::Answer::Ours},
        {"stalled: another computer may soon judge it ended", true, touched + lookAgainAfter, false,
         HoldWatch::Answer::LookAgain},
        {"stopped for 80 s", true, touched + 80, false, HoldWatch::Answer::LookAgain},
        {"never touched", false, touched, false, HoldWatch::Answer::LookAgain},
        {"taken by another run", true, touched + 1, true, HoldWatch::Answer::Lost},
    };
    for (const Case& c : cases) {
        HoldWatch watch;
        if (c.everConfirmed) watch.confirmed(touched);
        if (c.lost) watch.lost();
        EXPECT_EQ(watch.answer(c.now), c.answer) << c.what;
    }
    HoldWatch touchedLate;
    touchedLate.confirmed(touched);
    touchedLate.lost();
    touchedLate.confirmed(touched + 1); // a touch under way when another found it taken
    EXPECT_EQ(touchedLate.answer(touched + 1), HoldWatch::Answer::Lost) << "taken for good";
}

TEST(RunMarks, AMarkOfThisComputerIsJudgedByItsProcess)
{
    const RunMark own = ownRunMark();
    EXPECT_FALSE(own.bootId.empty());
    EXPECT_GT(own.startTicks, 0u);
    EXPECT_TRUE(own.processSpace.starts_with("pid:[")) << own.processSpace;
    EXPECT_TRUE(markedProcessRuns(own));

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const int64_t pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    EXPECT_FALSE(markedProcessRuns({own.bootId, own.processSpace, pid, own.startTicks, ""})) << "its process ended";
    EXPECT_FALSE(markedProcessRuns({own.bootId, own.processSpace, own.pid, own.startTicks + 1, ""}))
        << "its number taken by another";
    // Another computer's, or a container's on this one: its process numbers
    // name other processes here.
    for (const RunMark& elsewhere : {RunMark{"other-boot", own.processSpace, own.pid, own.startTicks, ""},
                                     RunMark{own.bootId, "pid:[1]", own.pid, own.startTicks, ""}}) {
        EXPECT_FALSE(sameComputer(elsewhere, own)) << elsewhere.bootId << " " << elsewhere.processSpace;
        EXPECT_FALSE(markedProcessRuns(elsewhere)) << elsewhere.bootId << " " << elsewhere.processSpace;
    }
    EXPECT_TRUE(sameComputer({own.bootId, own.processSpace, 1, 2, "p"}, own));
}

} // namespace
} // namespace relaywright
