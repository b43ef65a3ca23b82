/*
 * Paints the message box's icons from shapes instead of loading image files. messageBoxIcon picks
 * a drawing function by icon value and runs it on a transparent, antialiased pixmap. The
 * coordinates are fixed pixels of that picture and do not scale with kMessageIconSize. Pen, brush
 * and font stay set on the shared painter from one step to the next, so a shape must set whatever
 * it does not want to inherit.
 */
#include "app/dialogs/message_box_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace relaywright {

namespace {

// The glyph is sized in pixels, so it keeps its proportion to the shapes whatever the screen's
// resolution. The painter keeps this font and pen afterwards.
void drawCentredGlyph(QPainter& painter, const QRectF& area, const QString& glyph, const QColor& colour, int pixels)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, glyph);
}

void drawDisc(QPainter& painter, const QColor& light, const QColor& dark)
{
    // The gradient starts up and to the left of the disc's centre (24, 24), which makes it look
    // lit from there. The farthest rim lies 10 + 21 = 31 from that point, just past the radius of
    // 30, so it gets the full dark colour.
    QRadialGradient shade(QPointF(18, 16), 30);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    painter.setBrush(shade);
    painter.setPen(QPen(dark.darker(130), 1.5));
    painter.drawEllipse(QRectF(3, 3, 42, 42));
}

// A lightning bolt on a red disc.
void drawError(QPainter& painter)
{
    drawDisc(painter, QColor(255, 110, 100), QColor(190, 20, 20));
    QPainterPath bolt;
    bolt.moveTo(27, 8);
    bolt.lineTo(15, 26);
    bolt.lineTo(23, 26);
    bolt.lineTo(19, 41);
    bolt.lineTo(33, 20);
    bolt.lineTo(25, 20);
    bolt.closeSubpath();
    // Replaces the gradient brush that drawDisc left behind; the next line does the same for its
    // rim pen.
    painter.setBrush(QColor(255, 235, 80));
    painter.setPen(QPen(QColor(120, 60, 0), 1));
    painter.drawPath(bolt);
}

void drawQuestion(QPainter& painter)
{
    drawDisc(painter, QColor(120, 170, 255), QColor(25, 75, 185));
    drawCentredGlyph(painter, QRectF(3, 3, 42, 42), QStringLiteral("?"), Qt::white, 32);
}

void drawWarning(QPainter& painter)
{
    QPainterPath triangle;
    triangle.moveTo(24, 3);
    triangle.lineTo(46, 43);
    triangle.lineTo(2, 43);
    triangle.closeSubpath();
    QLinearGradient shade(0, 3, 0, 43);
    shade.setColorAt(0, QColor(255, 240, 120));
    shade.setColorAt(1, QColor(240, 185, 0));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(150, 100, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(triangle);
    // The area starts at 14, not at the tip, so the mark is centred at height 29, near the
    // triangle's centre of mass, where there is room for it.
    drawCentredGlyph(painter, QRectF(2, 14, 44, 30), QStringLiteral("!"), Qt::black, 26);
}

// An open book whose right page carries an information sign.
void drawInformation(QPainter& painter)
{
    const QPen edge(QColor(70, 70, 110), 1.2);
    painter.setPen(edge);
    painter.setBrush(QColor(60, 90, 170));
    // Drawn first, so that the pages cover all but a border: it spans 2 to 46 across, they span 4
    // to 44.
    painter.drawRoundedRect(QRectF(2, 10, 44, 32), 2, 2); // cover
    painter.setBrush(Qt::white);
    QPainterPath left;
    left.moveTo(24, 12);
    left.cubicTo(18, 7, 9, 7, 4, 9);
    left.lineTo(4, 38);
    left.cubicTo(9, 36, 18, 36, 24, 40);
    left.closeSubpath();
    painter.drawPath(left);
    QPainterPath right;
    // The left page mirrored about the spine at x = 24, each x becoming 48 - x (18 to 30, 9 to 39,
    // 4 to 44). Change both together.
    right.moveTo(24, 12);
    right.cubicTo(30, 7, 39, 7, 44, 9);
    right.lineTo(44, 38);
    right.cubicTo(39, 36, 30, 36, 24, 40);
    right.closeSubpath();
    painter.drawPath(right);
    painter.setPen(QPen(QColor(170, 170, 190), 1));
    for (int y = 15; y <= 31; y += 4) painter.drawLine(QPointF(8, y), QPointF(20, y - 1));
    // Otherwise the disc would be outlined with the pen of the text lines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 100, 210));
    painter.drawEllipse(QRectF(27, 12, 14, 14));
    drawCentredGlyph(painter, QRectF(27, 12, 14, 14), QStringLiteral("i"), Qt::white, 12);
}

// A page with a folded corner and a green check mark.
void drawConfirmation(QPainter& painter)
{
    QPainterPath page;
    page.moveTo(8, 3);
    page.lineTo(31, 3);
    page.lineTo(40, 12);
    page.lineTo(40, 45);
    page.lineTo(8, 45);
    page.closeSubpath();
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(90, 90, 90), 1.2));
    painter.drawPath(page);
    painter.setBrush(QColor(215, 215, 215));
    // Fills in the corner the page outline cuts off between (31, 3) and (40, 12), as the fold.
    painter.drawPolygon(QPolygonF({QPointF(31, 3), QPointF(31, 12), QPointF(40, 12)}));
    painter.setPen(QPen(QColor(180, 180, 180), 1));
    for (int y = 12; y <= 24; y += 4) painter.drawLine(QPointF(12, y), QPointF(28, y));
    QPainterPath tick;
    tick.moveTo(15, 32);
    tick.lineTo(23, 40);
    tick.lineTo(44, 19);
    // An open path is filled as if it were closed, so any brush would turn the tick into a
    // triangle.
    painter.setBrush(Qt::NoBrush);
    // The tick is stroked twice, 7 wide and then 4.5 wide on top, which leaves a dark edge of 1.25
    // pixels on each side.
    painter.setPen(QPen(QColor(0, 80, 0), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(QColor(40, 190, 40), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}

} // namespace

QPixmap messageBoxIcon(int32_t iconValue)
{
    void (*draw)(QPainter&) = nullptr;
    // The numbers are those of the msgbox::kIcon constants, and the caller must mask off the other
    // flags first. Anything else, such as 0 or 80, gives a null pixmap, which the box takes as no
    // icon.
    switch (iconValue) {
    case 16: draw = drawError; break;
    case 32: draw = drawQuestion; break;
    case 48: draw = drawWarning; break;
    case 64: draw = drawInformation; break;
    case 112: draw = drawConfirmation; break;
    default: return {};
    }
    QPixmap picture(kMessageIconSize, kMessageIconSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

} // namespace relaywright
