#pragma once
// Requests from outside to end the program: SIGTERM and SIGINT (a logout, a
// kill, Ctrl+C in a terminal) and the session manager's end of the session.
// Each reaches the event loop and `AnswerTerminationRequest` (shut_down.h),
// which writes the recovery file first. The first request while the program
// runs then closes the main window as its close box does; a later one, or
// one while nothing is left that would end the program, ends the process at
// once as the signal's default action does, the recovery file kept. At the
// session's end the window closes only when the session manager lets the
// program ask, and a close the user refuses cancels the end.

#include <functional>

class QApplication;

namespace relaywright {

// Installs the answers, once for the process (the program's main, or a test
// that runs the program in-process and is ended from outside); `running`
// tells whether the program runs (the start-up has handed it to the event
// loop and its main window shows).
void AnswerTerminationSignals(QApplication& app, std::function<bool()> running);

} // namespace relaywright
