#include "app/input/diagram_poll_driver.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/input/diagram_polling.h"
#include "app/input/keyboard.h"
#include "app/input/poll_state.h"
#include "platform/user/qt_services.h"
#include "platform/user/user.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace relaywright {

namespace {
DiagramPollDriver* currentDriver = nullptr;
} // namespace

// ---------------------------------------------------------------------------
bool keepsKeysItself(const QWidget* focus)
{
    if (!focus) return false;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
        qobject_cast<const QScrollBar*>(focus) || qobject_cast<const QAbstractItemView*>(focus))
        return true; // a list (the script list among them) moves and deletes its own lines
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    return combo && combo->isEditable();
}

int32_t MainWindowPollServices::surfaceIndex(const QWidget* widget) const
{
    for (int32_t n = 0; n <= 1; ++n)
        if (widget && widget == &window_.picwindow(n)) return n;
    return -1;
}

bool MainWindowPollServices::mainWindowInFront()
{
    return window_.frame().isActiveWindow() && window_.frame().isEnabled() && window_.frame().isVisible();
}

bool MainWindowPollServices::pressBelongsToDiagram()
{
    return pressBeganOnSurface && surfaceIndex(QApplication::focusWidget()) >= 0;
}

int32_t MainWindowPollServices::windowUnderCursor(gdi::POINT& clientPoint)
{
    gdi::POINT cursor{};
    user::GetCursorPos(&cursor);
    const QPoint global(cursor.x, cursor.y);
    const int32_t n = surfaceIndex(QApplication::widgetAt(global));
    if (n < 0) {
        clientPoint = gdi::POINT{};
        return -1;
    }
    const QPoint local = window_.picwindow(n).mapFromGlobal(global);
    clientPoint = gdi::POINT{local.x(), local.y()};
    return n;
}

int32_t MainWindowPollServices::hScrollValue(int32_t window) { return window_.HScrollWindow(window).value(); }
int32_t MainWindowPollServices::vScrollValue(int32_t window) { return window_.VScrollWindow(window).value(); }
bool MainWindowPollServices::focusKeepsKeys() { return keepsKeysItself(QApplication::focusWidget()); }
void MainWindowPollServices::focusDrawingSurface(int32_t window) { window_.picwindow(window).setFocus(); }
bool MainWindowPollServices::syncButtonPressed(int32_t window) { return window_.SyncButtonPressed(window); }

// ---------------------------------------------------------------------------
DiagramPollDriver::DiagramPollDriver(DiagramSurfaces& window, MainWindowPollServices& services)
    : window_(window), services_(&services), pressTracker_(&services)
{
    repeatTimer_.setInterval(static_cast<int>(kArrowRepeatMs));
    connect(&repeatTimer_, &QTimer::timeout, this, [this] { runTick(); });
    QCoreApplication::instance()->installEventFilter(this);
}

DiagramPollDriver::~DiagramPollDriver()
{
    if (currentDriver == this) setDiagramPollDriver(nullptr);
}

bool DiagramPollDriver::setEnabled(bool on)
{
    const bool previous = enabled_;
    enabled_ = on;
    if (!on) repeatTimer_.stop();
    return previous;
}

bool DiagramPollDriver::active() const
{
    return enabled_ && diagramDisplay().DisplayReady && window_.frame().isActiveWindow();
}

void DiagramPollDriver::requestTick()
{
    if (posted_ || !active()) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] {
        posted_ = false;
        runTick();
    }, Qt::QueuedConnection);
}

bool DiagramPollDriver::tickWouldReachTail() const
{
    return services_->mainDisplayType() == 0 && enabled_ && !pressUnderWay_ && !DragDriver::underWay() && !inTick_;
}

void DiagramPollDriver::runTick()
{
    if (!active()) {
        repeatTimer_.stop();
        return;
    }
    if (inTick_) { // a press handler's drag lets events run: no tick inside a tick
        missed_ = true;
        return;
    }
    inTick_ = true;
    PollDiagramWindows(*services_);
    dropNotedPresses(); // a tick that ended early drops them too
    ++ticksRun_;
    inTick_ = false;
    // The repeat timer runs only while an arrow key is held and repeating
    // (a tick that ended early, in a document view, leaves the phase as it was).
    if (pollState().ArrowPhase != ArrowRepeat::Idle && GetArrowKeyDown() != 0) {
        if (!repeatTimer_.isActive()) repeatTimer_.start();
    } else {
        repeatTimer_.stop();
    }
    if (std::exchange(missed_, false) || pollState().FollowUpTick) requestTick();
}

// Qt repeats a move, an enter and a leave at the pointer's place whenever a
// window or widget under a resting pointer changes (a status text, a tool tip,
// a help page); a tick for each, whose own work changes such a widget again,
// would run for as long as the pointer rests. Only a pointer event at another
// place than the last one asks for a tick (each event reaches the window and
// then the widget under it: the first copy counts).
bool DiagramPollDriver::pointerMoved(QEvent* event)
{
    QPointF at;
    if (event->type() == QEvent::MouseMove) {
        at = static_cast<QMouseEvent*>(event)->globalPosition();
    } else if (event->type() == QEvent::Enter) {
        at = static_cast<QEnterEvent*>(event)->globalPosition();
    } else {
        gdi::POINT cursor{};
        user::GetCursorPos(&cursor);
        at = QPointF(cursor.x, cursor.y);
    }
    return std::exchange(lastPointer_, at.toPoint()) != at.toPoint();
}

void DiagramPollDriver::notePress(QObject* watched, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() != QEvent::MouseButtonRelease && mouse->buttons() == mouse->button() && watched->isWidgetType()) {
        // The first button of a press: where the press begins.
        const bool onSurface = &window_.picwindow(0) == watched || &window_.picwindow(1) == watched;
        if (pressTracker_) pressTracker_->pressBeganOnSurface = onSurface;
        ++pressesSeen_;
    }
    pressUnderWay_ = mouse->buttons() != Qt::NoButton;
}

// The tick this press asks for acts on it even when the key is up again
// before the tick runs. A held key's own repeats are the ticks' business.
void DiagramPollDriver::noteKeyPress(const QKeyEvent& key)
{
    if (key.isAutoRepeat() || !active()) return;
    PollState& state = pollState();
    const int virtualKey = user::virtualKeyOfQtKey(key.key());
    if (const int32_t direction = ArrowDirectionOfKey(virtualKey)) state.ArrowPressed = direction;
    if (virtualKey == user::VK_TAB) state.TabPressed = true;
    if (virtualKey == user::VK_DELETE) state.DeletePressed = true;
    if (virtualKey == user::VK_ESCAPE) state.EscPressed = true;
}

void DiagramPollDriver::dropNotedPresses()
{
    PollState& state = pollState();
    state.ArrowPressed = 0;
    state.TabPressed = false;
    state.DeletePressed = false;
    state.EscPressed = false;
}

bool DiagramPollDriver::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        notePress(watched, event);
        requestTick();
        break;
    case QEvent::KeyPress:
        noteKeyPress(*static_cast<QKeyEvent*>(event));
        requestTick();
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        if (pointerMoved(event)) requestTick();
        break;
    case QEvent::KeyRelease:
        requestTick();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
DiagramPollDriver* diagramPollDriver() { return currentDriver; }
void setDiagramPollDriver(DiagramPollDriver* driver)
{
    currentDriver = driver;
    SetDiagramPoll(driver);
}

} // namespace relaywright
