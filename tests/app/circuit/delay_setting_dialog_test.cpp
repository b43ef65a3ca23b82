// The delay setting dialog offscreen: what it reads from a cell, what "Ok"
// writes back, the field limits, Enter, and the nine timing charts.

#include "app/circuit/delay_setting_dialog.h"
#include "app/circuit/delay_setting_kinds.h"
#include "app/circuit/delay_timing_charts.h"
#include "engine/rw16.h"
#include "tests/app/message_recorder.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace relaywright {
namespace {

constexpr int32_t kRung = 1, kPlane = 1, kColumn = 2;
constexpr int32_t kRelaySymbol = 1;

class DelaySettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arrays need their size before anything is set in them. The cell then points at a
        // symbol of class type 7, the same 7 the geometry tests pass to DelayKindLayoutFor().
        SIZELADINDEXARRAY(2, 3);
        SIZELADSYMBOLARRAY(1, 0);
        rw::LADSYMBOL symbol{};
        symbol.ClassType = 7;
        symbol.Class = 7;
        SETLADSYMBOLSTRUCTURE(kRelaySymbol, symbol);
        SETLADINDEXSYMBOLPTR(kRung, kPlane, kColumn, kRelaySymbol);
    }
    void TearDown() override
    {
        SIZELADSYMBOLARRAY(0, 0);
        SIZELADINDEXARRAY(0, 0);
    }
    // Property 1 is the ON delay and property 2 the OFF delay, both in seconds; a minus sign or
    // -999999 says more than a length.
    static void setDelays(float on, float off)
    {
        SETLADINDEXPROPERTY1(kRung, kPlane, kColumn, on);
        SETLADINDEXPROPERTY2(kRung, kPlane, kColumn, off);
    }
    static float property(int n)
    {
        float value = 0;
        if (n == 1)
            GETLADINDEXPROPERTY1(kRung, kPlane, kColumn, value);
        else
            GETLADINDEXPROPERTY2(kRung, kPlane, kColumn, value);
        return value;
    }
    // The fields run hours, minutes, seconds, hundredths; toInt() gives 0 for text that is not a
    // whole number.
    static std::vector<int> fields(const frmDelaySetting& d, bool on)
    {
        std::vector<int> values;
        for (int i = 0; i < 4; ++i) values.push_back((on ? d.onField(i) : d.offField(i))->text().toInt());
        return values;
    }
};

TEST_F(DelaySettingDialog, ARecyclingRelayBeginningWithTheOnCycleRoundTrips)
{
    // The minus sign on the ON delay says that the relay begins with the ON cycle, which option 1
    // shows. The fields show the length alone, 5.25 as 5 seconds and 25 hundredths.
    setDelays(-5.25f, 3.0f);
    frmDelaySetting dialog;
    dialog.Setup(delaykind::kRecycling, kRung, kPlane, kColumn);
    EXPECT_EQ(dialog.windowTitle(), " Recycling Relay");
    EXPECT_TRUE(dialog.option(1)->isChecked());
    EXPECT_EQ(fields(dialog, true), (std::vector<int>{0, 0, 5, 25}));
    EXPECT_EQ(dialog.picture(), 26);
    dialog.option(0)->click();
    EXPECT_EQ(dialog.picture(), 25);
    // Option 0 was chosen just to see its picture; the choice goes back to option 1 because Ok
    // takes the sign of the ON delay from it.
    dialog.option(1)->click();
    dialog.okButton()->click();
    EXPECT_EQ(property(1), -5.25f);
    EXPECT_EQ(property(2), 3.0f);
}

TEST_F(DelaySettingDialog, ASwitchWithManualResetKeepsItAndOnlyTheOnDelayIsWritten)
{
    // -999999 in the OFF property is manual reset without a delay and shows as four zeros. Ok must
    // not write those zeros back, or the manual reset would be lost.
    setDelays(1.0f, -999999.0f);
    frmDelaySetting dialog;
    dialog.Setup(delaykind::kSwitch, kRung, kPlane, kColumn);
    EXPECT_FALSE(dialog.offFrame()->isEnabled());
    EXPECT_EQ(fields(dialog, false), (std::vector<int>{0, 0, 0, 0}));
    dialog.onField(2)->setText("4");
    dialog.okButton()->click();
    EXPECT_EQ(property(1), 4.0f);
    EXPECT_EQ(property(2), -999999.0f);

    setDelays(0.0f, 3.0f);
    frmDelaySetting plain;
    plain.Setup(delaykind::kSwitch, kRung, kPlane, kColumn);
    EXPECT_EQ(fields(plain, false), (std::vector<int>{0, 0, 3, 0}));
    plain.okButton()->click();
    EXPECT_EQ(property(2), 3.0f);
}

