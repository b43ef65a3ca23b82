#pragma once
// The search words of library symbols: a comma-separated list of words and
// phrases in its normal form (no blanks around the commas, no empty items,
// only the characters below).

#include <string>
#include <string_view>

namespace relaywright {

// The characters search words may hold: letters, digits, the blank and
// these signs (the backslash among them).
inline constexpr std::string_view kSearchWordCharacters =
    "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ _(){}[]<>?!,./\\-:;|@%&*#^$";

// The list in normal form: trimmed; then, until a round changes nothing,
// ",," becomes ",", ", " and " ," become ",", line breaks and characters
// outside the set become blanks and two blanks become one; then a lone ","
// becomes empty and one leading and one trailing comma go. The result is
// trimmed once more, so a line break at either end leaves no blank behind.
std::string CleanSearchWords(std::string_view text);

} // namespace relaywright
