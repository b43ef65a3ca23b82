#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Texts built by appending. Written instead of `"text" + std::to_string(n)`,
// other `+` chains that start from a literal or prepend to a temporary, and
// `replace` in place: once g++ 12's optimiser inlines the insertion at the
// front or the move of the tail those make inside libstdc++, it reports copies
// that overlap or overflow where none can. Appending draws no such report, and
// these are compiled here once rather than inlined at every caller.
namespace rw {

// The parts one after the other, in a string sized once.
std::string joined(std::initializer_list<std::string_view> parts);

// `text` with every `from` (not empty) replaced by `to`, left to right; a
// replacement is not searched again.
std::string replacedAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace rw