TEST_F(DelaySettingDialog, ALatchingRelayHidesTheOffFrameButKeepsItsValue)
{
    setDelays(2.0f, 7.37f);
    frmDelaySetting dialog;
    dialog.Setup(delaykind::kLatching, kRung, kPlane, kColumn);
    // The dialog has not been shown, so isVisible() would be false for any control in it;
    // isVisibleTo() asks whether the frame would appear along with the dialog.
    EXPECT_FALSE(dialog.offFrame()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.optionsFrame()->isVisibleTo(&dialog));
    dialog.okButton()->click();
    // 7.37 has no exact float, so the comparison allows a few units in the last place; 5.25 and 3
    // above are exact and can be compared directly.
    EXPECT_FLOAT_EQ(property(2), 7.37f);
}

TEST_F(DelaySettingDialog, FieldsOverTheirLimitAreRefusedAndEnterMovesOn)
{
    // The recorder has to exist before a field is refused, as the test reads the message from its
    // list.
    testing::MessageRecorder messages;
    setDelays(0.0f, 0.0f);
    frmDelaySetting dialog;
    dialog.Setup(delaykind::kStandard, kRung, kPlane, kColumn);
    dialog.show();
    // hasFocus() is true just in the active window, so the dialog is activated before the focus is
    // moved about.
    QApplication::setActiveWindow(&dialog);

    dialog.offField(1)->setFocus();
    dialog.offField(1)->setText("75");
    // Leaving the field sets off the check, not typing in it: 75 is over 59, so the text goes back
    // to 0 and the focus returns to the field.
    dialog.offField(2)->setFocus();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Maximum minutes is 59");
    EXPECT_EQ(dialog.offField(1)->text(), "0");
    EXPECT_TRUE(dialog.offField(1)->hasFocus());

    dialog.onField(3)->setFocus();
    dialog.onField(3)->setText("120");
    dialog.onField(0)->setFocus();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Maximum hundredths is 99");

    dialog.onField(2)->setFocus();
    // Enter settles the text as well: 0.5 ends as 0 and the focus goes on to the hundredths. From
    // there, the last ON field, Enter leads to the first OFF field.
    dialog.onField(2)->setText("0.5");
    QTest::keyClick(dialog.onField(2), Qt::Key_Return);
    EXPECT_EQ(dialog.onField(2)->text(), "0");
    EXPECT_TRUE(dialog.onField(3)->hasFocus());
    QTest::keyClick(dialog.onField(3), Qt::Key_Return);
    EXPECT_TRUE(dialog.offField(0)->hasFocus());

    frmDelaySetting latching;
    latching.Setup(delaykind::kLatching, kRung, kPlane, kColumn);
    latching.show();
    QApplication::setActiveWindow(&latching);
    latching.onField(3)->setFocus();
    QTest::keyClick(latching.onField(3), Qt::Key_Return);
    EXPECT_TRUE(latching.okButton()->hasFocus()) << "the hidden OFF fields cannot take the focus";
}

