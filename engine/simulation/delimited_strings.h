#pragma once
// Delimited strings: items joined by a delimiter text, none before the first
// item or after the last. A delimiter may be several characters long; an
// empty one stands for ",". A text with n delimiters holds n + 1 items, and
// items may be empty.

#include <string>
#include <string_view>
#include <vector>

namespace rw16 {

// The delimiter in force: "," for an empty one.
std::string_view effectiveDelimiter(std::string_view delimiter);
std::vector<std::string> splitDelimited(std::string_view list, std::string_view delimiter);

} // namespace rw16
