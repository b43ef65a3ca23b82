/*
 * Checks the About box from the functions that build its version lines up to the box on the
 * screen. Setup fills the labels before anything is shown, so the texts are compared first and the
 * layout only after the window is up. PRV_FormLoaded follows the box's life: 1 after Setup, 0 once
 * the button has closed it.
 */
#include "app/help/about_box.h"
#include "app/help/update_check.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace relaywright {
namespace {

TEST(AboutBox, ShowsTheProgramAndEngineVersions)
{
    // The last two digits go behind the point and keep their zero: 1603 gives 16.03, not 16.3.
    EXPECT_EQ(dllVersionLine(1603), "DLL Version 16.03");
    EXPECT_EQ(dllVersionLine(1710), "DLL Version 17.10");
    EXPECT_EQ(aboutVersionLine({16, 2, 5}), "The Relaywright, Version 16.2.5");
    ASSERT_EQ(GETDLLVERSION(), 1603);

    frmAbout about;
    about.Setup(0);
    EXPECT_EQ(about.PRV_FormLoaded, 1);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("  About The Relaywright"));
    EXPECT_EQ(about.SSPanel1(4).text(), QStringLiteral("DLL Version 16.03"));
    EXPECT_EQ(about.SSPanel1(0).text().toStdString(), aboutVersionLine(programVersion()));
    EXPECT_EQ(about.Label1(0).text().count(QLatin1Char('\n')), 2);
    EXPECT_EQ(about.Label1(0).text().indexOf(QStringLiteral("Tel")), -1);
    EXPECT_EQ(about.Picture2().size(), QSize(80, 80));

    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Everything inside the box, the frame below the logo, "Ok" below the frame.
    EXPECT_GT(about.SSFrame1().y(), about.Picture2().geometry().bottom());
    EXPECT_GT(about.Command1().y(), about.SSFrame1().geometry().bottom());
    EXPECT_LE(about.Command1().geometry().bottom(), about.height());
    about.grab().save(QString::fromStdString(::testing::TempDir() + "about_box.png"));
    about.Command1().click();
    EXPECT_EQ(about.PRV_FormLoaded, 0);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
} // namespace relaywright
