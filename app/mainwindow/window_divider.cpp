/*
 * Draws and runs the draggable bar between the two diagram windows, with a button on it that fires
 * a callback when pressed. A press starts a drag while the screen is split, moves shift the
 * splitter, and endDrag finishes it after either the release or the loss of the window's
 * activation, so colours and polling come back on both paths. The splitter makes the bar itself
 * through createHandle, and the bar shows only when both the splitter and the main view want it.
 */
#include "app/mainwindow/window_divider.h"

#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/window_zoom.h"
#include "app/input/diagram_poll_driver.h"

#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace relaywright {

WindowDivider::WindowDivider(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent), button_(new QToolButton(this))
{
    button_->setObjectName(QStringLiteral("sspanelWindowDividerClose"));
    button_->setAutoRaise(true);
    button_->setCursor(Qt::ArrowCursor);
    QObject::connect(button_, &QToolButton::pressed, this, [this] {
        if (onButton) onButton();
    });
    // The button's enter and leave events reach its hover colours through this filter, which stays
    // installed; the window is filtered only during a drag.
    button_->installEventFilter(this);
    setAutoFillBackground(true);
    button_->setAutoFillBackground(true);
    paintFace(false);
    paintButton(false);
    showSecondWindowOpen(true);
}

namespace {
// Interface colour entries the divider takes.
constexpr int kFaceColour = 1, kHighlightColour = 9, kHighlightTextColour = 11;
} // namespace

void WindowDivider::paintFace(bool dragging)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColor(dragging ? kHighlightColour : kFaceColour));
    setPalette(palette);
}

void WindowDivider::paintButton(bool hovered)
{
    QPalette palette = button_->palette();
    const QColor back = InterfaceColor(hovered ? kHighlightColour : kFaceColour);
    const QColor fore = hovered ? InterfaceColor(kHighlightTextColour) : QColor(Qt::black);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::WindowText, fore);
    button_->setPalette(palette);
}

bool WindowDivider::eventFilter(QObject* watched, QEvent* event)
{
    // Losing the activation mid-drag loses the release too: the drag ends here.
    if (dragging_ && watched == window() && event->type() == QEvent::WindowDeactivate) endDrag();
    if (watched == button_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        paintButton(event->type() == QEvent::Enter);
    return QSplitterHandle::eventFilter(watched, event);
}

void WindowDivider::showSecondWindowOpen(bool open)
{
    button_->setText(open ? QStringLiteral(">>") : QStringLiteral("<<"));
    button_->setToolTip(open ? QStringLiteral("Close The Second Window") : QStringLiteral("Open The Second Window"));
    setCursor(open ? Qt::SplitHCursor : Qt::ArrowCursor);
}

bool WindowDivider::dragAllowed() const { return diagramDisplay().SplitScreen == 1; }

void WindowDivider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragAllowed()) return;
    dragging_ = true;
    // The earlier polling state is kept for endDrag to hand back, so a poll that was already off
    // stays off.
    pollingBeforeDrag_ = SetDiagramPolling(false);
    window()->installEventFilter(this);
    // Where the divider was gripped: pressed at x 3 and dragged to x 503 of the splitter, it asks
    // for a left edge of 500 and does not jump under the pointer.
    pressOffset_ = event->position().toPoint().x();
    paintFace(true);
    button_->hide();
}

// The divider stops 150 px from the left and 100 px before the right edge.
void WindowDivider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return;
    const int left = splitter()->mapFromGlobal(event->globalPosition().toPoint()).x() - pressOffset_;
    moveSplitter(dividerDragLeft(left, 0, splitter()->width()));
}

void WindowDivider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    endDrag();
}

void WindowDivider::endDrag()
{
    dragging_ = false;
    window()->removeEventFilter(this);
    button_->show();
    paintFace(false);
    // The first window's width is the divider's left edge; the callback runs before polling
    // resumes.
    if (onDragEnded) onDragEnded(splitter()->sizes().value(0));
    SetDiagramPolling(pollingBeforeDrag_);
}

void WindowDivider::resizeEvent(QResizeEvent* event)
{
    QSplitterHandle::resizeEvent(event);
    const int high = 40;
    // Centred by height: a divider 600 high puts the button at y 280, and a very narrow one still
    // gets a button 1 px wide.
    button_->setGeometry(1, (height() - high) / 2, std::max(1, width() - 2), high);
}

void WindowDivider::setShownInView(bool shown)
{
    shownInView_ = shown;
    QSplitterHandle::setVisible(wanted_ && shownInView_);
}

void WindowDivider::setVisible(bool visible)
{
    // The wish is kept even while the view hides the divider, so setShownInView(true) can bring it
    // back without the splitter asking again.
    wanted_ = visible;
    QSplitterHandle::setVisible(wanted_ && shownInView_);
}

DiagramSplitter::DiagramSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setHandleWidth(divider::kWidth);
}

// handle(1) lies between the first and second widget; with fewer than two widgets the result is
// nullptr, so callers test it.
WindowDivider* DiagramSplitter::divider() const { return dynamic_cast<WindowDivider*>(handle(1)); }

void DiagramSplitter::childEvent(QChildEvent* event)
{
    QSplitter::childEvent(event);
    // The splitter names its handles after their windows; the divider keeps its own name.
    if (WindowDivider* d = divider()) d->setObjectName(QStringLiteral("WindowDivider"));
}

void DiagramSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (onResized) onResized();
}

QSplitterHandle* DiagramSplitter::createHandle() { return new WindowDivider(orientation(), this); }

} // namespace relaywright
