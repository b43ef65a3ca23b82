#pragma once
// Texts the engine hands out: into a caller's blank-filled buffer (its strlen
// is the capacity), or as a new text the caller releases with RW16_FREESTRING.

#include <string>
#include <string_view>

namespace rw16 {

// Copies as much of `text` as the buffer holds; the rest keeps its blanks.
void fillCallerBuffer(char* buffer, std::string_view text);

// A zero-terminated copy of `text`, allocated for the caller.
char* newCallerText(std::string_view text);

// The zero-terminated text, or empty for a null pointer.
std::string callerText(const char* text);

} // namespace rw16
