#include "platform/user/qt_services.h"

#include "platform/user/user.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace user {

namespace {

// The pointer is where the last pointer event put it: the same under X11,
// Wayland (which never tells a program the cursor's position between events)
// and the offscreen platform of the tests.
class EventPointer : public Pointer {
public:
    QPoint position() const override { return position_; }
    void setPosition(const QPoint& position) override
    {
        position_ = position;
        QCursor::setPos(position);
    }
    void track(const QPoint& position) { position_ = position; }

private:
    QPoint position_ = QCursor::pos();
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

} // namespace

int virtualKeyOfQtKey(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB; // Shift+Tab arrives as Backtab
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: return -1;
    }
}

namespace {

// Watches every event of the application; a press that reaches both a window
// and its widget only sets the same state twice.
class InputTracker : public QObject {
public:
    InputTracker(QObject* parent, std::shared_ptr<EventPointer> pointer) : QObject(parent), pointer_(std::move(pointer))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            trackPointer(static_cast<QMouseEvent*>(event));
            NotifyKeyDown(virtualKeyOf(static_cast<QMouseEvent*>(event)->button()));
            break;
        case QEvent::MouseButtonRelease:
            trackPointer(static_cast<QMouseEvent*>(event));
            NotifyKeyUp(virtualKeyOf(static_cast<QMouseEvent*>(event)->button()));
            break;
        case QEvent::MouseMove:
            trackPointer(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Enter:
            pointer_->track(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            NotifyKeyDown(virtualKeyOfQtKey(key->key()));
            break;
        }
        case QEvent::KeyRelease: {
            // X11 repeats a held key as release/press pairs marked as
            // repeats: the key stays down through them.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) NotifyKeyUp(virtualKeyOfQtKey(key->key()));
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Releases outside the program never arrive.
            ResetKeyState();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The modifiers a pointer event carries mend a Ctrl or Shift release
    // that went to another program.
    void trackPointer(const QMouseEvent* event)
    {
        pointer_->track(event->globalPosition().toPoint());
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (!(modifiers & Qt::ControlModifier)) NotifyKeyUp(VK_CONTROL);
        if (!(modifiers & Qt::ShiftModifier)) NotifyKeyUp(VK_SHIFT);
    }

    std::shared_ptr<EventPointer> pointer_;
};

} // namespace

void InstallQtServices()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    static InputTracker* tracker = nullptr;
    static std::shared_ptr<EventPointer> pointer;
    if (!pointer) pointer = std::make_shared<EventPointer>();
    SetPointer(pointer);
    if (tracker) return;
    tracker = new InputTracker(application, pointer);
    application->installEventFilter(tracker);
}

} // namespace user
