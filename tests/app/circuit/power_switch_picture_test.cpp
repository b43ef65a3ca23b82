// The switch and its indicator as the tool bar panel shows them: the four
// states in both label sets, rendered into one picture to look at.

#include "app/circuit/power_switch.h"
#include "app/circuit/power_switch_widget.h"
#include "app/settings/settings.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// The panel is drawn at twice its size, so 64 by 72 becomes 128 by 144 on the sheet.
constexpr int kPanelWidth = 64, kPanelHeight = 72, kLabelHeight = 14, kScale = 2;

// Each state is set through the shared controls, whose changed callback makes the image and the
// indicator follow. The panel is then grabbed, so the colour check reads what the widgets really
// painted.
TEST(PowerSwitchPicture, FourStatesInBothLabelSets)
{
    const AppSettings saved = programSettings().app;
    QWidget panel;
    panel.resize(kPanelWidth, kPanelHeight);
    auto* indicator = new QLabel(&panel);
    indicator->setGeometry(0, 0, kPanelWidth, kLabelHeight);
    auto* image = new PowerSwitchImage(&panel);
    image->setGeometry((kPanelWidth - 48) / 2, kLabelHeight + 4, 48, 48);
    powerSwitchControls().changed = [&] {
        image->follow();
        followIndicator(*indicator);
    };

    // Four columns and two rows with a margin of 16 around each picture: 4 * (128 + 16) + 16 = 592
    // wide and 2 * (144 + 16) + 16 = 336 high.
    QImage sheet(4 * (kPanelWidth * kScale + 16) + 16, 2 * (kPanelHeight * kScale + 16) + 16, QImage::Format_RGB32);
    sheet.fill(QColor(0xd8, 0xdb, 0xdf));
    QPainter sheetPainter(&sheet);
    sheetPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    std::array<std::array<QImage, 4>, 2> pictures;
    for (int set = 0; set < 2; ++set) {
        programSettings().app.PowerSwitchLabelType = set == 0 ? 0 : -1;
        for (int32_t state = 0; state <= 3; ++state) {
            ShowPowerSwitchImage(state);
            ShowPowerIndicatorColor(state);
            const QImage shot = panel.grab().toImage();
            // The point (32, 7) is the middle of the indicator strip, away from the switch image
            // below it.
            EXPECT_EQ(shot.pixelColor(kPanelWidth / 2, kLabelHeight / 2), powerIndicatorColour(state, 0)) << state;
            pictures[static_cast<size_t>(set)][static_cast<size_t>(state)] = powerSwitchPicture(powerSwitchControls().pictureIndex, 48);
            const QRect target(16 + state * (kPanelWidth * kScale + 16), 16 + set * (kPanelHeight * kScale + 16),
                               kPanelWidth * kScale, kPanelHeight * kScale);
            sheetPainter.drawImage(target, shot);
        }
    }
    // The painter must let go of the sheet before the sheet is saved.
    sheetPainter.end();
    // This also drops the changed callback, which refers to widgets that end with this test.
    powerSwitchControls() = PowerSwitchControls{};
    programSettings().app = saved;

    // Every state and label set has a picture of its own.
    for (size_t a = 0; a < 8; ++a)
        for (size_t b = a + 1; b < 8; ++b)
            EXPECT_NE(pictures[a / 4][a % 4], pictures[b / 4][b % 4]) << a << " " << b;
    const QString path = QString::fromStdString(::testing::TempDir()) + QStringLiteral("power_switch_states.png");
    ASSERT_TRUE(sheet.save(path));
}

} // namespace
} // namespace relaywright
