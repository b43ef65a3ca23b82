#pragma once
// An event filter that hands the watched objects' events to a function; it
// answers whether the event was taken.

#include <QObject>

#include <functional>
#include <utility>

namespace relaywright {

class EventWatcher : public QObject {
public:
    explicit EventWatcher(std::function<bool(QObject*, QEvent*)> handler, QObject* parent = nullptr)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler_;
};

} // namespace relaywright
