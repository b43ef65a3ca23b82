/*
 * Cuts, searches and fits short texts without keeping state. Positions and field numbers count
 * from 1, and a miss gives 0 or an empty text.
 */
#include "app/text/text_utils.h"

#include "shared/text_building.h"

#include <algorithm>

namespace relaywright {

std::string TrimAtNull(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

std::string ReplaceUntilStable(std::string_view text, std::string_view sought, std::string_view replacement)
{
    if (sought.empty()) return std::string(text);
    if (replacement.find(sought) != std::string_view::npos) return rw::replacedAll(text, sought, replacement);
    // Four blanks, with two replaced by one, need two passes: 4, then 2, then 1.
    std::string current(text);
    while (current.find(sought) != std::string::npos) current = rw::replacedAll(current, sought, replacement);
    return current;
}

int32_t FindNthOccurrence(std::string_view text, std::string_view sought, int32_t n)
{
    if (n < 1 || sought.empty()) return 0;
    size_t hit = std::string_view::npos;
    for (int32_t found = 0; found < n; ++found) {
        // Searching from one past the last hit lets matches overlap: "aa" in "aaa" is found at 1
        // and 2.
        hit = text.find(sought, hit == std::string_view::npos ? 0 : hit + 1);
        if (hit == std::string_view::npos) return 0;
    }
    return static_cast<int32_t>(hit + 1);
}

std::string GetSemicolonField(std::string_view text, int32_t n)
{
    if (text.empty() || n < 1) return {};
    size_t start = 0;
    for (int32_t field = 1; field < n; ++field) {
        const size_t semicolon = text.find(';', start);
        if (semicolon == std::string_view::npos) return {};
        start = semicolon + 1;
    }
    // For "a;b;c" and n = 2, start is 2 and the next semicolon is at 3, so one character is taken.
    // The last field finds no semicolon, and substr cuts the huge length to the end.
    return std::string(text.substr(start, text.find(';', start) - start));
}

std::string OrientationText(int32_t plane)
{
    switch (plane) {
    case 0: return "Vertical";
    case 1: return "Horizontal";
    default: return {};
    }
}

std::string FitTextWithEllipsis(const std::string& text, int32_t width,
                                const std::function<int32_t(const std::string&)>& measure)
{
    constexpr const char* kEllipsis = "...";
    if (measure(text) < width + 1) return text;
    // The whole text is already too wide, so at least one character goes before the dots are
    // tried.
    size_t keep = text.empty() ? 0 : text.size() - 1;
    while (keep > 1 && measure(text.substr(0, keep) + kEllipsis) >= width + 1) --keep;
    return text.substr(0, std::max<size_t>(keep, 1)) + kEllipsis;
}

} // namespace relaywright
