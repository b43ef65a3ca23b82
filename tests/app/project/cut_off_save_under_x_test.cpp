// A save of a hard-linked diagram on a FUSE folder cut off in the middle,
// the folder mounted again (its files numbered anew) and the diagram opened
// in the whole program on a private X server: the question names the
// diagram and when its save was made; Yes opens the saved diagram as a
// changed one, and Ctrl+S, pressed through the X server, gives both names
// of the file the edit and leaves no copy. The test process's own Qt runs
// offscreen, so `CutOffSaveUnderX` starts the server and runs this binary's
// `CutOffSaveOnXServer` on it; run alone, that one skips. Skipped where no
// Xvfb, no X11 headers or no FUSE folder can be had (it needs the
// administrator).

#include "app/dialogs/message_box.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/text/date_values.h"
#include "engine/rw16.h"
#include "shared/cut_off_copies.h"
#include "shared/file_replace.h"
#include "shared/file_write_in_place.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_on_x_server.h"
#include "tests/app/x_session.h"
#include "tests/fuse_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::waitUntil;
namespace fs = std::filesystem;
using testing::readBytes;
using testing::XSession;

constexpr const char* kServerVariable = "RW_CUT_OFF_SAVE_X_SERVER";

TEST(CutOffSaveUnderX, YesAndControlSBringTheSavedDiagramBackUnderBothNames)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const std::string failure = testing::runTestSuiteOnOwnXServer(
        "cut_off_save_under_x", QStringLiteral("CutOffSaveOnXServer"), kServerVariable, 300000);
    EXPECT_EQ(failure, "") << "the run on the X server failed";
}

std::vector<uint8_t> savedVersion;

// Ends the child once its copy is kept, half the new version written over
// the file's start, as a kill in the middle of the write leaves it.
void cutOffInTheMiddle(rw::InPlaceStep step, const fs::path& target)
{
    if (step != rw::InPlaceStep::CopyKept) return;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    [[maybe_unused]] const ssize_t half = ::write(fd, savedVersion.data(), savedVersion.size() / 2);
    ::_exit(0);
}

// Whether the diagram loaded has a symbol (the start/stop circuit has, a
// new diagram none).
bool holdsSymbols()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    for (int32_t r = 1; r <= size.Rungs; ++r)
        for (int32_t c = 1; c <= size.Columns; ++c)
            for (int32_t p = 0; p <= 1; ++p)
                if (GETLADINDEXSYMBOLPTR(r, p, c) > 1) return true;
    return false;
}

class CutOffSaveOnXServer : public testing::ProgramOnXServer {
protected:
    CutOffSaveOnXServer() : ProgramOnXServer(kServerVariable, QSize(900, 700)) {}

    // Ctrl+S as the user presses it, until the file holds new bytes.
    bool saveWithControlS(const fs::path& file)
    {
        const std::vector<uint8_t> before = readBytes(file);
        main_->activateWindow();
        for (int attempt = 0; attempt < 10; ++attempt) {
            x_.typeKey(main_->winId(), "s", false, true);
            if (waitUntil([&] { return readBytes(file) != before; }, 5000)) return true;
        }
        return false;
    }
};

TEST_F(CutOffSaveOnXServer, TheQuestionNamesTheDiagramAndYesWithControlSSavesIt)
{
    const fs::path home = program_.homePath().toStdString();
    testing_support::FuseFolder share(home / "backing", home / "share");
    if (!share.mounted()) GTEST_SKIP() << share.why();
    const fs::path file = share.path() / "x.LAD";
    const fs::path other = share.path() / "x2.LAD";
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    ASSERT_EQ(SaveDiagramToPath(share.path().string() + "/", "x.LAD"), 0);
    fs::create_hard_link(file, other);
    savedVersion = readBytes(RW_TEST_DATA_DIR "/run/start_stop_timer.lad");
    rw::setInPlaceStepHook(cutOffInTheMiddle);
    const pid_t child = ::fork();
    if (child == 0) {
        rw::writeFileReplacing(file, savedVersion);
        ::_exit(1);
    }
    rw::setInPlaceStepHook(nullptr);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not cut off";
    const std::optional<rw::CutOffWrite> cutOff = rw::cutOffWriteOf(file);
    ASSERT_TRUE(cutOff);
    const std::string madeAt = timeOnDateText(QDateTime::fromSecsSinceEpoch(cutOff->madeSeconds));
    ASSERT_TRUE(share.mountAgain());

    messages.shown.clear();
    messages.answer(msgbox::kResultYes);
    OpenDiagram(file.string());
    ASSERT_FALSE(messages.shown.empty());
    const std::string& question = messages.shown[0].text;
    EXPECT_NE(question.find("'" + file.string() + "'"), std::string::npos) << question;
    EXPECT_NE(question.find(" made at " + madeAt), std::string::npos) << question;
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1);

    messages.shown.clear();
    ASSERT_TRUE(saveWithControlS(file)) << "Ctrl+S did not save the file";
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(readBytes(other), readBytes(file));
    EXPECT_FALSE(rw::cutOffWriteOf(file));
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    OpenDiagram(other.string());
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_TRUE(holdsSymbols()) << "the saved diagram (the start/stop circuit) is under the other name";
}

} // namespace
} // namespace relaywright
