/*
 * Writes text results into a caller's buffer or into a new[] block, which must come back through
 * the delete[] here.
 */
#include "platform/rw16convert/text_results.h"

#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <cstring>

namespace rw16convert {

void fillCallerBuffer(char* buffer, std::string_view text)
{
    if (buffer == nullptr) return;
    // The buffer's own terminator stays, so "AB" into four blanks leaves two blanks after it.
    const size_t count = std::min(std::strlen(buffer), text.size());
    if (count > 0) std::memcpy(buffer, text.data(), count);
}

char* newText(std::string_view text)
{
    auto* copy = new char[text.size() + 1];
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

} // namespace rw16convert

void RW16CONVERT_FREESTRING(char* text) { delete[] text; }
