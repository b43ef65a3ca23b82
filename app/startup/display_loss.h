#pragma once
// The X11 connection broke (the X server ended, a thin client's network
// dropped): Qt says so as a warning ("The X11 connection broke") and then
// ends the process with exit(1). The watcher answers the first such warning
// on the interface's thread with AnswerDisplayLoss (shut_down.h), then ends
// the process itself with status 1, the start-up log's batch written and the
// exit handlers skipped (rw::endAtOnce), before Qt's exit.

#include <functional>

namespace relaywright {

// Installs the watcher in front of the message handler in place; `running`
// tells whether the program runs (the start-up handed it to the event loop
// and its main window shows).
void WatchForDisplayLoss(std::function<bool()> running);

} // namespace relaywright
