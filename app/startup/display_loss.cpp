#include "app/startup/display_loss.h"

#include "app/files/program_logs.h"
#include "app/startup/shut_down.h"
#include "shared/detached_work.h"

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
    // Qt's exit(1) would come next and run the exit handlers, destroying
    // statics while the recovery copy's worker or the clean-up of cut-off
    // writes may still be writing on a slow home: the process ends at once
    // instead, with Qt's status.
    EndLogBatching();
    rw::endAtOnce(1);
}

} // namespace

void WatchForDisplayLoss(std::function<bool()> running)
{
    Watcher& w = watcher();
    w.running = std::move(running);
    w.previous = qInstallMessageHandler(watchMessages);
}

} // namespace relaywright
