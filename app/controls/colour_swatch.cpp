/*
 * Keeps one colour value per swatch and paints from it: showColour stores it and asks for a
 * repaint, and paintEvent picks a solid fill or a hatch by its sign. ReadFontSizeList stands apart
 * and only reads the combo box.
 */
#include "app/controls/colour_swatch.h"

#include "app/dialogs/form_helpers.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

namespace relaywright {

namespace {

const QColor kHatchGrey(180, 180, 180);

} // namespace

ColourSwatch::ColourSwatch(int32_t index, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picPropertiesColor%1").arg(index));
    setFrameShape(QFrame::Box);
    setFixedSize(48, 20);
    setToolTip(QStringLiteral("Click To Select A New Color"));
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::showColour(int32_t colour)
{
    // Any negative input is stored as -1, so -5 also reads back as -1 from colour().
    colour_ = colour < 0 ? -1 : colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect inner = contentsRect();
    if (colour_ >= 0) {
        p.fillRect(inner, colorOfRgb(colour_));
    } else {
        p.fillRect(inner, palette().window());
        // The pattern leaves its gaps unpainted, hence the window fill beneath it.
        p.fillRect(inner, QBrush(kHatchGrey, Qt::DiagCrossPattern));
    }
    // QFrame opens its own painter on this widget, so this one must end first.
    p.end();
    QFrame::paintEvent(event);
}

void ColourSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onPressed) onPressed();
}

std::vector<int32_t> ReadFontSizeList(const QComboBox& combo)
{
    if (combo.count() == 0) return {};
    // The leading 0 shifts the list to 1-based: items "8" and "10" give {0, 8, 10}. Text that is
    // no number reads as 0.
    std::vector<int32_t> sizes{0};
    for (int i = 0; i < combo.count(); ++i) sizes.push_back(combo.itemText(i).toInt());
    return sizes;
}

} // namespace relaywright
