#include "app/display/drag_driver.h"

#include "platform/user/user.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace relaywright {

namespace {

bool dragging = false;

bool anyButtonDown()
{
    for (int key : {user::VK_LBUTTON, user::VK_RBUTTON, user::VK_MBUTTON})
        if ((static_cast<uint16_t>(user::GetAsyncKeyState(key)) & 0x8000) != 0) return true;
    return false;
}

// Watches the application's events for the drag: moves step, a release (or
// losing the focus) ends the loop, and the edge timer runs while the pointer
// is at or past an edge.
class DragWatcher : public QObject {
public:
    DragWatcher(QWidget* window, const std::function<void()>& step, QEventLoop& loop)
        : window_(window), step_(step), loop_(loop)
    {
        edgeTimer_.setInterval(kDragEdgeStepMs);
        connect(&edgeTimer_, &QTimer::timeout, this, [this] { stepAndCheck(); });
        QCoreApplication::instance()->installEventFilter(this);
    }

    // The state when the drag starts: the pointer may already rest at an edge.
    void start() { updateEdgeTimer(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (watched->isWidgetType()) postStep();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) finish();
            break;
        case QEvent::ApplicationDeactivate:
            finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The step runs once the move has been delivered, so the key state and
    // the cursor position are the move's; moves before it runs make one step.
    void postStep()
    {
        if (stepPosted_) return;
        stepPosted_ = true;
        QMetaObject::invokeMethod(this, [this] {
            stepPosted_ = false;
            stepAndCheck();
        }, Qt::QueuedConnection);
    }

    void stepAndCheck()
    {
        if (finished_) return;
        step_();
        if (!anyButtonDown() || !window_) {
            finish();
            return;
        }
        updateEdgeTimer();
    }

    void updateEdgeTimer()
    {
        if (window_ && atOrPastEdge(window_, cursorPosition())) {
            if (!edgeTimer_.isActive()) edgeTimer_.start();
        } else {
            edgeTimer_.stop();
        }
    }

    void finish()
    {
        finished_ = true;
        edgeTimer_.stop();
        loop_.quit();
    }

    QPointer<QWidget> window_;
    const std::function<void()>& step_;
    QEventLoop& loop_;
    QTimer edgeTimer_;
    bool finished_ = false;
    bool stepPosted_ = false;
};

} // namespace

QPoint cursorPosition()
{
    gdi::POINT point{};
    user::GetCursorPos(&point);
    return QPoint(point.x, point.y);
}

bool atOrPastEdge(const QWidget* window, const QPoint& global)
{
    if (!window) return false;
    const QPoint local = window->mapFromGlobal(global);
    return local.x() <= 0 || local.y() <= 0 || local.x() >= window->width() - 1 || local.y() >= window->height() - 1;
}

bool DragDriver::run(QWidget* window, const std::function<void()>& step)
{
    if (dragging || !window || !anyButtonDown()) return false;
    struct Flag {
        Flag() { dragging = true; }
        ~Flag() { dragging = false; }
    } underWayWhileHere;
    QEventLoop loop;
    DragWatcher watcher(window, step, loop);
    watcher.start();
    loop.exec();
    return true;
}

bool DragDriver::underWay() { return dragging; }

} // namespace relaywright
