#include "app/controls/animated_border.h"

#include "app/controls/persistent_picture.h"
#include "platform/gdi/gdi.h"

#include <QMouseEvent>

#include <algorithm>

namespace relaywright {

// picBackground: the persistent picture filling the control, which raises
// the control's mouse events.
class BorderBackground : public PersistentPicture {
public:
    BorderBackground(ucAnimatedBorder& owner, int32_t background) : PersistentPicture(&owner, background), owner_(owner)
    {
        setObjectName(QStringLiteral("picBackground"));
        setMouseTracking(true);
        // Its picture covers it whole: a tick repaints nothing beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { raise(owner_.MouseDown, *event); }
    void mouseMoveEvent(QMouseEvent* event) override { raise(owner_.MouseMove, *event); }
    void mouseReleaseEvent(QMouseEvent* event) override { raise(owner_.MouseUp, *event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { raise(owner_.DblClick, *event); }

private:
    static void raise(const std::function<void(const QMouseEvent&)>& handler, const QMouseEvent& event)
    {
        if (handler) handler(event);
    }

    ucAnimatedBorder& owner_;
};

ucAnimatedBorder::ucAnimatedBorder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucAnimatedBorder"));
    picBackground_ = new BorderBackground(*this, backgroundColour_);
    timerAnimate.setInterval(0);
    connect(&timerAnimate, &QTimer::timeout, this, [this] { timerAnimate_Timer(); });
}

ucAnimatedBorder::~ucAnimatedBorder() = default;

QWidget* ucAnimatedBorder::BackGroundhWnd() const { return picBackground_; }

const QImage* ucAnimatedBorder::picture() const { return picBackground_->image(); }

void ucAnimatedBorder::setMousePointer(const QCursor& pointer) { picBackground_->setCursor(pointer); }

void ucAnimatedBorder::setAnimationSpeed(int32_t ms)
{
    timerAnimate.setInterval(std::max(ms, 0));
    runTimerWhenDue();
}

void ucAnimatedBorder::setAnimationEnabled(bool enabled)
{
    animationEnabled_ = enabled;
    runTimerWhenDue();
}

// A speed of 0 means no timer (it would tick on every pass of the event loop).
void ucAnimatedBorder::runTimerWhenDue()
{
    const bool overVisibleParent = parentWindow_ && parentWindow_->isVisible() && isVisible();
    if (animationEnabled_ && timerAnimate.interval() > 0 && overVisibleParent) {
        if (!timerAnimate.isActive()) timerAnimate.start();
    } else {
        timerAnimate.stop();
    }
}

void ucAnimatedBorder::setParentHwnd(QWidget* window)
{
    if (parentWindow_) parentWindow_->removeEventFilter(this);
    parentWindow_ = window;
    if (window) window->installEventFilter(this);
    runTimerWhenDue();
}

bool ucAnimatedBorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWindow_ && event->type() == QEvent::Hide) timerAnimate.stop();
    if (watched == parentWindow_ && event->type() == QEvent::Show) runTimerWhenDue();
    return QWidget::eventFilter(watched, event);
}

void ucAnimatedBorder::RefreshBackground()
{
    fitToSize();
    ClearBackground();
    if (parentDc_ != 0)
        gdi::BitBlt(picBackground_->dc(), 0, 0, width(), height(), parentDc_, x(), y(), gdi::SRCCOPY);
    picBackground_->update();
}

void ucAnimatedBorder::ClearBackground()
{
    picBackground_->setBackground(backgroundColour_);
    picBackground_->clear();
    border_.pictureRedrawn();
}

void ucAnimatedBorder::SetupPlotPoints() { border_.setupPlotPoints(width(), height()); }

// Only the pixels the tick changed are shown again, at once: handed to the
// screen straight from the picture where the window allows, else repainted
// (an update would post a request and wake the event loop a second time).
void ucAnimatedBorder::timerAnimate_Timer()
{
    const bool parentVisible = parentWindow_ && parentWindow_->isVisible();
    QImage* pixels = picBackground_->pixels();
    if (!pixels) return;
    lastTickPainted_ = border_.tick(*pixels, parentVisible);
    if (!lastTickPainted_.isEmpty() && !picBackground_->showAtOnce(lastTickPainted_))
        picBackground_->repaint(lastTickPainted_);
}

void ucAnimatedBorder::resizeEvent(QResizeEvent*) { fitToSize(); }

// The resize's work, done at the resize event or earlier: a hidden control
// gets its resize event only when shown, after the caller has copied the
// background.
void ucAnimatedBorder::fitToSize()
{
    if (size() == fittedSize_) return;
    fittedSize_ = size();
    picBackground_->setGeometry(0, 0, width(), height());
    picBackground_->fitImage();
    SetupPlotPoints();
}

void ucAnimatedBorder::showEvent(QShowEvent*) { runTimerWhenDue(); }

void ucAnimatedBorder::hideEvent(QHideEvent*) { timerAnimate.stop(); }

} // namespace relaywright
