/*
 * Paints the logo, the splash picture and the drawing tool icons with QPainter at fixed
 * coordinates. The logo and the splash share one rung routine, which draws with whatever pen its
 * caller has set. The splash also embeds the logo, so a change to the logo shows there too.
 * Pixmaps need a running QGuiApplication, so none of this can serve a static initialiser.
 */
#include "app/dialogs/program_pictures.h"

#include "app/dialogs/form_helpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace relaywright {

namespace {

// One rung from x0 to x1 at y: a normally open contact -| |- near the left,
// a coil -( )- near the right; `size` is their height.
void drawRung(QPainter& painter, double x0, double x1, double y, double size)
{
    // The contact sits at 28% of the length and the coil's centre at 70%. For the logo's rung (2
    // to 78, size 28) the contact bars stand at x = 16.98 and 29.58, and the coil spans 41.2 to
    // 69.2.
    const double half = size / 2, gap = size * 0.45;
    const double contact = x0 + (x1 - x0) * 0.28, coil = x0 + (x1 - x0) * 0.7;
    painter.drawLine(QPointF(x0, y), QPointF(contact - gap / 2, y));
    painter.drawLine(QPointF(contact - gap / 2, y - half), QPointF(contact - gap / 2, y + half));
    painter.drawLine(QPointF(contact + gap / 2, y - half), QPointF(contact + gap / 2, y + half));
    painter.drawLine(QPointF(contact + gap / 2, y), QPointF(coil - half, y));
    const QRectF arcs(coil - half, y - half, size, size);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 125 to
    // 235 degrees is the left bracket, -55 to 55 the right one, which leaves top and bottom open.
    painter.drawArc(arcs, 125 * 16, 110 * 16);
    painter.drawArc(arcs, -55 * 16, 110 * 16);
    painter.drawLine(QPointF(coil + half, y), QPointF(x1, y));
}

void drawToolPicture(QPainter& p, int32_t item)
{
    p.setPen(QPen(QColor(30, 30, 30), 1.4));
    p.setBrush(Qt::NoBrush);
    switch (item) {
    case 1: p.drawLine(QPointF(3, 16), QPointF(17, 4)); break;
    case 2: p.drawEllipse(QRectF(3, 3, 14, 14)); break;
    case 3: p.drawEllipse(QRectF(1.5, 5, 17, 10)); break;
    case 4: p.drawRect(QRectF(3, 3, 14, 14)); break;
    case 5: p.drawRect(QRectF(1.5, 5, 17, 10)); break;
    case 6: p.drawRoundedRect(QRectF(3, 3, 14, 14), 4, 4); break;
    case 7: p.drawRoundedRect(QRectF(1.5, 5, 17, 10), 4, 4); break;
    // Item 8 and any number outside 1 to 7 end here. The pen is set again before the letter
    // because text takes the pen's colour and would otherwise come out in the frame's grey.
    default: {
        p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        p.drawRect(QRectF(1.5, 2.5, 17, 15));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRectF(1.5, 2.5, 17, 15), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    }
}

} // namespace

QColor programTitleColour() { return QColor(53, 163, 222); }

QPixmap programLogo()
{
    QPixmap logo(80, 80);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(programTitleColour());
    painter.drawRoundedRect(QRectF(2, 2, 76, 76), 14, 14);
    painter.setBrush(Qt::NoBrush);
    // Flat caps end the rung exactly at the square's edges, x = 2 and 78; round caps would stick
    // out 2 pixels.
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
    drawRung(painter, 2, 78, 40, 28);
    return logo;
}

QPixmap splashPicture()
{
    constexpr int kWidth = 480, kHeight = 300, kStrip = 56;
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight - kStrip);
    sky.setColorAt(0, QColor(16, 42, 70));
    sky.setColorAt(1, QColor(30, 86, 128));
    painter.fillRect(0, 0, kWidth, kHeight - kStrip, sky);
    painter.fillRect(0, kHeight - kStrip, kWidth, kStrip, QColor(232, 238, 243));
    painter.fillRect(0, kHeight - kStrip, kWidth, 3, programTitleColour());

    painter.setPen(QPen(QColor(255, 255, 255, 46), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 16), QPointF(24, kHeight - kStrip - 16));
    painter.drawLine(QPointF(kWidth - 24, 16), QPointF(kWidth - 24, kHeight - kStrip - 16));
    // The upper rung's symbols end near y = 47 and the lower's start near 185, which leaves the
    // logo's band, 66 to 146, free.
    for (double y : {36.0, 196.0}) drawRung(painter, 24, kWidth - 24, y, 22);

    painter.drawPixmap(40, 66, programLogo());
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(136, 66, kWidth - 150, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("The Relaywright"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(14);
    painter.setFont(subtitle);
    painter.setPen(QColor(196, 226, 244));
    painter.drawText(QRectF(138, 112, kWidth - 150, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Ladder diagrams for teaching"));
    return picture;
}

QIcon drawingToolIcon(int32_t item, int size)
{
    return drawnIcon(size, [item](QPainter& p) { drawToolPicture(p, item); });
}

} // namespace relaywright
