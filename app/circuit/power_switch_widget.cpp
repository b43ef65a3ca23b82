/*
 * Draws the power switch and keeps it and its indicator in step with powerSwitchControls().
 * InstallPowerSwitch replaces the placeholder with a PowerSwitchImage and registers the changed
 * callback, through which both widgets read the shared controls again. The picture is not cached:
 * a paint draws the current picture index afresh at the widget's present size. A mouse press goes
 * to PowerSwitchPress.
 */
#include "app/circuit/power_switch_widget.h"

#include "app/circuit/power_switch.h"
#include "engine/rw16.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace relaywright {

namespace {

// Must match the label set offset in powerSwitchPictureIndex, because powerSwitchPicture takes
// that numbering apart again.
constexpr int32_t kPicturesPerSet = 4;
constexpr int kDesignSide = 48; // the pictures are drawn on a 48-pixel grid

// looksFor fills these by position, so a change of field order must be made there too.
struct PictureLooks {
    QColor plateTop, plateBottom, slot, handle, handleEdge, text;
};

PictureLooks looksFor(bool disabled)
{
    if (disabled) return {QColor(0xb4, 0xb6, 0xb9), QColor(0x9a, 0x9c, 0xa0), QColor(0x80, 0x82, 0x86),
                          QColor(0xd6, 0xd7, 0xd9), QColor(0x8c, 0x8e, 0x92), QColor(0x74, 0x76, 0x7a)};
    return {QColor(0x5d, 0x63, 0x6b), QColor(0x36, 0x3a, 0x40), QColor(0x17, 0x19, 0x1c),
            QColor(0xf2, 0xf2, 0xf0), QColor(0x6b, 0x6e, 0x73), QColor(0xff, 0xff, 0xff)};
}

void drawPlate(QPainter& p, const PictureLooks& looks)
{
    QLinearGradient body(0, 2, 0, 46);
    body.setColorAt(0, looks.plateTop);
    body.setColorAt(1, looks.plateBottom);
    p.setPen(QPen(looks.plateBottom.darker(140), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 2.5, 43, 43), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(looks.slot);
    p.drawRoundedRect(QRectF(11, 8, 8, 32), 3, 3);
}

// The handle: up for on, down for off, half-way when tripped, with a red
// band that shows the trip.
void drawHandle(QPainter& p, const PictureLooks& looks, int32_t state)
{
    // The tripped position is the midpoint of the other two, (7 + 30) / 2 = 18.5. A disabled
    // switch takes the last branch and shows its handle down, as for off.
    const qreal top = state == kPowerOn ? 7 : state == kPowerTripped ? 18.5 : 30;
    const QRectF handle(7.5, top, 15, 11);
    p.setPen(QPen(looks.handleEdge, 1));
    p.setBrush(looks.handle);
    p.drawRoundedRect(handle, 2.5, 2.5);
    p.setPen(QPen(looks.handleEdge, 1));
    for (const qreal y : {top + 4.0, top + 7.0}) p.drawLine(QPointF(10, y), QPointF(20, y));
    if (state == kPowerTripped) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd8, 0x2a, 0x20));
        p.drawRect(QRectF(8.5, top + 1, 13, 2.5));
    }
}

void drawLabels(QPainter& p, const PictureLooks& looks, bool symbols)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(symbols ? 11 : 9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(looks.text);
    // The label boxes sit right of the handle, which ends at x = 22.5, and level with its on and
    // off positions.
    const QRectF upper(25, 6, 20, 13), lower(25, 29, 20, 13);
    p.drawText(upper, Qt::AlignCenter, symbols ? QStringLiteral("I") : QStringLiteral("ON"));
    p.drawText(lower, Qt::AlignCenter, symbols ? QStringLiteral("O") : QStringLiteral("OFF"));
}

} // namespace

QImage powerSwitchPicture(int32_t n, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (n < 1 || n > powerswitch::kPictures) return image;
    // Undoes the numbering: picture 7 gives (7 - 1) % 4 = 2, tripped, and being above 4 it uses
    // the "I" / "O" labels.
    const int32_t state = (n - 1) % kPicturesPerSet;
    const bool symbols = n > kPicturesPerSet;
    const PictureLooks looks = looksFor(state == kPowerDisabled);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on the helpers draw in design units, whatever the side in pixels.
    p.scale(static_cast<qreal>(side) / kDesignSide, static_cast<qreal>(side) / kDesignSide);
    drawPlate(p, looks);
    drawLabels(p, looks, symbols);
    // Comes after the plate, because the handle covers part of the slot.
    drawHandle(p, looks, state);
    return image;
}

PowerSwitchImage::PowerSwitchImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgPowerSwitchImage0"));
    setCursor(Qt::PointingHandCursor);
    follow();
}

void PowerSwitchImage::follow()
{
    const PowerSwitchControls& controls = powerSwitchControls();
    setToolTip(QString::fromLatin1(controls.tip.c_str()));
    setEnabled(controls.pictureEnabled);
    // Only schedules a repaint; paintEvent reads the picture index when it runs.
    update();
}

void PowerSwitchImage::paintEvent(QPaintEvent*)
{
    const int side = std::min(width(), height());
    QPainter p(this);
    p.drawImage(QPoint((width() - side) / 2, (height() - side) / 2),
                powerSwitchPicture(powerSwitchControls().pictureIndex, side));
}

void PowerSwitchImage::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button counts as a press. While follow() has the widget disabled, Qt delivers no
    // press here.
    event->accept();
    PowerSwitchPress();
}

void followIndicator(QLabel& indicator)
{
    QPalette palette = indicator.palette();
    palette.setColor(QPalette::Window, powerSwitchControls().indicator);
    indicator.setPalette(palette);
    // Without this the label would not fill its background with the palette's Window colour.
    indicator.setAutoFillBackground(true);
    indicator.update();
}

void InstallPowerSwitch(QWidget& window)
{
    QWidget* placeholder = window.findChild<QWidget*>(QStringLiteral("imgPowerSwitchImage0"));
    QLabel* indicator = window.findChild<QLabel*>(QStringLiteral("lblColor0"));
    // If either widget is missing, nothing is replaced and the changed callback stays as it was.
    if (placeholder == nullptr || indicator == nullptr) return;
    auto* image = new PowerSwitchImage(placeholder->parentWidget());
    image->setGeometry(placeholder->geometry());
    delete placeholder;
    // A child added to a parent that is already visible stays hidden until shown.
    image->show();
    // The callback is held by the shared controls and can outlive the window; these pointers
    // become null when their widgets are destroyed, and the callback then skips them.
    const QPointer<PowerSwitchImage> imageAlive(image);
    const QPointer<QLabel> indicatorAlive(indicator);
    powerSwitchControls().changed = [imageAlive, indicatorAlive] {
        if (imageAlive) imageAlive->follow();
        if (indicatorAlive) followIndicator(*indicatorAlive);
    };
    // Runs after the callback is set, so a change reported from here already reaches the new
    // widgets.
    ShowPowerSwitchImage(GETGLBPOWERSWITCH());
    ShowPowerIndicatorColor(GETGLBPOWERSWITCH());
}

} // namespace relaywright
