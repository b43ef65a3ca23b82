#pragma once
// The message boxes of the symbol library routines. They go through these two
// functions only, so the program can route them to its own message box; the
// default implementation hands them to platform/user's MessageBoxA (which the
// tests record through its handler).

#include "app/text/text_utils.h"

#include <cstdint>
#include <string>

namespace relaywright {

// Styles and answers, as the platform's message box takes and gives them.
inline constexpr uint32_t kMessageOk = 0x00;
inline constexpr uint32_t kMessageRetryCancel = 0x05;
inline constexpr uint32_t kMessageIconWarning = 0x30;
inline constexpr uint32_t kMessageIconInformation = 0x40;
inline constexpr int kAnswerRetry = 4;

// The program's message box, captioned with the program title.
int ShowLibraryMessage(const std::string& text, uint32_t style);
// The same under its own caption.
int ShowCaptionedMessage(const std::string& text, const std::string& caption, uint32_t style);
// A plain system message box with only an OK button.
void ShowSystemMessage(const std::string& text);

} // namespace relaywright
