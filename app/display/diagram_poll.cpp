/*
 * Keeps a pointer to the current poll, without owning it, and forwards requests to it.
 */
#include "app/display/diagram_poll.h"

namespace relaywright {
namespace {

DiagramPoll* currentPoll = nullptr;

} // namespace

DiagramPoll* diagramPoll() { return currentPoll; }
void SetDiagramPoll(DiagramPoll* poll) { currentPoll = poll; }

void RequestPollTick()
{
    if (currentPoll) currentPoll->requestTick();
}

// Without a poll the answer is false, as if it had been off.
bool SetDiagramPolling(bool on) { return currentPoll ? currentPoll->setEnabled(on) : false; }

bool PollTickWouldReachTail() { return currentPoll && currentPoll->tickWouldReachTail(); }

} // namespace relaywright
