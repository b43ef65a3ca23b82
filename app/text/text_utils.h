#pragma once
// Small text routines of the program. Texts are in the code page; "trimmed" means
// blanks removed at both ends.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr const char* kLineBreak = "\r\n";
inline constexpr const char* kDoubleLineBreak = "\r\n\r\n";
// The caption of the program's message boxes.
inline constexpr std::string_view kProgramTitle = "The Relaywright";
// The blank line between the paragraphs of a message.
inline const std::string kBlankLine = kDoubleLineBreak;

// The text before the first NUL (the whole text without one).
std::string TrimAtNull(std::string_view text);
// Every occurrence of `sought` replaced, pass after pass, until a pass changes
// nothing. An empty `sought` changes nothing; a replacement that holds
// `sought` is applied in one pass only, so the routine always ends.
std::string ReplaceUntilStable(std::string_view text, std::string_view sought, std::string_view replacement);
// The 1-based position of the n-th occurrence (occurrences may overlap), 0
// when there are fewer, n < 1 or `sought` is empty.
int32_t FindNthOccurrence(std::string_view text, std::string_view sought, int32_t n);
// Field n (1-based) of a ";"-separated text; empty when there is none.
std::string GetSemicolonField(std::string_view text, int32_t n);
// "Vertical" for plane 0, "Horizontal" for 1, else empty.
std::string OrientationText(int32_t plane);
// The text, or when `measure` does not find it narrower than width + 1
// pixels, its first k characters and "..." for the largest k that fits (at
// least one).
std::string FitTextWithEllipsis(const std::string& text, int32_t width,
                                const std::function<int32_t(const std::string&)>& measure);

} // namespace relaywright
