#pragma once
// Internal: the sounds this library holds for loaded channels, and the texts it
// hands across the C boundary.

#include <string>
#include <string_view>

#include "platform/rw16se/sel_format.h"

namespace rw16se {

// Stops and frees every loaded channel's voices (before the back end changes or
// the application goes away).
void releaseAllChannels();

// A copy of `text` in a block from std::malloc, for a text result.
char* newText(std::string_view text);

// The user's text for a failed library access; `record` names the record when
// the status is about one.
std::string describeLibraryError(SelStatus status, std::string_view libraryName, int32_t record = 0);

} // namespace rw16se
