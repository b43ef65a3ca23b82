/*
 * Passes each message to the platform's message box without an owner window (handle 0) and returns
 * the answer, except from ShowSystemMessage, which has only one button.
 */
#include "app/editing/library_messages.h"

#include "platform/user/user.h"

namespace relaywright {

int ShowLibraryMessage(const std::string& text, uint32_t style)
{
    return user::MessageBoxA(0, text.c_str(), kProgramTitle.data(), style);
}

int ShowCaptionedMessage(const std::string& text, const std::string& caption, uint32_t style)
{
    return user::MessageBoxA(0, text.c_str(), caption.c_str(), style);
}

void ShowSystemMessage(const std::string& text)
{
    user::MessageBoxA(0, text.c_str(), kProgramTitle.data(), kMessageOk);
}

} // namespace relaywright
