// The real program on a private X server opening a hard-linked diagram on a
// FUSE folder whose save in place was cut off (the writer killed in a child
// mid-write), the folder then mounted again so every file is numbered
// afresh: the open offers the saved diagram (its question, read from the
// same open made in the test process, names the file and when the save was
// made); Yes by key, Ctrl+S, and both names hold the edit. Skipped where no
// Xvfb, no X11 headers or no FUSE folder can be had.

#include "app/text/date_values.h"
#include "shared/writer/cut_off_copies.h"
#include "tests/app/event_pump.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/fuse_folder.h"
#include "tests/shared/writer/writer_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>

namespace relaywright {
namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int32_t loadedRungs()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size.Rungs;
}

// The bytes of a diagram of `rungs` rungs as a save writes them (saved in
// `scratch`, which is removed); `built` gets the rungs it has.
std::string savedDiagramOf(int16_t rungs, const fs::path& scratch, int32_t& built)
{
    testing::MessageRecorder messages;
    EXPECT_EQ(StartNewDiagram(0, 0), 0);
    bench::buildLargeDiagram(rungs, 8);
    built = loadedRungs();
    EXPECT_EQ(SaveDiagramToPath(scratch.parent_path().string() + "/", scratch.filename().string()), 0);
    emptyEngineTables();
    const std::string bytes = bytesOf(scratch);
    fs::remove(scratch);
    return bytes;
}

TEST_F(ProgramUnderX, ASaveCutOffOnAFuseFolderMountedAgainComesBackUnderBothNamesAtYesAndCtrlS)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("cut_off_fuse_x_");
    testing_support::FuseFolder share(t.folder / "backing", t.folder / "share");
    if (!share.mounted()) GTEST_SKIP() << share.why();
    const EditedPlan plan = preparePlan(t, share.path());
    const fs::path collected = share.path() / "collected.lad";
    fs::create_hard_link(plan.file, collected);
    // The mount's status of the first name, kept a moment, catches up with the second.
    ASSERT_TRUE(event_pump::waitUntil([&] { return fs::hard_link_count(plan.file) == 2; }, event_pump::kGenerousMs));
    int32_t editedRungs = 0;
    const std::string edit = savedDiagramOf(14, t.folder / "edit.lad", editedRungs);
    ASSERT_FALSE(edit.empty());

    const std::time_t cutFrom = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(writer_testing::cutOffAWriteInPlace(plan.file, edit));
    const std::time_t cutTo = std::time(nullptr);
    ASSERT_NE(bytesOf(plan.file), edit) << "the file is torn";
    ASSERT_TRUE(share.mountAgain());

    // The question as the program words it, read here, answered No: the
    // saved diagram stays for the program's own open.
    {
        const std::optional<rw::CutOffWrite> kept = rw::cutOffWriteOf(plan.file);
        ASSERT_TRUE(kept) << "the copy is not found through the new mount";
        EXPECT_GE(kept->madeSeconds, cutFrom - 1);
        EXPECT_LE(kept->madeSeconds, cutTo + 1);
        testing::MessageRecorder messages;
        messages.answer(msgbox::kResultNo);
        LoadDiagramFile(plan.file.string());
        emptyEngineTables();
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].text.rfind(
                      "A save of the file '" + plan.file.string() + "' made at " +
                          timeOnDateText(QDateTime::fromSecsSinceEpoch(kept->madeSeconds)) +
                          " was cut off before it was finished",
                      0),
                  0u)
            << messages.shown[0].text;
    }

    startProgram(QString::fromStdString(plan.home.string()), true, {QString::fromStdString(plan.file.string())});
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the open did not offer the saved diagram";
    ASSERT_TRUE(waitPastNotices([&] { return startedIn(plan.home); })) << "the start-up did not complete";
    // Ctrl+S again while nothing was saved: a key typed as the window has
    // just shown may find it without the input focus yet.
    const auto saved = [&] { return writer_testing::copiesIn(share.path()).empty(); };
    for (int attempt = 0; attempt < 10 && !saved() && mainWindow(); ++attempt) {
        x_.typeKey(*mainWindow(), "s", false, true);
        waitFor(program_, saved, 5000);
    }
    ASSERT_TRUE(saved()) << "Ctrl+S did not save the diagram over the torn file";
    EXPECT_FALSE(question()) << "the save asked a question";
    program_.terminate();
    ASSERT_TRUE(waitForEnd(program_));

    // The mount numbers each name apart; the folder behind it tells.
    struct stat mine {};
    struct stat theirs {};
    ASSERT_EQ(::stat((t.folder / "backing" / plan.file.filename()).c_str(), &mine), 0);
    ASSERT_EQ(::stat((t.folder / "backing" / collected.filename()).c_str(), &theirs), 0);
    EXPECT_EQ(mine.st_ino, theirs.st_ino) << "the save kept the two names one file";
    EXPECT_EQ(mine.st_nlink, 2u);
    testing::MessageRecorder messages;
    DiagramDataRead read;
    ASSERT_GT(LoadDiagramData(collected.string(), read), 0.0f);
    EXPECT_EQ(loadedRungs(), editedRungs) << "the other name does not hold the edit";
    emptyEngineTables();
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace relaywright
