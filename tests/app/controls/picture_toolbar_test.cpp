// The picture toolbar: its height, the places of its items, the ranges of
// its properties, the picture an item shows, the item property string, and
// the widget (items, tool tips, events, the hover frame and its watch).

#include "app/controls/picture_toolbar.h"

#include <QCursor>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Stands between the fields of an item property string, so the expected strings below carry the
// same byte that the toolbar writes and reads.
constexpr char kSep = '\x01';

// The separator goes in only once the text holds something, so an empty first part would leave no
// trace. The callers here pass no empty parts.
std::string joined(std::initializer_list<const char*> parts)
{
    std::string text;
    for (const char* part : parts) {
        if (!text.empty()) text += kSep;
        text += part;
    }
    return text;
}

TEST(ToolbarItems, HeightIsItemHeightPlusTopOffsetPlusTwoFrameGaps)
{
    EXPECT_EQ(toolbarHeight(ToolbarMetrics{}), 44) << "32 + 4 + 2 x 4";
    ToolbarMetrics panel;
    panel.borderOfs = 2;
    EXPECT_EQ(toolbarHeight(panel), 40);
}

TEST(ToolbarItems, VisibleItemsStandSideBySideAndHiddenOnesTakeNoRoom)
{
    ToolbarMetrics metrics;
    metrics.itemSpace = 4;
    // Entry 0 is a placeholder, so six entries stand for five items, numbered from 1. The first
    // starts at 4 and each next one 32 + 4 = 36 further on: 40, 76, 112, 148.
    std::vector<ToolbarItem> items(6);
    auto lefts = toolbarItemLefts(items, metrics);
    ASSERT_EQ(lefts.size(), 6u);
    EXPECT_FALSE(lefts[0]) << "the placeholder is never drawn";
    EXPECT_EQ((std::vector<int32_t>{*lefts[1], *lefts[2], *lefts[3], *lefts[4], *lefts[5]}),
              (std::vector<int32_t>{4, 40, 76, 112, 148}));

    items[2].visible = false;
    // A hidden item has no place at all, and item 3 moves to 40 instead of staying at 76.
    lefts = toolbarItemLefts(items, metrics);
    EXPECT_FALSE(lefts[2]);
    EXPECT_EQ((std::vector<int32_t>{*lefts[1], *lefts[3], *lefts[4], *lefts[5]}), (std::vector<int32_t>{4, 40, 76, 112}));
}

TEST(ToolbarItems, PictureShownByEnabledStateAndImageList)
{
    struct Case {
        int32_t normal, disabled;
        bool enabled;
        int32_t imageCount, shown;
    };
    // Picture numbers count from 1 and 0 means none, so the fallback to the normal picture and the
    // check against the list's length both end in 0 when nothing can be drawn.
    for (const Case& c : std::initializer_list<Case>{
             {2, 3, true, 5, 2},  // enabled: the normal picture
             {2, 3, false, 5, 3}, // disabled: its own picture
             {2, 0, false, 5, 2}, // disabled without a disabled picture: the normal one
             {2, 9, false, 5, 2}, // a disabled picture the list lacks: the normal one
             {7, 0, true, 5, 0},  // beyond the list: nothing
             {0, 0, true, 5, 0},  // none
             {1, 0, true, 0, 0},  // no list
         }) {
        ToolbarItem item;
        item.normalPicture = c.normal;
        item.disabledPicture = c.disabled;
        EXPECT_EQ(toolbarPictureShown(item, c.enabled, c.imageCount), c.shown)
            << c.normal << "/" << c.disabled << " enabled " << c.enabled << " of " << c.imageCount;
    }
}

