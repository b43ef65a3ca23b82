/*
 * Checks the splash screen on its own first, its layout for several picture sizes and the ways it
 * closes, then inside a started program, where it must not block the main window. The first two
 * tests build frmSplashScreen directly. The last goes through ShowSplashScreen, splashScreen() and
 * HideSplashScreen, which share one current splash, so it waits for that one to be gone before it
 * stops the program.
 */
#include "app/startup/splash_screen.h"

#include "app/commands/layer_toolbar.h"
#include "app/dialogs/program_pictures.h"
#include "app/help/update_check.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>

namespace relaywright {
namespace {

TEST(SplashScreen, IsItsPicturesSizeWithTheVersionAtTheBottomRight)
{
    for (const QSize size : {QSize(480, 300), QSize(640, 420), QSize(200, 90)}) {
        QPixmap picture(size);
        picture.fill(Qt::darkBlue);
        frmSplashScreen splash(picture);
        EXPECT_EQ(splash.size(), size);
        EXPECT_EQ(splash.Picture1().geometry(), QRect(QPoint(0, 0), size));
        const QRect version = splash.SSPanel1().geometry();
        // QRect::right() is left + width - 1, hence the + 1: on the 480 by 300 picture the version
        // ends at 450, 30 pixels from the edge, and its top is at 300 - 41 = 259.
        EXPECT_EQ(version.right() + 1, size.width() - 30) << size.width();
        EXPECT_EQ(version.top(), size.height() - 41);
        EXPECT_GE(version.left(), 0);
        EXPECT_TRUE(splash.SSPanel1().alignment() & Qt::AlignRight);
    }
    frmSplashScreen splash(splashPicture());
    EXPECT_EQ(splash.SSPanel1().text(), QStringLiteral("Version ") + QString::fromStdString(versionText(programVersion())));
    EXPECT_EQ(splash.SSPanel1().font().family(), QStringLiteral("Arial"));
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    splash.grab().save(QString::fromStdString(::testing::TempDir() + "splash_screen.png"));
}

TEST(SplashScreen, AClickOrAKeyClosesItElseItsTimer)
{
    for (int way = 0; way < 3; ++way) {
        frmSplashScreen splash(splashPicture());
        splash.ShowForStartup();
        ASSERT_TRUE(splash.isVisible());
        EXPECT_TRUE(splash.CloseTimer().isActive());
        EXPECT_TRUE(splash.CloseTimer().isSingleShot());
        EXPECT_EQ(splash.CloseTimer().interval(), kSplashMilliseconds);
        if (way == 0) QTest::mouseClick(&splash, Qt::LeftButton);
        else if (way == 1) QTest::keyClick(&splash, Qt::Key_Space);
        else splash.TimeUp(); // the timer's three seconds run out
        EXPECT_FALSE(splash.isVisible()) << way;
        EXPECT_FALSE(splash.CloseTimer().isActive());
        // Ways 0 and 1 are the user's, way 2 is the timer's; the window is hidden in each case, so
        // this flag is what tells them apart afterwards.
        EXPECT_EQ(splash.PRV_Dismissed, way < 2);
    }
}

TEST(SplashScreen, TheMainWindowTakesCommandsWhileItShows)
{
    program_test::ProgramInHome program;
    ASSERT_NE(program.start(), nullptr);
    ShowSplashScreen();
    ASSERT_NE(splashScreen(), nullptr);
    EXPECT_TRUE(splashScreen()->isVisible());
    EXPECT_TRUE(mainWindow()->isEnabled());
    const int32_t shown = GETGLBDISPLAYDRAWINGLAYER();
    layerToolbar()->itemAt(kDrawingVisibleItem)->trigger();
    EXPECT_NE(GETGLBDISPLAYDRAWINGLAYER(), shown);
    EXPECT_TRUE(splashScreen()->isVisible());
    // Triggered a second time to undo the switch made above.
    layerToolbar()->itemAt(kDrawingVisibleItem)->trigger();
    HideSplashScreen();
    // The splash may outlive the call that hides it, so events are pumped until splashScreen() is
    // null.
    EXPECT_TRUE(event_pump::waitUntil([] { return splashScreen() == nullptr; }, event_pump::kGenerousMs));
    program.stop();
}

} // namespace
} // namespace relaywright
