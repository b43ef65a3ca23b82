#include "platform/user/qt_services.h"

#include "platform/user/user.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace user {

namespace {

class CursorPointer : public Pointer {
public:
    QPoint position() const override { return QCursor::pos(); }
    void setPosition(const QPoint& position) override { QCursor::setPos(position); }
};

int virtualKeyOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return -1;
    }
}

// Watches every event of the application; a press that reaches both a window
// and its widget only sets the same state twice.
class InputTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            NotifyKeyDown(virtualKeyOf(static_cast<QMouseEvent*>(event)->button()));
            break;
        case QEvent::MouseButtonRelease:
            NotifyKeyUp(virtualKeyOf(static_cast<QMouseEvent*>(event)->button()));
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) NotifyKeyDown(VK_ESCAPE);
            break;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                NotifyKeyUp(VK_ESCAPE);
            break;
        case QEvent::ApplicationDeactivate:
            // Releases outside the program never arrive.
            ResetKeyState();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallQtServices()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    SetPointer(std::make_shared<CursorPointer>());
    static InputTracker* tracker = nullptr;
    if (tracker) return;
    tracker = new InputTracker(application);
    application->installEventFilter(tracker);
}

} // namespace user
