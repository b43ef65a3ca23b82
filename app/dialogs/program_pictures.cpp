#include "app/dialogs/program_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace relaywright {

namespace {

// One rung from x0 to x1 at y: a normally open contact near the left, a
// coil near the right.
void drawRung(QPainter& painter, double x0, double x1, double y, double size)
{
    const double contact = x0 + (x1 - x0) * 0.3, coil = x0 + (x1 - x0) * 0.72;
    const double half = size / 2;
    painter.drawLine(QPointF(x0, y), QPointF(contact - half * 0.6, y));
    painter.drawLine(QPointF(contact - half * 0.6, y - half), QPointF(contact - half * 0.6, y + half));
    painter.drawLine(QPointF(contact + half * 0.6, y - half), QPointF(contact + half * 0.6, y + half));
    painter.drawLine(QPointF(contact + half * 0.6, y), QPointF(coil - half, y));
    painter.drawEllipse(QPointF(coil, y), half, half);
    painter.drawLine(QPointF(coil + half, y), QPointF(x1, y));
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
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 14), QPointF(14, 66));
    painter.drawLine(QPointF(66, 14), QPointF(66, 66));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    drawRung(painter, 14, 66, 40, 18);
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
    painter.drawLine(QPointF(40, 20), QPointF(40, kHeight - kStrip - 20));
    painter.drawLine(QPointF(kWidth - 40, 20), QPointF(kWidth - 40, kHeight - kStrip - 20));
    for (double y : {48.0, 100.0, 152.0, 204.0}) drawRung(painter, 40, kWidth - 40, y, 22);

    painter.drawPixmap(40, 66, programLogo());
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(136, 66, kWidth - 150, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("The Relaywright"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(196, 226, 244));
    painter.drawText(QRectF(138, 112, kWidth - 150, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Ladder diagrams: draw, simulate, troubleshoot"));
    return picture;
}

} // namespace relaywright