TEST(ToolbarItems, PropertyStringHoldsTheSevenFieldsInRecordOrder)
{
    EXPECT_EQ(toolbarItemPropertyString(ToolbarItem{}), joined({"0", "0", "1", "1", "0", "0", "0"}));
    const ToolbarItem item{7, -2, false, true, 9, 3, 4};
    EXPECT_EQ(toolbarItemPropertyString(item), joined({"7", "-2", "0", "1", "9", "3", "4"}));
    EXPECT_EQ(parseToolbarItemPropertyString(toolbarItemPropertyString(item)), item);

    // Reading is lenient about each part but strict about their number: "12abc" reads as 12, " 3"
    // as 3, the flag "5" as true, "2.5" as 2 and "x" as 0.
    const auto read = parseToolbarItemPropertyString(joined({"12abc", " 3", "5", "0", "2.5", "x", "1"}));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (ToolbarItem{12, 3, true, false, 2, 0, 1})) << "leading numbers, halves to even, flags non-zero";

    EXPECT_FALSE(parseToolbarItemPropertyString(joined({"1", "2", "3", "4", "5", "6"}))) << "six parts";
    EXPECT_FALSE(parseToolbarItemPropertyString(joined({"1", "2", "3", "4", "5", "6", "7", "8"}))) << "eight parts";
    EXPECT_FALSE(parseToolbarItemPropertyString(""));
}

// ---- The widget -------------------------------------------------------------

std::shared_ptr<ToolbarImageList> pictures(int count)
{
    auto list = std::make_shared<ToolbarImageList>();
    for (int n = 1; n <= count; ++n) {
        QPixmap picture(32, 32);
        // The shade of red identifies the picture: number 2 is 80, number 5 is 200. Counts above 6
        // do not work, as 7 x 40 = 280 is outside a colour's range of 0 to 255.
        picture.fill(QColor(n * 40, 0, 0));
        list->add(picture);
    }
    return list;
}

// A toolbar set up as the assignment panel sets up its strips.
class PictureToolbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.SetImageList(pictures(5));
        bar.setItemSpace(4);
        bar.setBorderOfs(2);
        bar.setBorderSize(1);
        bar.setXofs(4);
        bar.setYofs(4);
        for (const char* tip : {"one", "two", "three", "four", "five"}) bar.AddItem(tip);
        bar.SetHeight();
        for (int32_t k = 1; k <= 5; ++k) bar.ItemNormalPictureIndex(k, k);
        bar.resize(200, bar.height());
        // In Qt isVisible() is true only when the parents are shown too, so without this lefts()
        // would come back empty.
        bar.show();
    }
    // The cursor is shared by all tests of the process; parking it in the corner keeps the hover
    // test's position from reaching the next one.
    void TearDown() override { QCursor::setPos(0, 0); }

    std::vector<int> lefts() const
    {
        std::vector<int> x;
        // Starts at 1 to pass over the placeholder. Hidden items are left out, so the result can
        // be shorter than ItemCount().
        for (int32_t k = 1; k <= bar.ItemCount(); ++k)
            if (bar.picItem(k).isVisible()) x.push_back(bar.picItem(k).x());
        return x;
    }
    QPoint centreOf(int32_t k) const { return bar.picItem(k).mapToGlobal(QPoint(16, 16)); }

    ucToolbar bar;
};

TEST_F(PictureToolbar, FiveItemsOfThePanelStripAndTheirPlaces)
{
    EXPECT_EQ(bar.height(), 40);
    EXPECT_EQ(bar.ItemCount(), 5);
    EXPECT_EQ(lefts(), (std::vector<int>{4, 40, 76, 112, 148}));
    EXPECT_EQ(bar.picItem(1).y(), 4);
    EXPECT_EQ(bar.picItem(3).toolTip(), "three");

    bar.setItemVisible(2, false);
    EXPECT_FALSE(bar.ItemVisible(2));
    EXPECT_EQ(lefts(), (std::vector<int>{4, 40, 76, 112})) << "items 3 to 5 close up";
    EXPECT_FALSE(bar.ItemVisible(6)) << "outside 0..n reads false";
}

