#include "app/startup/display_loss.h"

#include "app/startup/shut_down.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QThread>
#include <QtGlobal>

#include <utility>

namespace relaywright {

namespace {

constexpr QLatin1String kDisplayLostWarning("The X11 connection broke");

struct Watcher {
    QtMessageHandler previous = nullptr;
    std::function<bool()> running;
    bool answered = false;
};

Watcher& watcher()
{
    static Watcher w;
    return w;
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Watcher& w = watcher();
    if (w.previous) w.previous(type, context, message);
    // Only the user interface's thread may touch the diagram; the warning
    // comes from it when its event processing finds the connection gone.
    if (type != QtWarningMsg || !message.startsWith(kDisplayLostWarning) || !QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread() || std::exchange(w.answered, true))
        return;
    AnswerDisplayLoss(w.running && w.running());
}

} // namespace

void WatchForDisplayLoss(std::function<bool()> running)
{
    Watcher& w = watcher();
    w.running = std::move(running);
    w.previous = qInstallMessageHandler(watchMessages);
}

} // namespace relaywright
