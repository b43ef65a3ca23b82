#include "app/mainwindow/window_divider.h"

namespace relaywright {

WindowDivider::WindowDivider(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

void WindowDivider::setShownInView(bool shown)
{
    shownInView_ = shown;
    QSplitterHandle::setVisible(wanted_ && shownInView_);
}

void WindowDivider::setVisible(bool visible)
{
    wanted_ = visible;
    QSplitterHandle::setVisible(wanted_ && shownInView_);
}

DiagramSplitter::DiagramSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

WindowDivider* DiagramSplitter::divider() const { return dynamic_cast<WindowDivider*>(handle(1)); }

void DiagramSplitter::childEvent(QChildEvent* event)
{
    QSplitter::childEvent(event);
    // The splitter names its handles after their windows; the divider keeps its own name.
    if (WindowDivider* d = divider()) d->setObjectName(QStringLiteral("WindowDivider"));
}

QSplitterHandle* DiagramSplitter::createHandle() { return new WindowDivider(orientation(), this); }

} // namespace relaywright