TEST_F(PictureToolbar, SettersHoldTheirValuesToTheirRanges)
{
    // Values out of range are pulled to the nearest limit, not refused: 30 becomes 25, 2 becomes
    // 5, -3 becomes 0 and 300 becomes 100.
    bar.setItemSpace(30);
    EXPECT_EQ(bar.ItemSpace(), 25);
    bar.setItemWidth(2);
    EXPECT_EQ(bar.ItemWidth(), 5);
    bar.setXofs(-3);
    EXPECT_EQ(bar.xofs(), 0);
    bar.setItemHeight(300);
    EXPECT_EQ(bar.ItemHeight(), 100);
    EXPECT_EQ(bar.height(), 100 + 4 + 2 * 2) << "the height follows at once";
    // A picture number is limited to 100, not to the five pictures in the list, so an item may
    // name a picture that is not there.
    bar.ItemNormalPictureIndex(1, 250);
    EXPECT_EQ(bar.GetItemPropertyString(1), joined({"0", "0", "1", "1", "0", "100", "0"}));
    bar.ItemDisabledPictureIndex(1, -4);
    EXPECT_EQ(bar.GetItemPropertyString(1), joined({"0", "0", "1", "1", "0", "100", "0"}));
}

TEST_F(PictureToolbar, PropertyStringsOfItemsOnly)
{
    EXPECT_EQ(bar.GetItemPropertyString(0), "");
    EXPECT_EQ(bar.GetItemPropertyString(6), "");
    const std::string before = bar.GetItemPropertyString(2);
    bar.SetItemPropertyString(2, joined({"1", "2", "3", "4", "5", "6"}));
    bar.SetItemPropertyString(2, joined({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(bar.GetItemPropertyString(2), before) << "six or eight parts change nothing";
    bar.SetItemPropertyString(2, joined({"1", "2", "1", "0", "5", "2", "4"}));
    EXPECT_EQ(bar.GetItemPropertyString(2), joined({"1", "2", "1", "0", "5", "2", "4"}));
}

TEST_F(PictureToolbar, DisabledItemsShowTheirDisabledPictureOrTheNormalOne)
{
    const auto shown = [&](int32_t k) {
        // Paints the item into a pixmap and reads its middle pixel; with the fixture's shades of
        // red that tells which picture was drawn.
        return static_cast<QWidget&>(bar.picItem(k)).grab().toImage().pixelColor(16, 16);
    };
    EXPECT_EQ(shown(2), QColor(80, 0, 0));
    bar.ItemDisabledPictureIndex(2, 5);
    // The fourth field turns the item off. The string replaces the whole record, so it repeats the
    // normal picture 2 and the disabled picture 5.
    bar.SetItemPropertyString(2, joined({"0", "0", "1", "0", "0", "2", "5"}));
    bar.DrawItems();
    EXPECT_EQ(shown(2), QColor(200, 0, 0)) << "disabled: picture 5";
    // This changes only the picture on display. The record still says disabled, so DrawItems()
    // goes back to picture 5.
    bar.SetItemEnabledPicture(2, true);
    EXPECT_EQ(shown(2), QColor(80, 0, 0)) << "shown as enabled until the next redraw";
    bar.DrawItems();
    EXPECT_EQ(shown(2), QColor(200, 0, 0));
    bar.SetItemPropertyString(2, joined({"0", "0", "1", "0", "0", "2", "0"}));
    bar.DrawItems();
    EXPECT_EQ(shown(2), QColor(80, 0, 0)) << "no disabled picture: the normal one";
    bar.ItemNormalPictureIndex(3, 9);
    EXPECT_NE(shown(3), QColor(120, 0, 0)) << "a picture the list lacks shows nothing";
}

TEST_F(PictureToolbar, InsertAndDeleteMoveRecordsWhileTipsStayWithPlaces)
{
    // Picture 4 marks the record of item 2, so that its way to 3 and back to 2 can be followed.
    bar.ItemNormalPictureIndex(2, 4);
    bar.InsertItem(2);
    ASSERT_EQ(bar.ItemCount(), 6);
    EXPECT_EQ(bar.GetItemPropertyString(2), joined({"0", "0", "1", "1", "0", "0", "0"})) << "a new item at 2";
    EXPECT_EQ(bar.GetItemPropertyString(3), joined({"0", "0", "1", "1", "0", "4", "0"})) << "the old item 2 moved up";
    EXPECT_EQ(bar.picItem(2).toolTip(), "two") << "tips stay with their places";
    EXPECT_EQ(bar.picItem(6).toolTip(), "");

    bar.DeleteItem(1);
    ASSERT_EQ(bar.ItemCount(), 5);
    EXPECT_EQ(bar.GetItemPropertyString(2), joined({"0", "0", "1", "1", "0", "4", "0"}));
    EXPECT_EQ(bar.picItem(1).toolTip(), "one");
    bar.DeleteItem(9);
    EXPECT_EQ(bar.ItemCount(), 5) << "another index is ignored";
    EXPECT_EQ(lefts().size(), 5u);
}

TEST_F(PictureToolbar, PressesOverItemsAndBetweenThemRaiseTheirEvents)
{
    std::vector<std::string> events;
    bar.ItemMouseDown = [&](int32_t k, int32_t button, int32_t shift, float x, float y) {
        events.push_back("down " + std::to_string(k) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    };
    bar.ItemMouseUp = [&](int32_t k, int32_t button, int32_t, float, float) {
        events.push_back("up " + std::to_string(k) + " " + std::to_string(button));
    };
    bar.MouseDown = [&](int32_t button, int32_t, float x, float y) {
        events.push_back("strip down " + std::to_string(button) + " " + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)));
    };
    // The click lands at pixel (2, 3); at 15 twips a pixel the item's event carries 30,45. Left is
    // button 1, right is 2, and Shift arrives as 1.
    QTest::mouseClick(&bar.picItem(3), Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 3));
    QWidget* strip = bar.findChild<QWidget*>("picBackground");
    // Item 1 spans 4 to 36 and item 2 starts at 40, so x = 38 falls in the gap and the press goes
    // to the strip itself.
    QTest::mousePress(strip, Qt::RightButton, {}, QPoint(38, 20));
    EXPECT_EQ(events, (std::vector<std::string>{"down 3 1 1 30,45", "up 3 1", "strip down 2 38,20"}))
        << "item positions in twips of the place, strip positions in pixels";
    // The release too, so no button stays down for the tests after this one.
    QTest::mouseRelease(strip, Qt::RightButton, {}, QPoint(38, 20));
}

TEST_F(PictureToolbar, HoverFrameLeavesAtTheFirstTickAfterTheCursorLeftTheItems)
{
    QCursor::setPos(centreOf(2));
    // The tick looks at the real cursor, so the test can say nothing where the platform refuses to
    // move it.
    if (QCursor::pos() != centreOf(2)) GTEST_SKIP() << "this platform does not move the cursor";
    // Sent by hand, because moving the cursor does not promise that a move event reaches the item.
    QMouseEvent move(QEvent::MouseMove, QPointF(16, 16), QPointF(centreOf(2)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&bar.picItem(2), &move);
    ASSERT_TRUE(bar.shapeBorder().isVisible());
    // The frame stands out by the gap of 2 on each side: item 2 is at (40, 4), and 32 + 2 x 2 =
    // 36.
    EXPECT_EQ(bar.shapeBorder().geometry(), QRect(40 - 2, 4 - 2, 36, 36));
    EXPECT_TRUE(bar.timerMouseOverFinished().isActive());
    EXPECT_EQ(bar.timerMouseOverFinished().interval(), 100);

    bar.timerMouseOverFinished_Timer();
    EXPECT_TRUE(bar.shapeBorder().isVisible()) << "still over an item: the watch goes on";
    EXPECT_TRUE(bar.timerMouseOverFinished().isActive());

    QCursor::setPos(bar.mapToGlobal(QPoint(38, 20))); // the strip between items 1 and 2
    EXPECT_EQ(bar.GetItemFromCursor(), 0);
    bar.timerMouseOverFinished_Timer();
    EXPECT_FALSE(bar.shapeBorder().isVisible()) << "hidden at the first tick, the cursor over the strip";
    EXPECT_FALSE(bar.timerMouseOverFinished().isActive());
}

} // namespace
} // namespace relaywright
