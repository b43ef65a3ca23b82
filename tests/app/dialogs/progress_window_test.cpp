/*
 * Drives the progress window through its callers' set-up and checks what the bar then holds and
 * paints. A subclass swaps the window's wait for a recorder, so the stepped delay is tested
 * without waiting and each wait can be matched to the percentage on the bar. The bar is read
 * through its percentage, draw count, last filled column and grabbed pixels, while window heights
 * are given in twips and checked in pixels. Tests build their own windows, so no state passes
 * between them.
 */
#include "app/dialogs/progress_window.h"

#include "app/dialogs/form_helpers.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace relaywright;

namespace {

// Records each wait with the percentage the bar showed while it lasted,
// instead of waiting.
class RecordingStatusBar : public frmStatusBar {
public:
    // The bar is read when the wait is asked for, so a pair holds the percentage left by the step
    // before, not the one about to be drawn.
    void PauseAction(float pause_value) override { pauses.emplace_back(pause_value, Picture1->percent()); }
    std::vector<std::pair<float, int>> pauses;
};

// The set-up every caller runs.
void setUpLikeACaller(frmStatusBar& window)
{
    window.SetCaption("Compiling Circuit...");
    window.SetStyle(1);
    window.SetWidth(6000);
    window.SetTextColor(Qt::black);
    window.SetFillColor(QColor(165, 190, 255));
    window.SetBackColor(QColor(245, 245, 245));
    // The first test counts exactly one draw after the whole set-up, so a further call here that
    // draws would break it.
    window.SetCurrentValue(0, 0);
}

// grab() renders the widget even though the window is not shown.
QColor pixelOf(QWidget& bar, int x) { return bar.grab().toImage().pixelColor(x, 2); }

} // namespace

TEST(ProgressWindow, FirstValueDrawsAnEmptyBarAndValuesAbove100AFullOne)
{
    RecordingStatusBar window;
    setUpLikeACaller(window);
    EXPECT_EQ(window.Picture1->percent(), 0);
    EXPECT_EQ(window.Picture1->drawCount(), 1);
    // fillEnd gives the last filled column: -1 when nothing is filled, width - 1 when the bar is
    // full.
    EXPECT_EQ(window.Picture1->fillEnd(0), -1);
    EXPECT_EQ(pixelOf(*window.Picture1, 0), QColor(245, 245, 245));

    window.SetCurrentValue(150, 0);
    EXPECT_EQ(window.Picture1->percent(), 100);
    EXPECT_EQ(window.currentValue(), 100.0f);
    EXPECT_EQ(window.Picture1->fillEnd(100), window.Picture1->width() - 1);
    EXPECT_EQ(pixelOf(*window.Picture1, window.Picture1->width() - 1), QColor(165, 190, 255));
}

TEST(ProgressWindow, RedrawsOnlyWhenTheWholePercentageChanges)
{
    RecordingStatusBar window;
    setUpLikeACaller(window);
    const int before = window.Picture1->drawCount();
    // The percentage is cut off, not rounded: 42.3 moves the bar from 0 to 42 and draws once, 42.9
    // is still 42 and draws nothing. Rounding would turn 42.9 into 43 and add a draw.
    window.SetCurrentValue(42.3f, 0);
    window.SetCurrentValue(42.9f, 0);
    EXPECT_EQ(window.Picture1->drawCount(), before + 1);
    window.SetCurrentValue(43, 0);
    EXPECT_EQ(window.Picture1->drawCount(), before + 2);
    EXPECT_EQ(window.Picture1->percent(), 43);
}

