#pragma once
// Records every message the program and the engine show, without a window.
// While a MessageRecorder lives, ShowMessageBox and the engine's MessageBoxA
// hand their messages to it; each is answered from the queued answers, or,
// when none is queued, as pressing Enter would (the focused button, with the
// check box untouched).
//
//     MessageRecorder messages;
//     messages.answer(msgbox::kResultNo);
//     ... run the code ...
//     ASSERT_EQ(messages.shown.size(), 1u);
//     EXPECT_EQ(messages.shown[0].text, "Save changes?");

#include "app/dialogs/message_box.h"

#include <deque>
#include <vector>

namespace relaywright::testing {

class MessageRecorder {
public:
    MessageRecorder()
        : previousHandler_(SetProgramMessageHandler([this](const ProgramMessage& message) { return record(message); })),
          previousEngineHandler_(RouteEngineMessageBoxes())
    {
    }
    ~MessageRecorder()
    {
        SetProgramMessageHandler(std::move(previousHandler_));
        user::SetMessageBoxHandler(std::move(previousEngineHandler_));
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static constexpr int32_t kCheckUntouched = -1;
    // The answer to the next message not yet answered.
    void answer(int32_t result, int32_t checkValue = kCheckUntouched) { answers_.push_back({result, checkValue}); }

    std::vector<ProgramMessage> shown;

private:
    ProgramMessageAnswer record(const ProgramMessage& message)
    {
        shown.push_back(message);
        ProgramMessageAnswer reply{messageDefaultResult(message.flags), kCheckUntouched};
        if (!answers_.empty()) {
            reply = answers_.front();
            answers_.pop_front();
        }
        if (reply.checkValue == kCheckUntouched) reply.checkValue = message.checkValue;
        return reply;
    }

    std::deque<ProgramMessageAnswer> answers_;
    ProgramMessageHandler previousHandler_;
    user::MessageBoxHandler previousEngineHandler_;
};

} // namespace relaywright::testing
