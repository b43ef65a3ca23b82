/*
 * Shows a diagram window from two pixel stores: the engine's back buffer and the window surface
 * that paintEvent puts on the screen. shown_ collects the areas changed on the surface since the
 * last paint, and ownChange_ silences the change callback while this code alters the surface
 * itself. Paints and resizes do nothing until createDisplayBitmap has made the buffer. The scroll
 * bar at the end can change its value without its handlers acting on it.
 */
#include "app/display/diagram_window_widgets.h"

#include "app/display/diagram_surfaces.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace relaywright {

DiagramSurfaceWidget::DiagramSurfaceWidget(int32_t index, QWidget* parent)
    : QWidget(parent), index_(index), window_(std::make_shared<user::SurfaceWindow>(QSize(1, 1)))
{
    setObjectName(QStringLiteral("picwindow%1").arg(index));
    // Qt does not clear the background first, so a paint that returns early leaves the old pixels
    // standing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(16, 16);
    window_->originOnScreen = [this] { return mapToGlobal(QPoint(0, 0)); };
    window_->surface().onChanged = [this](const QRect& area) {
        if (ownChange_) return;
        shown_ += area;
        update(area);
    };
    hwnd_ = user::RegisterWindow(window_);
}

DiagramSurfaceWidget::~DiagramSurfaceWidget()
{
    user::DeleteBackBuffer(buffer_);
    DisplayBitmaps().at(index_) = rw::DisplayBitmap{};
    user::UnregisterWindow(hwnd_);
}

void DiagramSurfaceWidget::handToEngine()
{
    const QSize size = window_->clientSize();
    SETDLLPICTUREBOXARRAY(index_, user::GetDC(hwnd_), hwnd_, size.width(), size.height());
    rw::DisplayBitmap& record = DisplayBitmaps().at(index_);
    record = rw::DisplayBitmap{buffer_.bitmap, buffer_.dc, buffer_.previous};
    SETDLLBITMAPARRAY(index_, record);
}

void DiagramSurfaceWidget::createDisplayBitmap()
{
    // A new size is no frame: the repaint that follows it copies the back buffer.
    ownChange_ = true;
    // A widget of zero width or height still gets a surface of at least 1 x 1.
    window_->resize(size().expandedTo(QSize(1, 1)));
    ownChange_ = false;
    shown_ = QRegion();
    update();
    buffer_ = user::CreateBackBuffer(hwnd_);
    // The engine needs the new handles before the erase, which names the window only by its index.
    handToEngine();
    ERASEDISPLAY(index_);
}

void DiagramSurfaceWidget::recreateDisplayBitmap()
{
    user::DeleteBackBuffer(buffer_);
    createDisplayBitmap();
}

void DiagramSurfaceWidget::paintEvent(QPaintEvent* event)
{
    if (diagramDisplay().PaintSuspended || buffer_.dc == 0) return;
    // What the engine copied to the window is on its pixels already; only a
    // part Qt asks for beyond it (an expose) is copied from the back buffer
    // here. No engine drawing.
    const QRegion stale = event->region() - shown_;
    shown_ = QRegion();
    ownChange_ = true;
    const gdi::HDC window = user::GetDC(hwnd_);
    // If the surface changed in x 0 to 99 and Qt asks for 0 to 149, only 100 to 149 is copied.
    for (const QRect& r : stale)
        gdi::BitBlt(window, r.x(), r.y(), r.width(), r.height(), buffer_.dc, r.x(), r.y(), gdi::SRCCOPY);
    ownChange_ = false;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), pixels(), event->rect());
    if (onPainted) onPainted();
}

void DiagramSurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (buffer_.dc == 0) return; // not created yet: the start-up creates it
    recreateDisplayBitmap();
    if (onResized) onResized();
}

// An accepted press does not travel on to the parent widget.
void DiagramSurfaceWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DiagramSurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

DiagramScrollBar::DiagramScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setSingleStep(1);
}

void DiagramScrollBar::setValueQuietly(int value)
{
    const std::string previous = Tag;
    // setValue emits its signal before it returns, so a directly connected handler that tests the
    // Tag with scrollChangeIgnored finds 2 and skips the change.
    Tag = std::string("2");
    setValue(value);
    Tag = previous;
}

} // namespace relaywright