TEST(DelayFormGeometry, EveryKindAtItsPlacesInsideItsForm)
{
    using delaykind::kDryTrigger, delaykind::kInterval, delaykind::kLatching, delaykind::kOneShotDry,
        delaykind::kOneShotPower, delaykind::kRecycling, delaykind::kRecyclingDry, delaykind::kStandard, delaykind::kSwitch;
    for (const int32_t kind : {kStandard, kInterval, kRecycling, kLatching, kDryTrigger, kOneShotDry, kOneShotPower,
                               kRecyclingDry, kSwitch}) {
        SCOPED_TRACE(kind);
        const std::optional<DelayKindLayout> layout = DelayKindLayoutFor(kind, 7);
        ASSERT_TRUE(layout);
        const DelayFormGeometry g = DelayFormGeometryFor(kind, layout);
        EXPECT_EQ(g.formWidth, 9210);
        EXPECT_EQ(g.formHeight, layout->formHeight);
        // Four kinds have a picture 1965 twips high and two have one of 1425, which is 131 and 95
        // pixels at 15 twips; for the other three the height is not checked.
        const bool stacked = kind == kDryTrigger || kind == kOneShotDry || kind == kOneShotPower || kind == kRecyclingDry;
        const bool narrowPicture = kind == kStandard || kind == kSwitch;
        if (stacked) {
            EXPECT_EQ(g.picture.height, 1965);
        }
        if (narrowPicture) {
            EXPECT_EQ(g.picture.height, 1425);
        }
        EXPECT_EQ(g.onFrame.top, g.picture.bottom() + 225);
        EXPECT_EQ(g.offFrame.top, g.onFrame.bottom() + 225);
        EXPECT_EQ(g.onExplanation.top, g.onFrame.top + 60);
        EXPECT_EQ(g.offExplanation.top, g.offFrame.top + 60);
        EXPECT_GT(g.onExplanation.left, g.onFrame.right()) << "the explanation to the right of its frame";
        if (kind == kRecyclingDry) {
            EXPECT_EQ(g.options.top, g.offFrame.bottom() + 225);
        }
        EXPECT_EQ(g.cancel.left - g.ok.right(), 195) << "Ok and Cancel 195 apart";
        // Compares the margin left of Ok with the one right of Cancel. Halving an odd remainder
        // leaves them one twip apart, so a difference of 1 passes.
        EXPECT_LE(std::abs(g.ok.left - (g.clientWidth - g.cancel.right())), 1) << "centred";
        EXPECT_EQ(g.clientHeight - g.ok.bottom(), 300);

        // Nothing shown runs past the client area or under the buttons.
        std::vector<TwipsRect> shown{g.picture, g.onFrame, g.onExplanation};
        // An empty OFF title marks a kind that does not show the OFF frame. Its place is computed
        // all the same, so it has to be kept out of the checks against the buttons.
        if (!layout->offTitle.empty()) shown.insert(shown.end(), {g.offFrame, g.offExplanation});
        if (layout->showsCycleOptions) shown.push_back(g.options);
        for (const TwipsRect& r : shown) {
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right(), g.clientWidth);
            EXPECT_LT(r.bottom(), g.ok.top);
        }
    }
}

TEST_F(DelaySettingDialog, ControlsTakeTheirKindsPlaces)
{
    frmDelaySetting dialog;
    // One dialog goes through three kinds, so each Setup() has to move the controls away from the
    // previous kind's places.
    for (const int32_t kind : {delaykind::kDryTrigger, delaykind::kRecyclingDry, delaykind::kStandard}) {
        dialog.Setup(kind, kRung, kPlane, kColumn);
        const DelayFormGeometry g = DelayFormGeometryFor(kind, DelayKindLayoutFor(kind, 7));
        EXPECT_EQ(dialog.size(), QSize(g.clientWidth / 15, g.clientHeight / 15)) << kind;
        EXPECT_EQ(dialog.onFrame()->y(), g.onFrame.top / 15) << kind;
        EXPECT_EQ(dialog.offFrame()->y(), g.offFrame.top / 15) << kind;
        EXPECT_EQ(dialog.pictureBox()->height(), g.picture.height / 15) << kind;
        // QRect::bottom() is the last row inside the button, hence the + 1; the gap of 20 pixels
        // is the 300 twips under the buttons in the geometry test.
        EXPECT_EQ(dialog.okButton()->geometry().bottom() + 1, dialog.height() - 20) << kind;
    }

    // Pictures of the two tallest layouts to look at.
    for (const int32_t kind : {delaykind::kDryTrigger, delaykind::kRecycling}) {
        frmDelaySetting shown;
        shown.Setup(kind, kRung, kPlane, kColumn);
        shown.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.grab().save(
            QString::fromStdString(::testing::TempDir()) +
            QString("delay_setting_dialog_ControlsTakeTheirKindsPlaces_%1.png").arg(kind)));
    }
}

TEST(DelayTimingCharts, NineChartsOfTheirSizes)
{
    const std::vector<int32_t> pictures{23, 24, 25, 26, 27, 39, 49, 50, 57};
    int sheetHeight = 0;
    for (const int32_t picture : pictures) {
        const QImage chart = DelayTimingChart(picture);
        ASSERT_FALSE(chart.isNull()) << picture;
        EXPECT_EQ(chart.width(), 478);
        EXPECT_EQ(chart.height(), picture == 39 || picture == 49 || picture == 50 ? 100 : 60) << picture;
        // With 4 rows of gap after each chart the sheet comes to 3 * 104 + 6 * 64 = 696 rows.
        sheetHeight += chart.height() + 4;
    }
    // A number without a chart gives a null image, not a blank one.
    EXPECT_TRUE(DelayTimingChart(22).isNull());
    QImage sheet(478, sheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    int top = 0;
    for (const int32_t picture : pictures) {
        painter.drawImage(0, top, DelayTimingChart(picture));
        top += DelayTimingChart(picture).height() + 4;
    }
    // Ended before the save, so that the drawing is complete and the sheet is no longer in use by
    // a painter.
    painter.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(::testing::TempDir()) +
                           "delay_timing_charts_NineChartsOfTheirSizes.png"));
}

} // namespace
} // namespace relaywright
