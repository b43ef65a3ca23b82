// The panel buttons window offscreen on the engine's records: captions, the
// two displays, a press in each power state, the space bar, showing and
// hiding with the saved flag, and a saved place on no screen.

#include "app/circuit/panel_buttons_window.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {


// The fixture starts every test with blank button records, the power off and an opener that notes
// button numbers instead of opening an editor. The window, the records, the permission flags and
// the settings entry belong to the whole process, so whatever a test changes here has to be undone
// in TearDown or the next test sees it.
class PanelButtonsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before a window exists, because showing and closing the window write to this
        // settings record.
        saved_ = programSettings().toolWindows[kPanelButtonsWindow];
        SIZEPANELBUTTONASSIGNMENTARRAY(19);
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
        // Setting an opener hands back the one it replaces, which is kept for TearDown.
        previousOpener_ = SetPanelButtonEditorOpener([this](int32_t n) { opened_.push_back(n); });
        SETGLBPOWERSWITCH(0);
    }
    void TearDown() override
    {
        // CaptionsFollowTheRecordsOnceLoaded expects no window at its start, so the one made here
        // must not outlive the test.
        destroyPanelButtonsWindow();
        user::ResetKeyState(); // the presses sent leave no button or key down
        // The test's opener holds a pointer to this fixture and has to be gone before the fixture
        // is.
        SetPanelButtonEditorOpener(std::move(previousOpener_));
        for (int32_t n = 0; n < kPanelButtonCount; ++n) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
        ACCESSPERMISSIONFLAG(kSet, kDiagramChangesFlag, 0);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        SETGLBPOWERSWITCH(0);
        // Put back after the window is destroyed, since closing it writes the visible flag into
        // this same record.
        programSettings().toolWindows[kPanelButtonsWindow] = saved_;
    }

    // Button n given a label and `count` actions on a cell that is not there.
    static void use(int32_t n, const char* label, int32_t count)
    {
        rw::PBASSIGNMENT record{};
        setPanelButtonLabel(record, label);
        // Actions are written from slot 1, so a count of 2 fills slots 1 and 2 and leaves slot 0
        // blank.
        for (int32_t i = 1; i <= count; ++i) {
            record.ClassType[i] = 2;
            record.Rung[i] = 500;
            record.Column[i] = 1;
        }
        record.EntryCount = count;
        SETPANELBUTTONSTRUCTURE(n, record);
    }
    static frmPanelButtons& shownWindow()
    {
        // The first call creates the window, which the next line relies on. Records and a saved
        // place that should count at loading must be set before this.
        ShowPanelButtonsWindow(-1);
        return *panelButtonsWindow();
    }
    static void leftPress(QPushButton& button)
    {
        // Only the press is sent, without a release, so the button has to act on the press itself.
        // sendEvent returns after the handling, and opened_ can be checked at once.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(button.mapToGlobal(QPoint(5, 5))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
    }

    ToolWindowRecord saved_{};
    PanelButtonEditorOpener previousOpener_;
    // Button indexes in the order the editor was asked for, counted from 0.
    std::vector<int32_t> opened_;
};

TEST_F(PanelButtonsWindow, CaptionsFollowTheRecordsOnceLoaded)
{
    use(0, "Start Pump", 1);
    // Actions without a label: this must give the placeholder caption, not the numbered one of a
    // blank record.
    use(2, "", 1);
    RefreshPanelButtonCaptions(); // nothing loaded yet: nothing happens
    EXPECT_EQ(panelButtonsWindow(), nullptr);
    frmPanelButtons& window = shownWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Panel Buttons"));
    EXPECT_EQ(window.pnlPanelButton[0]->text(), QStringLiteral("Start Pump"));
    EXPECT_EQ(window.pnlPanelButton[2]->text(), QStringLiteral("[No Button Label Set]"));
    // A blank record shows its number counted from 1, so index 6 reads 7.
    EXPECT_EQ(window.pnlPanelButton[6]->text(), QStringLiteral("(Panel Button 7)"));
    use(6, "Stop & Reset", 1);
    RefreshPanelButtonCaptions();
    // Qt takes a single ampersand in a button text as the mark of a shortcut key, so the caption
    // must double it to show one.
    EXPECT_EQ(window.pnlPanelButton[6]->text(), QStringLiteral("Stop && Reset"));
}

