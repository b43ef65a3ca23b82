/*
 * Passes text between engine and callers as plain char pointers, pairing malloc here with free in
 * RW16_FREESTRING.
 */
#include "engine/model/caller_text.h"

#include "engine/rw16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rw16 {

void fillCallerBuffer(char* buffer, std::string_view text)
{
    if (!buffer) return;
    const size_t capacity = std::strlen(buffer);
    // Five blanks given "ABCDEFG" become "ABCDE"; the buffer's terminator stays untouched.
    std::memcpy(buffer, text.data(), std::min(capacity, text.size()));
}

char* newCallerText(std::string_view text)
{
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    // A string_view need not end in zero, hence the extra byte.
    copy[text.size()] = '\0';
    return copy;
}

std::string callerText(const char* text) { return text ? std::string(text) : std::string(); }

} // namespace rw16

void RW16_FREESTRING(char* text) { std::free(text); }
