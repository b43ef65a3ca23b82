/*
 * Joins and replaces texts by appending to a new string.
 */
#include "shared/text_building.h"

namespace rw {

std::string joined(std::initializer_list<std::string_view> parts)
{
    size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) text.append(part);
    return text;
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string replaced;
    size_t start = 0;
    // Searching resumes behind each match in the source text, so inserted text is not seen; an
    // empty from would match at the same place forever.
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        replaced.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    return replaced.append(text.substr(start));
}

} // namespace rw
