// Active help in the whole program on a private X server: the saved
// start/stop circuit (tests/data/run) opened, the second window showing the
// active-help pane, the pointer moved by the X server onto the START
// pushbutton: its page shows within a second of the move, and once it shows
// nothing of active help keeps running while the pointer rests; away and
// back on START loads nothing again; STOP shows its own page. The test
// process's own Qt runs offscreen, so `ActiveHelpUnderX` starts the server
// and runs this binary's `ActiveHelpOnXServer` test on it; run alone, that
// one skips. Writes the screen with the pane to active_help_pane.png in the
// test temporary folder. Skipped where no Xvfb or no X11 headers exist.

#include "app/display/diagram_surfaces.h"
#include "app/help/active_help.h"
#include "app/mainwindow/active_help_watch.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_loading.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_window_points.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_on_x_server.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>

namespace relaywright {
namespace {

using event_pump::waitUntil;
namespace fs = std::filesystem;
using testing::XSession;

constexpr const char* kServerVariable = "RW_ACTIVE_HELP_X_SERVER";

TEST(ActiveHelpUnderX, RestingOnASymbolShowsItsPage)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const std::string failure = testing::runTestSuiteOnOwnXServer("active_help_under_x", QStringLiteral("ActiveHelpOnXServer"),
                                                                  kServerVariable, 240000);
    EXPECT_EQ(failure, "") << "the run on the X server failed";
}

class ActiveHelpOnXServer : public testing::ProgramOnXServer {
protected:
    ActiveHelpOnXServer() : ProgramOnXServer(kServerVariable, QSize(900, 700)) {}

    // The topic of the symbol in a cell with the power off.
    static int32_t symbolTopic(startstop::Cell c)
    {
        rw::LADSYMBOL symbol{};
        GETLADSYMBOLSTRUCTURE(GETLADINDEXSYMBOLPTR(c.rung, c.plane, c.column), symbol);
        return GETACTIVEHELPID(1, 0, symbol.Class, 0, 0);
    }

    static std::string pageOf(int32_t topic)
    {
        char* name = GETACTIVEHELPFILENAMEFROMID(topic);
        std::string page = name;
        RW16_FREESTRING(name);
        return page;
    }

    // Moves the pointer there and waits until active help has looked.
    bool restAt(QPoint onScreen)
    {
        x_.movePointer(onScreen.x(), onScreen.y());
        return waitUntil([] { return activeHelpTimer()->isActive(); }, event_pump::kGenerousMs) &&
               waitUntil([] { return !activeHelpTimer()->isActive(); }, event_pump::kGenerousMs);
    }

    QWidget* pane_ = nullptr;
};

TEST_F(ActiveHelpOnXServer, RestingOnStartShowsItsPageOnceAndStopItsOwn)
{
    const fs::path file = fs::path(::testing::TempDir()) / "active_help_start_stop_timer.lad";
    fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file, fs::copy_options::overwrite_existing);
    OpenDiagram(file.string());
    main_->SetAllScrollBarValues();
    RedrawDiagramWindows();
    // The second window shows the active-help pane.
    main_->SetSplitScreen(1);
    ShowSecondWindowPane(kSecondActiveHelp);
    main_->ResizeDiagramWindows(false, true);
    RedrawDiagramWindows();
    pane_ = main_->findChild<QWidget*>(QStringLiteral("activeHelpPane"));
    ASSERT_NE(pane_, nullptr);
    ASSERT_TRUE(waitUntil([this] { return pane_->isVisible() && pane_->width() > 100; }, event_pump::kGenerousMs));

    const startstop::Copy c = startstop::copyAt(0);
    const std::optional<QPoint> start = run_window::operatingPoint(*main_, c.start());
    const std::optional<QPoint> stop = run_window::operatingPoint(*main_, c.stop());
    ASSERT_TRUE(start && stop);
    const int32_t topic = symbolTopic(c.start());
    const std::string page = pageOf(topic);
    ASSERT_FALSE(page.empty()) << "the shipped pages reached the data root";
    // Finding the points moved the pointer over the cells: rest it on the
    // pane (no topic there) and forget what showed.
    ASSERT_TRUE(restAt(pane_->mapToGlobal(pane_->rect().center())));
    ShowActiveHelpTopic(-1);

    const QPoint startOnScreen = main_->picwindow(0).mapToGlobal(*start);
    // Within a second of the move, as the watch is made (its looks counted,
    // not the time: a loaded machine only makes each look later).
    int looks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(activeHelpTimer(), &QTimer::timeout, [&looks] { ++looks; });
    x_.movePointer(startOnScreen.x(), startOnScreen.y());
    ASSERT_TRUE(waitUntil([&] { return activeHelpState().lastLoadedName == page; }, event_pump::kGenerousMs))
        << "the pushbutton's page showed";
    QObject::disconnect(counting);
    EXPECT_LE(looks, 2) << "the page waited for more than the watch's next look";
    EXPECT_LT(looks * activeHelpTimer()->interval(), 1000) << "not within a second of the move";
    EXPECT_EQ(activeHelpState().lastTopic, topic);
    EXPECT_FALSE(activeHelpTimer()->isActive()) << "nothing runs while the pointer rests";

    // Away and back: the page is not loaded again.
    activeHelpDocument().setPlainText(QStringLiteral("marker"));
    ASSERT_TRUE(restAt(pane_->mapToGlobal(pane_->rect().center())));
    ASSERT_TRUE(restAt(startOnScreen));
    EXPECT_EQ(activeHelpState().lastTopic, topic);
    EXPECT_EQ(activeHelpDocument().toPlainText().toStdString(), "marker") << "the same page is not loaded again";
    // STOP is a pushbutton of another class.
    ASSERT_TRUE(restAt(main_->picwindow(0).mapToGlobal(*stop)));
    EXPECT_EQ(activeHelpState().lastLoadedName, pageOf(symbolTopic(c.stop())));

    RedrawDiagramWindows();
    pane_->repaint();
    event_pump::settle();
    const std::string picture = ::testing::TempDir() + "active_help_pane.png";
    EXPECT_TRUE(x_.grabScreen().save(QString::fromStdString(picture)));
}

} // namespace
} // namespace relaywright
