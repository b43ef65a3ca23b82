#pragma once
// Texts handed out by the library: into a caller's blank-filled buffer, or as
// a new text the caller releases with RW16CONVERT_FREESTRING.

#include <string_view>

namespace rw16convert {

// Copies as much of `text` as the buffer holds (its strlen is the capacity);
// the rest of the buffer keeps its blanks.
void fillCallerBuffer(char* buffer, std::string_view text);

// A zero-terminated copy of `text`, allocated for the caller.
char* newText(std::string_view text);

} // namespace rw16convert
