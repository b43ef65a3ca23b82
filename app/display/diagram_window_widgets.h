#pragma once
// The widgets of a diagram window: the drawing surface the engine draws into
// through its back buffer, and the scroll bars with their Tag.

#include "platform/user/standard_windows.h"
#include "platform/user/user.h"

#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace relaywright {

// A diagram window's drawing surface: a registered window whose pixels the
// engine copies its back buffer to, shown as they are; a repaint Qt asks for
// by itself copies the part it repaints from the back buffer.
class DiagramSurfaceWidget : public QWidget {
public:
    DiagramSurfaceWidget(int32_t index, QWidget* parent);
    ~DiagramSurfaceWidget() override;

    int32_t index() const { return index_; }
    user::HWND hwnd() const { return hwnd_; }
    const user::BackBuffer& backBuffer() const { return buffer_; }
    const QImage& pixels() const { return *window_->surface().image(); }

    void createDisplayBitmap();
    void recreateDisplayBitmap();

    // Called after each repaint from the back buffer (benchmarks, tests).
    std::function<void()> onPainted;
    // Called after a size change re-created the back buffer.
    std::function<void()> onResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The poll takes the presses (see app/input/diagram_polling.h); the
    // surface only keeps them from reaching the windows around it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void handToEngine();

    int32_t index_;
    std::shared_ptr<user::SurfaceWindow> window_;
    user::HWND hwnd_ = 0;
    user::BackBuffer buffer_;
    // What reached the window's pixels from the engine since the last paint.
    QRegion shown_;
    // Set while the widget changes the pixels itself (its own copies, a new size).
    bool ownChange_ = false;
};

// A scroll bar of a diagram window, with its Tag and its growing small change.
class DiagramScrollBar : public QScrollBar {
public:
    DiagramScrollBar(Qt::Orientation orientation, QWidget* parent);
    std::string Tag;
    // Sets the value with Tag "2", so the change handler ignores it.
    void setValueQuietly(int value);
};

} // namespace relaywright