TEST_F(PanelButtonsWindow, TheRunDisplayKeepsGapsAndTheDesignDisplayShowsAllRows)
{
    use(0, "A", 1);
    use(5, "B", 2);
    frmPanelButtons& window = shownWindow();
    const int designHeight = window.height();
    EXPECT_EQ(window.rows(), 5);
    window.SetDisplayMode(1);
    // Buttons stand four to a row, and the rows reach down to the last used one: index 5 lies in
    // the second row, which makes two.
    EXPECT_EQ(window.rows(), 2);
    EXPECT_EQ(window.height(), 1 + 2 * 37);
    for (int n = 0; n < kPanelButtonCount; ++n)
        EXPECT_EQ(window.pnlPanelButton[static_cast<size_t>(n)]->isVisible(), n == 0 || n == 5) << n;
    // Index 5 is row 1, column 1 counted from 0: x is 1 * 148, and y is 1 + 1 * 37 = 38. The
    // unused buttons 1 to 4 keep their places empty.
    EXPECT_EQ(window.pnlPanelButton[5]->geometry(), QRect(148, 38, 148, 37)) << "nothing moves up";
    window.SetDisplayMode(0);
    EXPECT_EQ(window.height(), designHeight);
    for (QPushButton* button : window.pnlPanelButton) EXPECT_TRUE(button->isVisible());

    for (int32_t n : {0, 5}) SETPANELBUTTONSTRUCTURE(n, rw::PBASSIGNMENT{});
    window.SetDisplayMode(1);
    // With no button in use the display still keeps one row, so its height does not fall to
    // nothing.
    EXPECT_EQ(window.rows(), 1);
    for (QPushButton* button : window.pnlPanelButton) EXPECT_FALSE(button->isVisible());
}

TEST_F(PanelButtonsWindow, APressOpensTheEditorOnlyWithThePowerOffAndTheDiagramOpen)
{
    use(1, "Used", 1);
    frmPanelButtons& window = shownWindow();
    // Button 6 has no actions; with the power off that does not matter, as an unused button is
    // opened to be given some.
    leftPress(*window.pnlPanelButton[6]);
    EXPECT_EQ(opened_, (std::vector<int32_t>{6}));
    SETGLBPOWERSWITCH(3); // disabled counts as off
    PanelButtonPress(1);
    SETGLBPOWERSWITCH(1);
    PanelButtonPress(6); // on, without actions
    SETGLBPOWERSWITCH(2); // tripped
    PanelButtonPress(1);
    SETGLBPOWERSWITCH(0);
    ACCESSPERMISSIONFLAG(kSet, kDiagramChangesFlag, 1);
    PanelButtonPress(1);
    ACCESSPERMISSIONFLAG(kSet, kDiagramChangesFlag, 0);
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    PanelButtonPress(1);
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
    // The flag is set by hand to stand for a press of button 2 that has not finished.
    panelButtonHeldFlags()[2] = 1;
    PanelButtonPress(2); // another press is being handled
    panelButtonHeldFlags()[2] = 0;
    // Of the seven presses so far two count: the mouse press on 6 and the press of 1 in state 3. A
    // refused press that got through would add a further entry.
    EXPECT_EQ(opened_, (std::vector<int32_t>{6, 1}));

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(window.pnlPanelButton[9], &space);
    // The right button must do nothing, so the list below ends with the 9 from the space bar.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.pnlPanelButton[10], &right);
    EXPECT_EQ(opened_, (std::vector<int32_t>{6, 1, 9}));
}

TEST_F(PanelButtonsWindow, TheCloseBoxHidesAndTheViewCommandToggles)
{
    ToolWindowRecord& record = programSettings().toolWindows[kPanelButtonsWindow];
    // The saved place is in units of 15 to a pixel: 300 / 15 = 20 and 450 / 15 = 30, the position
    // expected below.
    record.left = 300;
    record.top = 450;
    ShowPanelButtonsWindow(-1);
    frmPanelButtons* window = panelButtonsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(20, 30));
    EXPECT_EQ(record.visible, -1);
    window->close();
    EXPECT_EQ(panelButtonsWindow(), window) << "only hidden";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(record.visible, 0);
    TogglePanelButtonsWindow();
    EXPECT_TRUE(window->isVisible());
    TogglePanelButtonsWindow();
    EXPECT_FALSE(window->isVisible());
    setPanelButtonsWindowShown(true); // the main view shows it, the saved flag stays
    EXPECT_TRUE(panelButtonsWindowVisible());
    EXPECT_EQ(record.visible, 0);
}

TEST_F(PanelButtonsWindow, ASavedPlaceOnNoScreenIsReplacedByTheScreensCentre)
{
    ToolWindowRecord& record = programSettings().toolWindows[kPanelButtonsWindow];
    // 900000 / 15 is 60000 pixels, far beyond the screen's edge.
    record.left = 900000;
    record.top = 900000;
    frmPanelButtons& window = shownWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LT(record.left, screen.width() * 15);
    EXPECT_TRUE(screen.contains(window.geometry().center())) << "centred";
    EXPECT_NEAR(window.x(), (screen.width() - window.width()) / 2, 4);
    // The corrected place is written back in saved units, so the record and the window agree from
    // here on.
    EXPECT_EQ(record.left, window.x() * 15);
}

} // namespace
} // namespace relaywright
