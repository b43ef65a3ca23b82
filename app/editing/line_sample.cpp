/*
 * Keeps the segments, colour and dash of a sample and asks for a repaint after each change to
 * them, draws one-pixel lines when Qt calls the paint handler, and passes mouse presses and double
 * clicks to callbacks the owner may set.
 */
#include "app/editing/line_sample.h"

#include <QMouseEvent>
#include <QPainter>

namespace relaywright {

LineSample::LineSample(QWidget* parent) : QWidget(parent) {}

void LineSample::setSegments(std::vector<QLine> segments)
{
    segments_ = std::move(segments);
    update();
}

void LineSample::setColour(std::optional<QColor> colour)
{
    colour_ = colour;
    update();
}

void LineSample::setDashed(bool dashed)
{
    dashed_ = dashed;
    update();
}

void LineSample::setBackground(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    setAutoFillBackground(true);
}

void LineSample::paintEvent(QPaintEvent*)
{
    if (!colour_) return;
    QPainter painter(this);
    painter.setPen(QPen(*colour_, 1, dashed_ ? Qt::DotLine : Qt::SolidLine));
    for (const QLine& segment : segments_) painter.drawLine(segment);
}

void LineSample::mousePressEvent(QMouseEvent* event)
{
    // An accepted event does not go on to the parent widget.
    event->accept();
    if (onPressed) onPressed();
}

void LineSample::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (onDoubleClicked) onDoubleClicked();
}

} // namespace relaywright
