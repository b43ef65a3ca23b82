// The display lost under a running circuit: the program, started in a child
// of this test on a private X server, has built a start/stop circuit (its
// edit), cleared the auto-save in its settings (as Environment Options
// would) and switched the power on, its timer relay timing, when the X
// server is killed. It ends by itself without a crash; its recovery file
// holds the circuit switched off, the next start brings it back, and the
// settings file holds the cleared option. Skipped where no Xvfb or no X11
// headers exist.

#include "app/circuit/power_switch.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/settings/settings.h"
#include "app/startup/display_loss.h"
#include "tests/app/program_window_support.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QEventLoop>

namespace relaywright {
namespace {

constexpr const char* kPoweredOnChildSwitch = "RW_DISPLAY_LOSS_POWER_ON_CHILD";

fs::path poweredOnMarker(const fs::path& home) { return home / "powered_on"; }

TEST(DisplayLossPowerOn, ARunningCircuitsEditAndTheSessionsSettingsOutliveTheDisplay)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("display_loss_on_x_");
    const fs::path home = t.folder / "home";
    const fs::path dataRoot = home / "Documents/ZPK Software/Relaywright";
    fs::create_directories(home);
    testing::answerFirstStartQuestions(QString::fromStdString(home.string()));
    XSession x;
    ASSERT_TRUE(x.start(QString::fromStdString(t.folder.string()))) << x.error();

    QProcess child;
    QProcessEnvironment environment = environmentInHome(x, QString::fromStdString(home.string()));
    environment.insert(QString::fromLatin1(kPoweredOnChildSwitch), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DisplayLossPowerOnChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitFor(child, [&] { return fs::exists(poweredOnMarker(home)); })) << "the child never powered on";

    x.killServer();
    ASSERT_TRUE(waitForEnd(child)) << "the program went on without its display";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the program crashed at its end";
    EXPECT_EQ(child.exitCode(), 1) << "not Qt's end after a lost display";

    const fs::path recovery = NewestRecoveryFileIn(dataRoot / "Temp");
    ASSERT_FALSE(recovery.empty()) << "no recovery file";
    std::ifstream settings(dataRoot / "Program Files/General.ini");
    const std::string general((std::istreambuf_iterator<char>(settings)), {});
    const size_t section = general.find("[Auto Save]");
    ASSERT_NE(section, std::string::npos) << general;
    EXPECT_LT(general.find("Enabled=0", section), general.find('[', section + 1)) << general;

    const RecoveryFileOnOffer left = DescribeLeftRecoveryFile(recovery.string()); // unnamed, and its time
    program_test::ProgramInHome next(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home.string())});
    testing::MessageRecorder messages;
    messages.answer(msgbox::kResultYes);
    ASSERT_NE(next.start(), nullptr);
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, crashRecoveryQuestion(left));
    EXPECT_GE(symbolCells(), 8) << "the recovery does not hold the circuit";
    EXPECT_EQ(GETGLBPOWERSWITCH(), 0);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    next.stop();
}

TEST(DisplayLossPowerOnChild, DISABLED_BuildPowerOnAndWaitForTheDisplayToGo)
{
    if (qEnvironmentVariableIsEmpty(kPoweredOnChildSwitch)) GTEST_SKIP() << "runs as the display loss test's child only";
    const QString home = qEnvironmentVariable("HOME");
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    testing::MessageRecorder messages;
    ASSERT_NE(program.start(), nullptr);
    WatchForDisplayLoss([] { return true; });

    startstop::buildCircuit(1);
    SetDiagramModified();
    programSettings().app.AutoSaveEnabled = 0;
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    std::ofstream(poweredOnMarker(home.toStdString())) << "on";
    QEventLoop().exec(); // Qt ends the process once the display has gone
    FAIL() << "the event loop ended";
}

} // namespace
} // namespace relaywright