TEST(ProgressWindow, DelayStepsOnePercentAtATime)
{
    RecordingStatusBar window;
    setUpLikeACaller(window);
    window.SetCurrentValue(40, 0);
    // The delay is shared out over the steps: 50 - 40 makes ten steps, and 2 / 10 gives waits of
    // 0.2.
    window.SetCurrentValue(50, 2);
    ASSERT_EQ(window.pauses.size(), 10u);
    for (size_t step = 0; step < 10; ++step) {
        EXPECT_FLOAT_EQ(window.pauses[step].first, 0.2f);
        EXPECT_EQ(window.pauses[step].second, 40 + static_cast<int>(step)); // 41 .. 50 drawn after each wait
    }
    EXPECT_EQ(window.Picture1->percent(), 50);

    window.pauses.clear();
    window.SetCurrentValue(30, 2); // lower: straight there
    EXPECT_TRUE(window.pauses.empty());
    EXPECT_EQ(window.Picture1->percent(), 30);
}

TEST(ProgressWindow, IncrementStopsAt100)
{
    RecordingStatusBar window;
    setUpLikeACaller(window);
    // The fourth step would reach 120 and is held at 100.
    window.SetIncrementValue(30);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        window.IncrementProgressBar();
        shown.push_back(window.Picture1->percent());
    }
    EXPECT_EQ(shown, (std::vector<int>{30, 60, 90, 100}));
}

TEST(ProgressWindow, StylesSetHeightDescriptionAndButton)
{
    const struct {
        int32_t style;
        int twipsHeight;
        bool description;
        bool button;
    } styles[] = {{1, 1290, false, false}, {2, 1530, false, false}, {3, 1440, true, false}, {4, 2280, true, true}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        RecordingStatusBar window;
        window.SetStyle(s.style);
        // Twips become pixels at 15 to one, less the frame: style 1 gives 1290 / 15 = 86 before
        // the allowance is taken off.
        EXPECT_EQ(window.height(), s.twipsHeight / 15 - kFrameHeightAllowance);
        // The window is never shown here, so isVisible() would be false for its children in any
        // style; isHidden() tells whether the child itself was hidden.
        EXPECT_EQ(!window.Label1->isHidden(), s.description);
        EXPECT_EQ(!window.Command1->isHidden(), s.button);
        // Layout: bar at (14, 14), 23 high; the button's bottom 16 above the edge.
        EXPECT_EQ(window.Picture1->geometry(), QRect(14, 14, window.width() - 28, 23));
        // QRect::bottom() is top + height - 1, hence the + 1 to get the true lower edge.
        EXPECT_EQ(window.Command1->geometry().bottom() + 1, window.height() - 16);

        window.SetStyle(5); // unknown: nothing changes
        EXPECT_EQ(window.style(), s.style);
        EXPECT_EQ(window.height(), s.twipsHeight / 15 - kFrameHeightAllowance);
        EXPECT_EQ(!window.Command1->isHidden(), s.button);
    }
}

TEST(ProgressWindow, OkButtonReportsItsIndexAndLeavesTheWindowOpen)
{
    RecordingStatusBar window;
    window.SetStyle(4);
    window.SetButtonCaption("Close");
    // Without showing the window first, the later check that Unload() hides it would prove
    // nothing.
    window.ShowWithoutActivating();
    window.Command1->click();
    EXPECT_EQ(window.PRV_ButtonClick, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Command1->text(), "Close");
    window.SetButtonEnable(1, false);
    EXPECT_FALSE(window.Command1->isEnabled());
    window.Unload();
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, CentresOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    RecordingStatusBar window;
    window.SetWidth(6000);
    window.CenterForm(&owner);
    // Centres are whole pixels, so odd and even sizes may differ by one.
    EXPECT_NEAR(window.geometry().center().x(), owner.geometry().center().x(), 1);
    EXPECT_NEAR(window.geometry().center().y(), owner.geometry().center().y(), 1);
}

// A picture for a person to look at.
TEST(ProgressWindow, RendersTheLargestStyle)
{
    RecordingStatusBar window;
    setUpLikeACaller(window);
    window.SetStyle(4);
    window.SetDescriptionText2("Applying wire numbers to rung 12 of 40", 0);
    window.SetCurrentValue(42.6f, 0);
    const QString folder = QDir::temp().filePath(QStringLiteral("relaywright-screens"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/progress-style-4.png")));
}
