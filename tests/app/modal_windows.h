#pragma once
// Acting on a modal window from a widget test: the test starts what opens
// the window, whose own event loop then runs the step.

#include "tests/app/event_pump.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace relaywright::modal_windows {

// Runs `step` on the modal window of type Form once its own loop shows it
// (the set-up before it may run events of its own); a window that does not
// show within the generous deadline fails the test.
template <class Form> void whenModal(std::function<void(Form&)> step, int waitedMs = 0)
{
    QTimer::singleShot(waitedMs == 0 ? 0 : 10, [step = std::move(step), waitedMs]() mutable {
        auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
        if (form && form->isVisible()) {
            step(*form);
        } else if (waitedMs < event_pump::kGenerousMs) {
            whenModal<Form>(std::move(step), waitedMs + 10);
        } else {
            ADD_FAILURE() << "the window did not open";
        }
    });
}

} // namespace relaywright::modal_windows
